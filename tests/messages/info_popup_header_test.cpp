// The info popup's header band, on the real game screen built headless: the band has no title,
// so it carries a mark that tells a question ("?") from a warning ("!") and any other notice
// ("i"), and each message shown over another brings its own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/text.h"
#include "messages/info_controller.h"
#include "scenes/window_widgets.h"
#include "support/game_scene_fixture.h"

namespace ld::testing {
namespace {

// The texts shown inside the window's header band (the top of the frame above its body).
std::string HeaderTexts(GameObject& window) {
  const Rect w = window.WorldRect();
  const float band_bottom = w.center.y + window_widgets::FrameBodyTop(window.size()) * window.WorldScale().y;
  const float band_top = w.center.y + w.size.y / 2;
  std::string out;
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* t = o.GetComponent<Text>(); t && t->enabled() && !t->text().empty()) {
      const Rect r = o.WorldRect();
      if (r.center.y > band_bottom && r.center.y < band_top) out += t->text();
    }
    for (size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i));
  };
  walk(window);
  return out;
}

class InfoPopupHeader : public GameSceneTest {};

TEST_F(InfoPopupHeader, TheBandShowsTheMarkOfEachMessage) {
  Open();
  InfoController* ic = gc->IC_Info.get();
  ASSERT_NE(ic, nullptr);
  struct Case {
    const char* name;
    std::function<void(InfoController&)> show;
    const char* mark;
  };
  const Case cases[] = {
      {"reset question", [](InfoController& c) { c.Warning(0); }, "?"},
      {"failed delete", [](InfoController& c) { c.FailDelete(); }, "!"},
      {"exit question", [](InfoController& c) { c.Warning(1); }, "?"},
      {"picture saved", [](InfoController& c) { c.CompletePicture(); }, "i"},
      {"delete all letters", [](InfoController& c) { c.DeleteAllItems(4); }, "?"},
      {"item limit", [](InfoController& c) { c.LimitItemMaxcount(300); }, "!"},
      {"delete save", [](InfoController& c) { c.DeleteSave(); }, "?"},
      {"overwrite save", [](InfoController& c) { c.SaveOverwrite(); }, "?"},
      {"empty slot", [](InfoController& c) { c.LoadEmpty(); }, "i"},
      {"page out of range", [](InfoController& c) { c.FailedSearch(); }, "!"},
      {"movie saved", [](InfoController& c) { c.CompleteMovie(); }, "i"},
      {"movie failed", [](InfoController& c) { c.FailMovie(); }, "!"},
      {"permission refused", [](InfoController& c) { c.FailedPermission(); }, "!"},
  };
  // Each message is shown over the one before, as when a notice follows a question at once.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    k.show(*ic);
    Step(30);
    ASSERT_TRUE(ic->GO_Window->activeInHierarchy());
    EXPECT_EQ(HeaderTexts(*ic->GO_Window), k.mark);
  }
}

}  // namespace
}  // namespace ld::testing
