/*
 * Turns UTF-8 text and a style into wrapped lines, a pixel size and a rendered picture, with
 * SDL2_ttf measuring and drawing. measureText() and renderText() both go through layoutText(), so
 * they agree on line breaks and box. layoutText() gets its font from the FontLibrary singleton,
 * which maps a name to a resource file or a fontconfig match and caches both the path and the
 * opened font. The library owns those font pointers, so one obtained earlier must not be used
 * after clear().
 */
#include "zge/Font.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <vector>

namespace zge {

namespace {

bool ensureTtf()
{
    // The check keeps later calls from raising SDL2_ttf's initialisation count. After a failed
    // start the next call tries again.
    if (TTF_WasInit())
        return true;
    if (TTF_Init() != 0) {
        logError("Font: SDL2_ttf will not start: %s", TTF_GetError());
        return false;
    }
    return true;
}

// Returns the path of the closest installed match, which fontconfig may take from another family,
// or an empty string when nothing could be looked up.
std::string fontconfigFile(const char* family)
{
    std::string out;
    if (!FcInit())
        return out;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pat)
        return out;
    // Both substitutions must run before FcFontMatch, which expects a pattern completed by the
    // configuration's rules and the defaults.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    if (match) {
        FcChar8* file = nullptr;
        // The file string belongs to the match pattern, so it is copied into out before that
        // pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            out = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return out;
}

// Splits UTF-8 into code points with their byte offsets.
struct Glyph {
    // Byte offset and byte count in the source string, so that substr() can cut between
    // characters.
    size_t start, len;
    uint32_t cp;
};

// Malformed input never stalls the loop: a stray byte or a sequence running past the end becomes a
// one-byte glyph with the byte as its code point.
std::vector<Glyph> decodeUtf8(const std::string& s)
{
    std::vector<Glyph> out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length: 0xE4 >> 4 is 14, so three bytes.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + len > s.size())
            len = 1;
        uint32_t cp = c;
        if (len > 1) {
            // The mask keeps the lead byte's payload bits. For E4 B8 AD the mask is 0x0F and cp
            // goes 0x4, 0x138, 0x4E2D.
            cp = c & (0x7F >> len);
            for (size_t k = 1; k < len; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back({i, len, cp});
        i += len;
    }
    return out;
}

int textWidth(TTF_Font* f, const std::string& s)
{
    if (s.empty())
        return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return w;
}

bool breaksAnywhere(uint32_t cp) { return cp >= 0x2E80; } // CJK has no spaces between words

// Greedy word wrap of one paragraph to `width` pixels; words longer than a line are cut by character.
void wrapParagraph(TTF_Font* f, const std::string& para, int width, std::vector<std::string>& lines)
{
    // A width of zero or less turns wrapping off. An empty paragraph measures 0 and is kept as an
    // empty line, which preserves blank lines in the text.
    if (width <= 0 || textWidth(f, para) <= width) {
        lines.push_back(para);
        return;
    }
    auto glyphs = decodeUtf8(para);
    std::string line;
    size_t i = 0;
    size_t tokenEnd = 0; // end of the token being cut into lines, so it is scanned once
    while (i < glyphs.size()) {
        // Next token: a word with its trailing spaces, or a single CJK character.
        size_t j = i;
        // i lies inside a token whose first part was already cut off; its known end is reused.
        if (i < tokenEnd) {
            j = tokenEnd;
        } else if (breaksAnywhere(glyphs[j].cp)) {
            ++j;
        } else {
            while (j < glyphs.size() && glyphs[j].cp != ' ' && !breaksAnywhere(glyphs[j].cp))
                ++j;
            while (j < glyphs.size() && glyphs[j].cp == ' ')
                ++j;
        }
        tokenEnd = j;
        // More characters than the box has pixels cannot fit: cut without measuring the whole token,
        // which would make a long word's layout quadratic in its length.
        const bool tooLong = j - i > static_cast<size_t>(width);
        std::string trial;
        if (!tooLong) {
            trial = line +
                    para.substr(glyphs[i].start, (j < glyphs.size() ? glyphs[j].start : para.size()) - glyphs[i].start);
        }
        // Trailing spaces do not count towards the width, so a word that fits without them stays
        // on this line. The line itself keeps them as the gap before the next word.
        std::string trimmed = trial;
        while (!trimmed.empty() && trimmed.back() == ' ')
            trimmed.pop_back();
        if (!tooLong && textWidth(f, trimmed) <= width) {
            line = trial;
            i = j;
            continue;
        }
        // The token does not fit behind what is already there. The line is flushed and i stays
        // put, so the same token is tried again on an empty line.
        if (!line.empty()) {
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            lines.push_back(line);
            line.clear();
            continue;
        }
        // A single token wider than the box: cut it character by character.
        size_t k = i;
        std::string piece;
        while (k < j) {
            std::string next = piece + para.substr(glyphs[k].start, glyphs[k].len);
            // The first character is taken even if it is wider than the box; otherwise k would not
            // advance and the outer loop would never end.
            if (!piece.empty() && textWidth(f, next) > width)
                break;
            piece = next;
            ++k;
        }
        lines.push_back(piece);
        // The rest of the token goes round again, and once it fits, following words can share its
        // line.
        i = k;
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    if (!line.empty())
        lines.push_back(line);
}

// widths[i] belongs to lines[i]. width and height are the box where the style gives one, and the
// extent of the text otherwise.
struct Layout {
    std::vector<std::string> lines;
    std::vector<int> widths;
    int lineSkip = 0;
    int width = 0, height = 0;
};

// Fails only when there is no font. Empty text succeeds with no lines. Expects a fresh Layout,
// since lines and widths are appended to.
bool layoutText(const std::string& text, const TextStyle& style, Layout& out)
{
    TTF_Font* f = FontLibrary::instance().font(style.font, style.size);
    if (!f)
        return false;
    out.lineSkip = TTF_FontLineSkip(f);
    int boxW = int(std::lround(style.box.width));
    size_t start = 0;
    if (!text.empty()) {
        while (true) {
            // Each newline starts another paragraph, so "a\n" gives "a" and an empty line that
            // still takes up one line skip.
            size_t nl = text.find('\n', start);
            std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            wrapParagraph(f, para, boxW, out.lines);
            if (nl == std::string::npos)
                break;
            start = nl + 1;
        }
    }
    int widest = 0;
    for (const auto& l : out.lines) {
        out.widths.push_back(textWidth(f, l));
        widest = std::max(widest, out.widths.back());
    }
    int textH = int(out.lines.size()) * out.lineSkip;
    // Each side is chosen separately: with a box 200 wide and no height, three lines at a skip of
    // 20 give 200x60.
    out.width = boxW > 0 ? boxW : widest;
    out.height = style.box.height > 0 ? int(std::lround(style.box.height)) : textH;
    return true;
}

} // namespace

FontLibrary& FontLibrary::instance()
{
    static FontLibrary lib;
    return lib;
}

FontLibrary::~FontLibrary() { clear(); }

void FontLibrary::clear()
{
    // Null entries are remembered failures and have nothing to close.
    for (auto& kv : m_fonts)
        if (kv.second)
            TTF_CloseFont(kv.second);
    m_fonts.clear();
    m_resolved.clear();
}

const std::string& FontLibrary::fallbackFile()
{
    if (!m_fallbackLooked) {
        // Set before the lookup, so a failed search is neither repeated nor logged again.
        m_fallbackLooked = true;
        m_fallback = fontconfigFile("DejaVu Sans");
        if (m_fallback.empty())
            logError("Font: fontconfig found no fallback font (install fonts-dejavu-core)");
    }
    return m_fallback;
}

// A resource file wins over the system fallback. The answer is cached even when empty, so each
// name is searched and logged once until clear().
std::string FontLibrary::resolve(const std::string& name)
{
    auto it = m_resolved.find(name);
    if (it != m_resolved.end())
        return it->second;
    std::string file;
    auto& fu = FileUtils::instance();
    if (FileUtils::isSafeRelativeName(name) && fu.isFileExist(name))
        file = fu.fullPathForFilename(name);
    if (file.empty()) {
        file = fallbackFile();
        // System names such as "Verdana-Bold" keep their weight in the fallback family.
        if (name.find("Bold") != std::string::npos || name.find("bold") != std::string::npos) {
            std::string bold = fontconfigFile("DejaVu Sans:bold");
            if (!bold.empty())
                file = bold;
        }
        log(LogLevel::Info, "Font: \"%s\" is not in the resources; using %s", name.c_str(), file.c_str());
    }
    m_resolved[name] = file;
    return file;
}

TTF_Font* FontLibrary::font(const std::string& name, float size)
{
    if (!ensureTtf())
        return nullptr;
    // Sizes are rounded to whole points and kept at 1 or more: 12.4 opens at 12, 0.3 at 1.
    int pt = std::max(1, int(std::lround(size)));
    std::string file = resolve(name);
    if (file.empty())
        return nullptr;
    // Keyed by file rather than name, so two names that resolve to the same file share one opened
    // font.
    auto key = std::make_pair(file, pt);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end())
        return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), pt);
    if (!f && file != fallbackFile() && !fallbackFile().empty()) {
        logError("Font: cannot open %s (%s); using the fallback", file.c_str(), TTF_GetError());
        f = TTF_OpenFont(fallbackFile().c_str(), pt);
    }
    if (!f)
        logError("Font: no usable font for \"%s\": %s", name.c_str(), TTF_GetError());
    // A null is stored too, so a file that failed is not opened again at this size. A fallback
    // opened in its place sits under the requested file's key as a separate handle, which clear()
    // closes once.
    m_fonts[key] = f;
    return f;
}

