#ifndef ZOMBIE_SHOPDRAWING_H
#define ZOMBIE_SHOPDRAWING_H

// Small drawing and button tools shared by the shop's pages, its panels and dialogs. Positions are in
// the 960 x 640 design space with y from the top of the window unless a tool says otherwise.

#include "present/MusicInterface.h"
#include "ui/CommonDialogue.h"

#include "zge/Label.h"
#include "zge/Menu.h"
#include "zge/ProgressTimer.h"
#include "zge/Sprite.h"

#include <functional>
#include <string>

namespace shop {

extern const zge::Color3B kWhite;
extern const zge::Color3B kGrey;

zge::Size win();
/// Right-hand content moves by this on windows wider than 960.
float shiftX();
/// Content of the hero page and the upgrade dialog moves down by this on windows higher than 640.
float shiftY();
std::string text(const std::string& key);
MusicInterface* music();

/// A one-item menu added to `parent` with z and tag; the item (named `name`, for the harness) is
/// centred at (x, y from the top), or has its top-left corner there with `topLeft`.
zge::MenuItemSprite* button(zge::Node* parent, const char* frame, float x, float y, int z, int tag,
                            const std::string& name, zge::MenuCallback handler, bool topLeft = false,
                            zge::Menu** menuOut = nullptr);
template <class T>
zge::MenuItemSprite* button(zge::Node* parent, const char* frame, float x, float y, int z, int tag,
                            const std::string& name, void (T::*handler)(zge::Ref*), T* target, bool topLeft = false,
                            zge::Menu** menuOut = nullptr)
{
    return button(
        parent, frame, x, y, z, tag, name, [target, handler](zge::Ref* s) { (target->*handler)(s); }, topLeft, menuOut);
}
/// The tag of the menu that holds a pressed item (the buttons above carry their tag there).
int menuTag(zge::Ref* sender);

/// A centred label at (x, y from the top).
zge::Label* label(zge::Node* parent, const std::string& value, const char* font, float size, float x, float y, int z,
                  const zge::Color3B& color = kWhite);
/// A sprite of a cached frame centred at (x, y from the top), or null when the frame is not cached.
zge::Sprite* picture(zge::Node* parent, const char* frame, float x, float y, int z);
/// A horizontal bar of `fill` growing from the left, centred at (x, y from the top), animated from
/// `from` to `to` percent in a second.
zge::ProgressTimer* bar(zge::Node* parent, const char* fill, float x, float y, int z, float from, float to,
                        const std::string& name = {});
/// Grey and disabled, or white and enabled, with its caption.
void setActive(zge::MenuItem* item, zge::Label* caption, bool active);
/// Removes a node held by a member pointer and clears the pointer.
template <class T>
void drop(T*& node)
{
    if (node)
        node->removeFromParent();
    node = nullptr;
}

/// The notice dialogs of the shop, on "UIStudio/dialogScene.json".
enum class NoticeKind {
    Message,  ///< one OK button
    Shortage, ///< one Cancel button
    Question, ///< OK (runs `onYes`) and Cancel
};
/// Opens a notice on `host` at z 100 with `tag`, replacing one already there. `textKey` is what the
/// harness shows; `body` the text. The pressed button plays `pressSound`; releasing hides the dialog.
CommonDialogue* openNotice(zge::Node* host, int tag, NoticeKind kind, const std::string& body, const char* font,
                           float fontSize, const std::string& yesCaptionKey, const std::string& noCaptionKey,
                           std::function<void()> onYes = {});

} // namespace shop

#endif
