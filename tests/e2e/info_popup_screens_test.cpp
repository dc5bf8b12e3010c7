// The info popup and the settings window drawn by the real SDL backend: every message in every
// language stays inside its text box (long German and Russian lines wrap, Thai and CJK break
// correctly), and the settings captions fit their rows. The longest message of each language and
// a question with its two buttons are also saved to output/ (info_longest_<language>.png,
// info_question_<language>.png, the reset and delete-all questions, the picture and share
// notices with their folder,
// settings_*.png, colour_window.png) for a person to look at.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/sdl_fixture.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/text.h"
#include "game/game_controller.h"
#include "capture/gallery_window.h"
#include "messages/info_controller.h"
#include "messages/tutorial_controller.h"
#include "messages/texts.h"
#include "saves/save_load_controller.h"
#include "scenes/game_scene.h"
#include "scenes/windows.h"
#include "shell/more_apps_controller.h"
#include "shell/privacy_controller.h"
#include "shell/review_controller.h"
#include "shell/setting_controller.h"
#include "shell/singleton.h"

namespace ld::testing {
namespace {

// Canvas rectangle in capture pixels (the 720 x 1280 window shows the canvas one to one).
struct PixelRect {
  int left, top, right, bottom;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

PixelRect ToPixels(const Rect& r, int grow = 0) {
  return {static_cast<int>(r.center.x - r.size.x / 2 + 360) - grow, static_cast<int>(640 - r.center.y - r.size.y / 2) - grow,
          static_cast<int>(r.center.x + r.size.x / 2 + 360) + grow, static_cast<int>(640 - r.center.y + r.size.y / 2) + grow};
}

// Pixels dark enough to be the windows' ink (the frame and its art are light).
bool IsInk(Rgba c) { return c.r + c.g + c.b < 420; }

class PopupScreens : public ::testing::Test {
 public:
  PopupScreens() {
    log::SetEcho(false);
    backend = std::make_unique<SdlBackend>(OffscreenOptions(720, 1280));
    engine = std::make_unique<Engine>(*backend, LD_TEST_CONTENT_DIR, dir.path() / "prefs.sqlite3");
    engine->prefs().SetBool("Tutorial", false);
    RegisterGameScene(engine->scenes());
    engine->scenes().LoadSceneNow("04.Game");
    engine->Step();
    Scene& s = engine->scenes().active();
    for (size_t i = 0; i < s.rootCount() && !gc; ++i) gc = s.root(i)->GetComponentInChildren<GameController>(true);
  }
  ~PopupScreens() override {
    engine.reset();
    backend.reset();
  }
  Frame DrawAfter(int frames) {
    for (int i = 0; i < frames; ++i) engine->Step();
    Frame f;
    EXPECT_TRUE(backend->CaptureFrame(f.rgba, f.width, f.height, CaptureArea::Canvas));
    return f;
  }
  // Ink inside `area` that lies outside every rectangle of `allowed`.
  static int StrayInk(const Frame& f, const PixelRect& area, const std::vector<PixelRect>& allowed) {
    int stray = 0;
    for (int y = std::max(0, area.top); y < std::min(f.height, area.bottom); ++y)
      for (int x = std::max(0, area.left); x < std::min(f.width, area.right); ++x)
        if (IsInk(f.At(x, y)) && std::none_of(allowed.begin(), allowed.end(), [&](const PixelRect& r) { return r.Contains(x, y); }))
          ++stray;
    return stray;
  }
  static int InkIn(const Frame& f, const PixelRect& r) {
    int n = 0;
    for (int y = std::max(0, r.top); y < std::min(f.height, r.bottom); ++y)
      for (int x = std::max(0, r.left); x < std::min(f.width, r.right); ++x) n += IsInk(f.At(x, y));
    return n;
  }
  void Save(const Frame& f, const std::string& name) {
    std::filesystem::create_directories(LD_E2E_OUTPUT);
    SdlBackend::SavePng(std::filesystem::path(LD_E2E_OUTPUT) / (name + ".png"), f.rgba, f.width, f.height);
  }

