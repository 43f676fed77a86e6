// Hand-started particle effects: ready means stopped and silent until played.
#include "ZombileTools/ParticleTools.h"

#include "../engine/EngineFixture.h"

#include "zge/FileUtils.h"

#include <gtest/gtest.h>

// Points the shared FileUtils at the shipped resources for the length of each test, so that the
// effect files load by their game paths. The old root is read before it is replaced and put back
// before the engine fixture is torn down.
class ParticleToolsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        oldRoot = zge::FileUtils::instance().resourceRoot();
        zge::FileUtils::instance().setResourceRoot(std::string(ZOMBIE_SOURCE_DIR) + "/Resources");
    }
    void TearDown() override
    {
        zge::FileUtils::instance().setResourceRoot(oldRoot);
        EngineTest::TearDown();
    }
    std::string oldRoot;
};

TEST_F(ParticleToolsTest, ReadyStaysQuietUntilPlayedThenStops)
{
    zge::ParticleSystem* system = nullptr;
    // The new system is handed back through the pointer and is already a child of the scene.
    QD_Particle_Ready(scene, &system, "particle/red.plist", "particle/red.png", 7, 0);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getParent(), scene);
    EXPECT_EQ(system->getZOrder(), 7);
    EXPECT_EQ(system->getPositionType(), zge::ParticleSystem::PositionType::Grouped);
    // Enough frames for a running emitter to show particles, as the same count does after Play
    // below.
    frames(30);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0u);

    QD_Particle_SetPosition(system, zge::Vec2(100, 200));
    EXPECT_EQ(system->getPosition(), zge::Vec2(100, 200));
    QD_Particle_Play(system);
    frames(30);
    EXPECT_TRUE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0u);
    // Stop turns the emitter off at once.
    QD_Particle_Stop(system);
    EXPECT_FALSE(system->isActive());
    // Null systems are ignored.
    QD_Particle_Play(nullptr);
    QD_Particle_Stop(nullptr);
    QD_Particle_SetPosition(nullptr, zge::Vec2());
}
