#ifndef ZGE_FONT_H
#define ZGE_FONT_H

#include "zge/Image.h"
#include "zge/Types.h"

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace zge {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

/// How a text is laid out: font name (a resource file such as "reisereise.ttf", or a system name such as
/// "Arial"), size in points, an optional box (width 0 = no wrapping; height 0 = as tall as the text) and
/// the alignment inside the box.
struct TextStyle {
    std::string font = "reisereise.ttf";
    float size = 20;
    Size box;
    TextHAlignment hAlign = TextHAlignment::Left;
    TextVAlignment vAlign = TextVAlignment::Top;
};

/// TTF fonts through SDL2_ttf. A name that is not a readable resource file falls back to one free system
/// font found through fontconfig ("DejaVu Sans", from fonts-dejavu-core), so every machine draws the
/// same pixels.
class FontLibrary {
public:
    static FontLibrary& instance();

    /// The file a font name resolves to ("" when not even the fallback exists).
    std::string resolve(const std::string& name);
    /// Open font for a name and a size (rounded to whole points, at least 1); null when none is usable.
    TTF_Font* font(const std::string& name, float size);
    /// The fallback system font file.
    const std::string& fallbackFile();
    void clear();

private:
    FontLibrary() = default;
    ~FontLibrary();
    std::map<std::string, std::string> m_resolved;
    std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;
    std::string m_fallback;
    bool m_fallbackLooked = false;
};

/// Size of the laid-out text: the box's width when it wraps (and its height when that is not 0), else the
/// widest line by the number of lines times the line height. Empty text without a box measures 0 x 0.
Size measureText(const std::string& utf8, const TextStyle& style);
/// The text in white on transparent at exactly the measured size (tint is applied when drawing).
Image renderText(const std::string& utf8, const TextStyle& style);

} // namespace zge

#endif