  TempDir dir;
  std::unique_ptr<SdlBackend> backend;
  std::unique_ptr<Engine> engine;
  GameController* gc = nullptr;
};

TEST_F(PopupScreens, EveryMessageInEveryLanguageStaysInsideItsBox) {
  ASSERT_NE(gc, nullptr);
  InfoController* ic = gc->IC_Info.get();
  ASSERT_NE(ic, nullptr);
  struct Message {
    const char* id;
    std::function<void(InfoController&)> show;
  };
  const char* home = std::getenv("HOME");
  const std::filesystem::path pictures = std::filesystem::path(home ? home : "/home/player") / "Pictures" / "LumeoDiru";
  const Message messages[] = {
      {"info_fail_delete", [](InfoController& c) { c.FailDelete(); }},
      {"info_warning_reset", [](InfoController& c) { c.Warning(0); }},
      {"info_warning_exit", [](InfoController& c) { c.Warning(1); }},
      {"info_limit_item_max_count", [](InfoController& c) { c.LimitItemMaxcount(300); }},
      {"info_delete_all_misc", [](InfoController& c) { c.DeleteAllItems(0); }},
      {"info_delete_all_speech_bubbles", [](InfoController& c) { c.DeleteAllItems(3); }},
      {"info_failed_search", [](InfoController& c) { c.FailedSearch(); }},
      {"info_save_overwrite", [](InfoController& c) { c.SaveOverwrite(); }},
      // On the desktop the real folder follows on a line of its own.
      {"info_complete_picture_game_folder", [&](InfoController& c) { c.CompletePicture(pictures / "Pictures"); }},
      {"info_complete_movie_game_folder", [&](InfoController& c) { c.CompleteMovie(pictures / "Movies"); }},
      {"info_share_saved", [&](InfoController& c) { c.ShareSaved(pictures / "Share"); }},
      {"info_fail_movie", [](InfoController& c) { c.FailMovie(); }},
      {"info_failed_permission", [](InfoController& c) { c.FailedPermission(); }},
  };
  for (int language = 0; language < kLanguageCount; ++language) {
    Singleton::instance->SetLanguage(language);
    size_t longest = 0;
    for (const Message& m : messages) {
      SCOPED_TRACE(std::string(kLanguageCodes[static_cast<size_t>(language)]) + " " + m.id);
      // Each message is shown over the last one: the window is already open, only the text and
      // buttons change.
      const bool opening = !ic->GO_Window->activeSelf();
      m.show(*ic);
      Frame f = DrawAfter(opening ? 20 : 1);
      const PixelRect box = ToPixels(ic->Txt_Info->gameObject().WorldRect(), 2);
      const Rect wr = ic->GO_Window->WorldRect();
      // The window below its header band, inside its border.
      const PixelRect inside = ToPixels({{wr.center.x, wr.center.y - 50}, {wr.size.x - 60, wr.size.y - 140}});
      std::vector<PixelRect> allowed = {box};
      if (ic->Img_Picture->gameObject().activeSelf()) allowed.push_back(ToPixels(ic->Img_Picture->gameObject().WorldRect(), 2));
      for (auto* b : {&ic->GO_ButtonOkay, &ic->GO_ButtonAccept, &ic->GO_ButtonCancel, &ic->GO_ButtonDeleteAllItems,
                      &ic->GO_ButtonDeleteSave, &ic->GO_ButtonOverwrite})
        if ((*b)->activeSelf()) allowed.push_back(ToPixels((*b)->WorldRect(), 4));
      EXPECT_GT(InkIn(f, box), 200) << "the message shows";
      EXPECT_EQ(StrayInk(f, inside, allowed), 0) << "text outside its box";
      const std::string id = m.id;
      if (id == "info_complete_picture_game_folder" || id == "info_share_saved" || id == "info_delete_all_misc" ||
          id == "info_warning_reset")
        Save(f, std::string(m.id) + "_" + std::string(kLanguageCodes[static_cast<size_t>(language)]));
      if (std::string(m.id) == "info_save_overwrite")
        Save(f, std::string("info_question_") + std::string(kLanguageCodes[static_cast<size_t>(language)]));
      const std::string& text = ic->Txt_Info->text();
      if (text.size() > longest) {
        longest = text.size();
        Save(f, std::string("info_longest_") + std::string(kLanguageCodes[static_cast<size_t>(language)]));
      }
    }
  }
  ic->OnClickClose();
  DrawAfter(30);
  EXPECT_FALSE(ic->GO_Window->activeSelf());
}

TEST_F(PopupScreens, TheSettingsCaptionsFitTheirRowsInEveryLanguage) {
  ASSERT_NE(gc, nullptr);
  auto* sc = gc->GO_WindowSetting->GetComponent<SettingController>();
  ASSERT_NE(sc, nullptr);
  gc->OnClickMenu();
  gc->OnClickSetting();
  for (int language = 0; language < kLanguageCount; ++language) {
    SCOPED_TRACE(kLanguageCodes[static_cast<size_t>(language)]);
    sc->D_Language->SetValue(language);
    Frame f = DrawAfter(language == 0 ? 20 : 1);
    for (const Handle<Text>* caption : {&sc->Txt_Music, &sc->Txt_Sound, &sc->Txt_Language}) {
      const PixelRect box = ToPixels((*caption)->gameObject().WorldRect(), 1);
      EXPECT_GT(InkIn(f, box), 50) << (*caption)->text();
      // Just outside the caption, between it and its control: nothing spills over.
      const PixelRect below = {box.left, box.bottom + 1, box.right, box.bottom + 6};
      const PixelRect above = {box.left, box.top - 6, box.right, box.top - 1};
      EXPECT_EQ(InkIn(f, below) + InkIn(f, above), 0) << (*caption)->text();
    }
    if (language == kEnglish || language == kGerman || language == kThai || language == kJapanese)
      Save(f, std::string("settings_") + std::string(kLanguageCodes[static_cast<size_t>(language)]));
  }
  // The language list opens over the window and stays on the canvas.
  sc->D_Language->Show();
  Frame f = DrawAfter(2);
  ASSERT_TRUE(sc->D_Language->isOpen());
  const Rect list = sc->D_Language->list()->WorldRect();
  EXPECT_LE(list.center.y + list.size.y / 2, 640);
  EXPECT_GE(list.center.y - list.size.y / 2, -640);
  auto* bar = sc->D_Language->list()->GetComponent<ScrollBar>();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->thumb()->activeInHierarchy()) << "the list shows that it scrolls";
  Save(f, "settings_language_list");
}

// The captions of buttons that share one size (the side menu, the save/load window's save and
// load, the more-games window's play buttons), the review window's and the privacy page's: in
// every language each lies inside its button and fits its box in at most two lines at its group's
// size, which is never shrunk hard (a caption of no group fits at its own size).
TEST_F(PopupScreens, ButtonCaptionsFitTheirButtonsAtAComfortableSizeInEveryLanguage) {
  ASSERT_NE(gc, nullptr);
  auto* sl = dynamic_cast<SaveLoadController*>(gc->SL_Controller.get());
  ASSERT_NE(sl, nullptr);
  Scene& scene = engine->scenes().active();
  GameObject* canvas = gc->GO_SubMenu->parent();
  ASSERT_NE(canvas, nullptr);
  WindowContext ctx{scene, *canvas, gc->SC_Sounds, gc->handle()};
  GameObject& review_window = BuildReviewWindow(ctx);
  auto* review = review_window.GetComponent<ReviewController>();
  ASSERT_NE(review, nullptr);
  auto* privacy = BuildPrivacyWindow(ctx).GetComponent<PrivacyController>();
  ASSERT_NE(privacy, nullptr);
  auto* more_games = gc->GO_WindowMoreApps->GetComponent<MoreAppsController>();
  ASSERT_NE(more_games, nullptr);
  struct Group {
    std::string what;
    std::function<void()> open, close;
    std::function<std::vector<Text*>()> captions;
    float least;  // the smallest size the captions may take
  };
  const std::vector<Group> groups = {
      {"the side menu", [&] { gc->OnClickMenu(); }, [&] { gc->OnClickMenu(); },
       [&] {
         return std::vector<Text*>{gc->Txt_FullScreen.get(), gc->Txt_Share.get(), gc->Txt_Init.get(),
                                   gc->Txt_SaveLoad.get(),   gc->Txt_Settings.get(), gc->Txt_Tutorial.get(),
                                   gc->Txt_MoreApps.get(),   gc->Txt_Exit.get()};
       },
       26},
      {"the save and load buttons", [&] { gc->OnClickSaveLoad(); }, [&] { sl->OnClickSaveLoadExit(); },
       [&] {
         std::vector<Text*> out;
         for (const char* b : {"ButtonSave", "ButtonLoad"})
           out.push_back(sl->GO_SaveLoad->FindChild(b)->FindChild("Caption")->GetComponent<Text>());
         return out;
       },
       26},
      {"the review button",
       [&] {
         review_window.SetActive(true);
         review->InitLanguage();
       },
       [&] { review_window.SetActive(false); },
       [&] { return std::vector<Text*>{review->Txt_ButtonReview.get()}; }, 28},
      {"the more-games window's play buttons", [&] { gc->OnClickMoreApps(); }, [&] { more_games->OnClickClose(); },
       [&] {
         std::vector<Text*> out;
         for (int game = 1; game <= kOtherGameCount; ++game) out.push_back(more_games->ButtonCaptionOf(game)->get());
         return out;
       },
       26},
      {"the privacy page's web button", [&] { privacy->Show(); }, [&] { privacy->gameObject().SetActive(false); },
       [&] { return std::vector<Text*>{privacy->Txt_ButtonWeb.get()}; }, 32},
  };
  for (int language = 0; language < kLanguageCount; ++language) {
    Singleton::instance->SetLanguage(language);
    for (const Group& g : groups) {
      SCOPED_TRACE(std::string(kLanguageCodes[static_cast<size_t>(language)]) + ": " + g.what);
      g.open();
      for (int i = 0; i < 3; ++i) engine->Step();
      for (Text* t : g.captions()) {
        ASSERT_NE(t, nullptr);
        // The group sits on the caption, its button or the menu or window that holds them.
        const TextFitGroup* group = nullptr;
        for (GameObject* o = &t->gameObject(); o && !group; o = o->parent()) group = o->GetComponent<TextFitGroup>();
        const float size = group ? group->fontSize() : t->fontSize;
        EXPECT_GE(size, g.least) << t->text();
        const Vec2 box = t->gameObject().size();
        const TextLines lines = t->LayOut(size);
        EXPECT_LE(lines.lines.size(), 2u) << t->text();
        EXPECT_LE(lines.width(), box.x) << t->text();
        EXPECT_LE(lines.height(), box.y) << t->text();
        // The box and the outline round its text stay on the button.
        const Rect caption = t->gameObject().WorldRect(), button = t->gameObject().parent()->WorldRect();
        EXPECT_LE(std::abs(caption.center.x - button.center.x) + caption.size.x / 2 + t->outlineWidth, button.size.x / 2)
            << t->text();
        EXPECT_LE(std::abs(caption.center.y - button.center.y) + caption.size.y / 2 + t->outlineWidth, button.size.y / 2)
            << t->text();
      }
      g.close();
      for (int i = 0; i < 30; ++i) engine->Step();
    }
  }
}

// Texts of the windows that are laid out to fit their boxes at their own size in every language:
// none has to shrink, and no line of a Japanese, Korean or Thai text is cut inside a phrase.
TEST_F(PopupScreens, WindowTextsFitTheirBoxesAtTheirOwnSizeInEveryLanguage) {
  ASSERT_NE(gc, nullptr);
  auto* tutorial = gc->GO_WindowTutorial->GetComponent<TutorialController>();
  ASSERT_NE(tutorial, nullptr);
  Scene& scene = engine->scenes().active();
  GalleryController* gallery = nullptr;
  for (size_t i = 0; i < scene.rootCount() && !gallery; ++i) gallery = scene.root(i)->GetComponentInChildren<GalleryController>(true);
  ASSERT_NE(gallery, nullptr);
  Text* empty_gallery = gallery->GO_Empty->GetComponentInChildren<Text>(true);
  ASSERT_NE(empty_gallery, nullptr);
  struct Label {
    std::string what;
    std::function<Text*()> show;  // sets the text in the current language
  };
  std::vector<Label> labels = {
      {"the empty gallery's message", [&] {
         empty_gallery->SetText(Tr("gallery_empty"));
         return empty_gallery;
       }},
      {"the recording card's text", [&] {
         gc->Txt_Recording->SetText(Tr("capture_recording"));
         return gc->Txt_Recording.get();
       }},
  };
  for (int page = 1; page <= 11; ++page)
    for (int paragraph = 1; paragraph <= 2; ++paragraph)
      labels.push_back({"tutorial page " + std::to_string(page) + " paragraph " + std::to_string(paragraph), [=] {
                          tutorial->DrawPage(page);
                          return (paragraph == 1 ? tutorial->Txt_Tutorial1 : tutorial->Txt_Tutorial2).get();
                        }});
  for (int language = 0; language < kLanguageCount; ++language) {
    Singleton::instance->SetLanguage(language);
    for (const Label& label : labels) {
      SCOPED_TRACE(std::string(kLanguageCodes[static_cast<size_t>(language)]) + ": " + label.what);
      Text* t = label.show();
      ASSERT_NE(t, nullptr);
      const Vec2 box = t->gameObject().size();
      const TextLines lines = t->LayOut(t->fontSize);
      EXPECT_LE(lines.height(), box.y) << t->text();
      EXPECT_LE(lines.width(), box.x) << t->text();
      // Chinese breaks between any two characters; the other languages only between phrases.
      if (language != kSimplifiedChinese && language != kTraditionalChinese) {
        EXPECT_FALSE(lines.cutInsidePhrase) << t->text();
      }
    }
  }
}

// The colour window holds more swatches than it shows: its bar says so, in sight on the canvas.
TEST_F(PopupScreens, TheColourWindowShowsThatItScrolls) {
  ASSERT_NE(gc, nullptr);
  gc->OnClickColor();
  Frame f = DrawAfter(20);
  ASSERT_TRUE(gc->GO_WindowColor->activeInHierarchy());
  auto* bar = gc->GO_CategoryColorSkin->GetComponentInChildren<ScrollBar>();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->thumb()->activeInHierarchy());
  const PixelRect thumb = ToPixels(bar->thumb()->WorldRect());
  const Rgba c = f.At((thumb.left + thumb.right) / 2, thumb.top + 4);
  EXPECT_LT(c.r + c.g + c.b, 600) << "the thumb stands out of the white window";
  Save(f, "colour_window");
}

}  // namespace
}  // namespace ld::testing
