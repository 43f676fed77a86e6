#ifndef ZOMBIE_ZOMBIECHOOSE_H
#define ZOMBIE_ZOMBIECHOOSE_H

// One of the main menu's three zombie figures: it plays its appear action, then stands by, and
// plays "break" when its choice is taken.

#include "zge/Layer.h"

#include <string>

class BoneSprite;

class zombieChoose : public zge::Layer {
public:
    /// The figure of (skeleton, atlas) playing `action` at (x, y) (window, bottom-left origin), added
    /// to `parent` with `z` and `tag`; this layer goes into `parent` too, so its timer runs.
    static zombieChoose* create(zge::Node* parent, const char* skeletonFile, const char* atlasFile, const char* action,
                                float x, float y, int tag, int z);
    const char* kindName() const override { return "zombieChoose"; }

    /// Past the appear action's frame 13 the figure stands by.
    void moveTionAct(float dt);
    /// Starts `name` looping. A chosen action ends the wait for the stand-by.
    void setZombieChooseAction(const char* name);
    BoneSprite* getCurBoneSprite() const { return m_figure; }
    void removeAllElement();

private:
    bool initChoose(zge::Node* parent, const char* skeletonFile, const char* atlasFile, const char* action, float x,
                    float y, int tag, int z);

    zge::Node* m_parent = nullptr;  // holds this layer, so it outlives it
    BoneSprite* m_figure = nullptr; // child of m_parent
};

#endif
