// The game screen's controller: references to every object of the screen, the state of the
// character being dressed, and the operations that dress it. The operations are spread over
// several source files of this folder, one per concern:
//   game_controller.cpp    start-up, each frame, side menu, windows, clothes-menu slide, category switch
//   wear.cpp               wearing an item (OnClickItem, ApplyClothes, LoadClothes)
//   colors.cpp             skin, hair and coat colours
//   background_layers.cpp  backgrounds and the layer order of clothes
//   multi_items.cpp        decorations, wings, pets, speech bubbles, letters
//   reset.cpp              reset and deletion
//   surprise.cpp           the dice ("Surprise me"), its locks and its outfit-wide undo step
//   picture_wear.cpp       the outfit of a picture dropped onto the window
//   shortcuts.cpp          the desktop's keyboard shortcuts
// and in editing/ (drag and drop, undo/redo, mirror), saves/ and capture/.
//
// Fields wired in the scene are handles: they read empty once the scene is torn down.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/category.h"
#include "catalogue/item_picker.h"
#include "catalogue/lumeo_data.h"
#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"
#include "game/surprise.h"
#include "messages/info_controller.h"
#include "shell/popup_window.h"

namespace ld {

class EventSystem;
class Image;
class ScrollView;
class Singleton;
class SoundsController;
class SpriteAtlas;
class Text;
class InfoController;
struct Sprite;
struct AnimationController;

// What the drag-and-drop input (the controller behind `GameController::DD`) offers the pointer
// relays that every multi item is bound to. The pointer event itself is not passed on.
class DragDropInput {
 public:
  virtual ~DragDropInput() = default;
  virtual void OnPointerDown() = 0;
  virtual void OnPointerUp() = 0;
  virtual void OnDragBegin() = 0;
  virtual void OnDrag() = 0;
  // The item a finger holds now, or nullptr.
  virtual GameObject* held() const = 0;
  // Takes `item` away as a drop on the trash area would (the Delete key).
  virtual void ThrowAway(GameObject& item) = 0;
};

// Full-screen mode as the game screen's back key sees it; the capture components provide it and
// are wired into GameController::FS_Mode.
class FullScreenExit {
 public:
  virtual ~FullScreenExit() = default;
  // Leaves full-screen mode as its cancel button does.
  virtual void LeaveFullScreen() = 0;
};

class GameController : public Component, public BannerHost, public ItemTapTarget, public GameConfirmations {
 public:
  using ObjectRef = Handle<GameObject>;

  // --- References to scene objects (wired by the scene) ---
  Handle<SoundsController> SC_Sounds;
  EventSystem* eventSystem = nullptr;  // the engine's event system, set at start
  ObjectRef GO_BannerAds;

  // The screen's own atlas, and the still pictures of the decorations, wings, pets and letters,
  // loaded on first use (StillAtlas).
  std::shared_ptr<SpriteAtlas> SA_UI, SA_S, SA_T, SA_U, SA_W;

  ObjectRef GO_ButtonDelete, GO_ButtonMenu, GO_MenuPanel, GO_ButtonLayer, GO_ButtonToggle, GO_ButtonMirror, GO_SubMenu,
      GO_TrashArea, GO_MenuCategory, GO_MenuClothes, GO_ButtonFullScreenCancel, GO_GameObjects;

  ObjectRef GO_WindowSetting, GO_WindowTutorial, GO_WindowMoreApps, GO_WindowInfo;

  Handle<Text> Txt_FullScreen, Txt_Share, Txt_Init, Txt_SaveLoad, Txt_Settings, Txt_Tutorial, Txt_MoreApps, Txt_Exit;

  ObjectRef GO_Background, GO_WindowColor, GO_ButtonColor;
  Handle<Image> Img_Skin;

  // The character's slot objects, in drawing-relevant order, and the multi-item containers.
  ObjectRef GO_HairBackBase, GO_HairBackLine, GO_HairBackAcc, GO_Body, GO_FaceAdorment, GO_Eyebrow, GO_Eye, GO_Mouth,
      GO_Shirt, GO_Pants, GO_PoseBase, GO_PoseLine, GO_HairFrontBase, GO_HairFrontLine, GO_HairFrontAcc,
      GO_HairAddBase, GO_HairAddLine, GO_HairAddAcc, GO_Socks, GO_Shoes, GO_AccGlass, GO_AccHairband,
      GO_AccNecklace, GO_AccEarring, GO_AccBag;
  ObjectRef GO_EtcBack, GO_EtcFront, GO_Pet, GO_SpeechBubble, GO_Font;
  // An empty object over the doll's face: new items drawn in front of the doll keep clear of it.
  ObjectRef GO_FaceArea;

