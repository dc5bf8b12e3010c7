// The settings window of the game screen: a framed window over a dim backdrop with its title in
// the frame's header and the close button on its corner, then three rows, each an icon on the
// left with a caption over its control: music volume, sound-effect volume, language; then two
// rows whose icon and wide button both act: back up every saved outfit, and restore a backup.
//
// The captions are sized for their longest texts ("Efectos de sonido", "Effets sonores"); the
// language names in the dropdown are each written in their own language.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "messages/text_table.h"
#include "messages/texts.h"
#include "scenes/window_widgets.h"
#include "shell/setting_controller.h"

namespace ld {
namespace {
namespace settings_window {

using namespace window_widgets;

constexpr Vec2 kWindowSize = kSettingsWindowSize;
constexpr float kRowY[3] = {283, 78, -127};
constexpr float kBackupRowY = -302;
constexpr float kRestoreRowY = -432;
constexpr Vec2 kRowButtonSize{380, 110};
constexpr float kIconX = -205;
constexpr Vec2 kIconSize{110, 110};
constexpr float kControlX = 65;
constexpr float kControlWidth = 380;
constexpr float kCaptionFont = 34;
// The slider's heart (70 wide) reaches 35 past either end of its 340-long track.
constexpr float kListWidth = kControlWidth + 40;

// Shows the "on" art while its slider is above 0 and the "off" art at 0.
class VolumeIcon : public Component {
 public:
  Handle<Slider> slider;
  std::shared_ptr<Sprite> on, off;

 protected:
  void OnLateFrame() override {
    Slider* s = slider.get();
    Image* img = GetComponent<Image>();
    if (!s || !img || !on) return;
    img->sprite = s->value() > 0 || !off ? on : off;
  }
};

Text& RowCaption(GameObject& w, const char* name, float row_y) {
  GameObject& o = Child(w, name, {kControlX, row_y + 52}, {kControlWidth, 56});
  return Caption(o, kCaptionFont, Ink(), TextAlign::Left, true);
}

Slider& VolumeRow(GameObject& w, const char* name, float row_y, const char* icon_on, const char* icon_off,
                  std::function<void()> on_change) {
  auto& res = Engine::Get().resources();
  GameObject& track = Child(w, name, {kControlX, row_y - 18}, {kControlWidth - 40, 40});
  Slider& s = Slider::Build(track, res.LoadSprite("UI/Window/SliderBack"), res.LoadSprite("UI/Window/SliderFill"),
                            res.LoadSprite("UI/Window/SliderHandle"), {70, 70});
  s.minValue = 0;
  s.maxValue = 1;
  s.onValueChanged = [fn = std::move(on_change)](float) { fn(); };
  GameObject& icon = Child(w, std::string(name) + "Icon", {kIconX, row_y}, kIconSize);
  Art(icon, icon_on, HtmlColor("#6CCB8C")).preserveAspect = true;
  auto& vi = icon.AddComponent<VolumeIcon>();
  vi.slider = s.HandleAs<Slider>();
  vi.on = res.LoadSprite(icon_on);
  vi.off = res.LoadSprite(icon_off);
  return s;
}

// A row of an icon and a wide button with its caption inside, both calling `on_click`.
Text& ActionRow(GameObject& w, const char* name, float row_y, const char* icon, const char* button, Color stand_in,
                const std::function<void()>& on_click) {
  ArtButton(w, std::string(name) + "Icon", {kIconX, row_y}, kIconSize, icon, stand_in, on_click);
  GameObject& b = ArtButton(w, name, {kControlX, row_y}, kRowButtonSize, button, stand_in, on_click);
  GameObject& label = Child(b, "Caption", {0, 2}, {kRowButtonSize.x - 36, kRowButtonSize.y - 22});
  Text& t = WhiteCaption(label, 31, stand_in);
  t.raycastTarget = false;
  return t;
}

}  // namespace settings_window
}  // namespace

GameObject& BuildSettingsWindow(WindowContext& ctx) {
  using namespace settings_window;
  auto& sc = FramedWindowWith<SettingController>(ctx, "WindowSetting", kWindowSize);
  GameObject& w = sc.gameObject();
  auto call = [&sc](void (SettingController::*fn)()) { return Calls(sc, fn); };
  sc.Txt_Title = TitleAndCloseButton(sc, kWindowSize).HandleAs<Text>();

  sc.Txt_Music = RowCaption(w, "TextMusic", kRowY[0]).HandleAs<Text>();
  sc.S_MusicVolume = VolumeRow(w, "MusicVolume", kRowY[0], "UI/Settings/MusicOn", "UI/Settings/MusicOff",
                               call(&SettingController::Slider_MusicVolume)).HandleAs<Slider>();
  sc.Txt_Sound = RowCaption(w, "TextSound", kRowY[1]).HandleAs<Text>();
  sc.S_SoundVolume = VolumeRow(w, "SoundVolume", kRowY[1], "UI/Settings/SoundOn", "UI/Settings/SoundOff",
                               call(&SettingController::Slider_SoundVolume)).HandleAs<Slider>();

  sc.Txt_Language = RowCaption(w, "TextLanguage", kRowY[2]).HandleAs<Text>();
  GameObject& language_icon = Child(w, "LanguageIcon", {kIconX, kRowY[2]}, kIconSize);
  Art(language_icon, "UI/Settings/Language", HtmlColor("#8FB8E8")).preserveAspect = true;
  GameObject& box = Child(w, "Language", {kControlX, kRowY[2] - 22}, {kControlWidth, 76});
  Art(box, "UI/SaveLoad/SearchBox", HtmlColor("#FFFFFF"));
  // Each option is the language's own name, written in that language.
  std::vector<std::string> names;
  for (int i = 0; i < kLanguageCount; ++i) names.push_back(GameTexts().Get("language_name_" + std::to_string(i), i));
  Dropdown& dd = Dropdown::Build(box, std::move(names), 32);
  dd.itemHeight = 72;
  // The list opens upwards over the sound row: four and a half options in sight, so it ends in
  // the gap under the music row and the half option shows that it scrolls. It is wide enough to
  // cover the sound slider's heart at either end, framed in the window's pink with a soft shadow.
  dd.maxListHeight = 4.5f * dd.itemHeight;
  dd.listWidth = kListWidth;
  dd.frameWidth = 5;
  dd.frameColor = HtmlColor("#F0A6C8");
  dd.shadowColor = HtmlColor("#4A3A5240");
  dd.shadowOffset = {4, -8};
  dd.textColor = Ink();
  dd.selectedItemColor = HtmlColor("#FFD6E8");
  dd.onValueChanged = [h = sc.HandleAs<SettingController>()](int v) {
    if (h) h->OnChangeLanguage(v);
  };
  if (Text* label = dd.caption.get()) {
    label->color = Ink();
    label->bold = true;
  }
  sc.D_Language = dd.HandleAs<Dropdown>();

  sc.Txt_Backup = ActionRow(w, "ButtonBackup", kBackupRowY, "UI/Settings/Backup", "UI/Settings/ButtonBackup",
                            HtmlColor("#8FB8F0"), call(&SettingController::OnClickBackup))
                      .HandleAs<Text>();
  sc.Txt_Restore = ActionRow(w, "ButtonRestore", kRestoreRowY, "UI/Settings/Restore", "UI/Settings/ButtonRestore",
                             HtmlColor("#FFB86E"), call(&SettingController::OnClickRestore))
                       .HandleAs<Text>();
  return w;
}

}  // namespace ld
