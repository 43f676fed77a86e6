// The "frames" content check: every sprite frame and picture file the game names must be shipped. A
// missing frame draws nothing (or a magenta square) and only shows up on the screen that needs it, so
// the check loads every atlas the way the game does and looks each name up in the sprite-frame cache.
//
// Literal names in the C++ code are checked by tests/cli/support/frame_literals.py, which can see the
// sources; this check covers what the code builds from tables and what the content itself names.

#include "devtools/ContentCheck.h"
#include "data/GameDataTables.h"
#include "data/ReadString.h"

#include "zge/FileUtils.h"
#include "zge/PropertyList.h"
#include "zge/SpriteFrame.h"
#include "zge/UILayoutModel.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kTextFile = "DataJson/userData.json";
// Texts that name a picture of the daily-gift dialog, read from this folder.
const char* const kTextPictureFolder = "UIStudio/image/";
const char* const kTextPictureKeys[] = {"award_pic0", "award_pic1", "award_pic2", "pic_award_title0"};

std::string dirOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool shipped(const ContentCheckContext& ctx, const std::string& file)
{
    std::error_code ec;
    return fs::is_regular_file(fs::path(ctx.resourceRoot()) / file, ec);
}

std::vector<std::string> plistFiles(const ContentCheckContext& ctx)
{
    std::vector<std::string> out;
    const fs::path root(ctx.resourceRoot());
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".plist")
            out.push_back(it->path().lexically_relative(root).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

void collectFramePictures(const zge::UIWidgetDesc& w, std::vector<std::string>& out)
{
    for (const zge::UIPicture* p : {&w.backgroundImage, &w.normal, &w.pressed, &w.disabled, &w.image})
        if (p->source == zge::UIPicture::Source::Frame)
            out.push_back(p->name);
    for (const auto& c : w.children)
        collectFramePictures(c, out);
}

/// Loads every atlas under the resources into the sprite-frame cache; returns the plists it added, so
/// the check leaves the cache as it found it.
std::vector<std::string> loadAtlases(ContentCheckContext& ctx)
{
    auto& cache = zge::SpriteFrameCache::instance();
    std::vector<std::string> added;
    for (const std::string& plist : plistFiles(ctx)) {
        auto root = zge::loadPlistResource(plist);
        if (!root || !root->isDict()) {
            ctx.problem(plist, "", "", "property list does not parse");
            continue;
        }
        const zge::PlistValue& frames = (*root)["frames"];
        if (!frames.isDict()) {
            // A particle file: its texture must be there too.
            const std::string& texture = (*root)["textureFileName"].asString();
            if (!texture.empty() && !shipped(ctx, dirOf(plist) + texture))
                ctx.problem(plist, "", texture, "particle texture is missing");
            continue;
        }
        const std::string& named = (*root)["metadata"]["textureFileName"].asString();
        const std::string texture = named.empty() ? plist.substr(0, plist.size() - 6) + ".png" : dirOf(plist) + named;
        if (!shipped(ctx, texture))
            ctx.problem(plist, "", texture, "atlas texture is missing");
        if (!cache.isPlistLoaded(plist)) {
            if (!cache.addSpriteFramesWithFile(plist)) {
                ctx.problem(plist, "", "", "atlas does not load");
                continue;
            }
            added.push_back(plist);
        }
        // Screens that load different atlases share a few frames (back.png, money.png), so a name in
        // two atlases is fine; one the cache cannot read is not.
        for (const auto& kv : frames.entries())
            if (!cache.findSpriteFrame(kv.first))
                ctx.problem(plist, "", kv.first, "frame does not read");
    }
    return added;
}

void checkFrames(ContentCheckContext& ctx)
{
    auto& cache = zge::SpriteFrameCache::instance();
    const std::vector<std::string> added = loadAtlases(ctx);
    auto isFrame = [&](const std::string& name) { return !name.empty() && cache.findSpriteFrame(name) != nullptr; };

    // Weapon icons, by the weapon and the upgrade tier the saved level gives (battle HUD and shop).
    for (int i = 0; i < WEAPON_COUNT * 3; ++i)
        if (!isFrame(WeaponTable[i]))
            ctx.problem("code", "WeaponTable", WeaponTable[i],
                        "frame of weapon " + std::to_string(i / 3) + " tier " + std::to_string(i % 3) +
                            " is in no shipped atlas");

    // Texts that name a picture file (the daily gift's marks and title).
    for (const char* key : kTextPictureKeys) {
        if (!ctx.texts().hasKey(key))
            continue;  // reported by the texts check
        const std::string name = ctx.texts().parse(key);
        if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
            continue;  // reported by the texts check
        if (!shipped(ctx, kTextPictureFolder + name))
            ctx.problem(kTextFile, "picture", key, std::string(kTextPictureFolder) + name + " is missing");
    }

    // Pictures a layout takes from a sprite frame (its picture files are the "layouts" check's).
    const fs::path folder = fs::path(ctx.resourceRoot()) / "UIStudio";
    std::vector<fs::path> layouts;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json")
            layouts.push_back(entry.path());
    std::sort(layouts.begin(), layouts.end());
    for (const fs::path& path : layouts) {
        const std::string name = "UIStudio/" + path.filename().string();
        auto text = zge::FileUtils::readPath(path.string());
        if (!text)
            continue;
        bool ok = false;
        zge::UILayoutDesc layout = zge::parseUILayout(*text, name, &ok);
        if (!ok)
            continue;  // reported by the layouts check
        std::vector<std::string> pictures;
        collectFramePictures(layout.root, pictures);
        for (const std::string& p : pictures)
            if (!isFrame(p))
                ctx.problem(name, "", p, "frame is in no shipped atlas");
    }

    for (const std::string& plist : added)
        cache.removeSpriteFramesFromFile(plist);
}

ContentCheckRegistrar framesCheck("frames", 62, checkFrames);

} // namespace
