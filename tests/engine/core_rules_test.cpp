// Colour notation, language detection and date formats.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/color.h"
#include "engine/system/system.h"

namespace ld {
namespace {

TEST(HtmlColor, ParsesEveryNotation) {
  struct Case {
    const char* text;
    Color want;
  };
  const Case cases[] = {
      {"#FFF", {1, 1, 1, 1}},
      {"#f80", {1, 136 / 255.f, 0, 1}},
      {"#F808", {1, 136 / 255.f, 0, 136 / 255.f}},
      {"#3366CC", {0x33 / 255.f, 0x66 / 255.f, 0xCC / 255.f, 1}},
      {"#3366cc80", {0x33 / 255.f, 0x66 / 255.f, 0xCC / 255.f, 0x80 / 255.f}},
      {"red", {1, 0, 0, 1}},
      {"Black", {0, 0, 0, 1}},
      {"clear", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Color got;
    EXPECT_TRUE(ParseHtmlColor(c.text, got)) << c.text;
    EXPECT_EQ(got, c.want) << c.text;
  }
}

TEST(HtmlColor, RejectsMalformedTextAndYieldsOpaqueWhite) {
  for (const char* bad : {"", "#", "FFFFFF", "#FF", "#FFFFF", "#FFFFFFF", "#FFFFFFFFF", "#GG0000", " #FFF", "#FFF ",
                          "rainbow", "#12345g"}) {
    Color got{0.1f, 0.2f, 0.3f, 0.4f};
    EXPECT_FALSE(ParseHtmlColor(bad, got)) << '"' << bad << '"';
    EXPECT_EQ(got, Color::White()) << '"' << bad << '"';
  }
}

TEST(Language, LocaleNamesMapToTheGameLanguages) {
  struct Case {
    const char* locale;
    int index;
  };
  const Case cases[] = {
      {"en_US.UTF-8", 0}, {"ja_JP.UTF-8", 1}, {"ko_KR.UTF-8", 2}, {"ko", 2},         {"zh_CN.UTF-8", 3},
      {"zh_SG", 3},       {"zh-Hans", 3},     {"zh-Hans-HK", 3},  {"zh_TW.UTF-8", 4}, {"zh_HK", 4},
      {"zh_MO", 4},       {"zh-Hant", 4},     {"zh", 0},          {"zh.UTF-8", 0},    {"fr_CA", 5},
      {"de_AT", 6},       {"es_MX", 7},       {"pt_BR", 8},       {"ru_RU", 9},       {"th_TH", 10},
      {"vi_VN", 11},      {"it_IT", 12},      {"id_ID", 13},      {"ar_EG", 0},       {"", 0},
      {"C", 0},           {"sr@latin", 0},    {"de_DE@euro", 6},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageIndexOfLocale(c.locale), c.index) << c.locale;
}

TEST(Language, LinuxLocaleFollowsTheUsualVariables) {
  struct Case {
    const char *language, *lc_all, *lc_messages, *lang;
    const char* want;
  };
  const Case cases[] = {
      {"ko_KR:en", "", "", "en_US.UTF-8", "ko_KR"},
      {"", "th_TH.UTF-8", "de_DE.UTF-8", "en_US.UTF-8", "th_TH.UTF-8"},
      {"", "", "de_DE.UTF-8", "en_US.UTF-8", "de_DE.UTF-8"},
      {"", "", "", "zh_TW.UTF-8", "zh_TW.UTF-8"},
      {"fr_FR", "C", "", "", "en"},
      {"", "", "", "", "en"},
  };
  for (const Case& c : cases) {
    setenv("LANGUAGE", c.language, 1);
    setenv("LC_ALL", c.lc_all, 1);
    setenv("LC_MESSAGES", c.lc_messages, 1);
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(LinuxSystemLocale(), c.want);
  }
  for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
}

TEST(DateTime, FormatsTheGameFormats) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 4;
  t.tm_hour = 7;
  t.tm_min = 8;
  t.tm_sec = 9;
  EXPECT_EQ(FormatDateTime(t, "yyyy"), "2026");
  EXPECT_EQ(FormatDateTime(t, "yyyyMMddHHmmss"), "20260304070809");
  EXPECT_EQ(FormatDateTime(t, "yyyyMMddHHmmss") + ".png", "20260304070809.png");
}

}  // namespace
}  // namespace ld
