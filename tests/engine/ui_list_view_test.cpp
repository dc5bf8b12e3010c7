// The recycling list: only the rows in sight have views, views are reused, each shows its own row at
// its own place, and reloads keep views.
#include "engine/ui/list_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace ld {
namespace {

using testing_ui::UiTest;

// Rows of a six-column grid: each view holds six buttons labelled with their item number.
class GridRows : public ListDataSource {
 public:
  int rows = 100;
  std::function<float(int)> height = [](int) { return 100.f; };
  int binds = 0;

  int GetNumberOfRows() override { return rows; }
  float GetHeightOfRow(int row) override { return height(row); }
  GameObject& CreateRowView(GameObject& content) override {
    GameObject& row = content.CreateChild("Row");
    for (int col = 0; col < 6; ++col) {
      GameObject& cell = row.CreateChild("Cell");
      cell.SetLocalPosition(-300 + col * 120.f, 0);
      cell.SetSize({110, 90});
      cell.AddComponent<Image>();
      cell.AddComponent<Button>();
      cell.CreateChild("Label").AddComponent<Text>();
    }
    return row;
  }
  void BindRow(int row, GameObject& view) override {
    ++binds;
    for (size_t col = 0; col < view.childCount(); ++col)
      view.child(col)->GetComponentInChildren<Text>()->SetText(std::to_string(row * 6 + static_cast<int>(col)));
  }
};

class ListTest : public UiTest {
 protected:
  void SetUp() override {
    GameObject& viewport = scene().CreateObject("Grid");
    viewport.SetLocalPosition(0, -100);
    viewport.SetSize({720, 600});
    sv = &ScrollView::Create(viewport, {720, 0});
    sv->inertia = false;
    list = &viewport.AddComponent<ListView>();
    list->dataSource = &rows;
  }

  // Every bound view shows its row, sits where its row is, and the bound rows cover the viewport.
  void ExpectBoundRowsMatch() {
    auto bound = list->visibleRowViews();
    ASSERT_FALSE(bound.empty());
    float top = sv->scrollOffset().y;
    float viewTop = sv->gameObject().WorldRect().center.y + 300;
    for (auto& [row, view] : bound) {
      EXPECT_TRUE(view->activeInHierarchy()) << row;
      EXPECT_EQ(view->child(0)->GetComponentInChildren<Text>()->text(), std::to_string(row * 6)) << row;
      Rect r = view->WorldRect();
      EXPECT_NEAR(r.center.y + r.size.y / 2, viewTop - (list->RowTop(row) - top), 0.01f) << row;
      EXPECT_FLOAT_EQ(r.size.y, rows.height(row)) << row;
    }
    for (size_t i = 1; i < bound.size(); ++i) EXPECT_EQ(bound[i].row, bound[i - 1].row + 1);
    // The first and last bound rows reach past the viewport's edges (or are the list's ends).
    EXPECT_TRUE(bound.front().row == 0 || list->RowTop(bound.front().row + 1) <= top);
    EXPECT_TRUE(bound.back().row == rows.rows - 1 || list->RowTop(bound.back().row) >= top + 600);
  }

