#ifndef ZGE_LABEL_H
#define ZGE_LABEL_H

#include "zge/Font.h"
#include "zge/Node.h"
#include "zge/BlendFunc.h"
#include "zge/Texture.h"

#include <memory>
#include <string>

namespace zge {

/// A TTF text node. Its content size is the laid-out text size (the box size when a box is given, a
/// box height of 0 growing with the text), known as soon as the text is set; the picture is made when
/// first drawn. The text is drawn white and tinted by the label's colour. Anchor (0.5, 0.5) by
/// default. A font name that is not a resource file falls back to the system font (see FontLibrary).
///
/// Stable interface: buttons, menus and screens use it for every text.
class Label : public Node {
public:
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    /// Wrapped in `box` (width 0 = no wrapping, height 0 = grows) with the given alignment.
    static Label* create(const std::string& text, const std::string& fontName, float fontSize, const Size& box,
                         TextHAlignment hAlign = TextHAlignment::Left, TextVAlignment vAlign = TextVAlignment::Top);

    bool init() override;
    const char* kindName() const override { return "Label"; }
    bool isColorCapable() const override { return true; }

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return m_style.font; }
    void setFontSize(float size);
    float getFontSize() const { return m_style.size; }
    void setDimensions(const Size& box);
    const Size& getDimensions() const { return m_style.box; }
    void setHorizontalAlignment(TextHAlignment a);
    void setVerticalAlignment(TextVAlignment a);
    TextHAlignment getHorizontalAlignment() const { return m_style.hAlign; }
    TextVAlignment getVerticalAlignment() const { return m_style.vAlign; }

    void setBlendFunc(const BlendFunc& b) { m_blend = b; }
    const BlendFunc& getBlendFunc() const { return m_blend; }
    /// The rendered text (made now if needed); never null.
    std::shared_ptr<Texture> getTexture();

    void draw(Renderer* renderer, const AffineTransform& world) override;
    void dumpFields(DumpWriter& writer) const override;

private:
    void relayout();

    std::string m_text;
    TextStyle m_style;
    BlendFunc m_blend = BlendFunc::alphaBlend();
    std::shared_ptr<Texture> m_texture;
    bool m_dirty = true;
};

} // namespace zge

#endif
