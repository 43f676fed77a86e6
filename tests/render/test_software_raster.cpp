// The software renderer's own pixel loops: coverage, edges, atlas neighbours and the banded drawing.
#include "RenderTestUtil.h"

#include "zge/FileUtils.h"
#include "zge/SdlRenderer.h"
#include "zge/SkeletonAnimation.h"
#include "zge/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace zge;
using rtest::argb;

namespace {

const uint32_t BLACK = argb(255, 0, 0, 0);

AffineTransform turned(float degrees, float x, float y)
{
    return AffineTransform::translation(x, y) * AffineTransform::rotationDegrees(degrees);
}

} // namespace

// A half-transparent shape cut into triangles must still blend every pixel once: a pixel drawn by two
// triangles along their shared edge would come out twice as bright.
TEST(SoftwareRaster, TrianglesSharingAnEdgeDrawEachPixelOnce)
{
    SdlRenderer r(200, 200, Size(200, 200));
    r.clear(Color4B(0, 0, 0, 255));
    const Color4B half(255, 255, 255, 128);
    // A quad as two triangles, turned so both edges run at odd angles, and a fan of six around a centre.
    r.fillRect(Rect(-40, -30, 80, 60), turned(23, 60, 60), half);
    std::vector<RenderVertex> fan;
    const Vec2 c(150, 140);
    for (int k = 0; k < 6; ++k) {
        const float a0 = float(k) * 1.0472f + 0.3f, a1 = float(k + 1) * 1.0472f + 0.3f;
        fan.push_back(RenderVertex{c, Vec2(), half});
        fan.push_back(RenderVertex{Vec2(c.x + 37 * std::cos(a0), c.y + 37 * std::sin(a0)), Vec2(), half});
        fan.push_back(RenderVertex{Vec2(c.x + 37 * std::cos(a1), c.y + 37 * std::sin(a1)), Vec2(), half});
    }
    r.drawTriangles(nullptr, fan.data(), fan.size(), AffineTransform::identity());
    r.flush();
    int once = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const int red = rtest::redOf(r.picture().pixel(x, y));
            ASSERT_TRUE(red == 0 || std::abs(red - 128) <= 1) << "pixel " << x << "," << y << " has red " << red;
            once += red != 0;
        }
    EXPECT_NEAR(once, 80 * 60 + 6 * 0.5 * 37 * 37 * std::sin(1.0472f), 200) << "both shapes are filled";
}

// An atlas frame enlarged and turned shows only its own texels, never its neighbours'; whatever hangs
// out of the window or the scissor is cut.
TEST(SoftwareRaster, AtlasFramesNeverShowTheirNeighboursAndStayInsideTheScissor)
{
    Image atlas = rtest::solid(30, 10, argb(255, 255, 0, 0));
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            atlas.setPixel(x, y, argb(255, 0, 255, 0));
    auto tex = Texture::fromImage(std::move(atlas));
    SdlRenderer r(300, 300, Size(300, 300));
    const struct {
        float degrees, scale, x, y;
        bool flip;
    } cases[] = {
        {0, 3.3f, 150, 150, false}, {17, 4.7f, 100, 200, true}, {-90, 2.5f, 290, 10, false}, {200, 7.1f, 5, 290, true}};
    for (const auto& c : cases) {
        r.clear(Color4B(0, 0, 0, 255));
        const AffineTransform t = turned(c.degrees, c.x, c.y) * AffineTransform::scaling(c.scale, c.scale);
        r.drawTexture(*tex, Rect(10, 0, 10, 10), false, Rect(-5, -5, 10, 10), t, Color4B(255, 255, 255, 255),
                      BlendFunc::alphaBlend(), c.flip);
        r.flush();
        int green = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x) {
                const uint32_t p = r.picture().pixel(x, y);
                ASSERT_TRUE(p == BLACK || p == argb(255, 0, 255, 0))
                    << c.degrees << "°: " << std::hex << p << " at " << std::dec << x << "," << y;
                green += p != BLACK;
            }
        EXPECT_GT(green, 0) << c.degrees << "°";
    }

    // The scissor (window points, y up) bounds a big picture exactly.
    r.clear(Color4B(0, 0, 0, 255));
    r.pushScissor(Rect(50, 60, 70, 40));
    r.drawTexture(*tex, Rect(10, 0, 10, 10), false, Rect(0, 0, 300, 300), turned(5, -10, -10),
                  Color4B(255, 255, 255, 255), BlendFunc::alphaBlend());
    r.popScissor();
    r.flush();
    int inside = 0, outside = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            const bool in = x >= 50 && x < 120 && y >= 300 - 100 && y < 300 - 60;
            if (r.picture().pixel(x, y) != BLACK)
                ++(in ? inside : outside);
        }
    EXPECT_EQ(inside, 70 * 40);
    EXPECT_EQ(outside, 0);
}

