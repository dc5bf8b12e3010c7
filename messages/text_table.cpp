// Loading and lookup of the localized text table.
#include "messages/text_table.h"

#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace ld {
namespace {

constexpr std::string_view kLogPrefix = "text";

const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace

bool TextTable::LoadFromJson(const nlohmann::json& document) {
  auto refuse = [](std::string_view why) {
    log::Warn(kLogPrefix, std::string("string table refused: ") + std::string(why));
    return false;
  };

  if (!document.is_object()) return refuse("the document is not an object");

  const auto languages = document.find("languages");
  if (languages == document.end() || !languages->is_array() || languages->size() != kLanguageCount) {
    return refuse("\"languages\" must list 14 language codes");
  }
  for (int i = 0; i < kLanguageCount; ++i) {
    const auto& code = (*languages)[static_cast<size_t>(i)];
    if (!code.is_string() || code.get_ref<const std::string&>() != kLanguageCodes[static_cast<size_t>(i)]) {
      return refuse("\"languages\" entry " + std::to_string(i) + " must be \"" +
                    std::string(kLanguageCodes[static_cast<size_t>(i)]) + "\"");
    }
  }

  const auto texts = document.find("texts");
  if (texts == document.end() || !texts->is_object()) return refuse("\"texts\" must be an object");

  // Build aside, so a bad row leaves the table as it was.
  std::map<std::string, Row, std::less<>> rows;
  for (const auto& [id, entries] : texts->items()) {
    if (!entries.is_array() || entries.size() != kLanguageCount) {
      return refuse("text '" + id + "' must have 14 entries");
    }
    Row row;
    for (int i = 0; i < kLanguageCount; ++i) {
      const auto& entry = entries[static_cast<size_t>(i)];
      if (!entry.is_string()) return refuse("text '" + id + "' entry " + std::to_string(i) + " is not a string");
      row[static_cast<size_t>(i)] = entry.get<std::string>();
    }
    rows.emplace(id, std::move(row));
  }

  rows_ = std::move(rows);
  return true;
}

bool TextTable::LoadFromFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::Warn(kLogPrefix, "cannot open string table " + path.string());
    return false;
  }
  const nlohmann::json document = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) {
    log::Warn(kLogPrefix, "string table " + path.string() + " is not valid JSON");
    return false;
  }
  return LoadFromJson(document);
}

const std::string& TextTable::Get(std::string_view id, int language) const {
  const auto it = rows_.find(id);
  if (it == rows_.end()) {
    log::Warn(kLogPrefix, "unknown text id '" + std::string(id) + "'");
    return EmptyText();
  }
  const Row& row = it->second;
  if (language < 0 || language >= kLanguageCount) return row[kEnglish];
  const std::string& text = row[static_cast<size_t>(language)];
  return text.empty() ? row[kEnglish] : text;
}

bool TextTable::Has(std::string_view id) const { return rows_.find(id) != rows_.end(); }

std::vector<std::string> TextTable::Ids() const {
  std::vector<std::string> ids;
  ids.reserve(rows_.size());
  for (const auto& entry : rows_) ids.push_back(entry.first);
  return ids;
}

std::string Format(std::string_view text, int value) { return Format(text, std::to_string(value)); }

std::string Format(std::string_view text, std::string_view value) {
  constexpr std::string_view kPlaceholder = "{0}";
  std::string out;
  out.reserve(text.size() + value.size());
  size_t start = 0;
  for (size_t at = text.find(kPlaceholder); at != std::string_view::npos; at = text.find(kPlaceholder, start)) {
    out.append(text.substr(start, at - start));
    out.append(value);
    start = at + kPlaceholder.size();
  }
  out.append(text.substr(start));
  return out;
}

}  // namespace ld
