// Text labels: finding the Noto faces, choosing a face per grapheme cluster (with fallback to any
// installed font that has the glyph, and colour emoji from Noto Color Emoji scaled from its
// bitmap strike), line breaking, best fit, rasterisation and the label cache.
//
// Sections:
//   Faces      where the font files are and which face draws which character
//   Layout     runs of one face, line breaking at the rectangle's width, best fit
//   Raster     drawing the lines into one white surface the vertex colour tints
//   Cache      one raster per label, kept until something that changes its pixels changes
#if LD_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/backend/sdl/sdl_internal.h"
#include "engine/core/log.h"
#include "engine/core/unicode.h"
#include "engine/core/utf8.h"
#include "engine/scene/object.h"
#include "engine/ui/text.h"

namespace ld {
namespace {

// ---------------------------------------------------------------------------------------------
// Faces

// The families the game is drawn in, in fallback order.
enum Family { kLatin, kThai, kCjk, kFamilyCount };

struct FaceFile {
  std::filesystem::path path;
  long index = 0;
  bool synthesizeBold = false;  // no bold file: the regular face drawn with TTF_STYLE_BOLD
  int strike = 0;               // a bitmap face: the pixel size of its one strike (0: scalable)
  bool ok() const { return !path.empty(); }
};

// The colour emoji, drawn after the script faces: a bitmap font of one 109-pixel strike, scaled
// to the label's size.
constexpr const char* kEmojiFamily = "Noto Color Emoji";
constexpr const char* kEmojiFile = "NotoColorEmoji.ttf";
constexpr int kEmojiStrike = 109;

struct FamilyInfo {
  const char* fcName;     // fontconfig family
  const char* regular;    // file name in a fonts folder
  const char* bold;
  const char* package;    // the Debian package that brings it
};

constexpr FamilyInfo kFamilies[kFamilyCount] = {
    {"Noto Sans", "NotoSans-Regular.ttf", "NotoSans-Bold.ttf", "fonts-noto-core"},
    {"Noto Sans Thai", "NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf", "fonts-noto-core"},
    {"Noto Sans CJK JP", "NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", "fonts-noto-cjk"},
};

// Faces of the CJK collection in its file: Japanese, Korean, Simplified and Traditional Chinese.
constexpr const char* kCjkFamilies[4] = {"Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans CJK SC",
                                         "Noto Sans CJK TC"};

// Which CJK face a language index wants (Japanese for everything that is not Korean or Chinese).
int CjkFaceOf(int language) {
  switch (language) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    default: return 0;
  }
}

#if LD_HAVE_FONTCONFIG
std::string FcString(FcPattern* p, const char* object) {
  FcChar8* s = nullptr;
  if (FcPatternGetString(p, object, 0, &s) != FcResultMatch || !s) return {};
  return reinterpret_cast<const char*>(s);
}

// A face of exactly this family through fontconfig (fontconfig always answers with something;
// a different family means the one asked for is not installed).
FaceFile FcFamily(const char* family, bool bold) {
  FaceFile out;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    bool same = false;
    for (int i = 0;; ++i) {
      FcChar8* f = nullptr;
      if (FcPatternGetString(match, FC_FAMILY, i, &f) != FcResultMatch) break;
      if (f && std::string_view(reinterpret_cast<const char*>(f)) == family) same = true;
    }
    int weight = 0, index = 0;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    if (same) {
      out.path = FcString(match, FC_FILE);
      out.index = index;
      out.synthesizeBold = bold && weight < FC_WEIGHT_DEMIBOLD;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return out;
}

// Any installed scalable font with a glyph for `cp` (Arabic, Devanagari, ... typed by a player),
// or an empty face.
FaceFile FcFontFor(char32_t cp) {
  FaceFile out;
  FcPattern* pat = FcPatternCreate();
  FcCharSet* cs = FcCharSetCreate();
  FcCharSetAddChar(cs, cp);
  FcPatternAddCharSet(pat, FC_CHARSET, cs);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  if (match) {
    FcCharSet* have = nullptr;
    FcBool color = FcFalse;
    FcPatternGetBool(match, FC_COLOR, 0, &color);
    // Colour (bitmap) fonts are left to the emoji face, which is scaled from its strike.
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &have) == FcResultMatch && FcCharSetHasChar(have, cp) && !color) {
      int index = 0;
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      out.path = FcString(match, FC_FILE);
      out.index = index;
    }
    FcPatternDestroy(match);
  }
  FcCharSetDestroy(cs);
  FcPatternDestroy(pat);
  return out;
}
#else
// Without fontconfig (the browser) every face comes from the fonts folders.
FaceFile FcFamily(const char*, bool) { return {}; }
FaceFile FcFontFor(char32_t) { return {}; }
#endif

// ---------------------------------------------------------------------------------------------
// Layout types

struct Run {
  size_t begin = 0, end = 0;  // characters of the label
  int face = -1;
};

struct Line {
  size_t begin = 0, end = 0;  // characters, trailing spaces excluded
  int width = 0;              // pixels
  bool cut = false;           // ends inside a phrase
};

