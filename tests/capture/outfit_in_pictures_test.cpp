// Every picture, GIF and shared picture the game writes carries the outfit on screen, found in the
// written file by libpng and giflib as any viewer would read it; a shared picture leaves out what
// the child typed into speech bubbles.
#include <gif_lib.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "capture/picture_outfit.h"
#include "capture_fixture.h"
#include "catalogue/category.h"
#include "engine/ui/input_field.h"
#include "game/game_controller.h"
#include "saves/save_text.h"

namespace ld::testing {
namespace {

// The outfit chunk's text as libpng reads it from the file ("version=1\n" and the record).
std::string PngOutfitText(const std::filesystem::path& file) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return {};
  png_structp read = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(read);
  std::string found;
  if (setjmp(png_jmpbuf(read)) == 0) {
    png_init_io(read, f);
    png_read_info(read, info);
    png_textp texts = nullptr;
    const int count = png_get_text(read, info, &texts, nullptr);
    for (int i = 0; i < count; ++i)
      if (std::string(texts[i].key) == kOutfitKeyword) found.assign(texts[i].text, texts[i].itxt_length);
  }
  png_destroy_read_struct(&read, &info, nullptr);
  std::fclose(f);
  return found;
}

// The game's application block as giflib reads it from the file.
std::string GifOutfitText(const std::filesystem::path& file) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
  if (!gif) return {};
  std::string found;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
    const SavedImage& first = gif->SavedImages[0];
    for (int i = 0; i < first.ExtensionBlockCount; ++i) {
      const ExtensionBlock& b = first.ExtensionBlocks[i];
      if (b.Function != APPLICATION_EXT_FUNC_CODE || b.ByteCount != 11 || std::memcmp(b.Bytes, "LUMEODIROF1", 11) != 0)
        continue;
      for (int j = i + 1; j < first.ExtensionBlockCount && first.ExtensionBlocks[j].Function == CONTINUE_EXT_FUNC_CODE; ++j)
        found.append(reinterpret_cast<const char*>(first.ExtensionBlocks[j].Bytes),
                     static_cast<size_t>(first.ExtensionBlocks[j].ByteCount));
      break;
    }
  }
  DGifCloseFile(gif, &error);
  return found;
}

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
