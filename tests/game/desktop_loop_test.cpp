// The desktop loop's end: a close request or a destroyed window ends it after the frame in
// which it is seen, and either way the game shuts down through closeGame.
#include <set>
#include <string>
#include <vector>

#include "game/desktop_loop.h"
#include "game_fixture.h"
#include "window_watch_fake.h"

namespace {

using DesktopLoop = GameFixture;

TEST_F(DesktopLoop, EndsOnACloseRequestOrAGoneWindowThroughTheShutdown) {
  struct Case {
    const char* name;
    bool closeRequested;
    int goneFromCheck;
    int frames;
  };
  const Case cases[] = {
      {"close requested", true, 0, 1},
      {"window destroyed before the third frame's check", false, 3, 3},
      {"window already gone at the first check", false, 1, 1},
  };
  const std::set<std::string> watched = {
      "watchWindow",   "BeginDrawing", "stopWatchingWindow", "UnloadRenderTexture",
      "UnloadTexture", "UnloadFont",   "CloseWindow"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();  // a freshly started game for each case
    fake_window_watch::reset();
    fake_raylib::state().shouldClose = c.closeRequested;
    fake_window_watch::state().goneFromCheck = c.goneFromCheck;

    runUntilClosed(*game, timing);

    std::vector<std::string> order;
    for (const auto& call : fake_raylib::state().calls)
      if (watched.count(call.name) > 0) order.push_back(call.name);
    std::vector<std::string> expected = {"watchWindow"};
    expected.insert(expected.end(), static_cast<std::size_t>(c.frames), "BeginDrawing");
    expected.insert(expected.end(), {"stopWatchingWindow", "UnloadRenderTexture", "UnloadTexture",
                                     "UnloadFont", "CloseWindow"});
    EXPECT_EQ(order, expected);
    EXPECT_EQ(fake_fbsound::callsNamed("FBS_DESTROY_SOUND").size(), 12u);
  }
}

}  // namespace
