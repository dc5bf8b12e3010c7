// Every picture, GIF and shared picture the game writes carries the outfit on screen, found in the
// written file by libpng and giflib as any viewer would read it; a shared picture leaves out what
// the child typed into speech bubbles.
#include <string>

#include "capture/picture_outfit.h"
#include "capture_fixture.h"
#include "catalogue/category.h"
#include "engine/ui/input_field.h"
#include "outfit_readers.h"
#include "game/game_controller.h"
#include "saves/save_text.h"

namespace ld::testing {
namespace {

class OutfitInPictures : public CaptureTest {
 protected:
  OutfitInPictures() {
    backend.screenWidth = 180;
    backend.screenHeight = 320;
  }
  // A speech bubble with typed words on the doll.
  std::filesystem::path ShareFolder() const { return Home() / "Pictures" / "LumeoDiru" / "Share"; }
  void PlaceBubble(const std::string& words) {
    gc->OnClickCategory(category::SpeechBubbles);
    gc->OnClickMultiItems(0);
    ASSERT_FALSE(gc->GetListSpeechBubble().empty());
    auto* field = gc->GetListSpeechBubble().back()->GetComponentInChildren<InputField>(true);
    ASSERT_NE(field, nullptr);
    field->SetText(words);
    Step(2);
  }
};

TEST_F(OutfitInPictures, APictureAndAGifCarryTheOutfitWithTheBubbleTexts) {
  OpenScreen();
  PlaceBubble("hello moon");
  const std::string outfit = gc->OutfitText(true);
  ASSERT_FALSE(outfit.empty());
  ASSERT_NE(DecodeSaveText(outfit, gc->GetMaxItemCount()), std::nullopt);
  EnterFullScreen();

  Press(gc->GO_ButtonPicture);
  Run(1.3f);
  const auto picture = PicturesFolder() / "20240303140509.png";
  ASSERT_TRUE(std::filesystem::exists(picture));
  EXPECT_EQ(PngOutfitText(picture), "version=1\n" + outfit) << "libpng finds the outfit";
  std::string text;
  EXPECT_EQ(ReadPictureOutfit(picture, text), PictureOutfit::kFound);
  EXPECT_EQ(text, outfit);
  gc->IC_Info->OnClickClose();
  Run(0.6f);

  Press(gc->GO_ButtonMovie);
  RunUntilSaved();
  const auto movie = MoviesFolder() / "20240303140509.gif";
  ASSERT_TRUE(std::filesystem::exists(movie));
  EXPECT_EQ(GifOutfitText(movie), outfit) << "giflib finds the outfit";
  EXPECT_EQ(ReadPictureOutfit(movie, text), PictureOutfit::kFound);
  EXPECT_EQ(text, outfit);
}

TEST_F(OutfitInPictures, ASharedPictureLeavesOutTheBubbleTexts) {
  OpenScreen();
  PlaceBubble("my secret");
  gc->OnClickMenu();
  gc->OnClickShare();
  Run(0.6f);
  std::string text;
  ASSERT_EQ(ReadPictureOutfit(ShareFolder() / "20240303140509.png", text), PictureOutfit::kFound);
  const auto shared = DecodeSaveText(text, gc->GetMaxItemCount());
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->iCountSpeechBubble, 1) << "the bubble itself goes along";
  for (const auto& words : shared->sSpeechBubbleText) EXPECT_TRUE(!words || words->empty()) << *words;
  EXPECT_EQ(text, gc->OutfitText(false));
  EXPECT_NE(text, gc->OutfitText(true));
}

}  // namespace
}  // namespace ld::testing
