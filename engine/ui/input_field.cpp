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

// How long refused typing shakes the text.
constexpr double kRefusedSeconds = 0.4;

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

bool InBox(const TextLines& l, float width, float height) { return l.height() <= height && l.width() <= width; }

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
  if (!selection_) {
    // Under the text: drawn first.
    selection_ = bar("Selection", {0, fontSize * 1.2f});
    selection_->SetAsFirstSibling();
  }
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
  selectAll_ = false;
  UpdateView();
}

void InputField::SetPlaceholder(std::string text) {
  pendingPlaceholder_ = std::move(text);
  if (Text* p = placeholder_.get()) p->SetText(pendingPlaceholder_);
}

void InputField::SetCaretPosition(int index) {
  caret_ = std::clamp(index, 0, CountCodePoints(text_));
  selectAll_ = false;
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
  if (!focused_) {
    caret_ = CountCodePoints(text_);
    selectAll_ = selectAllOnFocus && !readOnly && !text_.empty();
  }
  focused_ = true;
  RestartBlink();
  UpdateView();
}

void InputField::SelectAll() {
  if (!focused_ || readOnly || text_.empty()) return;
  selectAll_ = true;
  caret_ = CountCodePoints(text_);
  UpdateView();
}

bool InputField::TakeSelection() {
  if (!selectAll_) return false;
  selectAll_ = false;
  text_.clear();
  caret_ = 0;
  return true;
}

std::string InputField::Accepted(std::string_view typed, const std::string& into, int at) const {
  if (contentType == ContentType::Standard) return std::string(typed);
  // Nothing goes in front of a minus sign; a minus sign only at the very start.
  const bool signed_already = !into.empty() && into.front() == '-';
  if (at == 0 && signed_already) return {};
  std::string out;
  for (size_t i = 0; i < typed.size();) {
    const uint32_t cp = DecodeAt(typed, i);
    if (cp >= '0' && cp <= '9')
      out.push_back(static_cast<char>(cp));
    else if (cp >= 0xFF10 && cp <= 0xFF19)  // full-width digits
      out.push_back(static_cast<char>('0' + (cp - 0xFF10)));
    else if ((cp == '-' || cp == 0xFF0D || cp == 0x2212) && at == 0 && out.empty() && !signed_already)
      out.push_back('-');
  }
  return out;
}

void InputField::OnPointerClick(const PointerData& d) {
  if (!interactable) return;
  bool was = focused_;
  Focus();
  if (!was && !focused_) return;
  if (!was && selectAll_) return;  // the tap that focused selected the text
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
  selectAll_ = false;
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
  // Typing over a selection replaces it, when the content type takes any of the typing at all.
  const bool replaced = selectAll_ && !Accepted(add, {}, 0).empty() && TakeSelection();
  add = Accepted(add, text_, caret_);
  if (add.empty()) {
    if (replaced) Changed();
    return;
  }
  const int wanted = CountCodePoints(add);
  if (characterLimit > 0) {
    int room = characterLimit - CountCodePoints(text_);
    add = room > 0 ? std::string(Head(add, room)) : std::string();
  }
  // A wrapped box takes as much of the typed text as still fits in it.
  const size_t at = ByteOffset(text_, caret_);
  for (int n = CountCodePoints(add); wrapLines && n > 0 && !Fits(text_.substr(0, at) + add + text_.substr(at));)
    add = std::string(Head(add, --n));
  atLimit_ = CountCodePoints(add) < wanted;
  if (atLimit_) {
    const double now = Engine::Current() ? Engine::Current()->time().unscaledTime : 0;
    const bool new_shake = now - refusedAt_ >= kRefusedSeconds;
    refusedAt_ = now;
    if (new_shake && onRefused) {
      auto fn = onRefused;
      fn();
    }
  }
  if (add.empty()) return;
  text_.insert(at, add);
  caret_ += CountCodePoints(add);
  Changed();
}

