// The battle as the harness shows it, and the direct start of a level for development and tests.
#include "battle/GameScene.h"

#include "saves/CoverEntryData.h"
#include "app/GameApplication.h"
#include "data/GameDataTables.h"
#include "battle/Bullet.h"
#include "battle/Enemy.h"
#include "battle/EnemyBullet.h"
#include "battle/LaserBullet.h"
#include "battle/SwordLight.h"
#include "battle/TyantBoxingEffect.h"
#include "battle/EnemyGenerator.h"
#include "battle/GameMap.h"
#include "battle/PLAYER.h"
#include "battle/SettleMentLayer.h"
#include "ui/BeginnerGuid.h"
#include "ui/SceneRegistry.h"
#include "data/TollGateData.h"
#include "data/ELuna.h"

#include "zge/Director.h"
#include "zge/DumpWriter.h"
#include "zge/ProgressTimer.h"
#include "zge/Harness.h"
#include "zge/Log.h"

#include <memory>

// Fills an object the caller has already opened, mostly with flat fields. Hero, map and systems
// are each tested before use, so a scene that lacks one of them can still be dumped, with neutral
// values in place of its readings.
void GameScene::writeBattleState(zge::DumpWriter& w) const
{
    w.field("mainGameSceneIndex", static_cast<int>(mainGameSceneIndex));
    w.field("isGamePause", isGamePause);
    // The beginner guide over the battle, by its text's number (-1: none): what the player is asked to touch.
    const auto* guide = dynamic_cast<const BeginnerGuid*>(getChildByTag(kTutorialOverlayTag));
    w.field("guide", guide ? guide->textIndex() : -1);
    // mapIndex is the map's kind (0 bounded, 1 endless); the level played is tollGateIdIndex.
    w.field("mapIndex", static_cast<int>(mapIndex));
    w.field("level", static_cast<int>(tollGateIdIndex));
    w.field("modeIndex", static_cast<int>(modeIndex));
    PLAYER* p = mqd_player;
    // The life shown comes from playerMaxLife on the hero, while the ceiling in the next field
    // comes from heroMaxLife on the map. Despite the likeness of the names the two are different
    // readings.
    w.field("heroLife", p ? p->playerMaxLife : 0);
    w.field("heroMaxLife", gameMap ? static_cast<double>(gameMap->heroMaxLife) : 0.0);
    w.field("heroX", p ? static_cast<double>(p->getPositionX()) : 0.0);
    // Without a hero the facing is 1 and not 0, so a reader still gets a direction.
    w.field("heroFacing", p ? static_cast<int>(p->getDirect()) : 1);
    w.field("actionState", p ? p->actionState : 0);
    w.field("heroAction", p ? p->getAction() : std::string());
    w.field("weaponId", p ? p->weaponId : 0);
    w.field("bulletNum", p ? p->bulletNum : 0);
    w.field("mapLayerX", gameMap ? static_cast<double>(gameMap->getMapLayerPositionX()) : 0.0);
    w.field("mapOffsetX", gameMap ? static_cast<double>(gameMap->getMapOffsetX()) : 0.0);
    w.field("leftKeyDown", leftKeyDown);
    w.field("rightKeyDown", rightKeyDown);
    w.field("attackKeyDown", attackKeyDown);
    w.field("comboStep1Ready", comboStep1Ready);
    w.field("comboStep2Ready", comboStep2Ready);
    w.field("comboStep3Ready", comboStep3Ready);
    w.field("comboBusy", comboBusy);
    w.field("moveLock", moveLock);
    w.field("laserRepair", laserRepair);
    w.field("skillActive", skillActive);
    w.field("screenWhitened", screenWhitened);
    w.field("moveAttackBusy", moveAttackBusy);
    w.field("swingEnded", swingEnded);
    w.field("enemyCount", gameMap ? static_cast<int>(gameMap->enemyArray.size()) : 0);
    w.field("itemCount", gameMap ? static_cast<int>(gameMap->itemArray.size()) : 0);
    w.field("bulletCount", gameMap ? static_cast<int>(gameMap->bulletArray.size()) : 0);
    w.field("kills", battleKills);
    w.field("lastHitTime", static_cast<int>(lastHitTime));
    w.field("lastKillTime", static_cast<int>(lastKillTime));
    w.field("heroDying", heroDeathRun);
    w.field("heroDown", gameMap && gameMap->heroDownFlag);
    w.field("shakes", shakeCount);
    writeProjectileState(w);
    w.field("readyDone", gameMap && gameMap->readyDone);
    w.field("skillRunning", gameMap && gameMap->skillRunning);
    // The systems are written in two groups with the enemies between them, which fixes the order
    // of the keys in the dump.
    if (m_systems) {
        m_systems->hud->writeState(w);
        m_systems->physics->writeState(w);
    }
    writeEnemyState(w);
    if (m_systems) {
        m_systems->tasks->writeState(w);
        m_systems->items->writeItemState(w);
        m_systems->npcs->writeState(w);
        m_systems->overlays->writePauseState(w);
    }
    zge::Layer* popup = getPopupLayer();
    // The key is written only while the settlement layer is up. A reader tells the end of the
    // battle's screen by the key being there, unlike the guide, which has a value for none.
    if (auto* settlement =
            dynamic_cast<SettleMentLayer*>(popup ? popup->getChildByTag(kSettlementLayerTag) : nullptr)) {
        w.key("settlement");
        w.beginObject();
        settlement->writeState(w);
        w.endObject();
    }
}

