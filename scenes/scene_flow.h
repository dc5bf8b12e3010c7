// The game's scenes and the way through them: "01.Intro" once at start, then "02.Main" (the main
// menu), "03.Loading" and "04.Game"; leaving the game goes back through "03.Loading" to "02.Main".
#pragma once

namespace ld {

class Scene;
class SceneManager;

// The first scene the program opens.
inline constexpr const char* kFirstScene = "01.Intro";

// Registers the four scenes.
void RegisterAllScenes(SceneManager& scenes);

// The canvas every screen is laid out on, in canvas units.
inline constexpr float kCanvasW = 720, kCanvasH = 1280;

// Scene builders. Each builds its screen on the 720 x 1280 canvas. The intro holds the global-state
// object; the menu and the loading screen create one only when the program was started straight
// into them, so they can also be opened on their own.
void BuildIntroScene(Scene& scene);
void BuildMainScene(Scene& scene);
void BuildLoadingScene(Scene& scene);

}  // namespace ld
