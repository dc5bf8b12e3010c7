// Resource loading: missing content is nothing plus one log line, caching, release of unused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "support/engine_fixture.h"

namespace ld {
namespace {

using testing::EngineTest;

class ResourcesTest : public EngineTest {
 protected:
  Resources& res() { return engine->resources(); }
  size_t MissingLines(const std::string& path) {
    size_t n = 0;
    for (auto& l : backend.logLines)
      if (l.prefix == "resources" && l.text.find(path) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(ResourcesTest, MissingResourcesLoadAsNothingAndLogOncePerPath) {
  EXPECT_EQ(res().LoadSprite("Images/A/A9990"), nullptr);
  EXPECT_EQ(res().LoadSprite("Images/A/A9990"), nullptr);
  EXPECT_EQ(res().LoadAnimator("ImagesAni/B/B0011"), nullptr);
  EXPECT_EQ(res().LoadAtlas("Atlas/SA_S"), nullptr);
  EXPECT_EQ(res().LoadAudio("Music/Main"), nullptr);
  EXPECT_EQ(res().LoadTemplate("Prefab/Image_Pet"), nullptr);
  EXPECT_EQ(res().LoadJson("Data/DataA"), nullptr);
  EXPECT_EQ(MissingLines("Images/A/A9990"), 1u);
  for (const char* p : {"ImagesAni/B/B0011", "Atlas/SA_S", "Music/Main", "Prefab/Image_Pet", "Data/DataA"})
    EXPECT_EQ(MissingLines(p), 1u) << p;
  // A presence test is quiet.
  EXPECT_FALSE(res().HasSprite("Images/E/E0000O"));
  EXPECT_EQ(MissingLines("E0000O"), 0u);
}

TEST_F(ResourcesTest, LoadedArtIsSharedAndNotReadAgain) {
  AddSprite("Images/A/A0000", 64, 32);
  auto a = res().LoadSprite("Images/A/A0000");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name, "A0000");
  EXPECT_EQ(a->w, 64);
  EXPECT_EQ(a->h, 32);
  int64_t reads = res().fileReads();
  EXPECT_EQ(res().LoadSprite("Images/A/A0000"), a);
  EXPECT_EQ(res().fileReads(), reads);
}

TEST_F(ResourcesTest, UnloadUnusedKeepsWhatIsHeld) {
  AddSprite("Images/A/A0000");
  AddSprite("Images/A/A0010");
  auto held = res().LoadSprite("Images/A/A0000");
  res().LoadSprite("Images/A/A0010");
  EXPECT_EQ(res().UnloadUnused(), 2u);  // the free sprite and its texture
  int64_t reads = res().fileReads();
  EXPECT_EQ(res().LoadSprite("Images/A/A0000"), held);
  EXPECT_EQ(res().fileReads(), reads);
  res().LoadSprite("Images/A/A0010");
  EXPECT_EQ(res().fileReads(), reads + 1);
}

TEST_F(ResourcesTest, AtlasSpritesComeBackAsRenamableClones) {
  AddSprite("Atlas/SA_S_page", 256, 256);
  AddContent("Atlas/SA_S.atlas.json", R"({"image": "SA_S_page.png", "sprites": {"S0000": [0, 0, 64, 64], "S0010": [64, 0, 32, 48]}})");
  auto atlas = res().LoadAtlas("Atlas/SA_S");
  ASSERT_TRUE(atlas);
  auto s = atlas->GetSprite("S0010");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->name, "S0010(Clone)");
  EXPECT_EQ(s->x, 64);
  EXPECT_EQ(s->h, 48);
  s->name = "S0010";
  EXPECT_EQ(atlas->GetSprite("S0010")->name, "S0010(Clone)");  // the atlas' own sprite is untouched
  EXPECT_EQ(atlas->GetSprite("S9990"), nullptr);
}

TEST_F(ResourcesTest, AnimatorShowsFramesNamedByTheirDigit) {
  for (int f = 1; f <= 3; ++f) AddSprite("ImagesAni/B/B000" + std::to_string(f) + "_f");
  AddContent("ImagesAni/B/B0001.anim.json", R"({"fps": 10, "frames": [
      {"name": "B0001", "file": "B0001_f.png"}, {"name": "B0002", "file": "B0002_f.png"},
      {"name": "B0003", "file": "B0003_f.png"}, {"name": "gone", "file": "nope.png"}]})");
  auto ctrl = res().LoadAnimator("ImagesAni/B/B0001");
  ASSERT_TRUE(ctrl);
  EXPECT_EQ(ctrl->name, "B0001");
  EXPECT_EQ(ctrl->frames.size(), 3u);
  GameObject& eye = scene().CreateObject("eye");
  Image& img = eye.AddComponent<Image>();
  Animator& anim = eye.AddComponent<Animator>();
  anim.SetController(ctrl);
  EXPECT_EQ(img.spriteName(), "B0001");
  backend.frameSeconds = 0.1;
  Step(2);
  EXPECT_EQ(img.spriteName(), "B0003");
  Step();
  EXPECT_EQ(img.spriteName(), "B0001");  // loops
  engine->time().timeScale = 0;
  Step(5);
  EXPECT_EQ(img.spriteName(), "B0001");
  EXPECT_EQ(anim.controllerName(), "B0001");
}

// Content that arrives while the game runs: what is on its way loads empty and is filled in place.
class ArrivingContentTest : public ResourcesTest {
 protected:
  std::set<std::string> onTheWay;  // files, relative to the content folder
  void SetUp() override {
    ResourcesTest::SetUp();
    res().arriving = [this](const std::filesystem::path& file) {
      std::error_code ec;
      return onTheWay.count(file.lexically_relative(content).generic_string()) && !std::filesystem::exists(file, ec);
    };
  }
};

TEST_F(ArrivingContentTest, ASpriteOnItsWayShowsOnceItIsInAndOneThatNeverComesIsMissing) {
  onTheWay = {"Images/A/A0010.png", "Images/A/A0020.png"};
  EXPECT_TRUE(res().HasSprite("Images/A/A0010"));
  EXPECT_FALSE(res().HasSprite("Images/A/A0030"));
  auto sprite = res().LoadSprite("Images/A/A0010");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->name, "A0010");  // what a save reads back is right at once
  EXPECT_FALSE(sprite->texture);
  GameObject& slot = scene().CreateObject("slot");
  Image& img = slot.AddComponent<Image>();
  img.sprite = sprite;
  auto never = res().LoadSprite("Images/A/A0020");
  EXPECT_EQ(res().awaitingCount(), 2u);

