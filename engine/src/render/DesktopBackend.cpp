/*
 * Runs the game in an SDL desktop window: it picks accelerated or software drawing, turns SDL
 * events into touches, keys and controller input, and shows the finished picture. After a
 * successful init(), each frame goes from beginFrame(), which clears the picture, to endFrame(),
 * which copies it into the window. The picture keeps the pixel size measured at the start while
 * the window may change, so display and mouse positions both go through letterbox(). The backend
 * is created by a factory registered at the end.
 */
#include "zge/DesktopBackend.h"

#include "zge/Application.h"
#include "zge/Backend.h"
#include "zge/Director.h"
#include "zge/FileUtils.h"
#include "zge/Gamepad.h"
#include "zge/Log.h"
#include "zge/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zge {

namespace {

// Owns the window, its SDL renderer and the streaming texture as raw pointers, freed in
// shutdown(). The left mouse button plays the part of a single finger with id 0.
class DesktopBackend : public Backend {
public:
    explicit DesktopBackend(const DesktopOptions& options) : m_choice(options.renderer), m_title(options.title) {}
    // After an explicit shutdown() the pointers are null and the controller list is empty, so
    // nothing is freed twice.
    ~DesktopBackend() override { shutdown(); }
    const char* name() const override { return "desktop"; }
    bool isHeadless() const override { return false; }

    // A false return can leave a window or a renderer behind; shutdown() skips null pointers and
    // so also frees a half-built set.
    bool init(int frameWidth, int frameHeight) override
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            logError("desktop: no display (%s)", SDL_GetError());
            return false;
        }
        // Without a desktop SDL may still find a console or virtual driver (KMSDRM, offscreen); a
        // window nobody sees is no window, so those count only when asked for by SDL_VIDEODRIVER.
        const char* driver = SDL_GetCurrentVideoDriver();
        std::string d = driver ? driver : "";
        bool desktop = d == "x11" || d == "wayland" || d == "windows" || d == "cocoa";
        if (!desktop && !SDL_getenv("SDL_VIDEODRIVER")) {
            log(LogLevel::Info, "desktop: video driver \"%s\" is not a desktop", d.c_str());
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        m_window = SDL_CreateWindow(m_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, frameWidth, frameHeight,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (!m_window) {
            logError("desktop: cannot open a window: %s", SDL_GetError());
            return false;
        }
        SDL_SetWindowMinimumSize(m_window, 240, 160);
        // Target textures are required because the accelerated path draws the picture into a
        // texture before scaling it to the window. Failing here is a warning only when
        // acceleration was asked for by name; otherwise the software fallback is an ordinary
        // outcome.
        if (m_choice != DesktopRenderer::Software) {
            m_present = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
            if (!m_present)
                log(m_choice == DesktopRenderer::Accelerated ? LogLevel::Warning : LogLevel::Info,
                    "desktop: no accelerated renderer (%s); drawing in software", SDL_GetError());
        }
        if (!m_present)
            m_present = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        if (!m_present) {
            logError("desktop: cannot draw into the window: %s", SDL_GetError());
            return false;
        }
        // Has to come after m_present exists, as the picture's size is read from that renderer's
        // output.
        if (!startDrawing())
            return false;
        // A game controller is optional: without the subsystem the keyboard and mouse still play.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            log(LogLevel::Info, "desktop: no game controllers (%s)", SDL_GetError());
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(m_present, &info) == 0)
            log(LogLevel::Info, "desktop: window %dx%d on %s, shown through \"%s\"", m_pixelW, m_pixelH, SDL_GetCurrentVideoDriver(),
                info.name);
        return true;
    }

    void shutdown() override
    {
        // The Director must let go of the renderer before it is destroyed, or it would keep a
        // dangling pointer. A renderer set by someone else is left alone.
        if (Director::getInstance()->getRenderer() == m_soft.get())
            Director::getInstance()->setRenderer(nullptr);
        // The order follows dependence: the drawing object and the texture use m_present, and
        // m_present uses the window, so each goes before what it stands on.
        m_soft.reset();
        if (m_frame)
            SDL_DestroyTexture(m_frame);
        if (m_present)
            SDL_DestroyRenderer(m_present);
        if (m_window)
            SDL_DestroyWindow(m_window);
        m_frame = nullptr;
        m_present = nullptr;
        m_window = nullptr;
        for (auto& c : m_controllers)
            SDL_GameControllerClose(c);
        m_controllers.clear();
    }

    Renderer* renderer() override { return m_soft.get(); }

