// Internals of the SDL backend shared by its source files: the renderer context and textures,
// the canvas layout, the quad batcher, the scene and text renderers and the mixer. Only files of
// this folder include it.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/pixel_blend.h"
#include "engine/audio/audio.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/handle.h"
#include "engine/draw/draw_list.h"
#include "engine/draw/layer_plan.h"
#include "engine/resources/resources.h"
#include "engine/ui/text.h"

namespace ld {

class Text;

// Whether a window manager looks after the window (false on an X server without one).
bool HasWindowManager(SDL_Window* window);

// The renderer every texture belongs to. Textures compare their generation with it: a renderer
// that lost its textures (device reset, shutdown) bumps the generation and they upload again.
struct RenderContext {
  SDL_Renderer* renderer = nullptr;
  uint64_t generation = 1;
  // Textures hold premultiplied colours and use a (1, 1 - src alpha) blend; vertex colours are
  // premultiplied to match. Off where the renderer has no custom blend modes (software).
  bool premultiplied = false;
  SDL_BlendMode textureBlend = SDL_BLENDMODE_BLEND;
  SdlStats* stats = nullptr;
  // The share of their pixels pictures are kept at on the renderer: the art has 2 pixels per
  // canvas unit, so a window showing fewer gets pictures halved (once, as soon as they are
  // decoded) until they are no more than twice the size they are drawn at, instead of having the
  // renderer scale every picture down on every frame. 1, 1/2, 1/4 or 1/8; pictures upload again
  // when it changes. Read by the decoding threads.
  std::atomic<float> pictureScale{1};

  // A static texture from a 32-bit surface (premultiplied first when the context is and the
  // surface is not yet), with linear filtering, halved `halvings` times. nullptr (logged) on
  // failure.
  SDL_Texture* Upload(SDL_Surface* surface, int halvings = 0, bool premultipliedAlready = false);
  // A decoded picture made ready for Upload on any thread: premultiplied (when the context is)
  // and halved `halvings` times, so that only the pixels the renderer will get are kept. Takes
  // `decoded` (freed when a new surface is returned); sets `premultipliedOut`. nullptr (logged)
  // on failure.
  SDL_Surface* Shrink(SDL_Surface* decoded, int halvings, bool& premultipliedOut) const;
  // The halvings of pictureScale.
  int PictureHalvings() const;
  // The colour a vertex carries for tint `c` under this context's blending.
  SDL_Color VertexColor(float r, float g, float b, float a, bool textured) const;
};

// Decodes a QOI or PNG picture (any SDL_image format) into an RGBA32 surface; nullptr on failure
// (SDL's message in `error`). The content build already gave the transparent ring around every
// visible edge its neighbours' colour, so filtering at sprite edges pulls in no black.
SDL_Surface* DecodeImage(const std::filesystem::path& file, std::string& error);

class SdlTexture final : public Texture {
 public:
  // `pixels` is the picture of `w` x `h` pixels after `halvings` halvings (premultiplied or not).
  // `keep_pixels`: the surface stays after the upload, for a texture no file can give again.
  SdlTexture(std::shared_ptr<RenderContext> ctx, SDL_Surface* pixels, int w, int h, int halvings, bool premultiplied,
             bool keep_pixels = false);
  ~SdlTexture() override;
  // The renderer's texture, uploaded on first use (decoding the file again if the renderer lost
  // it). nullptr when there is no renderer or the pixels cannot be had.
  SDL_Texture* Get();
  // Unique in the run: tells this texture from one that takes its address after it is gone.
  const uint64_t serial = NextSerial();

 private:
  static uint64_t NextSerial() {
    static std::atomic<uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  std::shared_ptr<RenderContext> ctx_;
  SDL_Surface* surface_ = nullptr;  // until uploaded
  int surfaceHalvings_ = 0;
  bool surfacePremultiplied_ = false;
  SDL_Texture* texture_ = nullptr;
  uint64_t generation_ = 0;
  int halvings_ = 0;  // of the texture uploaded
  bool failed_ = false;
  bool keep_pixels_ = false;
};

// Where the canvas lies in the drawable: uniform scale, centred, bars around it.
struct CanvasLayout {
  int outW = 0, outH = 0;  // drawable pixels
  int winW = 0, winH = 0;  // window points
  float scale = 0;         // drawable pixels per canvas unit
  float ox = 0, oy = 0;    // drawable pixel of the canvas's top-left corner
  SDL_Rect canvas{0, 0, 0, 0};

