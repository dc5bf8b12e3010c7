// The backups window, over the settings window: its title in the frame's header and the close
// button on its corner. The list page shows five backups a page as wide rows (the backup's
// picture, its date over its time, a dress and the count of its outfits) with page arrows under
// them; the question page shows the chosen backup the same way over the two answers, each a wide
// button with its picture, caption and what it changes, the one that overwrites in red, and an
// arrow back to the list.
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "saves/backup_window.h"
#include "saves/save_load_controller.h"
#include "scenes/window_widgets.h"

namespace ld {
namespace {
namespace backup_window {

using namespace window_widgets;

constexpr Vec2 kWindowSize = kSettingsWindowSize;
constexpr Vec2 kRowSize{560, 124};
constexpr float kFirstRowY = 300;
constexpr float kRowStep = 132;
constexpr float kArrowsY = -420;
constexpr Vec2 kAnswerSize{560, 180};

// The inside of a backup's row: the file picture, date over time, a dress and the count.
struct RowLabels {
  Text *date, *time, *count;
};
RowLabels RowInside(GameObject& row) {
  GameObject& file = Child(row, "File", {-212, 4}, {92, 92});
  Art(file, "UI/Backup/File", HtmlColor("#FFB86E")).raycastTarget = false;
  auto label = [&row](const char* name, Vec2 pos, Vec2 size, float font, bool bold, TextAlign align) {
    Text& t = Caption(Child(row, name, pos, size), font, Ink(), align, bold);
    t.raycastTarget = false;
    t.wrap = false;
    return &t;
  };
  RowLabels l;
  l.date = label("Date", {-30, 20}, {250, 46}, 34, true, TextAlign::Left);
  l.time = label("Time", {-30, -24}, {250, 40}, 30, false, TextAlign::Left);
  GameObject& dress = Child(row, "Outfits", {140, 4}, {72, 72});
  Art(dress, "UI/Backup/Outfits", HtmlColor("#FF9EC4")).raycastTarget = false;
  l.count = label("Count", {222, 4}, {96, 56}, 38, true, TextAlign::Left);
  return l;
}

}  // namespace backup_window
}  // namespace

GameObject& BuildBackupWindow(WindowContext& ctx, SaveLoadController* saves) {
  using namespace backup_window;
  auto& bc = FramedWindowWith<BackupController>(ctx, "WindowBackup", kWindowSize);
  GameObject& w = bc.gameObject();
  if (saves) bc.SL_Controller = saves->HandleAs<SaveLoadController>();
  auto call = [&bc](void (BackupController::*fn)()) { return Calls(bc, fn); };
  bc.Txt_Title = TitleAndCloseButton(bc, kWindowSize).HandleAs<Text>();

  // --- The list ---
  GameObject& list = Child(w, "List", {0, 0}, kWindowSize);
  bc.GO_List = list.handle();
  for (int r = 0; r < BackupController::kRowsPerPage; ++r) {
    const auto k = static_cast<size_t>(r);
    GameObject& row = ArtButton(list, "Row" + std::to_string(r), {0, kFirstRowY - kRowStep * static_cast<float>(r)},
                                kRowSize, "UI/Backup/Row", HtmlColor("#FFFFFF"),
                                [h = bc.HandleAs<BackupController>(), r] {
                                  if (h) h->OnClickRow(r);
                                });
    const RowLabels l = RowInside(row);
    bc.GO_Row[k] = row.handle();
    bc.Txt_RowDate[k] = l.date->HandleAs<Text>();
    bc.Txt_RowTime[k] = l.time->HandleAs<Text>();
    bc.Txt_RowCount[k] = l.count->HandleAs<Text>();
  }
  bc.GO_ButtonBefore = ArtButton(list, "ButtonBefore", {-190, kArrowsY}, {96, 96}, "UI/Window/ArrowLeft",
                                 HtmlColor("#8FB8F0"), call(&BackupController::OnClickBefore))
                           .handle();
  bc.GO_ButtonNext = ArtButton(list, "ButtonNext", {190, kArrowsY}, {96, 96}, "UI/Window/ArrowRight",
                               HtmlColor("#8FB8F0"), call(&BackupController::OnClickNext))
                         .handle();
  GameObject& page = Child(list, "Page", {0, kArrowsY}, {200, 60});
  bc.Txt_Page = Caption(page, 36, Ink(), TextAlign::Center, true).HandleAs<Text>();

  // --- The question ---
  GameObject& question = Child(w, "Question", {0, 0}, kWindowSize);
  bc.GO_Question = question.handle();
  GameObject& chosen = Child(question, "Chosen", {0, kFirstRowY}, kRowSize);
  Art(chosen, "UI/Backup/Row", HtmlColor("#FFFFFF")).raycastTarget = false;
  const RowLabels c = RowInside(chosen);
  bc.Txt_ChosenDate = c.date->HandleAs<Text>();
  bc.Txt_ChosenCount = c.count->HandleAs<Text>();
  c.time->gameObject().SetActive(false);
  c.date->gameObject().SetLocalPosition(-30, 4);

  auto answer = [&](const char* name, float y, const char* art, Color stand_in, void (BackupController::*fn)(),
                    Handle<Text>& caption, Handle<Text>& count) {
    GameObject& b = ArtButton(question, name, {0, y}, kAnswerSize, art, stand_in, call(fn));
    // Right of the picture at the button's left end.
    Text& t = WhiteCaption(Child(b, "Caption", {72, 26}, {370, 70}), 34, stand_in);
    t.raycastTarget = false;
    caption = t.HandleAs<Text>();
    Text& n = WhiteCaption(Child(b, "Changes", {72, -38}, {370, 50}), 30, stand_in, false);
    n.raycastTarget = false;
    count = n.HandleAs<Text>();
    return b.handle();
  };
  bc.GO_ButtonFill = answer("ButtonFill", 90, "UI/Backup/ButtonFill", HtmlColor("#6CCB8E"), &BackupController::OnClickFill,
                            bc.Txt_Fill, bc.Txt_FillCount);
  bc.GO_ButtonReplace = answer("ButtonReplace", -135, "UI/Backup/ButtonReplace", HtmlColor("#E8606E"),
                               &BackupController::OnClickReplace, bc.Txt_Replace, bc.Txt_ReplaceCount);
  ArtButton(question, "ButtonBack", {0, kArrowsY}, {96, 96}, "UI/Window/ArrowLeft", HtmlColor("#8FB8F0"),
            call(&BackupController::OnClickBackToList));
  question.SetActive(false);
  return w;
}

}  // namespace ld
