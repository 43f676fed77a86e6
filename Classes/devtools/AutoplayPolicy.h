#ifndef ZOMBIE_DEVTOOLS_AUTOPLAYPOLICY_H
#define ZOMBIE_DEVTOOLS_AUTOPLAYPOLICY_H

// The bot's decisions, apart from the harness: what it sees of a battle (read from the `state`
// document's `battle` object) and what it does next. Pure, so that one seed gives one run.

#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace autoplay {

struct SeenEnemy {
    int kind = 0;
    double x = 0;
    int life = 0;
    bool attacking = false; ///< in its swing
    bool box = false;       ///< a treasure box or a barrier: a target, not a threat
};

struct SeenItem {
    int type = 0;
    double x = 0;
    bool landed = false;
};

struct SeenSlot {
    int weaponId = 0;
    bool loaded = false;
};

struct BattleView {
    double heroX = 0;
    int facing = 1;
    int life = 0;
    int maxLife = 1;
    int weaponId = 0;
    bool heroBusy = false; ///< dying, or the start sequence still holds him
    bool magazineEmpty = false;
    bool skillCharged = false;
    int gold = 0;
    std::vector<SeenSlot> slots;
    int slotCursor = 0;
    std::vector<SeenEnemy> enemies;
    std::vector<SeenItem> items;
    int taskType = -1;
    int taskParameter0 = 0;
    bool hasNpc = false;
    double npcX = 0;
    bool npcSettingBomb = false;
    int bombCharges = 0;
    bool hasHostage = false;
    double hostageX = 0;
    double mapLayerX = 0;
    bool noticeOpen = false;
};

/// A field of a `state` object, or the fallback where it is missing or of another type.
double num(const rapidjson::Value& v, const char* name, double fallback = 0);
int whole(const rapidjson::Value& v, const char* name, int fallback = 0);
bool flag(const rapidjson::Value& v, const char* name);

/// What the battle object of `state` shows; false when it is not a battle's.
bool readBattleView(const rapidjson::Value& battle, BattleView& out);

/// One step: keys held for some frames, or a wait.
struct Action {
    enum Kind { Wait, Walk, Attack, Skill, Reload, Switch, Close } kind = Wait;
    int direction = 0; ///< Walk: -1 left, 1 right; Attack: the side to face first (0 keeps it)
    int frames = 10;
    int shots = 1; ///< Attack: presses in a row, for a target far enough not to need a look between
};

/// What the bot remembers between steps: where it searched the map.
struct Memory {
    int sweep = 1;           ///< the demolition search's direction
    double lastLayerX = 0;   ///< the map's scroll at the previous search step
    int stuckSteps = 0;      ///< search steps the map did not scroll
    int retreat = 0;         ///< the side the last step backed off to, 0 for none
    double retreatFromX = 0; ///< where the hero and the map stood before it
    double retreatFromLayerX = 0;
    int blockedSide = 0;   ///< a side backing off to went nowhere (a wall, a stun)
    int blockedSteps = 0;  ///< steps that side stays ruled out
    bool cornered = false; ///< a backing off once went nowhere
    int skillWait = 0;     ///< steps before the skill key is tried again
    int switchWait = 0;    ///< steps before another weapon switch
    int switchedFrom = -1; ///< the weapon in hand before the last switch, -1 for none
    int reloadWait = 0;    ///< steps before another paid reload
};

Action decide(const BattleView& view, Memory& memory);

bool isMelee(int weaponId);
/// How far ahead the weapon hits, in window pixels.
double reachOf(int weaponId);

/// The action as harness command lines, in order.
std::vector<std::vector<std::string>> commandsOf(const Action& action);

} // namespace autoplay

#endif
