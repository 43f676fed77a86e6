#include "RenderTestUtil.h"

#include "zge/Director.h"
#include "zge/SdlRenderer.h"
#include "zge/SpriteFrame.h"
#include "zge/Texture.h"

#include <gtest/gtest.h>

using namespace zge;
using rtest::argb;

namespace {
const uint32_t RED = argb(255, 255, 0, 0), BLUE = argb(255, 0, 0, 255), WHITE = argb(255, 255, 255, 255);

// Picture pixel under a point of the 100 x 100 view (y up).
uint32_t at(SdlRenderer& r, float x, float y)
{
    r.flush();
    float sx = float(r.pixelWidth()) / r.viewSize().width, sy = float(r.pixelHeight()) / r.viewSize().height;
    return r.picture().pixel(int(x * sx), int((r.viewSize().height - y) * sy));
}

std::shared_ptr<Texture> twoColour() // left half red, right half blue, 4 x 2
{
    Image img = Image::create(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            img.setPixel(x, y, x < 2 ? RED : BLUE);
    auto t = Texture::fromImage(std::move(img));
    t->setAntiAlias(false);
    return t;
}
} // namespace

TEST(SdlRenderer, DrawsWithTransformTintAndOpacityInYUpPoints)
{
    SdlRenderer r(200, 200, Size(100, 100)); // two pixels per point
    ASSERT_TRUE(r.valid());
    r.clear(Color4B(0, 0, 0, 255));
    auto tex = twoColour();
    AffineTransform t = AffineTransform::translation(10, 60);
    r.drawTexture(*tex, Rect(0, 0, 4, 2), false, Rect(0, 0, 40, 20), t, Color4B(255, 255, 255, 255), BlendFunc::alphaBlend());
    EXPECT_EQ(at(r, 15, 70), RED);
    EXPECT_EQ(at(r, 45, 70), BLUE);
    EXPECT_EQ(at(r, 15, 50), argb(255, 0, 0, 0)) << "y grows upwards: nothing below the origin";
    EXPECT_EQ(r.picture().width(), 200);

    // Tint multiplies, opacity blends over what is there.
    auto white = Texture::fromImage(rtest::solid(2, 2, WHITE));
    r.drawTexture(*white, Rect(0, 0, 2, 2), false, Rect(0, 0, 10, 10), AffineTransform::translation(0, 0), Color4B(0, 255, 0, 255),
                  BlendFunc::alphaBlend());
    EXPECT_EQ(at(r, 5, 5), argb(255, 0, 255, 0));
    r.drawTexture(*white, Rect(0, 0, 2, 2), false, Rect(0, 0, 10, 10), AffineTransform::translation(20, 0),
                  Color4B(255, 255, 255, 128), BlendFunc::alphaBlend());
    EXPECT_NEAR(rtest::redOf(at(r, 25, 5)), 128, 2);

    // Rotated by 90° (counter-clockwise in y-up space): the red half ends up below the blue one.
    AffineTransform rot;
    rot.a = 0; rot.b = 1; rot.c = -1; rot.d = 0; rot.tx = 80; rot.ty = 10;
    r.drawTexture(*tex, Rect(0, 0, 4, 2), false, Rect(0, 0, 40, 20), rot, Color4B(255, 255, 255, 255), BlendFunc::alphaBlend());
    EXPECT_EQ(at(r, 70, 15), RED);
    EXPECT_EQ(at(r, 70, 45), BLUE);
}

TEST(SdlRenderer, FlipsMirrorAndRotatedAtlasPartsComeOutUpright)
{
    SdlRenderer r(100, 100, Size(100, 100));
    r.clear(Color4B(0, 0, 0, 0));
    auto tex = twoColour();
    r.drawTexture(*tex, Rect(0, 0, 4, 2), false, Rect(0, 0, 40, 20), AffineTransform::translation(0, 0), Color4B(), BlendFunc::alphaBlend(),
                  true, false);
    EXPECT_EQ(at(r, 5, 10), BLUE) << "flipX puts the right half on the left";
    EXPECT_EQ(at(r, 35, 10), RED);
    // Negative x scale in the transform mirrors the same way.
    AffineTransform m;
    m.a = -1; m.tx = 40; m.ty = 50;
    r.drawTexture(*tex, Rect(0, 0, 4, 2), false, Rect(0, 0, 40, 20), m, Color4B(), BlendFunc::alphaBlend());
    EXPECT_EQ(at(r, 5, 60), BLUE);

    // An atlas stores a 2-wide x 4-high picture turned clockwise, so the picture's top lies on the right
    // of the 4 x 2 texture part (blue) and its bottom on the left (red). Drawn as rotated it stands upright.
    auto frame = SpriteFrame::create(tex, Rect(0, 0, 2, 4), true);
    EXPECT_EQ(frame->originalSize, Size(2, 4));
    SdlRenderer big(100, 100, Size(10, 10));
    big.clear(Color4B(0, 0, 0, 0));
    big.drawFrame(*frame, AffineTransform::translation(0, 0), Color4B(), BlendFunc::alphaBlend());
    EXPECT_EQ(at(big, 1, 3.5f), BLUE) << "top of the picture";
    EXPECT_EQ(at(big, 1, 0.5f), RED) << "bottom of the picture";
    EXPECT_EQ(rtest::alphaOf(at(big, 2.5f, 1)), 0) << "2 points wide";
}

TEST(SdlRenderer, AdditiveBlendScissorsAndReupload)
{
    SdlRenderer r(100, 100, Size(100, 100));
    r.clear(Color4B(0, 0, 255, 255));
    auto red = Texture::fromImage(rtest::solid(2, 2, RED));
    r.drawTexture(*red, Rect(0, 0, 2, 2), false, Rect(0, 0, 10, 10), AffineTransform(), Color4B(), BlendFunc::additive());
    EXPECT_EQ(at(r, 5, 5), argb(255, 255, 0, 255)) << "additive: red + blue";

    r.pushScissor(Rect(50, 50, 10, 10));
    r.fillRect(Rect(0, 0, 100, 100), AffineTransform(), Color4B(255, 255, 255, 255));
    r.pushScissor(Rect(0, 0, 55, 55)); // nested: intersection 50..55
    r.fillRect(Rect(0, 0, 100, 100), AffineTransform(), Color4B(0, 255, 0, 255));
    r.popScissor();
    r.popScissor();
    EXPECT_EQ(at(r, 55.5f, 55.5f), WHITE);
    EXPECT_EQ(at(r, 52, 52), argb(255, 0, 255, 0));
    EXPECT_EQ(at(r, 45, 45), argb(255, 0, 0, 255)) << "outside every scissor nothing changed";

    // New pixels in a texture reach the screen on the next draw.
    red->mutableImage().setPixel(0, 0, WHITE);
    red->mutableImage().setPixel(1, 0, WHITE);
    red->mutableImage().setPixel(0, 1, WHITE);
    red->mutableImage().setPixel(1, 1, WHITE);
    red->markChanged();
    r.drawTexture(*red, Rect(0, 0, 2, 2), false, Rect(0, 0, 10, 10), AffineTransform::translation(80, 80), Color4B(),
                  BlendFunc::alphaBlend());
    EXPECT_EQ(at(r, 85, 85), WHITE);
}

TEST(SdlRenderer, StencilClippingByAlphaThresholdNormalAndInverted)
{
    // Stencil: a 4 x 4 picture whose left half is transparent; content: a black shade at alpha 150.
    Image st = Image::create(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            st.setPixel(x, y, x < 2 ? argb(0, 255, 255, 255) : WHITE);
    auto stencil = Texture::fromImage(std::move(st));
    stencil->setAntiAlias(false);
    struct Case { bool inverted; uint32_t leftOfStencil, transparentPart, opaquePart; };
    const int shaded = 255 - 150; // white under black at 150/255
    const Case cases[] = {
        {true, 0, 0, 255},   // inverted: dark everywhere except the opaque stencil pixels
        {false, 255, 255, 0} // normal: dark only inside the opaque stencil pixels
    };
    for (const auto& c : cases) {
        SdlRenderer r(100, 100, Size(100, 100));
        r.clear(Color4B(255, 255, 255, 255));
        r.beginStencil();
        r.drawTexture(*stencil, Rect(0, 0, 4, 4), false, Rect(0, 0, 40, 40), AffineTransform::translation(40, 40), Color4B(),
                      BlendFunc::alphaBlend());
        r.beginClippedContent();
        r.fillRect(Rect(0, 0, 100, 100), AffineTransform(), Color4B(0, 0, 0, 150));
        r.endClipping(0.f, c.inverted);
        auto expectRed = [&](uint32_t untouched) { return untouched == 255 ? 255 : shaded; };
        EXPECT_NEAR(rtest::redOf(at(r, 10, 10)), expectRed(c.leftOfStencil), 2) << "outside the stencil quad, inverted=" << c.inverted;
        EXPECT_NEAR(rtest::redOf(at(r, 45, 60)), expectRed(c.transparentPart), 2) << "alpha 0 stencil pixels do not count";
        EXPECT_NEAR(rtest::redOf(at(r, 70, 60)), expectRed(c.opaquePart), 2) << "opaque stencil pixels";
        EXPECT_GE(rtest::alphaOf(at(r, 10, 10)), 250);
    }
}

TEST(SdlRenderer, DrawsIntoAPictureAndScreenshotsMatchByMeanSquaredError)
{
    Image target = Image::create(20, 10);
    {
        SdlRenderer r(target);
        r.clear(Color4B(0, 0, 0, 0));
        r.fillRect(Rect(0, 0, 20, 5), AffineTransform(), Color4B(255, 0, 0, 255));
        r.flush();
    }
    EXPECT_EQ(target.pixel(3, 8), RED) << "bottom rows of the picture are y = 0..5";
    EXPECT_EQ(rtest::alphaOf(target.pixel(3, 2)), 0);

    Image a = rtest::solid(10, 10, WHITE), b = a.clone();
    EXPECT_EQ(meanSquaredError(a, b), 0.0);
    b.setPixel(0, 0, argb(255, 245, 255, 255));
    EXPECT_NEAR(meanSquaredError(a, b), 100.0 / 400.0, 1e-9);
    EXPECT_LT(meanSquaredError(a, rtest::solid(10, 11, WHITE)), 0) << "sizes differ";
}

TEST(SdlRenderer, ALostContextReloadsTexturesFromTheirFiles)
{
    rtest::TempResources res;
    res.writeImage("pic.png", rtest::solid(4, 4, RED));
    TextureCache::instance().removeAllTextures();
    auto tex = TextureCache::instance().addImage("pic.png");
    SdlRenderer r(10, 10, Size(10, 10));
    Director::getInstance()->setRenderer(&r);
    r.drawTexture(*tex, Rect(0, 0, 4, 4), false, Rect(0, 0, 10, 10), AffineTransform(), Color4B(), BlendFunc::alphaBlend());
    EXPECT_EQ(at(r, 5, 5), RED);
    res.writeImage("pic.png", rtest::solid(4, 4, BLUE));
    EXPECT_EQ(recoverLostContext(), 1);
    r.drawTexture(*tex, Rect(0, 0, 4, 4), false, Rect(0, 0, 10, 10), AffineTransform(), Color4B(), BlendFunc::alphaBlend());
    EXPECT_EQ(at(r, 5, 5), BLUE) << "the same texture object shows the file's pixels again";
    Director::getInstance()->setRenderer(nullptr);
    TextureCache::instance().removeAllTextures();
}

TEST(SdlRenderer, TintsFollowColourChangesAndNewPixels)
{
    SdlRenderer r(30, 10, Size(30, 10));
    r.clear(Color4B(0, 0, 0, 255));
    auto tex = Texture::fromImage(rtest::solid(2, 2, WHITE));
    auto draw = [&](float x, const Color4B& c, bool flip) {
        r.drawTexture(*tex, Rect(0, 0, 2, 2), false, Rect(0, 0, 10, 10), AffineTransform::translation(x, 0), c, BlendFunc::alphaBlend(),
                      flip);
    };
    draw(0, Color4B(255, 128, 0, 255), false);
    draw(10, Color4B(0, 0, 255, 255), true);
    draw(20, Color4B(255, 128, 0, 128), false);
    EXPECT_EQ(at(r, 5, 5), argb(255, 255, 128, 0));
    EXPECT_EQ(at(r, 15, 5), BLUE) << "another tint of the same texture, mirrored";
    EXPECT_NEAR(rtest::redOf(at(r, 25, 5)), 128, 2) << "tint and opacity together";
    EXPECT_NEAR(rtest::greenOf(at(r, 25, 5)), 64, 2);
    // New pixels reach the tinted copy too.
    tex->setImage(rtest::solid(2, 2, argb(255, 0, 255, 0)));
    draw(0, Color4B(255, 128, 0, 255), false);
    EXPECT_EQ(at(r, 5, 5), argb(255, 0, 128, 0));
}

TEST(SdlRenderer, TrianglesKeepAQuarterTurnedTextureMapping)
{
    // A skeleton picture whose atlas region is stored turned: two triangles forming an upright
    // rectangle on screen, with the texture's x running up the screen. Red (texture left) must end
    // up at the bottom, blue (texture right) at the top.
    SdlRenderer r(20, 40, Size(20, 40));
    r.clear(Color4B(0, 0, 0, 0));
    auto tex = twoColour(); // 4 x 2: red left, blue right
    const Color4B w(255, 255, 255, 255);
    // Corners: bottom-left, bottom-right, top-right, top-left on screen; uv turned a quarter.
    RenderVertex bl{Vec2(0, 0), Vec2(0, 2), w}, br{Vec2(20, 0), Vec2(0, 0), w}, tr{Vec2(20, 40), Vec2(4, 0), w},
        tl{Vec2(0, 40), Vec2(4, 2), w};
    // Both ways of cutting a quad into two triangles.
    const std::vector<std::vector<RenderVertex>> cuts = {{bl, br, tr, bl, tr, tl}, {bl, br, tr, tr, tl, bl}, {tl, bl, br, br, tr, tl}};
    for (size_t k = 0; k < cuts.size(); ++k) {
        r.clear(Color4B(0, 0, 0, 0));
        r.drawTriangles(tex.get(), cuts[k].data(), cuts[k].size(), AffineTransform());
        EXPECT_EQ(at(r, 10, 5), RED) << "bottom of the picture, cut " << k;
        EXPECT_EQ(at(r, 10, 35), BLUE) << "top of the picture, cut " << k;
    }
}
