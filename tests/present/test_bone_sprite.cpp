/*
 * Drives BoneSprite through both of its back-ends, the spine skeleton and the armature, and
 * through the global skeleton caches. The fixture points the resource root at small test figures;
 * a test then sets an action, advances the clock with frames(n) at 60 engine frames a second, and
 * reads back the action frame, which for spine counts 30 a second. Resource root, message history,
 * log sink and caches are shared by the whole process, so tests that touch them reset or restore
 * what they rely on.
 */
#include "present/BoneSprite.h"
#include "screens/LoginScene.h"

#include "../engine/EngineFixture.h"

#include "zge/Armature.h"
#include "zge/FileUtils.h"
#include "zge/Harness.h"
#include "zge/Log.h"
#include "zge/MessageBox.h"
#include "zge/SkeletonAnimation.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string kFixtures = std::string(ZOMBIE_SOURCE_DIR) + "/tests/fixtures/anim";

class BoneSpriteTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The old root is kept so that TearDown can put it back, which leaves a test free to point
        // the root at another folder halfway through.
        oldRoot = zge::FileUtils::instance().resourceRoot();
        zge::FileUtils::instance().setResourceRoot(kFixtures);
        // The history outlives a test, and the auto-release tests count its entries from zero.
        zge::clearMessageBoxHistory();
    }
    void TearDown() override
    {
        zge::FileUtils::instance().setResourceRoot(oldRoot);
        EngineTest::TearDown();
    }
    BoneSprite* figure(float w = 0, float h = 0)
    {
        BoneSprite* s = BoneSprite::CreateSpriteSpine("spineAnimate/figure.json", "spineAnimate/figure.atlas", w, h);
        EXPECT_TRUE(s);
        if (s) {
            // A delay of 1000 is normal speed; 500 gives a time scale of 0.5.
            s->SetDelay(1000);
            // The scene holds the sprite, so the pointer returned here is borrowed: a test that
            // lets the sprite leave the scene must hold a reference of its own to read it
            // afterwards.
            scene->addChild(s);
        }
        return s;
    }
    std::string oldRoot;
};

// A sprite with neither back-end, as a failed creation would leave it.
struct BareSprite : BoneSprite {
    BareSprite() = default;
};

} // namespace

TEST_F(BoneSpriteTest, SpineFramesCountAt30PerSecondAndTrackTimeKeepsGrowing)
{
    BoneSprite* s = figure();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isComplate()); // nothing set on track 0 yet
    EXPECT_EQ(s->GetSequenceIndex(), 0);
    EXPECT_EQ(s->getzongzhen(), 0);
    s->SetAction("walk", false, false);
    EXPECT_EQ(s->GetSequenceIndex(), 0);
    EXPECT_EQ(s->getzongzhen(), 30);
    frames(30); // 0.5 s
    EXPECT_EQ(s->GetSequenceIndex(), 15);
    EXPECT_FALSE(s->isComplate());
    // 61 engine frames make 30.5 action frames, cut to 30, which is just past the end of the first
    // cycle.
    frames(31);
    EXPECT_EQ(s->GetSequenceIndex(), 30);
    // A looping action reads as complete once its first cycle has passed.
    EXPECT_TRUE(s->isComplate());
    // 121 engine frames make 60.5, cut to 60: the count runs on across loops and does not wrap at
    // 30.
    frames(60);
    EXPECT_EQ(s->GetSequenceIndex(), 60);

    s->SetAction("walk", true, false); // same name: not restarted, flags ignored
    EXPECT_EQ(s->GetSequenceIndex(), 60);
    EXPECT_FALSE(s->getbIsOnecPlay());
    s->SetAction("attack", true, false); // another name switches at once
    EXPECT_EQ(s->GetActionName(), "attack");
    EXPECT_TRUE(s->getbIsOnecPlay());
    EXPECT_EQ(s->GetSequenceIndex(), 0);
    // attack lasts 0.2 s, and 0.2 x 30 gives 6.
    EXPECT_EQ(s->getzongzhen(), 6);
    EXPECT_FALSE(s->spineNode()->state().loop());
}

