// Puts the capture components beside the game screen's controller: the GIF recorder, the share
// kit and the Android plugin bridge (wired into PC_Android).
#pragma once

namespace ld {

class GameObject;
class GameController;

void AttachCapture(GameObject& host, GameController& gc);

}  // namespace ld
