// What the gallery reads from disk: the listing of the gallery folders (order, paging, files that
// are not pictures), the thumbnail cache, the bounded PNG and GIF readers against hostile files,
// and the matte that takes the background out of a picture.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "capture/gallery_list.h"
#include "capture/gif_encode.h"
#include "capture/picture_outfit.h"
#include "capture/picture_read.h"
#include "capture/png_encode.h"
#include "capture/thumbnails.h"
#include "capture/transparent.h"
#include "support/engine_fixture.h"

namespace ld::testing {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Rgba(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = a;
  }
  return px;
}

std::vector<uint8_t> Png(int w, int h, uint8_t r = 200, uint8_t g = 80, uint8_t b = 120) {
  std::vector<uint8_t> png;
  EXPECT_TRUE(EncodePng(Rgba(w, h, r, g, b), w, h, png));
  return png;
}

std::vector<uint8_t> Gif(int w, int h, int frames) {
  std::vector<std::vector<uint8_t>> f;
  for (int i = 0; i < frames; ++i) f.push_back(Rgba(w, h, static_cast<uint8_t>(40 * i), 100, 200));
  GifOptions o;
  o.width = w;
  o.height = h;
  std::vector<uint8_t> gif;
  std::string error;
  EXPECT_TRUE(EncodeGif(f, o, gif, error)) << error;
  return gif;
}

void Write(const fs::path& file, const std::vector<uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

void Touch(const fs::path& file, int seconds_ago) {
  fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(seconds_ago));
}

// A folder as a child's gallery looks after a while: pictures and a GIF of the game, a picture
// from elsewhere, and the kinds of clutter any folder collects.
class GalleryFolder : public ::testing::Test {
 protected:
  GalleryFolder() {
    Write(Pictures() / "20240101100000.png", Png(36, 64));
    Write(Pictures() / "20240102100000.png", Png(36, 64));
    Write(Movies() / "20240103100000.gif", Gif(36, 64, 3));
    Write(Pictures() / "holiday.PNG", Png(64, 36));              // not the game's: no outfit in it
    Write(Pictures() / "broken.png", {'n', 'o', 't', ' ', 'a'});  // named like a picture
    Write(Pictures() / "empty.png", {});
    Write(Pictures() / "notes.txt", {'h', 'i'});
    fs::create_directories(Pictures() / "folder.png");
    fs::create_symlink(Pictures() / "gone.png", Pictures() / "dangling.png");
    Touch(Pictures() / "20240101100000.png", 500);
    Touch(Pictures() / "20240102100000.png", 400);
    Touch(Movies() / "20240103100000.gif", 300);
    Touch(Pictures() / "holiday.PNG", 200);
    Touch(Pictures() / "broken.png", 100);
  }
  fs::path Pictures() const { return dir.path() / "LumeoDiru" / "Pictures"; }
  fs::path Movies() const { return dir.path() / "LumeoDiru" / "Movies"; }
  std::vector<fs::path> Folders() const { return {Pictures(), Movies(), dir.path() / "missing"}; }
  TempDir dir;
};

TEST_F(GalleryFolder, ListsPicturesAndGifsNewestFirstAndLeavesOutWhatIsNoFile) {
  const auto entries = ListGallery(Folders());
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.path.filename().string());
  // A file that only claims to be a picture is listed (it shows as a torn sheet); empty files,
  // folders, dangling links, other extensions and a missing folder are not.
  EXPECT_EQ(names, (std::vector<std::string>{"broken.png", "holiday.PNG", "20240103100000.gif", "20240102100000.png",
                                             "20240101100000.png"}));
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_TRUE(entries[2].gif);
  EXPECT_FALSE(entries[1].gif);
  EXPECT_GT(entries[4].size, 0u);
}