  void Update(int out_w, int out_h, int win_w, int win_h);
  float PxX(float x) const { return ox + (x + kCanvasWidth / 2) * scale; }
  float PxY(float y) const { return oy + (kCanvasHeight / 2 - y) * scale; }
  // Drawable pixels per window point (2 on a typical high-DPI screen).
  float DensityX() const { return winW > 0 ? static_cast<float>(outW) / winW : 1; }
  float DensityY() const { return winH > 0 ? static_cast<float>(outH) / winH : 1; }
  Vec2 PixelToCanvas(float px, float py) const;
};

class DrawRecord {
 public:
  struct Batch {
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;  // four per quad
  };
  std::vector<Batch> batches;
};

// Collects quads into geometry submissions. Consecutive quads of one texture share a call; a quad
// may also join an earlier batch of its texture when nothing drawn in between overlaps it, so the
// picture is the same as drawing in order.
class Batcher {
 public:
  void Begin(SDL_Renderer* renderer);
  // Vertices in the order top-left, top-right, bottom-right, bottom-left (any winding works).
  void Quad(SDL_Texture* texture, const SDL_Vertex v[4]);
  // Submits what is pending, then clips what follows (nullptr: no clip). When cutting, the quads
  // that follow are cut to the clip instead and nothing is submitted.
  void SetClip(const SDL_Rect* clip);
  // Keeps everything that follows inside `limit` (nullptr: no limit), whatever the clips are;
  // quads wholly outside it are left out. Takes effect at the next SetClip.
  void Limit(const SDL_Rect* limit);
  bool limited() const { return limited_; }
  const SDL_Rect& limit() const { return limit_; }
  // Cut quads to the clip rather than clip through the renderer. A change of the renderer's clip
  // ends the calls before it, and costs a call's time again on renderers that draw by tiles
  // (llvmpipe): cut quads of one texture share a call across clips. Exact for axis-aligned quads
  // on renderers that interpolate texture coordinates (not the software renderer's blits).
  void SetCutting(bool on);
  bool cutting() const { return cutting_; }
  void Flush();
  int drawCalls = 0;
  int quads = 0;
  DrawRecord* record = nullptr;

 private:
  struct Batch {
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounds in pixels
  };
  SDL_Renderer* renderer_ = nullptr;
  bool limited_ = false;
  SDL_Rect limit_{0, 0, 0, 0};
  bool nothing_ = false;  // the clip and the limit do not meet: quads are left out
  bool cutting_ = false, cut_ = false;
  SDL_Rect cutTo_{0, 0, 0, 0};
  std::vector<Batch> batches_;  // reused from frame to frame
  size_t used_ = 0;
  std::vector<int> indices_;
};

// Fonts, layout and rasterisation of Text labels, with a cache per label.
class TextRenderer {
 public:
  struct Raster {
    SDL_Texture* texture = nullptr;       // the glyphs in white, tinted by the label's colour
    SDL_Texture* colorTexture = nullptr;  // colour glyphs (emoji) at the same place, drawn untinted
    SDL_Texture* outlineTexture = nullptr;  // the line round all glyphs in white, drawn first in its colour
    int width = 0, height = 0;  // pixels
    float left = 0, top = 0;    // top-left corner in the object's local canvas units (y up)
  };

