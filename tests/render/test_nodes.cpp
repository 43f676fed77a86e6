/*
 * Builds small node trees, draws them off screen and checks single pixels, sizes and counts
 * against worked-out values. Most drawing goes through Canvas, which renders a root node into a
 * 100 x 100 picture; the nested clipping test drives an SdlRenderer itself so that it can repeat
 * frames on one renderer. Drawing does not advance time, so the particle test hangs its systems on
 * the fixture's scene and steps it with frames() before it looks. Tests that need pictures by name
 * write them through TempResources first, and the sprite test also empties the shared texture
 * cache around its work.
 */
#include "RenderTestUtil.h"
#include "../engine/EngineFixture.h"

#include "zge/ClippingNode.h"
#include "zge/Label.h"
#include "zge/Layer.h"
#include "zge/ParticleSystem.h"
#include "zge/RenderTexture.h"
#include "zge/Screenshot.h"
#include "zge/SdlRenderer.h"
#include "zge/Sprite.h"

#include <cmath>

using namespace zge;
using rtest::argb;

namespace {
// Arguments run alpha, red, green, blue. All four are opaque, so a pixel can be compared for exact
// equality where one of them was drawn last without blending.
const uint32_t RED = argb(255, 255, 0, 0), BLUE = argb(255, 0, 0, 255), WHITE = argb(255, 255, 255, 255), BLACK = argb(255, 0, 0, 0);

std::shared_ptr<Texture> solidTexture(int w, int h, uint32_t c) { return Texture::fromImage(rtest::solid(w, h, c)); }

// Draws a tree into a 100 x 100 picture (one pixel per point) on black and returns the pixel under (x, y), y up.
struct Canvas {
    Image pic;
    // Replaces the previous picture, so at() reports the tree as it was at the last draw();
    // changes to nodes show only after another draw().
    void draw(Node* root) { pic = renderTree(root, 100, 100, Size(100, 100)); }
    // Picture rows count downwards, hence 100 - y: the point (50, 73) is read from row 27. y must
    // be above 0, because y = 0 would ask for row 100, one past the last.
    uint32_t at(float x, float y) const { return pic.pixel(int(x), int(100 - y)); }
};

// A round stencil picture: opaque disc, fully transparent corners.
std::shared_ptr<Texture> discTexture(int d)
{
    Image img = Image::create(d, d);
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            // Half a pixel is added to measure from pixel centres, which keeps the disc symmetric.
            // With d = 40 the first pixel lies at (-19.5, -19.5), squared distance 760.5 against a
            // squared radius of 400, so the corner is transparent.
            float dx = x + 0.5f - d / 2.f, dy = y + 0.5f - d / 2.f;
            img.setPixel(x, y, dx * dx + dy * dy <= (d / 2.f) * (d / 2.f) ? WHITE : 0);
        }
    return Texture::fromImage(std::move(img));
}

class RenderNodes : public EngineTest {};
} // namespace

