// Resources loaded by path: sprites, animation controllers, sprite atlases, audio clips, object
// templates and JSON tables (catalogues, count tables, layout). See docs/CONTENT.md for the files.
//
// A load returns a shared pointer, or nullptr when no such resource exists; a missing resource logs
// one line naming its path (once per path) and the program goes on. Loaded resources are cached by
// path: loading again returns the same object and reads nothing from disk. UnloadUnused() drops
// every cached resource that nothing outside the cache holds any more.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ld {

// Pixel data owned by a backend (a GPU texture for SDL, just the size for headless runs).
class Texture {
 public:
  virtual ~Texture() = default;
  int width = 0;
  int height = 0;
  std::filesystem::path file;
  uint64_t lastUse = 0;  // the resource cache's clock when this was last asked for
  long cacheHolds = 0;   // scratch of the resource cache's count of unused pictures
  size_t bytes() const { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4; }
};

// A rectangle of a texture with a name. File sprites are shared by everyone who loads them;
// a sprite taken from an atlas is a fresh copy that its taker may rename.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  int x = 0, y = 0, w = 0, h = 0;  // pixels within the texture
};

// A named list of frame sprites played at a frame rate.
struct AnimationController {
  std::string name;
  float fps = 8;
  bool loop = true;
  std::vector<std::shared_ptr<Sprite>> frames;
};

class SpriteAtlas {
 public:
  std::string name;
  // A copy of the named sprite, named name + "(Clone)" as atlas lookups are; nullptr when absent.
  std::shared_ptr<Sprite> GetSprite(std::string_view sprite_name) const;
  bool Has(std::string_view sprite_name) const { return sprites_.find(sprite_name) != sprites_.end(); }
  size_t size() const { return sprites_.size(); }

 private:
  friend class Resources;
  std::map<std::string, Sprite, std::less<>> sprites_;
};

// Audio data owned by a backend.
class AudioClip {
 public:
  virtual ~AudioClip() = default;
  std::string name;
  std::filesystem::path file;
  float length = 0;  // seconds, 0 when unknown
};

// An object tree described as data, copied into new objects by Instantiate (engine/scene/template.h).
struct Template {
  std::string name;
  std::shared_ptr<const nlohmann::json> tree;
};

// What a backend provides to turn files into textures and audio clips.
class ResourceLoader {
 public:
  virtual ~ResourceLoader() = default;
  virtual std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& file) = 0;
  virtual std::shared_ptr<AudioClip> LoadAudio(const std::filesystem::path& file) = 0;
  // A texture of width x height 8-bit RGBA pixels (straight alpha, top row first) made by the
  // program rather than read from a file; call it on the main thread. The pixels are copied.
  // Without a drawing backend it only has the size.
  virtual std::shared_ptr<Texture> TextureFromPixels(const uint8_t* rgba, int width, int height);
  // True when LoadTexture may run on several threads at once (it touches no renderer and no
  // shared state): pictures are then decoded side by side and in the background.
  virtual bool ConcurrentTextureLoads() const { return false; }
  // Starts decoding a clip on a thread of its own and returns it at once; playing it before it
  // is ready starts it when it is, and a clip that cannot be decoded stays silent (the loader
  // logs it). By default the clip is loaded here and now.
  virtual std::shared_ptr<AudioClip> LoadAudioInBackground(const std::filesystem::path& file) { return LoadAudio(file); }
  // True when an animation may show its first frame at once and get the others from the
  // background decoder a frame or two later (a drawing backend, where a tap must not wait for
  // a whole animation). Without it an animation is complete when it is loaded.
  virtual bool StreamAnimationFrames() const { return false; }
  // Content arrived after the start (see Resources::arriving): the loader looks again for what
  // it had to do without, such as fonts.
  virtual void ContentArrived() {}
};

class PictureDecoder;

class Resources {
 public:
  Resources(std::filesystem::path root, ResourceLoader& loader);
  ~Resources();

  const std::filesystem::path& root() const { return root_; }
  void SetRoot(std::filesystem::path root);

