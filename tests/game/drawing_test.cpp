#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "game/frame_drawing.h"
#include "game/grid_cache.h"
#include "game_fixture.h"
#include "rlgl.h"

namespace {

// One square shown: its call's place in the frame (a copy's squares follow one another at
// the copy's place), kind, rectangle and colour.
struct Square {
  double at;
  bool outline;
  int x, y, w, h;
  Color color;
};

// A framebuffer rectangle, rows counted from the bottom as GL does, from a blit's two corners:
// upside down when the first corner lies above the second.
struct Corners {
  int x0, y0, x1, y1;
  bool flipped = false;
  static Corners of(double x0, double y0, double x1, double y1) {
    if (y0 > y1) return {int(x0), int(y1), int(x1), int(y0), true};
    return {int(x0), int(y0), int(x1), int(y1)};
  }
  bool holds(int x, int y, int w, int h) const {
    return x >= x0 && y >= y0 && x + w <= x1 && y + h <= y1;
  }
  bool meets(int x, int y, int w, int h) const {
    return x < x1 && y < y1 && x + w > x0 && y + h > y0;
  }
};

bool same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

using Key = std::tuple<bool, int, int, int, int, int, int, int, int>;  // what a square shows

Key keyOf(bool outline, int x, int y, Color c) {
  return {outline, x, y, 20, 20, c.r, c.g, c.b, c.a};
}

class Drawing : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    clearGrid();
  }

  void drawAt(double t) {
    fake_raylib::state().calls.clear();
    drawFrame(*game, t);
    frame = shown();
  }

  // What the frame's calls show in the window, square by square. Squares are drawn into the
  // window; a blit from the window into the render target keeps the squares of its rectangle
  // in `target` (in the target's framebuffer rows), and a blit back shows them again; without
  // blits (OpenGL ES 2) a copy from the window into the target's texture keeps them, and a
  // quad drawn from that texture shows them again. Every copy must copy pixel for pixel and
  // whole squares only, and a copy from the window must follow the flush of what was drawn
  // there (raylib draws in batches).
  struct Frame {
    std::vector<Square> squares;
    int kept = 0;      // blits into the render target
    int restored = 0;  // blits back into the window
  };

  // A game keeps its GL version: a test that changes it starts again without a copy.
  void startWithoutCopy() {
    game->gridCache = GridCache{};
    target.clear();
  }

  Frame frame;                 // what the last frame drawn showed
  std::vector<Square> target;  // what the render target holds, in its framebuffer rows

  Frame shown() {
    Frame out;
    const auto& calls = fake_raylib::state().calls;
    const int height = fake_raylib::state().renderHeight;
    const unsigned targetId = game->renderTarget.id;
    const unsigned textureId = game->renderTarget.texture.id;
    unsigned read = 0, draw = 0;
    bool unflushed = false, blending = true, quadsUnflushed = false;
    // A copy of the squares in rectangle `from` into rectangle `to`, called at call i.
    auto copy = [&](const Corners& from, const Corners& to, std::size_t i, std::vector<Square>& dst,
                    const std::vector<Square>& src, bool srcWindow, bool dstWindow) {
      EXPECT_LT(from.x0, from.x1);
      EXPECT_EQ(from.x1 - from.x0, to.x1 - to.x0);
      EXPECT_EQ(from.y1 - from.y0, to.y1 - to.y0);
      const int dx = to.x0 - from.x0;
      // A square's first framebuffer row where the copy puts it.
      auto movedRow = [&](int row, int h) {
        return from.flipped == to.flipped ? row - from.y0 + to.y0 : to.y0 + from.y1 - row - h;
      };
      // A square's first framebuffer row: the window's squares are placed from the top.
      auto rowOf = [&](const Square& s, bool inWindow) {
        return inWindow ? height - s.y - s.h : s.y;
      };
      std::erase_if(dst, [&](const Square& s) {
        const bool met = to.meets(s.x, rowOf(s, dstWindow), s.w, s.h);
        EXPECT_TRUE(!met || to.holds(s.x, rowOf(s, dstWindow), s.w, s.h));
        return met;
      });
      int k = 0;
      for (const Square& s : src) {
        const int row = rowOf(s, srcWindow);
        if (!from.meets(s.x, row, s.w, s.h)) continue;
        EXPECT_TRUE(from.holds(s.x, row, s.w, s.h)) << s.x << "," << s.y;
        Square moved = s;
        moved.x += dx;
        const int toRow = movedRow(row, s.h);
        moved.y = dstWindow ? height - toRow - s.h : toRow;
        moved.at = double(i) + 1e-6 * ++k;
        dst.push_back(moved);
      }
    };
    auto keep = [&](const Corners& from, const Corners& to, std::size_t i) {
      EXPECT_FALSE(unflushed) << "the copy would miss what is still batched";
      copy(from, to, i, target, out.squares, true, false);
      ++out.kept;
    };
    auto restore = [&](const Corners& from, const Corners& to, std::size_t i) {
      copy(from, to, i, out.squares, target, false, true);
      ++out.restored;
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
      const auto& c = calls[i];
      if (c.name.starts_with("Draw")) unflushed = true;
      if (c.name == "rlDrawRenderBatchActive") unflushed = quadsUnflushed = false;
      if (c.name == "DrawRectangle" || c.name == "DrawRectangleLines") {
        EXPECT_EQ(draw, 0u) << "drawing goes to the window";
        out.squares.push_back({double(i), c.name == "DrawRectangleLines", int(c.args[0]),
                               int(c.args[1]), int(c.args[2]), int(c.args[3]), c.color});
      } else if (c.name == "rlBindFramebuffer") {
        (c.args[0] == RL_READ_FRAMEBUFFER ? read : draw) = unsigned(c.args[1]);
      } else if (c.name == "rlDisableFramebuffer") {
        read = draw = 0;
      } else if (c.name == "rlBlitFramebuffer") {
        EXPECT_EQ(c.args[8], 0x4000) << "the colour buffer";
        const Corners from = Corners::of(c.args[0], c.args[1], c.args[2], c.args[3]);
        const Corners to = Corners::of(c.args[4], c.args[5], c.args[6], c.args[7]);
        if (read == 0 && draw == targetId)
          keep(from, to, i);
        else if (read == targetId && draw == 0)
          restore(from, to, i);
        else
          ADD_FAILURE() << "a blit between framebuffers " << read << " and " << draw;
      } else if (c.name == "copyWindowToTexture") {
        // Rows keep their order: neither rectangle is upside down.
        EXPECT_EQ(unsigned(c.args[0]), textureId);
        const double x = c.args[1], y = c.args[2], wx = c.args[3], wy = c.args[4];
        const double w = c.args[5], h = c.args[6];
        keep(Corners::of(wx, wy, wx + w, wy + h), Corners::of(x, y, x + w, y + h), i);
      } else if (c.name == "DrawTexturePro" && unsigned(c.args[0]) == textureId) {
        // A quad meeting the texels one to one, its top row from the source's highest (a
        // negative height), unrotated, untinted and unblended: a copy of the texture's
        // rectangle into the window's, rows in the same order.
        const double sx = c.args[3], sy = c.args[4], sw = c.args[5], sh = c.args[6];
        const double dx = c.args[7], dy = c.args[8], dw = c.args[9], dh = c.args[10];
        EXPECT_LT(sh, 0.0);
        EXPECT_EQ(sw, dw);
        EXPECT_EQ(-sh, dh);
        EXPECT_EQ(std::vector<double>(c.args.begin() + 11, c.args.end()),
                  (std::vector<double>{0.0, 0.0, 0.0}));
        EXPECT_TRUE(same(c.color, Color{255, 255, 255, 255}));
        EXPECT_FALSE(blending) << "a quad blended with what lies under it";
        quadsUnflushed = true;
        restore(Corners::of(sx, sy, sx + sw, sy - sh),
                Corners::of(dx, height - dy - dh, dx + dw, height - dy), i);
      } else if (c.name == "rlDisableColorBlend" || c.name == "rlEnableColorBlend") {
        blending = c.name == "rlEnableColorBlend";
        EXPECT_FALSE(blending && quadsUnflushed) << "blending is back before the quads are drawn";
      }
    }
    return out;
  }

  const std::vector<Square>& squares() const { return frame.squares; }

  static std::multiset<Key> keys(const std::vector<Square>& drawn) {
    std::multiset<Key> out;
    for (const Square& s : drawn)
      out.insert({s.outline, s.x, s.y, s.w, s.h, s.color.r, s.color.g, s.color.b, s.color.a});
    return out;
  }

  // Fill and outline of every square the grid, the falling piece (if shown) and the preview
  // hold, from the Game's fields.
  std::multiset<Key> expectedSquares(bool withPiece) const {
    std::multiset<Key> out;
    auto add = [&](const Cell& cell, int x, int y) {
      out.insert(keyOf(false, x, y, cell.fill));
      out.insert(keyOf(true, x, y, cell.outline));
    };
    for (int r = 0; r <= 30; ++r)
      for (int c = 0; c <= 20; ++c) {
        const Cell& cell = cellAt(game->playfield, c, r);
        if (cell.occupancy != Empty) add(cell, 440 + 20 * c, 60 + 20 * r);
      }
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) {
        const Cell& piece = game->currentPiece.cells[c][r];
        if (withPiece && piece.occupancy == Block)
          add(piece, 440 + 20 * (game->pieceX + c), 60 + 20 * (game->pieceY + r));
        const Cell& next = game->nextPiece.cells[c][r];
        if (next.occupancy == Block) add(next, 880 + 20 * c, 80 + 20 * r);
      }
    return out;
  }

  std::size_t indexOfText(const std::string& text) const {
    const auto& calls = fake_raylib::state().calls;
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i].name == "DrawText" && calls[i].text == text) return i;
    return calls.size();
  }

  // What shows at each square position: the last fill and the last outline drawn there. The
  // outline shows only if it comes after that fill (squares are opaque and each outline lies
  // inside its square, so nothing else decides the pixels).
  std::map<std::pair<int, int>, std::pair<Square, Square>> topmost() const {
    std::map<std::pair<int, int>, std::pair<Square, Square>> out;
    for (const Square& s : squares()) {
      auto& [fill, line] = out[{s.x, s.y}];
      (s.outline ? line : fill) = s;
    }
    return out;
  }

  void lockColouredBlock(int c, int r, Color fill) {
    putBlock(c, r);
    cellAt(game->playfield, c, r).fill = fill;
  }
};

