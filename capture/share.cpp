// Sharing: full-screen mode, a screenshot from the share kit, then the share with a hashtag and a
// link to the game's store page.
#include "capture/capture_flow.h"
#include "capture/share_kit.h"
#include "engine/engine.h"
#include "game/game_controller.h"
#include "messages/text_table.h"
#include "messages/texts.h"

namespace ld {
namespace {

constexpr float kShareDelaySeconds = 0.1f;

constexpr const char* kGooglePlayLink = "https://lumeodiru.example/google-play/details?id=example.lumeodiru";
constexpr const char* kAppStoreLink = "https://lumeodiru.example/app-store/app/id1700000000";
constexpr const char* kAppStoreLinkKorea = "https://lumeodiru.example/app-store/kr/app/id1700000000";
constexpr const char* kAppStoreLinkJapan = "https://lumeodiru.example/app-store/jp/app/id1700000000";

// Hashtags where the text table has none.
constexpr const char* kHashtag = "#LumeoDiru";

}  // namespace

void GameController::OnClickShare() {
  bShare = true;
  OnClickFullScreen();
}

void GameController::ProcessShare() { OnClickShare(); }

namespace capture {

std::string ShareText(int language, int market) {
  std::string hashtag = GameTexts().Get("capture_share_hashtag", language);
  if (hashtag.empty()) hashtag = kHashtag;
  const char* app_store = language == 2 ? kAppStoreLinkKorea : language == 1 ? kAppStoreLinkJapan : kAppStoreLink;
  const char* link = market == kGooglePlay ? kGooglePlayLink : app_store;
  return hashtag + "\n" + link;
}

void StartShareScreenshot(GameController& gc) {
  ShareKit* kit = ShareKitOf(gc);
  if (!kit) return;
  auto h = gc.HandleAs<GameController>();
  kit->Subscribe(&gc, [h](const Screenshot&) {
    if (h) OnScreenshotTakenDelegate(*h);
  });
  kit->TakeScreenshot();
}

void CancelShare(GameController& gc) {
  gc.bShare = false;
  gc.StopRoutine("share");
  if (ShareKit* kit = ShareKitOf(gc)) kit->Unsubscribe(&gc);
}

Routine ShareRoutine(Handle<GameController> h) {
  if (!h) co_return;
  if (!h->bShare) {
    SetShown(h->GO_ButtonFullScreenCancel, true);
    co_return;
  }
  co_await WaitSeconds(kShareDelaySeconds);
  if (!h) co_return;
  if (!h->bFullScreen) co_return;  // left again before the screenshot
  StartShareScreenshot(*h);
  SetShown(h->GO_ButtonFullScreenCancel, true);
}

void OnScreenshotTakenDelegate(GameController& gc) {
  if (!gc.bShare) return;  // the share was given up meanwhile
  const int language = LanguageIndex(gc);
  gc.bShare = false;
  if (ShareKit* kit = ShareKitOf(gc)) {
    kit->Unsubscribe(&gc);
    const std::string text = ShareText(language, Market(gc));
    const std::filesystem::path folder = kit->ShareScreenshotWithText(text, gc.OutfitText(/*with_bubble_texts=*/false));
    // The desktop's share is a folder to post from: the message names it, and the text is ready
    // to paste beside the picture.
    if (!folder.empty() && OnDesktop()) {
      Engine::Get().system().SetClipboardText(text);
      if (gc.IC_Info) gc.IC_Info->ShareSaved(folder);
    }
  }
}

}  // namespace capture
}  // namespace ld
