// The game's own text table (messages/strings.json): complete in every language, the layout
// markers kept, the right script in each column, and cross-references between texts in step.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "messages/text_table.h"
#include "shell/menu_controller.h"

namespace {

// The build must define LD_SOURCE_DIR as a string literal, because it is joined to the path at
// compile time.
const char* const kStringsPath = LD_SOURCE_DIR "/messages/strings.json";

// Texts that are the same in every language by design: the dropdown's language names, numbers and
// the hashtag of the international build.
bool LanguageNeutral(std::string_view id) {
  // These ids are exempt only from the tests that compare languages or scripts; they must still be
  // filled in everywhere and keep their placeholders. The views point at literals, so they stay
  // valid.
  static const std::set<std::string_view> kNeutral = {
      "capture_progress", "tutorial_counter", "capture_share_hashtag", "main_game_name", "button_okay",
      "saveload_thousands_separator"};
  return id.starts_with("language_name_") || kNeutral.contains(id);
}

// Turns UTF-8 into code points so that characters can be compared with script ranges. It expects
// well-formed input and does not report bad bytes; a sequence cut off at the end of the text is
// read as far as it goes.
std::u32string Decode(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow. For C3 A9, 0xC3 is below 0xE0, so one follows:
    // 0xC3 & 0x1F is 3, and 3 << 6 joined with 0x29 gives U+00E9.
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra && i + static_cast<size_t>(k) < s.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    }
    out.push_back(cp);
    // Skips the lead byte and its followers, so an ASCII character advances by 1 and a four-byte
    // one by 4.
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// Both ends are included.
struct Range {
  char32_t first, last;
};
using Script = std::vector<Range>;

// ASCII letters plus the accented Latin blocks, so it covers the Vietnamese letters as well.
const Script kLatin = {{U'A', U'Z'}, {U'a', U'z'}, {0xC0, 0x24F}, {0x1E00, 0x1EFF}};
// Vowels with Vietnamese tone marks and the letters ă â đ ê ô ơ ư, upper and lower case.
const Script kVietnamese = {{0xC0, 0xC3}, {0xC8, 0xCA}, {0xCC, 0xCD}, {0xD2, 0xD5}, {0xD9, 0xDA}, {0xDD, 0xDD},
                            {0xE0, 0xE3}, {0xE8, 0xEA}, {0xEC, 0xED}, {0xF2, 0xF5}, {0xF9, 0xFA}, {0xFD, 0xFD},
                            {0x102, 0x103}, {0x110, 0x111}, {0x128, 0x129}, {0x168, 0x169}, {0x1A0, 0x1A1},
                            {0x1AF, 0x1B0}, {0x1EA0, 0x1EF9}};
// Hiragana and katakana, which lie next to each other.
const Script kKana = {{0x3040, 0x30FF}};
// Shared by Chinese and Japanese: a hit shows that a text is not Latin, but not which of these
// languages it is in.
const Script kHan = {{0x4E00, 0x9FFF}};
const Script kJapanese = {{0x3040, 0x30FF}, {0x4E00, 0x9FFF}};
// Complete syllables only; single jamo lie outside this range.
const Script kHangul = {{0xAC00, 0xD7A3}};
const Script kCyrillic = {{0x0400, 0x04FF}};
const Script kThai = {{0x0E00, 0x0E7F}};

// A linear search is enough for these short lists; an empty script matches nothing.
bool In(char32_t cp, const Script& script) {
  return std::any_of(script.begin(), script.end(), [cp](Range r) { return cp >= r.first && cp <= r.last; });
}
// In ASCII only A-Z and a-z count, so digits, spaces and brackets are passed over. Beyond ASCII
// everything but the no-break space counts, so a stray foreign sign in a language name is reported
// instead of skipped.
bool Letter(char32_t cp) {
  return cp >= 0x80 ? cp != 0xA0 : (cp >= U'A' && cp <= U'Z') || (cp >= U'a' && cp <= U'z');
}
bool HasAny(std::string_view text, const Script& script) {
  const auto cps = Decode(text);
  return std::any_of(cps.begin(), cps.end(), [&](char32_t cp) { return In(cp, script); });
}

// Counts matches that do not overlap: "a b c" has 2 spaces. what must not be empty, since the
// search would then stay at the same place and never end.
int CountOf(std::string_view text, std::string_view what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// A multiset ignores the order but keeps the number of uses: "{0} / {1}" matches "{1} / {0}",
// while "{0} {0}" differs from "{0}". Translators may therefore reorder placeholders but not drop
// or repeat one.
std::multiset<std::string> Placeholders(const std::string& text) {
  static const std::regex kPlaceholder(R"(\{\d+\})");
  std::multiset<std::string> found;
  // The iterator keeps pointing into text, which must stay alive during the loop; a default-made
  // iterator marks the end.
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kPlaceholder); it != std::sregex_iterator(); ++it) {
    found.insert(it->str());
  }
  return found;
}

