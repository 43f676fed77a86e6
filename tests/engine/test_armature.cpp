/*
 * Checks how an armature animation turns elapsed time into a frame and its pictures, and how
 * armature data gets into the manager from text or from a file. An animation takes its data from
 * the manager, play() chooses a movement, and update() moves the position on at 60 frames a second
 * times the speed scale. The manager is shared by the whole process, so what one test loads is
 * still there for the next.
 */
#include "zge/ArmatureData.h"
#include "zge/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

using namespace zge;

namespace {

// burst shows a.png in frames 0 to 2 and b.png from frame 3 on. spin has no frames, which covers
// the empty case.
const char* kEffect = R"({
  "armature": "test_effect",
  "movements": [
    {"name": "burst", "length": 6, "loop": false, "frames": [
      {"frame": 0, "pictures": [{"image": "fx/a.png", "x": 0, "y": 0, "width": 20, "height": 10}]},
      {"frame": 3, "pictures": [{"image": "fx/b.png", "x": 5, "y": 0, "width": 40, "height": 20, "scale": 2}]}
    ]},
    {"name": "spin", "length": 4, "loop": true, "frames": []}
  ]
})";

const ArmatureData* effect()
{
    auto* mgr = ArmatureDataManager::getInstance();
    // Loading is skipped when an earlier test has done it. EXPECT is used because ASSERT cannot
    // leave a function that returns a value.
    if (!mgr->getArmatureData("test_effect")) {
        std::string error;
        EXPECT_TRUE(mgr->addArmatureFromText(kEffect, "test_effect.ExportJson", &error)) << error;
    }
    return mgr->getArmatureData("test_effect");
}

} // namespace

TEST(Armature, OnceStopsOnTheLastFrameAndCompletes)
{
    const ArmatureData* data = effect();
    ASSERT_TRUE(data);
    ArmatureAnimation anim(data);
    EXPECT_EQ(anim.getRawDuration(), 0);
    EXPECT_FALSE(anim.isComplete());
    anim.play("spin", -1, -1, 1, 0); // how the game plays once: loop argument 1, then no loop
    anim.setLoopType(ArmatureAnimation::LoopType::NoLoop);
    // This play replaces spin and starts burst at its frame 0.
    anim.play("burst", -1, -1, 1, 0);
    anim.setLoopType(ArmatureAnimation::LoopType::NoLoop);
    EXPECT_EQ(anim.getRawDuration(), 6);
    ASSERT_TRUE(anim.currentFrame());
    EXPECT_EQ(anim.currentFrame()->pictures[0].image, "fx/a.png");
    // 60 frames a second: 2.5 frames after 2.5/60 s.
    anim.update(2.5f / 60);
    // The index is the whole part of the position: 2.5 gives 2, and one frame later 3.5 gives 3,
    // where the picture changes.
    EXPECT_EQ(anim.getCurrentFrameIndex(), 2);
    anim.update(1.0f / 60);
    EXPECT_EQ(anim.getCurrentFrameIndex(), 3);
    EXPECT_EQ(anim.currentFrame()->pictures[0].image, "fx/b.png");
    EXPECT_FALSE(anim.isComplete());
    // The position would be 6.5, past the length of 6, so the index stays on 5, the last frame,
    // however much time follows.
    anim.update(3.0f / 60);
    EXPECT_TRUE(anim.isComplete());
    EXPECT_EQ(anim.getCurrentFrameIndex(), 5);
    anim.update(1.f);
    EXPECT_EQ(anim.getCurrentFrameIndex(), 5);

    // Scale 2 turns 40 x 20 into 80 x 40. The picture's x is its centre, so the left edge is 5 -
    // 40 = -35.
    ArmatureBounds b = armatureFrameBounds(anim.currentFrame());
    EXPECT_FLOAT_EQ(b.width, 80);
    EXPECT_FLOAT_EQ(b.height, 40);
    EXPECT_FLOAT_EQ(b.x, 5 - 40);
}

TEST(Armature, OwnLoopSettingSpeedAndPause)
{
    ArmatureAnimation anim(effect());
    // A loop argument of -1 keeps the movement's own setting, which is true for spin.
    anim.play("spin", -1, -1, -1, 0);
    EXPECT_TRUE(anim.isLooping());
    anim.setSpeedScale(0.5f);
    anim.update(10.0f / 60); // 5 frames at half speed: wraps past 4
    EXPECT_EQ(anim.getCurrentFrameIndex(), 1);
    EXPECT_FALSE(anim.isComplete());
    anim.pause();
    anim.update(1.f);
    EXPECT_EQ(anim.getCurrentFrameIndex(), 1);
    anim.resume();
    // Two frames at half speed add one: 5 + 1 = 6, which wraps to 2. The paused second added
    // nothing.
    anim.update(2.0f / 60);
    EXPECT_EQ(anim.getCurrentFrameIndex(), 2);
    EXPECT_EQ(armatureFrameBounds(anim.currentFrame()).width, 0); // no pictures at all

    anim.play("burst", -1, -1, -1, 0); // own setting: once
    EXPECT_FALSE(anim.isLooping());
    // An unknown name leaves the current movement in place.
    anim.play("missing");
    EXPECT_EQ(anim.currentMovement()->name, "burst");
}

TEST(Armature, EachFileIsReadOnceAndBadFilesAreRefused)
{
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / ("zombie-armature-" + std::to_string(::getpid()))).string();
    fs::create_directories(dir);
    { std::ofstream(dir + "/once_fx.ExportJson") << R"({"armature": "once_fx", "movements": [{"name": "m", "length": 3}]})"; }
    { std::ofstream(dir + "/broken_fx.ExportJson") << R"({"armature": "broken_fx", "movements": )"; }
    // The root is global, so it is kept here and put back at the end.
    std::string oldRoot = FileUtils::instance().resourceRoot();
    FileUtils::instance().setResourceRoot(dir);
    auto* mgr = ArmatureDataManager::getInstance();
    // The counter runs on through the manager's whole life, so only the difference is checked.
    int before = mgr->filesRead();
    EXPECT_TRUE(mgr->addArmatureFileInfo("once_fx.ExportJson"));
    EXPECT_TRUE(mgr->addArmatureFileInfo("once_fx.ExportJson"));
    EXPECT_EQ(mgr->filesRead(), before + 1);
    ASSERT_TRUE(mgr->getArmatureData("once_fx"));
    EXPECT_EQ(mgr->getArmatureData("once_fx")->movements[0].length, 3);
    // A file that breaks off half-way and one that does not exist are both refused, and the broken
    // one leaves no data behind.
    EXPECT_FALSE(mgr->addArmatureFileInfo("broken_fx.ExportJson"));
    EXPECT_FALSE(mgr->addArmatureFileInfo("absent_fx.ExportJson"));
    EXPECT_EQ(mgr->getArmatureData("broken_fx"), nullptr);
    FileUtils::instance().setResourceRoot(oldRoot);
    fs::remove_all(dir);
}
