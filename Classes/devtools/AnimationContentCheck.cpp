// Content check of the animated figures and sounds: every skeleton and armature of the animation
// catalogue exists, loads, and has every action at exactly the catalogue's length with its marked
// frames inside it; every sound the game plays exists.
#include "devtools/ContentCheck.h"
#include "present/MusicInterface.h"

#include "zge/ArmatureData.h"
#include "zge/FileUtils.h"
#include "zge/Skeleton.h"

#include <rapidjson/document.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
// Joined to the resource root through "..", so the catalogue sits beside the resource folder, not
// inside it. Problems with the catalogue itself are filed under this relative path.
const char* const kCatalogueFile = "tools/catalogue/animations.json";

// Takes a name relative to the resource root, as the catalogue writes it. Callers test the
// optional and report an empty one as a missing file.
std::optional<std::string> readResource(const ContentCheckContext& ctx, const std::string& name)
{
    return zge::FileUtils::readPath((fs::path(ctx.resourceRoot()) / name).string());
}

// Goes from atlas to skeleton to actions. A failure in the first two ends the entry, since the
// next stage needs the result; a missing action only moves on to the next one. The caller passes
// the same `atlases` for all entries, so skeletons that share an atlas parse it once.
void checkSkeleton(ContentCheckContext& ctx, const rapidjson::Value& entry,
                   std::map<std::string, std::shared_ptr<zge::SkeletonAtlas>>& atlases)
{
    if (!entry.HasMember("file") || !entry["file"].IsString() || !entry.HasMember("atlas") || !entry["atlas"].IsString())
        return;
    std::string file = std::string(entry["file"].GetString()) + ".json";
    std::string atlasFile = std::string(entry["atlas"].GetString()) + ".atlas";
    // The lookup inserts a null pointer for an atlas not seen before, and the reference lets the
    // parse below fill the cache in place. A failed read or parse leaves it null, so the next
    // skeleton naming that atlas tries again and files the problem again.
    auto& atlas = atlases[atlasFile];
    if (!atlas) {
        auto text = readResource(ctx, atlasFile);
        if (!text) {
            ctx.problem(atlasFile, "", "", "atlas is missing");
            return;
        }
        std::string error;
        size_t slash = atlasFile.rfind('/');
        // The parser gets the atlas's own folder: "a/b.atlas" gives "a", a name without a slash
        // gives "". The page check below joins page.file straight to the resource root, so
        // page.file must already carry that folder.
        atlas = zge::SkeletonAtlas::parse(*text, slash == std::string::npos ? "" : atlasFile.substr(0, slash), &error);
        if (!atlas) {
            ctx.problem(atlasFile, "", "", error);
            return;
        }
        // Inside the first-use branch, so a lost picture is reported once per atlas and not once
        // per skeleton. It does not stop the skeleton from being checked.
        for (const auto& page : atlas->pages())
            if (!fs::exists(fs::path(ctx.resourceRoot()) / page.file))
                ctx.problem(atlasFile, "", page.name, "atlas page picture is missing");
    }
    auto text = readResource(ctx, file);
    if (!text) {
        ctx.problem(file, "", "", "skeleton is missing");
        return;
    }
    zge::SkeletonJson json(atlas);
    auto data = json.readSkeletonData(*text);
    if (!data) {
        ctx.problem(file, "", "", "skeleton does not load: " + json.error());
        return;
    }
    if (!entry.HasMember("actions") || !entry["actions"].IsArray())
        return;
    for (const auto& action : entry["actions"].GetArray()) {
        if (!action.IsObject() || !action.HasMember("name") || !action["name"].IsString())
            continue;
        std::string name = action["name"].GetString();
        const zge::SkeletonAnimationData* anim = data->findAnimation(name);
        if (!anim) {
            ctx.problem(file, "", name, "action is missing");
            continue;
        }
        // Seconds become frames at 30 a second with the fraction cut off, not rounded: 1.5 s gives
        // 45, and 1.99 s gives 59. The catalogue's "frames" must be counted the same way to match.
        int frames = static_cast<int>(anim->duration * 30.0);
        if (action.HasMember("frames") && action["frames"].IsInt() && action["frames"].GetInt() != frames)
            ctx.problem(file, "", name,
                        "action lasts " + std::to_string(frames) + " frames, the catalogue says " +
                            std::to_string(action["frames"].GetInt()));
        // Marks are held against the length measured from the skeleton, not the catalogue's
        // figure. Frames count from 0, so in a 45-frame action 44 is the last valid mark and 45 is
        // reported.
        if (action.HasMember("marks") && action["marks"].IsObject())
            for (const auto& mark : action["marks"].GetObject())
                if (mark.value.IsInt() && (mark.value.GetInt() < 0 || mark.value.GetInt() >= frames))
                    ctx.problem(file, "", name,
                                std::string(mark.name.GetString()) + " frame " + std::to_string(mark.value.GetInt()) +
                                    " lies outside the action's " + std::to_string(frames) + " frames");
    }
}