  // `system_fonts`: fontconfig may be asked for the fonts the folders lack (where there is one).
  TextRenderer(std::shared_ptr<RenderContext> ctx, SdlStats& stats, std::filesystem::path font_dir, bool system_fonts);
  ~TextRenderer();
  // Where to look for the content's Fonts/ folder (set once the engine exists).
  void SetContentRoot(const std::filesystem::path& root);
  // Looks for the fonts again (font files that arrived after the start, in the browser). When it
  // finds others, the labels drawn without a font they wanted draw again (Text::Redraw) and
  // measured layouts are measured again (Text::FontsArrived).
  void RefreshFonts();
  // The label rasterised at `scale` drawable pixels per canvas unit, from the cache when nothing
  // that changes its pixels changed; nullptr when there is nothing to draw.
  const Raster* Get(const Text& text, int language, float scale, int64_t frame);
  // Width in canvas units of one line of `utf8` drawn at `font_size` (canvas units) at `scale`
  // drawable pixels per unit, with the faces a label would use; negative without fonts.
  float MeasureWidth(std::string_view utf8, float font_size, bool bold, int language, float scale);
  // The lines of `utf8` as a label `width` canvas units wide draws them (empty without fonts).
  TextLines LayOutLines(std::string_view utf8, float font_size, float width, bool bold, int language, float scale);
  // Frees the labels not drawn for a while and those whose component is gone.
  void Sweep(int64_t frame);
  // The renderer lost its textures: labels rasterise again when next drawn.
  void DropTextures();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Submits the engine's draw list through a Batcher: textures to the renderer, canvas units to
// drawable pixels, labels rasterised.
//
// With the cached layers planned (LayerPlanner), the canvas is cut into square tiles. In each
// tile, the settled commands over it between two commands over it that are not settled (an item
// being dragged, an animation) form a run, and each run is drawn once into a kept picture the size
// of the tile and shown from it while it looks the same; what is not settled is drawn on its own
// between them. So a tile costs its changing commands and one picture more, a still tile one
// picture, and the order is exactly that of drawing the commands one by one. The first run of a
// tile, with the background under it, is opaque and copied as it is; the others are composited.
// Where the renderer blends premultiplied colours a run's picture is drawn as it is; elsewhere
// (the software renderer) its colours are divided by their alpha once after drawing, so the plain
// alpha blend shows it as the commands drawn one by one would. The pictures share a few large
// atlas textures. A picture of the whole canvas is kept as well: a frame draws again only the
// tiles whose pictures and commands look different from the last frame, then shows it. On the
// software renderer such a tile is blended here (Compose) from the pixels of its pictures where
// that renderer keeps them, by its own rules (pixel_blend.h), and written into the kept frame.
class SceneRenderer {
 public:
  // Tiles are this many drawable pixels square.
  static constexpr int kTile = 128;

  SceneRenderer(std::shared_ptr<RenderContext> ctx, TextRenderer& text, SdlStats& stats);
  ~SceneRenderer();
  // Plans the groups of the frame `list` (once per frame drawn, before its Draw calls).
  void PlanLayers(const DrawList& list);
  // With `overlays` false the overlay commands are left out (pictures and GIFs of the screen).
  // With `only_overlays`, only the overlay commands (drawn over a frame drawn without them).
  // With `layers`, the runs planned for `list` are drawn from their kept pictures.
  void Draw(const DrawList& list, const CanvasLayout& layout, int64_t frame, bool overlays = true,
            bool only_overlays = false, bool layers = false);
  // Where `list` differs from the frame last drawn on the screen (see Shown), in drawable pixels:
  // false when that cannot be told (nothing shown yet, another layout), so that all is drawn.
  // An empty `out` means no pixel changed. Call before the frame's Draw calls.
  bool Damage(const DrawList& list, const CanvasLayout& layout, int64_t frame, SDL_Rect& out);
  // The screen now shows `list` as drawn (after Damage for it), or something else (nullptr).
  void Shown(const DrawList* list);
  // With a limit, Draw changes only the pixels inside it (pictures kept off the screen are still
  // drawn whole). With `fill`, what it draws there goes over the background colour (unless the
  // picture of the whole canvas covers it anyway).
  void Limit(const SDL_Rect* limit, bool fill = false) {
    batcher_.Limit(limit);
    fillLimit_ = limit && fill;
  }
  // Kept pictures in memory.
  size_t keptPictures() const;
  DrawRecord* record = nullptr;
  // What the canvas shows under everything (the colour the frame is cleared with).
  SDL_Color background{0, 0, 0, 255};

