// The content checker on a minimal content folder, intact and with one fault at a time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <unistd.h>

#include "tools/contentcheck/check.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A 1 x 1 transparent PNG.
const unsigned char kPng[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49,
                              0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06,
                              0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44,
                              0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D,
                              0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42,
                              0x60, 0x82};

void Png(const fs::path& root, const std::string& path) {
  fs::create_directories((root / path).parent_path());
  std::ofstream(root / (path + ".png"), std::ios::binary).write(reinterpret_cast<const char*>(kPng), sizeof kPng);
}

void Json(const fs::path& root, const std::string& file, const json& j) {
  fs::create_directories((root / file).parent_path());
  std::ofstream(root / file) << j.dump(1);
}

json Entry(const std::string& code) {
  return {{"iNumber", 0}, {"sCode", code}, {"iWidth", 10}, {"iHeight", 10}, {"iWidthCollider", 10},
          {"iHeightCollider", 10}, {"iOffsetX", 0}, {"iOffsetY", 0}, {"iXPosition", 0}, {"iYPosition", 0}};
}

// One item per category: a still item in most, an animated mouth, hair with its parts, a
// skin-toned coat with its colour layer, atlas items, a bubble with its text field.
void WriteFixture(const fs::path& root) {
  fs::remove_all(root);
  json counts = json::array();
  for (char l = 'A'; l <= 'Z'; ++l) {
    std::string L(1, l);
    json list = json::array();
    std::string code = L + "0000";
    if (l == 'C') code = "C0001";
    if (l == 'D') code = "D0000D";
    if (l == 'E' || l == 'F' || l == 'G') code = L + "0000O";
    if (l == 'K') code = "K0000H";
    if (l == 'X') code = "#FFFFFF";
    if (l == 'Y') code = "#FFEEDD";
    if (l == 'Z') {
      list.push_back(Entry("#111111"));
      list.push_back(Entry("#222222"));
    } else {
      list.push_back(Entry(code));
    }
    if (l == 'V') list.push_back(Entry("#334455"));
    Json(root, "Data/Data" + L + ".json", {{"Llist", list}});
    counts.push_back(l == 'Z' ? 2 : 1);
    Png(root, "ClothesButtons/" + L + "/000");
    if (l == 'Z') Png(root, "ClothesButtons/Z/001");
    if (l == 'S' || l == 'T' || l == 'U' || l == 'W') {
      Png(root, "Atlas/SA_" + L);
      Json(root, "Atlas/SA_" + L + ".atlas.json", {{"image", "SA_" + L + ".png"}, {"sprites", {{code, {0, 0, 1, 1}}}}});
    } else if (l == 'C') {
      Png(root, "ImagesAni/C/C0001_1");
      Png(root, "ImagesAni/C/C0001_2");
      Json(root, "ImagesAni/C/C0001.anim.json",
           {{"fps", 8}, {"loop", true}, {"frames", {{{"name", "C0001"}, {"file", "C0001_1.png"}}, {{"name", "C0002"}, {"file", "C0001_2.png"}}}}});
    } else if (l == 'E' || l == 'F' || l == 'G') {
      for (const char* p : {"O", "B", "L"}) Png(root, "Images/" + L + "/" + L + "0000" + p);
    } else if (l == 'K') {
      Png(root, "Images/K/K0000H");
      Png(root, "Images/K/K0000C");
    } else if (l < 'X') {
      Png(root, "Images/" + L + "/" + code);
    }
  }
  Json(root, "Data/CategoryItemCount.json", {{"iItemCount", counts}});
  json ui = json::object();
  for (int k = 0; k < 48; ++k) ui[(k < 10 ? "0" : "") + std::to_string(k)] = {0, 0, 1, 1};
  for (const char* k : {"49", "84", "85", "88", "89", "90", "91", "94", "95", "96", "97", "98"}) ui[k] = {0, 0, 1, 1};
  Png(root, "Atlas/SA_UI");
  Json(root, "Atlas/SA_UI.atlas.json", {{"image", "SA_UI.png"}, {"sprites", ui}});
  for (const char* t : {"Image_EtcFront", "Image_EtcBack", "Image_Pet", "Image_Font"})
    Json(root, std::string("Prefab/") + t + ".prefab.json", {{"name", t}, {"components", json::array()}});
  Json(root, "Prefab/Image_SpeechBubble.prefab.json",
       {{"name", "Image_SpeechBubble"},
        {"components", {{{"type", "Image"}}, {{"type", "SpeechBubbleDisable"}}}},
        {"children", {{{"name", "InputField"}, {"components", {{{"type", "InputField"}}}}}}}});
  for (int p = 1; p <= 11; ++p) Png(root, "Tutorial/T" + std::to_string(p));
  fs::create_directories(root / "Music");
  fs::create_directories(root / "Sounds");
  for (const char* s : {"Music/Main", "Music/Game", "Sounds/Click", "Sounds/Start", "Sounds/Delete", "Sounds/Warning", "Sounds/Camera", "Sounds/Dice"})
    std::ofstream(root / (std::string(s) + ".ogg")) << "OggS";
  Png(root, "UI/Body/Skin");
  Png(root, "UI/Body/Line");
  Json(root, "Data/Layout.json", {{"body", {{"skin", "UI/Body/Skin"}, {"line", "UI/Body/Line"}}}});
}