// Child positions count from the parent's bottom-left corner, not from its anchor. The red parent
// covers 30..70 on both axes, so a child at (20, 20) lands on (50, 50).
TEST_F(RenderNodes, ChildrenWithNegativeZDrawBehindTheirParentOthersInFront)
{
    Node* root = Node::create();
    Sprite* parent = Sprite::createWithTexture(solidTexture(40, 40, RED));
    parent->setPosition(50, 50);
    root->addChild(parent);
    Sprite* behind = Sprite::createWithTexture(solidTexture(20, 20, BLUE));
    behind->setPosition(20, 20); // centre of the parent's box
    parent->addChild(behind, -1);
    // Centred on (30, 30) in the picture, it covers 25..35, so (31, 31) lies inside both the
    // parent and this child and tells which was drawn last.
    Sprite* front = Sprite::createWithTexture(solidTexture(10, 10, WHITE));
    front->setPosition(0, 0); // bottom-left corner of the parent
    parent->addChild(front, 1);
    // Lands centred on (50, 70), covering x 20..80 and y 65..75. The parent ends at y = 70, so y =
    // 68 probes the covered part and y = 73 the free part.
    Sprite* farBehind = Sprite::createWithTexture(solidTexture(60, 10, argb(255, 0, 255, 0)));
    farBehind->setPosition(20, 40); // straddles the parent's top edge
    parent->addChild(farBehind, -5);

    Canvas c;
    c.draw(root);
    EXPECT_EQ(c.at(50, 50), RED) << "z -1 child is hidden behind its parent";
    EXPECT_EQ(c.at(31, 31), WHITE) << "z 1 child is drawn over the parent";
    EXPECT_EQ(c.at(50, 68), RED) << "inside the parent the z -5 strip is covered";
    EXPECT_EQ(c.at(50, 73), argb(255, 0, 255, 0)) << "outside the parent it shows";
    EXPECT_EQ(c.at(5, 5), BLACK);

    // Reordering the blue child to the front shows it.
    parent->reorderChild(behind, 2);
    c.draw(root);
    EXPECT_EQ(c.at(50, 50), BLUE);
    // An invisible node draws no subtree.
    parent->setVisible(false);
    c.draw(root);
    // The blue child now has z 2 and would be on top, so black here shows that hiding the parent
    // hides children on both sides of it.
    EXPECT_EQ(c.at(50, 50), BLACK);
    EXPECT_EQ(c.at(50, 73), BLACK);
}

// All sprites share one two-coloured strip, so the colour under a point tells which part of the
// picture was used and which way round.
TEST_F(RenderNodes, SpritesTakeFramesTintOpacityFlipsAndSurviveMissingAssets)
{
    rtest::TempResources res;
    Image strip = Image::create(20, 10); // two cells: red then blue
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            strip.setPixel(x, y, x < 10 ? RED : BLUE);
    res.writeImage("digits.png", strip);
    // A texture cached earlier under the same name would be returned instead of the file just
    // written, so the cache is emptied first.
    TextureCache::instance().removeAllTextures();

    Sprite* cell = Sprite::create("digits.png", Rect(10, 0, 10, 10)); // the second cell
    EXPECT_EQ(cell->getContentSize(), Size(10, 10));
    EXPECT_EQ(cell->getAnchorPoint(), Vec2(0.5f, 0.5f));
    cell->setPosition(10, 10);
    Sprite* whole = Sprite::create("digits.png");
    whole->setPosition(50, 50);
    // The 20 x 10 strip is centred on (50, 50) and covers x 40..60. Mirrored, blue takes 40..50
    // and red 50..60, which is why 43 and 57 are probed.
    whole->setFlipX(true);
    Sprite* tinted = Sprite::create("digits.png", Rect(0, 0, 10, 10));
    tinted->setColor(Color3B(128, 128, 128));
    tinted->setPosition(80, 80);
    Sprite* faded = Sprite::create("digits.png", Rect(0, 0, 10, 10));
    faded->setOpacity(0);
    faded->setPosition(80, 20);
    // A sprite for an unknown frame has no size but keeps the name it was asked for, so it can
    // still be found by that name and added to a tree.
    Sprite* missing = Sprite::createWithSpriteFrameName("no_such_frame.png");
    ASSERT_NE(missing, nullptr) << "a missing frame must not give a null sprite";
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
    EXPECT_EQ(missing->getFrameName(), "no_such_frame.png");
    EXPECT_TRUE(missing->matchesLookupKey("no_such_frame.png"));

    Node* root = Node::create();
    for (Node* n : {static_cast<Node*>(cell), static_cast<Node*>(whole), static_cast<Node*>(tinted), static_cast<Node*>(faded),
                    static_cast<Node*>(missing)})
        root->addChild(n);
    Canvas c;
    c.draw(root);
    EXPECT_EQ(c.at(10, 10), BLUE) << "a rectangle cut from the strip";
    EXPECT_EQ(c.at(43, 50), BLUE) << "flipped: the blue half is on the left";
    EXPECT_EQ(c.at(57, 50), RED);
    // A tint multiplies each channel: 255 * 128 / 255 = 128, with one step left for rounding.
    EXPECT_NEAR(rtest::redOf(c.at(80, 80)), 128, 1) << "grey tint halves the red";
    EXPECT_EQ(c.at(80, 20), BLACK) << "opacity 0 draws nothing";

    // Frames removed from the cache keep drawing on sprites that already use them.
    auto frame = SpriteFrame::create(TextureCache::instance().addImage("digits.png"), Rect(0, 0, 10, 10));
    SpriteFrameCache::instance().addSpriteFrame(frame, "red_cell.png");
    // Must come before the two removals below, since the lookup by name needs the frame in its
    // cache.
    Sprite* byName = Sprite::createWithSpriteFrameName("red_cell.png");
    SpriteFrameCache::instance().removeSpriteFrameByName("red_cell.png");
    // With both caches emptied, only what the sprites themselves hold keeps the pixels available.
    // The next draw covers the new sprite and the five older ones alike.
    TextureCache::instance().removeAllTextures();
    byName->setPosition(30, 80);
    root->addChild(byName);
    c.draw(root);
    EXPECT_EQ(c.at(30, 80), RED);
    // Leaves no digits.png behind for a later test that writes its own picture under that name.
    TextureCache::instance().removeAllTextures();
}