TEST_F(Drawing, FrameOpensWithBackgroundAndTextsAndEndsTheDrawing) {
  game->score = 1600;
  game->level = 12;
  drawAt(0.0);
  const auto& calls = fake_raylib::state().calls;
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(calls[0].name, "BeginDrawing");
  // Depth is neither tested nor written: the clear need not fill the depth buffer.
  EXPECT_EQ(calls[1].name, "rlDisableDepthMask");
  EXPECT_EQ(calls[2].name, "ClearBackground");
  EXPECT_TRUE(same(calls[2].color, Color{0, 0, 0, 255}));
  for (const auto& c : calls) EXPECT_FALSE(c.name.starts_with("rlEnableDepth")) << c.name;
  const auto drawnTexts = fake_raylib::callsNamed("DrawText");
  struct Text {
    const char* text;
    std::vector<double> args;
  };
  const Text texts[] = {
      {"Score 1600", {10, 10, 20}}, {"Level 12", {10, 30, 20}}, {"NEXT", {890, 60, 20}}};
  // The texts touch no square, so their place among the squares does not matter.
  ASSERT_EQ(drawnTexts.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(drawnTexts[k].text, texts[k].text);
    EXPECT_EQ(drawnTexts[k].args, texts[k].args);
    EXPECT_TRUE(same(drawnTexts[k].color, Color{80, 80, 80, 255}));
  }
  EXPECT_EQ(calls.back().name, "EndDrawing");

  game->score = 0;
  game->level = 0;
  drawAt(0.0);
  EXPECT_EQ(fake_raylib::callsNamed("DrawText")[0].text, "Score 0");
  EXPECT_EQ(fake_raylib::callsNamed("DrawText")[1].text, "Level 0");
}

