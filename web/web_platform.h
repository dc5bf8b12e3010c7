// The browser's side of the platform: saves copied to the browser's lasting storage, pictures and
// GIF files offered as downloads (or to the system's share sheet). Links need nothing here: SDL
// opens them in a new tab, after the grown-up check like everywhere else.
#pragma once

namespace ld {
class Engine;
class SdlBackend;
}

namespace ld::web {

// Puts the browser's services in place for `engine`; call once, before the first scene.
void InstallPlatform(Engine& engine, SdlBackend& backend);

// What the page's own test asks the running game (page_probes.cpp): where an object is, what a
// label says and the outfit on screen, exported as ld_web_where, ld_web_text and ld_web_outfit.
// InstallPlatform installs them.
void InstallProbes(Engine& engine, SdlBackend& backend);

}  // namespace ld::web