// Exact sizes depend on the font, so widths and heights are compared with each other or with loose
// bounds instead of fixed numbers.
TEST_F(RenderNodes, LabelsMeasureAndTintTheirText)
{
    rtest::TempResources res;
    Label* l = Label::create("Hello", "reisereise.ttf", 20);
    Size first = l->getContentSize();
    EXPECT_GT(first.width, 20);
    l->setString("Hello zombies");
    // 13 characters against 5; the factor 1.8 leaves room for letters of different widths. No draw
    // happens in between, so setString has to measure the text itself.
    EXPECT_GT(l->getContentSize().width, first.width * 1.8f) << "content size follows the text at once";
    l->setColor(Color3B(255, 0, 0));
    // Short enough to be centred in the 100 point picture, and made of solid strokes that leave
    // plenty of full-strength pixels.
    l->setString("HHHH");
    l->setPosition(50, 50);
    Node* root = Node::create();
    root->addChild(l);
    Canvas c;
    c.draw(root);
    int redInk = 0, otherInk = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            uint32_t p = c.pic.pixel(x, y);
            // Only strongly red pixels are judged, so the darker edge pixels, blended with the
            // black background, are left out. White or yellowish ink would have a high green or
            // blue part and land in otherInk.
            if (rtest::redOf(p) > 200)
                (rtest::greenOf(p) < 30 && rtest::blueOf(p) < 30 ? redInk : otherInk)++;
        }
    EXPECT_GT(redInk, 40);
    EXPECT_EQ(otherInk, 0) << "tint colours the white glyphs";

    // A width of 40 with height 0 fixes the box width and lets the height follow the wrapped text.
    // More than twice the height of the single line measured above means that the text has
    // wrapped.
    Label* boxed = Label::create("a b c d e f g h", "Arial", 20, Size(40, 0), TextHAlignment::Left, TextVAlignment::Center);
    EXPECT_FLOAT_EQ(boxed->getContentSize().width, 40);
    EXPECT_GT(boxed->getContentSize().height, 2 * first.height);
}