  Handle<Component> DD;  // drag-and-drop input

  std::array<Handle<Image>, kTabCategoryCount> Img_Category;
  std::array<ObjectRef, kTabCategoryCount> GO_Category;
  Handle<ScrollView> SR_Category;  // the scrolling row of the category tabs
  Handle<ScrollView> SR_Clothes;
  ObjectRef GO_CategoryColorSkin, GO_CategoryColorHair;
  Handle<ScrollView> SR_Color;

  Handle<Component> SL_Controller;  // save/load window
  Handle<Component> PC_Android;     // Android plugin bridge
  Handle<Component> FS_Mode;        // full-screen mode (a FullScreenExit)
  ObjectRef GO_ButtonPicture, GO_ButtonMovie, GO_Flash, GO_RecordingBackground, GO_Recording;
  // Full-screen mode's gallery button and its transparent-picture toggle (which shows Img_
  // Transparent's picture of the toggle's state).
  ObjectRef GO_ButtonGallery, GO_ButtonTransparent;
  Handle<Image> Img_Transparent;
  Handle<Component> GL_Controller;  // the gallery window
  Handle<Text> Txt_Recording, Txt_Progress;
  ObjectRef GO_ButtonUndo, GO_ButtonRedo;

  Handle<InfoController> IC_Info;  // the info popup's controller (on GO_WindowInfo)

  // The dice button, the lock badge of each tab and the skin lock's badge on the colour button.
  ObjectRef GO_ButtonSurprise;
  std::array<ObjectRef, kTabCategoryCount> GO_TabLock;
  ObjectRef GO_SkinLock;

  // --- State ---
  Color C_Background, C_Skin, C_Hair, C_Font;
  int iBackgroundIndex = 0;
  int iColorSkinIndex = 0;
  int iColorHairFrontIndex = 0, iColorHairBackIndex = 0, iColorHairAddIndex = 0;
  std::vector<ObjectRef> L_EtcFront, L_EtcBack, L_Pet, L_SpeechBubble, L_Font;
  int iMaxItemCount = 300;
  bool bMirrorToggle = false;
  std::vector<bool> bMirror;
  std::vector<bool> L_MEtcFront, L_MEtcBack, L_MPet, L_MSpeechBubble, L_MFont;
  int iCurrentCategory = 0;
  int iCategoryCount = kCategoryCount;
  std::array<std::shared_ptr<const LumeoData>, kCategoryCount> LD_Data;
  Vec2 V_ClothesSize, V_ClothesColliderSize, V_ClothesColliderOffset;
  Vec3 V_ClothesPosition;
  Vec2 V_ClothesMirror{1, 1};
  int iItemLayout = -1;
  bool bDelete = false;
  int iLayerShirt = 1, iLayerShoes = 0, iLayerNecklace = 1;
  bool bSaveLoad = false;
  bool bPicture = false, bMovie = false;
  bool bMenu = false;
  bool bColorToggle = false;
  int iMenuClothes = 1;  // 1 shown, 2 hiding, 0 hidden, 3 showing
  bool bFullScreen = false, bShare = false;
  // Pictures leave the background out (kept in the preferences under kTransparentPictureKey).
  bool bTransparentPicture = false;
  static constexpr const char* kTransparentPictureKey = "TransparentPicture";
  // The notice of a damaged preference store has been shown (or there was none) on this screen.
  bool bStoreNoticeDone = false;
  bool bUndo = false;
  int iUndo = 0;
  Vec3 V_Undo;
  bool bUndoMirror = false;
  bool bRedo = false;
  int iRedo = 0;
  Vec3 V_Redo;
  bool bRedoMirror = false;
  // Surprise me: the locks (kept in the preferences), the dice's generator, and the outfit steps
  // that undo and redo put back after a roll (the whole outfit before and after it).
  SurpriseLocks bSurpriseLocks = DefaultSurpriseLocks();
  std::mt19937 rngSurprise{std::random_device{}()};
  std::optional<ld::SaveData> SD_BeforeSurprise, SD_AfterSurprise;
  // Multi items in the order the child placed them (the Delete key takes the last one away).
  std::vector<ObjectRef> L_PlacedOrder;
  // The outfit as it was when the screen opened or was last saved or loaded: closing the window
  // with another outfit on asks first. Taken at the next frame after KeepOutfit.
  std::optional<ld::SaveData> SD_Kept;
  bool bKeepOutfit = true;
  // The exit question was asked by closing the window: accepting it quits the program.
  bool bQuitOnExit = false;