// The text with each no-break space made a plain one.
std::string WithPlainSpaces(std::string text) {
  // Two bytes in UTF-8, replaced by one, so the text gets shorter. Searching on from the same
  // position is right because a plain space now stands there.
  constexpr std::string_view kNoBreakSpace = "\u00A0";
  for (size_t at = text.find(kNoBreakSpace); at != std::string::npos; at = text.find(kNoBreakSpace, at))
    text.replace(at, kNoBreakSpace.size(), " ");
  return text;
}

// The file is loaded once for the whole suite, both as raw JSON and as the game's table. The tests
// take ids from table_ and texts from doc_ through Raw, so a gap in a column is not hidden by a
// fallback.
class StringsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in(kStringsPath);
    ASSERT_TRUE(in) << kStringsPath;
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line checks.
    doc_ = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc_.is_discarded()) << kStringsPath << " is not valid JSON";
    ASSERT_TRUE(table_.LoadFromJson(doc_));
  }

  // The entry as written in the file, without the English fallback of Get.
  static std::string Raw(const std::string& id, int language) {
    // id and language must exist in the file: on this mutable document operator[] adds a null for
    // a missing key, and get<std::string> then throws.
    return doc_["texts"][id][static_cast<size_t>(language)].get<std::string>();
  }

  static inline nlohmann::json doc_;
  static inline ld::TextTable table_;
};

TEST_F(StringsTest, EveryTextIsWrittenInEveryLanguage) {
  // Without ids the loop below would pass having checked nothing.
  ASSERT_FALSE(table_.Ids().empty());
  for (const auto& id : table_.Ids()) {
    for (int lang = 0; lang < ld::kLanguageCount; ++lang) {
      EXPECT_FALSE(Raw(id, lang).empty()) << id << " has no " << ld::kLanguageCodes[static_cast<size_t>(lang)];
    }
  }
}

