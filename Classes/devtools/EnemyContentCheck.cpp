// Content check of the figures around the enemies: their timers wait for frame numbers, so an
// action that is missing or too short leaves a zombie stuck in its skill, a spark on screen or a box
// that never opens.
#include "devtools/ContentCheck.h"
#include "data/GameDataTables.h"
#include "present/AnimationCatalogue.h"

#include "data/ELuna.h"

#include <string>

namespace {

// Compares the animation catalogue with the frame counts that enemy code waits for. Fixed names
// for stones, sparks, boxes and barriers go straight to one length test, while skill names are
// first read from the doll table's rows and then take the same test. Findings are reported through
// the context, so one bad action does not stop the rest.
const char* const kCatalogue = "tools/catalogue/animations.json";
const char* const kDollFile = "lua/enemy_doll.lua";

/// `action` of `skeleton` must exist with at least `minFrames` frames.
void need(ContentCheckContext& ctx, const std::string& skeleton, const std::string& action, int minFrames,
          const std::string& why)
{
    // The length is empty when the action is unknown, so it is dereferenced only in the second
    // branch. A minimum of 1 rejects a missing action and one with zero frames.
    auto len = ctx.catalogue()->length(skeleton, action);
    if (!len)
        ctx.problem(kCatalogue, skeleton, action, "is missing (" + why + ")");
    else if (*len < minFrames)
        ctx.problem(kCatalogue, skeleton, action,
                    std::to_string(*len) + " frames, needs at least " + std::to_string(minFrames) + " (" + why + ")");
}

void checkEnemyFigures(ContentCheckContext& ctx)
{
    // This must come first, because the code below dereferences the catalogue without testing it
    // again.
    if (!ctx.catalogue())
        return;
    need(ctx, "stone", "stone_l", 1, "ground appearance of the large zombies");
    need(ctx, "stone", "stone_s", 1, "ground appearance");
    struct Spark {
        const char* skeleton;
        const char* action;
        int hiddenFrom;
    } sparks[] = {{"pistol_hit", "pistol_hit", 4},
                  {"sword_hit_03", "sword_hit", 4},
                  {"laser_hit", "laser_hit", 8},
                  {"stick_hit_05", "stick_hit", 2}};
    for (const Spark& s : sparks) {
        need(ctx, s.skeleton, "black", 1, "hidden spark");
        // Frames count from 0, so hiding at frame 4 takes at least 5 frames; with 4 the last one
        // is frame 3.
        need(ctx, s.skeleton, s.action, s.hiddenFrom + 1, "a spark is hidden once it reaches that frame");
    }
    for (const char* box : {"item_box_wood_appearance", "item_box_iron_appearance", "item_bomb_box_appearance"}) {
        need(ctx, box, "appearance", 1, "a box comes in with it");
        need(ctx, box, "stand", 1, "played after the appearance");
        need(ctx, box, "dead", 4, "a box opens three frames before the end of it");
    }
    for (const char* a : {"1st_stand", "2st_stand", "3st_stand", "stand"})
        need(ctx, "road_barrier", a, 1, "a barrier stands by its life section");

    // Skills: the lady calls past frame 27, the others at the frame before the last.
    const auto skillRows = [&](int kind, int minFrames, const char* why) {
        const std::string name = ZombieTable[kind];
        auto t = ctx.table(kDollFile, name);
        if (!t)
            return;
        // Kind 10 borrows the armor_zombie skeleton only when the catalogue has none under its own
        // name; the table rows are still looked up by its own name.
        const std::string skeleton = kind == 10 && !ctx.catalogue()->hasSkeleton(name) ? "armor_zombie" : name;
        for (int r = 1; r <= 3; ++r) {
            auto row = ctx.row(kDollFile, name, *t, r);
            // The order matters: the row is tested before it is dereferenced, and the text is read
            // only once the field has passed as a string.
            if (row && ctx.field(kDollFile, name + "[" + std::to_string(r) + "]", *row, "skill0", FieldKind::String))
                need(ctx, skeleton, ctx.text(*row, "skill0"), minFrames, why);
        }
    };
    // Frame 28 is the 29th when counting from 0, hence 29.
    skillRows(2, 29, "the lady calls from frame 28 on");
    skillRows(4, 3, "the nurse heals at the frame before the last");
    skillRows(9, 3, "the armor zombie calls at the frame before the last");
    skillRows(10, 3, "the armor zombie calls at the frame before the last");
    for (int kind = 0; kind < ZOMBIE_KIND_COUNT; ++kind) {
        const std::string name = kind == 10 ? "armor_zombie" : ZombieTable[kind];
        // A kind whose skeleton is not in the catalogue is skipped without a report here.
        if (!ctx.catalogue()->hasSkeleton(name))
            continue;
        need(ctx, name, "appearance_air", 1, "called-up zombies come with it");
    }
}

// Nothing here calls the check directly; constructing this object at static initialisation hands
// it over.
ContentCheckRegistrar enemyFiguresCheck("enemy-figures", 32, checkEnemyFigures);

} // namespace
