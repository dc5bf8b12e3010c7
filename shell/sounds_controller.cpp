// Sound effects.
#include "shell/sounds_controller.h"

#include <iterator>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace ld {

void SoundsController::OnCreate() {
  auto players = gameObject().GetComponents<AudioSource>();
  AudioSource** fields[] = {&AS_Click, &AS_Play, &AS_Delete, &AS_Warning, &AS_Camera, &AS_Dice};
  for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = i < players.size() ? players[i] : nullptr;
}

namespace {
void Start(AudioSource* s) {
  if (s) s->Play();
}
}  // namespace

void SoundsController::PlayClick() { Start(AS_Click); }
void SoundsController::PlayGame() { Start(AS_Play); }
void SoundsController::PlayDelete() { Start(AS_Delete); }
void SoundsController::PlayWarning() { Start(AS_Warning); }
void SoundsController::PlayCamera() { Start(AS_Camera); }
void SoundsController::PlayDice() { Start(AS_Dice); }

GameObject& CreateSoundObject(Scene& scene, GameObject* parent) {
  GameObject& obj = scene.CreateObject("Sounds", parent);
  auto& res = Engine::Get().resources();
  const std::vector<std::string_view> clips = {"Sounds/Click",  "Sounds/Start",  "Sounds/Delete",
                                               "Sounds/Warning", "Sounds/Camera", "Sounds/Dice"};
  // The screen does not wait for its sounds: they are decoded while it opens, and one played
  // before it is ready starts when it is.
  for (std::string_view clip : clips) obj.AddComponent<AudioSource>().clip = res.LoadAudioInBackground(clip);
  obj.AddComponent<SoundsController>();
  return obj;
}

}  // namespace ld
