// Item picker grids.
#include "catalogue/item_picker.h"

#include <algorithm>

#include "catalogue/lumeo_data.h"
#include "catalogue/naming.h"
#include "engine/engine.h"
#include "engine/ui/image.h"

namespace ld {

void ButtonItemData::SetSelected(bool value) {
  if (_selected == value) return;
  _selected = value;
  // Listeners may unlisten while being told; walk a copy.
  auto copy = listeners_;
  for (auto& [id, fn] : copy) fn(value);
}

int ButtonItemData::Listen(std::function<void(bool)> fn) {
  listeners_.emplace_back(next_, std::move(fn));
  return next_++;
}

void ButtonItemData::Unlisten(int id) {
  std::erase_if(listeners_, [id](auto& l) { return l.first == id; });
}

void ButtonItem::StopListening() {
  if (data_ && listen_id_) data_->Unlisten(listen_id_);
  listen_id_ = 0;
}

void ButtonItem::SetData(int index, std::shared_ptr<ButtonItemData> data, std::function<void(ButtonItem*)> on_selected) {
  selected = std::move(on_selected);
  if (GO_Container) GO_Container->SetActive(data != nullptr);
  if (data && Img_ButtonSprite) Img_ButtonSprite->sprite = Engine::Get().resources().LoadSprite(data->sButtonImage);
  StopListening();
  data_index_ = index;
  data_ = std::move(data);
  // A selected button looks like any other; the notification is only listened to.
  if (data_) listen_id_ = data_->Listen([](bool) {});
  ShowWaiting();
}

void ButtonItem::ShowWaiting() {
  if (!GO_Waiting) return;
  const Sprite* picture = data_ && Img_ButtonSprite ? Img_ButtonSprite->sprite.get() : nullptr;
  const bool waiting = picture && !picture->texture;
  if (GO_Waiting->activeSelf() != waiting) GO_Waiting->SetActive(waiting);
}

void ButtonItem::OnSelected() {
  if (selected) selected(this);
}

void ButtonItem::OnDestroy() { StopListening(); }

void ButtonView::SetData(const std::vector<std::shared_ptr<ButtonItemData>>& list, int starting_index,
                         const std::function<void(ButtonItem*)>& on_selected) {
  for (size_t i = 0; i < GBI_Items.size(); ++i) {
    ButtonItem* b = GBI_Items[i].get();
    if (!b) continue;
    int p = starting_index + static_cast<int>(i);
    std::shared_ptr<ButtonItemData> entry = p >= 0 && static_cast<size_t>(p) < list.size() ? list[static_cast<size_t>(p)] : nullptr;
    b->SetData(p, entry, on_selected);
  }
}

void ScrollerController::OnFirstRun() {
  L_BID.clear();
  if (!ES_Controller)
    if (auto* list = gameObject().GetComponentInChildren<ListView>(true)) ES_Controller = list->HandleAs<ListView>();
  if (ES_Controller) ES_Controller->dataSource = this;
  char letter = Letter();
  if (letter == 'Y' || letter == 'Z') iColNumber = 2;
  sImagePath = "ClothesButtons/";
  int category = CategoryIndex(letter);
  auto counts = LoadCategoryItemCount(Engine::Get().resources());
  iItemCount = counts && category >= 0 ? counts->iItemCount[static_cast<size_t>(category)] : 0;
  L_BID.reserve(static_cast<size_t>(iItemCount));
  for (int i = 0; i < iItemCount; ++i) {
    auto d = std::make_shared<ButtonItemData>();
    d->iIndex = i;
    d->sButtonImage = paths::ButtonImage(letter, i);
    L_BID.push_back(std::move(d));
  }
  if (ES_Controller) {
    ES_Controller->ReloadData();
    ES_Controller->ScrollToTop();
  }
  bInit = true;
}

int ScrollerController::GetNumberOfRows() {
  if (L_BID.empty() || iColNumber <= 0) return 0;
  return static_cast<int>((L_BID.size() + static_cast<size_t>(iColNumber) - 1) / static_cast<size_t>(iColNumber));
}

float ScrollerController::GetHeightOfRow(int) {
  char letter = Letter();
  return letter == 'Y' || letter == 'Z' ? kPaletteRowHeight : kGridRowHeight;
}

GameObject& ScrollerController::CreateRowView(GameObject& content) {
  if (BV_Prefb) return BV_Prefb(content, iColNumber);
  // Without a template: a row of bare buttons, enough to tap.
  GameObject& row = content.CreateChild("Row");
  auto& view = row.AddComponent<ButtonView>();
  for (int i = 0; i < iColNumber; ++i) {
    GameObject& cell = row.CreateChild("Item");
    auto& item = cell.AddComponent<ButtonItem>();
    item.GO_Container = cell.handle();
    item.Img_ButtonSprite = cell.AddComponent<Image>().HandleAs<Image>();
    view.GBI_Items.push_back(item.HandleAs<ButtonItem>());
  }
  return row;
}

void ScrollerController::BindRow(int row, GameObject& view) {
  auto* bv = view.GetComponent<ButtonView>();
  if (!bv) return;
  bv->SetData(L_BID, row * iColNumber, [h = HandleAs<ScrollerController>()](ButtonItem* b) {
    if (h) h->CellViewSelected(b);
  });
}

void ScrollerController::CellViewSelected(ButtonItem* button) {
  if (!button) return;
  int p = button->DataIndex();
  if (p < 0 || static_cast<size_t>(p) >= L_BID.size()) return;
  for (size_t i = 0; i < L_BID.size(); ++i) L_BID[i]->SetSelected(static_cast<int>(i) == p);
  auto* target = dynamic_cast<ItemTapTarget*>(GC_Controller.get());
  if (!target) return;
  int index = L_BID[static_cast<size_t>(p)]->iIndex;
  switch (Letter()) {
    case 'S': case 'T': case 'U': case 'V': case 'W': target->OnClickMultiItems(index); break;
    case 'X': target->OnClickBackground(index); break;
    case 'Y': case 'Z': target->OnClickColorItem(index); break;
    default: target->OnClickItem(index); break;
  }
}

void ScrollerController::ClearSelected() {
  for (auto& d : L_BID) d->SetSelected(false);
}

void ScrollerController::OnCheckSelected(int iIndex) { StartRoutine("CheckSelected", CheckSelected(iIndex)); }
void ScrollerController::OnClearSelected() { StartRoutine("CheckUnselected", CheckUnselected()); }

Routine ScrollerController::CheckSelected(int iIndex) {
  while (!bInit) co_await WaitFrame();
  size_t found = 0;
  for (size_t i = 0; i < L_BID.size(); ++i)
    if (L_BID[i]->iIndex == iIndex) {
      found = i;
      break;
    }
  ClearSelected();
  if (found < L_BID.size()) L_BID[found]->SetSelected(true);
}

Routine ScrollerController::CheckUnselected() {
  while (!bInit) co_await WaitFrame();
  ClearSelected();
}

}  // namespace ld
