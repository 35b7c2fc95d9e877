#include <cmath>

#include "game/frame_drawing.h"
#include "game_fixture.h"

namespace {

class Drawing : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    clearGrid();
  }

  void drawAt(double t) {
    fake_raylib::state().calls.clear();
    drawFrame(*game, t);
  }

  static std::vector<fake_raylib::Call> rectanglesWithColor(const char* name, Color c) {
    std::vector<fake_raylib::Call> out;
    for (const auto& call : fake_raylib::callsNamed(name))
      if (call.color.r == c.r && call.color.g == c.g && call.color.b == c.b && call.color.a == c.a)
        out.push_back(call);
    return out;
  }

  static bool hasRectangleAt(const std::vector<fake_raylib::Call>& calls, int x, int y) {
    for (const auto& c : calls)
      if (c.args[0] == x && c.args[1] == y && c.args[2] == 20 && c.args[3] == 20) return true;
    return false;
  }
};

TEST_F(Drawing, FrameStartsWithBackgroundAndHudAndEndsTheDrawing) {
  drawAt(0.0);
  const auto& calls = fake_raylib::state().calls;
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0].name, "BeginDrawing");
  EXPECT_EQ(calls[1].name, "ClearBackground");
  EXPECT_EQ(calls[1].color.a, 255);
  EXPECT_EQ(calls[1].color.r, 0);
  EXPECT_EQ(calls[2].text, "Score 0");
  EXPECT_EQ(calls[2].args, (std::vector<double>{10, 10, 20}));
  EXPECT_EQ(calls[3].text, "Level 0");
  EXPECT_EQ(calls[3].args, (std::vector<double>{10, 30, 20}));
  EXPECT_EQ(calls[3].color.r, 80);
  EXPECT_EQ(calls.back().name, "EndDrawing");

  game->score = 1600;
  game->level = 12;
  drawAt(0.0);
  EXPECT_EQ(fake_raylib::callsNamed("DrawText")[0].text, "Score 1600");
  EXPECT_EQ(fake_raylib::callsNamed("DrawText")[1].text, "Level 12");
}

TEST_F(Drawing, FreshGridDrawsAsAUOfWallSquares) {
  game->state = Flashing;  // keep the falling piece out of the picture
  game->fullRowCount = 0;
  drawAt(0.0);
  const auto fills = rectanglesWithColor("DrawRectangle", Color{128, 128, 128, 255});
  const auto outlines = rectanglesWithColor("DrawRectangleLines", Color{64, 64, 64, 255});
  EXPECT_EQ(fills.size(), 31u + 31u + 19u);
  EXPECT_EQ(outlines.size(), fills.size());
  for (int r = 0; r <= 30; ++r) {
    EXPECT_TRUE(hasRectangleAt(fills, 440, 60 + 20 * r));
    EXPECT_TRUE(hasRectangleAt(fills, 840, 60 + 20 * r));
  }
  for (int c = 1; c <= 19; ++c) EXPECT_TRUE(hasRectangleAt(fills, 440 + 20 * c, 660));
}

TEST_F(Drawing, FallingPieceAndPreviewAtTheirPositions) {
  setPiece(6, 8, 5);  // the square: box squares (1..2, 1..2)
  copyShape(game->nextPiece, game->templates[2]);
  drawAt(0.0);
  const auto brown = rectanglesWithColor("DrawRectangle", Color{127, 106, 79, 255});
  ASSERT_EQ(brown.size(), 4u);
  EXPECT_TRUE(hasRectangleAt(brown, 440 + 20 * 9, 60 + 20 * 6));
  EXPECT_TRUE(hasRectangleAt(brown, 440 + 20 * 10, 60 + 20 * 7));
  const auto blue = rectanglesWithColor("DrawRectangle", Color{0, 121, 241, 255});
  ASSERT_EQ(blue.size(), 4u);
  for (int r = 0; r < 4; ++r) EXPECT_TRUE(hasRectangleAt(blue, 880 + 20, 80 + 20 * r));
  const auto next = fake_raylib::callsNamed("DrawText")[2];
  EXPECT_EQ(next.text, "NEXT");
  EXPECT_EQ(next.args, (std::vector<double>{890, 60, 20}));
}

TEST_F(Drawing, FlashingRowsPulseRedAndHideTheWaitingPiece) {
  setPiece(6, 8, 5);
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
    drawAt(c.t);
    const auto fills = rectanglesWithColor("DrawRectangle", Color{c.v, 0, 0, 255});
    const auto outlines = rectanglesWithColor("DrawRectangleLines", Color{c.v, c.v, 0, 255});
    EXPECT_EQ(fills.size(), 38u) << c.t;
    EXPECT_EQ(outlines.size(), 38u);
    EXPECT_TRUE(hasRectangleAt(fills, 460, 620));
    EXPECT_TRUE(hasRectangleAt(fills, 820, 640));
    EXPECT_FALSE(hasRectangleAt(fills, 440, 640));  // walls keep their look
    EXPECT_TRUE(rectanglesWithColor("DrawRectangle", Color{127, 106, 79, 255}).empty());
  }
}

TEST_F(Drawing, PausedTextPulsesOverThePieceAndUnderTheSparks) {
  game->paused = true;
  emitBurst(game->particleSystem, Vec2(600, 400), 3.0, 0, Texture2D{}, 5000.0);
  const double quarter = std::acos(0.0) / 5.0;  // sin(5 t) = 1
  struct Case {
    double t;
    unsigned char w;
  };
  for (const Case& c : {Case{0.0, 128}, Case{quarter, 255}}) {
    drawAt(c.t);
    const auto& calls = fake_raylib::state().calls;
    std::size_t paused = calls.size(), piece = calls.size(), spark = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].text == "PAUSED") paused = i;
      if (calls[i].name == "DrawRectangle" && piece == calls.size() && calls[i].args[0] > 440 &&
          calls[i].args[0] < 840 && calls[i].args[1] < 660)
        piece = i;
      if (calls[i].name == "DrawLine") spark = i;
    }
    ASSERT_LT(paused, calls.size());
    EXPECT_EQ(calls[paused].args, (std::vector<double>{550, 360, 50}));
    EXPECT_EQ(calls[paused].color.r, c.w);
    EXPECT_EQ(calls[paused].color.g, c.w);
    EXPECT_EQ(calls[paused].color.b, c.w);
    EXPECT_LT(piece, paused);
    EXPECT_LT(paused, spark);
    EXPECT_NE(spark, calls.size());
  }
}

}  // namespace
