// The recycling list: row layout from the data source, binding the rows in sight, the view pool.
#include "engine/ui/list_view.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/scroll_view.h"

namespace ld {

ScrollView* ListView::Scroll() const { return GetComponent<ScrollView>(); }

float ListView::RowTop(int row) const {
  if (tops_.empty()) return 0;
  return tops_[static_cast<size_t>(std::clamp(row, 0, static_cast<int>(tops_.size()) - 1))];
}

void ListView::Layout() {
  heights_.clear();
  tops_.assign(1, 0.f);
  int n = dataSource ? std::max(0, dataSource->GetNumberOfRows()) : 0;
  for (int i = 0; i < n; ++i) {
    float h = std::max(0.f, dataSource->GetHeightOfRow(i));
    heights_.push_back(h);
    tops_.push_back(tops_.back() + h);
  }
  most_rows_height_ = -1;
}

int ListView::MostBoundRows(float height) {
  if (height == most_rows_height_) return most_rows_;
  int n = rowCount();
  int most = 0;
  // A viewport whose top lies within row i touches the most rows when its top is just above the
  // end of that row: rows i up to the last row that starts less than `height` below that end.
  auto end = tops_.begin() + n;  // tops of the rows only
  for (int i = 0; i < n; ++i) {
    auto last = std::lower_bound(tops_.begin() + i, end, tops_[static_cast<size_t>(i) + 1] + height);
    most = std::max(most, static_cast<int>(last - (tops_.begin() + i)));
  }
  most_rows_ = std::min(n, most + 2 * spareRows);
  most_rows_height_ = height;
  return most_rows_;
}

void ListView::ReloadData() {
  ScrollView* sv = Scroll();
  if (!sv || !sv->content) {
    log::Error("ui", "ListView on '" + gameObject().name() + "' needs a ScrollView with content");
    return;
  }
  Vec2 offset = sv->scrollOffset();
  Layout();
  GameObject& content = *sv->content;
  float width = content.size().x > 0 ? content.size().x : sv->viewSize().x;
  content.SetSize({width, tops_.back()});
  sv->SetScrollOffset(offset);
  // The data changed: rows that stay bound are bound again.
  std::vector<std::pair<int, Handle<GameObject>>> keep;
  for (auto& [row, view] : bound_) {
    if (!view) continue;
    if (row < rowCount())
      keep.emplace_back(row, view);
    else {
      view->SetActive(false);
      pool_.push_back(view);
    }
  }
  bound_ = std::move(keep);
  for (auto& [row, view] : bound_) {
    Place(row, *view);
    dataSource->BindRow(row, *view);
  }
  Refresh();
}

void ListView::Place(int row, GameObject& view) const {
  ScrollView* sv = Scroll();
  if (!sv || !sv->content) return;
  GameObject& content = *sv->content;
  float total = content.size().y;
  float h = heights_[static_cast<size_t>(row)];
  view.SetSize({content.size().x, h});
  view.SetLocalPosition(0, total / 2 - tops_[static_cast<size_t>(row)] - h / 2);
}

void ListView::Refresh() {
  ScrollView* sv = Scroll();
  if (!sv || !sv->content || !dataSource) return;
  int n = rowCount();
  int first = 0, last = -1;
  if (n > 0) {
    float top = sv->scrollOffset().y;
    float bottom = top + sv->viewSize().y;
    auto end = tops_.begin() + n;  // tops of the rows only
    first = static_cast<int>(std::upper_bound(tops_.begin(), end, top) - tops_.begin()) - 1;
    last = static_cast<int>(std::lower_bound(tops_.begin(), end, bottom) - tops_.begin()) - 1;
    first = std::clamp(first - spareRows, 0, n - 1);
    last = std::clamp(last + spareRows, 0, n - 1);
    if (last < first) last = first;
  }
  if (first == first_ && last == last_ && static_cast<int>(bound_.size()) == last - first + 1) return;

  // Views of rows out of range go back to the pool.
  std::vector<std::pair<int, Handle<GameObject>>> keep;
  for (auto& [row, view] : bound_) {
    if (!view) continue;
    if (row >= first && row <= last) {
      keep.emplace_back(row, view);
    } else {
      view->SetActive(false);
      pool_.push_back(view);
    }
  }
  bound_ = std::move(keep);
  std::erase_if(pool_, [](const Handle<GameObject>& h) { return !h; });

  GameObject& content = *sv->content;
  for (int row = first; row <= last; ++row) {
    bool has = std::any_of(bound_.begin(), bound_.end(), [row](auto& b) { return b.first == row; });
    if (has) continue;
    GameObject* view = nullptr;
    if (!pool_.empty()) {
      view = pool_.back().get();
      pool_.pop_back();
    } else {
      view = &dataSource->CreateRowView(content);
      ++created_;
    }
    Place(row, *view);
    view->SetActive(true);
    dataSource->BindRow(row, *view);
    bound_.emplace_back(row, view->handle());
  }
  std::sort(bound_.begin(), bound_.end(), [](auto& a, auto& b) { return a.first < b.first; });
  // Views for the most rows any scroll position binds are made now, with the first screenful,
  // so scrolling later only rebinds.
  for (int most = MostBoundRows(sv->viewSize().y); static_cast<int>(bound_.size() + pool_.size()) < most;) {
    GameObject& view = dataSource->CreateRowView(content);
    ++created_;
    view.SetActive(false);
    pool_.push_back(view.handle());
  }
  first_ = first;
  last_ = last;
}

void ListView::ScrollToTop() {
  if (ScrollView* sv = Scroll()) {
    sv->StopMovement();
    sv->SetScrollOffset({sv->scrollOffset().x, 0});
  }
  Refresh();
}

void ListView::ScrollToRow(int row) {
  if (ScrollView* sv = Scroll()) {
    sv->StopMovement();
    sv->SetScrollOffset({sv->scrollOffset().x, RowTop(row)});
  }
  Refresh();
}

std::vector<ListView::RowView> ListView::visibleRowViews() const {
  std::vector<RowView> out;
  for (auto& [row, view] : bound_)
    if (view) out.push_back({row, view.get()});
  return out;
}

GameObject* ListView::ViewOfRow(int row) const {
  for (auto& [r, view] : bound_)
    if (r == row) return view.get();
  return nullptr;
}

void ListView::OnLateFrame() { Refresh(); }

}  // namespace ld
