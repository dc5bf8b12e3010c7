// The desktop program's command line and its recorded sessions.
#include <fstream>

#include "app/options.h"
#include "app/session.h"
#include "e2e/sdl_fixture.h"

namespace ld::testing {
namespace {

using app::Options;

TEST(CommandLine, ParsesEveryOptionAndRefusesBadOnes) {
  std::string error;
  auto o = app::ParseOptions({"--content", "c", "--prefs", "p.db", "--window", "360x640", "--fixed-timestep",
                              "--no-throttle", "--record", "r.txt", "--screenshot", "s.png", "--at-frame", "30",
                              "--capture-canvas", "--frames", "40", "--scene", "04.Game", "--language", "10",
                              "--font-dir", "f", "--memory-log", "30", "outfit.png"},
                             error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->content, "c");
  EXPECT_EQ(o->prefs, "p.db");
  EXPECT_EQ(o->windowWidth, 360);
  EXPECT_EQ(o->windowHeight, 640);
  EXPECT_TRUE(o->fixedTimestep);
  EXPECT_FALSE(o->throttle);
  EXPECT_EQ(o->record, "r.txt");
  EXPECT_EQ(o->screenshot, "s.png");
  EXPECT_EQ(o->atFrame, 30);
  EXPECT_TRUE(o->captureCanvas);
  EXPECT_EQ(o->frames, 40);
  EXPECT_EQ(o->language, 10);
  EXPECT_EQ(o->fontDir, "f");
  EXPECT_EQ(o->memoryLog, 30);
  EXPECT_EQ(o->picture, "outfit.png");

  auto defaults = app::ParseOptions({"--screenshot", "a.png"}, error);
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->atFrame, 0);
  EXPECT_EQ(defaults->scene, "01.Intro");
  EXPECT_EQ(defaults->windowWidth, 540);
  EXPECT_EQ(defaults->windowHeight, 960);