  // Heights of the colour window with the clothes menu shown and hidden. It stands beside the
  // legs, below the colour button that opens and closes it, so the hair being coloured stays in
  // sight above it.
  static constexpr float kColorWindowShownY = -143, kColorWindowHiddenY = -263;

  // GIF recorder settings, taken at start for the capture code.
  struct GifSettings {
    bool autoAspect = true;
    int width = 0, height = 0;
    float seconds = 4;
    int framesPerSecond = 10;
    int repeat = 1;
    int quality = 15;
  } gifSettings;

  Singleton* S_Singleton = nullptr;

  // --- Screen: start-up, side menu, windows, slide, category switch ---
  void OnClickMenu();
  void OnClickSetting();
  void OnClickTutorial();
  void OnClickMoreApps();
  void OnClickExit();
  void Exit();
  // The outfit on screen counts as kept (opening, save, load): taken at the next frame.
  void KeepOutfit() { bKeepOutfit = true; }
  // Whether the outfit on screen differs from the kept one.
  bool OutfitChanged();
  // The window is being closed: with a changed outfit, asks as the side menu's Exit does (and
  // accepting quits) and returns true; otherwise returns false and the program quits at once.
  bool OnCloseRequested();
  void OnClickToggleMenu();
  void CallbackToggleMenu();
  void OnClickCategory(int iClickedCategory);
  // Scrolls a grid back to its top over 0.2 s of game time.
  Routine ScrollReset(Handle<ScrollView> SR_Contents);
  // Brings the current category's tab into sight in the tab row: a tab wholly in sight stays
  // where it is; otherwise the row glides (0.25 s of real time) until the tab is centred, or as
  // near the centre as the row's ends allow. A finger on the row stops the glide. Called when
  // something other than a tap on a tab changes the current category or the outfit (reset, load).
  void ShowCurrentTab();

  // Banner: shown unless in full-screen mode; hidden with its placeholder.
  void ShowBanner() override;
  void HideBanner() override;

  // Confirmed questions of the info popup: Exit, Init, DeleteAllItems and SL_Controller.
  void ConfirmExit() override { Exit(); }
  void ConfirmReset() override { Init(); }
  void ConfirmDeleteAllItems() override { DeleteAllItems(); }
  Component* SaveLoadWindow() override { return SL_Controller.get(); }

  // --- Wearing an item ---
  void OnClickItem(int iClickedIndex) override;
  void ApplyClothes(GameObject& GO_Category, int iClickedIndex);
  void LoadClothes(GameObject& GO_Category, int iCategory, int iIndex, int iPositionX, int iPositionY);
  // Pointer relays of the multi items: each forwards to the same-named operation of DD (when DD
  // is a DragDropInput) and does nothing else.
  void OnPointerDown();
  void OnPointerUp();
  void OnDragBegin();
  void OnDrag();

  // --- Colours ---
  void OnClickColor();
  void OnClickColorItem(int iClickedIndex) override;
  void ApplyColorSkin();
  void ApplyColorHairOriginal(int iFlag, const std::string& sCode);
  void ApplyColorHair(int iFlag, GameObject& GO_HairBase, GameObject& GO_HairLine, GameObject& GO_HairAcc);
  void ApplyHairColor(int iFlag, const std::string& sCode, GameObject& GO_HairBase, GameObject& GO_HairLine,
                      GameObject& GO_HairAcc);
  void ApplyPoseColor(const std::string& sCode);
  std::string GetColorSkinCode(int iColorIndex) const;
  std::string GetColorHairCode(int iColorIndex) const;
  // Where hair colour index iColorIndex keeps its colours in the hair palette: the base colour
  // at 2 * index - 2, the outline (line true) at 2 * index - 1. An index whose place lies beyond
  // the int range gives -1, which the palette, as for any index it does not hold, reads as its
  // first entry.
  static int HairPaletteEntry(int iColorIndex, bool line);
  void SetColorCode(int iFlag, int iColorIndex);
  int GetColorIndex(int iParam) const;

