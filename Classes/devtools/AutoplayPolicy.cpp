/*
 * Turns one snapshot of the battle into the bot's next move, and that move into harness commands.
 * readBattleView copies the state's JSON into a BattleView, decide picks one Action from it, and
 * commandsOf spells the action out as keys, taps and frames to run. decide is a list of rules in
 * order of urgency, and the first that fits returns. What must last between steps lives in the
 * caller's Memory, so the same Memory has to go through the whole battle. Its counters count calls
 * of decide, not frames.
 */
#include "devtools/AutoplayPolicy.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace autoplay {

namespace {

constexpr int kTaskEscort = 7;
constexpr int kTaskDemolition = 9;
constexpr int kTaskDistance = 10;
constexpr int kTaskHostage = 11;
constexpr int kItemBomb = 21;
constexpr double kWindowWidth = 960;
// A zombie this close is about to land its blow.
constexpr double kDanger = 170;
// Items are worth a detour only while nothing comes within this distance.
constexpr double kSafeForItems = 260;

// Null for a missing name and also when `v` is no object, so the readers below can be used on
// absent or mistyped parts of the state.
const rapidjson::Value* member(const rapidjson::Value& v, const char* name)
{
    if (!v.IsObject())
        return nullptr;
    auto it = v.FindMember(name);
    return it == v.MemberEnd() ? nullptr : &it->value;
}

// With `boxes` set, zombies still compete: the result is a box only when no zombie is nearer.
// decide relies on this and tests the result's `box` before shooting at it.
const SeenEnemy* nearestThreat(const BattleView& v, double from, bool boxes)
{
    const SeenEnemy* best = nullptr;
    for (const SeenEnemy& e : v.enemies)
        if ((boxes || !e.box) && (!best || std::fabs(e.x - from) < std::fabs(best->x - from)))
            best = &e;
    return best;
}

// An equal x counts as right, so the result is never 0 and can be used as a factor.
int sideOf(double x, double from) { return x >= from ? 1 : -1; }

// The spare slot (1-3) holding a loaded weapon that fits, or 0.
int spareSlot(const BattleView& v, bool wantMelee)
{
    // Starts at 1 because 0 is the "none" answer. The index is returned as the slot number, so
    // v.slots must keep the order of the state's list.
    for (size_t i = 1; i < v.slots.size() && i < 4; ++i)
        if (v.slots[i].loaded && v.slots[i].weaponId >= 0 && isMelee(v.slots[i].weaponId) == wantMelee &&
            v.slots[i].weaponId != v.weaponId)
            return static_cast<int>(i);
    return 0;
}

Action walk(int direction, int frames)
{
    Action a;
    a.kind = Action::Walk;
    a.direction = direction;
    a.frames = frames;
    return a;
}

Action wait(int frames)
{
    Action a;
    a.frames = frames;
    return a;
}

// Where the task wants the hero, or NAN to hold his place.
double goalOf(const BattleView& v, Memory& m)
{
    if (v.taskType == kTaskDistance)
        return v.heroX + (v.taskParameter0 > 0 ? 200 : -200);
    if (v.taskType == kTaskEscort && v.hasNpc) {
        // The hero leads the escort by up to 150 pixels. Walking right with the escort at 400, a
        // hero at 500 gives -100 and goes on to 700; at 560 it gives -160 and he holds his place.
        const int way = v.taskParameter0 >= 0 ? 1 : -1;
        return (v.npcX - v.heroX) * way > -150 ? v.heroX + 200 * way : NAN;
    }
    if (v.taskType == kTaskHostage && v.hasHostage)
        return v.hostageX;
    if (v.taskType == kTaskDemolition) {
        for (const SeenItem& item : v.items)
            if (item.type == kItemBomb)
                return item.x;
        // A charge in hand and the soldier idle: no free point is in sight, so scroll the map on.
        if (v.bombCharges > 0 && !v.npcSettingBomb) {
            // Only steps that get as far as asking for a goal are counted, so fighting does not
            // look like being stuck. The thirteenth such step in a row with the map layer still
            // turns the sweep round.
            if (std::fabs(v.mapLayerX - m.lastLayerX) < 1)
                ++m.stuckSteps;
            else
                m.stuckSteps = 0;
            m.lastLayerX = v.mapLayerX;
            if (m.stuckSteps > 12) {
                m.sweep = -m.sweep;
                m.stuckSteps = 0;
            }
            return v.heroX + 200 * m.sweep;
        }
    }
    // Reached by the other tasks, and by those above when their target is absent: the nearest
    // landed item, or NAN when there is none. Items still in the air are ignored.
    double best = NAN;
    for (const SeenItem& item : v.items)
        if (item.landed && (std::isnan(best) || std::fabs(item.x - v.heroX) < std::fabs(best - v.heroX)))
            best = item.x;
    return best;
}

} // namespace