 private:
  // A kept picture of a run of one tile.
  struct Kept {
    std::vector<DrawCommand> commands;  // Unindexed, their clips by rectangle beside them
    std::vector<ClipRect> clips;
    std::vector<uint64_t> serials;  // of the commands' textures
    SDL_Rect rect{0, 0, 0, 0};      // drawable pixels covered, within the tile
    int atlas = -1, slot = -1;      // where the picture is
    int64_t used = 0;               // the plan it was last shown in
    // The first run of the tile: an opaque picture with the background under it.
    bool base = false;
    bool filled = false;
    uint64_t id = 0;  // given when filled, never given again
    std::vector<pixels::RowSpan> shown;  // of each row, where the renderer's pixels are read (Compose)
  };
  // What a tile shows in a frame, in order: kept pictures and the commands between them.
  struct Entry {
    int kept = -1;    // this frame's index among the tile's kept pictures; -1: a command
    uint64_t id = 0;  // the kept picture's id; 0: a command
    uint32_t command = 0;  // the command's index in this frame's list
    DrawCommand drawn;     // the command with its clip by rectangle
    ClipRect clip;
    uint64_t serial = 0;
  };
  // A large texture holding kept pictures in tile-sized slots.
  struct Atlas {
    SDL_Texture* texture = nullptr;
    bool base = false;  // opaque pictures, copied without blending
    int columns = 0, rows = 0;  // of slots
    std::vector<int> free;
  };
  bool fillLimit_ = false;
  bool fillPending_ = false;  // the limit is yet to be filled with the background this frame
  // Fills the limit with the background before the first thing is drawn onto the screen.
  void FillLimit();
  // Draws the commands up to the end of the last layer tile by tile; the index after them.
  size_t DrawTiles(const DrawList& list, bool overlays);
  // Shows the run of commands gathered for tile `t` (drawn into its picture first when new).
  void FlushTile(const DrawList& list, size_t t, int& clip);
  // Whether the tiles are drawn through the kept frame (see DrawFrame).
  bool Gather(const DrawList& list, size_t end);
  // Draws the tiles that look different from the last frame into the kept frame and shows it;
  // false when there is no kept frame.
  bool DrawFrame(const DrawList& list);
  static bool SameSequence(const std::vector<Entry>& a, const std::vector<Entry>& b);
  SDL_Rect Cell(size_t t) const;
  // Blends tile `t` of the kept frame from the pixels of its pictures and writes it at `area` of
  // the frame (software renderer); false when something in it has no pixels at hand.
  bool Compose(const DrawList& list, size_t t, const SDL_Rect& area);
  // Scales the pictures drawn between the runs of the damaged tiles (see stretched_).
  void Stretch(const DrawList& list);
  void ForgetStretched();
  // Draws into `target` from here on, the batch so far flushed; false (logged) when it cannot.
  // Drawing into it already, it stays.
  bool BeginTarget(SDL_Texture* target);
  // Back to the screen (a target left open is closed here).
  void EndTarget();
  static void SnapQuad(float& xl, float& xr, float& yt, float& yb);
  void ShowKept(const Kept& k);
  // The tiles were made for another layout or renderer: all pictures are dropped.
  void ResetTiles();
  bool Matches(const Kept& k, const DrawList& list, const std::vector<uint32_t>& run) const;
  void Remember(Kept& k, const DrawList& list, const std::vector<uint32_t>& run) const;
  // Draws the run into the kept picture (a slot of an atlas).
  bool Fill(Kept& k, const DrawList& list, const std::vector<uint32_t>& run, const SDL_Rect& cell);
  Uint32 PictureFormat(bool base) const;
  // A target of `w` x `h` pixels to draw a tile into.
  SDL_Texture* Scratch(int w, int h, bool base);
  // A slot for the picture; false when no texture can be made.
  bool Place(Kept& k);
  void Release(Kept& k);
  void DestroyAtlases();
  void Submit(const DrawCommand& c, int& clip, bool overlays, bool only_overlays);
  // The command clipped to `bound` as well as by its own clip.
  void SubmitWithin(const DrawCommand& c, const SDL_Rect& bound, SDL_Rect& clip);
  void Emit(const DrawCommand& c);
  void ComputeClips(const DrawList& list, const CanvasLayout& layout);
  // The drawable pixels the command covers (nothing when it draws nothing).
  // With `cut`, whether the command's clip cuts it short of the output's edges.
  SDL_FRect Extent(const DrawCommand& c, bool* cut = nullptr);
  // The same in whole pixels (empty when nothing of it shows, a masked-out clip not asked).
  SDL_Rect PixelExtent(const DrawCommand& c, bool* cut = nullptr);
  // Clip `clip` of the list in drawable pixels; the canvas for none.
  const SDL_Rect& ClipPx(int clip) const { return clip >= 0 ? clips_[static_cast<size_t>(clip)] : layout_->canvas; }
  void DrawPicture(const DrawCommand& c, SDL_Texture* tex, SDL_Color color);
  void DrawLabel(const DrawCommand& c);
  // Where a label's raster lies in drawable pixels.
  void LabelQuad(const DrawCommand& c, const TextRenderer::Raster& r, float& xl, float& xr, float& yt, float& yb) const;
  void EmitQuad(SDL_Texture* tex, float xl, float xr, float yt, float yb, float u0, float v0, float u1, float v1,
                SDL_Color color);

