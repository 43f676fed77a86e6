#ifndef ZOMBIE_PARENTSCENE_H
#define ZOMBIE_PARENTSCENE_H

// ParentScene: the base of every full-screen screen (cover, battle, level select, achievements, help).
// It owns five child layers at z 100-104 (101 the HUD, 104 the pop-ups), the per-frame energy tick and
// revive countdown, the battle's revive dialog, the hero-following effects and the drawing helpers of
// the 960 x 640 design space (y from the top of the window unless a helper says otherwise).
// Every node it points to is a child of the scene or of a parent it was given; the pieces it keeps are
// retained, so a parent that goes first leaves nothing dangling.

#include "present/BoneSprite.h"
#include "state/BattleState.h"
#include "ui/LayerTags.h"
#include "ui/ZD_LayerColor.h"

#include "zge/Label.h"
#include "zge/Layer.h"
#include "zge/Menu.h"
#include "zge/Sprite.h"
#include "zge/UIWidgets.h"

#include <cstdint>
#include <functional>
#include <vector>


/// Milliseconds the revive offer stays open.
constexpr int32_t kReviveOfferMs = 5000;

class ParentScene : public zge::Layer {
public:
    static constexpr int kLayerCount = 5;
    static constexpr int kFirstLayerZ = 100;
    static constexpr int kHudLayer = 1;   // z 101
    static constexpr int kPopupLayer = 4; // z 104

    static ParentScene* create();
    /// An engine scene holding a new ParentScene at z 0 with tag 111.
    static zge::Scene* scene();
    ~ParentScene() override;
    bool init() override;
    void onEnter() override;
    const char* kindName() const override { return "ParentScene"; }

    virtual void menuCloseCallback(zge::Ref* sender);
    virtual void onResume() {}
    virtual void onPause() {}

    // What the battle screen gives the base scene's battle parts; other screens have no battle.
    /// Where the hero's body stands, in window (world) coordinates, and which way he faces (1 right,
    /// -1 left); false when there is no hero. The effects convert the point into the space of the
    /// parent they were added to, so the map and the screen layer both work.
    virtual bool heroFollowPoint(zge::Vec2& /*position*/, int& /*facing*/) const { return false; }
    /// The failure layer missionFailedFunc() shows; null: the failure only stops the battle.
    virtual zge::Node* makeFailureLayer() { return nullptr; }
    /// Pauses every animation of the battle.
    virtual void pauseAllAnimations() {}

    void createSceneLayer();
    /// Layer 0..4 (z 100..104), or null.
    zge::Layer* getSceneLayer(int index) const;
    zge::Layer* getHudLayer() const { return getSceneLayer(kHudLayer); }
    zge::Layer* getPopupLayer() const { return getSceneLayer(kPopupLayer); }

    /// Schedules parent_act every frame (screens call it when they enter the stage).
    void start();
    /// Energy tick, then the revive countdown while the offer is open.
    void parent_act(float dt);
    /// Stops the battle and shows the failure layer.
    void missionFailedFunc();

    // ---- revive dialog -----------------------------------------------------------------------------
    /// Opens the revive offer on `parent`: dim layer at z 2000, frame animation, layout
    /// "UIStudio/reviveDialog.json" at z 2001. `okHandler` runs on "button_yes" (confirm_CommonButton
    /// when empty); "button_no" runs `videoHandler` and is hidden when there is none.
    void initReviveCommonDialogueLayer(zge::Node* parent, zge::UITouchHandler okHandler,
                                       zge::UITouchHandler videoHandler, int cost);
    template <class T>
    void initReviveCommonDialogueLayer(zge::Node* parent, T* target, void (T::*okHandler)(zge::Ref*, zge::UITouchEventType),
                                       void (T::*videoHandler)(zge::Ref*, zge::UITouchEventType), int cost)
    {
        initReviveCommonDialogueLayer(parent, bindTouch(target, okHandler), bindTouch(target, videoHandler), cost);
    }
    /// Bar and moving light of the countdown from reViveStartTime / reViveEndTime.
    void refreshGameCountDown();
    /// Closes the revive dialog; its pieces go 600 ms later.
    void commonDialogueDisappear(zge::Ref* sender = nullptr);
    /// Default "button_yes" handler: closes the dialog on release.
    void confirm_CommonButton(zge::Ref* sender, zge::UITouchEventType type);
    /// The revive dialog's layout root while it is open (or closing), else null.
    zge::UIWidget* getReviveDialogRoot() const { return m_reviveRoot.get(); }
    bool isReviveDialogOpen() const { return static_cast<bool>(m_reviveGroup); }

    // ---- hero-following effects ----------------------------------------------------------------------
    /// An armature effect (file, armature name) that follows the hero until its last frame.
    void createCommonSpriteAnimate(zge::Node* parent, const char* json, const char* atlas, const char* action, int z);
    /// The same in a second slot, mirrored to the hero's facing every frame.
    void createCommonSpriteAnimate_ext(zge::Node* parent, const char* json, const char* atlas, const char* action, int z);
    /// Two skeleton animations 200 points above the hero: A shown while he faces right, B while he faces
    /// left; both go when A ends.
    void createCommonSpriteAnimate_ext2(zge::Node* parent, const char* jsonA, const char* atlasA, const char* actionA,
                                        const char* jsonB, const char* atlasB, const char* actionB, int z);
    BoneSprite* getCommonEffect(int slot) const;
    BoneSprite* getCommonEffectB() const { return m_effectB.get(); }

