#ifndef ZOMBIE_GAMEAPPLICATION_H
#define ZOMBIE_GAMEAPPLICATION_H

#include "zge/Application.h"
#include "zge/Director.h"

/// The design resolution is 960 x 640; frames wider than 3:2 keep its height, the others its width.
constexpr float DESIGN_WIDTH = 960.f;
constexpr float DESIGN_HEIGHT = 640.f;
zge::ResolutionPolicy designResolutionPolicy(double frameWidth, double frameHeight);

class GameApplication : public zge::Application {
public:
    GameApplication();
    ~GameApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

/// The renderer-initialisation entry, called with the surface size in pixels each time the drawing
/// surface is created. The first call makes the application; later calls only restore what a lost
/// surface took along.
void gameRendererInit(int width, int height);

#endif
