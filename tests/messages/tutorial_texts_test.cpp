// The texts leave line breaking to the layout: none carries a zero-width space (Thai used to mark
// its word edges so), and the layout finds the places where the Thai texts may break between
// their words by itself. Without them a long paragraph is one unbreakable run that shrinks to half
// size or is cut inside a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/unicode.h"
#include "engine/core/utf8.h"
#include "messages/text_table.h"

namespace ld::testing {
namespace {

TextTable Table() {
  TextTable table;
  EXPECT_TRUE(table.LoadFromFile(std::filesystem::path(LD_SOURCE_DIR) / "messages" / "strings.json"));
  return table;
}

TEST(Texts, CarryNoZeroWidthSpaces) {
  const TextTable table = Table();
  for (const std::string& id : table.Ids())
    for (int language = 0; language < kLanguageCount; ++language)
      EXPECT_EQ(table.Get(id, language).find("\u200b"), std::string::npos)
          << id << " in language " << language << ": the layout finds the word edges itself";
}

bool IsThai(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }

TEST(Texts, ThaiTextsMayBreakBetweenWords) {
  const TextTable table = Table();
  // The longest single words of the texts ("เครื่องหมาย", "การกลับด้าน") have 11 characters; a
  // run much longer than a word has no break places.
  constexpr size_t kLongestWord = 16;
  size_t longest_text = 0;
  for (const std::string& id : table.Ids()) {
    const std::u32string thai = text::DecodeUtf8(table.Get(id, kThai));
    const text::Breaks breaks(thai);
    size_t run = 0, longest = 0;
    for (size_t i = 0; i < thai.size(); ++i) {
      const LineBreak b = breaks.before(i);
      const bool between_words = b == LineBreak::Phrase || b == LineBreak::Word;
      run = !IsThai(thai[i]) ? 0 : between_words ? 1 : run + 1;
      longest = std::max(longest, run);
    }
    EXPECT_LE(longest, kLongestWord) << id << ": " << table.Get(id, kThai);
    longest_text = std::max(longest_text, thai.size());
  }
  EXPECT_GT(longest_text, 4 * kLongestWord) << "the texts were checked, and some are long";
}

}  // namespace
}  // namespace ld::testing
