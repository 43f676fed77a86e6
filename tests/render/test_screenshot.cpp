/*
 * Renders whole screens from the project's own resources and checks the resulting pictures. The
 * fixture points the file lookup at the resource folder and loads the sprite atlases, then undoes
 * both after each test. One test builds a mixed scene, runs it for a fixed number of frames and
 * compares it with a stored reference picture, or writes that reference when an environment
 * variable asks for it. The other has a harness script save a picture and reads the file back.
 */
#include "RenderTestUtil.h"
#include "../engine/EngineFixture.h"

#include "zge/ClippingNode.h"
#include "zge/Harness.h"
#include "zge/Label.h"
#include "zge/Layer.h"
#include "zge/Menu.h"
#include "zge/ParticleSystem.h"
#include "zge/RenderTexture.h"
#include "zge/Screenshot.h"
#include "zge/Sprite.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace zge;

namespace {

// The label outline as the game's drawing routine makes it: twelve draws around a circle.
RenderTexture* outlineOf(Label* label, float w, const Color3B& colour)
{
    // The label is borrowed for the drawing: its position and colour are saved, changed and put
    // back. The caller still has to place the returned picture and attach it behind the label.
    Size s = label->getContentSize();
    RenderTexture* rt = RenderTexture::create(int(s.width + 2 * w), int(s.height + 2 * w));
    Vec2 pos = label->getPosition();
    Color3B old = label->getColor();
    label->setColor(colour);
    rt->begin();
    for (int k = 0; k < 12; ++k) {
        float a = k * 30.f * 3.14159265f / 180.f;
        // Uses the label's own anchor, so it also fits labels not anchored at their centre. The
        // caption's (0, 1) gives a base point of (w, height + w), which leaves the same margin of
        // w around the text.
        label->setPosition(s.width * label->getAnchorPoint().x + w + w * std::sin(a), s.height * label->getAnchorPoint().y + w + w * std::cos(a));
        rt->visitNode(label);
    }
    rt->end();
    label->setPosition(pos);
    label->setColor(old);
    return rt;
}

class Screenshot : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        auto& fu = FileUtils::instance();
        m_oldRoot = fu.resourceRoot();
        // Has to come before the atlases are loaded, because their names are resolved against this
        // root.
        fu.setResourceRoot(std::string(ZOMBIE_SOURCE_DIR) + "/Resources");
        for (const char* plist : {"uiNew/gamescene.plist", "uiNew/mainscene.plist", "uiCommon/ui_common.plist"})
            SpriteFrameCache::instance().addSpriteFramesWithFile(plist);
    }
    void TearDown() override
    {
        // Frames and textures loaded from this root must not be found by later tests that use
        // another one, so both caches are emptied before the root changes back.
        SpriteFrameCache::instance().removeAll();
        TextureCache::instance().removeAllTextures();
        FileUtils::instance().setResourceRoot(m_oldRoot);
        EngineTest::TearDown();
    }
    std::string m_oldRoot;
};

} // namespace