  std::shared_ptr<Sprite> LoadSprite(std::string_view path);
  std::shared_ptr<AnimationController> LoadAnimator(std::string_view path);
  std::shared_ptr<SpriteAtlas> LoadAtlas(std::string_view path);
  std::shared_ptr<AudioClip> LoadAudio(std::string_view path);
  // The same clip, its decoding left to a thread of its own where the loader can (the game's
  // start does not wait for its sounds): a clip played before it is ready starts when it is.
  // Without a background loader this is LoadAudio.
  std::shared_ptr<AudioClip> LoadAudioInBackground(std::string_view path);
  std::shared_ptr<Template> LoadTemplate(std::string_view path);
  std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path);

  // Decodes the pictures of several sprites about to be loaded side by side (missing ones are
  // skipped silently; LoadSprite still logs them).
  void PrefetchSprites(std::initializer_list<std::string_view> paths);
  // Loads several animations about to be shown together: their first frames (or, when frames
  // are not streamed, all of them) are decoded side by side. Missing ones are skipped silently.
  void PrefetchAnimators(std::initializer_list<std::string_view> paths);
  // Starts decoding, in the background, the pictures of sprites, animations or atlases (by path)
  // that a tap is likely to need soon; loading them later takes the decoded pictures. The work is
  // done by a thread that runs only when nothing else wants the core. Missing ones are skipped
  // silently. The latest ask goes first (what was asked before waits behind it), and the work
  // stops once the pictures it decoded since the last ask pass half the budget of unused
  // pictures (below), so that they never push one another out. Until used, a picture decoded
  // ahead ranks in that budget as used at the moment it was asked for. Without a background
  // decoder this does nothing.
  void DecodeAhead(const std::vector<std::string_view>& paths);
  // Takes in what the background decoder has finished and completes the animations whose
  // frames are all there. The engine calls it once a frame.
  void Update();
  // Lets the unused pictures beyond the budget go, and the allocator hand back what they held.
  // The engine calls it at the end of every frame.
  void EndFrame();
  // Waits for the background decoder and takes everything in.
  void FinishDecoding();
  // True while pictures are queued or being decoded in the background for what is shown now (an
  // animation's other frames, a batch): the engine then runs the next frame at once. Work ahead
  // does not count; what it has finished is taken in at the next frame, whenever that comes.
  bool decoding() const;

  // Presence tests that load nothing and log nothing. A resource on its way counts as there.
  bool HasSprite(std::string_view path) const;
  bool HasAnimator(std::string_view path) const;

  // Content on its way: where the content arrives while the game runs (the browser fetches most
  // pictures after the start), true for a file of the content that is not there yet but will be.
  // A sprite or an animation whose files are on their way loads at once as an empty one (no
  // picture, no frames) and is filled in place when they are in, so whatever shows it shows the
  // picture from then on. Unset, a file that is not there is missing.
  std::function<bool(const std::filesystem::path&)> arriving;
  // Fills the sprites and animations whose files are in now, and tells the loader (which looks
  // for its fonts again); the platform calls it when content arrives. Those whose files turned
  // out missing are logged as missing and stay empty.
  void ContentArrived();
  // Sprites and animations loaded before their files arrived, still waiting for them.
  size_t awaitingCount() const { return awaiting_sprites_.size() + awaiting_animators_.size(); }
  // A clip whose file is on its way: loading it gives nothing yet and logs nothing; ask again
  // once more content arrived (arrivals() counts the times it did).
  bool AudioArriving(std::string_view path) const;
  uint64_t arrivals() const { return arrivals_; }

  // Loads a resource for a scene's preload list: "sprite:Images/A/A0000", "anim:...", "atlas:...",
  // "audio:...", "template:...", "json:...". Returns the loaded object (nullptr if missing).
  std::shared_ptr<const void> Preload(std::string_view spec);

  // Releases every cached resource that is referenced only by the cache. Returns how many.
  size_t UnloadUnused();
  // Decoded pictures that nothing shows any more stay cached, so putting an item on again is
  // free, up to this many bytes (counted at the pictures' full size); beyond it the least
  // recently used are let go, checked when a picture comes in and at the end of every frame, so
  // the budget holds after every frame and every load. A child who tries every item would otherwise
  // keep all of them.
  size_t unusedPictureBudget = size_t{128} << 20;
  // Bytes of decoded pictures that only the cache holds.
  size_t unusedPictureBytes() const;
  // The decoded pictures cached (at their full size, as the budget counts them): those only the
  // cache holds and those something shows or holds.
  struct PictureMemory {
    size_t unusedBytes = 0, usedBytes = 0;
    size_t unused = 0, used = 0;
  };
  PictureMemory pictureMemory() const;

  // Number of files read since start; tests use it to check that cached art is not read again.
  int64_t fileReads() const { return file_reads_; }
  // Called with every file read (benchmarks list what a screen reads).
  std::function<void(const std::filesystem::path&)> onFileRead;
  size_t cachedCount() const;

  // Where the game's content is: $LUMEODIRU_CONTENT_DIR, else "content" next to the executable
  // (a build folder), else `installed` taken from the executable's folder when that is a folder
  // (an install: "../share/lumeodiru/content"). With neither, "content" next to the executable.
  static std::filesystem::path FindContentRoot(const std::filesystem::path& executable,
                                               const std::filesystem::path& installed = {});

 private:
  template <class T>
  using Cache = std::map<std::string, std::shared_ptr<T>, std::less<>>;

  std::filesystem::path File(std::string_view path, std::string_view extension) const;
  void LogMissing(std::string_view kind, std::string_view path);
  std::shared_ptr<Sprite> LoadSpriteFile(const std::filesystem::path& file, std::string name);
  // The clip's file (.ogg, else .wav), empty when there is none.
  std::filesystem::path AudioFile(std::string_view path) const;
  void KeepAudio(std::string_view path, const std::filesystem::path& file, std::shared_ptr<AudioClip> clip);
  std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path, bool background);
  // Decodes the files not in the texture cache yet into it, several at a time where the loader
  // allows.
  void LoadTexturesTogether(const std::vector<std::filesystem::path>& files);
  void CountRead(const std::filesystem::path& file) {
    ++file_reads_;
    if (onFileRead) onFileRead(file);
  }

  std::filesystem::path root_;
  ResourceLoader& loader_;
  Cache<Sprite> sprites_;
  Cache<AnimationController> animators_;
  Cache<SpriteAtlas> atlases_;
  Cache<AudioClip> audio_;
  Cache<Template> templates_;
  Cache<const nlohmann::json> json_;
  Cache<Texture> textures_;  // by file, shared by sprites, frames and atlases
  std::map<std::string, bool, std::less<>> missing_logged_;
  int64_t file_reads_ = 0;

  // The background decoder, made on first need when the loader allows concurrent loads.
  PictureDecoder* Decoder();
  // True when a picture file is neither cached nor known to be undecodable, and exists (its
  // read counted unless the decoder knows it already).
  bool WantsDecoding(const std::filesystem::path& file);
  // Queues a picture file the game needs now for the decoder unless it is cached or queued
  // (counting its read).
  void QueueDecode(const std::filesystem::path& file);
  // Pictures that could not be decoded: not tried again.
  std::map<std::string, bool, std::less<>> undecodable_;
  std::unique_ptr<PictureDecoder> decoder_;
  bool decoder_made_ = false;
  // Animations showing their first frame while the decoder does the others.
  struct StreamingFrames {
    std::shared_ptr<AnimationController> controller;
    std::string path;
    std::vector<std::pair<std::string, std::filesystem::path>> frames;  // name, file
  };
  std::vector<StreamingFrames> streaming_;
  void CompleteStreaming(bool wait);
  // An animation's table: frame names and files.
  struct AnimatorTable {
    float fps = 8;
    bool loop = true;
    std::vector<std::pair<std::string, std::filesystem::path>> frames;
  };
  std::map<std::string, AnimatorTable, std::less<>> ahead_tables_;  // read by DecodeAhead
  // Reads the table of the controller at `path` (counting the read); false when there is none.
  bool ReadAnimatorTable(std::string_view path, AnimatorTable& out);
  // True when this animation shows its first frame while the others are decoded.
  bool Streams(const AnimatorTable& t);
  // The animation of the table `t`; without `t`, or with frames on their way, an empty one that
  // waits for its files.
  std::shared_ptr<AnimationController> MakeAnimator(std::string_view path, const AnimatorTable* t);
  // Gives `a` the table's timing and its frames (the first now and the rest streamed, or all).
  void FillAnimator(const std::shared_ptr<AnimationController>& a, std::string_view path, const AnimatorTable& t);
  // Whether the sprite's picture is on its way; the animation's table (without `t`), or one of
  // the frames of its table `t`.
  bool SpriteArriving(std::string_view path) const;
  bool AnimatorArriving(std::string_view path, const AnimatorTable* t) const;
  // Paths of the cached sprites and animations that wait for their files.
  std::set<std::string, std::less<>> awaiting_sprites_, awaiting_animators_;
  // Puts a decoded picture into the texture cache, or (for nullptr) remembers that the file
  // cannot be decoded. True when it was cached. With `trim`, the budget is checked at once.
  bool KeepDecoded(const std::filesystem::path& file, std::shared_ptr<Texture> tex, bool ahead = false,
                   bool trim = true);
  // Lets go of the least recently used unused pictures beyond the budget.
  void TrimUnusedPictures();
  // The unused pictures, with the unused sprite and animation entries that hold each.
  struct UnusedPicture {
    std::shared_ptr<Texture> texture;
    std::vector<std::string> sprites, animators;
  };
  std::vector<UnusedPicture> UnusedPictures() const;
  // The bytes of the unused pictures, counted without building the list (once a frame: tens of
  // microseconds with every item of the game tried).
  size_t CountUnusedBytes() const;
  // The cache's clock for pictures used; pictures decoded ahead and not used yet count as used
  // at their ask, the first asked the latest (guess_rank_, by file).
  uint64_t clock_ = 0;
  uint64_t arrivals_ = 0;
  std::map<std::string, uint64_t, std::less<>> guess_rank_;
  size_t bytes_since_trim_ = 0;  // pictures come in since the last count of the unused ones
  size_t unused_at_trim_ = 0;    // bytes of unused pictures at that count
  // Pictures let go since the allocator was last asked to hand free pages back, and frames since.
  static constexpr size_t kBytesWorthReleasing = size_t{16} << 20;
  static constexpr int kFramesBetweenReleases = 30;
  size_t freed_since_release_ = 0;
  int frames_since_release_ = 0;
  // The sprite of a texture already in the cache, or nullptr.
  std::shared_ptr<Sprite> CachedSprite(const std::filesystem::path& file, std::string name) const;
};

}  // namespace ld
