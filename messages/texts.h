// The game's text table, loaded once from the content ("Text/strings"), and the lookup of a text in
// the language the interface is drawn in.
#pragma once

#include <string>
#include <string_view>

#include "messages/text_table.h"

namespace ld {

// The table; empty (every lookup "") when the content has none.
const TextTable& GameTexts();
// The text of `id` in the current interface language (Engine::uiLanguage), English where missing.
std::string Tr(std::string_view id);

}  // namespace ld