  res().ContentArrived();  // other content came, not these
  EXPECT_FALSE(sprite->texture);
  AddSprite("Images/A/A0010", 64, 32);
  onTheWay.erase("Images/A/A0020.png");  // its package came without it
  res().ContentArrived();
  ASSERT_TRUE(img.sprite && img.sprite->texture);
  EXPECT_EQ(img.sprite->w, 64);
  EXPECT_EQ(img.sprite->h, 32);
  EXPECT_EQ(res().LoadSprite("Images/A/A0010"), sprite);
  EXPECT_FALSE(never->texture);
  EXPECT_EQ(MissingLines("Images/A/A0010"), 0u);
  EXPECT_EQ(MissingLines("Images/A/A0020"), 1u);
  EXPECT_EQ(res().awaitingCount(), 0u);
}

TEST_F(ArrivingContentTest, AnAnimationOnItsWayPlaysOnceItsTableAndEveryFrameAreIn) {
  // One whose table is on its way, one whose table is here but not all of its frames.
  onTheWay = {"ImagesAni/B/B0011.anim.json", "ImagesAni/B/B0011_1.png", "ImagesAni/B/B0011_2.png",
              "ImagesAni/B/B0021_2.png"};
  auto table_of = [](const std::string& code) {
    return R"({"fps": 10, "frames": [{"name": "a", "file": ")" + code + R"(_1.png"}, {"name": "b", "file": ")" + code +
           R"(_2.png"}]})";
  };
  AddContent("ImagesAni/B/B0021.anim.json", table_of("B0021"));
  AddSprite("ImagesAni/B/B0021_1");
  EXPECT_TRUE(res().HasAnimator("ImagesAni/B/B0011"));
  auto first = res().LoadAnimator("ImagesAni/B/B0011");
  auto second = res().LoadAnimator("ImagesAni/B/B0021");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->name, "B0011");
  EXPECT_TRUE(first->frames.empty());
  EXPECT_TRUE(second->frames.empty());  // never half an animation
  GameObject& eye = scene().CreateObject("eye");
  Image& img = eye.AddComponent<Image>();
  eye.AddComponent<Animator>().SetController(first);
  backend.frameSeconds = 0.1;
  Step();
  EXPECT_FALSE(img.sprite);

  AddContent("ImagesAni/B/B0011.anim.json", table_of("B0011"));
  AddSprite("ImagesAni/B/B0011_1");
  res().ContentArrived();
  EXPECT_TRUE(first->frames.empty());  // one frame still on its way
  AddSprite("ImagesAni/B/B0011_2");
  AddSprite("ImagesAni/B/B0021_2");
  res().ContentArrived();
  ASSERT_EQ(first->frames.size(), 2u);
  EXPECT_EQ(second->frames.size(), 2u);
  Step();
  EXPECT_TRUE(img.sprite && img.sprite->texture);
  EXPECT_EQ(res().awaitingCount(), 0u);
  EXPECT_EQ(MissingLines("B0011"), 0u);
}