// Every square of the grid (walls and locked blocks of many colours), the falling piece and
// the preview is shown once with its fill and once with its outline, 20 x 20 at its place:
// drawn, or copied back from the render target, by framebuffer blits or (on OpenGL ES 2)
// through its texture.
TEST_F(Drawing, EverySquareWithItsFillAndOutline) {
  const Color colours[] = {
      {255, 161, 0, 255}, {0, 121, 241, 255}, {230, 41, 55, 255}, {0, 228, 48, 255}};
  for (int r = 20; r <= 29; ++r)
    for (int c = 1; c <= 19; c += 1 + r % 3) lockColouredBlock(c, r, colours[(c + r) % 4]);
  setPiece(6, 8, 5);
  copyShape(game->nextPiece, game->templates[2]);
  struct Case {
    std::int8_t state;
    bool piece;
    int gl;
    int kept;       // copies into the render target: through its texture, one per part (-1)
    bool restored;  // whether some copy goes back
  };
  // A grid is drawn, drawn again and kept in the second frame, and then copied back.
  const Case cases[] = {
      {Falling, true, RL_OPENGL_33, 0, false},       {Flashing, false, RL_OPENGL_33, 3, false},
      {Falling, true, RL_OPENGL_33, 0, true},        {Falling, true, RL_OPENGL_ES_20, 0, false},
      {Flashing, false, RL_OPENGL_ES_20, -1, false}, {Falling, true, RL_OPENGL_ES_20, 0, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << int(k.state) << " gl " << k.gl);
    if (fake_raylib::state().glVersion != k.gl) startWithoutCopy();
    fake_raylib::state().glVersion = k.gl;
    game->state = k.state;  // the waiting piece is not drawn while rows flash
    game->fullRowCount = 0;
    drawAt(0.0);
    EXPECT_EQ(keys(frame.squares), expectedSquares(k.piece));
    if (k.kept < 0)
      EXPECT_GT(frame.kept, 0);
    else
      EXPECT_EQ(frame.kept, k.kept);
    EXPECT_EQ(frame.restored > 0, k.restored);
  }
}

