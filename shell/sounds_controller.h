// The five sound effects of a screen. Its players are the audio sources of its object, in the
// order they were attached: click, start, delete, warning, camera. All follow the master volume.
#pragma once

#include "engine/audio/audio.h"
#include "engine/scene/object.h"

namespace ld {

class Scene;

class SoundsController : public Component {
 public:
  AudioSource* AS_Click = nullptr;
  AudioSource* AS_Play = nullptr;
  AudioSource* AS_Delete = nullptr;
  AudioSource* AS_Warning = nullptr;
  AudioSource* AS_Camera = nullptr;
  AudioSource* AS_Dice = nullptr;  // the dice of "Surprise me"

  // Each starts its clip from the beginning.
  void PlayClick();
  void PlayGame();
  void PlayDelete();
  void PlayWarning();
  void PlayCamera();
  void PlayDice();

 protected:
  void OnCreate() override;
};

// Creates a screen's sound object: five players with the clips "Sounds/Click", "Sounds/Start",
// "Sounds/Delete", "Sounds/Warning", "Sounds/Camera", and the controller.
GameObject& CreateSoundObject(Scene& scene, GameObject* parent = nullptr);

}  // namespace ld
