#include "zge/DesktopBackend.h"

#include "zge/Application.h"
#include "zge/Backend.h"
#include "zge/Director.h"
#include "zge/Gamepad.h"
#include "zge/Log.h"
#include "zge/SdlRenderer.h"

#include <SDL.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zge {

namespace {

class DesktopBackend : public Backend {
public:
    explicit DesktopBackend(std::string title) : m_title(std::move(title)) {}
    ~DesktopBackend() override { shutdown(); }
    const char* name() const override { return "desktop"; }
    bool isHeadless() const override { return false; }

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
        SDL_SetWindowMinimumSize(m_window, 480, 320);
        m_present = SDL_CreateRenderer(m_window, -1, 0);
        if (!m_present)
            m_present = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        if (!m_present) {
            logError("desktop: cannot draw into the window: %s", SDL_GetError());
            return false;
        }
        syncSize(true);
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
        if (Director::getInstance()->getRenderer() == m_soft.get())
            Director::getInstance()->setRenderer(nullptr);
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
        syncSize(false);
        if (m_soft)
            m_soft->clear(Color4B(0, 0, 0, 255));
    }

    void endFrame() override
    {
        if (!m_soft || !m_present)
            return;
        m_soft->flush();
        const Image& pic = m_soft->picture();
        SDL_UpdateTexture(m_frame, nullptr, pic.surface()->pixels, pic.pitch());
        SDL_RenderClear(m_present);
        SDL_RenderCopy(m_present, m_frame, nullptr, nullptr);
        SDL_RenderPresent(m_present);
    }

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
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    syncSize(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !m_mouseDown) {
                    m_mouseDown = true;
                    m_lastMouse = toView(e.button.x, e.button.y);
                    d->getTouchDispatcher()->touchesBegan({{0, m_lastMouse}});
                }
                break;
            case SDL_MOUSEMOTION:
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
                if (e.key.repeat)
                    break;
                bool down = e.type == SDL_KEYDOWN;
                const char* keyName = SDL_GetKeyName(e.key.keysym.sym);
                if (keyName && *keyName)
                    d->getKeyboardDispatcher()->dispatch(keyName, down);
                if (down && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                    d->getKeypadDispatcher()->dispatchBack();
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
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
                        m_pad.releaseAll();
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
    Vec2 toView(int x, int y) const
    {
        // Window pixels to window points, still with the origin at the top left as the dispatcher wants.
        const Size& win = Director::getInstance()->getWinSize();
        int w = 1, h = 1;
        SDL_GetWindowSize(m_window, &w, &h);
        return Vec2(float(x) * win.width / float(std::max(1, w)), float(y) * win.height / float(std::max(1, h)));
    }

    void syncSize(bool force)
    {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m_present, &w, &h);
        if (w <= 0 || h <= 0)
            return;
        Size win = Director::getInstance()->getWinSize();
        if (!force && w == m_pixelW && h == m_pixelH && m_soft && m_soft->viewSize() == win)
            return;
        m_pixelW = w;
        m_pixelH = h;
        Director* d = Director::getInstance();
        d->setFrameSize(float(w), float(h));
        if (!force) {
            // A resized window picks its policy by the launch rule again, so the window in points
            // never gets smaller than the design size.
            const Size& design = d->getDesignResolutionSize();
            bool wide = double(h) * 0.5 < double(w) / 3.0;
            d->setDesignResolutionSize(design.width, design.height, wide ? ResolutionPolicy::FixedHeight : ResolutionPolicy::FixedWidth);
        }
        if (!m_soft)
            m_soft = std::make_unique<SdlRenderer>(w, h, d->getWinSize());
        else
            m_soft->resize(w, h, d->getWinSize());
        if (m_frame)
            SDL_DestroyTexture(m_frame);
        m_frame = SDL_CreateTexture(m_present, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    }

    void setBackground(bool background)
    {
        if (background == m_background)
            return;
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
    SDL_Texture* m_frame = nullptr;
    std::unique_ptr<SdlRenderer> m_soft;
    int m_pixelW = 0, m_pixelH = 0;
    bool m_mouseDown = false;
    std::vector<SDL_GameController*> m_controllers;
    GamepadKeys m_pad;
    std::string m_title;
    Vec2 m_lastMouse;
    bool m_background = false;
};

} // namespace

void registerDesktopBackend(const std::string& title)
{
    Backend::registerDesktop([title] { return std::unique_ptr<Backend>(new DesktopBackend(title)); });
}

} // namespace zge
