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
    end_ = end;
    Fill(begin, end, LineBreak::Phrase);
    Push(start_, end);
  }

 private:
  // Cluster edges, the finest cut there is, below the break kinds.
  static constexpr int kCluster = static_cast<int>(LineBreak::Character) + 1;

  size_t Trim(size_t b, size_t e) const {
    while (e > b && r_.trailing(e - 1)) --e;
    return e;
  }
  bool Fits(size_t b, size_t e) const { return r_.width(b, Trim(b, e)) <= max_; }
  bool At(size_t i, int level) const {
    return level == kCluster ? r_.clusterEdge(i) : static_cast<int>(r_.breakBefore(i)) == level;
  }
  // The line [b, e) ends; it ends inside a phrase unless a phrase break or the paragraph's end is there.
  void Push(size_t b, size_t e) {
    const bool cut = e < end_ && r_.breakBefore(e) != LineBreak::Phrase;
    out_.push_back({b, Trim(b, e), cut});
  }

  // The pieces of [b, e) between breaks of `level`, laid after the text of the current line.
  void Fill(size_t b, size_t e, LineBreak level) { Fill(b, e, static_cast<int>(level)); }
  void Fill(size_t b, size_t e, int level) {
    size_t pb = b;
    for (size_t i = b + 1; i <= e; ++i) {
      if (i < e && !At(i, level)) continue;
      Piece(pb, i, level);
      pb = i;
    }
  }

  void Piece(size_t pb, size_t pe, int level) {
    if (Fits(start_, pe)) return;  // it joins the line
    if (pb != start_ && Fits(pb, pe)) {
      Push(start_, pb);  // it goes to the next line whole
      start_ = pb;
      return;
    }
    if (level == kCluster) return;  // one cluster wider than a line: it stays where it is
    // Wider than a line by itself: cut it at the next finer breaks it has, filling lines from
    // where it starts; with none, at its cluster edges, starting on a line of its own.
    const size_t pt = Trim(pb, pe);
    int finer = level + 1;
    for (; finer < kCluster; ++finer) {
      bool has = false;
      for (size_t i = pb + 1; i < pt && !has; ++i) has = At(i, finer);
      if (has) break;
    }
    if (finer == kCluster && pb != start_) {
      Push(start_, pb);
      start_ = pb;
    }
    Fill(pb, pt, finer);
  }

  const LineBreaker& r_;
  float max_;
  std::vector<LineSpan>& out_;
  size_t start_ = 0;
  size_t end_ = 0;  // of the paragraph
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

}  // namespace

Text::LayoutFn Text::layout = [](std::string_view text, float font_size, float width, bool, int) {
  return GuessLayout(text, font_size, width);
};

TextLines Text::GuessLayout(std::string_view utf8, float font_size, float width) {
  const std::u32string s = text::DecodeUtf8(utf8);
  const text::Breaks& breaks = text::BreaksOf(s);
  LineBreaker rules;
  rules.breakBefore = [&](size_t i) { return breaks.before(i); };
  rules.clusterEdge = [&](size_t i) { return breaks.clusterEdge(i); };
  rules.trailing = [&](size_t i) { return text::IsSpace(s[i]); };
  rules.width = [&](size_t b, size_t e) {
    float w = 0;
    for (size_t i = b; i < e; ++i) {
      const bool unseen = s[i] == 0x200B || (s[i] == text::kSoftHyphen && i + 1 < e);
      w += unseen ? 0.f : font_size * (Wide(s[i]) ? 1.f : 0.55f);
    }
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
  // What the fit depends on: the texts and rectangles of the captions, and the fonts.
  std::string sig = std::to_string(Text::fontGeneration()) + ';';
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
      // A caption that overflows even at the least size shrinks alone on one line (the label's
      // best fit), rather than wrapping inside a word.
      const TextLines l = Text::layout(t->text(), t->fontSize, std::abs(t->gameObject().size().x), t->bold, t->language);
      t->wrap = maxLines > 1 && !l.cutInsidePhrase && static_cast<int>(l.lines.size()) <= maxLines;
      t->bestFit = true;
    }
  }
}

}  // namespace ld
