// Quads cut to the clip instead of clipped by the renderer: what is left of each quad, with its
// texture coordinates following the cut, and the calls quads of one texture share across clips.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/sdl/sdl_internal.h"

namespace ld {
namespace {

// Never drawn: the batcher only tells textures apart (no renderer, the batches are recorded).
int tex_a = 0, tex_b = 0;
SDL_Texture* const kA = reinterpret_cast<SDL_Texture*>(&tex_a);
SDL_Texture* const kB = reinterpret_cast<SDL_Texture*>(&tex_b);

struct Box {
  float xl, xr, yt, yb, u0, v0, u1, v1;
};

void Add(Batcher& b, SDL_Texture* t, const Box& q) {
  const SDL_Color c{255, 255, 255, 255};
  const SDL_Vertex v[4] = {{{q.xl, q.yt}, c, {q.u0, q.v0}},
                           {{q.xr, q.yt}, c, {q.u1, q.v0}},
                           {{q.xr, q.yb}, c, {q.u1, q.v1}},
                           {{q.xl, q.yb}, c, {q.u0, q.v1}}};
  b.Quad(t, v);
}

// A batcher with no renderer that records what it would submit.
struct Recording {
  explicit Recording(bool cutting) {
    b.record = &record;
    b.Begin(nullptr);
    b.SetCutting(cutting);
  }
  DrawRecord record;
  Batcher b;
};

// The quad's rectangle and texture coordinates as recorded (top-left and bottom-right corners).
Box Recorded(const DrawRecord::Batch& batch, size_t quad = 0) {
  const SDL_Vertex& tl = batch.vertices[quad * 4];
  const SDL_Vertex& br = batch.vertices[quad * 4 + 2];
  return {tl.position.x, br.position.x, tl.position.y, br.position.y,
          tl.tex_coord.x, tl.tex_coord.y, br.tex_coord.x, br.tex_coord.y};
}

TEST(CutQuads, KeepWhatLiesInsideTheClipWithTheTextureCoordinatesThatWereThere) {
  const SDL_Rect clip{100, 200, 50, 40};  // x 100-150, y 200-240
  struct Case {
    const char* what;
    Box quad;
    bool shows;
    Box left;
  };
  const Case cases[] = {
      {"inside", {110, 140, 210, 230, 0, 0, 1, 1}, true, {110, 140, 210, 230, 0, 0, 1, 1}},
      {"over the left edge", {80, 120, 210, 230, 0, 0, 1, 1}, true, {100, 120, 210, 230, 0.5f, 0, 1, 1}},
      {"over the right edge", {140, 160, 210, 230, 0, 0, 1, 1}, true, {140, 150, 210, 230, 0, 0, 0.5f, 1}},
      {"over the top and bottom", {110, 140, 190, 250, 0, 0, 1, 1}, true,
       {110, 140, 200, 240, 0, 1.f / 6, 1, 5.f / 6}},
      {"mirrored, over the left edge", {90, 130, 210, 230, 1, 0, 0, 1}, true, {100, 130, 210, 230, 0.75f, 0, 0, 1}},
      {"part of an atlas, over the bottom", {110, 130, 220, 260, 0.25f, 0.5f, 0.5f, 0.75f}, true,
       {110, 130, 220, 240, 0.25f, 0.5f, 0.5f, 0.625f}},
      {"around the whole clip", {0, 300, 100, 300, 0, 0, 1, 1}, true,
       {100, 150, 200, 240, 1.f / 3, 0.5f, 0.5f, 0.7f}},
      {"left of it", {40, 100, 210, 230, 0, 0, 1, 1}, false, {}},
      {"below it", {110, 140, 240, 260, 0, 0, 1, 1}, false, {}},
      {"of no width", {120, 120, 210, 230, 0, 0, 1, 1}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recording r(true);
    Batcher& b = r.b;
    const DrawRecord& record = r.record;
    b.SetClip(&clip);
    Add(b, kA, c.quad);
    b.Flush();
    ASSERT_EQ(record.batches.size(), c.shows ? 1u : 0u);
    if (!c.shows) continue;
    const Box got = Recorded(record.batches[0]);
    const float want[] = {c.left.xl, c.left.xr, c.left.yt, c.left.yb, c.left.u0, c.left.v0, c.left.u1, c.left.v1};
    const float is[] = {got.xl, got.xr, got.yt, got.yb, got.u0, got.v0, got.u1, got.v1};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(is[i], want[i], 1e-5f) << "value " << i;
  }
}

TEST(CutQuads, OfOneTextureShareACallAcrossClipsWhereClippingEndsIt) {
  // Two tiles side by side, each with a picture of A under one of B: B's quads do not overlap the
  // other tile, so both A quads go in one call and both B quads in another when cut.
  const SDL_Rect left{0, 0, 128, 128}, right{128, 0, 128, 128};
  for (const bool cutting : {true, false}) {
    SCOPED_TRACE(cutting ? "cut" : "clipped by the renderer");
    Recording r(cutting);
    Batcher& b = r.b;
    const DrawRecord& record = r.record;
    for (const SDL_Rect* tile : {&left, &right}) {
      b.SetClip(tile);
      Add(b, kA, {0, 256, 0, 128, 0, 0, 1, 1});
      Add(b, kB, {0, 256, 20, 60, 0, 0, 1, 1});
    }
    b.SetClip(nullptr);
    b.Flush();
    ASSERT_EQ(record.batches.size(), cutting ? 2u : 4u);
    if (!cutting) continue;
    EXPECT_EQ(record.batches[0].texture, kA);
    EXPECT_EQ(record.batches[1].texture, kB);
    // Each quad cut to its tile.
    EXPECT_FLOAT_EQ(Recorded(record.batches[0], 0).xr, 128);
    EXPECT_FLOAT_EQ(Recorded(record.batches[0], 1).xl, 128);
    EXPECT_FLOAT_EQ(Recorded(record.batches[1], 1).u0, 0.5f);
  }
}

TEST(CutQuads, KeepInsideTheLimitOfAPartialFrameToo) {
  // The limit (what changed on a screen that keeps its pixels) and the clip together.
  const SDL_Rect limit{0, 0, 100, 100}, clip{50, 50, 100, 100}, apart{200, 200, 10, 10};
  Recording r(true);
  Batcher& b = r.b;
  const DrawRecord& record = r.record;
  b.Limit(&limit);
  b.SetClip(&clip);
  Add(b, kA, {0, 200, 0, 200, 0, 0, 1, 1});
  b.SetClip(&apart);  // they do not meet: nothing shows
  Add(b, kB, {0, 200, 0, 200, 0, 0, 1, 1});
  b.SetClip(nullptr);  // the limit alone
  Add(b, kB, {90, 120, 0, 10, 0, 0, 1, 1});
  b.Flush();
  ASSERT_EQ(record.batches.size(), 2u);
  const Box first = Recorded(record.batches[0]), last = Recorded(record.batches[1]);
  EXPECT_FLOAT_EQ(first.xl, 50);
  EXPECT_FLOAT_EQ(first.xr, 100);
  EXPECT_FLOAT_EQ(first.u0, 0.25f);
  EXPECT_FLOAT_EQ(first.v1, 0.5f);
  EXPECT_FLOAT_EQ(last.xr, 100);
  EXPECT_FLOAT_EQ(last.u1, 1.f / 3);
}

}  // namespace
}  // namespace ld
