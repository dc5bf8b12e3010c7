// Input field editing on UTF-8 code points, focus, IME composition display and the caret.
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"

namespace ld {
namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

int CountCodePoints(std::string_view s) {
  int n = 0;
  for (unsigned char b : s)
    if (!IsContinuation(b)) ++n;
  return n;
}

// Byte offset of code point `index` (clamped to the end).
size_t ByteOffset(std::string_view s, int index) {
  size_t i = 0;
  int seen = 0;
  while (i < s.size()) {
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
      if (seen == index) return i;
      ++seen;
    }
    ++i;
  }
  return s.size();
}

// The first `count` code points of `s`.
std::string_view Head(std::string_view s, int count) { return s.substr(0, ByteOffset(s, count)); }

// Typed text without line breaks, tabs and other control characters (the field is one line).
std::string Printable(std::string_view s) {
  std::string out;
  for (unsigned char b : s)
    if (b >= 0x20 && b != 0x7F) out.push_back(static_cast<char>(b));
  return out;
}

uint32_t DecodeAt(std::string_view s, size_t& i) {
  unsigned char b = static_cast<unsigned char>(s[i++]);
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  uint32_t cp = extra == 3 ? b & 0x07u : extra == 2 ? b & 0x0Fu : extra == 1 ? b & 0x1Fu : b;
  while (extra-- > 0 && i < s.size() && IsContinuation(static_cast<unsigned char>(s[i])))
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
  return cp;
}

float GuessWidth(std::string_view s, float size) {
  float w = 0;
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = DecodeAt(s, i);
    // Hangul, CJK, kana and full-width forms are about square; the rest about half as wide.
    bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
                (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF60) || cp >= 0x1F300;
    w += size * (wide ? 1.f : 0.55f);
  }
  return w;
}

}  // namespace

std::function<float(std::string_view, float)> InputField::measure = GuessWidth;

void InputField::OnCreate() {
  EnsureChildren();
  UpdateView();
}

void InputField::EnsureChildren() {
  GameObject& o = gameObject();
  if (!o.GetComponent<RectMask>()) o.AddComponent<RectMask>();
  Vec2 size = o.size();
  auto label = [&](const char* name, Color c) -> Text& {
    GameObject* child = o.FindChild(name);
    if (!child) {
      child = &o.CreateChild(name);
      child->SetSize({std::max(0.f, size.x - 2 * padding), size.y});
    }
    Text* t = child->GetComponent<Text>();
    if (!t) {
      t = &child->AddComponent<Text>();
      t->color = c;
    }
    t->align = TextAlign::Left;
    t->wrap = false;
    t->bestFit = false;
    t->fontSize = fontSize;
    return *t;
  };
  if (!label_) label_ = label("Text", textColor).HandleAs<Text>();
  if (!placeholder_) {
    Text& p = label("Placeholder", {textColor.r, textColor.g, textColor.b, textColor.a * 0.5f});
    placeholder_ = p.HandleAs<Text>();
    if (!pendingPlaceholder_.empty()) p.SetText(pendingPlaceholder_);
  }
  auto bar = [&](const char* name, Vec2 barSize) {
    GameObject* child = o.FindChild(name);
    if (!child) {
      child = &o.CreateChild(name);
      child->SetSize(barSize);
      auto& img = child->AddComponent<Image>();
      img.color = textColor;
      img.drawMode = DrawMode::Filled;  // a plain bar: an image without a sprite draws only when filled
      img.raycastTarget = false;
      child->SetActive(false);
    }
    return child->handle();
  };
  if (!caretObj_) caretObj_ = bar("Caret", {3, fontSize * 1.15f});
  if (!underline_) underline_ = bar("Composition", {0, 2});
}