TEST_F(StringsTest, EveryTextTheGameAsksForExists) {
  // Kept by hand: an id that the game starts to ask for must be added here to be covered. An id in
  // the table but not in this list is not reported.
  std::vector<std::string> ids = {
      "settings_music", "settings_sound", "settings_language",
      "menu_full_screen", "menu_share", "menu_reset", "menu_save_load", "menu_settings", "menu_tutorial",
      "menu_more_games", "menu_exit",
      "button_okay", "button_accept", "button_cancel", "button_delete_all", "button_delete", "button_overwrite",
      "button_play_now",
      "info_fail_delete", "info_warning_reset", "info_warning_exit", "info_limit_item_max_count",
      "info_delete_all_misc", "info_delete_all_wings", "info_delete_all_animals", "info_delete_all_speech_bubbles",
      "info_delete_all_letters", "info_failed_search", "info_delete_save", "info_save_overwrite", "info_load_empty",
      "info_complete_picture_album", "info_complete_picture_game_folder", "info_complete_picture_pictures_folder",
      "info_complete_movie_album", "info_complete_movie_game_folder", "info_complete_movie_pictures_folder",
      "info_fail_movie", "info_failed_permission", "info_share_saved", "age_title",
      "tutorial_counter", "tutorial_text_11_album", "tutorial_text_11_game_folders",
      "tutorial_text_11_pictures_folder",
      "main_privacy_policy", "main_play", "main_subtitle", "main_game_name", "loading_caption", "review_text", "saveload_thousands_separator",
      "capture_recording", "capture_progress", "capture_share_hashtag", "age_enter"};
  // The names are numbered by language index, so a new language needs a new name here without any
  // edit to the list.
  for (int i = 0; i < ld::kLanguageCount; ++i) ids.push_back("language_name_" + std::to_string(i));
  for (int page = 1; page <= 11; ++page) {
    ids.push_back("tutorial_title_" + std::to_string(page));
    ids.push_back("tutorial_text_" + std::to_string(page) + "_1");
    // Page 11 has no second numbered text; its counterpart is the set of three tutorial_text_11
    // variants listed above.
    if (page < 11) ids.push_back("tutorial_text_" + std::to_string(page) + "_2");
  }
  for (const auto& id : ids) EXPECT_TRUE(table_.Has(id)) << id;
}

TEST_F(StringsTest, LineBreaksAndPlaceholdersMatchEnglish) {
  for (const auto& id : table_.Ids()) {
    const std::string english = Raw(id, ld::kEnglish);
    // Starts at 1 because column 0 is the English text being compared with.
    for (int lang = 1; lang < ld::kLanguageCount; ++lang) {
      const std::string text = Raw(id, lang);
      const auto code = ld::kLanguageCodes[static_cast<size_t>(lang)];
      // The layout depends on where lines end, so a translation may move a break within the text
      // but not add or lose one.
      EXPECT_EQ(CountOf(text, "\n"), CountOf(english, "\n")) << id << " " << code;
      EXPECT_EQ(Placeholders(text), Placeholders(english)) << id << " " << code;
    }
  }
}

TEST_F(StringsTest, LanguageNamesAreWrittenInTheirOwnScript) {
  struct Case {
    int language;
    const Script& letters;   // every letter of the name is of this script
    const Script& needs;     // and at least one is of this one
  };
  // Vietnamese is the one row with two different scripts: its name must be Latin throughout and
  // hold at least one marked letter. For the others both checks use the same script.
  const Case cases[] = {
      {ld::kEnglish, kLatin, kLatin},          {ld::kJapanese, kJapanese, kJapanese},
      {ld::kKorean, kHangul, kHangul},         {ld::kSimplifiedChinese, kHan, kHan},
      {ld::kTraditionalChinese, kHan, kHan},   {ld::kFrench, kLatin, kLatin},
      {ld::kGerman, kLatin, kLatin},           {ld::kSpanish, kLatin, kLatin},
      {ld::kPortuguese, kLatin, kLatin},       {ld::kRussian, kCyrillic, kCyrillic},
      {ld::kThai, kThai, kThai},               {ld::kVietnamese, kLatin, kVietnamese},
      {ld::kItalian, kLatin, kLatin},          {ld::kIndonesian, kLatin, kLatin},
  };
  // Collects each name once; if two languages had the same one, the set would end up smaller than
  // the language count.
  std::set<std::string> names;
  for (const auto& c : cases) {
    const std::string id = "language_name_" + std::to_string(c.language);
    for (int shown_in = 0; shown_in < ld::kLanguageCount; ++shown_in) {
      EXPECT_EQ(Raw(id, shown_in), Raw(id, c.language)) << id << ": the dropdown shows each name the same way";
    }
    const std::string name = Raw(id, c.language);
    names.insert(name);
    for (char32_t cp : Decode(name)) {
      if (Letter(cp)) {
        EXPECT_TRUE(In(cp, c.letters)) << id << " '" << name << "' has U+" << std::hex
                                       << static_cast<unsigned>(cp);
      }
    }
    // Also catches a name with no letters at all, which the loop above would let through.
    EXPECT_TRUE(HasAny(name, c.needs)) << id << " '" << name << "'";
  }
  EXPECT_EQ(names.size(), static_cast<size_t>(ld::kLanguageCount)) << "two languages share a name";
}