// The fallback covers a missing name, a value that is no number and a `v` that is no object alike.
double num(const rapidjson::Value& v, const char* name, double fallback)
{
    const rapidjson::Value* m = member(v, name);
    return m && m->IsNumber() ? m->GetDouble() : fallback;
}

// Cuts the fraction toward zero: 3.9 gives 3 and -0.5 gives 0.
int whole(const rapidjson::Value& v, const char* name, int fallback)
{
    return static_cast<int>(num(v, name, fallback));
}

// Only a JSON true counts; a number such as 1 reads as false.
bool flag(const rapidjson::Value& v, const char* name)
{
    const rapidjson::Value* m = member(v, name);
    return m && m->IsBool() && m->GetBool();
}

bool isMelee(int weaponId) { return weaponId == 2 || weaponId == 4 || weaponId == 7; }

double reachOf(int weaponId)
{
    if (isMelee(weaponId))
        return 110;
    return 440;
}

// Fails only when `b` is no object. Missing fields fall back to defaults, so a partial state still
// gives a view. The view is reset first, so nothing from an earlier step stays in it.
bool readBattleView(const rapidjson::Value& b, BattleView& v)
{
    if (!b.IsObject())
        return false;
    v = BattleView();
    v.heroX = num(b, "heroX");
    v.facing = whole(b, "heroFacing", 1) >= 0 ? 1 : -1;
    v.life = whole(b, "heroLife");
    v.maxLife = std::max(1, whole(b, "heroMaxLife", 1));
    v.weaponId = whole(b, "weaponId");
    v.heroBusy = flag(b, "heroDying") && whole(b, "heroLife") <= 0;
    v.skillCharged = false;
    v.mapLayerX = num(b, "mapLayerX");
    if (const rapidjson::Value* hud = member(b, "hud")) {
        v.magazineEmpty = flag(*hud, "reloadButton");
        v.skillCharged = flag(*hud, "skillCharged");
        v.gold = whole(*hud, "gold");
        v.slotCursor = whole(*hud, "slotCursor");
        const rapidjson::Value* notice = member(*hud, "notice");
        v.noticeOpen = notice && notice->IsString() && notice->GetStringLength() > 0;
        // Each entry is kept, even an unusable one (weaponId -1), because spareSlot uses the
        // position in the list as the slot number.
        if (const rapidjson::Value* slots = member(*hud, "slots"); slots && slots->IsArray())
            for (const auto& s : slots->GetArray())
                v.slots.push_back({whole(s, "weaponId", -1), flag(s, "loaded")});
    }
    if (const rapidjson::Value* enemies = member(b, "enemies"); enemies && enemies->IsArray())
        for (const auto& e : enemies->GetArray()) {
            // Dropped here so that the dead and those still appearing count neither as the nearest
            // threat nor toward the crowd.
            if (flag(e, "isDead") || flag(e, "appearing"))
                continue;
            v.enemies.push_back({whole(e, "kind"), num(e, "x"), whole(e, "life"), flag(e, "isAttack"), flag(e, "box")});
        }
    if (const rapidjson::Value* items = member(b, "items"); items && items->IsArray())
        for (const auto& i : items->GetArray())
            v.items.push_back({whole(i, "type"), num(i, "x"), flag(i, "landed")});
    if (const rapidjson::Value* task = member(b, "task")) {
        v.taskType = whole(*task, "type", -1);
        v.taskParameter0 = whole(*task, "parameter0");
    }
    if (const rapidjson::Value* npc = member(b, "npc"); npc && npc->IsObject()) {
        v.hasNpc = true;
        v.npcX = num(*npc, "x");
        v.npcSettingBomb = flag(*npc, "settingBomb");
        v.bombCharges = whole(*npc, "charges");
    }
    // Once all are rescued there is no hostage to walk to, and goalOf turns to items.
    if (const rapidjson::Value* h = member(b, "hostage"); h && h->IsObject() && !flag(*h, "allRescued")) {
        v.hasHostage = true;
        v.hostageX = num(*h, "x");
    }
    return true;
}

