/*
 * Runs a screen layer with a stack of sub-layers, the revive offer, animations that follow the
 * hero, and drawing helpers. start() schedules parent_act(), which ticks physical force and, while
 * the global isGameRevive is set, redraws the countdown and turns an expired offer into a failed
 * mission. An open revive dialog is held in members; dismissing it moves its pieces to m_closing,
 * where a second timer removes them after the disappear animation. The three follow-effect slots
 * each have their own timer and clear themselves when the animation ends. The free functions at
 * the end fade and scale whole node trees.
 */
#include "ui/ParentScene.h"

#include "Tools/DialogLayout.h"
#include "ui/DrawInfoClass.h"
#include "data/EnemyData.h"
#include "saves/GameData.h"
#include "saves/PhysicalForce.h"
#include "data/ReadString.h"
#include "ZombileTools/TimeTools.h"

#include "zge/Actions.h"
#include "zge/Director.h"
#include "zge/DumpWriter.h"
#include "zge/Harness.h"
#include "zge/Log.h"
#include "zge/Scene.h"

#include <algorithm>
#include <cstdio>


namespace {

const char* const kReviveLayout = "UIStudio/reviveDialog.json";
const char* const kReviveActions = "reviveDialog.json";
const char* const kDialogSkeleton = "uiSpine/dialogScene.json";
const char* const kDialogAtlas = "uiSpine/dialogScene.atlas";
// The dialog's frame turns to its standby loop, and a closed dialog's pieces go, this long after.
constexpr int32_t kDialogSettleMs = 600;
// The countdown light travels the bar's whole width.
constexpr float kLightTravel = 352.f;

const std::string kActKey = "ParentScene::parent_act";
const std::string kStandbyKey = "ParentScene::reviveStandbyCheck";
const std::string kCloseKey = "ParentScene::reviveCloseCheck";
// One key for each slot, so stopping one effect's timer leaves the other two running.
const char* const kEffectKeys[3] = {"ParentScene::effect0", "ParentScene::effect1", "ParentScene::effect2"};

float winWidth() { return zge::Director::getInstance()->getWinSize().width; }
float winHeight() { return zge::Director::getInstance()->getWinSize().height; }

// Accepts null and nodes that have already left their parent, so cleanup still works after a layer
// was emptied by other code.
void detach(zge::Node* n)
{
    if (n && n->getParent())
        n->removeFromParent();
}

// Gives null for a null root, an unknown name or a widget of another type; callers then skip that
// widget, so a layout may lack it.
template <class T>
T* seek(zge::UIWidget* root, const char* name)
{
    return root ? dynamic_cast<T*>(root->seekWidgetByName(name)) : nullptr;
}

// Indices count from 0: with getzongzhen() at 30 the test holds from index 29 on.
bool reachedLastFrame(BoneSprite* s) { return s->GetSequenceIndex() >= s->getzongzhen() - 1; }

} // namespace

// heroFollowPoint() answers in world space, and the result is converted to the parent's space, or
// left as it is for a null parent. On false, position is untouched. facing starts at 1, so that is
// the default direction.
bool ParentScene::heroPlace(const zge::Node* parent, zge::Vec2& position, int& facing) const
{
    facing = 1;
    zge::Vec2 world;
    if (!heroFollowPoint(world, facing))
        return false;
    position = parent ? parent->convertToNodeSpace(world) : world;
    return true;
}

// ---- construction ------------------------------------------------------------------------------------

ParentScene* ParentScene::create() { return zge::createNode<ParentScene>(); }

zge::Scene* ParentScene::scene()
{
    zge::Scene* s = zge::Scene::create();
    // shareSceneLayer() finds the screen by this tag; a scene built without it has no shared
    // layer.
    s->addChild(create(), 0, kSceneLayerTag);
    return s;
}

ParentScene::~ParentScene() = default;

bool ParentScene::init()
{
    if (!zge::Layer::init())
        return false;
    createSceneLayer();
    return true;
}