TEST_F(StringsTest, NonLatinLanguagesTranslateEveryText) {
  struct Case {
    int language;
    const Script& script;
  };
  // Both Chinese columns are only checked for Han characters here; telling the two written forms
  // apart is left to ChineseColumnsUseTheirOwnCharactersAndWords.
  const Case cases[] = {{ld::kJapanese, kJapanese},          {ld::kKorean, kHangul},
                        {ld::kSimplifiedChinese, kHan},      {ld::kTraditionalChinese, kHan},
                        {ld::kRussian, kCyrillic},           {ld::kThai, kThai}};
  for (const auto& id : table_.Ids()) {
    if (LanguageNeutral(id)) continue;
    for (const auto& c : cases) {
      // One character of the script is enough, so names and placeholders in Latin letters may stay
      // within a translated text.
      EXPECT_TRUE(HasAny(Raw(id, c.language), c.script))
          << id << " looks untranslated in " << ld::kLanguageCodes[static_cast<size_t>(c.language)] << ": "
          << Raw(id, c.language);
    }
  }
}

TEST_F(StringsTest, LatinLanguagesDoNotCopyTheEnglishText) {
  const int latin[] = {ld::kFrench, ld::kGerman,     ld::kSpanish, ld::kPortuguese,
                       ld::kVietnamese, ld::kItalian, ld::kIndonesian};
  for (const auto& id : table_.Ids()) {
    if (LanguageNeutral(id)) continue;
    for (int lang : latin) {
      // These languages share the Latin alphabet with English, so a script check could not reveal
      // a copied text; the whole texts are compared instead.
      EXPECT_NE(Raw(id, lang), Raw(id, ld::kEnglish))
          << id << " is English in " << ld::kLanguageCodes[static_cast<size_t>(lang)];
    }
  }
}

TEST_F(StringsTest, VietnameseKeepsItsDiacritics) {
  // Vietnamese without tone marks is hard to read; a sentence of it always has some.
  for (const auto& id : table_.Ids()) {
    // Fewer than two spaces in the English means at most two words. Such short labels are skipped,
    // because their Vietnamese may rightly have no marks.
    if (LanguageNeutral(id) || CountOf(Raw(id, ld::kEnglish), " ") < 2) continue;
    EXPECT_TRUE(HasAny(Raw(id, ld::kVietnamese), kVietnamese)) << id << ": " << Raw(id, ld::kVietnamese);
  }
}

TEST_F(StringsTest, JapaneseIsWrittenMostlyInKana) {
  // Young players read kana before kanji: whole-text kanji share stays small.
  for (const auto& id : table_.Ids()) {
    if (LanguageNeutral(id)) continue;
    // Latin letters, digits and punctuation outside these ranges add to neither count, so names
    // and placeholders do not shift the balance.
    int kana = 0, han = 0;
    for (char32_t cp : Decode(Raw(id, ld::kJapanese))) {
      kana += In(cp, kKana) ? 1 : 0;
      han += In(cp, kHan) ? 1 : 0;
    }
    // At most one kanji for every ten kana: 30 kana allow 3 kanji, 29 allow only 2. A text with a
    // kanji and no kana fails, and one with neither passes.
    EXPECT_LE(han * 10, kana) << id << ": " << Raw(id, ld::kJapanese);
  }
}

