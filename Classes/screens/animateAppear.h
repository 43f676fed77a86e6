#ifndef ZOMBIE_ANIMATEAPPEAR_H
#define ZOMBIE_ANIMATEAPPEAR_H

#include "present/BoneSprite.h"

#include "zge/Layer.h"
#include "zge/Menu.h"

#include <vector>

/// One level of a page whose levels are all open: its Spine plays "appear02", then the level's button,
/// number and stars (drawn hidden on `parent`) are shown.
class animateAppear : public zge::Layer {
public:
    static animateAppear* create(zge::Node* parent, zge::Ref* target, int kind, int tag, int numberIndex, float x,
                                 float y, int z, zge::MenuCallback handler, int width, int height);
    const char* kindName() const override { return "animateAppear"; }
    void animateAppearAct(float dt);
    /// Stops the animation without touching the pieces (their page is being rebuilt).
    void detachPieces();

private:
    bool initAppear(zge::Node* parent, int kind, int tag, int numberIndex, float x, float y, int z,
                    zge::MenuCallback handler, int width, int height);
    void showPieces();

    BoneSprite* m_spine = nullptr; // child
    std::vector<zge::RefPtr<zge::Node>> m_pieces;
};

#endif