namespace {

// Where a projectile shows, in window points from the top, and what it is.
struct ProjectileView {
    // Null marks a node that is none of the known projectiles; writeProjectile then writes nothing
    // for it.
    const char* kind = nullptr;
    // The sprite whose position is reported. It stays null for a laser, whose place is read from
    // its body rectangle instead.
    zge::Node* at = nullptr;
    float facing = 1;
};

// Tries one class after another and returns at the first that fits. A Bullet of kind 6 is reported
// as a rocket and one of another kind as a grenade. A punch has its facing read from its sprite's
// horizontal scale, or 1 when it has no sprite.
ProjectileView viewOf(zge::Node* n)
{
    if (auto* b = dynamic_cast<Bullet*>(n))
        return {b->getBulletKind() == 6 ? "rocket" : "grenade", b->getBulletSprite(), b->getBulletFacing()};
    if (auto* l = dynamic_cast<LaserBullet*>(n))
        return {"laser", nullptr, l->getLaserFacing()};
    if (auto* s = dynamic_cast<SwordLight*>(n))
        return {"swordLight", s->getCurrentSwordLightSprite(), static_cast<float>(s->getCurrentDirect())};
    if (auto* t = dynamic_cast<TyantBoxingEffect*>(n))
        return {"punch", t->getSprite(), t->getSprite() ? t->getSprite()->getScaleX() : 1.f};
    if (auto* e = dynamic_cast<EnemyBullet*>(n))
        return {"doctorBlast", e->getCurrentEnemyBulletSprite(), static_cast<float>(e->getdirectValue())};
    return {};
}

// Adds one object to the array the caller has open, or none for an unknown node, so the array can
// be shorter than the lists it is made from.
void writeProjectile(zge::DumpWriter& w, zge::Node* n, float windowHeight)
{
    ProjectileView v = viewOf(n);
    if (!v.kind)
        return;
    zge::Vec2 at;
    if (auto* l = dynamic_cast<LaserBullet*>(n)) {
        at = l->getCurrentRectBody().origin; // the beam has no figure: where it started
    } else if (v.at) {
        // A node's position is relative to its parent, so the parent converts it. A sprite without
        // a parent has its position taken as it is.
        at = v.at->getParent() ? v.at->getParent()->convertToWorldSpace(v.at->getPosition()) : v.at->getPosition();
    }
    w.beginObject();
    w.field("kind", std::string(v.kind));
    w.field("x", static_cast<double>(at.x));
    // The engine counts y from the bottom and the dump from the top: in a window 640 high, a y of
    // 155 is written as 485.
    w.field("y", static_cast<double>(windowHeight - at.y));
    w.field("facing", static_cast<double>(v.facing));
    w.endObject();
}

} // namespace

// Puts both sides' projectiles into one array, those of bulletArray first. The bulletCount field
// covers bulletArray alone, so it need not match this array's length.
void GameScene::writeProjectileState(zge::DumpWriter& w) const
{
    const float windowHeight = zge::Director::getInstance()->getWinSize().height;
    w.key("projectiles");
    w.beginArray();
    // The map is tested in the loop condition, so without a map the array is still written, but
    // empty.
    for (size_t i = 0; gameMap && i < gameMap->bulletArray.size(); ++i)
        writeProjectile(w, gameMap->bulletArray[i], windowHeight);
    for (size_t i = 0; gameMap && i < gameMap->enemyBulletArray.size(); ++i)
        writeProjectile(w, gameMap->enemyBulletArray[i], windowHeight);
    w.endArray();
}

