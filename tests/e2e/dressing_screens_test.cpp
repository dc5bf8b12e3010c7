// The dressed character drawn by the real SDL backend (canvas only, 360 x 640 window), compared
// with reference screenshots made by the game itself: a recoloured animated hair, a skin-toned
// coat after a skin change, and the clothes' layer order flipped.
//
// After an intended change of the look, regenerate and review the references:
//   LD_UPDATE_REFERENCES=1 ctest --test-dir <build> -R DressedCharacter
// A mismatch saves the frame drawn as output/dressing_<name>.actual.png next to the test binary.
#include <functional>
#include <string>

#include "catalogue/category.h"
#include "e2e/game_screen_sdl.h"
#include "engine/ui/animator.h"

namespace ld::testing {
namespace {

class DressedCharacter : public SdlGameScreen {
 public:
  // The first item of category c whose code satisfies `want`.
  int Item(int c, const std::function<bool(const std::string&)>& want) const {
    const auto& list = gc->LD_Data[static_cast<size_t>(c)]->Llist;
    for (size_t i = 0; i < list.size(); ++i)
      if (want(list[i].sCode)) return static_cast<int>(i);
    ADD_FAILURE() << "no item of category " << c << " fits";
    return 0;
  }
  void Wear(int c, int i) {
    gc->OnClickCategory(c);
    gc->OnClickItem(i);
  }
};

bool AnimatedCode(const std::string& c) { return c.size() > 4 && c[4] != '0'; }

TEST_F(DressedCharacter, ARecolouredAnimatedHair) {
  ASSERT_NE(gc, nullptr);
  const int hair = Item(category::HairBack, AnimatedCode);
  Wear(category::HairBack, hair);
  gc->OnClickColorItem(5);
  Step(20);  // part-way through the animation: base and line frames must still match
  ASSERT_EQ(gc->GO_HairBackBase->GetComponent<Animator>()->frameIndex(),
            gc->GO_HairBackLine->GetComponent<Animator>()->frameIndex());
  ExpectLooksLike("dressing_animated_hair_colour_5");
}

TEST_F(DressedCharacter, ASkinTonedCoatAfterASkinChange) {
  ASSERT_NE(gc, nullptr);
  Wear(category::Tops, 2);
  const int coat = Item(category::Coats, [](const std::string& c) { return c.size() > 5 && c[5] == 'H' && !AnimatedCode(c); });
  Wear(category::Coats, coat);
  gc->OnClickCategory(category::Eyes);
  gc->OnClickColorItem(9);
  Step(5);
  ExpectLooksLike("dressing_skin_toned_coat_skin_9");
}

TEST_F(DressedCharacter, TheLayerOrderFlipped) {
  ASSERT_NE(gc, nullptr);
  Wear(category::LowerB, 3);  // a skirt
  Wear(category::Tops, 4);
  Wear(category::Shoes, 5);
  Wear(category::Coats, 1);
  Wear(category::Necklaces, 6);
  gc->OnClickCategory(category::Tops);
  gc->OnClickLayer();  // the top under the skirt
  gc->OnClickCategory(category::Necklaces);
  gc->OnClickLayer();  // the necklace under the coat
  Step(5);
  ExpectLooksLike("dressing_layers_flipped");
}

}  // namespace
}  // namespace ld::testing
