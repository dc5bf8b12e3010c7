// Audio players on SDL_mixer (dummy audio driver): play, pause, resume and stop as the game sees
// them, for the music player and for effects.
#include <chrono>
#include <thread>

#include "e2e/sdl_fixture.h"
#include "engine/audio/audio.h"

namespace ld::testing {
namespace {

// A PCM WAV of `seconds` of a quiet square wave, 44.1 kHz mono 16-bit.
std::string Wav(float seconds) {
  const uint32_t samples = static_cast<uint32_t>(44100 * seconds), bytes = samples * 2;
  std::string s;
  auto u32 = [&](uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); };
  s += "RIFF";
  u32(36 + bytes);
  s += "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(44100), u32(88200), u16(2), u16(16);
  s += "data";
  u32(bytes);
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i / 50) % 2 ? 1000 : -1000));
  return s;
}

class Audio : public SdlEngineTest {
 public:
  AudioSource& Player(const char* name, const char* clip, bool loop) {
    GameObject& o = scene().CreateObject(name);
    AudioSource& a = o.AddComponent<AudioSource>();
    a.clip = engine->resources().LoadAudio(clip);
    a.loop = loop;
    return a;
  }
};

TEST_F(Audio, PlayersPlayPauseResumeAndStop) {
  ASSERT_TRUE(backend->audioOpen()) << "the dummy audio driver opens a device";
  AddContent("Music/Tune.wav", Wav(1));
  AddContent("Sounds/Tick.wav", Wav(0.05f));
  AudioSource& music = Player("music", "Music/Tune", true);
  music.ignoreListenerVolume = true;
  AudioSource& tick = Player("tick", "Sounds/Tick", false);
  ASSERT_NE(music.clip, nullptr);
  EXPECT_NEAR(music.clip->length, 1, 0.05);

  AudioSource::SetMasterVolume(0.25f);
  music.SetVolume(0.8f);
  EXPECT_FLOAT_EQ(music.effectiveVolume(), 0.8f) << "the music ignores the master volume";
  tick.SetVolume(0.8f);
  EXPECT_FLOAT_EQ(tick.effectiveVolume(), 0.2f) << "effects follow it";
  AudioSource::SetMasterVolume(1);

  music.Play();
  tick.Play();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(tick.isPlaying());
  music.Pause();
  EXPECT_FALSE(music.isPlaying());
  music.UnPause();
  EXPECT_TRUE(music.isPlaying());
  music.Play();  // from the start again, on its one channel
  EXPECT_TRUE(music.isPlaying());
  music.Stop();
  EXPECT_FALSE(music.isPlaying());
  // The short effect ends by itself; its channel is then free for the next one. (The mixer's
  // thread plays it on the wall clock: on a busy machine it may take far longer than its 50 ms.)
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (tick.isPlaying() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(tick.isPlaying());
  for (int i = 0; i < 40; ++i) Player("many", "Sounds/Tick", false).Play();  // more than the first 16 channels
  for (const auto& l : lines) EXPECT_NE(l.prefix, "audio") << l.text;
}

TEST_F(Audio, ABrokenClipLoadsAsNothingAndSaysWhich) {
  AddContent("Sounds/Bad.wav", "RIFF nonsense");
  AudioSource& a = Player("bad", "Sounds/Bad", false);
  EXPECT_EQ(a.clip, nullptr);
  a.Play();
  EXPECT_FALSE(a.isPlaying());
  EXPECT_GE(LinesMentioning("Sounds/Bad"), 1);
}

// Clips decoded in the background (the game's start does not wait for its sounds): a source
// played before its clip is ready counts as playing and starts once it is; a pause or a stop
// meanwhile holds; a broken clip stays silent and says which.
TEST_F(Audio, ClipsDecodedInTheBackgroundPlayOnceReady) {
  ASSERT_TRUE(backend->audioOpen());
  AddContent("Music/Long.wav", Wav(2));
  AddContent("Sounds/Tick.wav", Wav(0.5f));
  AddContent("Sounds/Tock.wav", Wav(0.5f));
  AddContent("Sounds/Bad.wav", "RIFF nonsense");
  auto source = [&](const char* name, const char* clip) -> AudioSource& {
    AudioSource& a = scene().CreateObject(name).AddComponent<AudioSource>();
    a.clip = engine->resources().LoadAudioInBackground(clip);
    return a;
  };
  AudioSource& music = source("music", "Music/Long");
  music.loop = true;
  AudioSource& tick = source("tick", "Sounds/Tick");
  AudioSource& tock = source("tock", "Sounds/Tock");
  AudioSource& bad = source("bad", "Sounds/Bad");
  for (AudioSource* a : {&music, &tick, &tock, &bad}) ASSERT_NE(a->clip, nullptr) << "known at once";
  EXPECT_EQ(engine->resources().LoadAudioInBackground("Sounds/Tick"), tick.clip) << "cached like any clip";
  music.Play();
  tick.Play();
  tock.Play();
  bad.Play();
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(tick.isPlaying());
  tick.Pause();
  EXPECT_FALSE(tick.isPlaying());
  tock.Stop();
  // The clips are decoded one after another; frames start the sources whose clip is ready.
  for (int i = 0; i < 300 && (music.clip->length == 0 || LinesMentioning("Sounds/Bad") == 0); ++i) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Step();
  EXPECT_NEAR(music.clip->length, 2, 0.05);
  EXPECT_TRUE(music.isPlaying()) << "started when ready";
  EXPECT_FALSE(tick.isPlaying()) << "still paused";
  tick.UnPause();
  EXPECT_TRUE(tick.isPlaying()) << "resumes where a paused sound does";
  EXPECT_FALSE(tock.isPlaying()) << "stopped before it was ready";
  EXPECT_FALSE(bad.isPlaying());
  EXPECT_EQ(LinesMentioning("Sounds/Bad"), 1);
  music.Stop();
  EXPECT_FALSE(music.isPlaying());
}

// A clip let go while it waits for its turn, and a backend closed while clips are decoding.
TEST_F(Audio, ClipsLetGoBeforeTheyAreDecodedLeaveNothingBehind) {
  for (int i = 0; i < 6; ++i) AddContent("Sounds/S" + std::to_string(i) + ".wav", Wav(1));
  for (int i = 0; i < 6; ++i) {
    AudioSource& a = scene().CreateObject("s").AddComponent<AudioSource>();
    a.clip = engine->resources().LoadAudioInBackground("Sounds/S" + std::to_string(i));
    a.Play();
  }
  engine.reset();
  backend.reset();
}

}  // namespace
}  // namespace ld::testing
