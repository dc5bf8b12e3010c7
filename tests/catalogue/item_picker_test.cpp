// Item grids: rows and columns from the button count, binding, recycling and tap routing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "catalogue/item_picker.h"
#include "catalogue/naming.h"
#include "engine/ui/image.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_view.h"
#include "support/engine_fixture.h"

namespace ld {
namespace {

// Builds real item grids in a test scene and checks their rows, their selection and where taps go.
// The fixture writes the item counts and button pictures first, and Grid then wires a panel, a
// viewport, a ListView and a ScrollerController together. The controller turns the count into
// rows, the list shows them through a limited set of row views, and their buttons are bound to the
// entries of L_BID. The selected state lives in those entries, so it outlasts the reuse of a view.
// A tap reaches this recorder, which notes the called method and index as text.
struct Taps : Component, ItemTapTarget {
  std::vector<std::string> calls;
  void OnClickItem(int i) override { calls.push_back("item " + std::to_string(i)); }
  void OnClickMultiItems(int i) override { calls.push_back("multi " + std::to_string(i)); }
  void OnClickBackground(int i) override { calls.push_back("background " + std::to_string(i)); }
  void OnClickColorItem(int i) override { calls.push_back("color " + std::to_string(i)); }
};

class ItemPickerTest : public testing::EngineTest {
 protected:
  ItemPickerTest() {
    // 13 is not a multiple of 6 or 2, so both column counts end in a partly filled row.
    nlohmann::json counts = {{"iItemCount", std::vector<int>(26, 13)}};
    counts["iItemCount"][2] = 0;     // C: nothing
    counts["iItemCount"][7] = 100;   // H: a long grid
    AddContent("Data/CategoryItemCount.json", counts.dump());
    // H alone gets picture files, for the scrolling test and for the button with a picture at
    // hand.
    for (int i = 0; i < 100; ++i) AddSprite(paths::ButtonImage('H', i));
    taps = &scene().CreateObject("GameController").AddComponent<Taps>();
  }
  // Runs before the base fixture is destroyed, so the scene goes first. taps points at a component
  // in that scene and must not be used afterwards.
  ~ItemPickerTest() override { engine.reset(); }

