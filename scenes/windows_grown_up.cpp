// The grown-up check: a framed window over a dim backdrop. The header band shows a grown-up and a
// child beside the title; below it the line asking for a grown-up, the multiplication in large
// digits, the box with the digits typed so far, and the number pad: 1 to 9 in three rows, then
// erase, 0 and the tick. Every key is a round button of 124 units, well over the touch target.
// The close button sits on the frame's corner.
#include <string>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scenes/window_widgets.h"
#include "shell/grown_up_gate.h"

namespace ld {
namespace {
namespace grown_up_window {

using namespace window_widgets;

constexpr const char* kWindowName = GrownUpGate::kObjectName;
constexpr Vec2 kWindowSize{640, 1060};
constexpr float kTop = kWindowSize.y / 2;
constexpr float kTitleY = FrameTitleY(kWindowSize);
constexpr Vec2 kPictureSize{120, 120};
constexpr float kPromptY = FrameBodyTop(kWindowSize) - 50;
constexpr float kQuestionY = kPromptY - 105;
constexpr float kAnswerY = kQuestionY - 120;
constexpr Vec2 kKeySize{124, 124};
constexpr float kKeyStepX = 156, kKeyStepY = 138;
constexpr float kKeysTopY = kAnswerY - 140;

}  // namespace grown_up_window
}  // namespace

GameObject& EnsureGrownUpGate(WindowContext& ctx) {
  using namespace grown_up_window;
  if (GameObject* existing = ctx.canvas.FindDescendant(kWindowName)) return *existing;
  auto& gate = FramedWindowWith<GrownUpGate>(ctx, kWindowName, kWindowSize);
  GameObject& w = gate.gameObject();
  const auto self = gate.HandleAs<GrownUpGate>();

  // Header: who is asked, in a picture and in words.
  Image& picture = Art(Child(w, "Picture", {-kWindowSize.x / 2 + 40 + kPictureSize.x / 2, kTitleY + 6}, kPictureSize),
                       "UI/Window/GrownUpAndChild", HtmlColor("#FFC8DE"));
  picture.preserveAspect = true;
  picture.raycastTarget = false;
  GameObject& title = Child(w, "Title", {10, kTitleY}, {300, FrameHeaderHeight(kWindowSize) - 24});
  Text& title_text = Caption(title, 40, TitleInk(), TextAlign::Center, true);
  title_text.wrap = false;
  gate.Txt_Title = title_text.HandleAs<Text>();
  ArtButton(w, "ButtonClose", {kWindowSize.x / 2 - 40, kTop - 40}, {96, 96}, "UI/Window/ButtonClose",
            HtmlColor("#E8707E"), [self] {
              if (self) self->OnClickClose();
            });

  GameObject& prompt = Child(w, "Prompt", {0, kPromptY}, {580, 70});
  Text& prompt_text = Caption(prompt, 32, Ink(), TextAlign::Center);
  prompt_text.wrap = false;  // one line, shrinking where a language runs long
  gate.Txt_Prompt = prompt_text.HandleAs<Text>();
  GameObject& question = Child(w, "Question", {0, kQuestionY}, {560, 110});
  Text& question_text = Caption(question, 88, TitleInk(), TextAlign::Center, true);
  question_text.wrap = false;
  gate.Txt_Question = question_text.HandleAs<Text>();
  GameObject& answer = Child(w, "Answer", {0, kAnswerY}, {240, 104});
  Art(answer, "UI/SaveLoad/SearchBox", HtmlColor("#FFFFFF")).raycastTarget = false;
  GameObject& answer_label = Child(answer, "Digits", {0, 2}, {220, 96});
  Text& answer_text = Caption(answer_label, 72, Ink(), TextAlign::Center, true);
  answer_text.wrap = false;
  gate.Txt_Answer = answer_text.HandleAs<Text>();

  // The number pad.
  auto key_at = [](int column, int row) { return Vec2{kKeyStepX * static_cast<float>(column - 1), kKeysTopY - kKeyStepY * static_cast<float>(row)}; };
  for (int digit = 0; digit <= 9; ++digit) {
    const int column = digit == 0 ? 1 : (digit - 1) % 3, row = digit == 0 ? 3 : (digit - 1) / 3;
    GameObject& key = ArtButton(w, "Key" + std::to_string(digit), key_at(column, row), kKeySize, "UI/SaveLoad/Page",
                                HtmlColor("#E8D8F0"), [self, digit] {
                                  if (self) self->OnClickDigit(digit);
                                });
    Text& label = Caption(Child(key, "Label", {0, 4}, {100, 100}), 64, Ink(), TextAlign::Center, true);
    label.wrap = false;
    label.raycastTarget = false;
    label.SetText(std::to_string(digit));
  }
  ArtButton(w, "KeyErase", key_at(0, 3), kKeySize, "UI/Window/ArrowLeft", HtmlColor("#8FB8F0"), [self] {
    if (self) self->OnClickErase();
  });
  ArtButton(w, "KeyEnter", key_at(2, 3), kKeySize, "UI/Window/KeyEnter", HtmlColor("#6CCB8E"), [self] {
    if (self) self->OnClickEnter();
  });
  return w;
}

}  // namespace ld