// The copy in the render target is dropped exactly when what the grid shows changes (or the
// window's size, by which the copy is placed), never shown stale, and taken again in the
// second frame of the new grid: by blits and through the texture alike.
TEST_F(Drawing, TheGridIsCopiedAgainOnlyWhenWhatItShowsChanges) {
  struct Case {
    const char* change;
    std::function<void(Game&)> apply;
    bool changes;
  };
  const Case cases[] = {
      {"nothing", [](Game&) {}, false},
      {"a piece locks", [](Game& g) { lockPiece(g, 5, 20); }, true},
      {"a locked square's fill", [](Game& g) { cellAt(g.playfield, 3, 29).fill.g ^= 1; }, true},
      {"a locked square's outline", [](Game& g) { cellAt(g.playfield, 3, 29).outline.b ^= 1; },
       true},
      {"a wall's fill", [](Game& g) { cellAt(g.playfield, 0, 4).fill.r ^= 1; }, true},
      {"an empty square's colours",
       [](Game& g) {
         cellAt(g.playfield, 7, 7).fill.r ^= 1;
         cellAt(g.playfield, 7, 7).outline.r ^= 1;
       },
       false},
      {"a full row goes",
       [](Game& g) {
         cellAt(g.playfield, 5, 27) = g.currentPiece.cells[1][1];
         for (int c = 1; c <= 19; ++c) cellAt(g.playfield, c, 28).occupancy = Block;
         removeFullRows(g);  // the block falls from row 27 to 28
       },
       true},
      {"a restart", [](Game& g) { resetPlayfield(g); }, true},
      {"the window's height", [](Game&) { fake_raylib::state().renderHeight = 700; }, true},
      {"the window's width", [](Game&) { fake_raylib::state().renderWidth = 1000; }, true},
      {"the piece and the preview",
       [](Game& g) {
         ++g.pieceY;
         rotateShape(g.nextPiece);
       },
       false},
  };
  for (const int gl : {RL_OPENGL_33, RL_OPENGL_ES_20})
    for (const Case& k : cases) {
      SCOPED_TRACE(testing::Message() << k.change << ", gl " << gl);
      if (fake_raylib::state().glVersion != gl) startWithoutCopy();
      fake_raylib::state().glVersion = gl;
      fake_raylib::state().renderWidth = 1280;
      fake_raylib::state().renderHeight = 720;
      clearGrid();
      for (int c = 1; c <= 19; c += 2) lockColouredBlock(c, 29, Color{9, 8, 7, 255});
      setPiece(3, 8, 5);
      for (int i = 0; i < 3; ++i) drawAt(0.0);
      ASSERT_GT(frame.restored, 0);
      k.apply(*game);
      struct Expected {
        bool kept;
        bool restored;
      };
      const std::vector<Expected> frames =
          k.changes ? std::vector<Expected>{{false, false}, {true, false}, {false, true}}
                    : std::vector<Expected>{{false, true}, {false, true}};
      for (const Expected& e : frames) {
        drawAt(0.0);
        EXPECT_EQ(frame.kept > 0, e.kept);
        EXPECT_EQ(frame.restored > 0, e.restored);
        EXPECT_EQ(keys(frame.squares), expectedSquares(true));
      }
    }
}