void InputField::Apply(EditKey key) {
  int n = CountCodePoints(text_);
  if (key == EditKey::Backspace || key == EditKey::Delete) atLimit_ = false;
  if (selectAll_ && key != EditKey::Enter && key != EditKey::None) {
    // Deleting takes the selected text; a caret key drops the selection, the caret at that end.
    if ((key == EditKey::Backspace || key == EditKey::Delete) && TakeSelection()) {
      Changed();
      return;
    }
    selectAll_ = false;
    if (key == EditKey::Left || key == EditKey::Home) caret_ = 0;
    return;
  }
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
  if (!focused_) {
    // Fonts that arrived since the text was laid out may give it another size.
    if (fonts_ != Text::fontGeneration()) UpdateView();
    return;
  }
  Engine& engine = Engine::Get();
  EventSystem& events = engine.events();
  if (events.selected() != this) {
    EndEdit();  // a press elsewhere took the focus
    return;
  }
  const Input& in = engine.input();
  if (!readOnly) {
    Insert(in.text);
    composition_ = Accepted(in.composition, text_, caret_);
    // A composition starts over a selection: it replaces the selected text.
    if (!composition_.empty() && TakeSelection()) {
      Changed();
      composition_ = Accepted(in.composition, text_, caret_);
    }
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

bool InputField::Fits(const std::string& text) {
  const Text* label = label_.get();
  const Vec2 box = gameObject().size();
  const float room = std::max(0.f, box.x - 2 * padding);
  const TextLines l = Text::layout(text, std::min(fontSize, minFontSize), room, label && label->bold,
                                   label ? label->language : -1);
  return InBox(l, room, box.y);
}

// The largest size from fontSize down to minFontSize at which `shown` fits the box, and its lines.
const TextLines& InputField::Wrapped(const std::string& shown, float& size, bool& fits) {
  const Text& label = *label_;
  const Vec2 box = gameObject().size();
  const float room = std::max(0.f, box.x - 2 * padding);
  const Engine* e = Engine::Current();
  std::string key = shown + '\n' + std::to_string(fontSize) + ' ' + std::to_string(minFontSize) + ' ' +
                    std::to_string(room) + ' ' + std::to_string(box.y) + ' ' + std::to_string(label.bold) + ' ' +
                    std::to_string(label.language) + ' ' + std::to_string(e ? e->uiLanguage : 0) + ' ' +
                    std::to_string(Text::fontGeneration());
  if (key != wrapKey_) {
    wrapKey_ = std::move(key);
    const float least = std::min(fontSize, minFontSize);
    float s = fontSize;
    for (;;) {
      wrapLines_ = Text::layout(shown, s, room, label.bold, label.language);
      wrapFits_ = InBox(wrapLines_, room, box.y);
      if (wrapFits_ || s <= least) break;
      s = std::max(least, s - 1);
    }
    wrapSize_ = s;
  }
  size = wrapSize_;
  fits = wrapFits_;
  return wrapLines_;
}

void InputField::UpdateView() {
  Text* label = label_.get();
  if (!label) return;
  fonts_ = Text::fontGeneration();
  size_t at = ByteOffset(text_, caret_);
  std::string before = text_.substr(0, at);
  const std::string shown = composition_.empty() ? text_ : before + composition_ + text_.substr(at);
  label->SetText(shown);
  label->fontSize = fontSize;
  if (Text* p = placeholder_.get()) p->gameObject().SetActive(text_.empty() && composition_.empty());

  GameObject& o = gameObject();
  GameObject& label_obj = label->gameObject();
  const float room = std::max(0.f, o.size().x - 2 * padding);
  // Refused typing shakes the text for a moment; the caret stays on and red while the field is full.
  double since = 1e9;
  if (Engine* e = Engine::Current()) since = e->time().unscaledTime - refusedAt_;
  const bool refused = since >= 0 && since < kRefusedSeconds;
  const float shake = refused ? 8.f * static_cast<float>(std::sin(since * 50) * (1 - since / kRefusedSeconds)) : 0.f;
  float caretX, y, size = fontSize;
  if (wrapLines) {
    // Centred lines in the box, the caret on the line that holds it.
    bool fits = true;
    const TextLines& l = Wrapped(shown, size, fits);
    label->fontSize = size;
    label->wrap = true;
    label->bestFit = !fits;  // only a text set from outside can be too long for the box
    label->align = TextAlign::Center;
    if (label_obj.size() != Vec2{room, o.size().y}) label_obj.SetSize({room, o.size().y});
    if (label_obj.localPosition().x != shake) label_obj.SetLocalPosition(shake, label_obj.localPosition().y);
    const int caret_at = caret_;
    size_t k = 0;
    for (size_t i = 0; i < l.lines.size(); ++i)
      if (l.lines[i].begin <= caret_at) k = i;
    const TextLines::Line line = l.lines.empty() ? TextLines::Line{} : l.lines[k];
    const size_t from = ByteOffset(shown, line.begin);
    caretX = shake - line.width / 2 + measure(std::string_view(shown).substr(from, at - std::min(at, from)), size);
    y = label_obj.localPosition().y + l.height() / 2 - (static_cast<float>(k) + 0.5f) * l.lineHeight;
  } else {
    label->wrap = false;
    label->bestFit = false;
    label->align = TextAlign::Left;
    // One line wider than the box scrolls left so the caret stays inside it.
    const float scroll = focused_ ? std::max(0.f, measure(before, fontSize) - room) : 0.f;
    const float label_x = std::max(0.f, label_obj.size().x - room) / 2 - scroll + shake;
    if (label_obj.localPosition().x != label_x)
      label_obj.SetLocalPosition(label_x, label_obj.localPosition().y);
    float left = -o.size().x / 2 + padding - scroll + shake;
    caretX = left + measure(before, fontSize);
    y = label_obj.localPosition().y;
  }
  if (GameObject* u = underline_.get()) {
    float w = composition_.empty() ? 0 : measure(composition_, size);
    u->SetActive(w > 0);
    u->SetSize({w, u->size().y});
    u->SetLocalPosition(caretX + w / 2, y - size * 0.6f);
  }
  if (GameObject* c = caretObj_.get()) {
    bool on = false;
    if (focused_ && !readOnly) {
      double t = 0;
      if (Engine* e = Engine::Current()) t = e->time().unscaledTime - blinkStart_;
      double period = std::max(0.01, static_cast<double>(caretBlinkSeconds));
      on = refused || atLimit_ || std::fmod(t, 2 * period) < period;
      if (Engine* e = Engine::Current(); e && !refused && !atLimit_) e->WakeWithin(period - std::fmod(t, period));
    }
    if (selectAll_) on = false;  // the selection shows instead
    c->SetActive(on);
    c->SetLocalPosition(caretX, y);
    if (c->size().y != size * 1.15f) c->SetSize({c->size().x, size * 1.15f});
    static const Color kRefusedRed{0.88f, 0.14f, 0.37f, 1};
    // The text's colour may change, so the caret takes it every time.
    if (auto* img = c->GetComponent<Image>()) img->color = atLimit_ ? kRefusedRed : textColor;
  }
  if (GameObject* sel = selection_.get()) {
    const bool on = selectAll_ && focused_;
    sel->SetActive(on);
    if (on) {
      // The caret stands at the end of the selected text; a wrapped text is marked as a block.
      float w = measure(text_, size), h = size * 1.2f, cx = caretX - w / 2, cy = y;
      if (wrapLines) {
        float wrapped_size = size;
        bool fits = true;
        const TextLines& l = Wrapped(shown, wrapped_size, fits);
        w = 0;
        for (const auto& line : l.lines) w = std::max(w, line.width);
        h = l.height();
        cx = shake;
        cy = label_obj.localPosition().y;
      }
      sel->SetSize({w + 6, h});
      sel->SetLocalPosition(cx, cy);
      if (auto* img = sel->GetComponent<Image>()) img->color = selectionColor;
    }
  }
}

}  // namespace ld
