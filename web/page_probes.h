// What the page's own test asks the running game: where an object is, what a label says and the
// outfit on screen, so that it can tap and check as a player would. Exported to JavaScript as
// ld_web_where, ld_web_text and ld_web_outfit.
#pragma once

namespace ld {
class Engine;
class SdlBackend;
}

namespace ld::web {

void InstallProbes(Engine& engine, SdlBackend& backend);

}  // namespace ld::web