void ParentScene::onEnter() { zge::Layer::onEnter(); }

void ParentScene::menuCloseCallback(zge::Ref*) { zge::Director::getInstance()->end(); }

void ParentScene::createSceneLayer()
{
    for (int i = 0; i < kLayerCount; ++i) {
        // Layers that exist are kept, so a repeated call only fills gaps. The z values rise with
        // the index, which makes the index the drawing order.
        if (m_layers[i])
            continue;
        m_layers[i] = zge::Layer::create();
        addChild(m_layers[i], kFirstLayerZ + i);
    }
}

zge::Layer* ParentScene::getSceneLayer(int index) const
{
    return index >= 0 && index < kLayerCount ? m_layers[index] : nullptr;
}

void registerBaseSceneHarnessState()
{
    zge::Harness::addStateProvider("base", [](zge::DumpWriter& w) {
        w.key("base");
        w.beginObject();
        w.field("isGameRevive", isGameRevive);
        int32_t left = 0;
        // Without an offer the value stays 0. The max covers the moment when the time is already
        // over but parent_act() has not yet cleared isGameRevive.
        if (isGameRevive)
            left = std::max(0, kReviveOfferMs - elapsedMs(millisecondNow(), reViveStartTime));
        w.field("reviveLeftMs", static_cast<int>(left));
        w.field("isGamePause", isGamePause);
        ParentScene* screen = shareSceneLayer();
        w.field("reviveDialog", screen && screen->isReviveDialogOpen());
        w.endObject();
    });
}

// Null when no scene is running, or when the tagged child is absent or not a ParentScene, so
// callers have to check the result.
ParentScene* shareSceneLayer()
{
    zge::Scene* running = zge::Director::getInstance()->getRunningScene();
    return running ? dynamic_cast<ParentScene*>(running->getChildByTag(kSceneLayerTag)) : nullptr;
}

// ---- per-frame timer ---------------------------------------------------------------------------------

void ParentScene::start()
{
    // init() does not do this; until a screen calls start(), its revive countdown does not
    // advance.
    schedule([this](float dt) { parent_act(dt); }, kActKey);
}

void ParentScene::parent_act(float)
{
    // Stands before the early return because it has to run without a revive offer too.
    physicalForceTick();
    if (!isGameRevive)
        return;
    // Must be stamped before refreshGameCountDown(), which computes the remaining share from this
    // value rather than reading the clock itself.
    reViveEndTime = millisecondNow();
    refreshGameCountDown();
    if (elapsedMs(reViveEndTime, reViveStartTime) >= kReviveOfferMs) {
        // Clearing the flag first makes the expiry run once. The dialog is dismissed before
        // missionFailedFunc() empties the pop-up layer, and the save comes after all these
        // changes.
        isGameRevive = false;
        commonDialogueDisappear();
        initAllCallUpZombieArray();
        missionFailedFunc();
        saveGameData();
    }
}

void ParentScene::missionFailedFunc()
{
    zge::Layer* popup = getPopupLayer();
    // Emptied first, so the failure layer does not share the pop-up layer with older dialogs. If
    // there is no pop-up layer or no failure layer, the game is still paused and the scene index
    // still set.
    if (popup)
        popup->removeAllChildren();
    pauseAllAnimations();
    if (popup)
        if (zge::Node* failed = makeFailureLayer())
            popup->addChild(failed, 0, kFailureLayerTag);
    isGamePause = true;
    mainGameSceneIndex = 3;
}

// ---- revive dialog -----------------------------------------------------------------------------------

