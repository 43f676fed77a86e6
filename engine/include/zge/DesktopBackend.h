#ifndef ZGE_DESKTOPBACKEND_H
#define ZGE_DESKTOPBACKEND_H

#include <string>

struct SDL_Rect;

namespace zge {

enum class DesktopRenderer {
    Automatic,   ///< the graphics card where there is one, else software
    Accelerated, ///< the same, with a warning when there is none
    Software,    ///< our own software renderer, the one headless screenshots use
};

struct DesktopOptions {
    std::string title = "zge";
    DesktopRenderer renderer = DesktopRenderer::Automatic;
};

/// Registers the SDL2 desktop backend with Backend::registerDesktop. The window starts at the frame
/// size asked for (960 x 640), which fixes the picture's size and design space for the whole run; a
/// resized or full-screen window shows that picture scaled to fit, with bars on the other sides, and
/// the mouse is mapped back through the same scale. Frames are drawn on the window's accelerated
/// renderer where there is one, else by the software renderer. The mouse acts as one finger (touch id
/// 0), keys go to the keyboard handlers by their SDL names, Escape is also the Back key, F11 toggles
/// full screen, F12 writes a screenshot into the data folder, closing the window ends the game, and
/// losing or regaining the focus sends the application to the background or brings it back.
/// `title` names the window (and prefixes the notices shown in its title bar).
void registerDesktopBackend(const DesktopOptions& options);
void registerDesktopBackend(const std::string& title = "zge");

/// The largest inner x inner box of that shape centred in the outer one (the letterbox).
SDL_Rect fitInside(int outerW, int outerH, int innerW, int innerH);

} // namespace zge

#endif
