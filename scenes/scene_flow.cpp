// The registry of the game's scenes, with what an asynchronous load of each reads up front.
#include "scenes/scene_flow.h"

#include <string>
#include <vector>

#include "catalogue/naming.h"
#include "engine/scene/scene.h"
#include "scenes/game_scene.h"

namespace ld {
namespace {

std::vector<std::string> MainScenePreload() {
  std::vector<std::string> list = {"sprite:UI/Menu/Background",      "sprite:UI/Menu/ButtonPlay",
                                   "sprite:UI/Menu/ButtonReview",    "sprite:UI/Menu/ButtonExit",
                                   "sprite:UI/Menu/ButtonOtherGames", "sprite:UI/Menu/ButtonPrivacy"};
  for (const char* t : {"TitleE", "TitleJ", "TitleK", "TitleCN", "TitleTW", "TitleS", "TitleP", "TitleR", "TitleT", "TitleV"})
    list.push_back(std::string("sprite:UI/Title/") + t);
  for (int n = 1; n <= 5; ++n) list.push_back("sprite:UI/Menu/Promo" + std::to_string(n));
  return list;
}

// The game screen's heavy reads: its atlases, the 26 catalogue tables, the count and layout tables,
// the body art and its music. Read while the loading bar runs, they are cached when the screen is
// built, so the frame that opens the game does not stall on them. A load reads 8 of them a frame;
// the atlases are the big ones, so each goes with 7 small tables to spread them over the frames.
std::vector<std::string> GameScenePreload() {
  std::vector<std::string> small = {std::string("json:") + paths::kItemCount, "json:Data/Layout", "sprite:UI/Body/Skin",
                                    "sprite:UI/Body/Line"};
  for (char letter = 'A'; letter <= 'Z'; ++letter) small.push_back("json:" + paths::Catalogue(letter));
  small.push_back("audio:Music/Game");
  std::vector<std::string> list;
  size_t next = 0;
  for (const char* atlas : {"Atlas/SA_UI", "Atlas/SA_S", "Atlas/SA_T", "Atlas/SA_U", "Atlas/SA_W"}) {
    list.push_back(std::string("atlas:") + atlas);
    for (int n = 0; n < 7 && next < small.size(); ++n) list.push_back(small[next++]);
  }
  list.insert(list.end(), small.begin() + static_cast<std::ptrdiff_t>(next), small.end());
  return list;
}

}  // namespace

void RegisterAllScenes(SceneManager& scenes) {
  scenes.Register("01.Intro", BuildIntroScene,
                  {"sprite:UI/Intro/Background", "anim:UI/Intro/Logo", "audio:Music/Main"});
  scenes.Register("02.Main", BuildMainScene, MainScenePreload());
  scenes.Register("03.Loading", BuildLoadingScene, {"sprite:UI/Loading/Background", "sprite:UI/Loading/BarBack",
                                                    "sprite:UI/Loading/BarFill", "sprite:UI/Loading/Icon"});
  // The game screen as the game scene registers it, with what its asynchronous load reads first.
  RegisterGameScene(scenes);
  scenes.Register("04.Game", BuildGameScene, GameScenePreload());
}

}  // namespace ld