void ParentScene::removeRevivePieces()
{
    // Tears the open dialog down at once, without the disappear animation. The root is taken out
    // of its group while both are still held. Dialogs already in m_closing are not touched and
    // finish on their own timer.
    unschedule(kStandbyKey);
    detach(m_reviveDim.get());
    detach(m_reviveSkeleton.get());
    if (m_reviveGroup && m_reviveRoot)
        m_reviveGroup->removeWidget(m_reviveRoot.get());
    detach(m_reviveGroup.get());
    m_reviveDim.reset();
    m_reviveSkeleton.reset();
    m_reviveGroup.reset();
    m_reviveRoot.reset();
    m_reviveParent.reset();
}

void ParentScene::initReviveCommonDialogueLayer(zge::Node* parent, zge::UITouchHandler okHandler,
                                                zge::UITouchHandler videoHandler, int cost)
{
    // Done before the parent check, so a call with a null parent just removes the open dialog.
    removeRevivePieces();
    if (!parent)
        return;
    m_reviveParent.reset(parent);
    m_reviveOpenedAt = millisecondNow();

    ZD_LayerColor* dim = ZD_LayerColor::create(kDimLayerColor);
    // The dimming layer and the frame share z 2000 and the layout lies above them at 2001;
    // reviveStandbyCheck() later lifts the frame to 2002.
    parent->addChild(dim, 2000);
    m_reviveDim.reset(dim);

    if (BoneSprite* frame = BoneSprite::CreateSpriteSpine(kDialogSkeleton, kDialogAtlas, 0, 0)) {
        frame->SetAction("dialog_appear", true, false);
        frame->SetDelay(1000);
        frame->setPosition(winWidth() / 2, winHeight() / 2);
        parent->addChild(frame, 2000);
        m_reviveSkeleton.reset(frame);
        schedule([this](float dt) { reviveStandbyCheck(dt); }, kStandbyKey);
    }

    DialogLayout layout = QD_openDialogLayout(parent, kReviveLayout, kReviveActions, "dialog_appear", 2001);
    layout.group->setPositionX(QD_popupShift().x);
    m_reviveGroup.reset(layout.group);
    m_reviveRoot.reset(layout.root);
    zge::UIWidget* root = layout.root;

    if (auto* yes = seek<zge::UIButton>(root, "button_yes")) {
        // A handler passed in replaces the default one, so it has to call
        // commonDialogueDisappear() itself if the press is to close the dialog.
        if (okHandler)
            yes->addTouchEventListener(std::move(okHandler));
        else
            yes->addTouchEventListener(this, &ParentScene::confirm_CommonButton);
        yes->setTitleText("  " + ReadString::getInstance()->parse("btn0"));
        yes->setTitleFontSize(32);
        yes->setTitleFontName("reisereise.ttf");
    }
    if (auto* no = seek<zge::UIButton>(root, "button_no")) {
        // Without a handler there is nothing for this button to do, so it is hidden rather than
        // left dead.
        if (videoHandler) {
            no->addTouchEventListener(std::move(videoHandler));
            no->setPositionY(-220);
        } else {
            no->setVisible(false);
        }
    }
    if (auto* bar = seek<zge::UILoadingBar>(root, "dialog_bar01"))
        bar->setPercent(100);
    if (zge::UIWidget* light = seek<zge::UIWidget>(root, "dialog_light"))
        m_lightStartX = light->getPositionX();
    for (const char* hidden : {"dialog_start", "dialog_pic01", "dialog_pic02"})
        if (zge::UIWidget* w = seek<zge::UIWidget>(root, hidden))
            w->setVisible(false);
    if (auto* price = seek<zge::UILabel>(root, "dialog_label02")) {
        // A 32-bit int takes at most 11 characters, so with the x and the terminator 13 of the 32
        // bytes are used.
        char text[32];
        std::snprintf(text, sizeof text, "x%d", cost);
        price->setText(text);
    }
    if (auto* warning = seek<zge::UILabel>(root, "dialog_label01"))
        warning->setText(ReadString::getInstance()->parse("warning6"));
}