constexpr int kMaxSurface = 4096;

// `s` (RGBA32, freed) with `pad` clear pixels added on every side.
SDL_Surface* Padded(SDL_Surface* s, int pad) {
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->w + 2 * pad, s->h + 2 * pad, 32, SDL_PIXELFORMAT_RGBA32);
  if (out) {
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_Rect dst{pad, pad, s->w, s->h};
    SDL_BlitSurface(s, nullptr, out, &dst);
  }
  SDL_FreeSurface(s);
  return out;
}

// White whose alpha is the coverage of `glyphs` and `colour` (RGBA32 of one size; `colour` may be
// null) spread `radius` pixels in every direction: each pixel takes the most coverage within a
// disc round it, its edge a pixel wide and soft.
SDL_Surface* Spread(const SDL_Surface* glyphs, const SDL_Surface* colour, float radius) {
  const int w = glyphs->w, h = glyphs->h;
  std::vector<uint8_t> cover(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t a = static_cast<const uint8_t*>(glyphs->pixels)[y * glyphs->pitch + x * 4 + 3];
      if (colour) a = std::max(a, static_cast<const uint8_t*>(colour->pixels)[y * colour->pitch + x * 4 + 3]);
      cover[static_cast<size_t>(y) * w + x] = a;
    }
  struct Tap {
    int dx, dy;
    float weight;
  };
  std::vector<Tap> disc;
  const int r = static_cast<int>(std::ceil(radius));
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const float weight = std::clamp(radius + 0.5f - std::hypot(static_cast<float>(dx), static_cast<float>(dy)), 0.f, 1.f);
      if (weight > 0) disc.push_back({dx, dy, weight});
    }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<uint8_t*>(out->pixels) + y * out->pitch;
    for (int x = 0; x < w; ++x) {
      float a = 0;
      for (const Tap& t : disc) {
        const int sx = x + t.dx, sy = y + t.dy;
        if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
        a = std::max(a, cover[static_cast<size_t>(sy) * w + sx] * t.weight);
      }
      uint8_t* q = row + x * 4;
      q[0] = q[1] = q[2] = 255;
      q[3] = static_cast<uint8_t>(std::lround(a));
    }
  }
  return out;
}

// Draws `src` scaled by `k` over `dst` (both 32-bit, any channel order SDL converts; `dst` RGBA32)
// with its top-left corner at (x, y): each pixel the average of the source pixels it covers,
// weighted by their coverage, laid over what `dst` holds.
void ScaleOver(SDL_Surface* src, SDL_Surface* dst, int x, int y, float k) {
  SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
  if (!s || k <= 0) {
    SDL_FreeSurface(s);
    return;
  }
  const int w = std::max(1, static_cast<int>(std::lround(s->w * k))), h = std::max(1, static_cast<int>(std::lround(s->h * k)));
  for (int dy = 0; dy < h; ++dy) {
    const int ty = y + dy;
    if (ty < 0 || ty >= dst->h) continue;
    const int y0 = std::min(s->h - 1, static_cast<int>(dy / k));
    const int y1 = std::clamp(static_cast<int>((dy + 1) / k), y0 + 1, s->h);
    auto* out = static_cast<uint8_t*>(dst->pixels) + ty * dst->pitch;
    for (int dx = 0; dx < w; ++dx) {
      const int tx = x + dx;
      if (tx < 0 || tx >= dst->w) continue;
      const int x0 = std::min(s->w - 1, static_cast<int>(dx / k));
      const int x1 = std::clamp(static_cast<int>((dx + 1) / k), x0 + 1, s->w);
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = y0; sy < y1; ++sy) {
        const auto* p = static_cast<const uint8_t*>(s->pixels) + sy * s->pitch + x0 * 4;
        for (int sx = x0; sx < x1; ++sx, p += 4) {
          const float pa = p[3] / 255.f;
          r += p[0] * pa, g += p[1] * pa, b += p[2] * pa, a += pa;
        }
      }
      const float n = static_cast<float>((y1 - y0) * (x1 - x0));
      const float sa = a / n;  // coverage of the destination pixel
      if (sa <= 0) continue;
      uint8_t* q = out + tx * 4;
      const float da = q[3] / 255.f, oa = sa + da * (1 - sa);
      const float sr = r / a, sg = g / a, sb = b / a;  // the covered pixels' own colour
      q[0] = static_cast<uint8_t>(std::lround((sr * sa + q[0] * da * (1 - sa)) / oa));
      q[1] = static_cast<uint8_t>(std::lround((sg * sa + q[1] * da * (1 - sa)) / oa));
      q[2] = static_cast<uint8_t>(std::lround((sb * sa + q[2] * da * (1 - sa)) / oa));
      q[3] = static_cast<uint8_t>(std::lround(oa * 255));
    }
  }
  SDL_FreeSurface(s);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The renderer