// A small screen of every kind the renderer draws, compared with a committed picture by mean squared
// error, so that font hinting or rounding differences pass but a missing or misplaced node does not.
TEST_F(Screenshot, SmallSceneMatchesTheReferencePicture)
{
    scene->addChild(LayerColor::create(Color4B(40, 50, 70, 255)));

    Sprite* attack = Sprite::createWithSpriteFrameName("gameScene_attack.png");
    attack->setPosition(120, 120);
    scene->addChild(attack);
    Sprite* hp = Sprite::createWithSpriteFrameName("gamescene_red.png");
    hp->setPosition(260, 120);
    hp->setFlipX(true);
    hp->setColor(Color3B(255, 128, 0));
    scene->addChild(hp);
    Sprite* skill = Sprite::createWithSpriteFrameName("skill_sword.png");
    skill->setPosition(400, 140);
    skill->setRotation(30);
    skill->setScale(1.5f);
    skill->setOpacity(200);
    scene->addChild(skill);

    Label* title = Label::create("Zombie Hunter", "reisereise.ttf", 40);
    title->setPosition(480, 590);
    title->setColor(Color3B(255, 220, 80));
    scene->addChild(title);
    Label* caption = Label::create("Hold the line until the last wave falls.", "reisereise.ttf", 20, Size(260, 0));
    caption->setAnchorPoint(Vec2(0, 1));
    caption->setPosition(660, 520);
    // Recorded while the caption has no children yet, so the outline holds the text alone.
    RenderTexture* stroke = outlineOf(caption, 1, Color3B(0, 0, 0));
    stroke->setPosition(caption->getContentSize().width / 2, caption->getContentSize().height / 2 - 0.5f);
    caption->addChild(stroke, -1);
    scene->addChild(caption);

    Sprite* play = Sprite::createWithSpriteFrameName("mainscene_png_l.png");
    Sprite* pressed = Sprite::createWithSpriteFrameName("mainscene_png_l.png");
    pressed->setColor(Color3B(255, 128, 0));
    Menu* menu = Menu::createWithItem(MenuItemSprite::create(play, pressed));
    menu->setPosition(480, 400);
    scene->addChild(menu);

    ParticleSystem* fire = ParticleSystem::create("particle/scene2_fire.plist", "particle/scene2_fire.png");
    // Without a fixed seed the particles would lie elsewhere on each run and the difference from
    // the reference would vary.
    fire->setRandomSeed(7);
    fire->setPositionType(ParticleSystem::PositionType::Grouped);
    fire->setPosition(560, 150);
    scene->addChild(fire);

    // The guide's cut-out: everything in the lower band darkened except the hole's shape.
    Sprite* hole = Sprite::createWithSpriteFrameName("common_hole_s.png");
    hole->setPosition(820, 140);
    hole->setScale(1.4f, 0.9f);
    ClippingNode* clip = ClippingNode::create(hole);
    clip->setInverted(true);
    clip->setAlphaThreshold(0);
    clip->addChild(LayerColor::create(Color4B(0, 0, 0, 150), 960, 280));
    // z 10 puts the shade over the nodes added at the default z, so the lower ends of the scene
    // are darkened along with the background.
    scene->addChild(clip, 10);

    frames(60);
    // Makes sure that there is a visible fire in the picture before it is compared or stored as
    // the reference.
    ASSERT_GT(fire->getParticleCount(), 20u);
    Image shot = renderTree(scene, 960, 640, Director::getInstance()->getWinSize());
    ASSERT_EQ(shot.width(), 960);

    const std::string ref = std::string(ZOMBIE_SOURCE_DIR) + "/tests/render/reference/small_scene.png";
    if (std::getenv("ZGE_UPDATE_REFERENCE")) {
        ASSERT_TRUE(shot.savePng(ref));
        // Skipping also leaves the test here, so a run that writes the reference does not compare
        // the picture with itself.
        GTEST_SKIP() << "reference written to " << ref;
    }
    auto bytes = FileUtils::readPath(ref);
    ASSERT_TRUE(bytes) << "missing " << ref << " (run with ZGE_UPDATE_REFERENCE=1 to make it)";
    Image expected = Image::decode(*bytes, ref);
    double mse = meanSquaredError(shot, expected);
    // A negative value means that the sizes differ. In both failing cases the picture is kept in
    // the build folder for a look at what changed.
    if (mse < 0 || mse > 12.0)
        shot.savePng(std::string(ZOMBIE_BINARY_DIR) + "/small_scene.actual.png");
    EXPECT_GE(mse, 0) << "size differs from the reference";
    EXPECT_LT(mse, 12.0) << "see " << ZOMBIE_BINARY_DIR << "/small_scene.actual.png; if the placeholder pictures changed on "
                         << "purpose, make a new reference with ZGE_UPDATE_REFERENCE=1 zombie_tests --gtest_filter=Screenshot.*";

    // The same picture must fail the comparison once a visible piece is missing.
    clip->setVisible(false);
    // Guards the limit of 12 itself: the shade spans 280 of 640 rows, so if hiding it still
    // passed, the comparison would be too loose to notice a lost node.
    Image withoutClip = renderTree(scene, 960, 640, Director::getInstance()->getWinSize());
    EXPECT_GT(meanSquaredError(withoutClip, expected), 12.0);
}

TEST_F(Screenshot, HarnessCommandWritesWhatTheSceneShows)
{
    scene->addChild(LayerColor::create(Color4B(200, 30, 30, 255)));
    // The process id keeps test processes running at the same time from writing to the same file.
    std::string path = std::string(ZOMBIE_BINARY_DIR) + "/shot_" + std::to_string(::getpid()) + ".png";
    // One frame runs before the picture is taken, in the order of the script's lines.
    std::istringstream script("frames 1\nscreenshot " + path + "\n");
    std::ostringstream out, err;
    // Makes the screenshot command known to the harness, so it comes before the first script that
    // uses it.
    registerScreenshotCommand();
    ASSERT_EQ(Harness::runScript(script, out, err, "shot"), 0) << err.str();
    auto bytes = FileUtils::readPath(path);
    ASSERT_TRUE(bytes);
    Image img = Image::decode(*bytes, path);
    EXPECT_EQ(img.width(), 960);
    EXPECT_EQ(img.height(), 640);
    // The layer is one flat opaque colour, so the saved file must return it exactly, with no
    // tolerance.
    EXPECT_EQ(img.pixel(10, 10), rtest::argb(255, 200, 30, 30));
    std::remove(path.c_str());

    // A folder that does not exist and a missing path argument both end the script with 2, where
    // the working script returned 0.
    std::istringstream bad("screenshot /nonexistent-dir/x.png\n");
    EXPECT_EQ(Harness::runScript(bad, out, err, "bad"), 2);
    std::istringstream missing("screenshot\n");
    EXPECT_EQ(Harness::runScript(missing, out, err, "bad"), 2);
}