    // ---- drawing helpers ---------------------------------------------------------------------------------
    /// Menu button centred at (x, H - y), scaled, mirrored (x scale -1) when asked; a missing selected or
    /// disabled frame is the normal one tinted (255, 128, 0). The menu sits at (0, 0) in `layer`.
    void draw_buttom_on_layer_center(zge::Node* layer, zge::Menu** out, const char* normal, const char* selected,
                                     float x, float y, int z, int tag, zge::MenuCallback handler,
                                     const char* disabled = nullptr, bool mirror = false, float scale = 1.f);
    template <class T>
    void draw_buttom_on_layer_center(zge::Node* layer, zge::Menu** out, const char* normal, const char* selected,
                                     float x, float y, int z, int tag, void (T::*handler)(zge::Ref*), T* target,
                                     const char* disabled = nullptr, bool mirror = false, float scale = 1.f)
    {
        zge::MenuCallback cb;
        if (handler && target)
            cb = [target, handler](zge::Ref* s) { (target->*handler)(s); };
        draw_buttom_on_layer_center(layer, out, normal, selected, x, y, z, tag, cb, disabled, mirror, scale);
    }
    /// Sprite of a frame with its top-left corner at (x, H - y).
    void draw_sprite(zge::Node* node, zge::Sprite** out, const char* frameName, float x, float y, int z,
                     bool flipX = false, bool flipY = false);
    /// The same, centred at (x, H - y).
    void draw_sprite_center(zge::Node* node, zge::Sprite** out, const char* frameName, float x, float y, int z,
                            bool flipX = false, bool flipY = false);
    /// TTF label with its top-left corner at (x, H - y). The two flags and `unused` are not read.
    void met_font_draw_on_layer(zge::Node* layer, zge::Label** out, const char* text, float x, float y, bool flagA,
                                bool flagB, float fontSize, int z, int unused, const char* font);
    /// Digits of `value` from a strip, see DrawInfoClass::draw_num_with_gap_ext.
    int draw_num_with_gap_ext(zge::Node* node, zge::Sprite** out, long long value, const char* stripFile, float x,
                              float y, int cellW, int cellH, int gap, int z);

private:
    /// Pieces of a dialog being closed, removed 600 ms after that close.
    struct Closing {
        zge::RefPtr<ZD_LayerColor> dim;
        zge::RefPtr<zge::UITouchGroup> group;
        zge::RefPtr<zge::UIWidget> root;
        zge::RefPtr<BoneSprite> skeleton;
        int32_t at = 0;
    };
    template <class T>
    static zge::UITouchHandler bindTouch(T* target, void (T::*handler)(zge::Ref*, zge::UITouchEventType))
    {
        if (!target || !handler)
            return {};
        return [target, handler](zge::Ref* s, zge::UITouchEventType e) { (target->*handler)(s, e); };
    }
    /// The hero's place in `parent`'s space, and his facing.
    bool heroPlace(const zge::Node* parent, zge::Vec2& position, int& facing) const;
    void removeRevivePieces();
    void reviveStandbyCheck(float dt);
    void reviveCloseCheck(float dt);
    /// Slot 0 or 1: one armature effect, mirrored with the hero in slot 1.
    void startFollowEffect(int slot, zge::Node* parent, const char* json, const char* atlas, const char* action, int z);
    void followEffect(int slot);
    void clearEffect(int slot);

    zge::Layer* m_layers[kLayerCount] = {};

    // Hero-following effects: slot 0 and 1 one animation each, slot 2 the A/B pair (B kept apart).
    zge::RefPtr<BoneSprite> m_effect[3];
    zge::RefPtr<BoneSprite> m_effectB;
    zge::RefPtr<zge::Node> m_effectParent[3];

    // Revive dialog pieces while it is open.
    zge::RefPtr<ZD_LayerColor> m_reviveDim;
    zge::RefPtr<zge::UITouchGroup> m_reviveGroup;
    zge::RefPtr<zge::UIWidget> m_reviveRoot;
    zge::RefPtr<BoneSprite> m_reviveSkeleton;
    zge::RefPtr<zge::Node> m_reviveParent;
    float m_lightStartX = 0;
    int32_t m_reviveOpenedAt = 0;
    // Dialogs being closed, each removed 600 ms after its own close; a dialog opened meanwhile is not
    // among them, so reopening within those 600 ms keeps the new one.
    std::vector<Closing> m_closing;
};

/// Harness state "base": the revive offer (open, milliseconds left), the battle's pause flag and
/// whether the running screen's revive dialog is shown.
void registerBaseSceneHarnessState();

/// The running scene's ParentScene layer (child tag 111), or null.
ParentScene* shareSceneLayer();

/// Fades `node`'s colour-capable children (recursing into children that have children and are not menu
/// items) and the node itself in from opacity x their own / 255; unless `isChild`, the node also
/// scales from `startScale` back to its scale. Power-3 ease-in over `duration` seconds.
void mqd_scale_fadeIn(zge::Node* node, float startScale, uint8_t opacity, float duration, bool isChild);
/// Fades them out (ease-out, rate 3) and disables the menu items among them; unless `isChild`, the node
/// then scales to `endScale` and `callback` runs.
void mqd_scale_fadeOut(zge::Node* node, std::function<void()> callback, float endScale, float duration, bool isChild);

#endif
