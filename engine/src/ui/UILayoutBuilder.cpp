// Turns layout descriptions into widget trees, and plays their named actions.
#include "zge/Action.h"
#include "zge/UIWidgets.h"

#include "zge/Director.h"
#include "zge/Log.h"

#include <algorithm>
#include <cmath>

namespace zge {

namespace {

// Any source other than a frame is treated as a local file.
UITextureType textureType(const UIPicture& p)
{
    return p.source == UIPicture::Source::Frame ? UITextureType::Plist : UITextureType::Local;
}

Color3B rgb(const UIColor& c) { return Color3B(c.r, c.g, c.b); }

// Sets just the properties the pose contains, so a track that animates position leaves the
// widget's scale, rotation, opacity and visibility as they are. Opacity is limited before rounding
// to stay within a byte.
void applyPose(Node* n, const UIPose& pose)
{
    if (pose.position)
        n->setPosition(Vec2(pose.position->x, pose.position->y));
    if (pose.scale)
        n->setScale(pose.scale->x, pose.scale->y);
    if (pose.rotation)
        n->setRotation(*pose.rotation);
    if (pose.opacity)
        n->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(*pose.opacity, 0.f, 255.f))));
    if (pose.visible)
        n->setVisible(*pose.visible);
}

/// One track of a named UI action, running on its widget.
class UITimelineAction : public ActionInterval {
public:
    static UITimelineAction* create(const UITrack& track)
    {
        auto* a = new UITimelineAction();
        // The action keeps its own copy of the track, so it can run on after registerLayout has
        // replaced the stored descriptions.
        a->m_track = track;
        a->initWithDuration(track.duration());
        a->autorelease();
        return a;
    }
    void update(float t) override
    {
        // Turns the fraction into track time: t = 0.5 on a track of 2 s samples the pose at 1 s.
        if (m_target)
            applyPose(m_target, m_track.sample(std::clamp(t, 0.f, 1.f) * m_track.duration()));
    }
    Action* clone() const override { return create(m_track); }

private:
    UITrack m_track;
};

} // namespace

// --- building ------------------------------------------------------------------------------------

std::string UILayoutReader::actionFileName(const std::string& resourceName)
{
    // Cuts the prefix so that "UIStudio/menu.json" and "menu.json" share one key in
    // UIActionManager. Other names, including ones shorter than the prefix, come back unchanged.
    static const std::string prefix = "UIStudio/";
    if (resourceName.compare(0, prefix.size(), prefix) == 0)
        return resourceName.substr(prefix.size());
    return resourceName;
}

// Builds one widget and, by recursion, its subtree. The switch handles what is special to a type;
// the shared properties follow for all of them. parentSize is the base for sizes given as a share
// of the parent.
UIWidget* UILayoutReader::buildWidget(const UIWidgetDesc& d, const Size& parentSize)
{
    UIWidget* w = nullptr;
    // A new widget type needs a case that sets w, because w is used without a check after the
    // switch.
    switch (d.type) {
    case UIWidgetType::Panel: {
        UIPanel* p = UIPanel::create();
        if (d.backgroundColor)
            p->setBackgroundColor(Color4B(d.backgroundColor->r, d.backgroundColor->g, d.backgroundColor->b,
                                          d.backgroundColor->a));
        if (!d.backgroundImage.empty())
            p->setBackgroundImage(d.backgroundImage.name, textureType(d.backgroundImage));
        w = p;
        break;
    }
    case UIWidgetType::Button: {
        UIButton* b = UIButton::create();
        // Tells the button whether the description brings a size, before any texture is loaded;
        // the size itself is set after the switch.
        b->setFixedSize(d.size.has_value() || d.sizePercent.has_value());
        UITextureType t = textureType(d.normal);
        if (!d.normal.empty())
            b->loadTextureNormal(d.normal.name, t);
        if (!d.pressed.empty())
            b->loadTexturePressed(d.pressed.name, textureType(d.pressed));
        if (!d.disabled.empty())
            b->loadTextureDisabled(d.disabled.name, textureType(d.disabled));
        b->setTitleFontName(d.titleFont);
        b->setTitleFontSize(d.titleFontSize);
        b->setTitleColor(rgb(d.titleColor));
        b->setTitleText(d.titleText);
        b->setEnabled(d.enabled);
        w = b;
        break;
    }
    case UIWidgetType::Label: {
        UILabel* l = UILabel::create();
        l->setFontName(d.font);
        l->setFontSize(d.fontSize);
        l->setTextHorizontalAlignment(d.hAlign);
        l->setTextVerticalAlignment(d.vAlign);
        // True when the description gives neither kind of size.
        l->ignoreContentAdaptWithSize(!(d.size || d.sizePercent));
        l->setText(d.text);
        w = l;
        break;
    }
    case UIWidgetType::ImageView: {
        UIImageView* iv = UIImageView::create();
        iv->setFixedSize(d.size.has_value() || d.sizePercent.has_value());
        if (!d.image.empty())
            iv->loadTexture(d.image.name, textureType(d.image));
        w = iv;
        break;
    }
    case UIWidgetType::LoadingBar: {
        UILoadingBar* lb = UILoadingBar::create();
        lb->setFixedSize(d.size.has_value() || d.sizePercent.has_value());
        if (!d.image.empty())
            lb->loadTexture(d.image.name, textureType(d.image));
        lb->setFillFromRight(d.fillFromRight);
        lb->setPercent(d.percent);
        w = lb;
        break;
    }
    }
    w->setName(d.name);
    w->setTag(d.tag);
    w->setZOrder(d.z);
    w->setAnchorPoint(Vec2(d.anchor.x, d.anchor.y));
    // A relative size wins if both are given: shares of 0.5 and 0.25 in a parent of 400 by 300
    // make 200 by 75. With neither, the widget keeps the size it has by now.
    if (d.sizePercent)
        w->setContentSize(Size(parentSize.width * d.sizePercent->x, parentSize.height * d.sizePercent->y));
    else if (d.size)
        w->setContentSize(Size(d.size->x, d.size->y));
    w->setPosition(Vec2(d.position.x, d.position.y));
    w->setScale(d.scale.x, d.scale.y);
    w->setRotation(d.rotation);
    w->setVisible(d.visible);
    w->setOpacity(d.opacity);
    w->setColor(rgb(d.color));
    w->setTouchEnabled(d.touchEnabled);
    // Children come after the size is set, since their relative sizes are worked out from it.
    for (const auto& c : d.children)
        w->addChild(buildWidget(c, w->getContentSize()), c.z);
    return w;
}