// The label outline: a render target of the label size plus twice the width, the label drawn twelve
// times around a circle in the outline colour, shown behind the label.
TEST_F(RenderNodes, OutlineThroughARenderTextureSurroundsTheGlyphs)
{
    rtest::TempResources res;
    Label* label = Label::create("I", "reisereise.ttf", 40);
    const float w = 2;
    Size s = label->getContentSize();
    // The target takes whole pixels, so fractions of the label size are cut off; the check below
    // uses floor for the same reason.
    RenderTexture* rt = RenderTexture::create(int(s.width + 2 * w), int(s.height + 2 * w));
    ASSERT_EQ(rt->getContentSize(), Size(std::floor(s.width + 2 * w), std::floor(s.height + 2 * w)));
    Vec2 oldPos = label->getPosition();
    // A tint multiplies the white glyphs, so black turns all the ink black while its alpha stays.
    label->setColor(Color3B(0, 0, 0));
    rt->begin();
    for (int k = 0; k < 12; ++k) {
        float a = k * 30.f * 3.14159265f / 180.f;
        // The label's anchor is its centre, so half its size plus w leaves a margin of w on each
        // side. The circle then moves it by at most w: k = 0 shifts it straight up, k = 3 to the
        // right, and no copy passes the target's edge.
        label->setPosition(s.width * 0.5f + w + w * std::sin(a), s.height * 0.5f + w + w * std::cos(a));
        rt->visitNode(label);
    }
    rt->end();
    // The same label is later drawn in front of the outline, so its position and white colour have
    // to come back after the last copy is recorded.
    label->setPosition(oldPos);
    label->setColor(Color3B(255, 255, 255));
    EXPECT_FALSE(rt->isDrawing());

    // The outline picture: opaque black ink, wider than the glyph.
    const Image& pic = rt->getTexture()->image();
    // Counts the columns that hold strong ink; the plain glyph below is counted with the same
    // threshold of 200, so the two widths can be compared.
    int inkCols = 0;
    for (int x = 0; x < pic.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < pic.height(); ++y)
            if (rtest::alphaOf(pic.pixel(x, y)) > 200) {
                ink = true;
                EXPECT_LT(rtest::redOf(pic.pixel(x, y)), 40) << "outline colour";
            }
        inkCols += ink;
    }
    // The same letter, font and size without an outline, as the measure for the glyph's own width.
    Image glyph = renderText("I", TextStyle{"reisereise.ttf", 40, Size(), TextHAlignment::Left, TextVAlignment::Top});
    int glyphCols = 0;
    for (int x = 0; x < glyph.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < glyph.height(); ++y)
            ink |= rtest::alphaOf(glyph.pixel(x, y)) > 200;
        glyphCols += ink;
    }
    // A width of 2 on each side could add 4 columns; asking for 3 leaves one for soft edges that
    // miss the threshold.
    EXPECT_GE(inkCols, glyphCols + 3) << "the outline reaches past the glyph on both sides";

    // Behind the label (z -1, centred): white stroke core, black just beside it.
    label->setPosition(50, 50);
    // The outline becomes a child of the label, so its position counts from the corner of the
    // label's box and half the label size centres it.
    rt->setPosition(s.width / 2, s.height / 2 - 0.5f);
    // Attached only after recording has ended; as a child during visitNode it would have been
    // drawn into its own target.
    label->addChild(rt, -1);
    Node* root = Node::create();
    root->addChild(label);
    Canvas c;
    c.draw(root);
    int y = 50, whiteX = -1;
    // Runs from the left and stops at the first pure white point, the left side of the stroke's
    // core. Softened edge pixels are not exactly WHITE and are passed over.
    for (int x = 30; x < 70; ++x)
        if (c.at(float(x), float(y)) == WHITE) {
            whiteX = x;
            break;
        }
    ASSERT_GE(whiteX, 0) << "the label stays in front of its outline";
    uint32_t beside = c.at(float(whiteX - 2), float(y));
    EXPECT_LT(rtest::redOf(beside), 60) << "dark outline just left of the glyph";
    EXPECT_EQ(c.at(10, 10), BLACK);
}