  std::shared_ptr<RenderContext> ctx_;
  TextRenderer& text_;
  SdlStats& stats_;
  Batcher batcher_;
  const CanvasLayout* layout_ = nullptr;
  int64_t frame_ = 0;
  std::vector<SDL_Rect> clips_;  // the list's clips in drawable pixels, within the canvas
  LayerPlanner planner_;
  const DrawList* planned_ = nullptr;
  int64_t plan_ = 0;
  // The tiles: what they were made for, their kept pictures, the runs being gathered.
  float gridScale_ = 0, gridOx_ = 0, gridOy_ = 0;
  SDL_Rect gridCanvas_{0, 0, 0, 0};
  uint64_t gridGeneration_ = 0;
  int columns_ = 0, rows_ = 0;
  std::vector<std::vector<Kept>> kept_;     // per tile
  std::vector<std::vector<uint32_t>> runs_;  // per tile: the commands of the run being gathered
  std::vector<bool> opened_;                 // per tile: a run was shown in it this frame
  std::vector<SDL_Rect> extents_;            // per command: drawable pixels, empty if none
  std::vector<bool> cutByClip_;              // per command: see Extent
  std::vector<Atlas> atlases_;
  // The kept frame: the canvas as the tiles last drew it, and what each tile showed in it.
  SDL_Texture* frame_texture_ = nullptr;
  bool frameValid_ = false, noFrame_ = false;
  int64_t frameShownAt_ = -1;  // the plan the kept frame was last shown in
  std::vector<std::vector<Entry>> sequence_, shownSequence_;
  std::vector<size_t> damaged_;
  // Pictures drawn between the runs, scaled whole to their size on the screen (software renderer).
  struct Stretched {
    SDL_Texture* texture;
    uint64_t serial;
    int w, h;
    float u0, v0, u1, v1;
    bool mirroredX, mirroredY;
    Uint32 format;  // the picture's own
    bool readable;  // pixels that can be read where the renderer keeps them (Compose)
    std::vector<pixels::RowSpan> shown;  // then, of each row
    int64_t used;
  };
  static constexpr int64_t kKeepStretched = 30;  // frames a scaled picture not drawn is kept
  std::vector<Stretched> stretched_;
  std::vector<int> stretchedOf_;  // per command: index in stretched_, or negative
  std::vector<SDL_Point> stretchedAt_;  // per command: where its scaled picture is drawn
  bool gathering_ = false, gatherFailed_ = false;
  uint64_t keptIds_ = 0;
  DrawRecord* targetRecord_ = nullptr;
  SDL_Texture* target_ = nullptr;  // drawn into now (nullptr: the screen)
  int shown_ = 0, between_ = 0;
  // Quads are drawn this many pixels left and up of where they are on the screen (into a tile).
  int shiftX_ = 0, shiftY_ = 0;
  bool snap_ = false;  // quads on whole pixels (the software renderer)
  struct Scratched {
    SDL_Texture* texture;
    int w, h;
    bool base;
  };
  std::vector<Scratched> scratch_;
  std::vector<uint32_t> pixels_;
  std::vector<uint32_t> tile_;  // a tile being blended (Compose)
  // The commands on the screen, as the kept pictures compare them, with the pixels each covered.
  struct Screen {
    std::vector<DrawCommand> commands;
    std::vector<ClipRect> clips;
    std::vector<uint64_t> serials;
    std::vector<SDL_Rect> extents;
    float scale = 0, ox = 0, oy = 0;
    SDL_Rect canvas{0, 0, 0, 0};
    uint64_t generation = 0;
  };
  Screen onScreen_, next_;  // next_: the list Damage last looked at
  const DrawList* nextList_ = nullptr;
  bool onScreenValid_ = false;
  void Describe(const DrawList& list, Screen& out);
  // The screen's limit while drawing into a target (which is drawn whole).
  bool targetLimited_ = false;
  SDL_Rect targetLimit_{0, 0, 0, 0};
};

// Clips decoded for SDL_mixer. Without an audio device the chunk is null and plays nothing.
class SdlClip final : public AudioClip {
 public:
  // A clip's decoding on the mixer's decoding thread: `chunk` is set, then `done`.
  struct Decoding {
    ~Decoding();
    std::filesystem::path file;
    Mix_Chunk* chunk = nullptr;
    std::atomic<bool> done{false};
  };
  ~SdlClip() override;
  Mix_Chunk* chunk = nullptr;
  std::shared_ptr<Decoding> decoding;  // until the chunk is taken in
  // True when the clip is decoded (or could not be): takes the decoded chunk in. Main thread.
  bool Ready(int frequency, int channels, int bytes_per_sample);
  void SetLength(int frequency, int channels, int bytes_per_sample);
};

// AudioSources on SDL_mixer channels: one channel per playing source, grown as needed.
class SdlAudio final : public AudioBackend {
 public:
  SdlAudio();
  ~SdlAudio() override;
  bool open() const { return open_; }
  std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
  // The clip at once, decoded on the mixer's decoding thread (one, which runs only when nothing
  // else wants the core, the clips one after another in the order asked).
  std::shared_ptr<AudioClip> LoadInBackground(const std::filesystem::path& file);
  // Starts the sources that were played before their clip was ready, once it is. Each frame.
  void Update();
  // True while a source waits for its clip.
  bool waiting() const { return !waiting_.empty(); }

