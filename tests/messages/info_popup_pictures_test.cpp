// The pictures that let a child who cannot read follow the info popup, on the real game screen
// built headless: each question shows a picture of what will happen left of its text, its answer
// is red with that picture when it destroys something and Cancel is then the green "keep";
// notices show no picture. A question asked by another window (Ask) runs its answer once the
// window is hidden, and only when the answer was yes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "messages/info_controller.h"
#include "support/game_scene_fixture.h"

namespace ld::testing {
namespace {

std::string ArtOf(const Handle<GameObject>& o) {
  auto* image = o ? o->GetComponent<Image>() : nullptr;
  return image ? image->spriteName() : "<no image>";
}

class InfoPopupPictures : public GameSceneTest {
 protected:
  void OpenScreen() {
    Open();
    ic = gc->IC_Info.get();
    ASSERT_NE(ic, nullptr);
  }
  // The answer button a question shows, left of Cancel.
  Handle<GameObject> ShownAnswer() const {
    for (auto* b : {&ic->GO_ButtonAccept, &ic->GO_ButtonDeleteAllItems, &ic->GO_ButtonDeleteSave,
                    &ic->GO_ButtonOverwrite, &ic->GO_ButtonYes})
      if (ShownOnScreen(*b)) return *b;
    return {};
  }
  void Press(const Handle<GameObject>& button) {
    ASSERT_TRUE(ShownOnScreen(button));
    button->GetComponent<Button>()->Click();
  }
  InfoController* ic = nullptr;
};

TEST_F(InfoPopupPictures, EachQuestionShowsWhatWillHappenAndItsAnswerWarns) {
  struct Case {
    const char* name;
    std::function<void(InfoController&)> show;
    const char* picture;  // "" on a notice
  };
  const Case cases[] = {
      {"reset", [](InfoController& c) { c.Warning(0); }, "Reset"},
      {"picture saved", [](InfoController& c) { c.CompletePicture(); }, ""},
      {"exit", [](InfoController& c) { c.Warning(1); }, "Exit"},
      {"delete all pets", [](InfoController& c) { c.DeleteAllItems(2); }, "Delete"},
      {"item limit", [](InfoController& c) { c.LimitItemMaxcount(300); }, ""},
      {"delete save", [](InfoController& c) { c.DeleteSave(); }, "Delete"},
      {"overwrite save", [](InfoController& c) { c.SaveOverwrite(); }, "Overwrite"},
      {"empty slot", [](InfoController& c) { c.LoadEmpty(); }, ""},
  };
  OpenScreen();
  // Each message is shown over the one before: a notice after a question loses its picture and
  // gets the whole width back.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    k.show(*ic);
    Step(30);
    const std::string picture = k.picture;
    GameObject& shown_picture = ic->Img_Picture->gameObject();
    const Rect text = ic->Txt_Info->gameObject().WorldRect();
    EXPECT_EQ(ic->shownPicture(), picture);
    EXPECT_EQ(shown_picture.activeInHierarchy(), !picture.empty());
    if (picture.empty()) {
      EXPECT_FALSE(ic->answerDestroys());
      EXPECT_NEAR(text.center.x, ic->GO_Window->WorldRect().center.x, 1) << "a notice's text stands in the middle";
      continue;
    }
    EXPECT_EQ(ic->Img_Picture->spriteName(), "Picture" + picture);
    const Rect beside = shown_picture.WorldRect();
    EXPECT_LE(beside.center.x + beside.size.x / 2, text.center.x - text.size.x / 2) << "the picture is left of the text";
    EXPECT_TRUE(ic->answerDestroys());
    EXPECT_EQ(ArtOf(ShownAnswer()), "Button" + picture) << "the answer is red with the same picture";
    EXPECT_EQ(ArtOf(ic->GO_ButtonCancel), "ButtonKeep");
  }
}

TEST_F(InfoPopupPictures, AnAskedQuestionRunsItsAnswerOnlyOnceTheWindowIsHidden) {
  OpenScreen();
  int runs = 0;
  auto ask = [&](bool destroys) {
    ic->Ask("info_delete_save", "button_delete", {"Delete", destroys}, [&] {
      EXPECT_FALSE(ic->GO_Window->activeSelf()) << "the window is gone first";
      ++runs;
    });
    Step(30);
  };
  struct Case {
    const char* name;
    std::function<void()> answer;
    int runs;
  };
  const Case cases[] = {
      {"yes", [&] { Press(ic->GO_ButtonYes); }, 1},
      {"cancel", [&] { Press(ic->GO_ButtonCancel); }, 0},
      {"back key", [&] { backend.PressBack(); }, 0},
      {"a notice over it", [&] { ic->LoadEmpty(); Step(30); Press(ic->GO_ButtonOkay); }, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    runs = 0;
    ask(true);
    ASSERT_TRUE(ShownOnScreen(ic->GO_ButtonYes));
    EXPECT_EQ(ArtOf(ic->GO_ButtonYes), "ButtonDelete");
    EXPECT_FALSE(ic->Txt_ButtonYes->text().empty());
    k.answer();
    EXPECT_EQ(runs, 0) << "nothing runs while the window closes";
    Step(40);
    EXPECT_FALSE(ic->GO_Window->activeSelf());
    EXPECT_EQ(runs, k.runs);
  }
  // An answer that destroys nothing is the green tick beside the plain cross.
  ask(false);
  EXPECT_EQ(ArtOf(ic->GO_ButtonYes), "ButtonYes");
  EXPECT_EQ(ArtOf(ic->GO_ButtonCancel), "ButtonCancel");
  EXPECT_EQ(ic->Img_Picture->spriteName(), "PictureDelete");
  Press(ic->GO_ButtonYes);
  Step(40);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace ld::testing
