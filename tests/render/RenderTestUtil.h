// Shared bits of the drawing tests: a private resource folder and pixel helpers.
#ifndef TESTS_RENDER_RENDERTESTUTIL_H
#define TESTS_RENDER_RENDERTESTUTIL_H

#include "zge/FileUtils.h"
#include "zge/Image.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace rtest {

/// A fresh resource root for one test (several builds run the tests at once), restored on exit.
class TempResources {
public:
    TempResources()
    {
        // mkdtemp rewrites the six X's in place, so the template has to be a writable string and
        // not a temporary or a literal.
        std::string tmpl = (std::filesystem::temp_directory_path() / "zge_render_XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        m_dir = made ? made : tmpl;
        // The resource root belongs to a shared instance, so the old value is read before it is
        // overwritten; the destructor puts it back.
        m_old = zge::FileUtils::instance().resourceRoot();
        zge::FileUtils::instance().setResourceRoot(m_dir);
    }
    ~TempResources()
    {
        zge::FileUtils::instance().setResourceRoot(m_old);
        // Passing an error_code makes remove_all report a failure instead of throwing, because an
        // exception leaving a destructor would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    const std::string& dir() const { return m_dir; }
    std::string path(const std::string& rel) const { return m_dir + "/" + rel; }
    void write(const std::string& rel, const std::string& text) const
    {
        // An output stream does not create folders, so "ui/test.plist" needs "ui" made first.
        std::filesystem::create_directories(std::filesystem::path(path(rel)).parent_path());
        // The unnamed stream closes at the end of this statement, so the text is flushed before a
        // test reads the file.
        std::ofstream(path(rel), std::ios::binary) << text;
    }
    void writeImage(const std::string& rel, const zge::Image& img) const
    {
        std::filesystem::create_directories(std::filesystem::path(path(rel)).parent_path());
        img.savePng(path(rel));
    }

private:
    std::string m_dir, m_old;
};

// Each channel is widened before its shift, since 255 << 24 does not fit a signed int. argb(255,
// 10, 20, 30) gives 0xFF0A141E.
inline uint32_t argb(uint8_t a, uint8_t r, uint8_t g, uint8_t b) { return (uint32_t(a) << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }
inline int alphaOf(uint32_t p) { return int(p >> 24); }
inline int redOf(uint32_t p) { return int((p >> 16) & 0xFF); }
inline int greenOf(uint32_t p) { return int((p >> 8) & 0xFF); }
inline int blueOf(uint32_t p) { return int(p & 0xFF); }

/// A picture filled with one colour.
inline zge::Image solid(int w, int h, uint32_t c)
{
    zge::Image img = zge::Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, c);
    return img;
}

} // namespace rtest

#endif
