/*
 * Puts one armature or one skeleton animation behind a single node, and keeps the parsed skeletons
 * that such nodes can be built from. Each factory creates the node, attaches the back-end as a
 * child and returns it autoreleased, or releases it and returns null. Playback calls then test the
 * two back-end pointers and go to whichever is set. The second half fills global skeleton pointers
 * through readSpineSkeletonData; fillSkeletonCachesOnce guards the two loaders with a flag each,
 * so they belong before any code that uses the cached pointers.
 */
#include "present/BoneSprite.h"

#include "zge/Armature.h"
#include "zge/Director.h"
#include "zge/DumpWriter.h"
#include "zge/Log.h"
#include "zge/MessageBox.h"
#include "zge/SkeletonAnimation.h"

#include <cstring>
#include <memory>
#include <new>

namespace {
// Names the timer that SetAction schedules for self-removal.
const char* const kAutoReleaseKey = "BoneSprite_autoRelease";
}

BoneSprite* BoneSprite::CreateSpriteExt(const char* armatureFile, const char* armatureName)
{
    auto* sprite = new (std::nothrow) BoneSprite();
    if (!sprite) {
        zge::logDebug("BoneSprite::CreateSpriteExt pSprite = NULL!");
        return nullptr;
    }
    // The sprite has not reached the autorelease pool yet, so the failed path must drop the
    // creation reference itself.
    if (!sprite->init(armatureFile, armatureName)) {
        sprite->release();
        return nullptr;
    }
    // From here the pool owns the creation reference: a caller that wants to keep the sprite must
    // add it to a parent or retain it.
    sprite->autorelease();
    return sprite;
}

bool BoneSprite::init(const char* armatureFile, const char* armatureName)
{
    if (!armatureFile || !armatureName)
        return false;
    auto* manager = zge::ArmatureDataManager::getInstance();
    manager->addArmatureFileInfo(armatureFile);
    // Positions are scaled by the inverse of the content scale factor: a factor of 2 gives 0.5.
    manager->setPositionReadScale(1.f / zge::Director::getInstance()->getContentScaleFactor());
    m_armatureName = armatureName;
    zge::Armature* armature = zge::Armature::create(armatureName);
    if (!armature)
        return false;
    // Set after the null test, so a failed init leaves m_armature null and no child attached.
    m_armature = armature;
    addChild(armature);
    return true;
}

// The shared last step of both skeleton factories. A null animation is the one failure it reports,
// which covers missing file names as well as a skeleton that could not be made.
bool BoneSprite::attachSpine(zge::SkeletonAnimation* spine, float width, float height)
{
    if (!spine)
        return false;
    // The size comes from the caller, not from the skeleton, and bone_getContentSize later hands
    // it back.
    spine->setContentSize(zge::Size(width, height));
    m_spine = spine;
    addChild(spine);
    return true;
}

