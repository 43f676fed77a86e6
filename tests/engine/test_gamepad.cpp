// A game controller reaches the game as key presses: stick and d-pad share the walking keys, either
// face button attacks, Back and B are the Back key.
#include "EngineFixture.h"

#include "zge/Gamepad.h"
#include "zge/Touch.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace {

struct Recorder : zge::KeyboardDelegate, zge::KeypadDelegate {
    std::vector<std::string> events;
    int backs = 0;
    void onKeyDown(const std::string& k) override { events.push_back(k + " down"); }
    void onKeyUp(const std::string& k) override { events.push_back(k + " up"); }
    void keyBackClicked() override { ++backs; }
};

} // namespace

TEST_F(EngineTest, GamepadStickAndDpadShareTheWalkingKeys)
{
    Recorder r;
    auto* d = zge::Director::getInstance();
    d->getKeyboardDispatcher()->addDelegate(&r);
    d->getKeypadDispatcher()->addDelegate(&r);
    zge::GamepadKeys pad;
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -zge::GamepadKeys::kDeadZone);  // at the dead zone: nothing
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);                        // up and down mean nothing
    EXPECT_TRUE(r.events.empty());
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -20000);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);  // still the same press
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);  // the d-pad still holds it
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 25000);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pad.button(SDL_CONTROLLER_BUTTON_X, true);
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    pad.releaseAll();
    EXPECT_EQ(r.events, (std::vector<std::string>{"PadLeft down", "PadLeft up", "PadRight down", "PadAttack down",
                                                  "PadRight up", "PadAttack up"}));
    pad.button(SDL_CONTROLLER_BUTTON_B, true);
    pad.button(SDL_CONTROLLER_BUTTON_B, false);
    pad.button(SDL_CONTROLLER_BUTTON_BACK, true);
    EXPECT_EQ(r.backs, 2);
    // The HUD's buttons: each its own key.
    r.events.clear();
    for (int b : {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                  SDL_CONTROLLER_BUTTON_START}) {
        pad.button(b, true);
        pad.button(b, false);
    }
    EXPECT_EQ(r.events, (std::vector<std::string>{"PadSwitch down", "PadSwitch up", "PadReload down", "PadReload up",
                                                  "PadSkill down", "PadSkill up", "PadPause down", "PadPause up"}));
    d->getKeyboardDispatcher()->removeDelegate(&r);
    d->getKeypadDispatcher()->removeDelegate(&r);
}
