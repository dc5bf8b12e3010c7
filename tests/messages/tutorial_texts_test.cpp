// The tutorial's Thai texts can wrap: Thai writes no spaces between words, so its texts carry a
// zero-width space (U+200B) between words, the place where a line may break. Without them a long
// paragraph is one unbreakable run that shrinks to half size or is cut inside a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "messages/text_table.h"

namespace ld::testing {
namespace {

// The code points of a UTF-8 string (the table holds valid UTF-8).
std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? b & 0x07u : extra == 2 ? b & 0x0Fu : extra == 1 ? b & 0x1Fu : b;
    ++i;
    for (; extra > 0 && i < s.size(); --extra, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3Fu);
    out.push_back(cp);
  }
  return out;
}

bool IsThai(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }

// The longest run of Thai characters with no space or zero-width space in it.
size_t LongestThaiRun(const std::string& text) {
  size_t longest = 0, run = 0;
  for (char32_t c : Decode(text)) {
    run = IsThai(c) ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

TEST(TutorialTexts, ThaiTextsMayBreakBetweenWords) {
  TextTable table;
  ASSERT_TRUE(table.LoadFromFile(std::filesystem::path(LD_SOURCE_DIR) / "messages" / "strings.json"));
  // The longest single words of the texts ("เครื่องหมาย", "การกลับด้าน") have 11 characters; a
  // run much longer than a word has lost its break places.
  constexpr size_t kLongestWord = 16;
  size_t longest_without_breaks = 0;
  for (const std::string& id : table.Ids()) {
    if (id.rfind("tutorial_", 0) != 0) continue;
    const std::string& thai = table.Get(id, kThai);
    EXPECT_LE(LongestThaiRun(thai), kLongestWord) << id << ": " << thai;
    std::string unbroken = thai;
    for (size_t p; (p = unbroken.find("\u200b")) != std::string::npos;) unbroken.erase(p, 3);
    longest_without_breaks = std::max(longest_without_breaks, LongestThaiRun(unbroken));
  }
  EXPECT_GT(longest_without_breaks, kLongestWord) << "the texts were checked, and their breaks count";
}

}  // namespace
}  // namespace ld::testing