Action decide(const BattleView& v, Memory& m)
{
    if (m.retreat != 0) {
        // Judges the retreat ordered by the last step. Both positions are compared because the map
        // may scroll while the hero's x stays put; only when neither moved a pixel was the way
        // blocked.
        if (std::fabs(v.heroX - m.retreatFromX) < 1 && std::fabs(v.mapLayerX - m.retreatFromLayerX) < 1) {
            m.blockedSide = m.retreat;
            // The count is lowered just below in this same call, so the side stays barred for this
            // call and the 28 after it.
            m.blockedSteps = 30;
            // Nothing in decide clears this again, so the drift to mid-screen further down stays
            // on for the rest of the battle.
            m.cornered = true;
        }
        m.retreat = 0;
    }
    if (m.blockedSteps > 0 && --m.blockedSteps == 0)
        m.blockedSide = 0;
    if (v.heroBusy)
        return wait(6);
    const bool melee = isMelee(v.weaponId);
    const double reach = reachOf(v.weaponId);
    const SeenEnemy* threat = nearestThreat(v, v.heroX, false);
    const double threatDistance = threat ? std::fabs(threat->x - v.heroX) : 1e9;
    int crowd = 0;
    for (const SeenEnemy& e : v.enemies)
        crowd += !e.box && std::fabs(e.x - v.heroX) < 220;

    // Lowered before the test, so after a press the skill can be tried again on the twentieth call
    // at the earliest.
    if (m.skillWait > 0)
        --m.skillWait;
    // A press the skill does not take (a guide, its own run) must not cost every step after it.
    if (v.skillCharged && m.skillWait == 0 && threat && threatDistance < 400) {
        m.skillWait = 20;
        Action a;
        a.kind = Action::Skill;
        a.frames = 6;
        return a;
    }
    // A switch the game refused (a second press within its lock, a shot still in the air) is not
    // pressed again and again.
    if (m.switchedFrom >= 0) {
        // The first call to get here after a switch sees whether the weapon changed. The same
        // weapon means a refusal, and the wait grows from 20 calls to 120.
        if (v.weaponId == m.switchedFrom)
            m.switchWait = 120;
        m.switchedFrom = -1;
    }
    if (m.switchWait > 0)
        --m.switchWait;
    if (m.reloadWait > 0)
        --m.reloadWait;
    // The slot number travels in the action's direction field, where commandsOf reads it back.
    auto switchTo = [&](int slot) {
        m.switchedFrom = v.weaponId;
        m.switchWait = 20;
        // Longer than the switch's lock against a double press.
        return Action{Action::Switch, slot, 30};
    };
    // During the wait both spares read as 0, which turns off all the switching rules below at
    // once.
    const int rangedSpare = m.switchWait == 0 ? spareSlot(v, false) : 0;
    const int meleeSpare = m.switchWait == 0 ? spareSlot(v, true) : 0;
    // An empty gun: a loaded spare first, gold only when there is none.
    if (v.magazineEmpty && !melee) {
        if (rangedSpare || meleeSpare)
            return switchTo(rangedSpare ? rangedSpare : meleeSpare);
        if (m.reloadWait == 0) {
            m.reloadWait = 60;
            return Action{Action::Reload, 0, 6};
        }
    }
    // A crowd at arm's length is a melee weapon's work; the gun again once it thins out.
    if (!melee && crowd >= 3 && threatDistance < 150 && meleeSpare)
        return switchTo(meleeSpare);
    // The limits differ from the rule above on purpose: in with three or more and one within 150,
    // out with fewer than two and none within 250. The gap keeps the bot from swapping back and
    // forth.
    if (melee && crowd < 2 && threatDistance > 250 && rangedSpare)
        return switchTo(rangedSpare);
    if (threat && threatDistance < reach + 10) {
        const int toward = sideOf(threat->x, v.heroX);
        // A gun wants room: step back from a blow about to land when the way behind is clear.
        if (!melee && threatDistance < kDanger) {
            // Looks 160 pixels back. A hero at 300 facing a zombie at 420 would end at 140 and may
            // retreat; at 150 he would end at -10, so he stands and shoots.
            const double behind = v.heroX - toward * 160;
            bool clear = behind > 40 && behind < kWindowWidth - 40 && m.blockedSide != -toward;
            for (const SeenEnemy& e : v.enemies)
                if (!e.box && sideOf(e.x, v.heroX) != toward && std::fabs(e.x - v.heroX) < 200)
                    clear = false;
            if (clear) {
                // Noted for the next call, which compares these positions to learn whether the
                // step back moved him.
                m.retreat = -toward;
                m.retreatFromX = v.heroX;
                m.retreatFromLayerX = v.mapLayerX;
                return walk(-toward, 10);
            }
        }
        // A zombie walks about a pixel a frame: one this far off cannot close in on two shots.
        const int shots = threatDistance > kDanger + 80 ? 2 : 1;
        // A direction of 0 means he already faces the target; otherwise commandsOf turns him
        // first.
        return Action{Action::Attack, toward != v.facing ? toward : 0, 3, shots};
    }
    if (melee && threat && threatDistance < 300)
        return walk(sideOf(threat->x, v.heroX), 6);
    // Boxes in reach give items.
    if (const SeenEnemy* box = nearestThreat(v, v.heroX, true); box && box->box) {
        const double d = std::fabs(box->x - v.heroX);
        if (d < reach) {
            const int toward = sideOf(box->x, v.heroX);
            return Action{Action::Attack, toward != v.facing ? toward : 0, 3};
        }
    }
    if (threatDistance < kSafeForItems)
        return wait(6);
    const double goal = goalOf(v, m);
    // Once cornered, stand mid-screen with nothing else to do: room to back off on either side.
    if (m.cornered && std::isnan(goal) && std::fabs(v.heroX - kWindowWidth / 2) > 60 && threatDistance > 400)
        return walk(v.heroX < kWindowWidth / 2 ? 1 : -1, 8);
    // The 20-pixel margin stops him from stepping to and fro over the goal. The NAN test is needed
    // too, since a comparison with NAN is false and he would walk left.
    if (std::isnan(goal) || std::fabs(goal - v.heroX) < 20)
        return wait(10);
    return walk(goal > v.heroX ? 1 : -1, 12);
}