struct TextRenderer::Impl {
  std::shared_ptr<RenderContext> ctx;
  SdlStats& stats;
  std::filesystem::path fontDir;
  std::filesystem::path contentRoot;
  bool systemFonts = true;  // fontconfig may be asked (else only the fonts folders)
  bool ttfReady = false;
  bool facesResolved = false;
  size_t resolvedFaces = 0;  // faces[0..resolvedFaces) are those ResolveFaces found

  // Faces by id: 0..2 the families (regular), 3..5 bold, then the CJK faces per language
  // (regular and bold), then fallback faces found per character.
  std::vector<FaceFile> faces;
  int cjkRegular[4] = {-1, -1, -1, -1};
  int cjkBold[4] = {-1, -1, -1, -1};
  int emoji = -1;
  std::map<char32_t, int> fallbackOf;         // code point -> face id (-1: none installed)
  std::map<std::pair<std::string, long>, int> faceIdOf;
  // One open font per face, set to the pixel size last asked for: each open font keeps its own
  // copy of the face's tables (2.7 MB for a CJK face), so one per size would grow with every
  // size a best fit tries.
  struct OpenFont {
    TTF_Font* font = nullptr;
    int px = 0;
  };
  std::map<int, OpenFont> fonts;  // by face
  std::set<int> brokenFaces;                        // faces whose file would not open

  struct Entry {
    Handle<Component> owner;
    int version = -1;
    float fontSize = 0;
    Vec2 size;
    TextAlign align = TextAlign::Center;
    bool wrap = true, bold = false, bestFit = true;
    int language = 0;
    float scale = 0;
    float outlineWidth = 0;
    Raster raster;
    int64_t lastFrame = 0;
    uint64_t generation = 0;
  };
  std::unordered_map<const Text*, Entry> cache;
  // Labels last drawn without a font they wanted (none found for some of their characters, or
  // another face than their script's own): when fonts arrive they are drawn again. Kept apart
  // from the cache, which forgets labels not drawn for a while, such as those held in a cached
  // layer's picture.
  std::unordered_map<const Text*, Handle<Component>> drawnWithout;

  Impl(std::shared_ptr<RenderContext> c, SdlStats& s, std::filesystem::path dir, bool system_fonts)
      : ctx(std::move(c)), stats(s), fontDir(std::move(dir)), systemFonts(system_fonts) {
    // TTF_Init counts its callers, so every renderer takes and gives back its own share.
    ttfReady = TTF_Init() == 0;
    if (!ttfReady) log::Error("text", std::string("SDL_ttf does not start: ") + TTF_GetError());
  }

  ~Impl() {
    DropTextures();
    for (auto& [face, f] : fonts) TTF_CloseFont(f.font);
    if (ttfReady) TTF_Quit();
  }

  void Free(Entry& e) {
    if (!ctx->renderer || e.generation != ctx->generation) return;
    if (e.raster.texture) SDL_DestroyTexture(e.raster.texture);
    if (e.raster.colorTexture) SDL_DestroyTexture(e.raster.colorTexture);
    if (e.raster.outlineTexture) SDL_DestroyTexture(e.raster.outlineTexture);
  }

  void DropTextures() {
    for (auto& [t, e] : cache)
      Free(e);
    cache.clear();
  }

  int AddFace(FaceFile f) {
    auto key = std::make_pair(f.path.string(), f.index);
    auto it = faceIdOf.find(key);
    if (it != faceIdOf.end() && faces[it->second].synthesizeBold == f.synthesizeBold) return it->second;
    faces.push_back(std::move(f));
    const int id = static_cast<int>(faces.size()) - 1;
    faceIdOf.emplace(key, id);
    return id;
  }

  // The folders that may hold the font files, in order.
  std::vector<std::filesystem::path> FontFolders() const {
    std::vector<std::filesystem::path> out;
    if (!fontDir.empty()) out.push_back(fontDir);
    if (const char* env = std::getenv("LUMEODIRU_FONT_DIR"); env && *env) out.emplace_back(env);
    if (!contentRoot.empty()) out.push_back(contentRoot / "Fonts");
    return out;
  }

  FaceFile Find(int family, bool bold, int cjk_face) {
    const FamilyInfo& info = kFamilies[family];
    std::error_code ec;
    for (const auto& dir : FontFolders()) {
      auto file = dir / (bold ? info.bold : info.regular);
      if (std::filesystem::is_regular_file(file, ec)) return {file, family == kCjk ? cjk_face : 0, false};
      if (bold) {
        file = dir / info.regular;
        if (std::filesystem::is_regular_file(file, ec)) return {file, family == kCjk ? cjk_face : 0, true};
      }
    }
    if (!systemFonts) return {};
    const char* fc = family == kCjk ? kCjkFamilies[cjk_face] : info.fcName;
    FaceFile f = FcFamily(fc, bold);
    if (!f.ok() && bold) {
      f = FcFamily(fc, false);
      f.synthesizeBold = f.ok();
    }
    return f;
  }