// The shade is black at alpha 150, so white under it becomes 255 - 150 = 105. That value marks
// where clipped content was let through, and 255 where it was held back.
TEST_F(RenderNodes, InvertedClippingDarkensAllButTheStencilShape)
{
    ClippingNode* clip = ClippingNode::create();
    // The picture covers 30..70 on both axes with a disc of radius 20. (32, 32) is inside that
    // square but about 25.5 from the centre, so it probes a transparent part of the stencil
    // picture.
    Sprite* stencil = Sprite::createWithTexture(discTexture(40));
    stencil->setPosition(50, 50);
    clip->setStencil(stencil);
    clip->setInverted(true);
    // At 0, fully transparent stencil pixels do not count as part of the shape; without this
    // distinction the whole square would act as the stencil.
    clip->setAlphaThreshold(0);
    LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, 150), 100, 100);
    clip->addChild(shade);
    Node* root = Node::create();
    // Added before the clipping node at the same z, so it is drawn first and gives the shade
    // something white to darken.
    root->addChild(LayerColor::create(Color4B(255, 255, 255, 255), 100, 100));
    root->addChild(clip);
    Canvas c;
    c.draw(root);
    EXPECT_EQ(c.at(50, 50), WHITE) << "inside the disc nothing is darkened";
    EXPECT_NEAR(rtest::redOf(c.at(10, 90)), 105, 3) << "outside the stencil: darkened";
    EXPECT_NEAR(rtest::redOf(c.at(32, 32)), 105, 3) << "transparent corner of the stencil picture: darkened";
    EXPECT_EQ(stencil->getParent(), nullptr) << "the stencil is not a child";

    // The same three points swap their results: the disc is now the only place where the shade
    // appears.
    clip->setInverted(false);
    c.draw(root);
    EXPECT_NEAR(rtest::redOf(c.at(50, 50)), 105, 3);
    EXPECT_EQ(c.at(10, 90), WHITE);
    EXPECT_EQ(c.at(32, 32), WHITE);
}

TEST_F(RenderNodes, ParticleSystemsRunOnStageMoveByPositionTypeAndFinish)
{
    rtest::TempResources res;
    res.writeImage("particle/spark.png", rtest::solid(8, 8, WHITE));
    // Speed 0 keeps particles where they were born, and equal white start and finish colours keep
    // them visible for their whole life. A pixel then tells which position the particles follow.
    res.write("particle/spark.plist", R"(<plist><dict>
      <key>maxParticles</key><real>30</real><key>particleLifespan</key><real>0.5</real><key>duration</key><real>-1</real>
      <key>speed</key><real>0</real><key>startParticleSize</key><real>6</real>
      <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>1</real><key>startColorBlue</key><real>1</real>
      <key>startColorAlpha</key><real>1</real><key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>1</real>
      <key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>1</real>
      <key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer></dict></plist>)");
    ParticleSystem* free = ParticleSystem::create("particle/spark.plist");
    ParticleSystem* grouped = ParticleSystem::create("particle/spark.plist", "particle/spark.png");
    grouped->setPositionType(ParticleSystem::PositionType::Grouped);
    EXPECT_EQ(free->getBlendFunc(), BlendFunc::additive()) << "blend from the file";
    free->setPosition(20, 20);
    grouped->setPosition(20, 60);
    RefPtr<ParticleSystem> keepFree(free), keepGrouped(grouped); // off the stage nothing else holds them
    frames(10);
    EXPECT_EQ(free->getParticleCount(), 0u) << "not on the stage yet: no time passes";
    scene->addChild(free);
    scene->addChild(grouped);
    // Scenery decorations: relative particles live in the parent's space (the strip they sit on).
    Node* strip = Node::create();
    ParticleSystem* relative = ParticleSystem::create("particle/spark.plist", "particle/spark.png");
    relative->setPositionType(ParticleSystem::PositionType::Relative);
    relative->setPosition(20, 85);
    strip->addChild(relative);
    scene->addChild(strip);
    frames(30);
    // 30 particles with a life of 0.5 give a rate of 60 a second, so one lifetime fills the system
    // to its maximum of 30, after which births replace deaths.
    EXPECT_NEAR(double(free->getParticleCount()), 30.0, 2.0);
    EXPECT_TRUE(free->isActive());

    // Move both; free particles stay where they were born, grouped ones follow.
    free->setPosition(70, 20);
    // No frames run between these moves and the draw, so nothing new is born at the new places and
    // only the position type decides where the living particles appear.
    grouped->setPosition(70, 60);
    Canvas c;
    c.draw(scene);
    EXPECT_EQ(c.at(20, 20), WHITE) << "free particles left behind";
    EXPECT_EQ(c.at(20, 60), BLACK) << "grouped particles moved away";
    EXPECT_EQ(c.at(70, 60), WHITE);
    EXPECT_EQ(c.at(20, 85), WHITE);

    // The strip scrolls: its relative particles go with it. The emitter moving on the strip leaves
    // the living particles where they are on it.
    strip->setPosition(50, 0);
    // Born at x = 20 on the strip, the particles now show at 50 + 20 = 70. Had they followed the
    // emitter, they would be at 50 - 10 = 40, the point checked to be black.
    relative->setPosition(-10, 85);
    c.draw(scene);
    EXPECT_EQ(c.at(70, 85), WHITE) << "relative particles follow their parent";
    EXPECT_EQ(c.at(20, 85), BLACK);
    EXPECT_EQ(c.at(40, 85), BLACK) << "relative particles do not follow their own emitter";

    // Stop: no new particles, the old ones die within their life; auto-removal takes the node away.
    free->stopSystem();
    // Removal takes away the scene's hold on the node; keepFree is what keeps the pointer valid
    // for the two checks that follow.
    free->setAutoRemoveOnFinish(true);
    frames(40);
    EXPECT_EQ(free->getParticleCount(), 0u);
    EXPECT_EQ(free->getParent(), nullptr);
    // A reset drops the living particles at once, and new ones appear only when frames run again.
    grouped->resetSystem();
    EXPECT_EQ(grouped->getParticleCount(), 0u);
    frames(3);
    EXPECT_GT(grouped->getParticleCount(), 0u);

    // A system whose file cannot be read is still a usable node: it can join the scene and be
    // stepped, but stays empty.
    ParticleSystem* broken = ParticleSystem::create("particle/missing.plist");
    ASSERT_NE(broken, nullptr);
    scene->addChild(broken);
    frames(5);
    EXPECT_EQ(broken->getParticleCount(), 0u);
}

