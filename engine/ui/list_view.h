// ListView: a vertical list of rows in a ScrollView that only keeps views for the rows on screen.
// A data source says how many rows there are and how tall each is, builds row views on demand and
// binds a row's data into a view. Views scrolled out of sight are hidden and kept in a pool for the
// next rows that come into sight, so scrolling creates no objects once the first screenful exists.
//
//   auto& sv = ScrollView::Create(viewport, {viewport.size().x, 0});
//   auto& list = viewport.AddComponent<ListView>();
//   list.dataSource = &myRows;   // must outlive the list, or be reset to nullptr
//   list.ReloadData();
#pragma once

#include <vector>

#include "engine/scene/object.h"

namespace ld {

class ScrollView;

class ListDataSource {
 public:
  virtual ~ListDataSource() = default;
  virtual int GetNumberOfRows() = 0;
  // Height of a row in content units (rows are stacked top down with no gaps).
  virtual float GetHeightOfRow(int row) = 0;
  // Builds one new row view as a child of `content` (called only when the pool is empty). The list
  // positions and sizes it; its own layout should follow its size.
  virtual GameObject& CreateRowView(GameObject& content) = 0;
  // Shows row `row` in `view` (a view made by CreateRowView, possibly used before for another row).
  virtual void BindRow(int row, GameObject& view) = 0;
};

class ListView : public Component {
 public:
  struct RowView {
    int row;
    GameObject* view;
  };

  ListDataSource* dataSource = nullptr;
  // Extra rows kept bound above and below the visible ones.
  int spareRows = 1;

  // Reads the row count and heights again and rebinds every bound row. Keeps the scroll offset
  // (clamped to the new content).
  void ReloadData();
  // Jumps to the top (stops any glide).
  void ScrollToTop();
  // Scrolls so that `row` is at the top of the viewport (or as near as the content allows).
  void ScrollToRow(int row);
  // The rows bound right now, ordered by row.
  std::vector<RowView> visibleRowViews() const;
  // The view of a bound row, or nullptr.
  GameObject* ViewOfRow(int row) const;
  // How many views the data source has been asked to create so far.
  int createdViewCount() const { return created_; }
  int rowCount() const { return static_cast<int>(heights_.size()); }
  // Top of a row below the content's top edge.
  float RowTop(int row) const;

  // Binds the rows in sight now (also done each frame after scrolling).
  void Refresh();

 protected:
  void OnLateFrame() override;

 private:
  ScrollView* Scroll() const;
  void Place(int row, GameObject& view) const;
  void Layout();
  // The most rows any scroll position can bind: the rows a viewport of `height` can touch at
  // once, plus the spare rows on both sides.
  int MostBoundRows(float height);
  std::vector<float> heights_;
  std::vector<float> tops_;  // tops_[i]: top of row i; tops_.back(): total height
  std::vector<std::pair<int, Handle<GameObject>>> bound_;
  std::vector<Handle<GameObject>> pool_;
  int created_ = 0;
  int first_ = 0, last_ = -1;  // bound range
  int most_rows_ = 0;
  float most_rows_height_ = -1;  // viewport height most_rows_ was found for; -1 after a layout
};

}  // namespace ld
