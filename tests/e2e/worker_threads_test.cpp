// Worker threads on the SDL backend. SDL keeps storage for every thread that meets one of its
// errors (the error text) and frees it by itself only for the threads it started: each worker the
// engine starts hands it back as it ends. What a worker keeps shows only as a leak when the
// program ends, so these tests fail in the sanitizer build (its leak check at exit), not here.
#include <thread>

#include "e2e/sdl_fixture.h"
#include "engine/core/threads.h"

namespace ld::testing {
namespace {

TEST_F(SdlEngineTest, WorkersThatMeetAnSdlErrorLeaveNothingOfItBehind) {
  const std::filesystem::path missing = dir.path() / "no-such-picture.png";
  // The engine's ways of starting a thread, each with a worker that asks SDL for a picture it
  // cannot read, as a decoder meets a damaged file.
  std::thread started = ThreadIfPossible([&] { EXPECT_EQ(backend->LoadTexture(missing), nullptr); });
  std::thread or_now = ThreadOrNow([&] { EXPECT_EQ(backend->LoadTexture(missing), nullptr); });
  ASSERT_TRUE(started.joinable());
  ASSERT_TRUE(or_now.joinable());
  started.join();
  or_now.join();

  // The picture decoder's threads, with a damaged picture among those decoded ahead.
  AddContent("Images/Damaged.png", "not a picture");
  AddPicture("Images/Fine", 2, 2, std::vector<uint8_t>(16, 200));
  engine->resources().DecodeAhead({"Images/Damaged", "Images/Fine"});
  engine->resources().FinishDecoding();
  EXPECT_GE(LinesMentioning("Damaged"), 1) << "the damaged picture was tried";
}

}  // namespace
}  // namespace ld::testing
