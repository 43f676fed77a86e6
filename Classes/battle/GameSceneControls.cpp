// The battle's controls: the joystick and the attack button under touches, and the same flags from the
// keyboard and a game controller on the desktop.
#include "battle/GameScene.h"

#include "ZombileTools/GameIds.h"
#include "ui/BeginnerGuid.h"
#include "app/GameApplication.h"
#include "saves/GameData.h"
#include "battle/GameMap.h"
#include "battle/HRocker.h"
#include "present/MusicInterface.h"
#include "battle/PLAYER.h"
#include "ZombileTools/TimeTools.h"
#include "battle/TouchTiming.h"
#include "data/GameDataTables.h"
#include "ui/LayerTags.h"
#include "ui/SceneRegistry.h"
#include "platform/UmengInterface.h"

#include "zge/Log.h"

#include <cstdlib>

namespace {

// A missing map counts as no skill running, so callers fall back to the plain attack row instead
// of failing.
bool skillOn(const GameScene* s) { return s->gameMap && s->gameMap->skillRunning; }
int attackRow(const GameScene* s) { return skillOn(s) ? PLAYER_ACTION_SKILL : PLAYER_ACTION_ATTACK; }
int weaponInHand() { return mqd_player ? mqd_player->weaponId : 0; }

// Without a hero this answers false, so a false result does not prove that mqd_player exists.
// Callers that go on to use the hero test the pointer themselves.
bool heroDying()
{
    // A dying hero takes no orders: a press must not replace the death with another animation.
    return mqd_player && (mqd_player->actionState == PLAYER_ACTION_DEAD || mqd_player->getPlayerDead());
}

void aimNearest(GameScene* s) { s->systems().combat->aimNearest(s); }

void ejectCase(GameScene* s)
{
    if (mqd_player)
        s->systems().physics->ejectCase(s, mqd_player->getDirect());
}

void tint(zge::Sprite* button, bool pressed)
{
    if (button)
        button->setColor(pressed ? zge::Color3B(128, 128, 128) : zge::Color3B(255, 255, 255));
}

} // namespace


// Drops all held directions and the attack, and rearms the combo. Steps 1 and 2 are both ready
// afterwards, but comboTap tests step 1 first, so the next tap opens the chain and step 2 waits
// for the one after. m_heldKeys is left alone: a key still physically down stays recorded there,
// and its repeats are ignored until it is released.
void GameScene::initKeyPressVariable()
{
    leftKeyDown = false;
    rightKeyDown = false;
    attackKeyDown = false;
    comboStep3Ready = false;
    moveLock = false;
    comboBusy = false;
    comboStep1Ready = true;
    comboStep2Ready = true;
}

// Second stage of the plain attack. The row is looked up from the hero's current animation table,
// because its number depends on that table and is not a fixed constant.
void GameScene::changeAction_1()
{
    if (mqd_player)
        mqd_player->setAction(GetPlayerSpecialAttackAction_0(mqd_player->currentTableName()));
}

// Third stage of the plain attack, reached only through comboTap in these controls.
void GameScene::changeAction_2()
{
    if (mqd_player)
        mqd_player->setAction(GetPlayerSpecialAttackAction_1(mqd_player->currentTableName()));
}

// Second stage while the skill runs, the counterpart of changeAction_1. Callers choose between the
// two with skillOn.
void GameScene::changeSkillAction_1()
{
    if (mqd_player)
        mqd_player->setAction(GetPlayerSkillAttackAction_0(mqd_player->currentTableName()));
}

void GameScene::changeSkillAction_2()
{
    if (mqd_player)
        mqd_player->setAction(GetPlayerSkillAttackAction_1(mqd_player->currentTableName()));
}

// ---- guides ------------------------------------------------------------------------------------------

