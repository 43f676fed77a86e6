/*
 * Saves the current picture as a PNG and offers that as a harness command. If the director draws
 * with an SdlRenderer, its existing pixels are saved; otherwise the running scene is drawn again
 * off screen by renderTree().
 */
#include "zge/Screenshot.h"

#include "zge/Director.h"
#include "zge/Harness.h"
#include "zge/Log.h"
#include "zge/Scene.h"
#include "zge/SdlRenderer.h"

#include <cmath>

namespace zge {

Image renderTree(Node* root, int pixelW, int pixelH, const Size& view)
{
    SdlRenderer r(pixelW, pixelH, view);
    // Opaque black lies under the tree, so a null root gives a black image.
    r.clear(Color4B(0, 0, 0, 255));
    if (root)
        root->visit(&r, AffineTransform::identity());
    return r.snapshot();
}

bool saveScreenshot(const std::string& path)
{
    Director* d = Director::getInstance();
    if (auto* shown = dynamic_cast<SdlRenderer*>(d->getRenderer())) {
        // picture() does not run the polygon queue itself; without the flush the latest draws
        // could be missing from the file.
        shown->flush();
        return shown->picture().savePng(path);
    }
    const Size& frame = d->getFrameSize();
    Image img = renderTree(d->getRunningScene(), int(std::lround(frame.width)), int(std::lround(frame.height)), d->getWinSize());
    return img.savePng(path);
}

void registerScreenshotCommand()
{
    Harness::addCommand("screenshot", [](const std::vector<std::string>& args, std::ostream&, std::string& error) {
        if (args.size() != 1) {
            error = "screenshot needs one file name";
            return false;
        }
        if (!saveScreenshot(args[0])) {
            error = "cannot write the screenshot " + args[0];
            return false;
        }
        return true;
    });
}

} // namespace zge