  // Says that a font is missing and what then shows instead. With fontconfig the fonts are the
  // system's, and the Debian package brings a missing one. Without it (the browser) the fonts
  // come only with the content, some of them after the start (the page looks again then), so
  // there is nothing to install: the font is not there yet, and the line is news, not a warning.
  void FontMissing(const char* family, const char* file, const char* meanwhile, const char* package) const {
    const std::string font = std::string("font '") + family + "' (" + file + ")";
    if (systemFonts)
      log::Warn("text", font + " is not installed: " + meanwhile + " (install " + package + ")");
    else
      log::Info("text", font + " has not come with the content yet: " + meanwhile + " until it does");
  }

  void ResolveFaces() {
    if (facesResolved) return;
    facesResolved = true;
    faces.clear();
    faceIdOf.clear();
    for (int bold = 0; bold < 2; ++bold) {
      for (int fam = 0; fam < kFamilyCount; ++fam) {
        FaceFile f = Find(fam, bold != 0, 0);
        if (!f.ok() && !bold)
          FontMissing(kFamilies[fam].fcName, kFamilies[fam].regular, "its texts show in a fallback font or not at all",
                      kFamilies[fam].package);
        // Keep the slot even when missing, so ids 0..5 stay the families.
        if (f.ok()) faceIdOf.emplace(std::make_pair(f.path.string(), f.index), static_cast<int>(faces.size()));
        faces.push_back(std::move(f));
      }
    }
    for (int k = 0; k < 4; ++k) {
      for (int bold = 0; bold < 2; ++bold) {
        FaceFile f = Find(kCjk, bold != 0, k);
        int id = f.ok() ? AddFace(std::move(f)) : (bold ? kFamilyCount + kCjk : kCjk);
        (bold ? cjkBold : cjkRegular)[k] = id;
      }
    }
    FaceFile e;
    std::error_code ec;
    for (const auto& dir : FontFolders())
      if (std::filesystem::is_regular_file(dir / kEmojiFile, ec) && !e.ok()) e.path = dir / kEmojiFile;
    if (!e.ok() && systemFonts) e = FcFamily(kEmojiFamily, false);
    e.synthesizeBold = false;
    e.strike = kEmojiStrike;
    emoji = e.ok() ? AddFace(std::move(e)) : -1;
    if (emoji < 0) FontMissing(kEmojiFamily, kEmojiFile, "emoji show as boxes", "fonts-noto-color-emoji");
    resolvedFaces = faces.size();
  }

  // What ResolveFaces found, to tell whether looking again found other fonts.
  std::string FacesFound() const {
    std::string out;
    for (size_t i = 0; i < resolvedFaces && i < faces.size(); ++i)
      out += faces[i].path.string() + '#' + std::to_string(faces[i].index) + (faces[i].synthesizeBold ? "b;" : ";");
    for (int k = 0; k < 4; ++k) out += std::to_string(cjkRegular[k]) + ',' + std::to_string(cjkBold[k]) + ';';
    return out + std::to_string(emoji);
  }

  // Pixels of a face at `px` per pixel of the font it is drawn with (a bitmap face is drawn at
  // its strike and scaled).
  float ScaleOf(int face, int px) const {
    const int strike = face >= 0 && face < static_cast<int>(faces.size()) ? faces[face].strike : 0;
    return strike > 0 ? static_cast<float>(px) / static_cast<float>(strike) : 1.f;
  }