TEST_F(StringsTest, ChineseColumnsUseTheirOwnCharactersAndWords) {
  // Characters that differ between the two written forms, simplified then traditional.
  const std::u32string simplified =
      U"简体说语这个们为时发图选项设页动画长删档储载录视频钮击换颜请确认该无数点张边将应对开关种类层饰宠气话装"
      U"转变给让试败权检创夹册龄输谢评论帮戏乐读据达经过满没资业专东车门问间电网线红绿蓝黄裤链环脸妆头带标记会"
      U"还从来么儿几单双欢觉实现样侧萤览";
  const std::u32string traditional =
      U"簡體說語這個們為時發圖選項設頁動畫長刪檔儲載錄視頻鈕擊換顏請確認該無數點張邊將應對開關種類層飾寵氣話裝"
      U"轉變給讓試敗權檢創夾冊齡輸謝評論幫戲樂讀據達經過滿沒資業專東車門問間電網線紅綠藍黃褲鍊環臉妝頭帶標記會"
      U"還從來麼兒幾單雙歡覺實現樣側螢覽";
  // The loop uses one index for both strings, so unequal lengths must stop the test first.
  ASSERT_EQ(simplified.size(), traditional.size());
  // Mainland words that Taiwan says differently (video, folder, album, screen, settings, menu,
  // default, save, app), written in traditional characters as a plain conversion would leave them.
  const char* const mainland_words[] = {"視頻", "文件夾", "相冊", "屏幕", "設置", "菜單", "默認", "保存", "應用"};

  for (const auto& id : table_.Ids()) {
    if (LanguageNeutral(id)) continue;  // the dropdown writes 简体中文 and 繁體中文 in every column
    const auto hans = Decode(Raw(id, ld::kSimplifiedChinese));
    const auto hant = Decode(Raw(id, ld::kTraditionalChinese));
    for (size_t i = 0; i < simplified.size(); ++i) {
      // Each column is searched for the other column's form of every pair, so a text pasted into
      // the wrong column is caught by any listed character it contains.
      EXPECT_EQ(hans.find(traditional[i]), std::u32string::npos) << id << ": traditional character in zh-Hans";
      EXPECT_EQ(hant.find(simplified[i]), std::u32string::npos) << id << ": simplified character in zh-Hant";
    }
    // The character check cannot find these: 保存, for one, is written the same in both forms. They
    // are therefore looked for as whole words, and only in the traditional column.
    for (const char* word : mainland_words) {
      EXPECT_EQ(Raw(id, ld::kTraditionalChinese).find(word), std::string::npos)
          << id << ": zh-Hant uses the mainland word " << word;
    }
  }
}

TEST_F(StringsTest, QuotedLabelsMatchTheLabelsThemselves) {
  struct Case {
    const char* text;
    const char* quotes;  // the text names this one in every language
  };
  // When a label is renamed in some language, the text that quotes it has to change in the same
  // column.
  const Case cases[] = {
      {"tutorial_text_11_1", "menu_full_screen"},
      {"tutorial_title_10", "menu_save_load"},
      {"review_text", "main_game_name"},
  };
  for (const auto& c : cases) {
    for (int lang = 0; lang < ld::kLanguageCount; ++lang) {
      // The match is exact, including capitals and no-break spaces, so an inflected or differently
      // spaced quote fails.
      EXPECT_NE(Raw(c.text, lang).find(Raw(c.quotes, lang)), std::string::npos)
          << c.text << " in " << ld::kLanguageCodes[static_cast<size_t>(lang)] << " does not name " << c.quotes
          << " ('" << Raw(c.quotes, lang) << "')";
    }
  }
}