void GameScene::moveGuide()
{
    // Acts once, on the first move made while the first level is unpassed and its map still waits
    // for one. Every later call from the joystick or the keys returns here.
    if (gameHistoryData.gateData[0].passed || !gameMap || !gameMap->waitingFirstMove)
        return;
    gameMap->waitingFirstMove = false;
    removeChildByTag(kTutorialOverlayTag);  // gone already after a tap in its cut-out; not after a key
    gameMap->readyFinish();
    // The attack guide follows 1.5 s after the first step. The member flag stops a second schedule
    // in this battle; the saved flag skips the guide for players who have already completed it.
    if (!beginnerGuideData.attackBeginnerGuide && !m_attackGuideScheduled) {
        m_attackGuideScheduled = true;
        schedule(ZGE_SELECTOR(GameScene::GameScene_attackBeginnerGuide), 1.5f);
    }
    UmengInterface::getInstance()->onEvent("first_stage1_move");
    if (!beginnerGuideData.moveBeginnerGuide) {
        beginnerGuideData.moveBeginnerGuide = 1;
        saveBeginnerGuideData();
    }
}

void GameScene::GameScene_attackBeginnerGuide(float)
{
    // The schedule would repeat every 1.5 s, so the callback removes itself first, even when there
    // is no map to show the guide on.
    unschedule(ZGE_SELECTOR_KEY(GameScene::GameScene_attackBeginnerGuide));
    if (!gameMap)
        return;
    // Freezes the battle until the player fires. These three values are undone together in
    // fireGuide, so a change to one side needs the same change on the other.
    gameMap->waitingFirstShot = true;
    gameMap->holdFlag = true;
    isGamePause = true;
    // The cut-out is placed for a 960 x 640 screen and shifted for larger ones. At 1200 x 800, R
    // is 0.25 * 800 = 200 and e is 0.25 * 120 = 30, which puts the rectangle at (1076, 595).
    // Heights up to 640 add no vertical shift.
    const float W = winSize.width, H = winSize.height;
    const float R = (W / 960.f - 1.f) * 800.f;
    const float e = H > 640 ? (H / 640.f - 1.f) * 120.f : 0.f;
    removeChildByTag(kTutorialOverlayTag);
    if (BeginnerGuid* guide = BeginnerGuid::create("gameScene_attack.png", zge::Rect(876 + R, 565 + e, 130, 130), 0, 4,
                                                   876 + R, 1, 1))
        addChild(guide, kBeginnerGuideZ, kTutorialOverlayTag);
    gameAllAnimatePause();
}

void GameScene::fireGuide()
{
    // Only the shot that the attack guide waits for passes. On all other presses this returns
    // without touching the pause, so it cannot lift a pause raised for another reason.
    if (gameHistoryData.gateData[0].passed || !gameMap || !gameMap->waitingFirstShot ||
        beginnerGuideData.attackBeginnerGuide)
        return;
    gameMap->waitingFirstShot = false;
    gameMap->holdFlag = false;
    isGamePause = false;
    gameAllAnimateResume();
    removeChildByTag(kTutorialOverlayTag);
    UmengInterface::getInstance()->onEvent("first_stage1_fire");
    // Saved at once, so moveGuide no longer schedules the attack guide, even if the level is left
    // before it is passed.
    beginnerGuideData.attackBeginnerGuide = 1;
    saveBeginnerGuideData();
}

// ---- attack -------------------------------------------------------------------------------------------

void GameScene::normalAttack()
{
    // The attack itself (aim, projectiles, ammunition) is resolved by the combat code from the
    // animation's frames; the press starts the swing, or its second stage once the first one may be
    // cut.
    normalAttackAndSkillAttackChange(skillOn(this) ? "skill" : "attack");
}

// Attack from standing. It is gated by comboBusy, while the attack on the move has its own flag,
// moveAttackBusy, so each kind tracks separately whether its stage may be cut.
void GameScene::normalAttackAndSkillAttackChange(const std::string& base)
{
    chainAttackChange(base, comboBusy);
    if (weaponInHand() == USER_ID_MACHINEGUN)
        ejectCase(this);
}

void GameScene::moveAttackAndSkillAttackChange(const std::string& base)
{
    chainAttackChange(base, moveAttackBusy);
    if (weaponInHand() == USER_ID_PISTOL)
        ejectCase(this); // a shot on the move throws its case
}