Size measureText(const std::string& utf8, const TextStyle& style)
{
    Layout l;
    if (!layoutText(utf8, style, l))
        return Size(style.box.width, style.box.height);
    return Size(float(l.width), float(l.height));
}

Image renderText(const std::string& utf8, const TextStyle& style)
{
    Layout l;
    // Without a font the caller still gets a transparent picture of the box's size, at least 1x1.
    if (!layoutText(utf8, style, l))
        return Image::create(std::max(1, int(style.box.width)), std::max(1, int(style.box.height)));
    Image out = Image::create(l.width, l.height);
    if (!out.valid())
        return out;
    TTF_Font* f = FontLibrary::instance().font(style.font, style.size);
    int textH = int(l.lines.size()) * l.lineSkip;
    // A box 100 high with three lines at a skip of 20 starts at 20 when centred and at 40 at the
    // bottom. Text taller than the box gives a negative start, and the blit clips it.
    int y0 = 0;
    if (style.vAlign == TextVAlignment::Center)
        y0 = (l.height - textH) / 2;
    else if (style.vAlign == TextVAlignment::Bottom)
        y0 = l.height - textH;
    // Glyphs are drawn white; Label::draw() passes the colour when the texture is drawn.
    SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < l.lines.size(); ++i) {
        // An empty line has nothing to render but keeps its place, because the row position comes
        // from i.
        if (l.lines[i].empty())
            continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, l.lines[i].c_str(), white);
        if (!s)
            continue;
        int x = 0;
        if (style.hAlign == TextHAlignment::Center)
            x = (l.width - l.widths[i]) / 2;
        else if (style.hAlign == TextHAlignment::Right)
            x = l.width - l.widths[i];
        SDL_Rect dst{x, y0 + int(i) * l.lineSkip, s->w, s->h};
        // Copy, not blend: the glyph alpha must stay as rendered over the transparent page.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(s, nullptr, out.surface(), &dst);
        SDL_FreeSurface(s);
    }
    return out;
}

} // namespace zge
