/*
 * A text node that measures its text at once but renders it late. The setters store a value and
 * call relayout(), which updates the content size and marks the texture stale; getTexture()
 * renders again when next asked. Text is cut to a byte limit on its way in, so measuring and
 * rendering both work on the shortened string.
 */
#include "zge/Label.h"

#include "zge/DumpWriter.h"
#include "zge/Log.h"
#include "zge/Renderer.h"

namespace zge {

namespace {

// No screen shows more than a few hundred characters in one label; a text table damaged into
// megabytes of text is cut here, on a character boundary, before any layout work.
constexpr size_t kMaxLabelBytes = 4096;

std::string cutForLabel(const std::string& text)
{
    if (text.size() <= kMaxLabelBytes)
        return text;
    size_t end = kMaxLabelBytes;
    // Steps back while the first byte to be dropped is a UTF-8 continuation byte. A three-byte
    // character starting at 4095 has one at 4096, so the cut moves to 4095 and drops it whole.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    logError("Label: a text of %zu bytes is cut to %zu", text.size(), end);
    return text.substr(0, end);
}

} // namespace

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize)
{
    return create(text, fontName, fontSize, Size(), TextHAlignment::Left, TextVAlignment::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, const Size& box, TextHAlignment hAlign,
                     TextVAlignment vAlign)
{
    Label* l = createNode<Label>();
    // The fields are set directly, not through the setters, so the text is measured once.
    l->m_text = cutForLabel(text);
    l->m_style.font = fontName;
    l->m_style.size = fontSize;
    l->m_style.box = box;
    l->m_style.hAlign = hAlign;
    l->m_style.vAlign = vAlign;
    l->relayout();
    return l;
}

bool Label::init()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

// The content size must be right immediately for whoever positions the node, while rendering can
// wait until the texture is needed.
void Label::relayout()
{
    m_dirty = true;
    setContentSize(measureText(m_text, m_style));
}

void Label::setString(const std::string& text)
{
    // The task label is set every frame; unchanged text costs nothing.
    if (text == m_text)
        return;
    m_text = cutForLabel(text);
    relayout();
}

void Label::setFontName(const std::string& name)
{
    m_style.font = name;
    relayout();
}

void Label::setFontSize(float size)
{
    m_style.size = size;
    relayout();
}

void Label::setDimensions(const Size& box)
{
    m_style.box = box;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment a)
{
    m_style.hAlign = a;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment a)
{
    m_style.vAlign = a;
    relayout();
}

// An existing Texture gets the new picture instead of being replaced, so those who hold the shared
// pointer see the changed text.
std::shared_ptr<Texture> Label::getTexture()
{
    if (m_dirty || !m_texture) {
        Image img = renderText(m_text, m_style);
        if (m_texture)
            m_texture->setImage(std::move(img));
        else
            m_texture = Texture::fromImage(std::move(img));
        m_dirty = false;
    }
    return m_texture;
}

void Label::draw(Renderer* renderer, const AffineTransform& world)
{
    const Size& s = getContentSize();
    // Returning here also avoids rendering a texture for a label with nothing to show.
    if (m_text.empty() || s.width <= 0 || s.height <= 0)
        return;
    auto tex = getTexture();
    const Color3B& c = getDisplayedColor();
    // The whole texture is stretched over the content size, with the node's colour and opacity
    // passed along for the white glyphs.
    renderer->drawTexture(*tex, Rect(0, 0, float(tex->pixelsWide()), float(tex->pixelsHigh())), false, Rect(0, 0, s.width, s.height),
                          world, Color4B(c, getDisplayedOpacity()), m_blend, isFlipX(), isFlipY());
}

void Label::dumpFields(DumpWriter& w) const
{
    Node::dumpFields(w);
    w.field("text", m_text);
}

} // namespace zge