  void Play(AudioSource& source) override;
  void Pause(AudioSource& source) override;
  void Resume(AudioSource& source) override;
  void Stop(AudioSource& source) override;
  void VolumeChanged(AudioSource& source) override;
  bool IsPlaying(const AudioSource& source) const override;
  void Forget(AudioSource& source) override;

 private:
  struct Voice {
    const AudioSource* source = nullptr;
    bool paused = false;
  };
  int ChannelOf(const AudioSource& s) const;
  int FreeChannel();
  void Release(int channel);

  // False while the clip is still being decoded.
  bool ClipReady(SdlClip& clip) const;
  void Decode();  // the decoding thread

  bool open_ = false;
  int frequency_ = 0, channels_ = 0, bytesPerSample_ = 0;  // of the opened device
  std::vector<Voice> voices_;  // by mixer channel
  // Sources played before their clip was ready, and whether they were paused meanwhile.
  struct Waiting {
    AudioSource* source = nullptr;
    bool paused = false;
  };
  std::unordered_map<const AudioSource*, Waiting> waiting_;
  std::mutex decodeMutex_;
  std::condition_variable decodeWork_;
  std::deque<std::shared_ptr<SdlClip::Decoding>> decodeQueue_;
  bool decodeStop_ = false;
  std::thread decoder_;
  std::unordered_map<const AudioSource*, int> channelOf_;
  // Silent runs: looping sources count as playing until stopped, so game logic sees no change.
  std::unordered_map<const AudioSource*, bool> silent_;
};

}  // namespace ld