void InputField::SetText(std::string text) {
  std::string before = text_;
  SetTextWithoutNotify(std::move(text));
  if (text_ != before && onValueChanged) onValueChanged(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
  if (characterLimit > 0 && CountCodePoints(text) > characterLimit) text = std::string(Head(text, characterLimit));
  text_ = std::move(text);
  caret_ = std::min(caret_, CountCodePoints(text_));
  UpdateView();
}

void InputField::SetPlaceholder(std::string text) {
  pendingPlaceholder_ = std::move(text);
  if (Text* p = placeholder_.get()) p->SetText(pendingPlaceholder_);
}

void InputField::SetCaretPosition(int index) {
  caret_ = std::clamp(index, 0, CountCodePoints(text_));
  RestartBlink();
  UpdateView();
}

void InputField::RestartBlink() {
  if (Engine* e = Engine::Current()) blinkStart_ = e->time().unscaledTime;
}

void InputField::Focus() {
  if (!interactable) return;
  EventSystem& events = Engine::Get().events();
  events.SetSelected(this);
  events.textInputWanted = !readOnly;
  events.textInputRect = gameObject().WorldRect();
  if (!focused_) caret_ = CountCodePoints(text_);
  focused_ = true;
  RestartBlink();
  UpdateView();
}

void InputField::OnPointerClick(const PointerData& d) {
  if (!interactable) return;
  bool was = focused_;
  Focus();
  if (!was && !focused_) return;
  // Put the caret at the code point boundary nearest the tap.
  float x = gameObject().WorldToLocal(d.position).x - (-gameObject().size().x / 2 + padding);
  int n = CountCodePoints(text_), best = n;
  float bestDist = 1e30f;
  for (int i = 0; i <= n; ++i) {
    float dist = std::abs(measure(Head(text_, i), fontSize) - x);
    if (dist < bestDist) {
      bestDist = dist;
      best = i;
    }
  }
  SetCaretPosition(best);
}

void InputField::EndEdit() {
  if (!focused_) return;
  focused_ = false;
  composition_.clear();
  if (Engine* e = Engine::Current()) {
    EventSystem& events = e->events();
    if (events.selected() == this) events.SetSelected(nullptr);
    // Another field may have taken the focus in the same frame; it keeps the keyboard.
    if (!dynamic_cast<InputField*>(events.selected())) events.textInputWanted = false;
  }
  UpdateView();
  if (onEndEdit) {
    auto fn = onEndEdit;
    fn(text_);
  }
}

void InputField::Insert(std::string_view typed) {
  std::string add = Printable(typed);
  if (add.empty()) return;
  if (characterLimit > 0) {
    int room = characterLimit - CountCodePoints(text_);
    if (room <= 0) return;
    add = std::string(Head(add, room));
  }
  text_.insert(ByteOffset(text_, caret_), add);
  caret_ += CountCodePoints(add);
  Changed();
}

void InputField::Apply(EditKey key) {
  int n = CountCodePoints(text_);
  switch (key) {
    case EditKey::Backspace:
      if (caret_ > 0 && !readOnly) {
        size_t from = ByteOffset(text_, caret_ - 1), to = ByteOffset(text_, caret_);
        text_.erase(from, to - from);
        --caret_;
        Changed();
      }
      break;
    case EditKey::Delete:
      if (caret_ < n && !readOnly) {
        size_t from = ByteOffset(text_, caret_), to = ByteOffset(text_, caret_ + 1);
        text_.erase(from, to - from);
        Changed();
      }
      break;
    case EditKey::Left: caret_ = std::max(0, caret_ - 1); break;
    case EditKey::Right: caret_ = std::min(n, caret_ + 1); break;
    case EditKey::Home: caret_ = 0; break;
    case EditKey::End: caret_ = n; break;
    case EditKey::Enter: EndEdit(); break;
    case EditKey::None: break;
  }
}

void InputField::Changed() {
  if (onValueChanged) {
    auto fn = onValueChanged;
    fn(text_);
  }
}

void InputField::OnFrame() {
  if (!focused_) return;
  Engine& engine = Engine::Get();
  EventSystem& events = engine.events();
  if (events.selected() != this) {
    EndEdit();  // a press elsewhere took the focus
    return;
  }
  const Input& in = engine.input();
  if (!readOnly) {
    Insert(in.text);
    composition_ = in.composition;
  }
  for (EditKey k : in.editKeys) {
    Apply(k);
    if (!focused_) return;  // Enter ended editing
    RestartBlink();
  }
  if (!in.text.empty()) RestartBlink();
  events.textInputRect = gameObject().WorldRect();
  UpdateView();
}

void InputField::OnHide() { EndEdit(); }

void InputField::UpdateView() {
  Text* label = label_.get();
  if (!label) return;
  size_t at = ByteOffset(text_, caret_);
  std::string before = text_.substr(0, at);
  label->SetText(composition_.empty() ? text_ : before + composition_ + text_.substr(at));
  label->fontSize = fontSize;
  if (Text* p = placeholder_.get()) p->gameObject().SetActive(text_.empty() && composition_.empty());

  GameObject& o = gameObject();
  const bool idle_wrap = wrapWhenIdle && !focused_;
  label->wrap = idle_wrap;
  label->bestFit = idle_wrap;
  label->align = idle_wrap ? TextAlign::Center : TextAlign::Left;
  // One line wider than the box scrolls left so the caret stays inside it.
  const float room = std::max(0.f, o.size().x - 2 * padding);
  const float scroll = focused_ ? std::max(0.f, measure(before, fontSize) - room) : 0.f;
  GameObject& label_obj = label->gameObject();
  const float label_x = idle_wrap ? 0.f : std::max(0.f, label_obj.size().x - room) / 2 - scroll;
  if (label_obj.localPosition().x != label_x)
    label_obj.SetLocalPosition(label_x, label_obj.localPosition().y);
  float left = -o.size().x / 2 + padding - scroll;
  float caretX = left + measure(before, fontSize);
  float y = label_obj.localPosition().y;
  if (GameObject* u = underline_.get()) {
    float w = composition_.empty() ? 0 : measure(composition_, fontSize);
    u->SetActive(w > 0);
    u->SetSize({w, u->size().y});
    u->SetLocalPosition(caretX + w / 2, y - fontSize * 0.6f);
  }
  if (GameObject* c = caretObj_.get()) {
    bool on = false;
    if (focused_ && !readOnly) {
      double t = 0;
      if (Engine* e = Engine::Current()) t = e->time().unscaledTime - blinkStart_;
      double period = std::max(0.01, static_cast<double>(caretBlinkSeconds));
      on = std::fmod(t, 2 * period) < period;
    }
    c->SetActive(on);
    c->SetLocalPosition(caretX, y);
    if (auto* img = c->GetComponent<Image>()) img->color = textColor;  // the text's colour may change
  }
}

}  // namespace ld