  const std::vector<std::vector<std::string>> bad = {
      {"--window", "540"},     {"--window", "0x960"},  {"--window", "axb"},      {"--window", "99999x10"},
      {"--frames", "0"},       {"--frames", "-3"},     {"--frames", "12abc"},    {"--at-frame", "5"},
      {"--language", "14"},    {"--language", "-1"},   {"--content"},            {"--bogus"},
      {"--memory-log", "0"},
      {"--record", "x", "--replay", "x"}, {"one.png", "two.png"},
  };
  for (const auto& args : bad) {
    error.clear();
    EXPECT_FALSE(app::ParseOptions(args, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
  EXPECT_NE(app::Usage().find("--replay FILE"), std::string::npos);
}

class Sessions : public SdlEngineTest {};

TEST_F(Sessions, ARecordedSessionReadsBackAsTheSameInput) {
  const auto file = dir.path() / "session.txt";
  std::vector<Input> frames(4);
  frames[0].pointer = {{PointerEvent::Type::Down, 0, {-100.25f, 200.5f}}};
  frames[1].pointer = {{PointerEvent::Type::Move, 0, {1.0f / 3, -7}}, {PointerEvent::Type::Down, 2, {5, 5}}};
  frames[1].wheel = -1.5f;
  frames[1].wheelPosition = {10, 20};
  frames[2].backDown = true;
  frames[2].text = "a b%c\n한글";
  frames[2].editKeys = {EditKey::Backspace, EditKey::Enter};
  frames[2].composition = "かな";
  frames[3].pointer = {{PointerEvent::Type::Up, 0, {0, 0}}};
  const double seconds[] = {0.016, 0.0171, 0.02, 1.0 / 60};
  {
    app::SessionWriter w(file, true);
    ASSERT_TRUE(w.ok());
    for (int i = 0; i < 4; ++i) w.Write(i, frames[static_cast<size_t>(i)], seconds[i]);
  }
  app::Session s;
  std::string error;
  ASSERT_TRUE(app::LoadSession(file, s, error)) << error;
  EXPECT_EQ(s.length, 4);
  app::SessionPlayer player(std::move(s));
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    Input live;
    live.pointer = {{PointerEvent::Type::Down, 0, {999, 999}}};  // live input is replaced
    double dt = 1;
    ASSERT_TRUE(player.Apply(i, live, dt));
    const Input& want = frames[static_cast<size_t>(i)];
    ASSERT_EQ(live.pointer.size(), want.pointer.size());
    for (size_t k = 0; k < want.pointer.size(); ++k) {
      EXPECT_EQ(live.pointer[k].type, want.pointer[k].type);
      EXPECT_EQ(live.pointer[k].id, want.pointer[k].id);
      EXPECT_EQ(live.pointer[k].position, want.pointer[k].position);
    }
    EXPECT_EQ(live.wheel, want.wheel);
    EXPECT_EQ(live.backDown, want.backDown);
    EXPECT_EQ(live.text, want.text);
    EXPECT_EQ(live.editKeys, want.editKeys);
    EXPECT_EQ(live.composition, i == 2 ? "かな" : "") << "the composition as it was in each frame";
    EXPECT_EQ(dt, seconds[i]);
  }
  Input after;
  after.backDown = true;
  double dt = 0.5;
  EXPECT_FALSE(player.Apply(4, after, dt)) << "past the recording the live input goes on";
  EXPECT_TRUE(after.backDown);
}

TEST_F(Sessions, BadLinesAreSkippedAndNamedAndOtherFilesRefused) {
  const auto file = dir.path() / "bad.txt";
  std::ofstream(file) << "lumeodiru-session 1\n"
                         "# a comment\n"
                         "3 down 0 10 20\n"
                         "x down 0 1 2\n"
                         "4 fly 0 1 2\n"
                         "5 down 0 nan 2\n"
                         "6 key Escape\n"
                         "7 up 0 10 20\n";
  app::Session s;
  std::string error;
  ASSERT_TRUE(app::LoadSession(file, s, error));
  EXPECT_EQ(s.length, 8);
  EXPECT_EQ(s.frames[3].input.pointer.size(), 1u);
  EXPECT_EQ(s.frames[7].input.pointer.size(), 1u);
  for (int line : {4, 5, 6, 7}) EXPECT_EQ(LinesMentioning("bad.txt:" + std::to_string(line) + ":"), 1) << line;

  const auto other = dir.path() / "other.txt";
  std::ofstream(other) << "{\"not\": \"a session\"}\n";
  EXPECT_FALSE(app::LoadSession(other, s, error));
  EXPECT_NE(error.find("not a lumeodiru session"), std::string::npos);
  EXPECT_FALSE(app::LoadSession(dir.path() / "absent.txt", s, error));
  EXPECT_EQ(app::UnescapeText(app::EscapeText("100% \x01 ok")), "100% \x01 ok");
  EXPECT_EQ(app::UnescapeText("%zz%4"), "%zz%4") << "broken escapes stay as they are";
}

TEST_F(Sessions, AReplayDrivesTheEngineThroughTheBackendHook) {
  const auto file = dir.path() / "replay.txt";
  std::ofstream(file) << "lumeodiru-session 1\n1 back\n2 text hi\n3 end\n";
  app::Session s;
  std::string error;
  ASSERT_TRUE(app::LoadSession(file, s, error));
  app::SessionPlayer player(std::move(s));
  std::vector<std::pair<bool, std::string>> seen;
  backend->onInput = [&](int64_t frame, Input& in, double& secs) {
    player.Apply(frame, in, secs);
    seen.emplace_back(in.backDown, in.text);
  };
  backend->PushBackKey();  // live input during the replay is ignored
  Step(4);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], std::make_pair(false, std::string()));
  EXPECT_EQ(seen[1], std::make_pair(true, std::string()));
  EXPECT_EQ(seen[2], std::make_pair(false, std::string("hi")));
  EXPECT_EQ(seen[3], std::make_pair(false, std::string()));
}

}  // namespace
}  // namespace ld::testing
