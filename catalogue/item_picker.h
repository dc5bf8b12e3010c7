// The item picker: one scrolling grid of item buttons per category, on the recycling list view.
// Only the rows on screen have views; a button's image is loaded when the button is bound. A tap
// marks the entry selected and passes its catalogue index to the game screen, routed by the
// category letter.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "engine/ui/list_view.h"

namespace ld {

// Row heights of the item grids: 90 for items; the colour palettes take rows of 108 so each
// swatch's tile (its picture less the picture's margin) is at least 88 units, a child's tap.
constexpr float kGridRowHeight = 90.f;
// Buttons in a row of an item grid (the palettes have 2).
constexpr int kItemGridColumns = 6;
constexpr float kPaletteRowHeight = 108.f;

class Image;

// What the game screen offers the grids.
class ItemTapTarget {
 public:
  virtual ~ItemTapTarget() = default;
  virtual void OnClickItem(int index) = 0;
  virtual void OnClickMultiItems(int index) = 0;
  virtual void OnClickBackground(int index) = 0;
  virtual void OnClickColorItem(int index) = 0;
};

// One button's data: the catalogue index, the image path and whether it is the selected one.
class ButtonItemData {
 public:
  int iIndex = 0;
  std::string sButtonImage;

  bool Selected() const { return _selected; }
  // Setting the value it already has does nothing; a change notifies every listener.
  void SetSelected(bool value);

  // Listeners of selection changes; Listen returns an id for Unlisten.
  int Listen(std::function<void(bool)> fn);
  void Unlisten(int id);
  size_t listenerCount() const { return listeners_.size(); }

 private:
  bool _selected = false;
  std::vector<std::pair<int, std::function<void(bool)>>> listeners_;
  int next_ = 1;
};

class ButtonItem : public Component {
 public:
  Handle<GameObject> GO_Container;  // the visuals, hidden when the button stands for nothing
  Handle<Image> Img_ButtonSprite;
  // A soft tile shown in place of the button's picture while that picture is still on its way
  // (content fetched after the start, in the browser); optional.
  Handle<GameObject> GO_Waiting;
  std::function<void(ButtonItem*)> selected;

  int DataIndex() const { return data_index_; }
  const std::shared_ptr<ButtonItemData>& BID_data() const { return data_; }

  // Binds the button to list position `index` showing `data` (nullptr: past the end of the list).
  void SetData(int index, std::shared_ptr<ButtonItemData> data, std::function<void(ButtonItem*)> on_selected);
  // The button's own tap.
  void OnSelected();

  // Shows the tile while the picture has not arrived, and the picture from the frame it is in.
  void ShowWaiting();

 protected:
  void OnFrame() override { ShowWaiting(); }
  void OnDestroy() override;

 private:
  void StopListening();
  int data_index_ = -1;
  std::shared_ptr<ButtonItemData> data_;
  int listen_id_ = 0;
};

class ButtonView : public Component {
 public:
  std::vector<Handle<ButtonItem>> GBI_Items;
  // Binds button i of the row to list position starting_index + i.
  void SetData(const std::vector<std::shared_ptr<ButtonItemData>>& list, int starting_index,
               const std::function<void(ButtonItem*)>& on_selected);
};

class ScrollerController : public Component, public ListDataSource {
 public:
  Handle<Component> GC_Controller;  // implements ItemTapTarget
  std::string sCategory;             // "A".."Z"
  int iItemCount = 0;
  std::vector<std::shared_ptr<ButtonItemData>> L_BID;
  Handle<ListView> ES_Controller;
  // Builds one row view (with a ButtonView holding iColNumber ButtonItems) under `content`.
  std::function<GameObject&(GameObject& content, int columns)> BV_Prefb;
  std::string sImagePath;
  int iColNumber = kItemGridColumns;
  bool bInit = false;

  bool GetInit() const { return bInit; }

  int GetNumberOfRows() override;
  float GetHeightOfRow(int row) override;
  GameObject& CreateRowView(GameObject& content) override;
  void BindRow(int row, GameObject& view) override;

  void CellViewSelected(ButtonItem* button);
  void OnCheckSelected(int iIndex);
  void OnClearSelected();
  void ClearSelected();

 protected:
  void OnFirstRun() override;

 private:
  Routine CheckSelected(int iIndex);
  Routine CheckUnselected();
  char Letter() const { return sCategory.empty() ? '?' : sCategory[0]; }
};

}  // namespace ld
