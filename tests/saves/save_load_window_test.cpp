// The save/load window on the real game screen: opening and closing around the clothes menu,
// pages and their limits, the page search, selecting, saving, overwriting and deleting.
#include <functional>
#include <string>
#include <vector>

#include "saves/base64.h"
#include "saves/nrbf.h"
#include "saves/save_load_window_fixture.h"

namespace ld::testing {
namespace {

class SaveLoadWindow : public SaveLoadScreen {};

// --- Opening -----------------------------------------------------------------------------------

TEST_F(SaveLoadWindow, OpensAtThePageOfTheSelectedSlot) {
  struct Case {
    int selected;  // < 0: nothing stored
    std::string page;
    std::string frames;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {-1, "1", "Suu", {"1", "2", "3"}},
      {4, "2", "uSu", {"4", "5", "6"}},
      {998, "333", "uuS", {"997", "998", "999"}},
      {999, "334", "Suu", {"1,000", "1,001", "1,002"}},
      {2996, "999", "uuS", {"2,995", "2,996", "2,997"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    if (c.selected >= 0) Singleton::instance->SetCurrentData(c.selected);
    OpenWindow();
    EXPECT_EQ(PageField(), c.page);
    EXPECT_EQ(Frames(), c.frames);
    EXPECT_EQ(Labels(), c.labels);
    EXPECT_EQ(sl->iCurrentData, std::max(c.selected, 0));
    EXPECT_EQ(sl->iSlotSelected, sl->iCurrentData % 3);
    sl->OnClickSaveLoadExit();
    EXPECT_EQ(Frames(), "uuu");
  }
}

TEST_F(SaveLoadWindow, OpeningFromTheSideMenuHidesTheEditingButtons) {
  gc->OnClickMenu();
  ASSERT_TRUE(gc->bMenu);
  gc->OnClickSaveLoad();
  EXPECT_TRUE(WindowShown());
  EXPECT_TRUE(gc->GetSaveLoad());
  EXPECT_FALSE(gc->bMenu);
  EXPECT_FALSE(Shown(gc->GO_MenuPanel));
  EXPECT_FALSE(Shown(gc->GO_SubMenu));
  for (auto* o : {&gc->GO_ButtonDelete, &gc->GO_ButtonUndo, &gc->GO_ButtonRedo, &gc->GO_ButtonMenu,
                  &gc->GO_WindowColor, &gc->GO_ButtonColor, &gc->GO_ButtonLayer, &gc->GO_ButtonToggle,
                  &gc->GO_ButtonMirror, &gc->GO_MenuCategory, &gc->GO_MenuClothes})
    EXPECT_FALSE(Shown(*o));
  // The window does not pause the game.
  EXPECT_EQ(engine->time().timeScale, 1.f);
}

TEST_F(SaveLoadWindow, OpeningWithTheMenuHiddenSlidesItBackFirst) {
  auto toggle_sprite = [&] { return SpriteOf(gc->GO_ButtonToggle); };
  const std::string shown_sprite = toggle_sprite();
  gc->OnClickToggleMenu();
  Run(0.6f);
  ASSERT_EQ(gc->iMenuClothes, 0);
  ASSERT_NE(toggle_sprite(), shown_sprite);

  gc->OnClickSaveLoad();
  EXPECT_FALSE(WindowShown()) << "the window waits for the slide";
  EXPECT_EQ(gc->iMenuClothes, 3);
  Run(0.35f);
  EXPECT_FALSE(WindowShown()) << "and for the settle time after it";
  Run(0.25f);
  EXPECT_TRUE(WindowShown());
  EXPECT_EQ(gc->iMenuClothes, 1);
  EXPECT_EQ(toggle_sprite(), shown_sprite);
  EXPECT_FLOAT_EQ(gc->GO_GameObjects->localPosition().y, 155.f);
  EXPECT_FALSE(Shown(gc->GO_MenuClothes));
  EXPECT_FALSE(Shown(gc->GO_ButtonToggle));

  sl->OnClickSaveLoadExit();
  EXPECT_TRUE(Shown(gc->GO_MenuClothes));
  EXPECT_TRUE(Shown(gc->GO_MenuCategory));
}

TEST_F(SaveLoadWindow, OpeningWithTheMenuShownNeedsNoSlide) {
  const std::string sprite = SpriteOf(gc->GO_ButtonToggle);
  const Vec3 doll = gc->GO_GameObjects->localPosition();
  gc->OnClickSaveLoad();
  EXPECT_TRUE(WindowShown());
  EXPECT_EQ(gc->iMenuClothes, 1);
  Run(0.6f);
  EXPECT_EQ(SpriteOf(gc->GO_ButtonToggle), sprite);
  EXPECT_EQ(gc->GO_GameObjects->localPosition().y, doll.y);
}

TEST_F(SaveLoadWindow, EveryControlAnswersATap) {
  struct Case {
    const char* control;
    std::function<bool()> done;
  };
  const Case cases[] = {
      {"ButtonNext", [&] { return PageField() == "2"; }},
      {"ButtonBefore", [&] { return PageField() == "1"; }},
      {"Slot2", [&] { return sl->iCurrentData == 2 && Frames() == "uuS"; }},
      {"Slot0", [&] { return sl->iCurrentData == 0 && Frames() == "Suu"; }},
      {"ButtonSave", [&] { return !Free(0); }},
      {"ButtonDelete", [&] { return PopupShown() && Shown(ic->GO_ButtonDeleteSave); }},
      {"ButtonLoad", [&] { return PopupShown() && PopupText() == GameTexts().Get("info_load_empty", 0); }},
      {"ButtonExit", [&] { return !WindowShown() && !gc->GetSaveLoad(); }},
  };
  OpenWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    if (std::string(c.control) == "ButtonLoad") StoreText(0, "empty");
    GameObject* control = sl->GO_SaveLoad->FindDescendant(c.control);
    ASSERT_NE(control, nullptr);
    TapOn(*control);
    EXPECT_TRUE(c.done());
    if (PopupShown()) Answer(Shown(ic->GO_ButtonCancel) ? ic->GO_ButtonCancel : ic->GO_ButtonOkay);
  }
}

TEST_F(SaveLoadWindow, TypingIntoThePageFieldSearches) {
  OpenWindow();
  TapOn(sl->IF_Page->gameObject());
  ASSERT_TRUE(sl->IF_Page->focused());
  sl->IF_Page->SetText("");
  backend.InputAt(0).text = "42";
  Step();
  backend.InputAt(0).editKeys.push_back(EditKey::Enter);
  Step(2);
  EXPECT_FALSE(sl->IF_Page->focused());
  EXPECT_EQ(PageField(), "42");
  EXPECT_EQ(Labels()[0], "124");
}

// The page field as the player uses it: a tap selects the page shown, so the typed number takes
// its place; letters never get in.
TEST_F(SaveLoadWindow, ThePageFieldTakesATypedNumberInPlaceOfThePageShown) {
  struct Case {
    const char* typed;
    const char* field;  // after typing, before Enter
    int page;           // shown after Enter; 0: refused
  };
  const Case cases[] = {{"7", "7", 7}, {"1abc", "1", 1}, {"12", "12", 12}, {"abc", "2", 2}, {"0", "0", 0}};
  Singleton::instance->SetCurrentData(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed '") + c.typed + "'");
    OpenWindow();
    ASSERT_EQ(PageField(), "2");
    TapOn(sl->IF_Page->gameObject());
    ASSERT_TRUE(sl->IF_Page->focused());
    EXPECT_TRUE(sl->IF_Page->allSelected()) << "the page shown is selected";
    backend.InputAt(0).text = c.typed;
    Step();
    EXPECT_EQ(PageField(), c.field);
    backend.InputAt(0).editKeys.push_back(EditKey::Enter);
    Step(2);
    if (c.page > 0) {
      EXPECT_FALSE(PopupShown());
      EXPECT_EQ(sl->iCurrentPage + 1, c.page);
    } else {
      EXPECT_TRUE(PopupShown()) << "page 0 is refused";
      Answer(ic->GO_ButtonOkay);
    }
    sl->OnClickSaveLoadExit();
  }
}

// --- Closing -----------------------------------------------------------------------------------

TEST_F(SaveLoadWindow, ClosingGivesBackTheButtonsOfTheCurrentCategory) {
  struct Case {
    int category;
    bool undo, color, layer;
  };
  const Case cases[] = {
      {category::Eyebrows, true, true, false},  {category::HairFront, true, true, false},
      {category::Tops, true, false, true},      {category::Coats, true, true, false},
      {category::Shoes, true, false, true},     {category::Necklaces, true, false, true},
      {category::Glasses, true, false, false},  {category::Decorations, false, false, false},
      {category::Backgrounds, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    Select(c.category);
    OpenWindow();
    sl->OnClickSaveLoadExit();
    EXPECT_FALSE(WindowShown());
    EXPECT_FALSE(gc->GetSaveLoad());
    EXPECT_EQ(Frames(), "uuu");
    EXPECT_EQ(Shown(gc->GO_ButtonUndo), c.undo);
    EXPECT_EQ(Shown(gc->GO_ButtonRedo), c.undo);
    EXPECT_EQ(Shown(gc->GO_ButtonColor), c.color);
    EXPECT_EQ(Shown(gc->GO_ButtonLayer), c.layer);
    for (auto* o : {&gc->GO_ButtonDelete, &gc->GO_ButtonMenu, &gc->GO_ButtonToggle, &gc->GO_ButtonMirror,
                    &gc->GO_MenuCategory, &gc->GO_MenuClothes})
      EXPECT_TRUE(Shown(*o));
  }
}

TEST_F(SaveLoadWindow, ClosingLeavesNothingToUndoOrRedo) {
  Wear(category::Tops, 2);
  Wear(category::Tops, 3);
  ASSERT_TRUE(gc->bUndo);
  const std::string nothing_to_undo = "94", nothing_to_redo = "96";
  OpenWindow();
  sl->OnClickSaveLoadExit();
  EXPECT_FALSE(gc->bUndo);
  EXPECT_FALSE(gc->bRedo);
  EXPECT_EQ(WithoutCloneSuffix(SpriteOf(gc->GO_ButtonUndo)), nothing_to_undo);
  EXPECT_EQ(WithoutCloneSuffix(SpriteOf(gc->GO_ButtonRedo)), nothing_to_redo);
}

TEST_F(SaveLoadWindow, BackKeyClosesTheWindowUnlessThePopupIsShown) {
  OpenWindow();
  sl->OnClickDeleteData();
  ASSERT_TRUE(PopupShown());
  backend.PressBack();
  Step(2);
  EXPECT_TRUE(WindowShown()) << "the back key belongs to the popup";
  Run(0.6f);
  ASSERT_FALSE(PopupShown());
  backend.PressBack();
  Step(2);
  EXPECT_FALSE(WindowShown());
  EXPECT_FALSE(gc->GetSaveLoad());
}

// --- Pages -------------------------------------------------------------------------------------

TEST_F(SaveLoadWindow, PagingStopsAtTheFirstAndLastPage) {
  struct Case {
    int selected;
    bool next;
    std::string page_after;
  };
  const Case cases[] = {{0, false, "1"}, {0, true, "2"}, {2996, true, "999"}, {2996, false, "998"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.selected) + (c.next ? " next" : " before"));
    Singleton::instance->SetCurrentData(c.selected);
    OpenWindow();
    const size_t clicks = backend.PlayedClips().size();
    c.next ? sl->OnClickNext() : sl->OnClickBefore();
    EXPECT_EQ(PageField(), c.page_after);
    EXPECT_EQ(backend.PlayedClips().size(), clicks + 1) << "a click in every case";
    EXPECT_EQ(sl->iCurrentPage + 1, std::stoi(c.page_after));
    EXPECT_EQ(sl->iSlot1, sl->iCurrentPage * 3);
    EXPECT_EQ(sl->iCurrentData, c.selected) << "paging never changes the selection";
    sl->OnClickSaveLoadExit();
  }
}

TEST_F(SaveLoadWindow, PagingAwayHidesTheSelectedFrameAndBackShowsIt) {
  Singleton::instance->SetCurrentData(4);
  OpenWindow();
  ASSERT_EQ(Frames(), "uSu");
  sl->OnClickNext();
  EXPECT_EQ(Frames(), "uuu");
  EXPECT_EQ(Labels(), (std::vector<std::string>{"7", "8", "9"}));
  sl->OnClickBefore();
  sl->OnClickBefore();
  EXPECT_EQ(Frames(), "uuu");
  sl->OnClickNext();
  EXPECT_EQ(Frames(), "uSu");
  EXPECT_EQ(PageField(), "2");
}

TEST_F(SaveLoadWindow, PageSearchJumpsOnlyToPagesOneTo999) {
  struct Case {
    std::string typed;
    std::string page;  // "" : refused
  };
  const Case cases[] = {
      {"999", "999"}, {"1", "1"},  {"7", "7"},    {" 12 ", "12"}, {"0", ""},  {"1000", ""},
      {"-5", ""},     {"", ""},    {"-", ""},     {"abc", ""},    {"3a", ""}, {"99999999999", ""},
  };
  Singleton::instance->SetCurrentData(4);
  OpenWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE("typed '" + c.typed + "'");
    sl->OnClickNext();  // page 3, away from the selection
    const std::string before = PageField();
    const size_t sounds = backend.PlayedClips().size();
    TypePage(c.typed);
    if (c.page.empty()) {
      EXPECT_EQ(PageField(), before) << "the page shown goes back into the field";
      EXPECT_TRUE(PopupShown());
      EXPECT_EQ(PopupText(), GameTexts().Get("info_failed_search", 0));
      EXPECT_EQ(backend.PlayedClips().size(), sounds + 1) << "the popup's warning only";
      Answer(ic->GO_ButtonOkay);
    } else {
      EXPECT_FALSE(PopupShown());
      EXPECT_EQ(PageField(), c.page);
      EXPECT_EQ(sl->iCurrentPage + 1, std::stoi(c.page));
      EXPECT_EQ(Labels()[0], SaveLoadController::SlotLabel(sl->iSlot1, ","));
      EXPECT_EQ(backend.PlayedClips().size(), sounds) << "the search plays no sound";
    }
    EXPECT_EQ(sl->iCurrentData, 4);
    EXPECT_EQ(Frames(), PageField() == "2" ? "uSu" : "uuu");
    sl->RefreshSlot();  // back to page 2
  }
}

TEST_F(SaveLoadWindow, SlotLabelsGroupThousands) {
  const std::pair<int, const char*> cases[] = {{0, "1"}, {998, "999"}, {999, "1,000"}, {2996, "2,997"}};
  for (const auto& [slot, label] : cases) EXPECT_EQ(SaveLoadController::SlotLabel(slot, ","), label);
  EXPECT_EQ(SaveLoadController::SlotLabel(1233, "."), "1.234");
}

// --- Selecting, saving, deleting ---------------------------------------------------------------

TEST_F(SaveLoadWindow, SelectionIsKeptInTheGlobalState) {
  OpenWindow();
  sl->OnClickNext();
  sl->OnSelectedSlot(2);
  EXPECT_EQ(Frames(), "uuS");
  EXPECT_EQ(sl->iCurrentData, 5);
  EXPECT_EQ(prefs().GetInt("CurrentData", -1), 5);
  sl->OnSelectedSlot(0);
  EXPECT_EQ(Frames(), "Suu");
  EXPECT_EQ(sl->iCurrentData, 3);
  sl->OnClickSaveLoadExit();
  Singleton::instance->SetCurrentData(0);  // as if another session had chosen slot 1
  OpenWindow();
  EXPECT_EQ(Frames(), "Suu");
  EXPECT_EQ(PageField(), "1");
}

TEST_F(SaveLoadWindow, SavingIntoAFreeSlotOnAnotherPageShowsItsPageAgain) {
  OpenWindow();
  sl->OnSelectedSlot(1);
  sl->OnClickNext();
  sl->OnClickNext();
  ASSERT_EQ(PageField(), "3");
  sl->OnClickSave();
  EXPECT_FALSE(PopupShown()) << "a free slot needs no confirmation";
  EXPECT_FALSE(Free(1));
  EXPECT_EQ(Stored(1).sHairFront, "E0000O");
  EXPECT_EQ(PageField(), "1");
  EXPECT_EQ(Frames(), "uSu");
  for (int other : {0, 2, 6, 7, 8}) EXPECT_TRUE(Free(other)) << other;
}

TEST_F(SaveLoadWindow, UsedSlotIsOverwrittenOnlyAfterConfirmationOnceThePopupIsHidden) {
  SaveData old_outfit = FaceOnly();
  old_outfit.sEye = "B0010";
  const int shirt = 3;
  struct Case {
    const char* name;
    Handle<GameObject> InfoController::*answer;
    bool overwritten;
  };
  const Case cases[] = {{"overwrite", &InfoController::GO_ButtonOverwrite, true},
                        {"cancel", &InfoController::GO_ButtonCancel, false}};
  Wear(category::Tops, shirt);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(0, old_outfit);
    const std::string before = sl->sSaveData[0];
    OpenWindow();
    sl->OnClickSave();
    ASSERT_TRUE(PopupShown());
    EXPECT_TRUE(Shown(ic->GO_ButtonOverwrite));
    EXPECT_EQ(sl->sSaveData[0], before);
    (ic->*c.answer)->GetComponent<Button>()->Click();
    EXPECT_EQ(sl->sSaveData[0], before) << "nothing happens while the popup closes";
    Run(0.6f);
    ASSERT_FALSE(PopupShown());
    EXPECT_EQ(sl->sSaveData[0] != before, c.overwritten);
    EXPECT_EQ(Stored(0).sShirt == Entry(category::Tops, shirt).sCode, c.overwritten);
    EXPECT_TRUE(WindowShown());
    sl->OnClickSaveLoadExit();
  }
}

TEST_F(SaveLoadWindow, DeletionFreesTheSelectedSlotAfterConfirmation) {
  struct Case {
    const char* name;
    bool used;
    Handle<GameObject> InfoController::*answer;
    bool freed;
  };
  const Case cases[] = {{"used, delete", true, &InfoController::GO_ButtonDeleteSave, true},
                        {"used, cancel", true, &InfoController::GO_ButtonCancel, false},
                        {"free, delete", false, &InfoController::GO_ButtonDeleteSave, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveData r = FaceOnly();
    r.sShirt = Entry(category::Tops, 1).sCode;
    c.used ? Store(4, r) : StoreText(4, "empty");
    prefs().SetString(SaveLoadController::SlotKey(4), c.used ? sl->sSaveData[4] : "not written");
    Singleton::instance->SetCurrentData(4);
    OpenWindow();
    sl->OnClickNext();  // the selected slot's page is not shown
    sl->OnClickDeleteData();
    ASSERT_TRUE(PopupShown()) << "deleting always asks";
    Answer(ic->*c.answer);
    EXPECT_EQ(Free(4), c.freed || !c.used);
    const std::string stored = prefs().GetString(SaveLoadController::SlotKey(4), "");
    EXPECT_EQ(stored == "empty", c.freed);
    EXPECT_EQ(PageField(), c.freed ? "2" : "3") << "a deletion shows the selected slot's page";
    if (c.freed) {
      EXPECT_FALSE(Shown(sl->GO_DataShirt[1])) << "the preview shows the slot as free";
    }
    sl->OnClickSaveLoadExit();
  }
}

// A slot whose stored text cannot be read is neither free nor loadable: it shows its own picture,
// loading it says so, saving into it asks first, and deleting it frees it. Its text stays as it
// was until then.
TEST_F(SaveLoadWindow, UnreadableSlotsShowTheirPictureAskBeforeOverwritingAndCanBeDeleted) {
  const std::string message = base64::Encode(nrbf::WriteMessage(FaceOnly()));
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"not Base64", "%%%"},
      {"Base64 with a character from outside the alphabet", message.substr(0, 40) + "*" + message.substr(41)},
      {"Base64 cut short", message.substr(0, message.size() - 2)},
      {"Base64 of something else", "AAECAwQF"},
      {"a message cut short", message.substr(0, message.size() / 2 / 4 * 4)},
      {"a header naming another root object", base64::Encode(nrbf::WriteMessage(FaceOnly())).replace(0, 4, "AAEB")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(DecodeSaveText(c.text, kLimit)) << "the case must really be unreadable";
    Wear(category::Tops, 2);
    const std::string shirt = SpriteOf(gc->GO_Shirt);
    StoreText(0, c.text);
    Singleton::instance->SetCurrentData(0);
    OpenWindow();

    // The picture of a broken slot, not the doll of a free one.
    EXPECT_TRUE(Shown(sl->GO_DataUnreadable[0]));
    EXPECT_FALSE(Shown(sl->GO_DataBodyBase[0]));
    EXPECT_FALSE(Shown(sl->GO_DataEye[0]));
    EXPECT_FALSE(Shown(sl->GO_DataUnreadable[1])) << "a free slot shows the doll";
    EXPECT_TRUE(Shown(sl->GO_DataEye[1]));

    sl->OnClickLoad();
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(PopupText(), GameTexts().Get("info_load_unreadable", 0));
    Answer(ic->GO_ButtonOkay);
    EXPECT_EQ(SpriteOf(gc->GO_Shirt), shirt) << "the character stays as it was";
    EXPECT_EQ(sl->sSaveData[0], c.text);

    sl->OnClickSave();
    ASSERT_TRUE(PopupShown()) << "saving into it asks first";
    EXPECT_TRUE(Shown(ic->GO_ButtonOverwrite));
    Answer(ic->GO_ButtonCancel);
    EXPECT_EQ(prefs().GetString(SaveLoadController::SlotKey(0)), c.text) << "Cancel keeps the stored text";

    sl->OnClickDeleteData();
    Answer(ic->GO_ButtonDeleteSave);
    EXPECT_TRUE(Free(0));
    EXPECT_FALSE(Shown(sl->GO_DataUnreadable[0]));
    EXPECT_TRUE(Shown(sl->GO_DataBodyBase[0]));

    StoreText(0, c.text);
    sl->RefreshSlot();
    sl->OnClickSave();
    Answer(ic->GO_ButtonOverwrite);
    EXPECT_EQ(Stored(0).sShirt, shirt) << "Overwrite replaces it with the outfit";
    EXPECT_FALSE(Shown(sl->GO_DataUnreadable[0]));
    sl->OnClickSaveLoadExit();
  }
}

TEST_F(SaveLoadWindow, LoadingAFreeSlotShowsTheNoticeAndLeavesTheCharacter) {
  Wear(category::Tops, 2);
  const std::string shirt = SpriteOf(gc->GO_Shirt);
  OpenWindow();
  sl->OnClickLoad();
  EXPECT_TRUE(PopupShown());
  EXPECT_EQ(PopupText(), GameTexts().Get("info_load_empty", 0));
  EXPECT_EQ(SpriteOf(gc->GO_Shirt), shirt);
  Answer(ic->GO_ButtonOkay);
  EXPECT_TRUE(WindowShown());
}

}  // namespace
}  // namespace ld::testing
