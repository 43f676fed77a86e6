#ifndef ZGE_GAMEPAD_H
#define ZGE_GAMEPAD_H

namespace zge {

/// Turns a game controller into the key presses the game already handles: the left stick and the
/// d-pad give "PadLeft" / "PadRight", the A and X face buttons "PadAttack", the right shoulder
/// "PadSwitch", Y "PadReload", the left shoulder "PadSkill", Start "PadPause", and Back or B is the Back
/// key. Each key goes down with the first of its sources and up with the last, so stick and d-pad can
/// overlap. Axis and button numbers are SDL's game-controller ones.
class GamepadKeys {
public:
    /// How far the stick must lean (of 32767) to count as a press.
    static constexpr int kDeadZone = 12000;

    void axis(int sdlAxis, int value);
    void button(int sdlButton, bool down);
    /// Lifts every held key (the controller went away).
    void releaseAll();

private:
    enum Source {
        StickLeft,
        StickRight,
        DpadLeft,
        DpadRight,
        ButtonA,
        ButtonX,
        RightShoulder,
        ButtonY,
        LeftShoulder,
        ButtonStart,
        SourceCount
    };
    void set(Source source, bool on);
    bool m_on[SourceCount] = {};
};

} // namespace zge

#endif
