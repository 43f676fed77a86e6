#include "app/GameApplication.h"

#include "battle/GameScene.h"
#include "saves/GameData.h"
#include "screens/LoginScene.h"
#include "data/LuaDataMgr.h"
#include "present/MusicInterface.h"
#include "ui/ParentScene.h"
#include "ui/SceneRegistry.h"
#include "ZombileTools/TimeTools.h"
#include "data/TollGateData.h"

#include "zge/FileUtils.h"
#include "zge/JniHelper.h"
#include "zge/Log.h"
#include "zge/NotificationCenter.h"
#include "zge/Scene.h"

#include <jni.h>

#include <memory>

zge::ResolutionPolicy designResolutionPolicy(double frameWidth, double frameHeight)
{
    return frameHeight * 0.5 < frameWidth / 3.0 ? zge::ResolutionPolicy::FixedHeight
                                                : zge::ResolutionPolicy::FixedWidth;
}

GameApplication::GameApplication() = default;
GameApplication::~GameApplication() = default;

bool GameApplication::applicationDidFinishLaunching()
{
    LuaDataMgr::getInstance()->initLuaEngineInstance();
    zge::Director* director = zge::Director::getInstance();
    const zge::Size frame = director->getFrameSize();
    director->setDesignResolutionSize(DESIGN_WIDTH, DESIGN_HEIGHT, designResolutionPolicy(frame.width, frame.height));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);  // the engine draws in 2D only: no projection to pick

    zge::Scene* cover = LoginScene::scene();
    mqd_context.currentIndex = MQD_UI_LOGIN;
    mqd_context.previousIndex = MQD_UI_LOGIN;
    director->runWithScene(cover);
    class_init();

    // The energy record itself is read when the cover enters the stage.
    physicalForceNowCountTime = 0;
    physicalForceStartTime = 0;
    physicalForceLastExitTime = 0;
    return true;
}

namespace {

bool battleRunningWithoutGuide()
{
    if (mqd_context.currentIndex != MQD_UI_GAME || mainGameSceneIndex != 0)
        return false;
    zge::Scene* scene = zge::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildByTag(kTutorialOverlayTag))
        return false;
    // The battle puts its overlay on its own screen layer, not on the engine scene around it.
    zge::Node* layer = scene->getChildByTag(kSceneLayerTag);
    return !(layer && layer->getChildByTag(kTutorialOverlayTag));
}

} // namespace

void GameApplication::applicationDidEnterBackground()
{
    zge::Director::getInstance()->stopAnimation();
    if (soundSwitch)
        MusicInterface::MusicInterfaceGetInstance()->pauseBackgroundMusic();
    if (battleRunningWithoutGuide() && gameScene)
        gameScene->gamePause();  // the run state stays 0 under this pause
    savePhysicalData();
}

void GameApplication::applicationWillEnterForeground()
{
    zge::Director::getInstance()->startAnimation();
    if (soundSwitch)
        MusicInterface::MusicInterfaceGetInstance()->resumeBackgroundMusic();
    if (battleRunningWithoutGuide() && gameScene)
        gameScene->willEnterForeground();
}

// GameSurface.cpp: kept apart, as the texture headers still carry their own geometry types.
void reloadSurfaceTextures();

namespace {
std::unique_ptr<GameApplication> g_application;
bool g_surfaceReady = false;
} // namespace

void gameRendererInit(int width, int height)
{
    zge::Director* director = zge::Director::getInstance();
    if (g_surfaceReady) {
        // The drawing surface was lost and made again while the process lived: textures must be
        // uploaded anew, and screens that care hear about it. Nothing else changes.
        reloadSurfaceTextures();
        zge::NotificationCenter::getInstance()->postNotification("event_come_to_foreground");
        return;
    }
    g_surfaceReady = true;
    director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    g_application = std::make_unique<GameApplication>();
    if (!g_application->applicationDidFinishLaunching())
        zge::logError("GameApplication: launch failed");
}

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*)
{
    zge::JniHelper::setJavaVM(vm);
    // Where no platform gives a writable folder (a desktop JVM), the saves go where the desktop game keeps them.
    zge::FileUtils::instance().setApplicationName("zombie");
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_com_velmora_pay_GameRenderer_nativeInit(JNIEnv*, jobject, jint width, jint height)
{
    gameRendererInit(width, height);
}

} // extern "C"