void EditTable(const fs::path& root, char letter, const std::function<void(json&)>& edit) {
  fs::path file = root / "Data" / (std::string("Data") + letter + ".json");
  json j = json::parse(std::ifstream(file));
  edit(j["Llist"]);
  std::ofstream(file) << j.dump();
}

void SetCount(const fs::path& root, char letter, int n) {
  fs::path file = root / "Data" / "CategoryItemCount.json";
  json j = json::parse(std::ifstream(file));
  j["iItemCount"][static_cast<size_t>(letter - 'A')] = n;
  std::ofstream(file) << j.dump();
}

struct FaultCase {
  const char* name;
  std::function<void(const fs::path&)> breakIt;
  const char* expected;  // a piece of the fault line
};
// Test listings and failures show the case by its name.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class ContentCheck : public ::testing::TestWithParam<FaultCase> {
 protected:
  fs::path root = fs::temp_directory_path() / ("ld_contentcheck_" + std::to_string(::getpid()));
  void SetUp() override { WriteFixture(root); }
  void TearDown() override { fs::remove_all(root); }
};

TEST_F(ContentCheck, IntactFixturePasses) {
  auto faults = ld::contentcheck::CheckContent(root);
  EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_F(ContentCheck, FullSetRulesRejectASmallSet) {
  auto faults = ld::contentcheck::CheckContent(root, {true});
  auto has = [&](const std::string& s) {
    for (auto& f : faults)
      if (f.find(s) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("DataA: fewer than 36 items"));
  EXPECT_TRUE(has("category B: fewer than 4 animated items"));
  EXPECT_TRUE(has("fewer than 16 hair colours"));
  EXPECT_TRUE(has("both as O and as S"));
}

TEST_F(ContentCheck, MissingFolderIsOneFault) {
  auto faults = ld::contentcheck::CheckContent(root / "nowhere");
  ASSERT_EQ(faults.size(), 1u);
}

TEST_P(ContentCheck, FindsTheFault) {
  const FaultCase& c = GetParam();
  c.breakIt(root);
  auto faults = ld::contentcheck::CheckContent(root);
  bool found = false;
  for (auto& f : faults) found |= f.find(c.expected) != std::string::npos;
  std::string all;
  for (auto& f : faults) all += f + "\n";
  EXPECT_TRUE(found) << "expected \"" << c.expected << "\", got:\n" << all;
}

const FaultCase kCases[] = {
    {"StillImageMissing", [](const fs::path& r) { fs::remove(r / "Images/A/A0000.png"); }, "image Images/A/A0000 missing"},
    {"ButtonMissing", [](const fs::path& r) { fs::remove(r / "ClothesButtons/H/000.png"); }, "button ClothesButtons/H/000 missing"},
    {"BubbleCountNeedsTwoEntriesEach", [](const fs::path& r) { SetCount(r, 'V', 2); }, "DataV: count 2 needs 4 entries"},
    {"HairPaletteCountNeedsPairs", [](const fs::path& r) { SetCount(r, 'Z', 3); }, "DataZ: count 3 needs 4 entries"},
    {"PlainCountTooLarge", [](const fs::path& r) { SetCount(r, 'M', 2); }, "DataM: count 2 needs 2 entries, has 1"},
    {"HairWithoutOwnColourArt", [](const fs::path& r) { fs::remove(r / "Images/E/E0000O.png"); }, "no own-colour art E0000O or E0000S"},
    {"HairOwnArtMayBeS", [](const fs::path& r) {
       fs::rename(r / "Images/F/F0000O.png", r / "Images/F/F0000S.png");
       fs::remove(r / "Images/A/A0000.png");  // the only fault left
     }, "image Images/A/A0000 missing"},
    {"HairLineMissing", [](const fs::path& r) { fs::remove(r / "Images/G/G0000L.png"); }, "hair part Images/G/G0000L missing"},
    {"HairCodeWithoutMarker", [](const fs::path& r) { EditTable(r, 'E', [](json& l) { l[0]["sCode"] = "E0000"; }); }, "malformed item code"},
    {"ControllerMissing", [](const fs::path& r) { fs::remove(r / "ImagesAni/C/C0001.anim.json"); }, "controller ImagesAni/C/C0001 missing"},
    {"FrameFileMissing", [](const fs::path& r) { fs::remove(r / "ImagesAni/C/C0001_2.png"); }, "frame file C0001_2.png"},
    {"FrameNameWithoutDigit", [](const fs::path& r) {
       json j = json::parse(std::ifstream(r / "ImagesAni/C/C0001.anim.json"));
       j["frames"][1]["name"] = "C000x";
       std::ofstream(r / "ImagesAni/C/C0001.anim.json") << j.dump();
     }, "frame name C000x"},
    {"SkinColourDoesNotParse", [](const fs::path& r) { EditTable(r, 'Y', [](json& l) { l[0]["sCode"] = "FFEEDD"; }); }, "DataY entry 0: colour does not parse"},
    {"HairColourDoesNotParse", [](const fs::path& r) { EditTable(r, 'Z', [](json& l) { l[1]["sCode"] = "#12345"; }); }, "DataZ entry 1: colour does not parse"},
    {"BackgroundColourDoesNotParse", [](const fs::path& r) { EditTable(r, 'X', [](json& l) { l[0]["sCode"] = "#GG0000"; }); }, "colour does not parse"},
    {"BubbleTextColourDoesNotParse", [](const fs::path& r) { EditTable(r, 'V', [](json& l) { l[1]["sCode"] = "blue-ish"; }); }, "text colour does not parse"},
    {"CoatColourLayerMissing", [](const fs::path& r) { fs::remove(r / "Images/K/K0000C.png"); }, "colour layer Images/K/K0000C missing"},
    {"AtlasSpriteMissing", [](const fs::path& r) { Json(r, "Atlas/SA_S.atlas.json", {{"image", "SA_S.png"}, {"sprites", json::object()}}); }, "sprite S0000 not in atlas SA_S"},
    {"AtlasSpriteOutsideImage", [](const fs::path& r) { Json(r, "Atlas/SA_T.atlas.json", {{"image", "SA_T.png"}, {"sprites", {{"T0000", {0, 0, 2, 1}}}}}); }, "lies outside the image"},
    {"AtlasItemWrongName", [](const fs::path& r) { EditTable(r, 'U', [](json& l) { l[0]["sCode"] = "U0010"; }); }, "must be coded U0000"},
    {"UiSpriteMissing", [](const fs::path& r) {
       json j = json::parse(std::ifstream(r / "Atlas/SA_UI.atlas.json"));
       j["sprites"].erase("97");
       std::ofstream(r / "Atlas/SA_UI.atlas.json") << j.dump();
     }, "sprite 97 not in atlas SA_UI"},
    {"BubbleTemplateWithoutCloser", [](const fs::path& r) {
       Json(r, "Prefab/Image_SpeechBubble.prefab.json", {{"components", json::array()}, {"children", json::array()}});
     }, "no SpeechBubbleDisable component"},
    {"DraggableWithoutCollider", [](const fs::path& r) { EditTable(r, 'P', [](json& l) { l[0]["iWidthCollider"] = 0; }); }, "draggable item without a collider"},
    {"FieldOfWrongType", [](const fs::path& r) { EditTable(r, 'R', [](json& l) { l[0]["iWidth"] = "wide"; }); }, "wrong type"},
    {"TutorialPageMissing", [](const fs::path& r) { fs::remove(r / "Tutorial/T11.png"); }, "Tutorial/T11 missing"},
    {"MusicMissing", [](const fs::path& r) { fs::remove(r / "Music/Game.ogg"); }, "audio Music/Game missing"},
};

INSTANTIATE_TEST_SUITE_P(Faults, ContentCheck, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FaultCase>& p) { return std::string(p.param.name); });

}  // namespace