BoneSprite* BoneSprite::CreateSpriteSpine(const char* skeletonFile, const char* atlasFile, float width, float height)
{
    auto* sprite = new BoneSprite();
    // If either name is null the loader is not called, and attachSpine turns the null pointer into
    // the common failure path.
    zge::SkeletonAnimation* spine =
        skeletonFile && atlasFile ? zge::SkeletonAnimation::createWithFile(skeletonFile, atlasFile, 1.0f) : nullptr;
    if (!sprite->attachSpine(spine, width, height)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

// Builds the figure from data that is already parsed, such as an entry of the caches below, so no
// file is read for each new sprite.
BoneSprite* BoneSprite::createSpriteSpineFromSkeletonData(const zge::SkeletonData* data, float width, float height)
{
    auto* sprite = new BoneSprite();
    if (!sprite->attachSpine(zge::SkeletonAnimation::createWithData(data), width, height)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool BoneSprite::getbIsOnecPlay() { return m_once; }

void BoneSprite::setbIsOnecPlay(bool once) { m_once = once; }

void BoneSprite::SetAction(const char* name, bool once, bool autoRelease)
{
    std::string action = name ? name : "";
    // A repeated name leaves before the flags are touched, so `once` and `autoRelease` of the
    // repeated call have no effect. The stored name starts empty, so a null or empty name on a
    // fresh sprite also ends here.
    if (action == m_actionName)
        return;
    m_once = once;
    m_actionName = action;
    setbIsOnecPlay(once);
    if (m_armature) {
        zge::ArmatureAnimation* anim = m_armature->getAnimation();
        if (once) {
            anim->play(action, -1, -1, 1, 0);
            anim->setLoopType(zge::ArmatureAnimation::LoopType::NoLoop);
        } else {
            anim->play(action, -1, -1, -1, 0);
        }
        m_armature->refreshBounds();
    }
    // The skeleton call takes a loop flag, which is the reverse of `once`.
    if (m_spine)
        m_spine->setAnimation(0, action, !once);
    m_autoRelease = autoRelease;
    // Self-removal needs an action that ends, so the timer is started for single runs. Asking for
    // it with a looping action shows the warning box instead.
    if (autoRelease && once) {
        schedule([this](float dt) { autoReleaseCheck(dt); }, kAutoReleaseKey);
    } else if (autoRelease) {
        zge::MessageBox("BoneSprite SetAction Warning", "WAR");
    }
}

// Runs from the timer set in SetAction and ignores the time step, because completion is read from
// the back-end. Removal may drop the last reference, so nothing may use the sprite after it.
void BoneSprite::autoReleaseCheck(float)
{
    // A later SetAction may have turned the flag off; the timer keeps running and reads it.
    if (m_autoRelease && isComplate())
        removeFromParentAndCleanup(true);
}

void BoneSprite::SetDelay(float value)
{
    m_delay = value;
    // The value is a speed and not a wait: 500 gives 0.5 and plays at half speed, 2000 gives 2 and
    // plays twice as fast.
    float scale = value / 1000.f;
    if (m_armature)
        m_armature->getAnimation()->setSpeedScale(scale);
    if (m_spine)
        m_spine->setTimeScale(scale);
}

// Pauses the back-end's playback; this node's own timers, the auto-release check among them, are
// not touched here.
void BoneSprite::spx_pause()
{
    if (m_armature)
        m_armature->getAnimation()->pause();
    if (m_spine)
        m_spine->pause();
}

void BoneSprite::spx_resume()
{
    if (m_armature)
        m_armature->getAnimation()->resume();
    if (m_spine)
        m_spine->resume();
}

int BoneSprite::GetSequenceIndex()
{
    if (m_armature)
        return m_armature->getAnimation()->getCurrentFrameIndex();
    if (m_spine) {
        const zge::AnimationState& state = m_spine->state();
        // Track time is in seconds and the cast drops the fraction: 1.5 s is frame 45, 0.99 s is
        // frame 29. Before any action has started the answer is 0.
        return state.current() ? static_cast<int>(state.trackTime() * 30.0) : 0;
    }
    return 0;
}

int BoneSprite::getzongzhen()
{
    if (m_armature)
        return m_armature->getAnimation()->getRawDuration();
    if (m_spine) {
        const zge::SkeletonAnimationData* anim = m_spine->state().current();
        // Uses the same 30 frames a second as GetSequenceIndex, so the two can be compared: a 2.5
        // s action has 75 frames.
        return anim ? static_cast<int>(anim->duration * 30.0) : 0;
    }
    return 0;
}

bool BoneSprite::isComplate()
{
    if (m_armature)
        return m_armature->getAnimation()->isComplete();
    if (m_spine) {
        const zge::AnimationState& state = m_spine->state();
        // No current action counts as complete, and so does a track time exactly equal to the
        // duration. SetAction's auto-release relies on this answer.
        return !state.current() || state.trackTime() >= state.current()->duration;
    }
    return true;
}

// Reports the size of the back-end child, not this node's own content size, and zero by zero when
// there is no back-end.
zge::Size BoneSprite::bone_getContentSize()
{
    if (m_armature)
        return m_armature->getContentSize();
    if (m_spine)
        return m_spine->getContentSize();
    return zge::Size(0, 0);
}

void BoneSprite::SetPosition(float x, float y)
{
    // Turns a distance from the top into the engine's upward y: with a window 320 high, y = 20
    // becomes 300.
    setPosition(x, zge::Director::getInstance()->getWinSize().height - y);
}

void BoneSprite::dumpFields(zge::DumpWriter& writer) const
{
    Node::dumpFields(writer);
    writer.field("action", m_actionName);
    writer.field("once", m_once);
    writer.field("autoRelease", m_autoRelease);
}

// ---- skeleton cache ------------------------------------------------------------------------------

const char* const playerSkeletonDataJsonName[6] = {"lion_pistol",  "baby_doll_sword", "rambo_m4",
                                                   "altuve_stick", "cammy_generade",  "tyant_boxing"};
// Runs parallel to playerSkeletonDataJsonName: the same index must mean the same figure in both.
// The names differ, so index 0 pairs lion_pistol.json with lion.atlas.
const char* const playerSkeletonDataAtlasName[6] = {"lion", "baby_doll", "rambo", "altuve", "cammy", "tyant"};

// Each pointer below stays null until its loader has run, and also when its files could not be
// read, so test it before use.
zge::SkeletonData* zombieSkeleton[12] = {};
zge::SkeletonData* zombieAttackSkeleton = nullptr;
zge::SkeletonData* zombieAppearanceStoneSkeleton = nullptr;
zge::SkeletonData* zombiePistolHitSkeleton = nullptr;
zge::SkeletonData* zombieStickHitSkeleton = nullptr;
zge::SkeletonData* zombieSwordHitSkeleton = nullptr;
zge::SkeletonData* zombieLaserHitSkeleton = nullptr;
zge::SkeletonData* playerTyantAttackEffectSkeleton = nullptr;
zge::SkeletonData* playerSkeleton[6] = {};

// Reads the atlas first, because the skeleton reader is built over it, then parses the skeleton
// and passes ownership to `*destination`. The old pointer there is overwritten without being
// freed.
void readSpineSkeletonData(zge::SkeletonData** destination, const char* skeletonFile, const char* atlasFile,
                           std::string* error)
{
    if (error)
        error->clear();
    if (!destination)
        return;
    *destination = nullptr;
    auto atlas = zge::SkeletonAtlas::createFromFile(atlasFile ? atlasFile : "");
    // An atlas failure leaves `error` empty; loadEnemyZombieSkeletonData then logs its own general
    // text.
    if (!atlas) {
        ZGE_ASSERT(false, "Error reading atlas file.");
        return;
    }
    auto json = std::make_unique<zge::SkeletonJson>(atlas);
    json->setScale(1.0f);
    std::unique_ptr<zge::SkeletonData> data = json->readSkeletonDataFile(skeletonFile ? skeletonFile : "");
    if (!data) {
        const std::string& why = json->error();
        ZGE_ASSERT(false, why.empty() ? "Error reading skeleton data file." : why.c_str());
        if (error)
            *error = why.empty() ? "Error reading skeleton data file." : why;
        return;
    }
    json.reset(); // the reader goes; the atlas stays with the data
    *destination = data.release(); // cached for the whole process
}

namespace {

// For skeletons whose two files share one name: "stone" reads spineAnimate/stone.json and
// spineAnimate/stone.atlas. The error text is not collected.
void readNamed(zge::SkeletonData** destination, const std::string& name)
{
    std::string json = "spineAnimate/" + name + ".json";
    std::string atlas = "spineAnimate/" + name + ".atlas";
    readSpineSkeletonData(destination, json.c_str(), atlas.c_str());
}

} // namespace

void loadEnemyZombieSkeletonData()
{
    const std::string separator(51, '-');
    for (auto& entry : zombieSkeleton)
        entry = nullptr;
    for (int i = 0; i < 12; ++i) {
        std::string name = i == 10 ? "armor_zombie" : ZombieTable[i];
        std::string json = "spineAnimate/" + name + ".json";
        std::string atlas = "spineAnimate/" + name + ".atlas";
        std::string error;
        // A failed read leaves this entry null and the loop goes on, so one bad skeleton does not
        // cost the others.
        readSpineSkeletonData(&zombieSkeleton[i], json.c_str(), atlas.c_str(), &error);
        zge::logDebug("%s", separator.c_str());
        zge::logDebug("%s", json.c_str());
        // The reader has no error text for a skeleton that loaded; say so rather than log a failure.
        if (zombieSkeleton[i])
            zge::logDebug("loaded");
        else
            zge::logDebug("%s", error.empty() ? "Error reading skeleton data file." : error.c_str());
        zge::logDebug("%s", separator.c_str());
    }
    readNamed(&zombieAttackSkeleton, "zombie_attack");
    readNamed(&zombieAppearanceStoneSkeleton, "stone");
    readNamed(&zombiePistolHitSkeleton, "pistol_hit");
    readNamed(&zombieStickHitSkeleton, "stick_hit_05");
    readNamed(&zombieSwordHitSkeleton, "sword_hit_03");
    readNamed(&zombieLaserHitSkeleton, "laser_hit");
    readNamed(&playerTyantAttackEffectSkeleton, "tyant_eff");
}

void loadPlayerSkeletonData()
{
    for (auto& entry : playerSkeleton)
        entry = nullptr;
    for (int i = 0; i < 6; ++i) {
        std::string json = std::string("spineAnimate/") + playerSkeletonDataJsonName[i] + ".json";
        // The two names come from separate tables: i = 2 reads rambo_m4.json with rambo.atlas.
        std::string atlas = std::string("spineAnimate/") + playerSkeletonDataAtlasName[i] + ".atlas";
        readSpineSkeletonData(&playerSkeleton[i], json.c_str(), atlas.c_str());
    }
}

bool isZombieSkeletonCache = false;
bool isPlayerCache = false;

// Each flag is set after its loader returns, whatever was read, so a skeleton that failed is not
// tried again by this function.
void fillSkeletonCachesOnce()
{
    if (!isZombieSkeletonCache) {
        loadEnemyZombieSkeletonData();
        isZombieSkeletonCache = true;
    }
    if (!isPlayerCache) {
        loadPlayerSkeletonData();
        isPlayerCache = true;
    }
}

// ---- pausing a set of figures -----------------------------------------------------------------------

void pauseSprites(const std::vector<BoneSprite*>& sprites)
{
    // The list does not own its sprites. Null is the one case tested, so every other pointer must
    // still be alive.
    for (BoneSprite* sprite : sprites)
        if (sprite)
            sprite->spx_pause();
}

void resumeSprites(const std::vector<BoneSprite*>& sprites)
{
    for (BoneSprite* sprite : sprites)
        if (sprite)
            sprite->spx_resume();
}