// Alternates between two stages, using the animation name as its memory. With base "attack": from
// standing, the first press plays "attack"; a press while busy is set does nothing; once busy is
// clear the next press plays "attack_01", and the one after that returns to "attack". It reads
// mqd_player unchecked, so callers must have tested it, as attackPress does.
void GameScene::chainAttackChange(const std::string& base, bool& busy)
{
    const std::string current = mqd_player->getAction();
    if (current == base || current == base + "_01") {
        // The running stage may not be cut yet. Returning before any write keeps both the
        // animation and the key flag as they are.
        if (busy)
            return;
        if (current == base)
            skillOn(this) ? changeSkillAction_1() : changeAction_1();
        else
            changeAction(attackRow(this));
        attackKeyDown = true;
    } else {
        changeAction(attackRow(this), &attackKeyDown, true);
    }
    busy = true;
}

// Plays the first stage that is ready, in the order 1, 2, 3, and uses up its flag, so the same
// stage cannot start twice until something rearms it. Starting a walk rearms step 1, which makes
// the next tap open the chain again. When no stage is ready the tap changes nothing.
void GameScene::comboTap()
{
    const bool skill = skillOn(this);
    std::string name;
    if (comboStep1Ready) {
        comboBusy = true;
        moveLock = true;
        changeAction(attackRow(this), &attackKeyDown, true);
        comboStep1Ready = false;
        name = skill ? "skill" : "attack";
    } else if (comboStep2Ready) {
        comboBusy = true;
        moveLock = true;
        skill ? changeSkillAction_1() : changeAction_1();
        attackKeyDown = true;
        comboStep2Ready = false;
        name = skill ? "skill_01" : "attack_01";
    } else if (comboStep3Ready) {
        comboBusy = true;
        moveLock = true;
        skill ? changeSkillAction_2() : changeAction_2();
        attackKeyDown = true;
        comboStep3Ready = false;
        name = skill ? "skill_02" : "attack_02";
    }
    // The name stays empty when no stage started, so a tap that came too early sends out no wave.
    if (!name.empty() && weaponInHand() == USER_ID_BOXING)
        systems().combat->punchWave(this, name);
}