  // --- Background and layers ---
  void OnClickBackground(int iClickedIndex) override;
  void ApplyBackground(int iClickedIndex);
  int GetBackgroundIndex() const { return iBackgroundIndex; }
  void OnClickLayer();
  void AdjustLayer();
  void SetLayerShirt(int v) { iLayerShirt = v; }
  void SetLayerShoes(int v) { iLayerShoes = v; }
  void SetLayerNecklace(int v) { iLayerNecklace = v; }
  int GetLayerShirt() const { return iLayerShirt; }
  int GetLayerShoes() const { return iLayerShoes; }
  int GetLayerNecklace() const { return iLayerNecklace; }

  // --- Full-screen mode, pictures, GIFs and sharing ---
  void OnClickFullScreen();
  void OnClickFullScreenCancel();
  void OnClickPicture();
  void ProcessPicture();
  void OnClickMovie();
  void ProcessMovie();
  void OnClickShare();
  void ProcessShare();
  // Full-screen mode's gallery button: opens the gallery window.
  void OnClickGallery();
  // Full-screen mode's toggle: the next pictures with or without the background; kept in the
  // preferences at once.
  void OnClickTransparent();
  // Reads the toggle from the preferences and shows its state (the screen's start).
  void LoadTransparentPicture();
  void OnClickSaveLoad();
  // Save/load window (saves/save_load_window_game.cpp): the menu slid back in, the window closed.
  void CallbackSaveLoad();
  void SaveLoadExit();
  bool GetSaveLoad() const { return bSaveLoad; }

  // --- Multi items (multi_items.cpp): categories 18..22, each tap a new object ---
  // Renumbers the current category's items: names prefix + index, depth index + the kind's base;
  // the last item's position stays in V_ClothesPosition. Other categories are left alone.
  void ChangeItemsName();
  // The same for multi-item category iCategory (18..22); any other value does nothing.
  void LoadChangeItemsName(int iCategory);
  // Destroys every multi item of every kind and empties all object and mirror lists.
  void InitMultiItems();
  // Recreates a stored item while an outfit loads: the kind's mirror flag for it must already be
  // the last of its mirror list. iIndex is the catalogue index (a bubble's even entry); sText the
  // bubble's text. No limit check; the kind is renumbered by the loader afterwards.
  void LoadMultiItems(int iCategory, int iIndex, int iPositionX, int iPositionY, const std::string& sText);
  const std::vector<ObjectRef>& GetListEtcFront() const { return L_EtcFront; }
  const std::vector<ObjectRef>& GetListEtcBack() const { return L_EtcBack; }
  const std::vector<ObjectRef>& GetListPet() const { return L_Pet; }
  const std::vector<ObjectRef>& GetListSpeechBubble() const { return L_SpeechBubble; }
  const std::vector<ObjectRef>& GetListFont() const { return L_Font; }
  void AddListMEtcFront(bool bParam) { L_MEtcFront.push_back(bParam); }
  void AddListMEtcBack(bool bParam) { L_MEtcBack.push_back(bParam); }
  void AddListMPet(bool bParam) { L_MPet.push_back(bParam); }
  void AddListMSpeechBubble(bool bParam) { L_MSpeechBubble.push_back(bParam); }
  void AddListMFont(bool bParam) { L_MFont.push_back(bParam); }
  // Mirror flag of item iIndex of the kind; false for an index out of range.
  bool GetListMEtcFront(int iIndex) const { return FlagAt(L_MEtcFront, iIndex); }
  bool GetListMEtcBack(int iIndex) const { return FlagAt(L_MEtcBack, iIndex); }
  bool GetListMPet(int iIndex) const { return FlagAt(L_MPet, iIndex); }
  bool GetListMSpeechBubble(int iIndex) const { return FlagAt(L_MSpeechBubble, iIndex); }
  bool GetListMFont(int iIndex) const { return FlagAt(L_MFont, iIndex); }
  // The object list and mirror list of multi-item category 18..22, or nullptr for other values.
  std::vector<ObjectRef>* MultiItemList(int iCategory);
  std::vector<bool>* MultiMirrorList(int iCategory);
  // Makes the component types the item templates name known to the template loader (the
  // scene calls it when it is built; later calls do nothing).
  static void RegisterItemComponentTypes();
  static bool FlagAt(const std::vector<bool>& flags, int i) {
    return i >= 0 && static_cast<size_t>(i) < flags.size() && flags[static_cast<size_t>(i)];
  }