// Writes the living enemies, the number of dying ones and the generator into the object already
// open. Both keys appear even without a map, so a reader need not test for them.
void GameScene::writeEnemyState(zge::DumpWriter& w) const
{
    const float windowHeight = zge::Director::getInstance()->getWinSize().height;
    w.key("enemies");
    w.beginArray();
    for (size_t i = 0; gameMap && i < gameMap->enemyArray.size(); ++i) {
        // Entries that are not an Enemy are left out, while enemyCount is the plain size of the
        // array; the two can differ.
        auto* e = dynamic_cast<Enemy*>(gameMap->enemyArray[i]);
        if (!e)
            continue;
        const zge::Vec2 at = e->getParent() ? e->getParent()->convertToWorldSpace(e->getPosition()) : e->getPosition();
        BoneSprite* body = e->getCurrentBoneSprite();
        w.beginObject();
        w.field("kind", e->getEnemyZombieID());
        w.field("x", static_cast<double>(at.x));
        w.field("y", static_cast<double>(windowHeight - at.y));
        // As with the hero, the present life is read through getEnemyLifeMax, and the life to
        // compare it with through getOriginZombieLife.
        w.field("life", static_cast<double>(e->getEnemyLifeMax()));
        w.field("maxLife", e->getOriginZombieLife());
        w.field("actionState", e->getEnemyZombieActionState());
        // An enemy may have no bone sprite; its action is then an empty string.
        w.field("action", body ? body->GetActionName() : std::string());
        w.field("section", e->getEnemyZombieSectionState());
        w.field("facing", static_cast<double>(e->getEnemyScaleX()));
        w.field("aiType", e->getAIType());
        w.field("isAttack", e->getIsAttack());
        w.field("isHit", e->getIsHit());
        w.field("isDead", e->getIsDead());
        w.field("appearing", e->getIsAppearance());
        w.field("wave", e->getIsComeWaveRule());
        w.field("box", e->getIsTreasureBox());
        // True only when the enemy has a bar and that bar is showing, so a bar that is hidden
        // counts as none.
        w.field("bossBar", e->getBossBar() && e->getBossBar()->isVisible());
        w.endObject();
    }
    w.endArray();
    w.field("dyingEnemyCount", gameMap ? static_cast<int>(gameMap->dyingEnemyArray.size()) : 0);
    w.key("generator");
    // The cast also gives null when there are no systems or the generator is of another class; the
    // dump then holds a null under the key.
    auto* g = dynamic_cast<const EnemyGenerator*>(m_systems ? m_systems->generator.get() : nullptr);
    if (!g) {
        w.null();
        return;
    }
    w.beginObject();
    g->writeState(w);
    w.endObject();
}

// Checks the level, prepares the data, loads the level's table and only then changes scene. A
// refusal returns false before tollGateIdIndex and modeIndex are touched, so they keep their
// former values.
bool startLevelDirect(int level)
{
    // Ordinary levels run from 0 to GATE_COUNT - 1, so GATE_COUNT itself is refused unless it
    // equals the special index, which is accepted by its own test.
    if (!((level >= 0 && level < GATE_COUNT) || level == SPECIAL_GATE_INDEX)) {
        zge::logError("start level: %d is no level (0-%d, or %d)", level, GATE_COUNT - 1, SPECIAL_GATE_INDEX);
        return false;
    }
    // What the cover would have done first: the scripts, the saves and the tutorial flags.
    runCoverEntryDataSteps();
    // A damaged or modded gate file may lack the level's table: refuse the level, do not end the game.
    const std::string table = tollGateTableName(level);
    // Loading comes after the cover's steps because the table is read from the scripts they load.
    // Only a failed ELuna assertion is turned into a refusal; another exception would pass through
    // to the caller.
    try {
        initTollGateGeneralData(table.c_str());
    } catch (const ELuna::AssertFail&) {
        zge::logError("start level: level %d cannot be played: its table %s in lua/gate.lua is missing or broken",
                      level, table.c_str());
        return false;
    }
    // Level and mode are set before ui_change, so that the game scene it leads to finds them in
    // place. Ordinary levels use mode 0; the special one uses its own index as the mode too.
    tollGateIdIndex = level;
    modeIndex = level == SPECIAL_GATE_INDEX ? SPECIAL_GATE_INDEX : 0;
    ui_change(MQD_UI_GAME);
    return true;
}

namespace {

// Launches the game as usual and then goes straight to one level. A level that is refused makes
// the launch itself report failure.
class DirectLevelApplication : public GameApplication {
public:
    explicit DirectLevelApplication(int level) : m_level(level) {}
    bool applicationDidFinishLaunching() override
    {
        // The base launch has to succeed first, since the level start relies on what it sets up.
        if (!GameApplication::applicationDidFinishLaunching())
            return false;
        return startLevelDirect(m_level);
    }

private:
    int m_level;
};

} // namespace

void registerBattleHarness(int startLevel)
{
    // The provider looks up gameScene at each dump and captures nothing, so it can be registered
    // before a battle exists. With no battle it writes null under the key.
    zge::Harness::addStateProvider("battle", [](zge::DumpWriter& w) {
        w.key("battle");
        if (!gameScene) {
            w.null();
            return;
        }
        w.beginObject();
        gameScene->writeBattleState(w);
        w.endObject();
    });
    // A negative number leaves the usual application in place, while 0 is a real level and
    // replaces it. The lambda copies the number because it is called after this function has
    // returned.
    if (startLevel >= 0)
        zge::Harness::setApplicationFactory([startLevel] { return std::make_unique<DirectLevelApplication>(startLevel); });
}
