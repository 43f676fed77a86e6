#ifndef BONESPRITE_H
#define BONESPRITE_H

#include "data/GameDataTables.h"

#include "zge/Node.h"
#include "zge/Skeleton.h"

#include <functional>
#include <string>
#include <vector>

namespace zge {
class Armature;
class SkeletonAnimation;
}

/// Every animated figure of the game: one node over exactly one back-end, an armature (a few
/// frame-by-frame effects) or a skeleton animation (everything else), with one small set of calls.
/// Creation returns null when the back-end cannot be made, and every caller must test for that.
class BoneSprite : public zge::Node {
public:
    static BoneSprite* CreateSpriteExt(const char* armatureFile, const char* armatureName);
    static BoneSprite* CreateSpriteSpine(const char* skeletonFile, const char* atlasFile, float width, float height);
    static BoneSprite* createSpriteSpineFromSkeletonData(const zge::SkeletonData* data, float width, float height);

    using zge::Node::init;
    /// The armature creation step.
    virtual bool init(const char* armatureFile, const char* armatureName);
    virtual bool getbIsOnecPlay();
    virtual void setbIsOnecPlay(bool once);

    /// Starts an action; the action already running is not restarted. With `once` and
    /// `autoRelease` the sprite removes itself when the action completes.
    void SetAction(const char* name, bool once, bool autoRelease);
    /// Playback speed, 1000 = normal.
    void SetDelay(float value);
    void spx_pause();
    void spx_resume();

    const std::string& GetActionName() const { return m_actionName; }
    /// Current frame (skeletons count 30 frames a second).
    int GetSequenceIndex();
    /// Total frames of the current action.
    int getzongzhen();
    bool isComplate();
    zge::Size bone_getContentSize();
    void SetVisible(bool visible) { setVisible(visible); }
    bool IsVisible() { return isVisible(); }
    /// Places the sprite at (x, window height - y): y counted from the top of the window.
    void SetPosition(float x, float y);

    zge::Armature* armatureNode() const { return m_armature; }
    zge::SkeletonAnimation* spineNode() const { return m_spine; }
    bool isAutoRelease() const { return m_autoRelease; }
    float delayValue() const { return m_delay; }

    const char* kindName() const override { return "BoneSprite"; }
    void dumpFields(zge::DumpWriter& writer) const override;

protected:
    BoneSprite() = default;

private:
    void autoReleaseCheck(float dt);
    bool attachSpine(zge::SkeletonAnimation* spine, float width, float height);

    zge::Armature* m_armature = nullptr;
    zge::SkeletonAnimation* m_spine = nullptr;
    std::string m_armatureName;
    std::string m_actionName;
    bool m_once = false;
    bool m_autoRelease = false;
    float m_delay = 1000.f;
};

// ---- skeleton cache: read once during the cover's start-up, never freed ---------------------------
// ZombieTable (GameDataTables.h) names the zombie skeletons; entry 10 is read as "armor_zombie".

extern const char* const playerSkeletonDataJsonName[6];
extern const char* const playerSkeletonDataAtlasName[6];

extern zge::SkeletonData* zombieSkeleton[12];
extern zge::SkeletonData* zombieAttackSkeleton;
extern zge::SkeletonData* zombieAppearanceStoneSkeleton;
extern zge::SkeletonData* zombiePistolHitSkeleton;
extern zge::SkeletonData* zombieStickHitSkeleton;
extern zge::SkeletonData* zombieSwordHitSkeleton;
extern zge::SkeletonData* zombieLaserHitSkeleton;
extern zge::SkeletonData* playerTyantAttackEffectSkeleton;
extern zge::SkeletonData* playerSkeleton[6];

/// Reads an atlas and a skeleton at scale 1 into `*destination` (left null on failure, after the
/// engine's non-fatal assertion). `error` receives the reader's error text, if any.
void readSpineSkeletonData(zge::SkeletonData** destination, const char* skeletonFile, const char* atlasFile,
                           std::string* error = nullptr);
void loadEnemyZombieSkeletonData();
void loadPlayerSkeletonData();

/// Process-wide flags: each set is read once per process, by the cover scene's start-up.
extern bool isZombieSkeletonCache;
extern bool isPlayerCache;
/// Fills whichever of the two sets has not been read yet in this process.
void fillSkeletonCachesOnce();

/// Pauses (resumes) each sprite of the list; nulls, for figures that could not be made, are skipped.
void pauseSprites(const std::vector<BoneSprite*>& sprites);
void resumeSprites(const std::vector<BoneSprite*>& sprites);

#endif
