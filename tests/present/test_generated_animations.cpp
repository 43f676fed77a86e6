// Every skeleton and armature of the animation catalogue loads from Resources/ with every action the
// game plays, each exactly as many frames long as the catalogue says.
#include "present/BoneSprite.h"
#include "present/MusicInterface.h"

#include "zge/ArmatureData.h"
#include "zge/FileUtils.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// Points the resource root at Resources/ for the length of one test and puts the old root back on
// leaving scope, also when an ASSERT returns early. Member initialisers run before the
// constructor's body, so old is read before the root changes.
struct ResourcesRoot {
    std::string old = zge::FileUtils::instance().resourceRoot();
    ResourcesRoot() { zge::FileUtils::instance().setResourceRoot(std::string(ZOMBIE_SOURCE_DIR) + "/Resources"); }
    ~ResourcesRoot() { zge::FileUtils::instance().setResourceRoot(old); }
};

// A missing or malformed catalogue is reported here but a document is still returned, since
// gtest's ASSERT macros need a void function. Callers must therefore check its shape before
// indexing it.
rapidjson::Document catalogue()
{
    rapidjson::Document doc;
    auto text = zge::FileUtils::readPath(std::string(ZOMBIE_SOURCE_DIR) + "/tools/catalogue/animations.json");
    EXPECT_TRUE(text);
    if (text)
        doc.Parse(text->c_str());
    EXPECT_TRUE(doc.IsObject());
    return doc;
}

} // namespace

TEST(GeneratedAnimations, EverySkeletonHasEveryActionWithItsFrameCount)
{
    ResourcesRoot root;
    rapidjson::Document doc = catalogue();
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("skeletons"));
    int checked = 0;
    for (const auto& entry : doc["skeletons"].GetArray()) {
        std::string file = entry["file"].GetString();
        std::string atlas = entry["atlas"].GetString();
        zge::SkeletonData* data = nullptr;
        std::string error;
        readSpineSkeletonData(&data, (file + ".json").c_str(), (atlas + ".atlas").c_str(), &error);
        // The reader hands over a raw pointer; owning it at once frees it on each pass and when an
        // ASSERT leaves the test.
        std::unique_ptr<zge::SkeletonData> owned(data);
        ASSERT_TRUE(data) << file << ": " << error;
        // A skeleton whose slots all lack an attachment in the setup would load without error and
        // yet show nothing.
        bool drawsSomething = false;
        for (size_t i = 0; i < data->slots().size(); ++i)
            drawsSomething |= !data->slots()[i].attachment.empty();
        EXPECT_TRUE(drawsSomething) << file;
        for (const auto& action : entry["actions"].GetArray()) {
            std::string name = action["name"].GetString();
            const zge::SkeletonAnimationData* anim = data->findAnimation(name);
            ASSERT_TRUE(anim) << file << " lacks " << name;
            // The duration is in seconds at 30 frames each, and the cast drops the fraction: 1.0 s
            // gives 30, and so does 1.02 s, which is 30.6.
            EXPECT_EQ(static_cast<int>(anim->duration * 30.0), action["frames"].GetInt()) << file << " " << name;
            ++checked;
        }
    }
    // Without a floor, a nearly empty catalogue would pass, as the loops would have little to
    // check.
    EXPECT_GT(checked, 2000);
}

TEST(GeneratedAnimations, EveryArmatureHasEveryMovement)
{
    ResourcesRoot root;
    rapidjson::Document doc = catalogue();
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("armatures"));
    auto* manager = zge::ArmatureDataManager::getInstance();
    for (const auto& entry : doc["armatures"].GetArray()) {
        std::string file = entry["file"].GetString();
        // The file has to be registered first, because the lookup below goes by the armature's
        // name and not by its file.
        ASSERT_TRUE(manager->addArmatureFileInfo(file)) << file;
        const zge::ArmatureData* data = manager->getArmatureData(entry["name"].GetString());
        ASSERT_TRUE(data) << file;
        for (const auto& action : entry["actions"].GetArray()) {
            const zge::ArmatureMovement* m = data->findMovement(action["name"].GetString());
            ASSERT_TRUE(m) << file << " " << action["name"].GetString();
            // Movement lengths are already in frames, so nothing is converted from seconds here.
            EXPECT_EQ(m->length, action["frames"].GetInt());
        }
    }
}

// Figures and sounds that the game's code names by a fixed path: each must be one the catalogue
// generates (skeleton or atlas, armature) or a shipped sound, so no screen asks for a file that the
// content check never looks at.
TEST(GeneratedAnimations, EveryFigureAndSoundTheCodeNamesIsGenerated)
{
    rapidjson::Document doc = catalogue();
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("skeletons") && doc.HasMember("armatures"));
    // Skeleton and atlas names share one set, because the pattern below drops the extension that
    // would tell them apart.
    std::set<std::string> skeletons, armatures;
    for (const auto& entry : doc["skeletons"].GetArray()) {
        skeletons.insert(entry["file"].GetString());
        skeletons.insert(entry["atlas"].GetString());
    }
    for (const auto& entry : doc["armatures"].GetArray())
        armatures.insert(entry["file"].GetString());
    const std::vector<std::string>& sounds = MusicInterface::soundFiles();

    // The patterns match whole string literals, quotes included, so a path joined from pieces at
    // run time is not seen. "spineAnimate/zombie.json" is captured as spineAnimate/zombie, while
    // the other two patterns keep the extension, as their lists do.
    const std::regex skeletonPath(R"re("((?:spineAnimate|uiSpine|startUpSpine)/[A-Za-z0-9_]+)\.(?:json|atlas)")re");
    const std::regex armaturePath(R"re("([A-Za-z0-9_]+\.ExportJson)")re");
    const std::regex soundPath(R"re("(AndroidSound/[A-Za-z0-9_]+\.OGG)")re");
    int named = 0;
    for (const auto& f : std::filesystem::recursive_directory_iterator(std::string(ZOMBIE_SOURCE_DIR) + "/Classes")) {
        if (f.path().extension() != ".cpp" && f.path().extension() != ".h")
            continue;
        std::ifstream in(f.path());
        std::stringstream text;
        text << in.rdbuf();
        // The regex iterators point into this string, so it has to be a named object that outlives
        // them and not the temporary from str().
        const std::string src = text.str();
        const std::string where = f.path().filename().string();
        // Takes any container, since the figures are in sets and the sounds in a vector; named
        // counts each match, known or not.
        auto each = [&](const std::regex& re, const auto& known) {
            for (std::sregex_iterator m(src.begin(), src.end(), re), end; m != end; ++m, ++named) {
                std::string name = (*m)[1];
                EXPECT_TRUE(std::find(known.begin(), known.end(), name) != known.end()) << where << " names " << name;
            }
        };
        each(skeletonPath, skeletons);
        each(armaturePath, armatures);
        each(soundPath, sounds);
    }
    // Patterns that no longer match anything would otherwise let the test pass without a single
    // check.
    EXPECT_GT(named, 30);
}