TEST_F(BoneSpriteTest, TheDumpNamesTheSkeletonFileAndItsAction)
{
    BoneSprite* s = figure();
    ASSERT_TRUE(s);
    s->SetAction("walk", false, false);
    frames(10);
    rapidjson::Document doc;
    doc.Parse(zge::Harness::dumpJson().c_str());
    ASSERT_FALSE(doc.HasParseError());
    // The wrapper is the first child of the dumped root, and the skeleton node sits one level
    // deeper as the wrapper's own child.
    const auto& wrapper = doc["children"][0];
    EXPECT_STREQ(wrapper["kind"].GetString(), "BoneSprite");
    EXPECT_STREQ(wrapper["action"].GetString(), "walk");
    const auto& spine = wrapper["children"][0];
    EXPECT_STREQ(spine["kind"].GetString(), "SkeletonAnimation");
    EXPECT_STREQ(spine["file"].GetString(), "spineAnimate/figure.json");
    EXPECT_STREQ(spine["animation"].GetString(), "walk");
    // 10 engine frames at 60 Hz are 5 action frames at 30.
    EXPECT_EQ(spine["frame"].GetInt(), 5);
}

TEST_F(BoneSpriteTest, OnceWithAutoReleaseLeavesOnTheFrameItCompletes)
{
    BoneSprite* s = figure();
    ASSERT_TRUE(s);
    s->SetAction("attack", true, true); // 0.2 s = 12 frames at 60 Hz
    // One frame short of the 12, so both the sprite's place in the scene and its unfinished state
    // are still to be seen.
    frames(11);
    EXPECT_EQ(s->getParent(), scene);
    EXPECT_FALSE(s->isComplate());
    // The next frame removes the sprite and with it the scene's reference; without this one,
    // getParent below could read a freed object.
    zge::RefPtr<BoneSprite> keep(s);
    frames(1);
    EXPECT_EQ(s->getParent(), nullptr);
    EXPECT_TRUE(zge::messageBoxHistory().empty());
}

TEST_F(BoneSpriteTest, AutoReleaseOfALoopWarnsAndNeverRemoves)
{
    BoneSprite* s = figure();
    ASSERT_TRUE(s);
    // A loop has no end to release at, so the request gives one warning box. The 200 frames that
    // follow are more than three cycles of 60, and the sprite must outlast them.
    s->SetAction("walk", false, true);
    ASSERT_EQ(zge::messageBoxHistory().size(), 1u);
    EXPECT_EQ(zge::messageBoxHistory()[0].text, "BoneSprite SetAction Warning");
    EXPECT_EQ(zge::messageBoxHistory()[0].title, "WAR");
    frames(200);
    EXPECT_EQ(s->getParent(), scene);
    EXPECT_TRUE(s->isComplate());

    // A later SetAction only rewrites the flag the running timer reads.
    BoneSprite* t = figure();
    t->SetAction("attack", true, true);
    t->SetAction("dead", true, false);
    // 60 frames run well past the 12 of attack, so a removal still tied to the first call would
    // have shown by now.
    frames(60);
    EXPECT_EQ(t->getParent(), scene);
}

TEST_F(BoneSpriteTest, DelayPauseAndResume)
{
    BoneSprite* s = figure();
    ASSERT_TRUE(s);
    s->SetAction("walk", false, false);
    s->SetDelay(500);
    EXPECT_FLOAT_EQ(s->spineNode()->getTimeScale(), 0.5f);
    // At half speed one second of engine time is 0.5 s of action, and 0.5 x 30 gives 15.
    frames(60);
    EXPECT_EQ(s->GetSequenceIndex(), 15);
    s->SetDelay(1000);
    // The count stays at 15 for the 30 paused frames. After resuming, 30 more frames add 15, so
    // the paused time is not made up.
    s->spx_pause();
    frames(30);
    EXPECT_EQ(s->GetSequenceIndex(), 15);
    s->spx_resume();
    frames(30);
    EXPECT_EQ(s->GetSequenceIndex(), 30);
}

