// The text table loader: lookups, fallback to English, refused documents and Format.
#include "messages/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace {

using nlohmann::json;

json Codes() {
  json codes = json::array();
  for (auto code : ld::kLanguageCodes) codes.push_back(std::string(code));
  return codes;
}

// A row whose entry i is "<base>-<i>", with the listed entries left empty.
json Row(const std::string& base, const std::vector<int>& empty = {}) {
  json row = json::array();
  for (int i = 0; i < ld::kLanguageCount; ++i) row.push_back(base + "-" + std::to_string(i));
  for (int i : empty) row[static_cast<size_t>(i)] = "";
  return row;
}

class TextTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ld::log::SetEcho(false);
    sink_ = ld::log::AddSink([this](const ld::log::Line& line) { lines_.push_back(line); });
    doc_ = {{"languages", Codes()},
            {"texts", {{"greeting", Row("hello")}, {"partial", Row("part", {ld::kKorean, ld::kThai})}}}};
  }
  void TearDown() override { ld::log::RemoveSink(sink_); }

  int sink_ = 0;
  std::vector<ld::log::Line> lines_;
  json doc_;
  ld::TextTable table_;
};

TEST_F(TextTableTest, LooksUpEachLanguageAndFallsBackToEnglish) {
  ASSERT_TRUE(table_.LoadFromJson(doc_));
  EXPECT_EQ(table_.Get("greeting", ld::kJapanese), "hello-1");
  EXPECT_EQ(table_.Get("greeting", ld::kIndonesian), "hello-13");

  struct Case {
    const char* id;
    int language;
    const char* expected;
  };
  const Case cases[] = {
      {"greeting", -1, "hello-0"},  {"greeting", 14, "hello-0"}, {"greeting", 1000, "hello-0"},
      {"partial", ld::kKorean, "part-0"}, {"partial", ld::kThai, "part-0"}, {"partial", ld::kGerman, "part-6"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(table_.Get(c.id, c.language), c.expected) << c.id << " language " << c.language;
  }
  EXPECT_TRUE(lines_.empty());
}

TEST_F(TextTableTest, UnknownIdGivesEmptyTextAndOneWarning) {
  ASSERT_TRUE(table_.LoadFromJson(doc_));
  EXPECT_FALSE(table_.Has("farewell"));
  EXPECT_EQ(table_.Get("farewell", ld::kEnglish), "");
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_EQ(lines_[0].level, ld::log::Level::Warning);
  EXPECT_EQ(lines_[0].prefix, "text");
  EXPECT_NE(lines_[0].text.find("farewell"), std::string::npos);
}

TEST_F(TextTableTest, RefusedDocumentKeepsThePreviousTable) {
  ASSERT_TRUE(table_.LoadFromJson(doc_));

  struct Case {
    const char* what;
    json doc;
  };
  json short_languages = Codes();
  short_languages.erase(short_languages.size() - 1);
  json swapped_languages = Codes();
  std::swap(swapped_languages[3], swapped_languages[4]);
  json short_row = Row("x");
  short_row.erase(short_row.size() - 1);
  json number_entry = Row("x");
  number_entry[2] = 7;

  const Case cases[] = {
      {"not an object", json::array()},
      {"no languages", {{"texts", json::object()}}},
      {"13 languages", {{"languages", short_languages}, {"texts", json::object()}}},
      {"Chinese columns swapped", {{"languages", swapped_languages}, {"texts", json::object()}}},
      {"no texts", {{"languages", Codes()}}},
      {"row of 13", {{"languages", Codes()}, {"texts", {{"other", Row("y")}, {"x", short_row}}}}},
      {"entry not a string", {{"languages", Codes()}, {"texts", {{"x", number_entry}}}}},
  };
  for (const auto& c : cases) {
    lines_.clear();
    EXPECT_FALSE(table_.LoadFromJson(c.doc)) << c.what;
    EXPECT_EQ(lines_.size(), 1u) << c.what;
    EXPECT_EQ(table_.Get("greeting", ld::kFrench), "hello-5") << c.what;
    EXPECT_FALSE(table_.Has("other")) << c.what;
  }
}

TEST_F(TextTableTest, FileThatCannotBeReadKeepsThePreviousTable) {
  ASSERT_TRUE(table_.LoadFromJson(doc_));
  const auto dir = std::filesystem::temp_directory_path() / "ld_text_table_test";
  std::filesystem::create_directories(dir);
  const auto broken = dir / "broken.json";
  std::ofstream(broken) << "{\"languages\": [";

  for (const auto& path : {dir / "missing.json", broken}) {
    lines_.clear();
    EXPECT_FALSE(table_.LoadFromFile(path)) << path;
    ASSERT_EQ(lines_.size(), 1u) << path;
    EXPECT_EQ(lines_[0].prefix, "text");
    EXPECT_EQ(table_.Get("greeting", ld::kEnglish), "hello-0");
  }

  const auto good = dir / "good.json";
  std::ofstream(good) << doc_.dump();
  EXPECT_TRUE(table_.LoadFromFile(good));
  std::filesystem::remove_all(dir);
}

TEST(FormatTest, ReplacesEveryPlaceholder) {
  struct Case {
    const char* text;
    int value;
    const char* expected;
  };
  const Case cases[] = {
      {"Maximum number of items has been reached.\n\n{0}", 300, "Maximum number of items has been reached.\n\n300"},
      {"{0} / 11", 7, "7 / 11"},
      {"{0} %", 0, "0 %"},
      {"{0}{0}", -5, "-5-5"},
      {"no number", 3, "no number"},
      {"{1} and {0", 3, "{1} and {0"},
      {"", 1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ld::Format(c.text, c.value), c.expected) << c.text;
}

}  // namespace