  GridRows rows;
  ScrollView* sv = nullptr;
  ListView* list = nullptr;
};

TEST_F(ListTest, FirstScreenfulBindsTheTopRowsPlusASpare) {
  list->ReloadData();
  EXPECT_FLOAT_EQ(sv->contentSize().y, 100 * 100);
  auto bound = list->visibleRowViews();
  ASSERT_EQ(bound.size(), 7u);  // rows 0..5 fill the 600 units, one spare below
  EXPECT_EQ(bound.front().row, 0);
  EXPECT_EQ(bound.back().row, 6);
  // Views for the most rows a scroll position binds (7 in sight, a spare on each side) are made
  // with the first screenful; the two not needed yet wait hidden.
  EXPECT_EQ(list->createdViewCount(), 9);
  ExpectBoundRowsMatch();
}

TEST_F(ListTest, ScrollingThroughEveryRowReusesViews) {
  struct Case {
    const char* name;
    std::function<float(int)> height;
  };
  for (const Case& c : {Case{"even rows", [](int) { return 100.f; }},
                        Case{"mixed rows", [](int r) { return r % 3 == 0 ? 150.f : 70.f; }}}) {
    SCOPED_TRACE(c.name);
    rows.height = c.height;
    list->ReloadData();
    list->ScrollToTop();
    Steps(1);
    // The first screenful made every view scrolling needs: two passes down and up create none.
    const int firstScreen = list->createdViewCount();
    for (int pass = 0; pass < 2; ++pass) {
      for (float off = 0; off <= sv->contentSize().y; off += 37) {
        sv->SetScrollOffset({0, off});
        Steps(1);
        ExpectBoundRowsMatch();
        if (::testing::Test::HasFailure()) return;
      }
      list->ScrollToTop();
      Steps(1);
    }
    EXPECT_EQ(list->createdViewCount(), firstScreen);
    EXPECT_LE(firstScreen, 14);  // about a screenful of the shortest rows plus spares
    EXPECT_EQ(list->visibleRowViews().front().row, 0);
  }
}

TEST_F(ListTest, DraggingTheGridScrollsRowsInWithoutNewViewsAfterTheFirst) {
  list->ReloadData();
  Steps(1);
  Drag({0, -300}, {0, 50}, 5);  // the drag begins at the first move (-230): 280 units up
  EXPECT_FLOAT_EQ(sv->scrollOffset().y, 280);
  ExpectBoundRowsMatch();
  int created = list->createdViewCount();
  EXPECT_EQ(created, 9);  // rows 2..8 in sight, one spare on each side
  for (int i = 0; i < 40; ++i) Drag({0, -300}, {0, 50}, 5);
  ExpectBoundRowsMatch();
  EXPECT_EQ(list->createdViewCount(), created);
  EXPECT_EQ(list->visibleRowViews().back().row, 99);  // the bottom is reached, and stops there
  EXPECT_FLOAT_EQ(sv->normalizedPosition().y, 0);
}

TEST_F(ListTest, ReloadKeepsViewsAndRebindsTheRows) {
  list->ReloadData();
  sv->SetScrollOffset({0, 2000});
  Steps(1);
  size_t children = sv->content->childCount();
  int created = list->createdViewCount();

  rows.rows = 3;
  list->ReloadData();
  EXPECT_EQ(sv->content->childCount(), children);  // pooled, not destroyed
  ASSERT_EQ(list->visibleRowViews().size(), 3u);
  EXPECT_EQ(list->visibleRowViews().back().row, 2);
  EXPECT_FLOAT_EQ(sv->scrollOffset().y, 0);
  ExpectBoundRowsMatch();

  rows.rows = 50;
  int binds = rows.binds;
  list->ReloadData();
  EXPECT_EQ(list->createdViewCount(), created);
  EXPECT_GT(rows.binds, binds);
  ExpectBoundRowsMatch();

  // Changing the data behind the same row count shows up after a reload.
  rows.height = [](int) { return 200.f; };
  list->ReloadData();
  EXPECT_FLOAT_EQ(sv->contentSize().y, 50 * 200);
  ExpectBoundRowsMatch();
}

TEST_F(ListTest, ScrollToRowAndNormalizedPositionRoundTrip) {
  list->ReloadData();
  list->ScrollToRow(50);
  EXPECT_EQ(list->visibleRowViews().front().row, 49);  // the spare above
  EXPECT_FLOAT_EQ(sv->scrollOffset().y, 5000);
  Vec2 n = sv->normalizedPosition();
  EXPECT_NEAR(n.y, 1 - 5000.f / (10000 - 600), 1e-6f);
  sv->SetNormalizedPosition({0, 1});
  Steps(1);
  EXPECT_EQ(list->visibleRowViews().front().row, 0);
  sv->SetNormalizedPosition(n);
  Steps(1);
  EXPECT_NEAR(sv->scrollOffset().y, 5000, 0.01f);
  ExpectBoundRowsMatch();
  list->ScrollToRow(99);  // as far as the content allows
  EXPECT_FLOAT_EQ(sv->normalizedPosition().y, 0);
  ExpectBoundRowsMatch();
}

TEST_F(ListTest, AnEmptyListHasNoRows) {
  rows.rows = 0;
  list->ReloadData();
  Steps(2);
  EXPECT_TRUE(list->visibleRowViews().empty());
  EXPECT_EQ(list->createdViewCount(), 0);
}

}  // namespace
}  // namespace ld