// For the pixels only the top square at each place matters: its fill drawn after every other
// fill there, its outline after every other outline and after its own fill.
TEST_F(Drawing, TheTopSquareAtEachPlaceShowsItsFillAndOutline) {
  // The piece in the top rows, where landing is not tested, lying on locked squares.
  for (int c = 5; c <= 12; ++c)
    for (int r = 0; r <= 3; ++r) lockColouredBlock(c, r, Color{1, 2, 3, 255});
  setPiece(6, 7, -1);
  copyShape(game->nextPiece, game->templates[4]);
  for (const int kept : {0, 3, 0}) {  // the grid drawn, drawn and kept, then copied back
    drawAt(0.0);
    ASSERT_EQ(frame.kept, kept);
    const auto top = topmost();
    int covered = 0;
    for (const auto& [place, layers] : top) {
      const auto& [fill, line] = layers;
      EXPECT_LT(fill.at, line.at) << place.first << "," << place.second;
    }
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) {
        const Cell& piece = game->currentPiece.cells[c][r];
        if (piece.occupancy != Block) continue;
        const auto& [fill, line] = top.at({440 + 20 * (7 + c), 60 + 20 * (r - 1)});
        EXPECT_TRUE(same(fill.color, piece.fill));
        EXPECT_TRUE(same(line.color, piece.outline));
        if (r - 1 >= 0) ++covered;
      }
    EXPECT_GE(covered, 2) << "the piece lies on locked squares";
  }
}

