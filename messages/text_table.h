// The localized text table: every text of the interface in the game's 14 languages, read from
// content/Text/strings.json and looked up by text id and language index.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ld {

// Language indices, as stored under the "Language" preference. English is also the text for every
// index without a text of its own.
enum Language : int {
  kEnglish = 0,
  kJapanese = 1,
  kKorean = 2,
  kSimplifiedChinese = 3,
  kTraditionalChinese = 4,
  kFrench = 5,
  kGerman = 6,
  kSpanish = 7,
  kPortuguese = 8,
  kRussian = 9,
  kThai = 10,
  kVietnamese = 11,
  kItalian = 12,
  kIndonesian = 13,
};

inline constexpr int kLanguageCount = 14;

// Column codes of strings.json, in language-index order.
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageCodes = {
    "en", "ja", "ko", "zh-Hans", "zh-Hant", "fr", "de", "es", "pt", "ru", "th", "vi", "it", "id"};

class TextTable {
 public:
  // Takes a document of the form {"languages": [the 14 codes above, in order],
  // "texts": {"<id>": [14 strings], ...}}. An entry may be "" (the English text is shown instead).
  // A document of any other shape is refused as a whole: logs one line with the prefix "text",
  // returns false and leaves the table as it was.
  bool LoadFromJson(const nlohmann::json& document);

  // Reads and parses the file, then LoadFromJson. A missing or unparsable file logs one line and
  // returns false; the table keeps its contents.
  bool LoadFromFile(const std::filesystem::path& path);

  // The text of `id` in `language`. English when the language index is outside 0..13 or its entry
  // is empty. An unknown id logs one warning line (prefix "text") and gives an empty string.
  // The reference stays valid until the next successful load.
  const std::string& Get(std::string_view id, int language) const;

  bool Has(std::string_view id) const;

  // Every text id, sorted.
  std::vector<std::string> Ids() const;

 private:
  using Row = std::array<std::string, kLanguageCount>;
  std::map<std::string, Row, std::less<>> rows_;
};

// `text` with every "{0}" replaced by `value` in decimal digits, as in the item limit notice
// ("...reached.\n\n{0}"), the page counter ("{0} / 11") and the GIF progress ("{0} %").
std::string Format(std::string_view text, int value);
// The same with any text in place of "{0}".
std::string Format(std::string_view text, std::string_view value);

}  // namespace ld