TEST_F(BoneSpriteTest, SizesPositionsAndBareSprites)
{
    BoneSprite* plain = figure(0, 0);
    BoneSprite* sized = figure(150, 150);
    ASSERT_TRUE(plain && sized);
    // For a spine figure the content size is the width and height given at creation, not a measure
    // of the picture, so zeros stay zeros.
    EXPECT_EQ(plain->bone_getContentSize(), zge::Size(0, 0));
    EXPECT_EQ(sized->bone_getContentSize(), zge::Size(150, 150));
    plain->SetPosition(100, 40);
    // SetPosition counts y down from the top of the window while the node counts up from the
    // bottom, so 40 becomes the window height less 40.
    EXPECT_EQ(plain->getPosition(), zge::Vec2(100, zge::Director::getInstance()->getWinSize().height - 40));
    plain->SetVisible(false);
    EXPECT_FALSE(plain->IsVisible());

    // With no node behind it, the sprite reads as complete with zero frames and zero size, and
    // setting or pausing an action must do no harm. It joins no scene, so the test gives back the
    // reference from new itself.
    BareSprite* bare = new BareSprite();
    EXPECT_TRUE(bare->isComplate());
    EXPECT_EQ(bare->GetSequenceIndex(), 0);
    EXPECT_EQ(bare->getzongzhen(), 0);
    EXPECT_EQ(bare->bone_getContentSize(), zge::Size(0, 0));
    bare->SetAction("walk", true, false);
    bare->spx_pause();
    bare->release();
}

TEST_F(BoneSpriteTest, SharedDataAndFailedCreation)
{
    zge::SkeletonData* data = nullptr;
    readSpineSkeletonData(&data, "spineAnimate/figure.json", "spineAnimate/figure.atlas");
    ASSERT_TRUE(data);
    // The sprites borrow this data and do not take it over, which lets two of them share it and
    // leaves the delete at the end to the test.
    BoneSprite* a = BoneSprite::createSpriteSpineFromSkeletonData(data, 60, 200);
    BoneSprite* b = BoneSprite::createSpriteSpineFromSkeletonData(data, 0, 0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->spineNode()->skeletonData(), b->spineNode()->skeletonData());
    EXPECT_EQ(BoneSprite::createSpriteSpineFromSkeletonData(nullptr, 0, 0), nullptr);
    // A missing skeleton, a missing atlas and a missing armature file each end in a null sprite,
    // so callers have to check the result.
    EXPECT_EQ(BoneSprite::CreateSpriteSpine("spineAnimate/none.json", "spineAnimate/figure.atlas", 0, 0), nullptr);
    EXPECT_EQ(BoneSprite::CreateSpriteSpine("spineAnimate/figure.json", "spineAnimate/none.atlas", 0, 0), nullptr);
    EXPECT_EQ(BoneSprite::CreateSpriteExt("none.ExportJson", "none"), nullptr);
    delete data;
}

TEST_F(BoneSpriteTest, FiguresOfTheSameFilesShareTheirDataUntilAFileChanges)
{
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on side by side out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("zombie-spine-reuse-" + std::to_string(::getpid()));
    fs::create_directories(dir / "spineAnimate");
    const fs::path json = dir / "spineAnimate" / "rocket.json";
    fs::copy_file(kFixtures + "/spineAnimate/figure.json", json, fs::copy_options::overwrite_existing);
    fs::copy_file(kFixtures + "/spineAnimate/figure.atlas", dir / "spineAnimate" / "rocket.atlas",
                  fs::copy_options::overwrite_existing);
    // The atlas was copied unaltered under a new name, so the picture it refers to has to keep its
    // old one.
    fs::copy_file(kFixtures + "/spineAnimate/figure.png", dir / "spineAnimate" / "figure.png",
                  fs::copy_options::overwrite_existing);
    zge::FileUtils::instance().setResourceRoot(dir.string());
    auto make = [] {
        return BoneSprite::CreateSpriteSpine("spineAnimate/rocket.json", "spineAnimate/rocket.atlas", 0, 0);
    };

    BoneSprite* a = make();
    BoneSprite* b = make();
    ASSERT_TRUE(a && b);
    // This sprite is in no scene, so it needs a reference to live through the breaking and mending
    // of its file.
    a->retain();
    EXPECT_EQ(a->spineNode()->skeletonData(), b->spineNode()->skeletonData());

    // A broken file is refused with its log line, every time, and the figures made before keep theirs.
    {
        // The temporary stream closes at the end of the statement, so the broken text is on disk
        // before the next make reads it.
        std::ofstream(json) << "{ broken";
    }
    std::vector<std::string> lines;
    zge::setLogSink([&](zge::LogLevel, const std::string& s) { lines.push_back(s); });
    EXPECT_EQ(make(), nullptr);
    EXPECT_EQ(make(), nullptr);
    zge::setLogSink(nullptr);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_NE(a->spineNode()->skeletonData()->findAnimation("walk"), nullptr);

    // Mended (and so changed again), it is read afresh.
    {
        std::ifstream in(kFixtures + "/spineAnimate/figure.json");
        // The added newlines mean nothing to JSON but make the file longer than the first version,
        // so it is not simply the old file come back.
        std::ofstream(json) << in.rdbuf() << "\n\n";
    }
    BoneSprite* c = make();
    ASSERT_TRUE(c);
    // Sprite a is still alive and holds its old data, so that address can't have been reused and
    // unequal pointers do mean a new read.
    EXPECT_NE(c->spineNode()->skeletonData(), a->spineNode()->skeletonData());
    a->release();
    fs::remove_all(dir);
}

