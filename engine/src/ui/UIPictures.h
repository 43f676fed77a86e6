// How widgets get their pictures and texts drawn. Kept behind these few calls so the widget logic
// does not depend on the sprite and label classes.
#ifndef ZGE_UI_UIPICTURES_H
#define ZGE_UI_UIPICTURES_H

#include "zge/Node.h"
#include "zge/UILayoutModel.h"
#include "zge/UIWidgets.h"

#include <string>

namespace zge::uidetail {

/// A node showing the picture at its own size, anchored at its bottom-left corner; null (logged)
/// when the picture cannot be found.
Node* createPicture(const std::string& name, UITextureType type);
/// Stretches a picture node to a size.
void fitPicture(Node* picture, const Size& size);

/// A text node anchored at its bottom-left corner. A box of (0, 0) sizes it to its text; otherwise
/// the text wraps in the box with the alignments.
Node* createText(const std::string& text, const std::string& font, float fontSize, const Size& box, UIHAlign h,
                 UIVAlign v, const Color3B& colour);

/// A bar node for a loading bar: the picture shown up to `percent` from the left or right edge.
Node* createBar(const std::string& name, UITextureType type);
void setBarPercent(Node* bar, int percent, bool fromRight);

} // namespace zge::uidetail

#endif
