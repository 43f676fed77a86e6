#ifndef ZGE_DESKTOPBACKEND_H
#define ZGE_DESKTOPBACKEND_H

#include <string>

namespace zge {

/// Registers the SDL2 desktop backend with Backend::registerDesktop. The window is resizable and
/// starts at the frame size asked for (960 x 640); every frame is drawn by the software renderer and
/// shown in the window. The mouse acts as one finger (touch id 0), keys go to the keyboard handlers by
/// their SDL names, Escape is also the Back key, closing the window ends the game, and losing or
/// regaining the focus sends the application to the background or brings it back.
/// `title` names the window (and prefixes the notices shown in its title bar).
void registerDesktopBackend(const std::string& title = "zge");

} // namespace zge

#endif
