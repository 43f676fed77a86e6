/*
 * Feeds small JSON texts to AnimationCatalogue through one temporary file that is rewritten for
 * each case. Three layouts of the same data must give the same answers, and three unusable texts
 * must make load return false and leave a message.
 */
#include "present/AnimationCatalogue.h"
#include "support/GameTestSupport.h"

#include <gtest/gtest.h>

using testsupport::TempDir;

TEST(AnimationCatalogue, ReadsListAndMapShapes)
{
    TempDir dir("catalogue");
    struct Case {
        const char* name;
        const char* json;
    } cases[] = {
        {"list of skeletons, list of actions",
         R"({"skeletons": [{"name": "zombie", "actions": [{"name": "move", "frames": 24}, ["attack", 30]]}]})"},
        {"map of skeletons, map of actions",
         R"({"skeletons": {"zombie": {"actions": {"move": 24, "attack": {"frames": 30}}}}})"},
        {"bare map", R"({"zombie": {"move": 24, "attack": 30}})"},
    };
    for (const auto& c : cases) {
        dir.write("animations.json", c.json);
        // A fresh catalogue for each case, so an answer can't be left over from the layout loaded
        // before.
        AnimationCatalogue cat;
        std::string error;
        ASSERT_TRUE(cat.load((dir.path() / "animations.json").string(), &error)) << c.name << ": " << error;
        EXPECT_TRUE(cat.hasSkeleton("zombie")) << c.name;
        EXPECT_EQ(cat.length("zombie", "move"), 24) << c.name;
        EXPECT_EQ(cat.length("zombie", "attack"), 30) << c.name;
        EXPECT_FALSE(cat.length("zombie", "fly").has_value()) << c.name;
        EXPECT_FALSE(cat.length("dog", "move").has_value()) << c.name;
    }
    // Empty text, a cut-off array and a well-formed document without a skeleton: valid JSON alone
    // is not enough.
    for (const char* bad : {"", "[1, 2", R"({"skeletons": []})"}) {
        dir.write("animations.json", bad);
        AnimationCatalogue cat;
        std::string error;
        EXPECT_FALSE(cat.load((dir.path() / "animations.json").string(), &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}
