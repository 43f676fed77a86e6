#ifndef ZGE_BACKEND_H
#define ZGE_BACKEND_H

#include <functional>
#include <memory>
#include <string>

namespace zge {

class Renderer;

/// The platform seam: window, events, drawing surface and dialogs. The headless backend has no
/// window and no renderer; the desktop backend (SDL2) is provided by the renderer code and
/// registered with `registerDesktop`.
class Backend {
public:
    virtual ~Backend();
    virtual const char* name() const = 0;
    virtual bool isHeadless() const = 0;
    /// Opens the window for the frame size; false when that is impossible (no display).
    virtual bool init(int frameWidth, int frameHeight) = 0;
    virtual void shutdown() {}
    /// The renderer to draw with, or null.
    virtual Renderer* renderer() { return nullptr; }
    /// Around each frame's drawing.
    virtual void beginFrame() {}
    virtual void endFrame() {}
    /// Feeds pending window events to the director's dispatchers. False when the window was closed.
    virtual bool pollEvents() { return true; }
    /// Shows a notice without blocking the frame loop: the message text first, then its title.
    virtual void showMessageBox(const std::string& text, const std::string& title)
    {
        (void)text;
        (void)title;
    }

    using Factory = std::function<std::unique_ptr<Backend>()>;
    /// The desktop backend factory; none until the renderer code registers one.
    static void registerDesktop(Factory f);
    static std::unique_ptr<Backend> createDesktop();
    static std::unique_ptr<Backend> createHeadless();
};

} // namespace zge

#endif
