// The game screen: start-up, each frame, the side menu and its windows, the clothes-menu slide,
// category switching, scroll reset and teardown.
#include "game/game_controller.h"

#include <algorithm>

#include "catalogue/naming.h"
#include "engine/engine.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "messages/texts.h"
#include "messages/info_controller.h"
#include "shell/singleton.h"
#include "shell/sounds_controller.h"

namespace ld {
namespace {

constexpr float kSlideSeconds = 0.3f;
constexpr float kSlideDistance = 305;
constexpr float kSlideSettleSeconds = 0.2f;
constexpr float kScrollResetSeconds = 0.2f;
constexpr float kTabGlideSeconds = 0.25f;

}  // namespace

void SetAtlasSprite(const std::shared_ptr<SpriteAtlas>& atlas, const Handle<GameObject>& o, std::string_view name) {
  if (!o || !atlas) return;
  if (auto* img = o->GetComponent<Image>()) img->sprite = atlas->GetSprite(name);
}

ScrollView* GameController::ScrollViewOf(GameObject* panel) {
  return panel ? panel->GetComponentInChildren<ScrollView>(/*include_hidden=*/true) : nullptr;
}

GameObject* GameController::SlotObject(int category) const {
  const ObjectRef* slots[kSingleSlotCount] = {
      &GO_Eyebrow, &GO_Eye,  &GO_Mouth,  &GO_FaceAdorment, &GO_HairFrontBase, &GO_HairBackBase,
      &GO_HairAddBase, &GO_Shirt, &GO_Pants, &GO_Pants, &GO_PoseBase, &GO_Socks,
      &GO_Shoes, &GO_AccNecklace, &GO_AccEarring, &GO_AccBag, &GO_AccHairband, &GO_AccGlass};
  if (category < 0 || category >= kSingleSlotCount) return nullptr;
  return slots[category]->get();
}

void GameController::OnFirstRun() {
  auto& engine = Engine::Get();
  // 1. The screen stays awake; one finger at a time.
  engine.system().SetScreenNeverSleeps(true);
  engine.input().multiTouch = false;
  // 2. Half a centimetre of finger movement starts a drag.
  eventSystem = &engine.events();
  eventSystem->pixelDragThreshold = static_cast<int>(engine.system().ScreenDpi() * 0.5f / 2.54f);
  // 3. Global state and music.
  S_Singleton = Singleton::instance;
  if (S_Singleton) S_Singleton->PlayMusic();
  // 4. Everything that opens later starts hidden.
  for (auto* o : {&GO_TrashArea, &GO_ButtonLayer, &GO_ButtonFullScreenCancel, &GO_WindowSetting, &GO_WindowTutorial,
                  &GO_WindowMoreApps, &GO_WindowInfo, &GO_WindowColor, &GO_MenuPanel})
    SetShown(*o, false);
  // 5. Colours start cleared.
  C_Background = C_Skin = C_Hair = C_Font = Color::Clear();
  // 6. All catalogues, in index order.
  for (int i = 0; i < kCategoryCount; ++i) LD_Data[static_cast<size_t>(i)] = LoadLumeoData(engine.resources(), CategoryLetter(i));
  // 7. Mirror flags of the single slots.
  bMirror.assign(kSingleSlotCount, false);
  // 8. Working values.
  V_ClothesSize = V_ClothesColliderSize = V_ClothesColliderOffset = {};
  V_ClothesPosition = {};
  V_ClothesMirror = {1, 1};
  // 9. Tab 0 shown as current.
  if (Img_Category[0] && SA_UI) Img_Category[0]->sprite = SA_UI->GetSprite(paths::TabSpriteName(0, true));
  // 10. Gallery permission: the desktop saves into the user's pictures folder and needs none.
  // 11. Banner and the timed full-screen advertisement.
  if (S_Singleton) {
    S_Singleton->ShowBannerAD();
    S_Singleton->StartCountAdFullTime();
  }
  // 12. The tutorial opens by itself on the very first game.
  if (S_Singleton && S_Singleton->GetTutorial()) {
    HideBanner();
    S_Singleton->SetTutorial(false);
    S_Singleton->SetShowTutorialPopup(true);
    SetShown(GO_WindowTutorial, true);
  }
  // 13. GIF recorder: the screen's size, four seconds at ten frames per second.
  gifSettings = GifSettings{};
  gifSettings.width = engine.system().ScreenWidth();
  gifSettings.height = engine.system().ScreenHeight();
  // 14. Info popups hide the banner while this screen runs.
  if (S_Singleton) S_Singleton->SetInfoPopup(true);
  // The dice's locks, as the child left them.
  LoadSurpriseLocks();
  // Closing the window asks first when the outfit would be lost.
  engine.SetCloseGuard([h = HandleAs<GameController>()] { return h && h->OnCloseRequested(); });
  // Once the screen is up, in the background: the art of the first tab's items, then the
  // pictures of the multi items.
  DecodeGridAhead(iCurrentCategory);
  engine.resources().DecodeAhead({paths::AtlasOf('S'), paths::AtlasOf('T'), paths::AtlasOf('U'), paths::AtlasOf('W')});
}

bool GameController::OutfitChanged() {
  OutfitRecorder* recorder = Recorder();
  return recorder && SD_Kept && recorder->RecordOutfit() != *SD_Kept;
}

bool GameController::OnCloseRequested() {
  if (!OutfitChanged()) return false;
  if (S_Singleton && S_Singleton->GetShowInfoPopup() && IC_Info && IC_Info->iWarning == InfoController::kWarningExit) {
    bQuitOnExit = true;  // already asking
    return true;
  }
  CloseSideMenuPanels();
  bQuitOnExit = true;
  if (IC_Info) IC_Info->Warning(InfoController::kWarningExit);
  return IC_Info != nullptr;
}

void GameController::OnFrame() {
  if (bKeepOutfit) {
    if (OutfitRecorder* recorder = Recorder()) SD_Kept = recorder->RecordOutfit();
    bKeepOutfit = false;
  }
  TellOfDamagedStore();
  WearPendingPicture();
  HandleShortcuts();
  bool back = Engine::Get().input().backDown;
  if (!back) return;
  // The gallery window over full-screen mode takes the back key itself.
  if (S_Singleton && S_Singleton->GetShowGalleryPopup()) return;
  if (bMenu) {
    OnClickMenu();
    return;
  }
  if (bFullScreen && !bPicture && !bMovie) {
    if (auto* mode = dynamic_cast<FullScreenExit*>(FS_Mode.get())) mode->LeaveFullScreen();
  }
}

void GameController::TellOfDamagedStore() {
  if (bStoreNoticeDone || !S_Singleton) return;
  // Told in the first quiet moment: after the tutorial that opens by itself, never over a window.
  const Singleton& s = *S_Singleton;
  if (s.GetShowInfoPopup() || s.GetShowTutorialPopup() || s.GetShowSettingPopup() || s.GetShowMoreAppsPopup() ||
      s.GetShowReviewPopup())
    return;
  bStoreNoticeDone = true;
  const std::string where = S_Singleton->GetDamagedStoreNotice();
  if (where.empty() || !IC_Info) return;
  IC_Info->DamagedStore(where);
  S_Singleton->ClearDamagedStoreNotice();
}

void GameController::OnDestroy() {
  if (auto* e = Engine::Current()) e->SetCloseGuard(nullptr);
  // Drop every reference into the scene and the catalogues, then let go of unused art.
  for (auto& d : LD_Data) d.reset();
  SA_UI.reset();
  SA_S.reset();
  SA_T.reset();
  SA_U.reset();
  SA_W.reset();
  Img_Category.fill({});
  GO_Category.fill({});
  for (auto* list : {&L_EtcFront, &L_EtcBack, &L_Pet, &L_SpeechBubble, &L_Font}) list->clear();
  SR_Category.reset();
  SR_Clothes.reset();
  SR_Color.reset();
  S_Singleton = nullptr;
  eventSystem = nullptr;
  if (auto* e = Engine::Current()) e->resources().UnloadUnused();
}

void GameController::CloseSideMenuPanels() {
  SetShown(GO_MenuPanel, false);
  SetShown(GO_SubMenu, false);
  bMenu = false;
}

void GameController::OnClickMenu() {
  if (SC_Sounds) SC_Sounds->PlayClick();
  if (bMenu) {
    ShowBanner();
    CloseSideMenuPanels();
    return;
  }
  HideBanner();
  struct Label {
    const Handle<Text>* text;
    const char* id;
  };
  const Label labels[] = {{&Txt_FullScreen, "menu_full_screen"}, {&Txt_Share, "menu_share"},
                          {&Txt_Init, "menu_reset"},             {&Txt_SaveLoad, "menu_save_load"},
                          {&Txt_Settings, "menu_settings"},      {&Txt_Tutorial, "menu_tutorial"},
                          {&Txt_MoreApps, "menu_more_games"},    {&Txt_Exit, "menu_exit"}};
  for (const Label& l : labels)
    if (*l.text) (*l.text)->SetText(Tr(l.id));
  SetShown(GO_MenuPanel, true);
  SetShown(GO_SubMenu, true);
  bMenu = true;
}

void GameController::OpenWindowFromMenu(const ObjectRef& window, void (Singleton::*set_flag)(bool)) {
  Engine::Get().time().timeScale = 0;
  if (SC_Sounds) SC_Sounds->PlayClick();
  CloseSideMenuPanels();
  if (S_Singleton) (S_Singleton->*set_flag)(true);
  SetShown(window, true);
}

void GameController::OnClickSetting() { OpenWindowFromMenu(GO_WindowSetting, &Singleton::SetShowSettingPopup); }
void GameController::OnClickTutorial() { OpenWindowFromMenu(GO_WindowTutorial, &Singleton::SetShowTutorialPopup); }
void GameController::OnClickMoreApps() { OpenWindowFromMenu(GO_WindowMoreApps, &Singleton::SetShowMoreAppsPopup); }

void GameController::OnClickExit() {
  CloseSideMenuPanels();
  bQuitOnExit = false;  // the side menu's Exit goes back to the main menu

  if (IC_Info) IC_Info->Warning(1);
}

void GameController::Exit() {
  auto& engine = Engine::Get();
  if (bQuitOnExit) {
    engine.system().Quit();
    return;
  }
  // Leaving goes back to the main menu through the loading screen; a build without that screen
  // (the game screen on its own) quits instead.
  if (!engine.scenes().IsRegistered("03.Loading")) {
    engine.system().Quit();
    return;
  }
  if (S_Singleton) S_Singleton->SetLoadState(1);
  engine.scenes().LoadScene("03.Loading");
}

void GameController::OnClickToggleMenu() {
  if (iMenuClothes != 0 && iMenuClothes != 1) return;  // a slide is running
  if (SC_Sounds) SC_Sounds->PlayClick();
  bool hide = iMenuClothes == 1;
  iMenuClothes = hide ? 2 : 3;
  if (GO_GameObjects)
    tween::MoveLocalY(*GO_GameObjects, hide ? 30.f : 155.f, kSlideSeconds).SetEase(Ease::OutCirc);
  if (GO_WindowColor)
    tween::MoveLocalY(*GO_WindowColor, hide ? kColorWindowHiddenY : kColorWindowShownY, kSlideSeconds)
        .SetEase(Ease::OutCirc);
  Vec3 by{0, hide ? -kSlideDistance : kSlideDistance, 0};
  for (auto* o : {&GO_ButtonColor, &GO_ButtonMenu, &GO_ButtonLayer, &GO_ButtonMirror, &GO_ButtonSurprise, &GO_ButtonToggle,
                  &GO_ButtonDelete, &GO_ButtonUndo, &GO_ButtonRedo, &GO_TrashArea, &GO_MenuCategory})
    if (*o) tween::MoveLocalBy(**o, by, kSlideSeconds).SetEase(Ease::OutCirc);
  if (GO_MenuClothes) {
    tween::MoveLocalBy(*GO_MenuClothes, by, kSlideSeconds).SetEase(Ease::OutCirc).OnComplete([h = HandleAs<GameController>()] {
      if (h) h->CallbackToggleMenu();
    });
  } else {
    CallbackToggleMenu();
  }
}

void GameController::CallbackToggleMenu() { StartRoutine("MenuMoveEnd", MenuMoveEnd()); }

Routine GameController::MenuMoveEnd() {
  co_await WaitSeconds(kSlideSettleSeconds);
  if (iMenuClothes == 3) {
    iMenuClothes = 1;
    SetAtlasSprite(SA_UI, GO_ButtonToggle, "84");
  } else if (iMenuClothes == 2) {
    iMenuClothes = 0;
    SetAtlasSprite(SA_UI, GO_ButtonToggle, "85");
  }
}

void GameController::OnClickCategory(int iClickedCategory) {
  if (iClickedCategory < 0 || iClickedCategory >= kTabCategoryCount) return;
  if (SC_Sounds) SC_Sounds->PlayClick();
  if (iClickedCategory == iCurrentCategory) {
    StartRoutine("ScrollReset", ScrollReset(SR_Clothes));
    return;
  }
  auto old = static_cast<size_t>(iCurrentCategory);
  if (Img_Category[old] && SA_UI) Img_Category[old]->sprite = SA_UI->GetSprite(paths::TabSpriteName(iCurrentCategory, false));
  SetShown(GO_Category[old], false);

  iCurrentCategory = iClickedCategory;
  auto now = static_cast<size_t>(iCurrentCategory);
  if (Img_Category[now] && SA_UI) Img_Category[now]->sprite = SA_UI->GetSprite(paths::TabSpriteName(iCurrentCategory, true));
  SetShown(GO_Category[now], true);
  if (auto* sv = ScrollViewOf(GO_Category[now].get())) SR_Clothes = sv->HandleAs<ScrollView>();

  int c = iCurrentCategory;
  bool skin = (c >= 0 && c <= 3) || c == category::Coats;
  bool hair = c >= category::HairFront && c <= category::HairAdd;
  if (skin || hair) {
    if (bColorToggle) SetShown(GO_WindowColor, true);
    SetShown(GO_ButtonColor, true);
    SetShown(GO_CategoryColorSkin, skin);
    SetShown(GO_CategoryColorHair, hair);
    if (auto* sv = ScrollViewOf((skin ? GO_CategoryColorSkin : GO_CategoryColorHair).get()))
      SR_Color = sv->HandleAs<ScrollView>();
  } else {
    SetShown(GO_WindowColor, false);
    SetShown(GO_ButtonColor, false);
  }

  int layer = c == category::Necklaces ? iLayerNecklace : c == category::Shoes ? iLayerShoes : c == category::Tops ? iLayerShirt : -1;
  if (layer >= 0) {
    SetShown(GO_ButtonLayer, true);
    SetAtlasSprite(SA_UI, GO_ButtonLayer, layer != 0 ? "89" : "88");
  } else {
    SetShown(GO_ButtonLayer, false);
  }

  bool undo = c <= 17;
  SetShown(GO_ButtonUndo, undo);
  SetShown(GO_ButtonRedo, undo);
  ResetUndoRedo();
  DecodeGridAhead(c);

  if (S_Singleton && S_Singleton->GetShowAdFull() == 1) S_Singleton->ShowInterstitialAD();
}

Routine GameController::ScrollReset(Handle<ScrollView> SR_Contents) {
  if (!SR_Contents) co_return;
  Vec2 start = SR_Contents->normalizedPosition();
  const Vec2 target{0, 1};
  float elapsed = 0;
  while (elapsed < kScrollResetSeconds) {
    if (!SR_Contents) co_return;
    float t = std::clamp(elapsed / kScrollResetSeconds, 0.f, 1.f);
    SR_Contents->SetNormalizedPosition(start + (target - start) * t);
    elapsed += Engine::Get().time().deltaTime;
    co_await WaitFrame();
  }
  if (SR_Contents) SR_Contents->SetNormalizedPosition(target);
}

void GameController::ShowCurrentTab() {
  const int c = iCurrentCategory;
  ScrollView* row = SR_Category.get();
  if (!row || c < 0 || c >= kTabCategoryCount || !Img_Category[static_cast<size_t>(c)] || !row->content) return;
  const GameObject& tab = Img_Category[static_cast<size_t>(c)]->gameObject();
  const GameObject& content = *row->content;
  // The tab's ends measured from the content's left edge, like the row's scroll offset.
  const float left = tab.localPosition().x - tab.size().x / 2 + content.size().x / 2;
  const float right = left + tab.size().x;
  const float offset = row->scrollOffset().x, view = row->viewSize().x;
  StopRoutine("GlideTabRow");
  if (left >= offset - 0.5f && right <= offset + view + 0.5f) return;
  row->StopMovement();
  StartRoutine("GlideTabRow", GlideTabRow(row->HandleAs<ScrollView>(), (left + right) / 2 - view / 2));
}

Routine GameController::GlideTabRow(Handle<ScrollView> row, float target_x) {
  if (!row) co_return;
  const float start = row->scrollOffset().x;
  float elapsed = 0;
  while (elapsed < kTabGlideSeconds) {
    co_await WaitFrame();
    if (!row || row->dragging()) co_return;
    elapsed += Engine::Get().time().unscaledDeltaTime;
    const float t = std::clamp(elapsed / kTabGlideSeconds, 0.f, 1.f);
    const float eased = 1 - (1 - t) * (1 - t);  // slows down as it arrives
    row->SetScrollOffset({start + (target_x - start) * eased, row->scrollOffset().y});
  }
}

void GameController::ShowBanner() {
  if (bFullScreen) return;
  if (S_Singleton) S_Singleton->ShowBannerAD();
  SetShown(GO_BannerAds, true);
}

void GameController::HideBanner() {
  if (S_Singleton) S_Singleton->HideBannerAD();
  SetShown(GO_BannerAds, false);
}

}  // namespace ld