    void beginFrame() override
    {
        if (!m_soft)
            return;
        // The game sets its design space after the window opened; the picture follows it.
        const Size& win = Director::getInstance()->getWinSize();
        // Only the design space changes here; the pixel size stays as startDrawing() measured it.
        if (!(m_soft->viewSize() == win))
            m_soft->resize(m_pixelW, m_pixelH, win);
        m_soft->clear(Color4B(0, 0, 0, 255));
    }

    void endFrame() override
    {
        if (!m_soft || !m_present)
            return;
        // Drawing still pending has to reach the picture before it is copied or shown.
        m_soft->flush();
        SDL_Texture* shown = m_soft->canvas();
        // Without a canvas the picture lies in main memory and is uploaded to m_frame first; a
        // canvas is already a texture that m_present can copy.
        if (!shown) {
            const Image& pic = m_soft->picture();
            SDL_UpdateTexture(m_frame, nullptr, pic.surface()->pixels, pic.pitch());
            shown = m_frame;
        }
        // In accelerated mode the game's drawing uses this same SDL renderer and may leave a
        // target or clip set. Both are reset so that the clear and the copy reach the whole
        // window.
        SDL_SetRenderTarget(m_present, nullptr);
        SDL_RenderSetClipRect(m_present, nullptr);
        // Clearing to black also paints the bars that the copied picture leaves uncovered.
        SDL_SetRenderDrawColor(m_present, 0, 0, 0, 255);
        SDL_RenderClear(m_present);
        const SDL_Rect box = letterbox();
        SDL_RenderCopy(m_present, shown, nullptr, &box);
        SDL_RenderPresent(m_present);
        // The F12 key only sets the flag, so the file is written here, from a finished frame.
        if (m_screenshotAsked) {
            m_screenshotAsked = false;
            writeScreenshot();
        }
    }

    // Empties the event queue once per call. False means the user wants to quit, and events behind
    // that one stay unread.
    bool pollEvents() override
    {
        Director* d = Director::getInstance();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    return false;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // A finger still down when the game leaves would never come up: cancel it.
                    if (m_mouseDown) {
                        m_mouseDown = false;
                        d->getTouchDispatcher()->touchesCancelled({{0, m_lastMouse}});
                    }
                    setBackground(true);
                }
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    setBackground(false);
                // A resized window keeps the picture's size and shows it scaled, with bars.
                break;
            case SDL_MOUSEBUTTONDOWN:
                // The flag keeps each press paired with one release or cancel: a second press is
                // ignored, and so is the release that follows a cancel on lost focus.
                if (e.button.button == SDL_BUTTON_LEFT && !m_mouseDown) {
                    m_mouseDown = true;
                    m_lastMouse = toView(e.button.x, e.button.y);
                    d->getTouchDispatcher()->touchesBegan({{0, m_lastMouse}});
                }
                break;
            case SDL_MOUSEMOTION:
                // Movement without the button held is no touch, since a finger has no hovering.
                if (m_mouseDown) {
                    m_lastMouse = toView(e.motion.x, e.motion.y);
                    d->getTouchDispatcher()->touchesMoved({{0, m_lastMouse}});
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
                    m_mouseDown = false;
                    d->getTouchDispatcher()->touchesEnded({{0, toView(e.button.x, e.button.y)}});
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is dropped, so a held key gives the game one press and one release.
                if (e.key.repeat)
                    break;
                bool down = e.type == SDL_KEYDOWN;
                // The desktop's own keys: full screen and a screenshot into the data folder.
                if (e.key.keysym.sym == SDLK_F11 || e.key.keysym.sym == SDLK_F12) {
                    // Only the press acts, but the release is swallowed too; otherwise the game
                    // would see a key come up that never went down.
                    if (down && e.key.keysym.sym == SDLK_F11)
                        toggleFullScreen();
                    else if (down)
                        m_screenshotAsked = true;
                    break;
                }
                const char* keyName = SDL_GetKeyName(e.key.keysym.sym);
                if (keyName && *keyName)
                    d->getKeyboardDispatcher()->dispatch(keyName, down);
                // Escape reaches the game twice on a press: as a named key above and as a back
                // request here.
                if (down && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    d->getKeypadDispatcher()->dispatchBack();
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // For an added device SDL puts a device index in this field, but for a removed one
                // an instance id, which is why the removal below compares joystick ids.
                if (SDL_IsGameController(e.cdevice.which)) {
                    if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                        m_controllers.push_back(c);
                        log(LogLevel::Info, "desktop: game controller \"%s\"", SDL_GameControllerName(c));
                    }
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                for (size_t i = 0; i < m_controllers.size(); ++i) {
                    SDL_Joystick* j = SDL_GameControllerGetJoystick(m_controllers[i]);
                    if (j && SDL_JoystickInstanceID(j) == e.cdevice.which) {
                        SDL_GameControllerClose(m_controllers[i]);
                        m_controllers.erase(m_controllers.begin() + static_cast<long>(i));
                        // An unplugged controller sends no button releases, so held keys are let
                        // go here. m_pad serves all controllers, so this covers keys held on
                        // another one too.
                        m_pad.releaseAll();
                        // Leaves the loop over controllers, whose indexes have just shifted with
                        // the erase.
                        break;
                    }
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                m_pad.axis(e.caxis.axis, e.caxis.value);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                m_pad.button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            default:
                break;
            }
        }
        return true;
    }

