/*
 * Draws a node's content through a mask made by a second node, the stencil. The stencil is not a
 * child, so this class holds its own reference and passes enter, exit and cleanup on to it.
 * visit() relies on a fixed order of renderer calls: stencil first, then content, then the end of
 * clipping.
 */
#include "zge/ClippingNode.h"

#include "zge/Renderer.h"

namespace zge {

ClippingNode* ClippingNode::create() { return createNode<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil)
{
    ClippingNode* c = create();
    c->setStencil(stencil);
    return c;
}

ClippingNode::~ClippingNode()
{
    if (m_stencil)
        m_stencil->release();
}

void ClippingNode::setStencil(Node* stencil)
{
    if (stencil == m_stencil)
        return;
    // Retained before the old stencil is released, since that release could otherwise destroy the
    // new one, for instance when it is the old one's child.
    if (stencil)
        stencil->retain();
    if (m_stencil) {
        if (isRunning())
            m_stencil->onExit();
        m_stencil->release();
    }
    m_stencil = stencil;
    if (m_stencil && isRunning())
        m_stencil->onEnter();
}

void ClippingNode::onEnter()
{
    Node::onEnter();
    // The stencil is not a child, but its actions and timers should run like one's.
    if (m_stencil && !m_stencil->isRunning())
        m_stencil->onEnter();
}

void ClippingNode::onExit()
{
    if (m_stencil && m_stencil->isRunning())
        m_stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup()
{
    if (m_stencil)
        m_stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentWorld)
{
    if (!isVisible())
        return;
    // Stencil and children share this transform, so the mask moves with the content.
    AffineTransform world = parentWorld * getNodeToParentTransform();
    renderer->beginStencil();
    if (m_stencil)
        m_stencil->visit(renderer, world);
    renderer->beginClippedContent();
    const auto& children = getChildren();
    // Relies on children sorted by z: with orders -1, 0 and 2, the first is drawn before the node
    // itself and the other two after it.
    size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
        children[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < children.size(); ++i)
        children[i]->visit(renderer, world);
    renderer->endClipping(m_alphaThreshold, m_inverted);
}

} // namespace zge