// Here "file" is the complete name, extension included, whereas a skeleton entry has ".json" added
// to it.
void checkArmature(ContentCheckContext& ctx, const rapidjson::Value& entry)
{
    if (!entry.HasMember("file") || !entry["file"].IsString() || !entry.HasMember("name") || !entry["name"].IsString())
        return;
    std::string file = entry["file"].GetString();
    auto text = readResource(ctx, file);
    if (!text) {
        ctx.problem(file, "", "", "armature is missing");
        return;
    }
    std::string error;
    auto* manager = zge::ArmatureDataManager::getInstance();
    // Loading goes through the manager's shared instance, and the armature is then fetched from it
    // by its own name, not by file name.
    if (!manager->addArmatureFromText(*text, file, &error)) {
        ctx.problem(file, "", "", "armature does not load: " + error);
        return;
    }
    const zge::ArmatureData* data = manager->getArmatureData(entry["name"].GetString());
    if (!data) {
        ctx.problem(file, "", entry["name"].GetString(), "file holds no armature of that name");
        return;
    }
    // Covers every movement of the armature, also those the catalogue does not list. A missing
    // picture is reported for each frame that uses it.
    for (const auto& m : data->movements)
        for (const auto& f : m.frames)
            for (const auto& p : f.pictures)
                if (!fs::exists(fs::path(ctx.resourceRoot()) / p.image))
                    ctx.problem(file, "", m.name, "picture " + p.image + " is missing");
    if (!entry.HasMember("actions") || !entry["actions"].IsArray())
        return;
    for (const auto& action : entry["actions"].GetArray()) {
        if (!action.IsObject() || !action.HasMember("name") || !action["name"].IsString())
            continue;
        // A movement's length is compared as it stands, without the conversion from seconds that
        // skeleton actions need.
        const zge::ArmatureMovement* m = data->findMovement(action["name"].GetString());
        if (!m)
            ctx.problem(file, "", action["name"].GetString(), "movement is missing");
        else if (action.HasMember("frames") && action["frames"].IsInt() && action["frames"].GetInt() != m->length)
            ctx.problem(file, "", m->name, "movement lasts " + std::to_string(m->length) + " frames, the catalogue says " +
                                               std::to_string(action["frames"].GetInt()));
    }
}

// A catalogue that is missing or does not parse is itself a problem, so the check cannot pass for
// want of anything to compare.
void checkAnimations(ContentCheckContext& ctx)
{
    auto text = zge::FileUtils::readPath((fs::path(ctx.resourceRoot()) / ".." / kCatalogueFile).string());
    if (!text) {
        ctx.problem(kCatalogueFile, "", "", "animation catalogue is missing; skeleton files not checked");
        return;
    }
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text->c_str(), text->size()); // no recursion on deep nesting
    if (doc.HasParseError() || !doc.IsObject()) {
        ctx.problem(kCatalogueFile, "", "", "animation catalogue does not parse; skeleton files not checked");
        return;
    }
    std::map<std::string, std::shared_ptr<zge::SkeletonAtlas>> atlases;
    if (doc.HasMember("skeletons") && doc["skeletons"].IsArray())
        for (const auto& entry : doc["skeletons"].GetArray())
            if (entry.IsObject())
                checkSkeleton(ctx, entry, atlases);
    if (doc.HasMember("armatures") && doc["armatures"].IsArray())
        for (const auto& entry : doc["armatures"].GetArray())
            if (entry.IsObject())
                checkArmature(ctx, entry);
}

void checkSounds(ContentCheckContext& ctx)
{
    // Only existence is tested; the sound is neither opened nor decoded.
    for (const auto& file : MusicInterface::soundFiles())
        if (!fs::exists(fs::path(ctx.resourceRoot()) / file))
            ctx.problem(file, "", "", "sound is missing");
}

// Namespace-scope objects are constructed during static initialization, so nothing in this file
// calls the two checks by name.
ContentCheckRegistrar animationsCheck("skeleton-files", 80, checkAnimations);
ContentCheckRegistrar soundsCheck("sounds", 81, checkSounds);

} // namespace
