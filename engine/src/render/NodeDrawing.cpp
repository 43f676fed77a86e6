// Hooks that let nodes of the engine core draw through our renderer.
#include "zge/Layer.h"
#include "zge/Renderer.h"

namespace zge {

namespace {
void fillColorLayer(Renderer* r, const AffineTransform& world, const Size& size, const Color4B& color)
{
    r->fillRect(Rect(0, 0, size.width, size.height), world, color);
}
} // namespace

void installNodeDrawing() { LayerColor::setFillFunction(&fillColorLayer); }

} // namespace zge