TEST_F(BoneSpriteTest, ArmaturePlaysOnceOrWithItsOwnLoop)
{
    BoneSprite* s = BoneSprite::CreateSpriteExt("fx_test.ExportJson", "fx_test");
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->armatureNode());
    EXPECT_EQ(s->spineNode(), nullptr);
    scene->addChild(s);
    s->SetDelay(1000);
    s->SetAction("pop", true, false);
    EXPECT_EQ(s->getzongzhen(), 8);
    // An armature's size follows its current frame, unlike the fixed size of a spine figure: 40 x
    // 20 at frame 0 and 60 x 30 at frame 4.
    EXPECT_EQ(s->bone_getContentSize(), zge::Size(40, 20));
    // An armature moves one action frame for each engine frame, where a spine figure moves half of
    // one.
    frames(4);
    EXPECT_EQ(s->GetSequenceIndex(), 4);
    EXPECT_EQ(s->bone_getContentSize(), zge::Size(60, 30));
    frames(10);
    // 14 frames have run, but a movement of 8 played once stops on its last index, 7, and counts
    // as complete.
    EXPECT_EQ(s->GetSequenceIndex(), 7);
    EXPECT_TRUE(s->isComplate());

    s->SetAction("spin", false, false); // the movement's own loop
    frames(20);
    // The new movement counts from 0 again and wraps at its length of 6, so 20 frames leave it at
    // 2. Three full cycles have passed and it still doesn't read as complete, unlike a looping
    // spine action.
    EXPECT_EQ(s->GetSequenceIndex(), 20 % 6);
    EXPECT_FALSE(s->isComplate());
    s->spx_pause();
    frames(3);
    EXPECT_EQ(s->GetSequenceIndex(), 20 % 6);
    s->spx_resume();

    BoneSprite* once = BoneSprite::CreateSpriteExt("fx_test.ExportJson", "fx_test");
    once->retain(); // keep it readable after it removes itself
    scene->addChild(once);
    once->SetAction("pop", true, true);
    // pop is 8 frames long, so it finishes and leaves the scene within these 8.
    frames(8);
    EXPECT_EQ(once->getParent(), nullptr);
    once->release();
}

TEST_F(BoneSpriteTest, PauseAndResumeSkipMissingSprites)
{
    BoneSprite* a = figure();
    BoneSprite* b = figure();
    a->SetAction("walk", false, false);
    b->SetAction("walk", false, false);
    // The nulls stand between and after the real sprites, so a loop that stopped at the first null
    // would leave b running.
    const std::vector<BoneSprite*> sprites{a, nullptr, b, nullptr};
    pauseSprites(sprites);
    frames(10);
    EXPECT_EQ(a->GetSequenceIndex(), 0);
    EXPECT_EQ(b->GetSequenceIndex(), 0);
    resumeSprites(sprites);
    frames(10);
    EXPECT_EQ(a->GetSequenceIndex(), 5);
    EXPECT_EQ(b->GetSequenceIndex(), 5);
}