    void showMessageBox(const std::string& text, const std::string& title) override
    {
        // A modal SDL box would stall the frame loop; the title bar carries the notice instead.
        log(LogLevel::Info, "message box: %s: %s", title.c_str(), text.c_str());
        if (m_window)
            SDL_SetWindowTitle(m_window, (m_title + " - " + title + ": " + text).c_str());
    }

private:
    // Where the picture sits in the window: as large as fits, centred, bars on the other sides.
    SDL_Rect letterbox() const
    {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m_present, &w, &h);
        return fitInside(w, h, m_pixelW, m_pixelH);
    }

    // Inverts what endFrame() does. With a 480x320 picture and design space in a 960x800 window,
    // the box is 960x640 at y = 80, so a click at (480, 400) gives (0.5 * 480, 0.5 * 320) = (240,
    // 160). Results are not clamped: a click at y = 40, in the upper bar, gives -20.
    Vec2 toView(int x, int y) const
    {
        // Window coordinates to picture pixels through the bars and the scale, then to window points,
        // still with the origin at the top left as the dispatcher wants.
        const Size& win = Director::getInstance()->getWinSize();
        int ww = 1, wh = 1, ow = 1, oh = 1;
        // The two sizes can differ on high-density displays: 800 window units over 1600 output
        // pixels double the coordinate. Starting at 1 and taking the maximum with 1 keeps the
        // divisions away from zero.
        SDL_GetWindowSize(m_window, &ww, &wh);
        SDL_GetRendererOutputSize(m_present, &ow, &oh);
        const float px = float(x) * float(ow) / float(std::max(1, ww)),
                    py = float(y) * float(oh) / float(std::max(1, wh));
        const SDL_Rect box = letterbox();
        const float fx = (px - float(box.x)) / float(std::max(1, box.w)),
                    fy = (py - float(box.y)) / float(std::max(1, box.h));
        return Vec2(fx * win.width, fy * win.height);
    }

    // Chooses the renderer behind m_soft and, for software drawing, makes the texture that carries
    // its picture. It leaves m_soft set whenever it returns true, which endFrame() and
    // writeScreenshot() build on.
    bool startDrawing()
    {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m_present, &w, &h);
        if (w <= 0 || h <= 0) {
            logError("desktop: the window has no size");
            return false;
        }
        // The design space is fixed here, at the window's first size, as on a phone.
        m_pixelW = w;
        m_pixelH = h;
        Director* d = Director::getInstance();
        d->setFrameSize(float(w), float(h));
        SDL_RendererInfo info;
        // The flags are read from the renderer SDL gave, not from the option, because init() may
        // have fallen back to a software one.
        const bool accelerated = SDL_GetRendererInfo(m_present, &info) == 0 &&
                                 (info.flags & SDL_RENDERER_ACCELERATED) && (info.flags & SDL_RENDERER_TARGETTEXTURE);
        if (accelerated && m_choice == DesktopRenderer::Automatic && emulatedCard(info)) {
            // OpenGL emulated on the processor (Xvfb, a machine without a driver) draws slower than
            // our own software renderer; asked for by name it is still used.
            log(LogLevel::Info, "desktop: \"%s\" runs on the processor; drawing in software", info.name);
        } else if (accelerated && m_choice != DesktopRenderer::Software) {
            m_soft = std::make_unique<SdlRenderer>(m_present, w, h, d->getWinSize());
            // A renderer that cannot draw is dropped, which leads into the software branch below.
            if (!m_soft->valid()) {
                log(LogLevel::Warning, "desktop: the accelerated renderer cannot draw here; drawing in software");
                m_soft.reset();
            }
        }
        if (!m_soft) {
            // This constructor takes no SDL renderer; the picture is drawn in memory and
            // endFrame() uploads it. SDL_UpdateTexture copies raw bytes without conversion, so the
            // picture's pixels have to match the texture's format.
            m_soft = std::make_unique<SdlRenderer>(w, h, d->getWinSize());
            m_frame = SDL_CreateTexture(m_present, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        }
        // Scaled pictures look smoother filtered than with hard pixel edges.
        if (SDL_Texture* shown = m_soft->canvas() ? m_soft->canvas() : m_frame)
            SDL_SetTextureScaleMode(shown, SDL_ScaleModeLinear);
        log(LogLevel::Info, "desktop: drawing %s",
            m_soft->isSoftware() ? "in software" : "on the accelerated renderer");
        return true;
    }

    static bool emulatedCard(const SDL_RendererInfo& info)
    {
        // Comparing six letters also accepts "opengles2". Other drivers, such as Direct3D, have no
        // OpenGL context to ask.
        if (std::strncmp(info.name, "opengl", 6) != 0)
            return false;
        using GetString = const unsigned char* (*)(unsigned int);
        // Looked up at run time, so the program need not link to OpenGL. It needs the context SDL
        // made for m_present; when no name comes back, the card counts as real and acceleration
        // stays on.
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
        if (!name)
            return false;
        const std::string card(reinterpret_cast<const char*>(name));
        log(LogLevel::Info, "desktop: OpenGL on \"%s\"", card.c_str());
        for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
            if (card.find(soft) != std::string::npos)
                return true;
        return false;
    }

    void toggleFullScreen()
    {
        // The desktop full-screen flag contains the plain full-screen bit, so a non-zero result
        // covers both modes.
        const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            log(LogLevel::Warning, "desktop: cannot switch full screen: %s", SDL_GetError());
    }

    void writeScreenshot()
    {
        const std::string dir = FileUtils::instance().getWritablePath();
        std::string path;
        // Takes the first free number: with 0001 and 0002 present, the file becomes
        // screenshot-0003.png.
        for (int n = 1; n < 10000; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "screenshot-%04d.png", n);
            path = dir + name;
            // With an error code exists() reports a failure as false instead of throwing, so an
            // unreadable folder ends the search at the current name.
            std::error_code ec;
            if (!std::filesystem::exists(path, ec))
                break;
        }
        if (m_soft->picture().savePng(path))
            log(LogLevel::Warning, "desktop: screenshot written to %s", path.c_str());
    }

    void setBackground(bool background)
    {
        // Repeated focus events are dropped, so the application gets its background and foreground
        // calls in turn.
        if (background == m_background)
            return;
        // Stored before looking for the application, so the state stays right even while there is
        // none to tell.
        m_background = background;
        Application* app = Application::getInstance();
        if (!app)
            return;
        if (background)
            app->applicationDidEnterBackground();
        else
            app->applicationWillEnterForeground();
    }

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_present = nullptr;
    SDL_Texture* m_frame = nullptr; // the software picture's copy on the window's renderer
    // Holds the accelerated renderer as well as the software one, whatever its name suggests;
    // isSoftware() tells them apart.
    std::unique_ptr<SdlRenderer> m_soft;
    DesktopRenderer m_choice = DesktopRenderer::Automatic;
    bool m_screenshotAsked = false;
    // Size of the picture, not of the window: set once in startDrawing() and used for each
    // letterbox.
    int m_pixelW = 0, m_pixelH = 0;
    bool m_mouseDown = false;
    std::vector<SDL_GameController*> m_controllers;
    // One key state shared by all controllers, so two of them act as one player.
    GamepadKeys m_pad;
    std::string m_title;
    // Kept because a lost-focus event carries no position, yet the cancelled touch needs one.
    Vec2 m_lastMouse;
    bool m_background = false;
};

} // namespace

