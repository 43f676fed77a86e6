#ifndef ZGE_SCREENSHOT_H
#define ZGE_SCREENSHOT_H

#include "zge/Image.h"
#include "zge/Types.h"

#include <string>

namespace zge {

class Node;

/// Draws a node tree (normally the running scene) the way the screen shows it: a picture of
/// pixelW x pixelH showing `view` points, cleared to black first.
Image renderTree(Node* root, int pixelW, int pixelH, const Size& view);

/// What the player sees now: the window's last frame when there is a window renderer, else the
/// running scene drawn off-screen at the frame size. Writes it as a PNG; false (logged) on failure.
bool saveScreenshot(const std::string& path);

/// Adds the harness command `screenshot FILE.png` (writes saveScreenshot's picture; a path that cannot
/// be written is a bad line).
void registerScreenshotCommand();

} // namespace zge

#endif