  TTF_Font* Font(int face, int px) {
    if (face < 0 || face >= static_cast<int>(faces.size()) || !faces[face].ok() || brokenFaces.count(face))
      return nullptr;
    px = faces[face].strike > 0 ? faces[face].strike : std::clamp(px, 1, 2048);
    if (auto it = fonts.find(face); it != fonts.end()) {
      OpenFont& open = it->second;
      if (open.px != px) {
        if (TTF_SetFontSize(open.font, px) != 0) {
          log::Warn("text", "cannot set the size of font '" + faces[face].path.string() + "': " + TTF_GetError());
          return nullptr;
        }
        open.px = px;
      }
      return open.font;
    }
    if (fonts.size() >= 96) {
      // Many fallback faces in play: start over rather than keep every one open.
      for (auto& [k, f] : fonts) TTF_CloseFont(f.font);
      fonts.clear();
    }
    const FaceFile& f = faces[face];
    TTF_Font* font = TTF_OpenFontIndex(f.path.string().c_str(), px, f.index);
    if (!font) {
      log::Warn("text", "cannot open font '" + f.path.string() + "': " + TTF_GetError());
      brokenFaces.insert(face);
      return nullptr;
    }
    if (f.synthesizeBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts.emplace(face, OpenFont{font, px});
    return font;
  }

  bool HasGlyph(int face, char32_t cp) {
    // At whatever size the face is open: which glyphs it has does not depend on the size.
    auto it = fonts.find(face);
    TTF_Font* f = it != fonts.end() ? it->second.font : Font(face, 16);
    return f && TTF_GlyphIsProvided32(f, cp);
  }

  // The face that draws `cp` when its own script asks for `primary`.
  int FaceFor(char32_t cp, int primary, bool bold, int cjk) {
    if (HasGlyph(primary, cp)) return primary;
    const int base = bold ? kFamilyCount : 0;
    const int chain[] = {base + kLatin, base + kThai, bold ? cjkBold[cjk] : cjkRegular[cjk],
                         bold ? cjkBold[0] : cjkRegular[0]};
    for (int f : chain)
      if (f != primary && HasGlyph(f, cp)) return f;
    auto it = fallbackOf.find(cp);
    if (it == fallbackOf.end()) {
      FaceFile found = systemFonts ? FcFontFor(cp) : FaceFile{};
      int id = found.ok() ? AddFace(std::move(found)) : -1;
      if (id >= 0 && !HasGlyph(id, cp)) id = -1;
      it = fallbackOf.emplace(cp, id).first;
    }
    if (it->second >= 0) return it->second;
    return emoji >= 0 && HasGlyph(emoji, cp) ? emoji : primary;
  }

  // One face per grapheme cluster, all its characters with it: by script, common characters
  // with the text around them when that face has them.
  // `fell_back`, when given, is set when some cluster has no face of its own: nothing has its
  // glyph, or it is drawn with another face than the one its script asks for.
  std::vector<int> AssignFaces(const std::u32string& s, const text::Breaks& breaks, bool bold, int language,
                               bool* fell_back = nullptr) {
    const int cjk = CjkFaceOf(language);
    const int base = bold ? kFamilyCount : 0;
    std::vector<int> out(s.size(), -1);
    int prev = -1;
    for (size_t b = 0, e; b < s.size(); b = e) {
      for (e = b + 1; e < s.size() && !breaks.clusterEdge(e); ++e) {
      }
      const char32_t c = s[b];
      const text::Script sc = text::ScriptOf(c);
      int face;
      if (c == '\n' && prev >= 0) {
        face = prev;
      } else if (emoji >= 0 && text::IsEmoji(s, b, e) && HasGlyph(emoji, c)) {
        face = prev = emoji;
      } else {
        if (fell_back && emoji < 0 && text::IsEmoji(s, b, e)) *fell_back = true;
        int primary;
        if (sc == text::Script::Thai)
          primary = base + kThai;
        else if (text::IsCjk(c))
          primary = bold ? cjkBold[cjk] : cjkRegular[cjk];
        else
          primary = base + kLatin;
        // Spaces, digits and punctuation go with the text before them, but not with emoji (the
        // emoji font has digits, for keycaps).
        if ((sc == text::Script::Common || sc == text::Script::Inherited) && prev >= 0 && prev != emoji && HasGlyph(prev, c)) {
          face = prev;
        } else {
          face = FaceFor(c, primary, bold, cjk);
          if (fell_back && c >= 0x20 && !text::IsSpace(c) && (face != primary || !HasGlyph(face, c))) *fell_back = true;
        }
        prev = face;
      }
      std::fill(out.begin() + static_cast<std::ptrdiff_t>(b), out.begin() + static_cast<std::ptrdiff_t>(e), face);
    }
    return out;
  }

  // ---------------------------------------------------------------------------------------------
  // Layout

  // Sets the font's script and direction for a run (from its first character of a script of its
  // own) and returns the font.
  static TTF_Font* ShapeFor(TTF_Font* f, const std::u32string& s, const Run& r) {
    const char* tag = nullptr;
    bool rtl = false;
    for (size_t i = r.begin; i < r.end && !tag; ++i) tag = text::ScriptTagOf(s[i], rtl);
    TTF_SetFontScriptName(f, tag ? tag : "Latn");
    TTF_SetFontDirection(f, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    return f;
  }

  // Runs of one face. A right-to-left run gives up its trailing spaces to a run of their own, so
  // in a left-to-right line they stay after the run instead of being shaped to its left end.
  static std::vector<Run> RunsOf(const std::u32string& s, const std::vector<int>& face, size_t b, size_t e) {
    std::vector<Run> runs;
    for (size_t i = b; i < e; ++i) {
      if (!runs.empty() && runs.back().face == face[i])
        runs.back().end = i + 1;
      else
        runs.push_back({i, i + 1, face[i]});
    }
    for (size_t k = 0; k < runs.size(); ++k) {
      Run& r = runs[k];
      bool rtl = false;
      for (size_t i = r.begin; i < r.end && !rtl; ++i) text::ScriptTagOf(s[i], rtl);
      size_t cut = r.end;
      while (rtl && cut > r.begin + 1 && text::IsSpace(s[cut - 1])) --cut;
      if (cut < r.end) {
        const Run spaces{cut, r.end, r.face};
        r.end = cut;
        runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(k) + 1, spaces);
        ++k;
      }
    }
    return runs;
  }

  // The characters of a run as drawn on a line that ends at `line_end`: soft hyphens left out,
  // but one that ends the line drawn as a hyphen.
  static std::string Drawn(const std::u32string& s, const Run& r, size_t line_end) {
    std::u32string t(std::u32string_view(s).substr(r.begin, r.end - r.begin));
    const bool hyphen = r.end == line_end && !t.empty() && t.back() == text::kSoftHyphen;
    std::erase(t, text::kSoftHyphen);
    if (hyphen) t += U'-';
    return text::EncodeUtf8(t);
  }

  int Measure(const std::u32string& s, const std::vector<int>& face, size_t b, size_t e, int px) {
    int total = 0;
    for (const Run& r : RunsOf(s, face, b, e)) {
      TTF_Font* f = Font(r.face, px);
      if (!f) continue;
      ShapeFor(f, s, r);
      const std::string utf8 = Drawn(s, r, e);
      int w = 0, h = 0;
      if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) == 0) total += static_cast<int>(std::lround(w * ScaleOf(r.face, px)));
    }
    return total;
  }

  // Line breaking at `max_width` pixels (<= 0: only at line feeds), see BreakParagraph. A
  // candidate line is measured whole: hinted glyph advances make a line a few pixels wider than
  // the sum of its words measured apart, and a line accepted on the sum would then fail the fit
  // test and shrink the whole text.
  std::vector<Line> BreakLines(const std::u32string& s, const std::vector<int>& face, int px, int max_width) {
    const text::Breaks& breaks = text::BreaksOf(s);
    LineBreaker rules;
    rules.breakBefore = [&](size_t i) { return breaks.before(i); };
    rules.clusterEdge = [&](size_t i) { return breaks.clusterEdge(i); };
    rules.trailing = [&](size_t i) { return text::IsSpace(s[i]); };
    rules.width = [&](size_t b, size_t e) { return static_cast<float>(Measure(s, face, b, e, px)); };
    std::vector<Line> lines;
    for (size_t para = 0; para <= s.size();) {
      size_t para_end = s.find(U'\n', para);
      if (para_end == std::u32string::npos) para_end = s.size();
      for (const LineSpan& l : BreakParagraph(rules, para, para_end, static_cast<float>(max_width)))
        lines.push_back({l.begin, l.end, Measure(s, face, l.begin, l.end, px), l.cut});
      para = para_end + 1;
    }
    return lines;
  }

  struct Layout {
    int px = 0;
    std::vector<Line> lines;
    int lineHeight = 0, ascent = 0;
    int width = 0, height = 0;
  };

  Layout LayOut(const std::u32string& s, const std::vector<int>& face, int px, int max_width) {
    Layout l;
    l.px = px;
    l.lines = BreakLines(s, face, px, max_width);
    int asc = 0, desc = 0, skip = 0;
    std::set<int> used(face.begin(), face.end());
    for (int f : used) {
      TTF_Font* font = Font(f, px);
      if (!font) continue;
      const float k = ScaleOf(f, px);
      asc = std::max(asc, static_cast<int>(std::lround(TTF_FontAscent(font) * k)));
      desc = std::max(desc, static_cast<int>(std::lround(-TTF_FontDescent(font) * k)));
      skip = std::max(skip, static_cast<int>(std::lround(TTF_FontLineSkip(font) * k)));
    }
    l.ascent = asc;
    l.lineHeight = std::max(skip, asc + desc);
    for (const Line& ln : l.lines) l.width = std::max(l.width, ln.width);
    l.height = l.lineHeight * static_cast<int>(l.lines.size());
    return l;
  }

  // ---------------------------------------------------------------------------------------------
  // Raster

  // The lines drawn white (the label's colour tints them), and the colour glyphs (emoji) apart in
  // `color`, made when there are any, drawn untinted over them.
  SDL_Surface* Draw(const std::u32string& s, const std::vector<int>& face, const Layout& l, TextAlign align,
                    SDL_Surface*& color) {
    color = nullptr;
    const int w = std::clamp(l.width, 1, kMaxSurface), h = std::clamp(l.height, 1, kMaxSurface);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    // White with no coverage: glyphs blended in keep white colour and carry their coverage in alpha.
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    const int col = static_cast<int>(align) % 3;  // 0 left, 1 centre, 2 right
    int y = 0;
    for (const Line& ln : l.lines) {
      int x = col == 0 ? 0 : col == 1 ? (w - ln.width) / 2 : w - ln.width;
      for (const Run& r : RunsOf(s, face, ln.begin, ln.end)) {
        TTF_Font* f = Font(r.face, l.px);
        if (!f) continue;
        ShapeFor(f, s, r);
        const std::string utf8 = Drawn(s, r, ln.end);
        int adv = 0, hh = 0;
        TTF_SizeUTF8(f, utf8.c_str(), &adv, &hh);
        if (faces[r.face].strike > 0) {
          const float k = ScaleOf(r.face, l.px);
          if (!color) {
            color = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
            if (color) SDL_FillRect(color, nullptr, 0);
          }
          if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
            if (color)
              ScaleOver(glyphs, color, x, y + l.ascent - static_cast<int>(std::lround(TTF_FontAscent(f) * k)), k);
            SDL_FreeSurface(glyphs);
          }
          x += static_cast<int>(std::lround(adv * k));
          continue;
        }
        if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
          SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
          SDL_Rect dst{x, y + l.ascent - TTF_FontAscent(f), glyphs->w, glyphs->h};
          SDL_BlitSurface(glyphs, nullptr, out, &dst);
          SDL_FreeSurface(glyphs);
        }
        x += adv;
      }
      y += l.lineHeight;
    }
    return out;
  }

  const Raster* Get(const Text& t, int language, float scale, int64_t frame) {
    if (!ttfReady || !ctx->renderer || scale <= 0) return nullptr;
    const Vec2 size = t.gameObject().size();
    Entry& e = cache[&t];
    const bool same = e.owner.get() == &t && e.version == t.version() && e.fontSize == t.fontSize && e.size == size &&
                      e.align == t.align && e.wrap == t.wrap && e.bold == t.bold && e.bestFit == t.bestFit &&
                      e.language == language && e.scale == scale && e.generation == ctx->generation &&
                      e.outlineWidth == t.outlineWidth;
    e.lastFrame = frame;
    if (same) return e.raster.texture ? &e.raster : nullptr;
    Free(e);
    e = Entry{};
    e.owner = t.handle();
    e.version = t.version();
    e.fontSize = t.fontSize, e.size = size, e.align = t.align, e.wrap = t.wrap, e.bold = t.bold;
    e.bestFit = t.bestFit, e.language = language, e.scale = scale, e.generation = ctx->generation;
    e.outlineWidth = t.outlineWidth;
    e.lastFrame = frame;
    Rasterize(t, e);
    return e.raster.texture ? &e.raster : nullptr;
  }

  void Rasterize(const Text& t, Entry& e) {
    ResolveFaces();
    std::u32string s = text::DecodeUtf8(t.text());
    std::erase(s, U'\r');
    std::replace(s.begin(), s.end(), U'\t', U' ');
    if (s.empty() || t.fontSize <= 0) return;
    ++stats.textRasterizations;
    bool fell_back = false;
    const std::vector<int> face = AssignFaces(s, text::BreaksOf(s), t.bold, e.language, &fell_back);
    for (int f : face)
      fell_back = fell_back || (f >= 0 && f < static_cast<int>(faces.size()) && faces[f].synthesizeBold);
    if (fell_back)
      drawnWithout[&t] = t.handle();
    else
      drawnWithout.erase(&t);
    const float sc = e.scale;
    const int boxW = static_cast<int>(std::floor(std::abs(e.size.x) * sc));
    const int boxH = static_cast<int>(std::floor(std::abs(e.size.y) * sc));
    const int full = std::max(1, static_cast<int>(std::lround(t.fontSize * sc)));
    const int maxWidth = t.wrap ? boxW : 0;
    Layout l = LayOut(s, face, full, maxWidth);
    if (t.bestFit && (boxW > 0 || boxH > 0)) {
      auto fits = [&](const Layout& c) {
        return (boxH <= 0 || c.height <= boxH) && (boxW <= 0 || c.width <= boxW);
      };
      const int least = std::max(1, (full + 1) / 2);
      int px = full;
      while (!fits(l) && px > least) {
        px = std::max(least, std::min(px - 1, static_cast<int>(px * 0.92f)));
        l = LayOut(s, face, px, maxWidth);
      }
    }
    SDL_Surface* color = nullptr;
    SDL_Surface* surf = Draw(s, face, l, t.align, color);
    // An outline: every raster grows by its width on each side, and the line is the glyphs'
    // coverage (colour glyphs too) spread that far.
    const float ring = t.outlineWidth > 0 ? t.outlineWidth * sc : 0;
    const int pad = ring > 0 ? static_cast<int>(std::ceil(ring)) : 0;
    if (surf && pad > 0) {
      surf = Padded(surf, pad);
      color = color ? Padded(color, pad) : nullptr;
      if (SDL_Surface* line = surf ? Spread(surf, color, ring) : nullptr) {
        e.raster.outlineTexture = ctx->Upload(line);
        SDL_FreeSurface(line);
      }
    }
    if (color) {
      e.raster.colorTexture = ctx->Upload(color);
      SDL_FreeSurface(color);
    }
    if (!surf) return;
    e.raster.texture = ctx->Upload(surf);
    e.raster.width = surf->w;
    e.raster.height = surf->h;
    SDL_FreeSurface(surf);
    // Place the block in the rectangle (local canvas units, y up).
    // The text without its outline keeps its place; the outline reaches past it.
    const float p = static_cast<float>(pad) / sc;
    const float w = e.raster.width / sc - 2 * p, h = e.raster.height / sc - 2 * p;
    const float hw = std::abs(e.size.x) / 2, hh = std::abs(e.size.y) / 2;
    const int col = static_cast<int>(t.align) % 3, row = static_cast<int>(t.align) / 3;
    e.raster.left = (col == 0 ? -hw : col == 1 ? -w / 2 : hw - w) - p;
    e.raster.top = (row == 0 ? hh : row == 1 ? h / 2 : -hh + h) + p;
  }

  void Sweep(int64_t frame) {
    std::erase_if(drawnWithout, [](const auto& kv) { return kv.second.get() != kv.first; });
    constexpr int64_t kKeepFrames = 300;
    stats.labelBytes = 0;
    for (auto it = cache.begin(); it != cache.end();) {
      Entry& e = it->second;
      if (e.owner.get() != it->first || frame - e.lastFrame > kKeepFrames) {
        Free(e);
        it = cache.erase(it);
      } else {
        const int64_t pixels = int64_t{e.raster.width} * e.raster.height * 4;
        stats.labelBytes += (e.raster.texture ? pixels : 0) + (e.raster.colorTexture ? pixels : 0) +
                            (e.raster.outlineTexture ? pixels : 0);
        ++it;
      }
    }
    stats.labelsCached = static_cast<int>(cache.size());
  }
};

