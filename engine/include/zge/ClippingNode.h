#ifndef ZGE_CLIPPINGNODE_H
#define ZGE_CLIPPINGNODE_H

#include "zge/Node.h"

namespace zge {

/// Shows its children only where its stencil node draws (or, inverted, only where it does not).
/// A stencil pixel counts when its alpha is above the threshold (0-1); a threshold of 1 or more counts
/// every drawn pixel. The guide overlay uses threshold 0, inverted, to darken all but one shape.
/// The stencil is drawn in the clipping node's space and is never visible itself.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    const char* kindName() const override { return "ClippingNode"; }

    /// Retained; may be null (then nothing is shown, or everything when inverted).
    void setStencil(Node* stencil);
    Node* getStencil() const { return m_stencil; }
    void setAlphaThreshold(float t) { m_alphaThreshold = t; }
    float getAlphaThreshold() const { return m_alphaThreshold; }
    void setInverted(bool on) { m_inverted = on; }
    bool isInverted() const { return m_inverted; }

    void visit(Renderer* renderer, const AffineTransform& parentWorld) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    ~ClippingNode() override;

private:
    Node* m_stencil = nullptr;
    float m_alphaThreshold = 1.f;
    bool m_inverted = false;
};

} // namespace zge

#endif