void ParentScene::reviveStandbyCheck(float)
{
    // The timer ends itself in both cases: when the frame is gone, and after the one switch to the
    // standby action.
    if (!m_reviveSkeleton) {
        unschedule(kStandbyKey);
        return;
    }
    if (elapsedMs(millisecondNow(), m_reviveOpenedAt) > kDialogSettleMs) {
        m_reviveSkeleton->SetAction("dialog_standby", false, false);
        if (m_reviveSkeleton->getParent())
            m_reviveSkeleton->getParent()->reorderChild(m_reviveSkeleton.get(), 2002);
        unschedule(kStandbyKey);
    }
}

void ParentScene::refreshGameCountDown()
{
    // Falls from 1 to 0 over 5 seconds. At 2500 ms it is 0.5: the bar shows 50 and the light
    // stands 352 x 0.5 = 176 points left of its start. From 5000 ms on the light is hidden.
    const float f = 1.f - (static_cast<float>(elapsedMs(reViveEndTime, reViveStartTime)) / 1000.f) / 5.f;
    zge::UIWidget* root = m_reviveRoot.get();
    if (auto* bar = seek<zge::UILoadingBar>(root, "dialog_bar01"))
        bar->setPercent(static_cast<int>(f * 100.f));
    if (zge::UIWidget* light = seek<zge::UIWidget>(root, "dialog_light")) {
        light->setPositionX(m_lightStartX - kLightTravel * (1.f - f));
        light->setVisible(f > 0.f);
    }
}

void ParentScene::commonDialogueDisappear(zge::Ref*)
{
    // With nothing open the call does nothing, so a repeated dismissal adds no empty entry to
    // m_closing.
    if (!m_reviveGroup && !m_reviveSkeleton && !m_reviveDim)
        return;
    unschedule(kStandbyKey);
    zge::UIActionManager::instance().playActionByName(kReviveActions, "dialog_disappear");
    if (m_reviveSkeleton) {
        m_reviveSkeleton->SetAction("dialog_disappear", true, false);
        // Puts the frame back below the layout, undoing the lift to 2002 made for the standby
        // action.
        if (m_reviveSkeleton->getParent())
            m_reviveSkeleton->getParent()->reorderChild(m_reviveSkeleton.get(), 2000);
    }
    // The pieces go later, but they are no longer the open dialog: a dialog opened before they go must
    // not be taken with them.
    Closing closing;
    closing.dim = m_reviveDim;
    closing.group = m_reviveGroup;
    closing.root = m_reviveRoot;
    closing.skeleton = m_reviveSkeleton;
    // Each entry carries its own time, so dialogs closed shortly after one another are each
    // removed on schedule by the one shared timer.
    closing.at = millisecondNow();
    m_closing.push_back(closing);
    m_reviveDim.reset();
    m_reviveGroup.reset();
    m_reviveRoot.reset();
    m_reviveSkeleton.reset();
    m_reviveParent.reset();
    schedule([this](float dt) { reviveCloseCheck(dt); }, kCloseKey);
}

void ParentScene::reviveCloseCheck(float)
{
    const int32_t now = millisecondNow();
    for (size_t i = 0; i < m_closing.size();) {
        Closing& c = m_closing[i];
        // i moves on only for entries that still wait. After an erase the next entry slides into
        // position i, and c must not be used any more.
        if (elapsedMs(now, c.at) <= kDialogSettleMs) {
            ++i;
            continue;
        }
        if (c.group && c.root)
            c.group->removeWidget(c.root.get());
        detach(c.group.get());
        detach(c.dim.get());
        detach(c.skeleton.get());
        m_closing.erase(m_closing.begin() + static_cast<long>(i));
    }
    if (m_closing.empty())
        unschedule(kCloseKey);
}

void ParentScene::confirm_CommonButton(zge::Ref*, zge::UITouchEventType type)
{
    // Other touch events are ignored, so pressing the button down does not close the dialog yet.
    if (type == zge::UI_TOUCH_RELEASED)
        commonDialogueDisappear();
}

// ---- hero-following effects --------------------------------------------------------------------------

