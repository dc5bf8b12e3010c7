// Line breaking, the guessed layout used without fonts, and captions fitted as a group.
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/utf8.h"

namespace ld {

float TextLines::width() const {
  float w = 0;
  for (const Line& l : lines) w = std::max(w, l.width);
  return w;
}

// ---------------------------------------------------------------------------------------------
// Line breaking

namespace {

class ParagraphBreaker {
 public:
  ParagraphBreaker(const LineBreaker& rules, float max_width, std::vector<LineSpan>& out)
      : r_(rules), max_(max_width), out_(out) {}

  void Run(size_t begin, size_t end) {
    start_ = begin;
    size_t pb = begin;
    for (size_t i = begin + 1; i <= end; ++i) {
      if (i < end && r_.breakBefore(i) != LineBreak::Phrase) continue;
      Phrase(pb, i);
      pb = i;
    }
    Push(start_, end, false);
  }

 private:
  size_t Trim(size_t b, size_t e) const {
    while (e > b && r_.trailing(e - 1)) --e;
    return e;
  }
  bool Fits(size_t b, size_t e) const { return r_.width(b, Trim(b, e)) <= max_; }
  void Push(size_t b, size_t e, bool cut) { out_.push_back({b, Trim(b, e), cut}); }

  // The phrase [pb, pe) after the text of the current line.
  void Phrase(size_t pb, size_t pe) {
    if (Fits(start_, pe)) return;  // it joins the line
    if (pb != start_ && Fits(pb, pe)) {
      Push(start_, pb, false);  // it goes to the next line whole
      start_ = pb;
      return;
    }
    // Wider than a line by itself: cut inside it.
    const size_t pt = Trim(pb, pe);
    bool characters = false;
    for (size_t i = pb + 1; i < pt && !characters; ++i) characters = r_.breakBefore(i) == LineBreak::Character;
    if (!characters && pb != start_) {
      Push(start_, pb, false);
      start_ = pb;
    }
    Cut(pb, pt, characters);
  }

  // Cuts [from, to) (the line so far starts at start_, at or before `from`) at character breaks or
  // at cluster edges, leaving its last piece on the current line.
  void Cut(size_t from, size_t to, bool at_characters) {
    size_t last = from;  // where the line may end
    for (size_t i = from + 1; i <= to; ++i) {
      if (i < to && !(at_characters ? r_.breakBefore(i) == LineBreak::Character : r_.clusterEdge(i))) continue;
      if (r_.width(start_, i) > max_) {
        if (last > start_) {
          Push(start_, last, true);
          start_ = last;
        }
        // One piece between character breaks still too wide: cut it between clusters.
        if (at_characters && r_.width(start_, i) > max_) Cut(start_, i, false);
      }
      last = i;
    }
  }

  const LineBreaker& r_;
  float max_;
  std::vector<LineSpan>& out_;
  size_t start_ = 0;
};

}  // namespace

std::vector<LineSpan> BreakParagraph(const LineBreaker& rules, size_t begin, size_t end, float max_width) {
  std::vector<LineSpan> out;
  if (max_width <= 0 || end <= begin) {
    size_t e = end;
    while (e > begin && rules.trailing(e - 1)) --e;
    out.push_back({begin, e, false});
    return out;
  }
  ParagraphBreaker(rules, max_width, out).Run(begin, end);
  return out;
}

// ---------------------------------------------------------------------------------------------
// The guessed layout

namespace {

// Hangul, CJK, kana and full-width forms are about square; the rest about half as wide.
bool Wide(char32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF60) || cp >= 0x1F300;
}

bool Blank(char32_t c) { return c == ' ' || c == 0x3000 || c == 0x200B; }

}  // namespace

Text::LayoutFn Text::layout = [](std::string_view text, float font_size, float width, bool, int) {
  return GuessLayout(text, font_size, width);
};

TextLines Text::GuessLayout(std::string_view utf8, float font_size, float width) {
  const std::u32string s = text::DecodeUtf8(utf8);
  LineBreaker rules;
  rules.breakBefore = [&](size_t i) {
    if (Blank(s[i])) return LineBreak::None;
    if (Blank(s[i - 1])) return LineBreak::Phrase;
    return Wide(s[i - 1]) || Wide(s[i]) ? LineBreak::Character : LineBreak::None;
  };
  rules.clusterEdge = [](size_t) { return true; };
  rules.trailing = [&](size_t i) { return Blank(s[i]); };
  rules.width = [&](size_t b, size_t e) {
    float w = 0;
    for (size_t i = b; i < e; ++i) w += s[i] == 0x200B ? 0.f : font_size * (Wide(s[i]) ? 1.f : 0.55f);
    return w;
  };
  TextLines out;
  out.lineHeight = font_size * 1.35f;
  for (size_t para = 0; para <= s.size();) {
    size_t end = s.find(U'\n', para);
    if (end == std::u32string::npos) end = s.size();
    for (const LineSpan& l : BreakParagraph(rules, para, end, width)) {
      out.lines.push_back({static_cast<int>(l.begin), static_cast<int>(l.end), rules.width(l.begin, l.end)});
      out.cutInsidePhrase = out.cutInsidePhrase || l.cut;
    }
    para = end + 1;
  }
  return out;
}

TextLines Text::LayOut(float font_size) const {
  const float w = wrap ? std::abs(gameObject().size().x) : 0.f;
  return layout(text_, font_size, w, bold, language);
}

// ---------------------------------------------------------------------------------------------
// Fitting a group of captions

void TextFitGroup::Add(Text& caption) {
  members_.push_back({caption.HandleAs<Text>(), caption.fontSize});
  signature_.clear();
}

void TextFitGroup::Refit() {
  // What the fit depends on: the texts and rectangles of the captions.
  std::string sig;
  for (const Member& m : members_) {
    if (const Text* t = m.text.get()) {
      const Vec2 size = t->gameObject().size();
      sig += std::to_string(t->version()) + ':' + std::to_string(size.x) + 'x' + std::to_string(size.y) + ';';
    } else {
      sig += "-;";
    }
  }
  if (sig == signature_) return;
  signature_ = std::move(sig);
  Fit();
}

void TextFitGroup::Fit() {
  float most = 0;
  for (const Member& m : members_)
    if (m.text) most = std::max(most, m.ownSize);
  if (most <= 0) return;
  auto fits = [&](float size) {
    for (const Member& m : members_) {
      const Text* t = m.text.get();
      if (!t || t->text().empty()) continue;
      const Vec2 box = t->gameObject().size();
      const TextLines l = Text::layout(t->text(), std::min(size, m.ownSize), std::abs(box.x), t->bold, t->language);
      if (static_cast<int>(l.lines.size()) > std::max(1, maxLines) || l.cutInsidePhrase || l.width() > std::abs(box.x) ||
          l.height() > std::abs(box.y))
        return false;
    }
    return true;
  };
  float size = most;
  const float least = std::min(most, minFontSize);
  while (size > least && !fits(size)) size = std::max(least, size - 1);
  fontSize_ = size;
  for (const Member& m : members_) {
    if (Text* t = m.text.get()) {
      t->fontSize = std::min(size, m.ownSize);
      t->wrap = maxLines > 1;
      t->bestFit = true;  // the last resort, for a caption that overflows even at the least size
    }
  }
}

}  // namespace ld