  ScrollerController& Grid(char letter, float height = 300) {
    GameObject& panel = scene().CreateObject(std::string("Category") + letter);
    panel.SetSize({720, height});
    GameObject& viewport = panel.CreateChild("Viewport");
    viewport.SetSize({720, height});
    ScrollView::Create(viewport, {720, 0});
    auto& list = viewport.AddComponent<ListView>();
    auto& grid = panel.AddComponent<ScrollerController>();
    // The target, letter and list are set before the step, which is the first frame the new
    // controller gets with them.
    grid.GC_Controller = taps->handle();
    grid.sCategory = std::string(1, letter);
    grid.ES_Controller = list.HandleAs<ListView>();
    Step();
    return grid;
  }
  // Lists the buttons of the visible rows, including those hidden past the end. A position in the
  // result equals the item index only while the list stands at its top.
  std::vector<ButtonItem*> Buttons(ScrollerController& g) {
    std::vector<ButtonItem*> out;
    for (auto& rv : g.ES_Controller->visibleRowViews())
      for (auto& b : rv.view->GetComponent<ButtonView>()->GBI_Items) out.push_back(b.get());
    return out;
  }
  Taps* taps;
};

TEST_F(ItemPickerTest, RowsColumnsAndHeightsFollowTheCategory) {
  struct Case {
    char letter;
    int rows, columns;
    float height;
  };
  // 13 items in 6 columns round up to 3 rows, and in 2 columns to 7. A count of zero gives no rows
  // but keeps the column count and row height.
  for (const Case& c : {Case{'A', 3, 6, 90}, Case{'C', 0, 6, 90}, Case{'Y', 7, 2, 108}, Case{'Z', 7, 2, 108}, Case{'X', 3, 6, 90}}) {
    ScrollerController& g = Grid(c.letter);
    EXPECT_TRUE(g.GetInit());
    EXPECT_EQ(g.GetNumberOfRows(), c.rows) << c.letter;
    EXPECT_EQ(g.iColNumber, c.columns) << c.letter;
    EXPECT_FLOAT_EQ(g.GetHeightOfRow(0), c.height) << c.letter;
    EXPECT_EQ(g.L_BID.size(), c.letter == 'C' ? 0u : 13u);
  }
}

TEST_F(ItemPickerTest, LastRowHidesTheButtonsPastTheEnd) {
  ScrollerController& g = Grid('A');
  auto rows = g.ES_Controller->visibleRowViews();
  // Three rows of 90 units take 270 of the 300-unit viewport, so the whole grid is visible at
  // once.
  ASSERT_EQ(rows.size(), 3u);
  auto& last = rows.back().view->GetComponent<ButtonView>()->GBI_Items;
  ASSERT_EQ(last.size(), 6u);
  EXPECT_TRUE(last[0]->GO_Container->activeSelf());
  // 3 rows of 6 make 18 places for 13 items: index 12 fills the first place of the last row and
  // five stay hidden.
  EXPECT_EQ(last[0]->DataIndex(), 12);
  for (size_t i = 1; i < 6; ++i) EXPECT_FALSE(last[i]->GO_Container->activeSelf()) << i;
}

TEST_F(ItemPickerTest, TapsAreRoutedByTheCategoryLetter) {
  struct Case {
    char letter;
    const char* call;
  };
  for (const Case& c : {Case{'A', "item 4"}, Case{'R', "item 4"}, Case{'S', "multi 4"}, Case{'W', "multi 4"},
                        Case{'X', "background 4"}, Case{'Y', "color 4"}, Case{'Z', "color 4"}}) {
    // All the grids in this loop report to the same recorder, so the calls of the previous letter
    // have to go first.
    taps->calls.clear();
    ScrollerController& g = Grid(c.letter);
    auto buttons = Buttons(g);
    ASSERT_GT(buttons.size(), 4u);
    buttons[4]->OnSelected();
    EXPECT_EQ(taps->calls, std::vector<std::string>{c.call}) << c.letter;
    // Looks at the data of the whole list, not just at the visible buttons, to show that one entry
    // alone is selected.
    for (size_t i = 0; i < g.L_BID.size(); ++i) EXPECT_EQ(g.L_BID[i]->Selected(), i == 4) << c.letter << i;
  }
}

TEST_F(ItemPickerTest, ScrollingReusesRowViewsAndKeepsImagesAndTapsRight) {
  ScrollerController& g = Grid('H', 270);
  ListView& list = *g.ES_Controller;
  // The first screenful makes views for the most rows a 270-unit viewport touches (4) and a
  // spare row above and below; scrolling never makes more.
  int created = list.createdViewCount();
  EXPECT_EQ(created, 4 + 2);
  // 100 items in 6 columns make 17 rows. Moving two rows at a time to the end forces the few views
  // to be bound to new rows again and again.
  for (int row = 0; row < g.GetNumberOfRows(); row += 2) {
    list.ScrollToRow(row);
    Step();
  }
  list.ScrollToTop();
  Step();
  EXPECT_EQ(list.createdViewCount(), created);
  list.ScrollToRow(10);
  Step();
  for (ButtonItem* b : Buttons(g)) {
    // Places past the last item have no data bound, so there is nothing to compare.
    if (!b->BID_data()) continue;
    // substr(17) drops "ClothesButtons/H/", which is 17 characters long, and leaves the sprite
    // name, such as "060" for item 60.
    EXPECT_EQ(b->Img_ButtonSprite->spriteName(), paths::ButtonImage('H', b->DataIndex()).substr(17)) << b->DataIndex();
    EXPECT_EQ(b->BID_data()->iIndex, b->DataIndex());
    EXPECT_EQ(b->BID_data()->listenerCount(), 1u);  // one listener per bound button, never two
  }
  taps->calls.clear();
  Buttons(g)[2]->OnSelected();
  EXPECT_EQ(taps->calls, std::vector<std::string>{"item " + std::to_string(Buttons(g)[2]->DataIndex())});
}

TEST_F(ItemPickerTest, CheckSelectedMarksFromOutsideFallingBackToTheFirst) {
  ScrollerController& g = Grid('B');
  g.OnCheckSelected(5);
  Step();
  EXPECT_TRUE(g.L_BID[5]->Selected());
  // Far outside the 13 items, so the first entry is selected and the mark on 5 goes away.
  g.OnCheckSelected(999);
  Step();
  EXPECT_TRUE(g.L_BID[0]->Selected());
  EXPECT_FALSE(g.L_BID[5]->Selected());
  g.OnClearSelected();
  Step();
  for (auto& d : g.L_BID) EXPECT_FALSE(d->Selected());
}

TEST(ButtonItemData, SelectionNotifiesOnlyOnChange) {
  ButtonItemData d;
  std::vector<bool> seen;
  int id = d.Listen([&](bool v) { seen.push_back(v); });
  // New data starts unselected, so this is no change and stays silent. Of the later calls only the
  // first true and the following false are reported; the last true comes after Unlisten.
  d.SetSelected(false);
  d.SetSelected(true);
  d.SetSelected(true);
  d.SetSelected(false);
  d.Unlisten(id);
  d.SetSelected(true);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(ItemPickerTest, AButtonShowsATileUntilItsPictureArrives) {
  const std::string late = paths::ButtonImage('J', 0);
  // Says that this one picture is on its way for as long as its file does not exist. Once
  // AddSprite has written the file the answer turns false without changing the hook.
  engine->resources().arriving = [this, late](const std::filesystem::path& file) {
    std::error_code ec;
    return file == content / (late + ".png") && !std::filesystem::exists(file, ec);
  };
  GameObject& cell = scene().CreateObject("Item");
  auto& button = cell.AddComponent<ButtonItem>();
  button.Img_ButtonSprite = cell.AddComponent<Image>().HandleAs<Image>();
  GameObject& tile = cell.CreateChild("Waiting");
  button.GO_Waiting = tile.handle();
  auto data = [](const std::string& picture) {
    auto d = std::make_shared<ButtonItemData>();
    d->sButtonImage = picture;
    return d;
  };
  button.SetData(0, data(paths::ButtonImage('H', 0)), nullptr);
  EXPECT_FALSE(tile.activeSelf()) << "a picture that is here";
  button.SetData(1, data(late), nullptr);
  EXPECT_TRUE(tile.activeSelf()) << "a picture on its way";
  // Waiting for a few frames alone must not remove the tile.
  Step(2);
  EXPECT_TRUE(tile.activeSelf());
  AddSprite(late);
  // The file has to be there before the resources are told; the step after it gives the button a
  // frame to pick the picture up.
  engine->resources().ContentArrived();
  Step();
  EXPECT_FALSE(tile.activeSelf()) << "its picture came";
  button.SetData(2, nullptr, nullptr);
  EXPECT_FALSE(tile.activeSelf()) << "past the end of the list";
}

}  // namespace
}  // namespace ld