BoneSprite* ParentScene::getCommonEffect(int slot) const
{
    // Null for an index outside 0 to 2 as well as for an idle slot. For slot 2 this is the first
    // of the two skeletons.
    return slot >= 0 && slot < 3 ? m_effect[slot].get() : nullptr;
}

// slot must be 0 to 2, as it indexes the arrays directly. Slot 2 holds a pair, so its second
// skeleton is removed along with the first.
void ParentScene::clearEffect(int slot)
{
    unschedule(kEffectKeys[slot]);
    detach(m_effect[slot].get());
    m_effect[slot].reset();
    if (slot == 2) {
        detach(m_effectB.get());
        m_effectB.reset();
    }
    m_effectParent[slot].reset();
}

void ParentScene::startFollowEffect(int slot, zge::Node* parent, const char* json, const char* atlas,
                                    const char* action, int z)
{
    // The old effect goes even if the new one cannot be made, so after a failure the slot is empty
    // and has no timer.
    clearEffect(slot);
    BoneSprite* effect = parent ? BoneSprite::CreateSpriteExt(json, atlas) : nullptr;
    if (!effect)
        return;
    effect->SetAction(action, true, false);
    effect->SetDelay(1000);
    parent->addChild(effect, z);
    m_effect[slot].reset(effect);
    m_effectParent[slot].reset(parent);
    zge::Vec2 at;
    int facing = 1;
    // Places the effect right away; otherwise it could be drawn at its default position until the
    // timer first runs. Slot 1 also mirrors with the hero's facing, slot 0 does not.
    if (heroPlace(parent, at, facing)) {
        effect->setPosition(at);
        if (slot == 1)
            effect->setScaleX(facing < 0 ? -1.f : 1.f);
    }
    schedule([this, slot](float) { followEffect(slot); }, kEffectKeys[slot]);
}

void ParentScene::createCommonSpriteAnimate(zge::Node* parent, const char* json, const char* atlas, const char* action,
                                            int z)
{
    startFollowEffect(0, parent, json, atlas, action, z);
}

void ParentScene::createCommonSpriteAnimate_ext(zge::Node* parent, const char* json, const char* atlas,
                                                const char* action, int z)
{
    startFollowEffect(1, parent, json, atlas, action, z);
}

void ParentScene::createCommonSpriteAnimate_ext2(zge::Node* parent, const char* jsonA, const char* atlasA,
                                                 const char* actionA, const char* jsonB, const char* atlasB,
                                                 const char* actionB, int z)
{
    clearEffect(2);
    if (!parent)
        return;
    BoneSprite* a = BoneSprite::CreateSpriteSpine(jsonA, atlasA, 0, 0);
    BoneSprite* b = BoneSprite::CreateSpriteSpine(jsonB, atlasB, 0, 0);
    // Both or neither: one skeleton alone would leave the effect invisible for one of the two
    // facings.
    if (!a || !b)
        return;
    a->SetAction(actionA, true, false);
    b->SetAction(actionB, true, false);
    a->SetDelay(1000);
    b->SetDelay(1000);
    parent->addChild(a, z);
    parent->addChild(b, z);
    m_effect[2].reset(a);
    m_effectB.reset(b);
    m_effectParent[2].reset(parent);
    // Sets position and visibility before the timer's first tick. It has to follow addChild() and
    // the member assignments, because followEffect() clears a slot whose effect is missing or has
    // no parent.
    followEffect(2);
    schedule([this](float) { followEffect(2); }, kEffectKeys[2]);
}

