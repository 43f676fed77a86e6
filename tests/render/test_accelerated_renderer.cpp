// The window's accelerated renderer against our software one on the same small scene. It needs a
// display with a graphics driver (an X server; Xvfb's software OpenGL counts): ctest runs it under
// Xvfb through tests/cli/render.cmake, and it skips where there is none.
#include "../engine/EngineFixture.h"

#include "zge/ClippingNode.h"
#include "zge/FileUtils.h"
#include "zge/Label.h"
#include "zge/Layer.h"
#include "zge/ParticleSystem.h"
#include "zge/Screenshot.h"
#include "zge/SdlRenderer.h"
#include "zge/Sprite.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace zge;

namespace {

// Holds the SDL objects as members, not as locals of the test, so that TearDown releases them even
// when the test skips or an ASSERT leaves it early.
class AcceleratedRenderer : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_oldRoot = FileUtils::instance().resourceRoot();
        // The root has to point at the project's resources before the plists below are loaded, as
        // their paths are relative to it.
        FileUtils::instance().setResourceRoot(std::string(ZOMBIE_SOURCE_DIR) + "/Resources");
        for (const char* plist : {"uiNew/gamescene.plist", "uiCommon/ui_common.plist"})
            SpriteFrameCache::instance().addSpriteFramesWithFile(plist);
    }
    void TearDown() override
    {
        // Released in the reverse order of creation: the renderer belongs to the window, and the
        // window to the video subsystem. Each step has its own check because accelerated() can
        // stop after any of them.
        if (m_renderer)
            SDL_DestroyRenderer(m_renderer);
        if (m_window)
            SDL_DestroyWindow(m_window);
        if (m_video)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Both caches are shared by the whole process, so they are emptied here to keep this
        // scene's frames and textures out of later tests.
        SpriteFrameCache::instance().removeAll();
        TextureCache::instance().removeAllTextures();
        FileUtils::instance().setResourceRoot(m_oldRoot);
        EngineTest::TearDown();
    }
    // The graphics card's renderer of a hidden window, or null.
    SDL_Renderer* accelerated()
    {
        // An unset or empty DISPLAY returns before SDL is touched, and m_video then stays false.
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return nullptr;
        // Set only once the subsystem has started, so that TearDown's quit matches a successful
        // init.
        m_video = true;
        m_window = SDL_CreateWindow("reference", 0, 0, 960, 640, SDL_WINDOW_HIDDEN);
        if (m_window)
            m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        // Still null when the window or the renderer could not be made, which the test turns into
        // a skip.
        return m_renderer;
    }
    std::string m_oldRoot;
    bool m_video = false;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
};

} // namespace

TEST_F(AcceleratedRenderer, DrawsTheReferenceSceneAsTheSoftwareRendererDoes)
{
    SDL_Renderer* gpu = accelerated();
    if (!gpu)
        GTEST_SKIP() << "no display with an accelerated renderer here";
    SDL_RendererInfo info;
    SDL_GetRendererInfo(gpu, &info);

    // The children each bring in a different kind of drawing: a flat fill, a plain sprite, a
    // mirrored and tinted one, a turned, scaled and half-clear one, additive blending, text,
    // particles and clipping.
    scene->addChild(LayerColor::create(Color4B(40, 50, 70, 255)));
    Sprite* plain = Sprite::createWithSpriteFrameName("gameScene_attack.png");
    plain->setPosition(120, 120);
    scene->addChild(plain);
    Sprite* mirrored = Sprite::createWithSpriteFrameName("gamescene_red.png");
    mirrored->setPosition(260, 120);
    mirrored->setFlipX(true);
    mirrored->setColor(Color3B(255, 128, 0));
    scene->addChild(mirrored);
    Sprite* turned = Sprite::createWithSpriteFrameName("skill_sword.png");
    turned->setPosition(400, 140);
    turned->setRotation(30);
    turned->setScale(1.5f);
    turned->setOpacity(200);
    scene->addChild(turned);
    Sprite* glow = Sprite::createWithSpriteFrameName("gamescene_blue.png");
    glow->setPosition(420, 170);
    glow->setBlendFunc(BlendFunc::additive());
    scene->addChild(glow);
    Label* title = Label::create("Zombie Hunter", "reisereise.ttf", 40);
    title->setPosition(480, 590);
    title->setColor(Color3B(255, 220, 80));
    scene->addChild(title);
    ParticleSystem* fire = ParticleSystem::create("particle/scene2_fire.plist", "particle/scene2_fire.png");
    // A fixed seed makes the particles repeat from run to run, so the measured error does not vary
    // with them.
    fire->setRandomSeed(7);
    fire->setPosition(560, 150);
    scene->addChild(fire);
    Sprite* hole = Sprite::createWithSpriteFrameName("common_hole_s.png");
    hole->setPosition(820, 140);
    ClippingNode* clip = ClippingNode::create(hole);
    clip->setInverted(true);
    clip->setAlphaThreshold(0);
    clip->addChild(LayerColor::create(Color4B(0, 0, 0, 150), 960, 280));
    scene->addChild(clip, 10);
    // Gives the fire time to emit. No frame runs after this, so both renderers draw the scene in
    // the same state.
    frames(30);

    const Size view = Director::getInstance()->getWinSize();
    // Draws the tree as it stands now and reads the pixels back. It is called twice, the second
    // time with the clipped shade hidden, and it clears first so nothing is left from the earlier
    // picture.
    auto drawOnCard = [&] {
        SdlRenderer card(gpu, 960, 640, view);
        EXPECT_FALSE(card.isSoftware());
        card.clear(Color4B(0, 0, 0, 255));
        scene->visit(&card, AffineTransform::identity());
        return card.snapshot();
    };
    Image soft = renderTree(scene, 960, 640, view);
    Image card = drawOnCard();
    // Stops here on a wrong size, before the two pictures are compared pixel by pixel.
    ASSERT_EQ(card.width(), 960);
    const double mse = meanSquaredError(soft, card);
    // Filtering and edge rules differ a little between the two; a missing piece differs a lot.
    EXPECT_LT(mse, 12.0) << "on \"" << info.name << "\"";
    // Leaves both pictures in the build folder when the check above fails, so the difference can
    // be looked at.
    if (mse >= 12.0) {
        soft.savePng(std::string(ZOMBIE_BINARY_DIR) + "/reference_software.png");
        card.savePng(std::string(ZOMBIE_BINARY_DIR) + "/reference_accelerated.png");
    }
    // The software picture still has the shade while the new one lacks it, so the error must now
    // pass the same limit of 12. Otherwise the first check would prove little.
    clip->setVisible(false);
    EXPECT_GT(meanSquaredError(soft, drawOnCard()), 12.0) << "the comparison sees a missing shade";
    std::printf("accelerated \"%s\" vs software: mean squared error %.2f\n", info.name, mse);
}
