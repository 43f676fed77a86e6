// Skeletons and armatures drawn by the software renderer: pictures land where the pose puts them,
// and a small battle-like scene (a hero with his weapon and arm, a zombie mid-walk) is written to
// anim_scene.png in the build folder for a look.
#include "present/BoneSprite.h"

#include "../engine/EngineFixture.h"

#include "zge/FileUtils.h"
#include "zge/Layer.h"
#include "zge/Screenshot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

uint32_t argb(uint8_t r, uint8_t g, uint8_t b) { return 0xff000000u | (r << 16) | (g << 8) | b; }

class DrawingTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        old = zge::FileUtils::instance().resourceRoot();
    }
    void TearDown() override
    {
        zge::FileUtils::instance().setResourceRoot(old);
        EngineTest::TearDown();
    }
    std::string old;
};

int coloured(const zge::Image& img, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += (img.pixel(x, y) & 0x00ffffffu) != 0;
    return n;
}

} // namespace

TEST_F(DrawingTest, PosedRegionsAndArmatureFramesLandWhereTheyShould)
{
    zge::FileUtils::instance().setResourceRoot(std::string(ZOMBIE_SOURCE_DIR) + "/tests/fixtures/anim");
    BoneSprite* figure = BoneSprite::CreateSpriteSpine("spineAnimate/figure.json", "spineAnimate/figure.atlas", 0, 0);
    ASSERT_TRUE(figure);
    figure->setPosition(100, 100);
    scene->addChild(figure);
    zge::Image img = zge::renderTree(scene, 960, 640, zge::Size(960, 640));
    ASSERT_TRUE(img.valid());
    // Setup pose: the green body stands on the origin, the red arm reaches right from the shoulder.
    EXPECT_EQ(img.pixel(100, 640 - 112), argb(60, 160, 60));
    EXPECT_EQ(img.pixel(114, 640 - 118), argb(200, 60, 60));
    EXPECT_EQ(img.pixel(130, 640 - 118) & 0x00ffffffu, 0u);

    // Fallen over after "dead": the body now lies to the left of the origin.
    figure->SetAction("dead", true, false);
    frames(40);
    img = zge::renderTree(scene, 960, 640, zge::Size(960, 640));
    EXPECT_EQ(img.pixel(100 - 12, 640 - 100), argb(60, 160, 60));
    EXPECT_EQ(img.pixel(100, 640 - 112) & 0x00ffffffu, 0u);

    BoneSprite* fx = BoneSprite::CreateSpriteExt("fx_test.ExportJson", "fx_test");
    ASSERT_TRUE(fx);
    fx->setPosition(500, 300);
    scene->addChild(fx);
    fx->SetAction("pop", true, false); // frame 0: the whole sheet squeezed into 40 x 20 at the origin
    img = zge::renderTree(scene, 960, 640, zge::Size(960, 640));
    EXPECT_GT(coloured(img, 480, 640 - 310, 520, 640 - 290), 50);
    EXPECT_EQ(coloured(img, 530, 640 - 330, 560, 640 - 270), 0);
}

TEST_F(DrawingTest, HeroAndZombieMidAnimation)
{
    zge::FileUtils::instance().setResourceRoot(std::string(ZOMBIE_SOURCE_DIR) + "/Resources");
    auto* ground = zge::LayerColor::create(zge::Color4B(70, 90, 110, 255));
    scene->addChild(ground);
    const char* heroParts[] = {"lion_no_m4", "lion_m4_w_lv3", "lion_m4_arm"};
    BoneSprite* hero[3] = {};
    for (int i = 0; i < 3; ++i) {
        std::string file = std::string("spineAnimate/") + heroParts[i] + ".json";
        hero[i] = BoneSprite::CreateSpriteSpine(file.c_str(), "spineAnimate/lion.atlas", i == 0 ? 80 : 0, i == 0 ? 200 : 0);
        ASSERT_TRUE(hero[i]) << file;
        hero[i]->setPosition(300, 195);
        scene->addChild(hero[i]);
        hero[i]->SetDelay(1000);
        hero[i]->SetAction("attack", false, false);
    }
    BoneSprite* zombie = BoneSprite::CreateSpriteSpine("spineAnimate/zombie.json", "spineAnimate/zombie.atlas", 90, 200);
    BoneSprite* club = BoneSprite::CreateSpriteSpine("spineAnimate/zombie_attack.json", "spineAnimate/zombie_attack.atlas", 0, 0);
    ASSERT_TRUE(zombie && club);
    for (BoneSprite* z : {zombie, club}) {
        z->setPosition(620, 195);
        z->setScaleX(-1); // facing the hero
        scene->addChild(z);
        z->SetAction("1st_move", false, false);
    }
    BoneSprite* boom = BoneSprite::CreateSpriteSpine("spineAnimate/rpg_boom_01.json", "spineAnimate/rpg_boom_01.atlas", 200, 200);
    ASSERT_TRUE(boom);
    boom->setPosition(780, 330);
    scene->addChild(boom);
    boom->SetAction("boom", true, false);
    frames(8);
    EXPECT_EQ(hero[0]->GetSequenceIndex(), hero[1]->GetSequenceIndex());
    zge::Image img = zge::renderTree(scene, 960, 640, zge::Size(960, 640));
    ASSERT_TRUE(img.valid());
    img.savePng(std::string(ZOMBIE_BINARY_DIR) + "/anim_scene.png");
    uint32_t background = img.pixel(5, 5);
    auto changed = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += img.pixel(x, y) != background;
        return n;
    };
    // Hero around x 300 and zombie around x 620, both standing on y 195 (rows counted from the top).
    EXPECT_GT(changed(260, 640 - 380, 360, 640 - 195), 2000);
    EXPECT_GT(changed(570, 640 - 380, 670, 640 - 195), 2000);
    EXPECT_EQ(changed(420, 640 - 380, 520, 640 - 195), 0);
}