void ParentScene::followEffect(int slot)
{
    BoneSprite* effect = m_effect[slot].get();
    // The effect may have been removed from outside, for instance with its layer's children; the
    // slot and its timer are then given up.
    if (!effect || !effect->getParent()) {
        clearEffect(slot);
        return;
    }
    zge::Vec2 at;
    int facing = 1;
    const bool hero = heroPlace(effect->getParent(), at, facing);
    if (slot == 2) {
        if (hero) {
            effect->setPosition(at + zge::Vec2(0, 200));
            if (m_effectB)
                m_effectB->setPosition(at + zge::Vec2(0, 200));
        }
        // Skeleton A shows while facing is 0 or more, B while it is negative. Both move together,
        // so a turn just swaps which one is visible.
        effect->setVisible(facing >= 0);
        if (m_effectB)
            m_effectB->setVisible(facing < 0);
    } else if (hero) {
        effect->setPosition(at);
        if (slot == 1)
            effect->setScaleX(facing < 0 ? -1.f : 1.f);
    }
    // Only the first skeleton's progress is checked, so in slot 2 B disappears when A ends,
    // whatever its own length. Without a hero position the effect stays where it was and still
    // plays out.
    if (reachedLastFrame(effect))
        clearEffect(slot);
}

// ---- drawing helpers ---------------------------------------------------------------------------------

void ParentScene::draw_buttom_on_layer_center(zge::Node* layer, zge::Menu** out, const char* normal,
                                              const char* selected, float x, float y, int z, int tag,
                                              zge::MenuCallback handler, const char* disabled, bool mirror,
                                              float scale)
{
    zge::MenuItemSprite* item = zge::MenuItemSprite::create(
        zge::Sprite::createWithSpriteFrameName(normal ? normal : ""), QD_pictureOrTinted(selected, normal),
        QD_pictureOrTinted(disabled, normal), std::move(handler));
    item->setScale(scale);
    // Has to follow setScale(), which sets both axes and would undo the mirroring.
    if (mirror)
        item->setScaleX(-scale);
    // y is turned over from top-based to bottom-based: in a window 640 high, y 100 becomes 540.
    // The menu itself sits at the origin, so this is also the item's place in the layer.
    item->setPosition(x, winHeight() - y);
    zge::Menu* menu = zge::Menu::createWithItem(item);
    menu->setPosition(0, 0);
    if (layer)
        layer->addChild(menu, z, tag);
    if (out)
        *out = menu;
}

void ParentScene::draw_sprite(zge::Node* node, zge::Sprite** out, const char* frameName, float x, float y, int z,
                              bool flipX, bool flipY)
{
    zge::Sprite* s = zge::Sprite::createWithSpriteFrameName(frameName ? frameName : "");
    s->setAntiAliasTexParameters();
    // With this anchor (x, y) is the sprite's top-left corner, whereas draw_sprite_center() takes
    // its middle.
    s->setAnchorPoint(zge::Vec2(0, 1));
    s->setPosition(x, winHeight() - y);
    s->setFlipX(flipX);
    s->setFlipY(flipY);
    if (node)
        node->addChild(s, z);
    if (out)
        *out = s;
}

void ParentScene::draw_sprite_center(zge::Node* node, zge::Sprite** out, const char* frameName, float x, float y,
                                     int z, bool flipX, bool flipY)
{
    DrawInfoClass::drawSpriteCenter(node, out, frameName, x, y, z, flipX, flipY);
}

// The two flags and the int before the font are unnamed and have no effect. The text hangs from
// its top-left corner at (x, y), and a null text makes an empty label.
void ParentScene::met_font_draw_on_layer(zge::Node* layer, zge::Label** out, const char* text, float x, float y, bool,
                                         bool, float fontSize, int z, int, const char* font)
{
    zge::Label* label = zge::Label::create(text ? text : "", font ? font : "reisereise.ttf", fontSize);
    label->setAnchorPoint(zge::Vec2(0, 1));
    label->setPosition(x, winHeight() - y);
    if (layer)
        layer->addChild(label, z);
    if (out)
        *out = label;
}

int ParentScene::draw_num_with_gap_ext(zge::Node* node, zge::Sprite** out, long long value, const char* stripFile,
                                       float x, float y, int cellW, int cellH, int gap, int z)
{
    return DrawInfoClass::draw_num_with_gap_ext(node, out, value, stripFile, x, y, cellW, cellH, gap, z);
}