TEST_F(ArrivingContentTest, AnAtlasOnItsWayIsNothingWithoutAWordUntilItIsInAndOneThatNeverComesIsMissing) {
  // One whose table is on its way, one whose table is here but not its page, one that never comes.
  onTheWay = {"Atlas/SA_S.atlas.json", "Atlas/SA_S_page.png", "Atlas/SA_T_page.png", "Atlas/SA_U.atlas.json"};
  const std::string table = R"({"image": "SA_X_page.png", "sprites": {"X0000": [0, 0, 64, 64]}})";
  auto table_of = [&table](const std::string& letter) {
    std::string t = table;
    t.replace(t.find("SA_X"), 4, "SA_" + letter);
    return t;
  };
  AddContent("Atlas/SA_T.atlas.json", table_of("T"));
  for (const char* path : {"Atlas/SA_S", "Atlas/SA_T", "Atlas/SA_U"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(res().LoadAtlas(path));
    EXPECT_FALSE(res().LoadAtlas(path));  // asked again, as those who want it do every frame
    EXPECT_EQ(MissingLines(path), 0u);
  }

  AddContent("Atlas/SA_S.atlas.json", table_of("S"));
  AddSprite("Atlas/SA_S_page", 64, 64);
  AddSprite("Atlas/SA_T_page", 64, 64);
  onTheWay.clear();  // the package came, without SA_U
  res().ContentArrived();
  for (const char* path : {"Atlas/SA_S", "Atlas/SA_T"}) {
    SCOPED_TRACE(path);
    auto atlas = res().LoadAtlas(path);
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->GetSprite("X0000"));
    EXPECT_EQ(MissingLines(path), 0u);
  }
  EXPECT_FALSE(res().LoadAtlas("Atlas/SA_U"));
  EXPECT_EQ(MissingLines("Atlas/SA_U"), 1u);
}