// A full screen of overlapping, tinted, turned and mirrored pictures is drawn in bands side by side;
// the result must be exactly the one of drawing every picture on its own, in order.
TEST(SoftwareRaster, BandedFrameEqualsDrawingOnePictureAtATime)
{
    Image art = Image::create(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int dx = x - 32, dy = y - 32;
            const int a = dx * dx + dy * dy < 900 ? 255 : dx * dx + dy * dy < 1024 ? 100 : 0;
            art.setPixel(x, y, argb(uint8_t(a), uint8_t(x * 4), uint8_t(y * 4), 90));
        }
    auto tex = Texture::fromImage(std::move(art));
    auto drawAll = [&](SdlRenderer& r, bool flushEach) {
        r.clear(Color4B(10, 20, 30, 255));
        uint32_t seed = 99;
        auto next = [&seed](uint32_t mod) {
            seed = seed * 1103515245u + 12345u;
            return float((seed >> 8) % mod);
        };
        for (int i = 0; i < 400; ++i) {
            const AffineTransform t = turned(i % 3 ? 0 : next(360), next(960), next(640)) *
                                      AffineTransform::scaling(0.5f + next(200) / 100.f, 0.5f + next(200) / 100.f);
            const Color4B tint(255, uint8_t(i % 2 ? 255 : 128), 255, uint8_t(i % 5 ? 255 : 160));
            const BlendFunc blend = i % 11 == 0 ? BlendFunc::additive() : BlendFunc::alphaBlend();
            r.drawTexture(*tex, Rect(0, 0, 64, 64), false, Rect(-32, -32, 64, 64), t, tint, blend, i % 4 == 0);
            if (flushEach)
                r.flush();
        }
        r.flush();
    };
    SdlRenderer banded(960, 640, Size(960, 640)), single(960, 640, Size(960, 640));
    drawAll(banded, false);
    drawAll(single, true);
    EXPECT_EQ(meanSquaredError(banded.picture(), single.picture()), 0.0);
}

// Half-transparent texels over a colour come out as the blend formula says, whichever loop draws them:
// the plain row blit, the scaled gather, the turned one and the single pixels at a span's end.
TEST(SoftwareRaster, HalfTransparentTexelsBlendTheSameInEveryLoop)
{
    auto tex = Texture::fromImage(rtest::solid(37, 5, argb(128, 255, 0, 0)));
    SdlRenderer r(400, 100, Size(400, 100));
    const struct {
        float scale, degrees;
    } cases[] = {{1, 0}, {2.7f, 0}, {1.3f, 33}, {0.6f, 180}};
    for (const auto& c : cases) {
        r.clear(Color4B(0, 0, 255, 255));
        const AffineTransform t = turned(c.degrees, 200, 50) * AffineTransform::scaling(c.scale, c.scale);
        r.drawTexture(*tex, Rect(0, 0, 37, 5), false, Rect(-18.5f, -2.5f, 37, 5), t, Color4B(255, 255, 255, 255),
                      BlendFunc::alphaBlend());
        r.flush();
        int covered = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 400; ++x) {
                const uint32_t p = r.picture().pixel(x, y);
                if (p == argb(255, 0, 0, 255))
                    continue;
                ASSERT_EQ(p, argb(255, 128, 0, 127))
                    << "scale " << c.scale << ", " << c.degrees << "° at " << x << "," << y;
                ++covered;
            }
        EXPECT_NEAR(covered, 37 * 5 * c.scale * c.scale, 37 * 5 * c.scale * c.scale * 0.2 + 20) << c.scale;
    }
}

// A skeleton that stands wholly outside the window costs no drawing (a battle keeps many zombies off
// screen) and is drawn again, in its current pose, once it walks back in.
TEST(SoftwareRaster, SkeletonsOutsideTheWindowAreSkipped)
{
    const std::string oldRoot = FileUtils::instance().resourceRoot();
    FileUtils::instance().setResourceRoot(std::string(ZOMBIE_SOURCE_DIR) + "/Resources");
    SkeletonAnimation* hand = SkeletonAnimation::createWithFile("uiSpine/finger.json", "uiSpine/finger.atlas", 1.f);
    ASSERT_NE(hand, nullptr);
    hand->retain();
    hand->setAnimation(0, "finger", true);
    SdlRenderer r(200, 200, Size(200, 200));
    auto drawAt = [&](float x, float y) {
        hand->setPosition(x, y);
        const size_t before = r.drawCalls();
        r.clear(Color4B(0, 0, 0, 255));
        hand->visit(&r, AffineTransform::identity());
        r.flush();
        return r.drawCalls() - before;
    };
    EXPECT_GT(drawAt(100, 100), 0u);
    for (const Vec2& away : {Vec2(5000, 100), Vec2(-300, 100), Vec2(100, 900), Vec2(100, -400)})
        EXPECT_EQ(drawAt(away.x, away.y), 0u) << away.x << "," << away.y;
    // Just over the edge still draws: part of it shows.
    EXPECT_GT(drawAt(205, 100), 0u);
    hand->update(0.3f);
    EXPECT_GT(drawAt(100, 100), 0u);
    const Rect shown = hand->getNodeToWorldTransform().apply(hand->poseBounds());
    EXPECT_TRUE(shown.intersectsRect(Rect(0, 0, 200, 200)));
    hand->release();
    FileUtils::instance().setResourceRoot(oldRoot);
}