// ---- scale and fade ----------------------------------------------------------------------------------

namespace {

// Menu items qualify even when they are not colour-capable themselves, because the tree walks
// below treat an item as a single unit.
bool fades(zge::Node* n) { return n->isColorCapable() || dynamic_cast<zge::MenuItem*>(n) != nullptr; }

void fadeInOne(zge::Node* n, uint8_t opacity, float duration)
{
    if (opacity == 255 || !fades(n))
        return;
    // The node's own opacity is the goal, and the start is a share of it: with opacity 128 and own
    // 200 it begins at 128 x 200 / 255 = 100 and rises to 200. An opacity of 255 would change
    // nothing and is skipped.
    const uint8_t own = n->getOpacity();
    n->setOpacity(static_cast<uint8_t>(opacity * own / 255));
    n->runAction(zge::EaseIn::create(zge::FadeTo::create(duration, own), 3));
}

void fadeInTree(zge::Node* node, uint8_t opacity, float duration)
{
    // Walks a copy of the child list, so the loop does not depend on the list staying unchanged. A
    // menu item is not descended into; the fade is put on the item itself. Each inner node is
    // faded once, at the end of its own recursive call.
    for (zge::Node* child : std::vector<zge::Node*>(node->getChildren())) {
        if (child->getChildrenCount() > 0 && !dynamic_cast<zge::MenuItem*>(child))
            fadeInTree(child, opacity, duration);
        else
            fadeInOne(child, opacity, duration);
    }
    fadeInOne(node, opacity, duration);
}

void fadeOutOne(zge::Node* n, float duration)
{
    // Disabled at once so that a button cannot be pressed while it vanishes. Nothing here enables
    // it again, so a caller that reuses the node must do so.
    if (auto* item = dynamic_cast<zge::MenuItem*>(n))
        item->setEnabled(false);
    if (fades(n))
        n->runAction(zge::EaseOut::create(zge::FadeOut::create(duration), 3));
}

void fadeOutTree(zge::Node* node, float duration)
{
    for (zge::Node* child : std::vector<zge::Node*>(node->getChildren())) {
        if (child->getChildrenCount() > 0 && !dynamic_cast<zge::MenuItem*>(child))
            fadeOutTree(child, duration);
        else
            fadeOutOne(child, duration);
    }
    fadeOutOne(node, duration);
}

} // namespace

void mqd_scale_fadeIn(zge::Node* node, float startScale, uint8_t opacity, float duration, bool isChild)
{
    if (!node)
        return;
    fadeInTree(node, opacity, duration);
    // isChild leaves out the scaling, for nodes that should only fade.
    if (!isChild) {
        // Read before setScale() overwrites them, since they are the goal of the animation: a node
        // at 1.2 with startScale 0.5 jumps to 0.5 and grows back to 1.2. Keeping x and y apart
        // preserves an uneven scale.
        const float sx = node->getScaleX(), sy = node->getScaleY();
        node->setScale(startScale);
        node->runAction(zge::EaseIn::create(zge::ScaleTo::create(duration, sx, sy), 3));
    }
}

void mqd_scale_fadeOut(zge::Node* node, std::function<void()> callback, float endScale, float duration, bool isChild)
{
    if (!node)
        return;
    fadeOutTree(node, duration);
    if (!isChild) {
        std::vector<zge::FiniteTimeAction*> steps{zge::EaseOut::create(zge::ScaleTo::create(duration, endScale), 3)};
        // The callback hangs on the scaling sequence and runs after it. With isChild set, or for a
        // null node, there is no sequence and the callback is never called, so cleanup must not
        // rely on it there.
        if (callback)
            steps.push_back(zge::CallFunc::create(std::move(callback)));
        node->runAction(zge::Sequence::create(steps));
    }
}