TextRenderer::TextRenderer(std::shared_ptr<RenderContext> ctx, SdlStats& stats, std::filesystem::path font_dir,
                           bool system_fonts)
    : impl_(std::make_unique<Impl>(std::move(ctx), stats, std::move(font_dir), system_fonts && LD_HAVE_FONTCONFIG)) {}

TextRenderer::~TextRenderer() = default;

void TextRenderer::SetContentRoot(const std::filesystem::path& root) {
  if (impl_->contentRoot == root) return;
  impl_->contentRoot = root;
  RefreshFonts();
}

void TextRenderer::RefreshFonts() {
  Impl& m = *impl_;
  if (!m.ttfReady) return;
  const bool before = m.facesResolved;
  const std::string found = m.FacesFound();
  m.facesResolved = false;
  for (auto& [k, f] : m.fonts) TTF_CloseFont(f.font);
  m.fonts.clear();
  m.fallbackOf.clear();
  m.brokenFaces.clear();
  // Find the fonts now, so a missing one is named at start-up, not at the first label using it.
  m.ResolveFaces();
  if (!before || m.FacesFound() == found) return;
  // Other fonts: the labels drawn without one they wanted draw again with what is there now, and
  // the layouts measured before are measured again. The others keep their pictures.
  for (auto& [t, owner] : m.drawnWithout) {
    if (owner.get() != t) continue;
    static_cast<Text*>(owner.get())->Redraw();
    if (auto it = m.cache.find(t); it != m.cache.end()) {
      m.Free(it->second);
      m.cache.erase(it);
    }
  }
  m.drawnWithout.clear();
  Text::FontsArrived();
}