void GameScene::attackPress()
{
    if (!mqd_player)
        return;
    // Must come before the pause test below: the attack guide itself pauses the battle, and the
    // press that answers it would otherwise be refused and leave the battle frozen.
    fireGuide();
    // A paused battle, or one whose start sequence (and the first level's move guide) still holds
    // the hero's figure, resolves no swing: one started now would hold him in its pose.
    if (isGamePause || (gameMap && !gameMap->readyDone))
        return;
    const int w = weaponInHand();
    // A new press on the machine gun withdraws the stop that the last release asked for, so a
    // quick release and press does not cut the burst.
    if (continuPressed) {
        m_attackPressTime = millisecondNow();
        if (w == USER_ID_MACHINEGUN)
            m_continuousStopRequest = false;
    }
    tint(attackButton, true);
    swingEnded = false;
    // A press that starts nothing new must not give the running swing a second hit.
    const std::string actionBefore = mqd_player->getAction();
    const bool hitBefore = m_hitStarted;
    m_hitStarted = false;
    // Runs after the weapon's branch, since it compares the animation name before and after. Going
    // from "attack" to "attack_01" is a fresh attack and may hit again. A press refused while
    // "attack" is busy leaves the name unchanged, so the earlier hit mark is put back. Either way
    // the hero aims anew.
    auto pressed = [&] {
        freshAttack = mqd_player->getAction() != actionBefore;
        if (!freshAttack)
            m_hitStarted = hitBefore;
        aimNearest(this);
    };
    const bool skill = skillOn(this);
    const int hero = mqd_player->roleId;
    const bool ammo = mqd_player->bulletNum > 0;
    // Attacks on the move. This branch ends with its own call to pressed() and returns, so the
    // standing rules below do not apply to a walking hero.
    if (leftKeyDown || rightKeyDown) {
        switch (w) {
        case USER_ID_SWORD:
        case USER_ID_BOXING:
            // Only these two pairs of hero and weapon use the staged combo while walking. Other
            // swordsmen and boxers fall through to the two-stage attack shared with the pistol and
            // the stick.
            if ((w == USER_ID_SWORD && hero == USER_MODE_BABY_DOLL) || (w == USER_ID_BOXING && hero == USER_MODE_TYANT)) {
                comboTap();
                break;
            }
            [[fallthrough]];
        case USER_ID_PISTOL:
        case USER_ID_STICK: moveAttackAndSkillAttackChange(skill ? "skill" : "attack"); break;
        case USER_ID_MACHINEGUN:
            moveLock = true;
            // With no bullets left the hero stands instead of shooting, yet attackKeyDown is still
            // set, because the button really is held.
            changeAction(ammo ? attackRow(this) : PLAYER_ACTION_STAND, &attackKeyDown, true);
            break;
        default:
            // The remaining weapons lock movement only when there is something to fire; with none
            // he simply keeps walking.
            if (ammo) {
                moveLock = true;
                normalAttack();
            } else {
                changeAction(PLAYER_ACTION_WALK, &attackKeyDown, true);
            }
        }
        pressed();
        return;
    }
    switch (w) {
    case USER_ID_PISTOL:
    case USER_ID_SWORD:
    case USER_ID_STICK:
    case USER_ID_BOXING:
        // A weapon that is not this hero's special one gets the plain two-stage chain. The special
        // one picks its chain by playerSpecialWeaponContinueTime: 2 for a timed double tap, 3 for
        // the three-stage combo, 999 for a single stage begun on each press. Any other value
        // starts nothing.
        if (w != mqd_player->playerSpecialWeaponID) {
            normalAttack();
            break;
        }
        switch (mqd_player->playerSpecialWeaponContinueTime) {
        case 2:
            // The first stage plays when the timing test finds no double tap within its 600
            // window. A double tap plays the second stage, but only if comboStep2Ready is set, and
            // uses that flag up.
            if (!isTouchDoubleAttack(600)) {
                changeAction(attackRow(this), &attackKeyDown, true);
                ejectCase(this);
            } else if (comboStep2Ready) {
                skill ? changeSkillAction_1() : changeAction_1();
                attackKeyDown = true;
                comboStep2Ready = false;
                ejectCase(this);
            }
            break;
        case 3:
            comboTap();
            break;
        case 999:
            comboBusy = true;
            changeAction(attackRow(this), &attackKeyDown, true);
            break;
        default:
            break;
        }
        break;
    default:
        // While the skill runs, the remaining weapons fire only for these two heroes, and the
        // bullet count is not consulted.
        if (skill) {
            if (hero == USER_MODE_RAMBO || hero == USER_MODE_CAMMY)
                normalAttack();
        } else if (!ammo) {
            changeAction(PLAYER_ACTION_STAND, &attackKeyDown, true);
        } else {
            normalAttack();
        }
    }
    pressed();
}

// Letting go matters only to the machine gun in continuous mode, which drops to walking or
// standing and asks the burst to stop. For other weapons the swing plays on and attackKeyDown
// stays as it is.
void GameScene::attackRelease()
{
    swingEnded = false;
    tint(attackButton, false);
    if (weaponInHand() == USER_ID_MACHINEGUN && continuPressed) {
        changeAction(leftKeyDown || rightKeyDown ? PLAYER_ACTION_WALK : PLAYER_ACTION_STAND, &attackKeyDown, false);
        setContinuousFire(false, true);
        moveLock = false;
    }
}

// Reached when a finger is lifted anywhere outside the attack button, the joystick's finger
// included. A continuous machine gun keeps firing while the walk ends; without continuous mode the
// hero goes back to standing, unless a combo stage or a direction is still active.
void GameScene::gameAttackButtonResetFunc()
{
    tint(attackButton, false);
    if (continuPressed && weaponInHand() == USER_ID_MACHINEGUN) {
        setContinuousFire(true, false);
        leftKeyDown = false;
        rightKeyDown = false;
        if (!attackKeyDown)
            changeAction(PLAYER_ACTION_STAND, &attackKeyDown, false);
    } else if (!continuPressed) {
        if (!comboBusy && !leftKeyDown && !rightKeyDown) {
            changeAction(PLAYER_ACTION_STAND, &leftKeyDown, false);
            changeAction(PLAYER_ACTION_STAND, &rightKeyDown, false);
        }
    }
}