TEST_F(Drawing, FlashingRowsPulseRedOverTheGridAndHideTheWaitingPiece) {
  setPiece(6, 8, 5);
  fillRow(28);
  fillRow(29);
  game->state = Flashing;
  game->fullRowCount = 2;
  game->fullRows[0] = 28;
  game->fullRows[1] = 29;
  struct Case {
    double t;
    unsigned char v;
  };
  const double quarter = std::acos(0.0) / 50.0;  // sin(50 t) = 1
  const Case cases[] = {{0.0, 128}, {quarter, 255}, {3 * quarter, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    drawAt(c.t);
    std::multiset<Key> expected = expectedSquares(false);
    for (const int r : {28, 29})
      for (int col = 1; col <= 19; ++col) {
        expected.insert(keyOf(false, 440 + 20 * col, 60 + 20 * r, Color{c.v, 0, 0, 255}));
        expected.insert(keyOf(true, 440 + 20 * col, 60 + 20 * r, Color{c.v, c.v, 0, 255}));
      }
    EXPECT_EQ(keys(squares()), expected);
    const auto top = topmost();
    for (const int r : {28, 29})
      for (int col = 0; col <= 20; ++col) {
        const bool wall = col == 0 || col == 20;
        const auto& [fill, line] = top.at({440 + 20 * col, 60 + 20 * r});
        EXPECT_TRUE(same(fill.color, wall ? Color{128, 128, 128, 255} : Color{c.v, 0, 0, 255}));
        EXPECT_TRUE(same(line.color, wall ? Color{64, 64, 64, 255} : Color{c.v, c.v, 0, 255}));
        EXPECT_LT(fill.at, line.at);
      }
  }
}

TEST_F(Drawing, PausedTextPulsesOverTheWellAndUnderTheSparks) {
  game->paused = true;
  fillRow(15);
  fillRow(16);
  game->state = Flashing;
  game->fullRowCount = 1;
  game->fullRows[0] = 16;
  emitBurst(game->particleSystem, Vec2(600, 370), 3.0, 3, Texture2D{}, 5000.0);
  const double quarter = std::acos(0.0) / 5.0;  // sin(5 t) = 1
  struct Case {
    double t;
    unsigned char w;
  };
  for (const Case& c : {Case{0.0, 128}, Case{quarter, 255}}) {
    drawAt(c.t);
    const auto& calls = fake_raylib::state().calls;
    const std::size_t paused = indexOfText("PAUSED");
    ASSERT_LT(paused, calls.size());
    EXPECT_EQ(calls[paused].args, (std::vector<double>{550, 360, 50}));
    EXPECT_TRUE(same(calls[paused].color, Color{c.w, c.w, c.w, 255}));
    for (const Square& s : squares()) EXPECT_LT(s.at, paused);
    std::size_t lines = 0;
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i].name == "DrawLine") {
        EXPECT_GT(i, paused);
        ++lines;
      }
    EXPECT_EQ(lines, 4u);
  }
}

// Blending is off while the grid's squares are drawn, and only then: raylib applies the
// switch to a whole batch, so the grid's batch is drawn before blending comes back. The piece,
// the preview, the flash, the texts and the sparks are blended (opaque squares blend to
// themselves). A frame that copies the grid back switches nothing.
TEST_F(Drawing, BlendingIsOffForTheGridSquaresOnly) {
  game->paused = true;
  fillRow(29);
  game->state = Flashing;
  game->fullRowCount = 1;
  game->fullRows[0] = 29;
  emitBurst(game->particleSystem, Vec2(600, 370), 3.0, 3, Texture2D{}, 5000.0);
  int gridSquares = 0;
  for (int r = 0; r <= 30; ++r)
    for (int c = 0; c <= 20; ++c)
      if (cellAt(game->playfield, c, r).occupancy != Empty) ++gridSquares;
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    drawAt(0.0);
    const auto& calls = fake_raylib::state().calls;
    std::vector<std::size_t> off, on;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].name == "rlDisableColorBlend") off.push_back(i);
      if (calls[i].name == "rlEnableColorBlend") on.push_back(i);
    }
    if (k == 2) {  // the grid comes back from the render target
      EXPECT_GT(frame.restored, 0);
      EXPECT_TRUE(off.empty());
      EXPECT_TRUE(on.empty());
      continue;
    }
    ASSERT_EQ(off.size(), 1u);
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(calls[on[0] - 1].name, "rlDrawRenderBatchActive");
    int inside = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
      const bool square = calls[i].name == "DrawRectangle" || calls[i].name == "DrawRectangleLines";
      if (i > off[0] && i < on[0]) {
        EXPECT_TRUE(square || calls[i].name == "rlDrawRenderBatchActive") << calls[i].name;
        if (square) ++inside;
      }
    }
    EXPECT_EQ(inside, 2 * gridSquares);
  }
}

}  // namespace
