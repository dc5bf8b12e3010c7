// The main-menu scene "02.Main" on the 720 x 1280 canvas (y up, origin at the centre). Top to
// bottom: the title (one artwork per language group, all hidden until the menu's first run picks
// one, with the subtitle label on its ribbon), the play button with its caption, the row of round
// buttons (exit, review, other games) and the privacy-policy button. The round buttons and the
// privacy button are children of an object at the bottom centre of the screen, so their positions
// are anchored there. One promotion of another game may show above the other-games button.
#include <string>

#include "engine/engine.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/scene_flow.h"
#include "scenes/windows.h"
#include "scenes/window_widgets.h"
#include "shell/menu_controller.h"
#include "shell/singleton.h"
#include "shell/sounds_controller.h"

namespace ld {
namespace {
namespace main_menu {

namespace ww = window_widgets;

constexpr Vec2 kRoundButton{132, 132};
constexpr Color kStandIn{0.96f, 0.8f, 0.9f, 1};

// Scene content of a promotion: a slow, gentle swell so it reads as something to tap.
class PromotionPulse : public Component {
 protected:
  void OnShow() override { StartRoutine("Pulse", Pulse()); }

 private:
  Routine Pulse() {
    GameObject& o = gameObject();
    for (;;) {
      tween::ScaleTo(o, {1.06f, 1.06f, 1}, 0.8f).SetEase(Ease::InOutQuad).SetUnscaled();
      co_await WaitSecondsUnscaled(0.8f);
      tween::ScaleTo(o, {1, 1, 1}, 0.8f).SetEase(Ease::InOutQuad).SetUnscaled();
      co_await WaitSecondsUnscaled(0.8f);
    }
  }
};

}  // namespace main_menu
}  // namespace

void BuildMainScene(Scene& scene) {
  using namespace main_menu;
  if (!Singleton::instance) CreateGlobalStateObject(scene);

  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.SetSize({kCanvasW, kCanvasH});
  GameObject& sounds = CreateSoundObject(scene, &canvas);
  ww::Art(ww::Child(canvas, "Background", {0, 0}, {kCanvasW, kCanvasH}), "UI/Menu/Background", HtmlColor("#DCEBFA"))
      .raycastTarget = false;

  GameObject& controller_obj = ww::Child(canvas, "MenuController", {0, 0}, {0, 0});
  auto& menu = controller_obj.AddComponent<MenuController>();
  menu.SC_Sounds = sounds.GetComponent<SoundsController>()->HandleAs<SoundsController>();
  auto on = [h = menu.HandleAs<MenuController>()](void (MenuController::*fn)()) {
    return [h, fn] {
      if (h) (h.get()->*fn)();
    };
  };

  // --- Title, one per language group ---
  GameObject& title_group = ww::Child(canvas, "Title", {0, 350}, {630, 420});
  Handle<GameObject>* titles[] = {&menu.GO_TitleE,  &menu.GO_TitleJ, &menu.GO_TitleK, &menu.GO_TitleCN,
                                  &menu.GO_TitleTW, &menu.GO_TitleS, &menu.GO_TitleP, &menu.GO_TitleR,
                                  &menu.GO_TitleT,  &menu.GO_TitleV};
  const char* title_names[] = {"TitleE", "TitleJ", "TitleK", "TitleCN", "TitleTW",
                               "TitleS", "TitleP", "TitleR", "TitleT",  "TitleV"};
  for (size_t i = 0; i < 10; ++i) {
    GameObject& t = ww::Child(title_group, title_names[i], {0, 0}, {630, 420});
    Image& img = ww::Art(t, std::string("UI/Title/") + title_names[i], kStandIn);
    img.preserveAspect = true;
    img.raycastTarget = false;
    t.SetActive(false);
    *titles[i] = t.handle();
  }
  // The subtitle on the ribbon every title artwork leaves blank under the name (the art's 600 x 400
  // units fill the title's 630 x 420, and the ribbon's face is 380 x 56 units, 62 below the centre).
  GameObject& subtitle = ww::Child(title_group, "Subtitle", {0, -65}, {340, 50});
  Text& subtitle_text = ww::WhiteCaption(subtitle, 36, HtmlColor("#5B86D6"));
  subtitle_text.wrap = false;  // one line that shrinks to fit the ribbon
  menu.Txt_Subtitle = subtitle_text.HandleAs<Text>();

  // --- Three dressed friends, with the play button in front of their feet ---
  // Their feet stand clear above the play button.
  GameObject& friends = ww::Child(canvas, "Friends", {0, 15}, {720, 380});
  Image& friends_art = ww::Art(friends, "UI/Menu/Friends", kStandIn);
  friends_art.preserveAspect = true;
  friends_art.raycastTarget = false;

  // --- Play ---
  GameObject& play = ww::ArtButton(canvas, "ButtonPlay", {0, -250}, {420, 168}, "UI/Menu/ButtonPlay", kStandIn,
                                   on(&MenuController::OnClickPlay));
  // The caption fills the pill right of the play triangle drawn at its left end.
  GameObject& play_caption = ww::Child(play, "Caption", {58, 3}, {240, 90});
  Text& play_text = ww::WhiteCaption(play_caption, 56, HtmlColor("#FF7FB0"));
  play_text.outlineWidth = 4.5f;  // the line keeps to the big caption's weight
  play_text.wrap = false;
  menu.Txt_Play = play_text.HandleAs<Text>();

  // --- Bottom buttons, anchored at the bottom centre ---
  GameObject& bottom = ww::Child(canvas, "Bottom", {0, -kCanvasH / 2}, {kCanvasW, 0});
  menu.GO_ButtonExit =
      ww::ArtButton(bottom, "ButtonExit", {-120, 230}, kRoundButton, "UI/Menu/ButtonExit", kStandIn, on(&MenuController::OnClickExit))
          .handle();
  menu.GO_ButtonReview = ww::ArtButton(bottom, "ButtonReview", {120, 230}, kRoundButton, "UI/Menu/ButtonReview", kStandIn,
                                       on(&MenuController::OnClickWindowReview))
                             .handle();
  GameObject& other_games = ww::ArtButton(bottom, "ButtonOtherGames", {230, 230}, kRoundButton, "UI/Menu/ButtonOtherGames",
                                          kStandIn, on(&MenuController::OnClickOtherGames));
  other_games.SetActive(false);
  menu.GO_ButtonOtherGames = other_games.handle();
  GameObject& privacy = ww::ArtButton(bottom, "ButtonPrivacy", {0, 92}, {440, 116}, "UI/Menu/ButtonPrivacy", kStandIn,
                                      on(&MenuController::OnClickPrivacy));
  // The caption fills the pill from right of the shield drawn at its left end to the rounded
  // right end, below the thin shine along the top: two lines fit at the full size.
  GameObject& privacy_caption = ww::Child(privacy, "Caption", {40, -6}, {272, 80});
  Text& privacy_text = ww::Caption(privacy_caption, 27, ww::Ink(), TextAlign::Center, true);
  privacy_caption.AddComponent<TextFitGroup>().Add(privacy_text);  // two lines before it shrinks
  menu.Txt_Privacy = privacy_text.HandleAs<Text>();

  // --- Promotions of the maker's other games (one at most is shown) ---
  Handle<GameObject>* promotions[] = {&menu.GO_KorvanAd1, &menu.GO_KorvanAd2, &menu.GO_KorvanAd3, &menu.GO_KorvanAd4,
                                      &menu.GO_KorvanAd5};
  for (int n = 1; n <= 5; ++n) {
    // The swell runs on the promotion object and the button is its child, so the button's own
    // press feedback does not fight the swell.
    GameObject& ad = ww::Child(canvas, "KorvanAd" + std::to_string(n), {255, 70}, {140, 140});
    ad.AddComponent<PromotionPulse>();
    ww::ArtButton(ad, "Button", {0, 0}, {140, 140}, "UI/Menu/Promo" + std::to_string(n), kStandIn,
                  [h = menu.HandleAs<MenuController>(), n] {
                    if (h) h->OnClickAd(n);
                  });
    ad.SetActive(false);
    *promotions[n - 1] = ad.handle();
  }

  // --- Windows, above everything else (the menu has no banner: no game controller) ---
  WindowContext ctx{scene, canvas, menu.SC_Sounds, {}};
  // The desktop keeps its privacy page in the game; a phone build shows the web page.
  const Platform platform = Engine::Get().system().platform();
  if (platform != Platform::Android && platform != Platform::IOS) menu.GO_WindowPrivacy = BuildPrivacyWindow(ctx).handle();
  menu.GO_WindowReview = BuildReviewWindow(ctx).handle();
  menu.GO_WindowAge = BuildAgeWindow(ctx).handle();
  EnsureGrownUpGate(ctx);
}

}  // namespace ld