// ---- movement presses -------------------------------------------------------------------------------------

namespace {
// Shared by both directions; `key` is the flag of the side pressed. The hero must exist, which
// both callers check.
void moveDown(GameScene* s, int facing, bool& key)
{
    // A combo stage in progress is not interrupted, and the hero does not even turn. Touch and
    // keyboard set the key flag before calling, so the direction is still remembered.
    if (!continuPressed && s->comboBusy)
        return;
    s->previousDirect = static_cast<int>(mqd_player->getDirect());
    mqd_player->setDirect(static_cast<float>(facing));
    // Walking breaks the chain: the next attack starts from its first stage.
    s->comboBusy = false;
    s->comboStep1Ready = true;
    if (continuPressed) {
        // With the attack held, the shooting animation is kept and only the direction is recorded;
        // a walk row here would replace it.
        if (s->attackKeyDown) {
            key = true;
            s->moveLock = true;
        } else {
            s->changeAction(PLAYER_ACTION_WALK, &key, true);
            if (mqd_player->bulletNum <= 0)
                s->moveLock = false;
        }
        return;
    }
    // Outside continuous mode walking cancels the attack, so the attack flag is cleared along with
    // the change of row.
    s->changeAction(PLAYER_ACTION_WALK, &key, true);
    s->attackKeyDown = false;
    s->moveLock = false;
    if (mqd_player->weaponId == USER_ID_LASER)
        s->laserRepair = true;
}

void moveUp(GameScene* s, bool& key)
{
    if (continuPressed) {
        if (!s->attackKeyDown)
            s->changeAction(PLAYER_ACTION_STAND, &key, true);
        return;
    }
    s->moveLock = true;
    key = false;
    // A running combo stage plays to its end; standing up now would cut it short.
    if (!s->comboBusy)
        s->changeAction(PLAYER_ACTION_STAND);
}
} // namespace

void GameScene::gameLeftMoveButtonDownFunc()
{
    if (mqd_player)
        moveDown(this, -1, leftKeyDown);
}

void GameScene::gameRightMoveButtonDownFunc()
{
    if (mqd_player)
        moveDown(this, 1, rightKeyDown);
}

void GameScene::gameLeftMoveButtonUpFunc()
{
    if (mqd_player)
        moveUp(this, leftKeyDown);
}

void GameScene::gameRightMoveButtonUpFunc()
{
    if (mqd_player)
        moveUp(this, rightKeyDown);
}

// ---- touches ------------------------------------------------------------------------------------------------

void GameScene::onTouchesBegan(const std::vector<zge::Touch*>& touches, zge::TouchEvent*)
{
    for (zge::Touch* t : touches) {
        if (!rocker || !mqd_player)
            return;
        rocker->Began(t);
        // The joystick has already taken the finger, so the knob responds even for a dying hero,
        // but no order reaches him.
        if (heroDying())
            continue;
        if (rocker->isTouch(t)) {
            rocker->Began(t);
            switch (rocker->getPointType()) {
            case ROCKER_LEFT:
                lastRockerPoint = t->getLocation();
                leftKeyDown = true;
                gameLeftMoveButtonDownFunc();
                moveGuide();
                break;
            case ROCKER_RIGHT:
                rightKeyDown = true;
                gameRightMoveButtonDownFunc();
                moveGuide();
                break;
            default:
                leftKeyDown = false;
                rightKeyDown = false;
                moveAttackBusy = false;
            }
        }
        // Tested apart from the joystick, and for each finger in turn, so one event can bring both
        // a step and an attack.
        if (isInAttackButton(t->getLocationInView()))
            attackPress();
    }
}