  // --- Drag and drop (editing/drag_drop.cpp) ---
  // An item was picked up: it is drawn above its siblings, the trash area replaces the tab row.
  void DragBegin(GameObject& GO_Icon);
  // The held item was released: back at its drawing place; removed when over the trash area;
  // bSpeechBubbleEdit opens the text entry of a bubble that stays.
  void DragEnd(GameObject& GO_Icon, bool bSpeechBubbleEdit);
  // Moves a multi item dropped mostly off the screen or under a control back into view.
  void KeepMultiItemInView(GameObject& item);
  void DeleteIcon(bool bFlag) { bDelete = bFlag; }

  // --- Multi items, reset and deletion, undo/redo (their own files) ---
  void OnClickInit();
  void OnClickDelete();
  void OnClickMirror();
  void OnClickUndo();
  void OnClickRedo();
  void OnClickMultiItems(int iClickedIndex) override;
  void Init();
  void DeleteAllItems();
  // Removes every item of multi-item category 18..22: destroys its objects and empties its object
  // and mirror lists. Other values do nothing.
  void RemoveMultiItems(int iCategory);
  void ResetUndoRedo();
  int GetMaxItemCount() const { return iMaxItemCount; }
  bool GetMirror(int iCategory) const {
    return iCategory >= 0 && static_cast<size_t>(iCategory) < bMirror.size() && bMirror[static_cast<size_t>(iCategory)];
  }
  // Sets the mirror flag of slot category 0..17 (outfit loading); other values do nothing.
  void SetMirror(int iCategory, bool bParam);

  // --- Surprise me (surprise.cpp) ---
  // The dice: a random outfit that leaves the locked categories (and a locked skin tone) alone.
  // The outfit before it becomes the undo step, until the next item tap or category switch.
  void OnClickSurprise();
  // A long press on tab c (0..23) locks or unlocks its category; on the colour button, the skin.
  void OnLongPressCategory(int c);
  void OnLongPressColor();
  bool IsLocked(int place) const { return place >= 0 && place < kSurpriseLockCount && bSurpriseLocks[static_cast<size_t>(place)]; }
  void SeedSurprise(uint32_t seed) { rngSurprise.seed(seed); }
  // Reads the locks from the preferences and shows them (the screen's start).
  void LoadSurpriseLocks();
  // Forgets the outfit steps of a roll (a new item tap does this, like a category switch).
  void ForgetSurpriseStep();
  bool HasSurpriseStep() const { return SD_BeforeSurprise.has_value() || SD_AfterSurprise.has_value(); }

  // --- A picture's outfit (picture_wear.cpp) ---
  // The outfit on screen as a save slot's text, for a picture to carry; a shared picture's
  // copy has its speech-bubble texts emptied. Empty when the screen has no save/load window.
  std::string OutfitText(bool with_bubble_texts) const;
  // Puts on the outfit of the picture the global state holds (dropped onto the window or named on
  // the command line) once no window, capture or save is in the way; a picture without a readable
  // outfit shows a message instead. The outfit before becomes one undo step, as after a roll.
  void WearPendingPicture();

  // --- Keyboard shortcuts (shortcuts.cpp), read each frame ---
  void HandleShortcuts();
  // What Ctrl+S does: opens the save window (wired by the scene to OnClickSaveLoad).
  std::function<void()> OpenSaveWindow;

  // The slot object a category 0..17 drives (the base object for hair and coats), or nullptr.
  GameObject* SlotObject(int category) const;
  // The scroll view of a grid panel (the panel's own or its first descendant's).
  static ScrollView* ScrollViewOf(GameObject* panel);

 protected:
  void OnFirstRun() override;
  void OnFrame() override;
  // Shows the notice of a damaged preference store once, when no window is open.
  void TellOfDamagedStore();
  void OnDestroy() override;

