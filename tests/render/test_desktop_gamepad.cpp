// The window backend passes a game controller's events on as the pad keys and the Back key.
#include "../engine/EngineFixture.h"

#include "zge/Backend.h"
#include "zge/DesktopBackend.h"
#include "zge/Layer.h"

#include <SDL.h>

#include <string>
#include <vector>

using namespace zge;

namespace {

// Writes down what reaches a layer, in order, so the test can compare a whole sequence. Back
// arrives through its own callback and is counted apart.
struct Keys : Layer {
    std::vector<std::string> seen;
    int backs = 0;
    void onKeyDown(const std::string& k) override { seen.push_back(k + " down"); }
    void onKeyUp(const std::string& k) override { seen.push_back(k + " up"); }
    void keyBackClicked() override { ++backs; }
};

// Taken by value because SDL_PushEvent wants a pointer, and the helpers below return temporaries.
void push(SDL_Event e) { SDL_PushEvent(&e); }

SDL_Event button(Uint8 b, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = b;
    return e;
}

SDL_Event stick(Sint16 x)
{
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = x;
    return e;
}

class DesktopGamepad : public EngineTest {};

} // namespace

TEST_F(DesktopGamepad, ControllerEventsArriveAsPadKeysAndBack)
{
    // Has to be set before init starts SDL's video; the 1 replaces a value already in the
    // environment.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    registerDesktopBackend();
    auto backend = Backend::createDesktop();
    ASSERT_TRUE(backend);
    if (!backend->init(960, 640))
        GTEST_SKIP() << "no SDL video driver here";
    Keys* keys = createNode<Keys>();
    keys->setKeyboardEnabled(true);
    keys->setKeypadEnabled(true);
    scene->addChild(keys);
    // Runs a frame with the layer in the scene before input is sent.
    frames(1);
    // The stick and the D-pad hold left at the same time. Centring the stick releases nothing
    // while the D-pad is still down, so four events give one press and one release.
    push(stick(-30000));
    push(button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    push(stick(0));
    push(button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false));
    push(button(SDL_CONTROLLER_BUTTON_A, true));
    push(button(SDL_CONTROLLER_BUTTON_A, false));
    // Back counts on the press; no release is sent.
    push(button(SDL_CONTROLLER_BUTTON_BACK, true));
    EXPECT_TRUE(backend->pollEvents());
    EXPECT_EQ(keys->seen, (std::vector<std::string>{"PadLeft down", "PadLeft up", "PadAttack down", "PadAttack up"}));
    EXPECT_EQ(keys->backs, 1);
    // The Director must let go of the renderer before the backend shuts down.
    Director::getInstance()->setRenderer(nullptr);
    backend->shutdown();
}