void GameScene::onTouchesMoved(const std::vector<zge::Touch*>& touches, zge::TouchEvent*)
{
    for (zge::Touch* t : touches) {
        // Only the finger that holds the joystick steers; others may slide without effect.
        if (!rocker || !mqd_player || !rocker->isTouch(t->getID()))
            continue;
        rocker->Moved(t);
        if (heroDying())
            continue;
        const zge::Vec2 loc = t->getLocation();
        const int dir = rocker->getPointType();
        if (dir == ROCKER_NEUTRAL) {
            if (isInAttackButton(t->getLocationInView()))
                continue;
            lastRockerPoint = loc;
            // During a combo stage the keys stay set, because the change to standing that clears
            // them would also cut the swing.
            if (leftKeyDown && !comboBusy)
                changeAction(PLAYER_ACTION_STAND, &leftKeyDown, false);
            if (rightKeyDown && !comboBusy)
                changeAction(PLAYER_ACTION_STAND, &rightKeyDown, false);
            if (weaponInHand() == USER_ID_MACHINEGUN && continuPressed) {
                tint(attackButton, false);
                if (!leftKeyDown && !rightKeyDown)
                    changeAction(PLAYER_ACTION_STAND, &attackKeyDown, false);
                setContinuousFire(false, true);
                moveLock = false;
            }
            continue;
        }
        // A slide of under 3 points both ways is jitter; the rest of the event is not looked at either.
        // (Either way would drop every level drag once the first one has set the point.)
        if (std::abs(loc.x - lastRockerPoint.x) < 3 && std::abs(loc.y - lastRockerPoint.y) < 3)
            return;
        // The point moves on only with an accepted slide, so slow drags add up: after a first
        // 2-point move is dropped, a second one measures 4 from the old point and passes.
        lastRockerPoint = loc;
        const bool left = dir == ROCKER_LEFT;
        if (!continuPressed) {
            previousDirect = static_cast<int>(mqd_player->getDirect());
            mqd_player->setDirect(left ? -1.f : 1.f);
            // Both flags are written together, so a finger crossing the centre swaps sides in one
            // step and never leaves two directions held.
            leftKeyDown = left;
            rightKeyDown = !left;
            // In the middle of a combo he turns, but the swing keeps its animation; the walk row
            // waits until the stage is over.
            if (!comboBusy) {
                moveLock = false;
                changeAction(PLAYER_ACTION_WALK);
            }
        } else {
            // Both sides are cleared first, because the call below sets only the side the finger
            // is on now.
            leftKeyDown = false;
            rightKeyDown = false;
            if (weaponInHand() == USER_ID_MACHINEGUN)
                setContinuousFire(true, false);
            left ? gameLeftMoveButtonDownFunc() : gameRightMoveButtonDownFunc();
        }
    }
}

void GameScene::onTouchesEnded(const std::vector<zge::Touch*>& touches, zge::TouchEvent*)
{
    for (zge::Touch* t : touches) {
        if (!rocker || !mqd_player)
            return;
        if (rocker->isTouch(t->getID())) {
            // Both sides end, whichever side the knob was lifted on: a finger that slid across the
            // centre could otherwise leave the other side's key held.
            if (!heroDying()) {
                gameLeftMoveButtonUpFunc();
                gameRightMoveButtonUpFunc();
            }
            // The joystick is let go even when the hero is dying; otherwise it would stay tied to
            // a finger that has left the screen.
            rocker->Ended();
        }
        if (heroDying())
            continue;
        if (isInAttackButton(t->getLocationInView()))
            attackRelease();
        else
            gameAttackButtonResetFunc();
    }
}

void GameScene::onTouchesCancelled(const std::vector<zge::Touch*>& touches, zge::TouchEvent* event)
{
    // The system taking a touch away counts as lifting it, so the joystick and the button are
    // released in the same way.
    onTouchesEnded(touches, event);
}

// ---- keyboard and game controller ------------------------------------------------------------------------------

GameScene::KeyRole GameScene::keyRole(const std::string& key)
{
    if (key == "Left" || key == "A" || key == "PadLeft")
        return kLeftKey;
    if (key == "Right" || key == "D" || key == "PadRight")
        return kRightKey;
    if (key == "J" || key == "Space" || key == "PadAttack")
        return kAttackKey;
    return kNoKey;
}