 private:
  Routine MenuMoveEnd();
  // Undo (or redo) of a roll: puts the outfit of the step back; false when there is none.
  bool TakeOutfitStep(bool undo);
  // Wears `outfit` with `before` (the outfit on screen) kept as the one undo step.
  void WearAsOneOutfitStep(OutfitRecorder& recorder, ld::SaveData before, const ld::SaveData& outfit);
  void ShowSurpriseLocks();
  void SaveSurpriseLocks();
  OutfitRecorder* Recorder() const;
  Routine GlideTabRow(Handle<ScrollView> row, float target_x);
  void OpenWindowFromMenu(const ObjectRef& window, void (Singleton::*set_flag)(bool));
  void CloseSideMenuPanels();

  // Dressing helpers
  // The catalogue of category c (an empty one when it is not loaded or c is out of range).
  const LumeoData& CatalogueOf(int c) const;
  // The first steps ApplyClothes and LoadClothes share for entry `e` of category c on `obj`: the
  // rectangle size and, in the draggable categories, the box collider (V_Clothes... updated).
  void FitEntry(GameObject& obj, int c, const Contents& e);
  // The last steps they share for entry `e` (catalogue index `index`) of category c on `obj`:
  // art, shown state, drawing order, hair and coat rules. `loading` selects LoadClothes'
  // own-colour hair rule, which also whitens the base.
  void WearEntry(GameObject& obj, int c, int index, const Contents& e, bool loading);
  // The atlas of multi-item category c's still pictures, loaded on its first use (its picture
  // is decoded ahead once the screen has opened); nullptr for the other categories.
  const std::shared_ptr<SpriteAtlas>& StillAtlas(int c);
  // Starts decoding, in the background, the art a tap on items first .. first + count - 1 of
  // single-slot category c would show as the slot stands (a hair slot with a colour takes the
  // recolourable parts), in grid order: the grid's items when its tab is shown (the top rows,
  // in sight, first), the ones after an item when it is tapped (a child tries the items next to
  // it). The decoder stops at half the budget of unused pictures. A tap then finds its pictures
  // ready.
  void DecodeGridAhead(int c, int first = 0, int count = 1 << 30);
  // Art on scene objects. A still sprite removes any animation controller first; a controller
  // replaces the sprite from its first frame on (the object gets an Animator when it has none).
  // Missing art (nullptr) leaves the object without a sprite or controller.
  static void ShowSprite(GameObject& o, std::shared_ptr<Sprite> sprite);
  static void ShowController(GameObject& o, std::shared_ptr<AnimationController> controller);
  static void RemoveController(GameObject& o);
  static void Tint(GameObject& o, const Color& c);
  // Name of the sprite an object's image shows now ("" without one).
  static std::string ShownSpriteName(const GameObject& o);
  static bool HasController(const GameObject& o);
  // Adds the four pointer relays (down, up, drag begin, drag) to a multi-item object; each
  // forwards to the drag-and-drop handler DD.
  void BindPointerRelays(GameObject& obj);
  // Records what `slot` shows now as the undo step (index, mirror, position where it is kept).
  void RecordUndoStep(GameObject& slot);
  // Catalogue index, in the current category, of the item `slot` shows; 0 when none matches.
  int ShownItemIndex(const GameObject& slot) const;
  // Undo, redo and mirror: records what `slot` shows now as the redo step; the undo (or redo)
  // button's action: puts its stored step (catalogue index, flip, position) back on the current
  // category's slot, first recording what the slot shows as the other step, and empties it;
  // shows the mirror toggle's state on its button.
  void RecordRedoStep(GameObject& slot);
  void TakeStep(bool undo);
  // Whether `slot` shows an item of the current category. The two lower-body categories share
  // one slot: an item of the other one is not a step of this one (undo could not put it back).
  bool ShowsItemOfCurrentCategory(const GameObject& slot) const;
  void ShowMirrorToggle();
  // The base, line and accessory objects and the colour index of hair flag 0 (front), 1 (back)
  // or 2 (added hair); false for any other flag or a missing object.
  bool HairSlotOf(int flag, GameObject*& base, GameObject*& line, GameObject*& acc, int*& color_index);
  // Shows a hair's recolourable base, line and accessory art (stills or animations, decoded side
  // by side); true when the hair has accessory art.
  bool ShowRecolourableHair(const std::string& code, bool animated, GameObject& base, GameObject& line,
                            GameObject& acc);
};

// Shows sprite `name` of `atlas` on the image of object `o` (a button or an icon of the screen);
// nothing when either is missing.
void SetAtlasSprite(const std::shared_ptr<SpriteAtlas>& atlas, const Handle<GameObject>& o, std::string_view name);

}  // namespace ld