// A QOI header of w x h: "qoif", then width and height big-endian, 4 channels, sRGB.
std::string QoiOfSize(int w, int h) {
  std::string s("qoif");
  for (int v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
  return s + std::string("\x04\x00", 2);
}

TEST_F(ResourcesTest, PicturesAreQoiOrPngAndQoiWinsWhenBothExist) {
  struct Case {
    const char* stem;
    std::string qoi, png;  // file contents; empty for no file
    int width;             // 0: no sprite
  };
  const std::vector<Case> cases = {
      {"Images/A/OnlyPng", "", testing::PngOfSize(12, 5), 12},
      {"Images/A/OnlyQoi", QoiOfSize(30, 7), "", 30},
      {"Images/A/Both", QoiOfSize(40, 9), testing::PngOfSize(20, 9), 40},
      {"Images/A/CutShort", "qoif\x01", "", 0},
      {"Images/A/Neither", "", "", 0},
      {"Images/A/NoPicture", "GIF89a but not a picture", "", 0},
  };
  for (const Case& c : cases) {
    if (!c.qoi.empty()) AddContent(std::string(c.stem) + ".qoi", c.qoi);
    if (!c.png.empty()) AddContent(std::string(c.stem) + ".png", c.png);
    auto sprite = res().LoadSprite(c.stem);
    if (c.width == 0) {
      EXPECT_EQ(sprite, nullptr) << c.stem;
      EXPECT_EQ(MissingLines(c.stem), 1u) << c.stem;
    } else {
      ASSERT_NE(sprite, nullptr) << c.stem;
      EXPECT_EQ(sprite->w, c.width) << c.stem;
      EXPECT_TRUE(res().HasSprite(c.stem)) << c.stem;
    }
  }
  // Frames and atlas pages name their file, extension included.
  AddContent("ImagesAni/B/B0011_1.qoi", QoiOfSize(8, 8));
  AddContent("ImagesAni/B/B0011.anim.json", R"({"frames": [{"name": "B0011", "file": "B0011_1.qoi"}]})");
  auto ctrl = res().LoadAnimator("ImagesAni/B/B0011");
  ASSERT_TRUE(ctrl);
  ASSERT_EQ(ctrl->frames.size(), 1u);
  EXPECT_EQ(ctrl->frames[0]->w, 8);
}

// How many times the backend decoded each picture file, by file name.
std::map<std::string, int> DecodeCounts(const HeadlessBackend& b) {
  std::map<std::string, int> n;
  for (const auto& f : b.DecodedFiles()) ++n[f.filename().string()];
  return n;
}

TEST_F(ResourcesTest, AStreamedAnimationShowsItsFirstFrameThenAllOfThemInOrder) {
  backend.streamAnimationFrames = true;
  for (int f = 1; f <= 2; ++f) AddSprite("ImagesAni/B/B000" + std::to_string(f) + "_f");
  AddContent("ImagesAni/B/B0003_f.png", "not a picture");
  AddContent("ImagesAni/B/B0001.anim.json", R"({"fps": 10, "frames": [
      {"name": "B0001", "file": "B0001_f.png"}, {"name": "B0002", "file": "B0002_f.png"},
      {"name": "B0003", "file": "B0003_f.png"}, {"name": "B0001", "file": "B0001_f.png"}]})");
  auto ctrl = res().LoadAnimator("ImagesAni/B/B0001");
  ASSERT_TRUE(ctrl);
  ASSERT_EQ(ctrl->frames.size(), 1u);
  GameObject& eye = scene().CreateObject("eye");
  Image& img = eye.AddComponent<Image>();
  eye.AddComponent<Animator>().SetController(ctrl);
  EXPECT_EQ(img.spriteName(), "B0001");

  res().FinishDecoding();
  std::vector<std::string> names;
  for (auto& f : ctrl->frames) names.push_back(f->name);
  EXPECT_EQ(names, (std::vector<std::string>{"B0001", "B0002", "B0001"}));  // the broken frame left out
  EXPECT_EQ(MissingLines("ImagesAni/B/B0001/B0003"), 1u);
  // Every file decoded once: the repeated frame shares its picture, the broken one is not retried.
  EXPECT_EQ(DecodeCounts(backend), (std::map<std::string, int>{{"B0001_f.png", 1}, {"B0002_f.png", 1}, {"B0003_f.png", 1}}));
  backend.frameSeconds = 0.1;
  Step();
  EXPECT_EQ(img.spriteName(), "B0002");
  EXPECT_FALSE(res().decoding());
}