SDL_Rect fitInside(int outerW, int outerH, int innerW, int innerH)
{
    // A size of zero or less would divide by zero or give a meaningless scale, so the whole outer
    // area is returned, with negative sides raised to zero.
    if (outerW <= 0 || outerH <= 0 || innerW <= 0 || innerH <= 0)
        return SDL_Rect{0, 0, std::max(0, outerW), std::max(0, outerH)};
    // The smaller ratio makes both sides fit: 480x320 in 1000x600 gives min(2.08, 1.875), so
    // 900x600 with bars of 50 at left and right.
    const double scale = std::min(double(outerW) / innerW, double(outerH) / innerH);
    const int w = int(std::lround(innerW * scale)), h = int(std::lround(innerH * scale));
    // Halving rounds down, so an odd spare pixel goes to the right or bottom bar.
    return SDL_Rect{(outerW - w) / 2, (outerH - h) / 2, w, h};
}

void registerDesktopBackend(const DesktopOptions& options)
{
    // The options are captured by value, because the factory can run after the caller's object is
    // gone.
    Backend::registerDesktop([options] { return std::unique_ptr<Backend>(new DesktopBackend(options)); });
}

void registerDesktopBackend(const std::string& title)
{
    // The renderer choice stays at the default set by DesktopOptions.
    DesktopOptions options;
    options.title = title;
    registerDesktopBackend(options);
}

} // namespace zge
