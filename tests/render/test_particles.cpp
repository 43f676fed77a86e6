/*
 * Steps particle emitters by hand with fixed time slices and compares counts, ages, colours and
 * positions with values worked out from the configuration; the last test checks how a particle
 * file is read into such a configuration. No renderer or scene takes part. The emitter tests start
 * from fixedConfig() and change single fields, so the expected numbers follow from a rate of 50 a
 * second and a life of one second.
 */
#include "RenderTestUtil.h"

#include "zge/ParticleEmitter.h"

#include <gtest/gtest.h>

using namespace zge;

namespace {
// Sets no variances, so the expected path, colour and size of a particle follow from its age
// alone. A duration of -1 means that emission has no end.
ParticleConfig fixedConfig()
{
    ParticleConfig c;
    c.maxParticles = 50;
    c.life = 1.0f;
    c.duration = -1;
    c.speed = 100;
    c.angle = 90;
    c.gravity = Vec2(0, -50);
    c.startColor = {1, 0, 0, 1};
    c.endColor = {0, 0, 1, 0};
    c.startSize = 10;
    c.endSize = 30;
    return c;
}
} // namespace

TEST(ParticleEmitter, EmitsAtTheRateLivesItsLifeAndFadesToTheEndColour)
{
    ParticleEmitter e(fixedConfig());
    EXPECT_FLOAT_EQ(e.emissionRate(), 50.f) << "max / life when the file gives no rate";
    const float dt = 1.f / 60;
    for (int i = 0; i < 30; ++i)
        e.update(dt);
    // Half a second at 50 per second.
    EXPECT_NEAR(double(e.count()), 25.0, 1.0);
    // With the first 30 steps this makes two seconds, twice the life, so early particles have died
    // and the count has settled at 50 * 1 = 50.
    for (int i = 0; i < 90; ++i)
        e.update(dt);
    EXPECT_LE(e.count(), 50u) << "never more than the maximum";
    EXPECT_GE(e.count(), 48u) << "steady state: rate x life";
    for (const auto& p : e.particles()) {
        // Particles whose time has run out must be gone from the list after update().
        EXPECT_GT(p.timeToLive, 0.f);
        EXPECT_LE(p.timeToLive, 1.f);
    }
    // Oldest particle: close to the end colour and size, risen then pulled down by gravity.
    const Particle* oldest = &e.particles()[0];
    // The list's order is not relied on, so the oldest is found by its remaining time.
    for (const auto& p : e.particles())
        if (p.timeToLive < oldest->timeToLive)
            oldest = &p;
    EXPECT_LT(oldest->timeToLive, 0.06f);
    EXPECT_LT(oldest->color.r, 0.1f);
    EXPECT_GT(oldest->color.b, 0.9f);
    EXPECT_LT(oldest->color.a, 0.1f);
    // With at most 0.06 of its life left, the size is at least 10 + 20 * 0.94 = 28.8, and red has
    // fallen to 0.06 or less.
    EXPECT_GT(oldest->size, 28.f);
    // Speed 100 straight up less the pull of gravity gives 100 - 25 = 75 after a full second. The
    // margin covers a particle slightly younger than that: at 0.94 it is near 71.9.
    EXPECT_NEAR(oldest->pos.y, 100 * 1.0 - 0.5 * 50 * 1.0, 6.0);
    EXPECT_NEAR(oldest->pos.x, 0, 0.01);
}

TEST(ParticleEmitter, StopLetsParticlesDieResetStartsOverAndDurationEnds)
{
    ParticleEmitter e(fixedConfig());
    for (int i = 0; i < 60; ++i)
        e.update(1.f / 60);
    ASSERT_GT(e.count(), 40u);
    e.stop();
    EXPECT_FALSE(e.isActive());
    // One large step of half a life: about half of the particles outlive it.
    e.update(0.5f);
    EXPECT_GT(e.count(), 0u) << "stopping does not kill live particles";
    EXPECT_LT(e.count(), 40u);
    // Together with the previous step 1.1 seconds have passed since stop(), longer than any
    // particle can live.
    e.update(0.6f);
    EXPECT_EQ(e.count(), 0u) << "all gone after their full life";
    EXPECT_TRUE(e.isFinished());

    e.reset();
    EXPECT_TRUE(e.isActive());
    EXPECT_EQ(e.count(), 0u);
    e.update(0.1f);
    EXPECT_GT(e.count(), 0u);

    ParticleConfig c = fixedConfig();
    c.duration = 0.2f;
    ParticleEmitter burst(c);
    // Half a second goes past the 0.2 duration but stays below the one-second life, so all
    // particles born are still there: 0.2 * 50 = 10.
    for (int i = 0; i < 30; ++i)
        burst.update(1.f / 60);
    EXPECT_FALSE(burst.isActive()) << "a timed emitter stops by itself";
    size_t n = burst.count();
    EXPECT_NEAR(double(n), 10.0, 2.0);
    burst.update(1.f / 60);
    EXPECT_LE(burst.count(), n) << "no new particles after the duration";
}

TEST(ParticleEmitter, ZeroLifeAndZeroMaximumEmitNothing)
{
    ParticleConfig c = fixedConfig();
    // The rate comes from maximum / life, which has no usable value at life 0; the emitter has to
    // stay empty instead.
    c.life = 0;
    ParticleEmitter a(c);
    a.update(1.f);
    EXPECT_EQ(a.count(), 0u);
    // Starts from fresh values so that the second case differs in the maximum alone.
    c = fixedConfig();
    c.maxParticles = 0;
    ParticleEmitter b(c);
    b.update(1.f);
    EXPECT_EQ(b.count(), 0u);
}

// The file's names differ from the fields: gravityy fills gravity.y and finishColorAlpha fills
// endColor.a. The pair of blend numbers must come out as additive blending.
TEST(ParticleConfig, ReadsTheGameParticleFiles)
{
    rtest::TempResources res;
    res.write("particle/fire.plist", R"(<plist><dict>
      <key>maxParticles</key><real>120</real><key>particleLifespan</key><real>0.8</real>
      <key>duration</key><real>-1</real><key>emitterType</key><real>0</real>
      <key>gravityy</key><real>40</real><key>speed</key><real>60</real><key>angleVariance</key><real>20</real>
      <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real><key>startColorBlue</key><real>0</real>
      <key>startColorAlpha</key><real>1</real><key>finishColorAlpha</key><real>0</real>
      <key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
      <key>textureFileName</key><string>fire.png</string></dict></plist>)");
    auto c = ParticleConfig::load("particle/fire.plist");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->maxParticles, 120);
    EXPECT_FLOAT_EQ(c->life, 0.8f);
    EXPECT_FLOAT_EQ(c->gravity.y, 40);
    EXPECT_FLOAT_EQ(c->startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c->endColor.a, 0);
    EXPECT_EQ(c->blend, BlendFunc::additive());
    EXPECT_EQ(c->textureFileName, "fire.png");
    // A file that cannot be found gives an empty result, so callers have to test it before use.
    EXPECT_FALSE(ParticleConfig::load("particle/missing.plist"));
}