TEST_F(GalleryFolder, AFolderThatCannotBeReadIsLeftOutQuietly) {
  // A file where a folder should be, and (unless the tests run as root, who reads everything) a
  // folder without read permission.
  std::ofstream(dir.path() / "LumeoDiru" / "Share") << "not a folder";
  auto folders = Folders();
  folders.push_back(dir.path() / "LumeoDiru" / "Share");
  EXPECT_EQ(ListGallery(folders).size(), 5u);
  if (::geteuid() == 0) return;
  fs::permissions(Movies(), fs::perms::none);
  const auto entries = ListGallery(folders);
  fs::permissions(Movies(), fs::perms::owner_all);
  EXPECT_EQ(entries.size(), 4u);
}

TEST(GalleryPaging, PagesOfSixWithAnEmptyFirstPage) {
  struct Case {
    size_t count;
    int page;
    int pages;
    size_t first, end;
  } cases[] = {
      {0, 0, 1, 0, 0},   {1, 0, 1, 0, 1},     {6, 0, 1, 0, 6},       {7, 1, 2, 6, 7},
      {12, 1, 2, 6, 12}, {500, 83, 84, 498, 500}, {500, 99, 84, 498, 500}, {500, -3, 84, 0, 6},
  };
  for (const Case& c : cases) {
    size_t first = 99, end = 99;
    GalleryPageRange(c.page, c.count, first, end);
    EXPECT_EQ(GalleryPageCount(c.count), c.pages) << c.count;
    EXPECT_EQ(first, c.first) << c.count << " page " << c.page;
    EXPECT_EQ(end, c.end) << c.count << " page " << c.page;
  }
}

TEST_F(GalleryFolder, TheThumbnailCacheIsUsedUntilThePictureChanges) {
  const ThumbnailCache cache(dir.path() / "cache");
  auto entries = ListGallery(Folders());
  const GalleryEntry picture = entries[3];
  RgbaPicture thumb;
  bool made = false;
  ASSERT_TRUE(cache.Get(picture, thumb, &made));
  EXPECT_TRUE(made);
  EXPECT_LE(thumb.width, ThumbnailCache::kWidth);
  EXPECT_LE(thumb.height, ThumbnailCache::kHeight);
  EXPECT_TRUE(fs::exists(cache.FileOf(picture)));
  ASSERT_TRUE(cache.Get(picture, thumb, &made));
  EXPECT_FALSE(made) << "the second time from the cache";
  EXPECT_EQ(thumb.width, 36);

  // Replaced by another picture under the same name: the cached copy is not shown for it.
  Write(picture.path, Png(64, 36, 10, 200, 10));
  entries = ListGallery(Folders());
  const GalleryEntry changed = *std::find_if(entries.begin(), entries.end(),
                                             [&](const GalleryEntry& e) { return e.path == picture.path; });
  EXPECT_NE(cache.FileOf(changed), cache.FileOf(picture));
  ASSERT_TRUE(cache.Get(changed, thumb, &made));
  EXPECT_TRUE(made);
  EXPECT_EQ(thumb.width, 64);
  EXPECT_EQ(thumb.rgba[1], 200);

  // A file that is no picture is tried once; then its marker answers.
  const GalleryEntry broken = *std::find_if(entries.begin(), entries.end(),
                                            [](const GalleryEntry& e) { return e.path.filename() == "broken.png"; });
  EXPECT_FALSE(cache.Get(broken, thumb, &made));
  EXPECT_TRUE(made);
  EXPECT_FALSE(cache.Get(broken, thumb, &made));
  EXPECT_FALSE(made);

  cache.Forget(changed);
  EXPECT_FALSE(fs::exists(cache.FileOf(changed)));
}