TEST_F(BoneSpriteTest, CacheLoadersLogEachZombieAndLeaveMissingOnesNull)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("zombie-cache-" + std::to_string(::getpid()));
    fs::create_directories(dir / "spineAnimate");
    // The files laid out here decide each result. zombie has both its files, fat_zombie gets an
    // atlas but broken JSON, lady_zombie gets neither, and lion_pistol has no atlas of its own but
    // loads with the one named lion.
    for (const char* name : {"zombie", "armor_zombie", "stone", "lion_pistol"}) {
        fs::copy_file(kFixtures + "/spineAnimate/figure.json", dir / "spineAnimate" / (std::string(name) + ".json"),
                      fs::copy_options::overwrite_existing);
    }
    for (const char* name : {"zombie", "armor_zombie", "stone", "lion", "fat_zombie"})
        fs::copy_file(kFixtures + "/spineAnimate/figure.atlas", dir / "spineAnimate" / (std::string(name) + ".atlas"),
                      fs::copy_options::overwrite_existing);
    { std::ofstream(dir / "spineAnimate" / "fat_zombie.json") << "{ broken"; }
    zge::FileUtils::instance().setResourceRoot(dir.string());

    std::vector<std::string> lines;
    zge::setLogSink([&](zge::LogLevel, const std::string& s) { lines.push_back(s); });
    loadEnemyZombieSkeletonData();
    loadPlayerSkeletonData();
    zge::setLogSink(nullptr);

    EXPECT_TRUE(zombieSkeleton[0]);
    EXPECT_FALSE(zombieSkeleton[1]);
    EXPECT_TRUE(zombieSkeleton[9]);
    EXPECT_TRUE(zombieSkeleton[10]); // read as "armor_zombie"
    EXPECT_FALSE(zombieSkeleton[11]);
    EXPECT_TRUE(zombieAppearanceStoneSkeleton);
    EXPECT_FALSE(zombieAttackSkeleton);
    EXPECT_FALSE(playerTyantAttackEffectSkeleton);
    EXPECT_TRUE(playerSkeleton[0]);
    EXPECT_FALSE(playerSkeleton[1]);

    const std::string sep(51, '-');
    auto at = [&](const std::string& text) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    };
    int fat = at("spineAnimate/fat_zombie.json");
    // Greater than 0, not merely found, because the line before it is read as well.
    ASSERT_GT(fat, 0);
    ASSERT_LT(fat + 2, static_cast<int>(lines.size()));
    // A failed skeleton logs four lines in a row: separator, file name, error, separator.
    EXPECT_NE(lines[fat - 1].find(sep), std::string::npos);
    EXPECT_NE(lines[fat + 1].find("Invalid skeleton JSON"), std::string::npos);
    EXPECT_NE(lines[fat + 2].find(sep), std::string::npos);
    int plain = at("spineAnimate/zombie.json");
    ASSERT_GT(plain, 0);
    EXPECT_EQ(lines[plain + 1].find("Error"), std::string::npos) << lines[plain + 1]; // a loaded one is no failure
    int lady = at("spineAnimate/lady_zombie.json");
    ASSERT_GT(lady, 0);
    // The atlas error stands two lines ahead of the skeleton's name, so the atlas is read first.
    EXPECT_NE(lines[lady - 2].find("Error reading atlas file."), std::string::npos) << lines[lady - 2];
    EXPECT_NE(at("Assert failed: Error reading atlas file."), -1);
    int separators = 0;
    for (const auto& l : lines)
        separators += l.find(sep) != std::string::npos;
    // 24 is two separators for each of 12 blocks, matching the 12 zombie slots.
    EXPECT_EQ(separators, 24);
    fs::remove_all(dir);
}

TEST_F(BoneSpriteTest, CachesAreFilledOncePerProcess)
{
    zge::FileUtils::instance().setResourceRoot(std::string(ZOMBIE_SOURCE_DIR) + "/Resources");
    // An earlier test may have filled the caches from other files; with the flags cleared, the
    // next cover loads them again from Resources.
    isZombieSkeletonCache = false;
    isPlayerCache = false;
    zge::setLogSink([](zge::LogLevel, const std::string&) {});
    ASSERT_TRUE(LoginScene::scene()); // the cover fills the caches when it is created
    zge::setLogSink(nullptr);
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(zombieSkeleton[i]) << ZombieTable[i];
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(playerSkeleton[i]) << playerSkeletonDataJsonName[i];
    for (zge::SkeletonData* single : {zombieAttackSkeleton, zombieAppearanceStoneSkeleton, zombiePistolHitSkeleton,
                                      zombieStickHitSkeleton, zombieSwordHitSkeleton, zombieLaserHitSkeleton,
                                      playerTyantAttackEffectSkeleton})
        EXPECT_TRUE(single);
    EXPECT_TRUE(zombieSkeleton[10]->findAnimation("vertigo")); // kind 10 is the armoured zombie too
    // A second load would put newly read data in the slot, so the address is kept to compare after
    // the next cover.
    zge::SkeletonData* first = zombieSkeleton[0];
    ASSERT_TRUE(LoginScene::scene()); // a second cover scene reads nothing again
    EXPECT_EQ(zombieSkeleton[0], first);
    EXPECT_TRUE(isZombieSkeletonCache && isPlayerCache);
}
