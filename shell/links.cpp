// The link table of the content.
#include "shell/links.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace ld::links {
namespace {

// The entry `id` of the table, or nullptr.
const nlohmann::json* Entry(std::string_view id) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  auto table = engine->resources().LoadJson("Data/Links");
  if (!table || !table->contains("links") || !(*table)["links"].is_array()) return nullptr;
  for (const auto& e : (*table)["links"])
    if (e.is_object() && e.value("id", "") == id) return &e;
  return nullptr;
}

const char* StoreName(int market) {
  switch (market) {
    case 0: return "google_play";
    case 1: return "one_store";
    case 2: return "app_store";
    default: return nullptr;
  }
}

}  // namespace

std::string Url(std::string_view id) {
  const nlohmann::json* e = Entry(id);
  if (!e || !(*e).contains("url") || !(*e)["url"].is_string()) return {};
  return (*e)["url"].get<std::string>();
}

bool IsPlaceholder(std::string_view id) {
  const nlohmann::json* e = Entry(id);
  return !e || e->value("placeholder", false);
}

std::string PrivacyPolicy() { return Url("privacy_policy"); }

std::string ThisGame(int market) {
  if (market != 0 && market != 2) return {};
  return Url(std::string("this_game_") + StoreName(market));
}

std::string OtherGames(int market) {
  const char* store = StoreName(market);
  return store ? Url(std::string("other_games_") + store) : std::string();
}

std::string GamePage(int market, int n) {
  if (n < 1 || n > 5 || (market != 0 && market != 2)) return {};
  return Url("game" + std::to_string(n) + "_" + StoreName(market));
}

}  // namespace ld::links