void GameScene::desktopMove(int direction, bool down)
{
    // A release is dropped here too while the hero is dying, but onKeyUp has already erased the
    // key from m_heldKeys, so its next press counts as new.
    if (heroDying() || !mqd_player)
        return;
    const bool left = direction < 0;
    if (down) {
        // Where a finger would sit on that side of the joystick.
        lastRockerPoint = zge::Vec2(left ? 150.f : 250.f, 150.f);
        (left ? leftKeyDown : rightKeyDown) = true;
        left ? gameLeftMoveButtonDownFunc() : gameRightMoveButtonDownFunc();
        moveGuide();
    } else {
        left ? gameLeftMoveButtonUpFunc() : gameRightMoveButtonUpFunc();
    }
}

void GameScene::desktopAttack(bool down)
{
    if (heroDying() || !mqd_player)
        return;
    if (down)
        attackPress();
    else
        attackRelease();
}

void GameScene::onKeyDown(const std::string& key)
{
    // The HUD is asked first, and a key it uses is not recorded as held.
    if (systems().hud->key(this, key, true))
        return;
    const KeyRole role = keyRole(key);
    if (role == kNoKey || !m_heldKeys.insert(key).second)
        return;  // not ours, or the key's own repeat
    // Keys of one role act as one button. With "Left" held, pressing "A" makes the count 2 and is
    // ignored; releasing "A" leaves 1 and is ignored as well; only releasing "Left" brings it to 0
    // and ends the walk.
    if (heldKeysOfRole(role) > 1)
        return;  // the other key of that role is already held
    if (role == kAttackKey)
        desktopAttack(true);
    else
        desktopMove(role == kLeftKey ? -1 : 1, true);
}

void GameScene::onKeyUp(const std::string& key)
{
    if (systems().hud->key(this, key, false))
        return;
    const KeyRole role = keyRole(key);
    // The order of the tests matters: the key is erased before the rest of its role is counted.
    // Erasing nothing means its press was never recorded, for example because the HUD took it, so
    // its release has no effect either.
    if (role == kNoKey || m_heldKeys.erase(key) == 0 || heldKeysOfRole(role) > 0)
        return;
    if (role == kAttackKey)
        desktopAttack(false);
    else
        desktopMove(role == kLeftKey ? -1 : 1, false);
}

int GameScene::heldKeysOfRole(KeyRole role) const
{
    int n = 0;
    for (const std::string& k : m_heldKeys)
        n += keyRole(k) == role ? 1 : 0;
    return n;
}

void GameScene::keyBackClicked()
{
    // While a tutorial overlay is up the back key does nothing, so the guide cannot be skipped by
    // pausing or leaving.
    if (getChildByTag(kTutorialOverlayTag))
        return;
    zge::Layer* popup = getPopupLayer();
    // The index tells which screen is in front: 0 the running battle, 1 the pause, 2 victory or
    // its settlement, 3 the failure layer. Other values ignore the key.
    switch (mainGameSceneIndex) {
    case 0:
        // A guide or the revive offer holds the battle on its own; a pause raised from the
        // background is replaced by the player's own.
        if (isGamePause && !m_pauseRaised)
            return;
        gamePause();
        mainGameSceneIndex = 1;
        break;
    case 1:
        resumeFromPause();
        MusicInterface::MusicInterfaceGetInstance()->play_general_btn_pressDownEffect();
        systems().overlays->resumed(this);
        break;
    case 2:
        // The victory animation or the score screen: leave at once. Before the score screen has
        // paid, nothing of this level is paid; before it exists, not even the energy point.
        stopAllSchedule();
        if (popup) {
            popup->removeChildByTag(kSettlementLayerTag);
            popup->removeAllChildren();
        }
        // The special mode returns to the login screen, the ordinary levels to level selection.
        ui_change(modeIndex == SPECIAL_GATE_INDEX ? MQD_UI_LOGIN : MQD_UI_SELECT_GATE);
        isGamePause = false;
        mainGameSceneIndex = 0;
        break;
    case 3:
        if (popup) {
            popup->removeChildByTag(kFailureLayerTag);
            popup->removeAllChildren();
        }
        // The failure screen is left with animations and the pause flag released, and the index
        // back at 0, the value of a running battle.
        gameAllAnimateResume();
        isGamePause = false;
        ui_change(MQD_UI_SELECT_GATE);
        mainGameSceneIndex = 0;
        break;
    default: break;
    }
}
