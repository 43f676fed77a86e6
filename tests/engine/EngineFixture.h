#ifndef ZGE_TEST_ENGINE_FIXTURE_H
#define ZGE_TEST_ENGINE_FIXTURE_H

#include "zge/Director.h"
#include "zge/Scene.h"

#include <gtest/gtest.h>

// Each engine test starts from a fresh director with a 960x640 window and a running scene.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* d = zge::Director::getInstance();
        d->reset();
        d->setFrameSize(960, 640);
        d->setDesignResolutionSize(960, 640, zge::ResolutionPolicy::FixedWidth);
        scene = zge::Scene::create();
        d->runWithScene(scene);
    }
    void TearDown() override { zge::Director::getInstance()->reset(); }

    // Runs n frames of 1/60 s.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            zge::Director::getInstance()->mainLoopStep(1.f / 60.f);
    }

    zge::Scene* scene = nullptr;
};

#endif