TEST_F(ResourcesTest, PicturesDecodedAheadAreTakenWithoutDecodingAgain) {
  AddSprite("Images/E/E0010B", 16, 16);
  AddSprite("ImagesAni/F/F0011_1");
  AddSprite("ImagesAni/F/F0011_2");
  AddContent("ImagesAni/F/F0011B.anim.json",
             R"({"frames": [{"name": "F0011B", "file": "F0011_1.png"}, {"name": "F0012B", "file": "F0011_2.png"}]})");
  res().DecodeAhead({"Images/E/E0010B", "ImagesAni/F/F0011B", "Images/E/E0020B"});
  Step();  // the engine takes in what is ready each frame
  res().FinishDecoding();
  const int64_t reads = res().fileReads();
  auto sprite = res().LoadSprite("Images/E/E0010B");
  auto ctrl = res().LoadAnimator("ImagesAni/F/F0011B");
  ASSERT_TRUE(sprite && ctrl);
  EXPECT_EQ(sprite->w, 16);
  EXPECT_EQ(ctrl->frames.size(), 2u);
  EXPECT_EQ(res().fileReads(), reads + 1);  // only the controller's table
  EXPECT_EQ(DecodeCounts(backend), (std::map<std::string, int>{{"E0010B.png", 1}, {"F0011_1.png", 1}, {"F0011_2.png", 1}}));
  EXPECT_EQ(MissingLines("E0020B"), 0u);  // a guess that missed is no fault
  // Pictures decoded ahead and never used are let go with everything else unused.
  sprite.reset();
  ctrl.reset();
  res().DecodeAhead({"Images/E/E0030B"});
  AddSprite("Images/E/E0030B");
  res().DecodeAhead({"Images/E/E0030B"});
  res().UnloadUnused();
  EXPECT_EQ(res().cachedCount(), 0u);
}

TEST_F(ResourcesTest, APictureThatCannotBeDecodedIsTriedOnce) {
  for (int f = 1; f <= 2; ++f) AddSprite("ImagesAni/B/B001" + std::to_string(f) + "_f");
  AddContent("ImagesAni/B/B0013_f.png", "not a picture");
  AddContent("ImagesAni/B/B0011.anim.json", R"({"frames": [
      {"name": "B0011", "file": "B0011_f.png"}, {"name": "B0013", "file": "B0013_f.png"},
      {"name": "B0012", "file": "B0012_f.png"}]})");
  auto ctrl = res().LoadAnimator("ImagesAni/B/B0011");
  ASSERT_TRUE(ctrl);
  EXPECT_EQ(ctrl->frames.size(), 2u);
  AddContent("Images/A/A0010.png", "not a picture either");
  EXPECT_EQ(res().LoadSprite("Images/A/A0010"), nullptr);
  EXPECT_EQ(res().LoadSprite("Images/A/A0010"), nullptr);
  EXPECT_EQ(DecodeCounts(backend)["B0013_f.png"], 1);
  EXPECT_EQ(DecodeCounts(backend)["A0010.png"], 1);
  EXPECT_EQ(MissingLines("Images/A/A0010"), 1u);
}