// The commands run in order, and each key pressed is released within the same list, so no key
// stays held into the next decision.
std::vector<std::vector<std::string>> commandsOf(const Action& a)
{
    const std::string frames = std::to_string(a.frames);
    auto press = [&](const std::string& key) {
        return std::vector<std::vector<std::string>>{
            {"key", key, "down"}, {"frames", "1"}, {"key", key, "up"}, {"frames", frames}};
    };
    switch (a.kind) {
    case Action::Walk: {
        const std::string key = a.direction > 0 ? "D" : "A";
        return {{"key", key, "down"}, {"frames", frames}, {"key", key, "up"}};
    }
    case Action::Attack: {
        std::vector<std::vector<std::string>> out;
        if (a.direction != 0) {
            const std::string key = a.direction > 0 ? "D" : "A";
            out = {{"key", key, "down"}, {"frames", "1"}, {"key", key, "up"}};
        }
        // Each shot holds J for `frames` and then lets 8 pass. Two shots of 3 frames after a
        // one-frame turn take 1 + 2 * 11 = 23 frames.
        for (int shot = 0; shot < std::max(1, a.shots); ++shot)
            for (auto& c : std::vector<std::vector<std::string>>{
                     {"key", "J", "down"}, {"frames", frames}, {"key", "J", "up"}, {"frames", "8"}})
                out.push_back(c);
        return out;
    }
    case Action::Skill: return press("K");
    case Action::Reload: return press("R");
    case Action::Switch: {
        // Slots 1 to 3 are tapped directly; any other value falls back to the Q key.
        if (a.direction >= 1 && a.direction <= 3)
            return {{"tap-node", "spareSlot" + std::to_string(a.direction)}, {"frames", frames}};
        return press("Q");
    }
    case Action::Close: return press("Escape");
    case Action::Wait: break;
    }
    return {{"frames", frames}};
}

} // namespace autoplay