// Two clipping nodes, one inside the other and only the inner one inverted, have to combine their
// shapes without disturbing each other.
TEST_F(RenderNodes, NestedClippingIntersectsAndRepeatsFrameAfterFrame)
{
    // Outer: only where x < 60. Inner, inverted: not where x >= 40. Together: black only for x < 40.
    auto opaque = solidTexture(4, 4, WHITE);
    Sprite* left = Sprite::createWithTexture(opaque);
    // With the anchor at the corner, position and scale give the covered range directly: 4 * 15 =
    // 60 wide and 4 * 25 = 100 high.
    left->setAnchorPoint(Vec2(0, 0));
    left->setScale(15, 25); // 60 x 100
    Sprite* right = Sprite::createWithTexture(opaque);
    right->setAnchorPoint(Vec2(0, 0));
    right->setPosition(40, 0);
    right->setScale(15, 25); // 40..100
    ClippingNode* outer = ClippingNode::create(left);
    ClippingNode* inner = ClippingNode::create(right);
    inner->setInverted(true);
    inner->addChild(LayerColor::create(Color4B(0, 0, 0, 255), 100, 100));
    outer->addChild(inner);
    Node* root = Node::create();
    root->addChild(LayerColor::create(Color4B(255, 255, 255, 255), 100, 100));
    root->addChild(outer);
    // One renderer serves all three frames, so clipping state left over from one frame would spoil
    // the next. A new renderer per frame could not show that.
    SdlRenderer r(100, 100, Size(100, 100));
    for (int frame = 0; frame < 3; ++frame) {
        r.clear(Color4B(0, 0, 0, 255));
        root->visit(&r, AffineTransform::identity());
        // Completes the queued drawing before the picture is read.
        r.flush();
        // x = 20 is inside the outer shape and outside the inner one, so the black content shows.
        // x = 50 is inside both and the inversion cuts it out; x = 80 is already outside the outer
        // shape.
        EXPECT_EQ(r.picture().pixel(20, 50), BLACK) << "frame " << frame;
        EXPECT_EQ(r.picture().pixel(50, 50), WHITE) << "frame " << frame;
        EXPECT_EQ(r.picture().pixel(80, 50), WHITE) << "frame " << frame;
    }
}