TEST_F(ResourcesTest, UnusedPicturesBeyondTheBudgetGoLeastRecentlyUsedFirst) {
  const size_t picture = 100 * 100 * 4;
  res().unusedPictureBudget = 3 * picture;
  for (const char* p : {"Images/A/A0000", "Images/A/A0010", "Images/A/A0020", "Images/A/A0030", "Images/A/A0040",
                        "Images/A/A0050", "Images/A/Held"})
    AddSprite(p, 100, 100);
  for (int f = 1; f <= 2; ++f) AddSprite("ImagesAni/B/B000" + std::to_string(f) + "_f", 100, 100);
  AddContent("ImagesAni/B/B0001.anim.json",
             R"({"frames": [{"name": "B0001", "file": "B0001_f.png"}, {"name": "B0002", "file": "B0002_f.png"}]})");
  // Oldest first: an animation nothing plays any more, then six pictures taken off again.
  res().LoadAnimator("ImagesAni/B/B0001");
  auto held = res().LoadSprite("Images/A/Held");
  for (const char* p : {"Images/A/A0000", "Images/A/A0010", "Images/A/A0020", "Images/A/A0030", "Images/A/A0040",
                        "Images/A/A0050"})
    res().LoadSprite(p);
  res().LoadSprite("Images/A/A0010");  // put on again: the most recent
  Step();
  EXPECT_EQ(res().unusedPictureBytes(), 3 * picture);
  const int64_t reads = res().fileReads();
  for (const char* kept : {"Images/A/A0010", "Images/A/A0040", "Images/A/A0050", "Images/A/Held"}) {
    res().LoadSprite(kept);
    EXPECT_EQ(res().fileReads(), reads) << kept << " was let go";
  }
  EXPECT_EQ(res().LoadSprite("Images/A/Held"), held);
  res().LoadSprite("Images/A/A0000");
  EXPECT_EQ(res().fileReads(), reads + 1);
  res().LoadAnimator("ImagesAni/B/B0001");
  EXPECT_EQ(res().fileReads(), reads + 4);  // its table and both frames again
}

// The next tap more likely wants what was just guessed than what was taken off a while ago: a
// picture decoded ahead, or asked for ahead while it is cached, ranks as used at the ask.
TEST_F(ResourcesTest, PicturesAskedForAheadOutrankThoseTakenOffBefore) {
  const size_t picture = 100 * 100 * 4;
  res().unusedPictureBudget = 2 * picture;
  for (const char* p : {"Images/A/A0000", "Images/A/A0010", "Images/A/A0020"}) AddSprite(p, 100, 100);
  res().LoadSprite("Images/A/A0000");  // taken off first
  res().LoadSprite("Images/A/A0010");
  Step();
  res().DecodeAhead({"Images/A/A0000", "Images/A/A0020"});
  res().FinishDecoding();
  Step();
  EXPECT_EQ(res().unusedPictureBytes(), 2 * picture);
  const int64_t reads = res().fileReads();
  for (const char* kept : {"Images/A/A0000", "Images/A/A0020"}) {
    res().LoadSprite(kept);
    EXPECT_EQ(res().fileReads(), reads) << kept << " was let go";
  }
  res().LoadSprite("Images/A/A0010");
  EXPECT_EQ(res().fileReads(), reads + 1);
}

// Pictures become unused without anything being loaded (items taken off, objects destroyed),
// and many arrive within one frame: the budget holds after every frame and every load.
TEST_F(ResourcesTest, TheUnusedPictureBudgetHoldsAfterEveryFrameAndEveryLoad) {
  const size_t picture = 100 * 100 * 4;
  res().unusedPictureBudget = 2 * picture;
  std::vector<std::shared_ptr<Sprite>> worn;
  for (int i = 0; i < 6; ++i) {
    const std::string path = "Images/A/A00" + std::to_string(i) + "0";
    AddSprite(path, 100, 100);
    worn.push_back(res().LoadSprite(path));
  }
  Step();
  EXPECT_EQ(res().unusedPictureBytes(), 0u);
  worn.clear();  // all taken off at once, nothing loaded
  Step();
  EXPECT_EQ(res().unusedPictureBytes(), 2 * picture);
  for (int i = 0; i < 4; ++i) {
    const std::string path = "Images/B/B00" + std::to_string(i) + "0";
    AddSprite(path, 100, 100);
    res().LoadSprite(path);  // tried and let go within the frame
    EXPECT_LE(res().unusedPictureBytes(), 2 * picture) << path;
  }
}