TEST_F(GalleryFolder, TheCacheLetsGoOfPicturesDeletedOrChangedOutsideTheGame) {
  const fs::path folder = dir.path() / "cache";
  GalleryWorker worker{ThumbnailCache(folder)};
  const auto before = ListGallery(Folders());
  worker.RequestThumbnails(before, 1);
  worker.WaitIdle();
  worker.TakeResults();
  ASSERT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), std::ssize(before))
      << "a copy or a marker of each";
  // What else may sit in the folder stays: none of it is named like a copy.
  Write(folder / "notes.txt", {'h', 'i'});
  Write(folder / "0123456789abcdef.png.part", {'x'});
  fs::create_directories(folder / "fedcba9876543210.png");

  const auto named = [&](const std::vector<GalleryEntry>& entries, const std::string& name) {
    return *std::find_if(entries.begin(), entries.end(), [&](const GalleryEntry& e) { return e.path.filename() == name; });
  };
  const GalleryEntry deleted = named(before, "20240101100000.png"), changed = named(before, "holiday.PNG"),
                     kept = named(before, "20240102100000.png"), broken = named(before, "broken.png");
  fs::remove(deleted.path);
  Write(changed.path, Png(20, 20));
  const auto after = ListGallery(Folders());
  worker.RequestPrune(after);
  worker.CancelAll();  // closing the gallery leaves the prune to run
  worker.WaitIdle();
  EXPECT_FALSE(fs::exists(worker.cache().FileOf(deleted)));
  EXPECT_FALSE(fs::exists(worker.cache().FileOf(changed)));
  EXPECT_TRUE(fs::exists(worker.cache().FileOf(kept)));
  EXPECT_TRUE(fs::exists(worker.cache().FileOf(broken, false))) << "the marker of a file still there";
  EXPECT_TRUE(fs::exists(folder / "notes.txt"));
  EXPECT_TRUE(fs::exists(folder / "0123456789abcdef.png.part"));
  EXPECT_TRUE(fs::is_directory(folder / "fedcba9876543210.png"));
  EXPECT_TRUE(worker.TakeResults().empty()) << "a prune hands nothing back";

  // With no pictures left, every copy goes (the GIF's, the kept one's, the marker); a cache folder
  // that is not there is no fault.
  EXPECT_EQ(worker.cache().Prune({}), 3u);
  EXPECT_EQ(ThumbnailCache(dir.path() / "nowhere").Prune(after), 0u);
}

TEST_F(GalleryFolder, ACacheThatCannotBeWrittenOnlyCostsTime) {
  std::ofstream(dir.path() / "blocked") << "a file where the cache folder would be";
  const ThumbnailCache cache(dir.path() / "blocked" / "thumbnails");
  RgbaPicture thumb;
  EXPECT_TRUE(cache.Get(ListGallery(Folders())[3], thumb));
}

TEST_F(GalleryFolder, TheWorkerHandsBackThumbnailsAndTheLargeFrames) {
  const ThumbnailCache cache(dir.path() / "cache");
  const auto entries = ListGallery(Folders());
  // The worker is held inside the first thumbnail until the large view has been asked for: the
  // cache file it writes for it is a pipe nobody reads yet, so however the threads are scheduled
  // it cannot get past that one.
  RgbaPicture first;
  const bool readable = DecodePictureFile(entries[0].path, 4, 4, first);
  fs::create_directories(cache.folder());
  const fs::path held = fs::path(cache.FileOf(entries[0], readable).string() + ".part");
  ASSERT_EQ(mkfifo(held.c_str(), 0600), 0);
  GalleryWorker worker(cache);
  worker.RequestThumbnails(entries, 1);
  worker.RequestLarge(entries[2], 2);
  const int pipe = open(held.c_str(), O_RDONLY);  // lets the first thumbnail be written
  ASSERT_GE(pipe, 0);
  char buffer[4096];
  while (read(pipe, buffer, sizeof buffer) > 0) {
  }
  close(pipe);
  worker.WaitIdle();
  const auto results = worker.TakeResults();
  ASSERT_EQ(results.size(), entries.size() + 1);
  // The worker may already have started the first thumbnail when the large view is asked for;
  // every thumbnail still waiting then comes after it.
  const auto large = std::find_if(results.begin(), results.end(), [](const auto& r) { return r.large; });
  ASSERT_NE(large, results.end());
  EXPECT_LE(large - results.begin(), 1) << "the large view goes before the thumbnails waiting";
  EXPECT_EQ(large->frames.frames.size(), 3u) << "every frame of the GIF";
  size_t ok = 0;
  for (const auto& r : results) ok += r.ok;
  EXPECT_EQ(ok, entries.size()) << "all but the broken file";
}

