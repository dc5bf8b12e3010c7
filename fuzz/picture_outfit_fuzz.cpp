// The outfit a picture carries: any PNG or GIF (or anything else) gives an outfit text, none, or
// "damaged", never more text than the bound; a picture without one takes one and gives it back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture/picture_outfit.h"
#include "saves/save_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  std::string text;
  const ld::PictureOutfit found = ld::ReadPictureOutfit(bytes, text);
  if (text.size() > ld::kMaxOutfitText) std::abort();
  if (found == ld::PictureOutfit::kFound) {
    (void)ld::DecodeSaveText(text, 300);  // the slot reader takes whatever text it is
  } else if (found == ld::PictureOutfit::kNoOutfit) {
    const std::string outfit = "empty";
    const bool png = size >= 8 && data[0] == 0x89;
    if (png ? ld::AddOutfitToPng(bytes, outfit) : ld::AddOutfitToGif(bytes, outfit)) {
      std::string back;
      if (ld::ReadPictureOutfit(bytes, back) != ld::PictureOutfit::kFound || back != outfit) std::abort();
    }
  }
  return 0;
}