UIWidget* UILayoutReader::widgetFromJsonFile(const std::string& resourceName)
{
    UILayoutDesc desc = loadUILayoutFile(resourceName);
    // The root has no parent here, so its relative size refers to the window.
    UIWidget* root = buildWidget(desc.root, Director::getInstance()->getWinSize());
    std::string file = actionFileName(resourceName);
    root->setLayoutSource(file, desc.modal);
    // A missing widget is reported once at load but does not stop it; playActionByName later skips
    // such tracks silently.
    for (const auto& a : desc.actions)
        for (const auto& t : a.tracks)
            if (!root->seekWidgetByName(t.widget))
                log(LogLevel::Warning, "ui-layout %s: action %s names widget \"%s\" that the layout lacks",
                    resourceName.c_str(), a.name.c_str(), t.widget.c_str());
    // From here playActionByName can find the tree by its file key. The entry points to this root
    // until forgetRoot clears it or the same file is registered again.
    UIActionManager::instance().registerLayout(file, desc.actions, root);
    return root;
}

// --- actions -------------------------------------------------------------------------------------

UIActionManager& UIActionManager::instance()
{
    // Never destroyed: widget destructors reach it while the program exits.
    static UIActionManager* m = new UIActionManager();
    return *m;
}

UIActionManager::Layout* UIActionManager::find(const std::string& actionFile)
{
    for (auto& l : m_layouts)
        if (l.first == actionFile)
            return &l.second;
    return nullptr;
}

const UIActionManager::Layout* UIActionManager::find(const std::string& actionFile) const
{
    for (const auto& l : m_layouts)
        if (l.first == actionFile)
            return &l.second;
    return nullptr;
}

void UIActionManager::registerLayout(const std::string& actionFile, const std::vector<UIActionDesc>& actions,
                                     UIWidget* root)
{
    // Loading the same file twice keeps a single entry, and the newest tree takes it over: actions
    // played by name no longer reach the earlier tree.
    if (Layout* l = find(actionFile)) {
        l->root = root;
        l->actions = actions;
        return;
    }
    m_layouts.push_back({actionFile, Layout{root, actions}});
}

bool UIActionManager::hasAction(const std::string& actionFile, const std::string& actionName) const
{
    const Layout* l = find(actionFile);
    if (!l)
        return false;
    // Looks at the descriptions alone, so it can return true after the root is gone, when
    // playActionByName would fail.
    return std::any_of(l->actions.begin(), l->actions.end(),
                       [&](const UIActionDesc& a) { return a.name == actionName; });
}

bool UIActionManager::playActionByName(const std::string& actionFile, const std::string& actionName)
{
    Layout* l = find(actionFile);
    // The root is null once forgetRoot has run, even though the entry and its actions remain.
    if (!l || !l->root) {
        log(LogLevel::Warning, "ui action %s/%s: no layout of that name is loaded", actionFile.c_str(),
            actionName.c_str());
        return false;
    }
    auto it = std::find_if(l->actions.begin(), l->actions.end(),
                           [&](const UIActionDesc& a) { return a.name == actionName; });
    if (it == l->actions.end()) {
        log(LogLevel::Warning, "ui action %s/%s: the layout has no such action", actionFile.c_str(),
            actionName.c_str());
        return false;
    }
    // Tracks whose widget is missing are passed over, and the method still returns true, even if
    // none of them could start.
    for (const auto& track : it->tracks) {
        UIWidget* w = l->root->seekWidgetByName(track.widget);
        if (!w)
            continue;
        // Timelines share one tag, so the previous one on this widget is stopped first; otherwise
        // two would set its pose in turn.
        w->stopActionByTag(kTimelineTag);
        // The start pose shows at once; the action's first step is only on the next frame.
        applyPose(w, track.sample(0));
        Action* a = UITimelineAction::create(track);
        a->setTag(kTimelineTag);
        w->runAction(a);
    }
    return true;
}

void UIActionManager::stopActions(const std::string& actionFile)
{
    Layout* l = find(actionFile);
    if (!l || !l->root)
        return;
    // Goes through the tracks of all the layout's actions, since which one is playing is not
    // recorded. Widgets stay in the pose they had reached.
    for (const auto& a : l->actions)
        for (const auto& t : a.tracks)
            if (UIWidget* w = l->root->seekWidgetByName(t.widget))
                w->stopActionByTag(kTimelineTag);
}

void UIActionManager::forgetRoot(UIWidget* root)
{
    // Clears the pointer but keeps the entry, which registerLayout fills again on the next load.
    // There is no early exit, as one root may be registered under several files.
    for (auto& l : m_layouts)
        if (l.second.root == root)
            l.second.root = nullptr;
}

} // namespace zge