// --- Hostile files ---

uint32_t Crc(const std::vector<uint8_t>& b, size_t from, size_t n);

std::vector<uint8_t> Be32(uint32_t v) {
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

// A PNG whose IHDR claims `w` x `h` (with a correct CRC) and whose data is a few bytes.
std::vector<uint8_t> PngClaiming(uint32_t w, uint32_t h) {
  std::vector<uint8_t> png = Png(4, 4);
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = Be32(w)[static_cast<size_t>(i)];
    png[20 + i] = Be32(h)[static_cast<size_t>(i)];
  }
  const auto crc = Be32(Crc(png, 12, 17));
  std::copy(crc.begin(), crc.end(), png.begin() + 29);
  return png;
}

uint32_t Crc(const std::vector<uint8_t>& b, size_t from, size_t n) {
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = from; i < from + n; ++i) {
    c ^= b[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// A PNG with a chunk after IHDR that says it holds 100 MB.
std::vector<uint8_t> PngWithHugeChunk() {
  std::vector<uint8_t> png = Png(4, 4);
  std::vector<uint8_t> chunk = Be32(100u << 20);
  for (char c : std::string("tEXt")) chunk.push_back(static_cast<uint8_t>(c));
  chunk.resize(chunk.size() + 64, 'x');
  png.insert(png.begin() + 33, chunk.begin(), chunk.end());
  return png;
}

// A GIF whose screen descriptor claims `w` x `h`.
std::vector<uint8_t> GifClaiming(uint16_t w, uint16_t h) {
  std::vector<uint8_t> gif = Gif(4, 4, 1);
  gif[6] = static_cast<uint8_t>(w);
  gif[7] = static_cast<uint8_t>(w >> 8);
  gif[8] = static_cast<uint8_t>(h);
  gif[9] = static_cast<uint8_t>(h >> 8);
  return gif;
}

// Bytes cut off after the share `keep` of them.
std::vector<uint8_t> Truncated(std::vector<uint8_t> b, double keep) {
  b.resize(static_cast<size_t>(static_cast<double>(b.size()) * keep));
  return b;
}

size_t PeakMemoryKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<size_t>(u.ru_maxrss);
}

TEST(HostilePictures, NeverCrashNorKeepMoreThanTheirBounds) {
  const std::vector<uint8_t> gif12 = Gif(64, 64, 12);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool readable;           // a first frame can be had
    size_t most_frames = 1;  // frames kept with a budget of two frames
  } cases[] = {
      {"empty", {}, false},
      {"junk", std::vector<uint8_t>(4096, 0x5A), false},
      {"PNG signature alone", Truncated(Png(8, 8), 8.0 / Png(8, 8).size()), false},
      {"PNG cut in its data", Truncated(Png(300, 300, 1, 2, 3), 0.5), false},
      {"PNG of 60000 x 60000 in its header", PngClaiming(60000, 60000), false},
      {"PNG of 8000 x 8000 in its header (64 M pixels)", PngClaiming(8000, 8000), false},
      {"PNG with a chunk of 100 MB", PngWithHugeChunk(), false},
      {"GIF signature alone", {'G', 'I', 'F', '8', '9', 'a'}, false},
      {"GIF of 65535 x 65535 in its header", GifClaiming(65535, 65535), false},
      {"GIF of 0 x 0", GifClaiming(0, 0), false},
      {"GIF cut after some frames", Truncated(gif12, 0.5), true, 2},
      {"GIF of 12 frames over a two-frame budget", gif12, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RgbaPicture still;
    EXPECT_EQ(DecodePicture(c.bytes, 64, 64, still), c.readable);
    PictureFrames frames;
    EXPECT_EQ(DecodePictureFrames(c.bytes, 64, 64, 2 * 64 * 64 * 4, frames), c.readable);
    EXPECT_LE(frames.frames.size(), c.most_frames);
    EXPECT_EQ(frames.frames.size(), frames.seconds.size());
  }
  // Nothing above came near what the headers asked for (60000 x 60000 would be 13 GB).
  EXPECT_LT(PeakMemoryKb(), size_t{1} << 20) << "peak in KB";
}

TEST(HostilePictures, AFileLongerThanTheLimitIsNotRead) {
  TempDir dir;
  const fs::path file = dir.path() / "huge.png";
  Write(file, Png(4, 4));
  fs::resize_file(file, kMaxPictureFileBytes + 1);
  RgbaPicture p;
  EXPECT_FALSE(DecodePictureFile(file, 64, 64, p));
  EXPECT_TRUE(p.rgba.empty());
}

TEST(PictureReaders, AGameGifPlaysAsTheViewerShowsIt) {
  PictureFrames frames;
  ASSERT_TRUE(DecodePictureFrames(Gif(40, 20, 4), 20, 20, size_t{64} << 20, frames));
  ASSERT_EQ(frames.frames.size(), 4u);
  EXPECT_EQ(frames.frames[0].width, 20) << "shrunk to fit, aspect kept";
  EXPECT_EQ(frames.frames[0].height, 10);
  EXPECT_FLOAT_EQ(frames.seconds[0], 0.1f) << "ten frames a second";
  // Later frames store only what changed; each frame as shown is whole.
  for (size_t f = 0; f < 4; ++f) {
    const auto& px = frames.frames[f].rgba;
    EXPECT_NEAR(px[0], 40 * f, 6) << f;
    EXPECT_EQ(px[3], 255) << f;
    EXPECT_NEAR(px[px.size() - 2], 200, 6) << f;
  }
}

TEST(PictureReaders, ShrinkingLeavesNoFringeAtTransparentEdges) {
  // Opaque white beside fully transparent black: the averaged edge stays white, only thinner.
  RgbaPicture p{4, 1, {255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0}};
  ShrinkToFit(p, 1, 1);
  ASSERT_EQ(p.width, 1);
  EXPECT_EQ(p.rgba[0], 255);
  EXPECT_EQ(p.rgba[3], 128);
}

// --- The matte of a picture without its background ---

TEST(TransparentPicture, TheMatteGivesBackTheDollsColourAndAlpha) {
  // Each case: a colour of the doll with its alpha, drawn over black and over white.
  struct Case {
    uint8_t rgb[3];
    int a;
  } cases[] = {{{0, 0, 0}, 0},      {{230, 40, 90}, 255}, {{230, 40, 90}, 128},
               {{255, 255, 255}, 40}, {{20, 10, 5}, 200},  {{90, 200, 30}, 1}};
  std::vector<uint8_t> on_black, on_white;
  for (const Case& c : cases) {
    for (int k = 0; k < 3; ++k) on_black.push_back(static_cast<uint8_t>((c.rgb[k] * c.a + 127) / 255));
    on_black.push_back(255);
    for (int k = 0; k < 3; ++k) on_white.push_back(static_cast<uint8_t>((c.rgb[k] * c.a + 255 * (255 - c.a) + 127) / 255));
    on_white.push_back(255);
  }
  std::vector<uint8_t> out;
  ASSERT_TRUE(MatteFromBlackAndWhite(on_black, on_white, out));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const uint8_t* d = out.data() + i * 4;
    SCOPED_TRACE(i);
    EXPECT_NEAR(d[3], c.a, 1);
    // Put back over black and over white, the picture looks as the screen did.
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(d[k] * d[3] / 255.0, on_black[i * 4 + static_cast<size_t>(k)], 1.01);
      EXPECT_NEAR(d[k] * d[3] / 255.0 + 255 - d[3], on_white[i * 4 + static_cast<size_t>(k)], 1.01);
    }
    if (c.a >= 128) {
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(d[k], c.rgb[k], 2) << "the straight colour";
    }
  }
  EXPECT_EQ(out[3], 0);
  EXPECT_FALSE(MatteFromBlackAndWhite(on_black, {1, 2, 3, 4}, out));
}

}  // namespace
}  // namespace ld::testing
