// A picture dropped onto the window: its outfit is put on as one undo step, and a picture without
// a readable outfit says so and changes nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "capture/picture_outfit.h"
#include "capture/png_encode.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/dressing_fixture.h"
#include "game/surprise.h"
#include "messages/texts.h"
#include "saves/save_text.h"
#include "shell/singleton.h"

namespace ld::testing {
namespace {

namespace fs = std::filesystem;

class PictureWear : public DressingTest {
 protected:
  ~PictureWear() override {
    for (const auto& f : files_) fs::remove(f);
  }
  OutfitRecorder& Recorder() { return *dynamic_cast<OutfitRecorder*>(gc->SL_Controller.get()); }
  // Another outfit than the one on screen (a seeded roll of the dice), as the screen records it
  // once worn; the screen is left as it was.
  SaveData OtherOutfit() {
    SurpriseChoices choices;
    choices.data = gc->LD_Data;
    choices.buttons = LoadCategoryItemCount(engine->resources())->iItemCount;
    std::mt19937 rng(11);
    const SaveData before = Recorder().RecordOutfit();
    Recorder().WearOutfit(RollSurprise(before, SurpriseLocks{}, choices, rng));
    const SaveData worn = Recorder().RecordOutfit();
    Recorder().WearOutfit(before);
    EXPECT_EQ(Recorder().RecordOutfit(), before);
    return worn;
  }
  fs::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const fs::path path = fs::temp_directory_path() / ("ld_wear_" + std::to_string(getpid()) + "_" + name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    files_.push_back(path);
    return path;
  }
  fs::path PictureOf(const std::string& record_text) {
    std::vector<uint8_t> rgba(8 * 8 * 4, 128), png;
    EXPECT_TRUE(EncodePng(rgba, 8, 8, png));
    EXPECT_TRUE(AddOutfitToPng(png, record_text));
    return Write("outfit.png", png);
  }
  void Drop(const fs::path& file) {
    backend.InputAt(0).droppedFiles.push_back(file.string());
    Step(3);
  }
  std::string PopupText() const { return gc->IC_Info && gc->IC_Info->Txt_Info ? gc->IC_Info->Txt_Info->text() : ""; }
  bool PopupShown() const { return Singleton::instance && Singleton::instance->GetShowInfoPopup(); }

  std::vector<fs::path> files_;
};

TEST_F(PictureWear, ADroppedPictureIsWornAndUndoneAsOneOutfitStep) {
  const SaveData before = Recorder().RecordOutfit();
  const SaveData outfit = OtherOutfit();
  ASSERT_NE(outfit, before);
  const std::string slot_texts = engine->prefs().GetString("SaveData0", "");

  Drop(PictureOf(EncodeSaveText(outfit)));
  EXPECT_EQ(Recorder().RecordOutfit(), outfit);
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(engine->prefs().GetString("SaveData0", ""), slot_texts) << "wearing a picture writes no slot";

  ASSERT_TRUE(gc->GO_ButtonUndo->activeSelf());
  gc->GO_ButtonUndo->GetComponent<Button>()->Click();
  EXPECT_EQ(Recorder().RecordOutfit(), before) << "every slot, colour, background and item back";
}

TEST_F(PictureWear, APictureWaitsWhileAWindowIsOpen) {
  const SaveData outfit = OtherOutfit();
  gc->IC_Info->LoadEmpty();
  Step(2);
  Drop(PictureOf(EncodeSaveText(outfit)));
  EXPECT_NE(Recorder().RecordOutfit(), outfit);
  gc->IC_Info->OnClickClose();
  Step(60);
  EXPECT_EQ(Recorder().RecordOutfit(), outfit) << "worn once the window has closed";
}

TEST_F(PictureWear, APictureWithoutAReadableOutfitSaysSoAndChangesNothing) {
  std::vector<uint8_t> rgba(8 * 8 * 4, 90), plain;
  ASSERT_TRUE(EncodePng(rgba, 8, 8, plain));
  std::vector<uint8_t> cut = plain;
  ASSERT_TRUE(AddOutfitToPng(cut, EncodeSaveText(OtherOutfit())));
  cut.resize(200);

  struct Case {
    const char* name;
    fs::path file;
    const char* text_id;
  };
  const std::vector<Case> cases = {
      {"a plain picture", Write("plain.png", plain), "info_picture_no_outfit"},
      {"not a picture", Write("notes.txt", {'h', 'i', '\n'}), "info_picture_no_outfit"},
      {"a missing file", fs::temp_directory_path() / "ld_wear_no_such_file.png", "info_picture_no_outfit"},
      {"an outfit cut short", Write("cut.png", cut), "info_picture_outfit_damaged"},
      {"a text that is not a record", PictureOf("bm90IGEgcmVjb3Jk"), "info_picture_outfit_damaged"},
  };
  for (const auto& c : cases) {
    const SaveData before = Recorder().RecordOutfit();
    Drop(c.file);
    EXPECT_EQ(Recorder().RecordOutfit(), before) << c.name;
    EXPECT_TRUE(PopupShown()) << c.name;
    EXPECT_EQ(PopupText(), Tr(c.text_id)) << c.name;
    gc->IC_Info->OnClickClose();
    Step(60);
  }
}

}  // namespace
}  // namespace ld::testing
