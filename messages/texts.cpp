// The game's text table.
#include "messages/texts.h"

#include "engine/engine.h"

namespace ld {

const TextTable& GameTexts() {
  static TextTable table;
  static const Engine* loaded_for = nullptr;
  Engine* engine = Engine::Current();
  if (engine && loaded_for != engine) {
    loaded_for = engine;
    if (auto j = engine->resources().LoadJson("Text/strings")) table.LoadFromJson(*j);
  }
  return table;
}

std::string Tr(std::string_view id) {
  Engine* engine = Engine::Current();
  return GameTexts().Get(id, engine ? engine->uiLanguage : 0);
}

}  // namespace ld