// Restarts the animation of one object and puts it on a second one that has no animator yet,
// early in a frame (before the first one's animator runs), as a tap on a colour does for a
// hair's base and line.
class Restarter : public Component {
 public:
  std::shared_ptr<AnimationController> controller;
  GameObject* base = nullptr;
  GameObject* line = nullptr;
  bool restart = false;

 protected:
  void OnFrame() override {
    if (!restart) return;
    restart = false;
    base->GetComponent<Animator>()->SetController(controller);
    line->AddComponent<Animator>().SetController(controller);
  }
};

TEST_F(ResourcesTest, AnimatorsRestartedTogetherStayInStepWhenOneIsNewThisFrame) {
  for (int f = 1; f <= 3; ++f) AddSprite("ImagesAni/B/B000" + std::to_string(f) + "_f");
  AddContent("ImagesAni/B/B0001.anim.json", R"({"fps": 8, "frames": [
      {"name": "B0001", "file": "B0001_f.png"}, {"name": "B0002", "file": "B0002_f.png"},
      {"name": "B0003", "file": "B0003_f.png"}]})");
  auto ctrl = res().LoadAnimator("ImagesAni/B/B0001");
  auto& r = scene().CreateObject("tap").AddComponent<Restarter>();
  GameObject& base = scene().CreateObject("base");
  GameObject& line = scene().CreateObject("line");
  base.AddComponent<Image>();
  line.AddComponent<Image>();
  base.AddComponent<Animator>().SetController(ctrl);
  r.controller = ctrl;
  r.base = &base;
  r.line = &line;
  Step(5);
  r.restart = true;
  std::set<int> shown;
  for (int f = 0; f < 60; ++f) {
    Step();
    ASSERT_EQ(base.GetComponent<Animator>()->frameIndex(), line.GetComponent<Animator>()->frameIndex()) << f;
    shown.insert(line.GetComponent<Animator>()->frameIndex());
  }
  EXPECT_EQ(shown.size(), 3u);
}

// The program finds its content next to itself in a build folder and under share/ once installed,
// whatever the prefix; a link to the program is followed to where it really is.
TEST(FindContentRoot, BesideTheProgramThenWhereAnInstallPutsIt) {
  namespace fs = std::filesystem;
  ASSERT_EQ(std::getenv("LUMEODIRU_CONTENT_DIR"), nullptr);
  testing::TempDir dir;
  const fs::path root = fs::weakly_canonical(dir.path());
  const fs::path installed = "../share/lumeodiru/content";
  auto program = [&](const std::string& at) {
    testing::WriteFile(root, at, "");
    return root / at;
  };
  const fs::path build = program("build/lumeodiru"), prefix = program("prefix/bin/lumeodiru");
  // Neither folder is there yet: the message names the folder beside the program.
  EXPECT_EQ(Resources::FindContentRoot(prefix, installed), root / "prefix/bin/content");
  fs::create_directories(root / "build/content");
  fs::create_directories(root / "prefix/share/lumeodiru/content");
  EXPECT_EQ(Resources::FindContentRoot(build, installed), root / "build/content");
  EXPECT_EQ(Resources::FindContentRoot(prefix, installed), root / "prefix/share/lumeodiru/content");
  EXPECT_EQ(Resources::FindContentRoot(prefix), root / "prefix/bin/content") << "no installed place given";
  fs::create_directories(root / "elsewhere");
  fs::create_symlink(prefix, root / "elsewhere/lumeodiru");
  EXPECT_EQ(Resources::FindContentRoot(root / "elsewhere/lumeodiru", installed), root / "prefix/share/lumeodiru/content");
  // A build folder's own content wins over an installed one beside it.
  fs::create_directories(root / "prefix/bin/content");
  EXPECT_EQ(Resources::FindContentRoot(prefix, installed), root / "prefix/bin/content");
}

}  // namespace
}  // namespace ld
