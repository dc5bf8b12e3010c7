// The game scene "04.Game".
#pragma once

namespace ld {

class Scene;
class SceneManager;

// Builds the dress-up screen into `scene`. When no global state exists yet (the game started
// straight into this scene), it creates the global-state object first.
void BuildGameScene(Scene& scene);
// Registers "04.Game".
void RegisterGameScene(SceneManager& scenes);

}  // namespace ld