const TextRenderer::Raster* TextRenderer::Get(const Text& text, int language, float scale, int64_t frame) {
  return impl_->Get(text, language, scale, frame);
}

float TextRenderer::MeasureWidth(std::string_view utf8, float font_size, bool bold, int language, float scale) {
  Impl& m = *impl_;
  if (!m.ttfReady || scale <= 0 || font_size <= 0) return -1;
  m.ResolveFaces();
  const std::u32string s = text::DecodeUtf8(utf8);
  if (s.empty()) return 0;
  const std::vector<int> face = m.AssignFaces(s, text::BreaksOf(s), bold, language);
  const int px = std::max(1, static_cast<int>(std::lround(font_size * scale)));
  return static_cast<float>(m.Measure(s, face, 0, s.size(), px)) / scale;
}

TextLines TextRenderer::LayOutLines(std::string_view utf8, float font_size, float width, bool bold, int language,
                                    float scale) {
  Impl& m = *impl_;
  TextLines out;
  if (!m.ttfReady || scale <= 0 || font_size <= 0) return out;
  m.ResolveFaces();
  // As Rasterize lays a label out: the same pixel size and wrap width, so the lines agree.
  std::u32string s = text::DecodeUtf8(utf8);
  std::replace(s.begin(), s.end(), U'\t', U' ');
  std::replace(s.begin(), s.end(), U'\r', U'\u200B');  // dropped by a label; kept here so indices hold
  const std::vector<int> face = m.AssignFaces(s, text::BreaksOf(s), bold, language);
  const int px = std::max(1, static_cast<int>(std::lround(font_size * scale)));
  const int max_width = width > 0 ? static_cast<int>(std::floor(width * scale)) : 0;
  const Impl::Layout l = m.LayOut(s, face, px, max_width);
  out.lineHeight = static_cast<float>(l.lineHeight) / scale;
  for (const Line& ln : l.lines) {
    out.lines.push_back({static_cast<int>(ln.begin), static_cast<int>(ln.end), static_cast<float>(ln.width) / scale});
    out.cutInsidePhrase = out.cutInsidePhrase || ln.cut;
  }
  return out;
}

void TextRenderer::Sweep(int64_t frame) { impl_->Sweep(frame); }

void TextRenderer::DropTextures() {
  // The renderer freed them already: forget without destroying.
  impl_->cache.clear();
}

}  // namespace ld
