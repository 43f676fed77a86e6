/*
 * Keeps a pointer to the application constructed last and turns background and foreground events
 * into stopping and restarting the Director's animation.
 */
#include "zge/Application.h"

#include "zge/Director.h"

namespace zge {

namespace {
Application* g_app = nullptr;
}

Application::Application() { g_app = this; }

Application::~Application()
{
    if (g_app == this)
        g_app = nullptr;
}

Application* Application::getInstance() { return g_app; }

void Application::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }

void Application::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }

} // namespace zge
