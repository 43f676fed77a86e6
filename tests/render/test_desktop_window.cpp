#include "../engine/EngineFixture.h"

#include "zge/Application.h"
#include "zge/Backend.h"
#include "zge/DesktopBackend.h"
#include "zge/FileUtils.h"
#include "zge/Image.h"
#include "zge/Layer.h"
#include "zge/MessageBox.h"
#include "zge/SdlRenderer.h"

#include <SDL.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace zge;

namespace {

struct RecordingApp : Application {
    std::vector<std::string> calls;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

struct Finger : Layer {
    std::vector<std::string> seen;
    std::vector<std::string> keys;
    bool onTouchBegan(Touch* t, TouchEvent*) override
    {
        seen.push_back("began " + std::to_string(t->getID()) + " " + std::to_string(int(t->getLocation().x)) + "," +
                       std::to_string(int(t->getLocation().y)));
        return true;
    }
    void onTouchMoved(Touch* t, TouchEvent*) override { seen.push_back("moved " + std::to_string(int(t->getLocation().x))); }
    void onTouchEnded(Touch*, TouchEvent*) override { seen.push_back("ended"); }
    void onTouchCancelled(Touch*, TouchEvent*) override { seen.push_back("cancelled"); }
    void onKeyDown(const std::string& k) override { keys.push_back(k + " down"); }
};

void push(const SDL_Event& e)
{
    SDL_Event copy = e;
    SDL_PushEvent(&copy);
}

SDL_Event mouse(Uint32 type, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event windowEvent(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class DesktopWindow : public EngineTest {};

} // namespace

// The window backend on SDL's off-screen video driver: the same code as on a desktop, without a display.
TEST_F(DesktopWindow, MouseIsOneFingerFocusIsBackgroundAndClosingEnds)
{
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    registerDesktopBackend("Zombie");
    auto backend = Backend::createDesktop();
    ASSERT_TRUE(backend);
    if (!backend->init(960, 640))
        GTEST_SKIP() << "no SDL video driver here";
    EXPECT_FALSE(backend->isHeadless());
    RecordingApp app;
    Director* d = Director::getInstance();
    d->setBackend(backend.get());
    d->setRenderer(backend->renderer());
    ASSERT_TRUE(d->getRenderer());
    EXPECT_EQ(d->getRenderer()->viewSize(), Size(960, 640));

    scene->addChild(LayerColor::create(Color4B(0, 120, 0, 255)));
    Finger* finger = createNode<Finger>();
    finger->setTouchMode(Layer::TouchMode::OneByOne);
    finger->setTouchEnabled(true);
    finger->setKeyboardEnabled(true);
    scene->addChild(finger);
    frames(1);

    // Window pixels with the origin at the top left become engine points with y up.
    push(mouse(SDL_MOUSEBUTTONDOWN, 100, 40));
    push(mouse(SDL_MOUSEMOTION, 150, 40));
    push(mouse(SDL_MOUSEBUTTONUP, 150, 40));
    push(mouse(SDL_MOUSEMOTION, 300, 300)); // no button: not a touch
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LEFT;
    push(key);
    push(mouse(SDL_MOUSEBUTTONDOWN, 10, 10)); // held while the window loses the focus
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)); // repeated: still one background
    push(mouse(SDL_MOUSEBUTTONUP, 10, 10));     // its release no longer counts
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(backend->pollEvents());
    EXPECT_EQ(finger->seen, (std::vector<std::string>{"began 0 100,600", "moved 150", "ended", "began 0 10,630", "cancelled"}));
    EXPECT_EQ(finger->keys, (std::vector<std::string>{"Left down"}));
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));

    // Each frame shows the scene: the picture the window gets is the scene's colour.
    frames(1);
    auto* soft = dynamic_cast<SdlRenderer*>(d->getRenderer());
    ASSERT_TRUE(soft);
    soft->flush();
    EXPECT_EQ(soft->picture().pixel(480, 320), 0xFF007800u);

    // The design space is fixed at the start: a resized window shows the same picture scaled to fit,
    // with bars on the sides, and the mouse is mapped back through the same scale.
    SDL_Window* window = nullptr;
    for (Uint32 id = 0; id < 16 && !window; ++id)
        window = SDL_GetWindowFromID(id);
    ASSERT_TRUE(window);
    struct Case {
        int w, h;
        SDL_Rect box;
    };
    for (const Case& c : {Case{1280, 720, {100, 0, 1080, 720}}, Case{960, 800, {0, 80, 960, 640}},
                          Case{1024, 768, {0, 42, 1024, 683}}, Case{480, 640, {0, 160, 480, 320}}}) {
        SDL_SetWindowSize(window, c.w, c.h);
        backend->pollEvents();
        frames(1);
        EXPECT_EQ(d->getWinSize(), Size(960, 640)) << c.w << "x" << c.h;
        EXPECT_EQ(soft->pixelWidth(), 960);
        const SDL_Rect box = fitInside(c.w, c.h, 960, 640);
        EXPECT_EQ(std::vector<int>({box.x, box.y, box.w, box.h}),
                  std::vector<int>({c.box.x, c.box.y, c.box.w, c.box.h}))
            << c.w << "x" << c.h;
        finger->seen.clear();
        // The picture's centre and a point a quarter in from its left, wherever the window put them.
        push(mouse(SDL_MOUSEBUTTONDOWN, c.box.x + c.box.w / 2, c.box.y + c.box.h / 2));
        push(mouse(SDL_MOUSEBUTTONUP, c.box.x + c.box.w / 2, c.box.y + c.box.h / 2));
        push(mouse(SDL_MOUSEBUTTONDOWN, c.box.x + c.box.w / 4, c.box.y + c.box.h / 2));
        push(mouse(SDL_MOUSEBUTTONUP, c.box.x + c.box.w / 4, c.box.y + c.box.h / 2));
        backend->pollEvents();
        ASSERT_EQ(finger->seen.size(), 4u) << c.w << "x" << c.h;
        EXPECT_EQ(finger->seen[0], "began 0 480,320") << c.w << "x" << c.h;
        EXPECT_EQ(finger->seen[2], "began 0 240,320") << c.w << "x" << c.h;
    }

    // F12 writes what the window shows into the data folder, numbered; F11 and F12 are the desktop's
    // own keys and do not reach the game.
    const std::string oldData = FileUtils::instance().getWritablePath();
    const std::string data =
        (std::filesystem::temp_directory_path() / ("zge-f12-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(data);
    FileUtils::instance().setWritablePath(data);
    finger->keys.clear();
    SDL_Event f12{};
    f12.type = SDL_KEYDOWN;
    f12.key.keysym.sym = SDLK_F12;
    for (int shot = 0; shot < 2; ++shot) {
        push(f12);
        backend->pollEvents();
        frames(1);
    }
    for (const char* name : {"screenshot-0001.png", "screenshot-0002.png"}) {
        auto bytes = FileUtils::readPath(data + "/" + name);
        ASSERT_TRUE(bytes) << name;
        Image shot = Image::decode(*bytes, name);
        EXPECT_EQ(shot.width(), 960) << "the picture itself, not the window with its bars";
        EXPECT_EQ(shot.pixel(480, 320), 0xFF007800u);
    }
    EXPECT_TRUE(finger->keys.empty());
    FileUtils::instance().setWritablePath(oldData);
    std::filesystem::remove_all(data);

    // A message box does not stop the loop: the notice goes to the title bar, title first.
    MessageBox("BoneSprite SetAction Warning", "WAR");
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Zombie - WAR: BoneSprite SetAction Warning");

    push(windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_FALSE(backend->pollEvents()) << "closing the window ends the game";
    d->setRenderer(nullptr);
    d->setBackend(nullptr);
    backend->shutdown();
}