// The name is one word to the layout: its parts are joined by a no-break space wherever a text
// names it, so a line never ends between "Lumeo" and "Diru".
TEST_F(StringsTest, TheGamesNameIsNeverSplitAcrossLines) {
  // Languages that share a name add it once, which spares repeated searches.
  std::set<std::string> names;
  for (int lang = 0; lang < ld::kLanguageCount; ++lang) names.insert(Raw("main_game_name", lang));
  for (const std::string& name : names) {
    // The form to look for: a name joined by U+00A0 becomes the same name with a plain space,
    // where a line could break. It is searched for in every column, as a text may use another
    // language's spelling.
    const std::string breakable = WithPlainSpaces(name);
    if (breakable == name) continue;  // one word already
    for (const auto& id : table_.Ids())
      for (int lang = 0; lang < ld::kLanguageCount; ++lang)
        EXPECT_EQ(Raw(id, lang).find(breakable), std::string::npos)
            << id << " " << ld::kLanguageCodes[static_cast<size_t>(lang)] << " may break inside '" << breakable << "'";
  }
}

// The menu's title art spells the game's name as the texts of the languages it is shown for do.
TEST_F(StringsTest, TheTitleArtSpellsTheNameAsTheTexts) {
  // Indexed by the result of TitleOfLanguage, so this list and that function must change together.
  // Several languages can share one group.
  const char* const kTitleGroups[] = {"E", "J", "K", "CN", "TW", "S", "P", "R", "T", "V"};  // TitleOfLanguage order
  std::ifstream in(LD_SOURCE_DIR "/content/text.json");
  ASSERT_TRUE(in);
  const auto titles = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(titles.is_discarded());
  for (int lang = 0; lang < ld::kLanguageCount; ++lang) {
    const std::string group = kTitleGroups[ld::TitleOfLanguage(lang)];
    // Stays empty when no title has the group, and the comparison below then fails against the
    // name. If a group appears twice, the last entry counts.
    std::string art;
    for (const auto& t : titles["titles"])
      if (t["group"] == group) art = t["name"].get<std::string>();
    // The art is compared with plain spaces, since the no-break space in the texts matters only
    // for line breaking.
    EXPECT_EQ(art, WithPlainSpaces(Raw("main_game_name", lang))) << ld::kLanguageCodes[static_cast<size_t>(lang)] << ", title group " << group;
  }
}

TEST_F(StringsTest, DevicePlacesStayUntranslatedWhereTheLayoutPutsThem) {
  struct Case {
    const char* id;
    const char* place;
    bool at_end;  // after a blank line, closing the text
  };
  // tutorial_text_11_game_folders has two rows: the pictures folder must end its line, and the
  // movies folder must close the text. "{0}" is checked in its raw form; filled with 300 it gives
  // the "\n\n300" that the popup shows.
  const Case cases[] = {
      {"info_complete_picture_album", "\n\nLumeoDiru", true},
      {"info_complete_picture_game_folder", "\n\nLumeoDiru/Pictures", true},
      {"info_complete_picture_pictures_folder", "\n\nPictures", true},
      {"info_complete_movie_album", "\n\nLumeoDiru", true},
      {"info_complete_movie_game_folder", "\n\nLumeoDiru/Movies", true},
      {"info_complete_movie_pictures_folder", "\n\nPictures", true},
      {"info_share_saved", "\n\nLumeoDiru/Share", true},
      {"info_limit_item_max_count", "\n\n{0}", true},
      {"tutorial_text_11_album", "LumeoDiru", false},
      {"tutorial_text_11_game_folders", "LumeoDiru/Pictures\n", false},
      {"tutorial_text_11_game_folders", "LumeoDiru/Movies", true},
      {"tutorial_text_11_pictures_folder", "\n\nPictures", true},
  };
  for (const auto& c : cases) {
    for (int lang = 0; lang < ld::kLanguageCount; ++lang) {
      const std::string text = Raw(c.id, lang);
      const auto code = ld::kLanguageCodes[static_cast<size_t>(lang)];
      // ends_with also rejects anything added after the place, such as a full stop, which a plain
      // search would accept.
      if (c.at_end) {
        EXPECT_TRUE(text.ends_with(c.place)) << c.id << " " << code << ": " << text;
      } else {
        EXPECT_NE(text.find(c.place), std::string::npos) << c.id << " " << code << ": " << text;
      }
    }
  }
}

}  // namespace
