/*
 * Turns SDL game controller input into the engine's key events. axis() and button() map each SDL
 * input to a source, and set() records that source in m_on and dispatches only when the state
 * worked out for its key changes. B and Back bypass this and go to the keypad dispatcher without
 * leaving any state.
 */
#include "zge/Gamepad.h"

#include "zge/Director.h"

#include <SDL.h>

namespace zge {

namespace {

// The table is indexed by source, so its order must follow the Source enum.
const char* keyOf(int source)
{
    // By source: the stick's and the d-pad's sides, the two attack buttons, then the HUD's buttons.
    static const char* const kKeys[] = {"PadLeft",   "PadRight",  "PadLeft",   "PadRight", "PadAttack",
                                        "PadAttack", "PadSwitch", "PadReload", "PadSkill", "PadPause"};
    return kKeys[source];
}

} // namespace

void GamepadKeys::set(Source source, bool on)
{
    if (m_on[source] == on)
        return;
    const char* key = keyOf(source);
    // The key's state is worked out before and after the change, so the write to m_on has to stay
    // between the two loops.
    bool before = false;
    for (int s = 0; s < SourceCount; ++s)
        before = before || (m_on[s] && keyOf(s) == key);
    m_on[source] = on;
    bool after = false;
    for (int s = 0; s < SourceCount; ++s)
        after = after || (m_on[s] && keyOf(s) == key);
    if (before != after)
        Director::getInstance()->getKeyboardDispatcher()->dispatch(key, after);
}

// Every report updates both sides, so a swing from left to right releases left before it presses
// right. A value exactly at the dead zone's edge counts as off.
void GamepadKeys::axis(int sdlAxis, int value)
{
    if (sdlAxis != SDL_CONTROLLER_AXIS_LEFTX)
        return;
    set(StickLeft, value < -kDeadZone);
    set(StickRight, value > kDeadZone);
}

void GamepadKeys::button(int sdlButton, bool down)
{
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        set(DpadLeft, down);
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        set(DpadRight, down);
        break;
    case SDL_CONTROLLER_BUTTON_A:
        set(ButtonA, down);
        break;
    case SDL_CONTROLLER_BUTTON_X:
        set(ButtonX, down);
        break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        set(RightShoulder, down);
        break;
    case SDL_CONTROLLER_BUTTON_Y:
        set(ButtonY, down);
        break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        set(LeftShoulder, down);
        break;
    case SDL_CONTROLLER_BUTTON_START:
        set(ButtonStart, down);
        break;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
        // Back acts on the press; the release sends nothing.
        if (down)
            Director::getInstance()->getKeypadDispatcher()->dispatchBack();
        break;
    default:
        break;
    }
}

// Going through set() sends the release events that clearing m_on directly would lose.
void GamepadKeys::releaseAll()
{
    for (int s = 0; s < SourceCount; ++s)
        set(static_cast<Source>(s), false);
}

} // namespace zge
