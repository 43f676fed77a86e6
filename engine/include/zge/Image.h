#ifndef ZGE_IMAGE_H
#define ZGE_IMAGE_H

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

namespace zge {

/// Decoded pixels in memory, 32-bit RGBA (SDL_PIXELFORMAT_ARGB8888), not premultiplied. Decoding goes
/// through SDL2_image and needs no display, so headless runs know every picture's real size.
class Image {
public:
    Image() = default;
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    Image(Image&& o) noexcept;
    Image& operator=(Image&& o) noexcept;

    /// A transparent picture of w x h pixels (both at least 1).
    static Image create(int w, int h);
    /// Decodes PNG/JPG bytes; an empty Image (valid() false) with a log line naming `what` on failure.
    /// PNG or JPEG only, recognised by their signature whatever the name, and at most
    /// kMaxSide pixels each way; anything else is refused (logged) before a decoder sees it.
    static Image decode(const std::string& bytes, const std::string& what);
    static constexpr int kMaxSide = 8192;
    /// Decodes a resource file.
    static Image loadResource(const std::string& name);
    /// The size a whole PNG file states in its header, without decoding it: false (nothing logged)
    /// for anything else, a size out of range, or a file cut short of its end marker.
    static bool statedPngSize(const std::string& bytes, int& w, int& h);
    /// Takes ownership of an SDL surface, converting it to ARGB8888.
    static Image adopt(SDL_Surface* surface);

    bool valid() const { return m_surface != nullptr; }
    int width() const;
    int height() const;
    /// Row stride in bytes.
    int pitch() const;
    uint32_t* row(int y);
    const uint32_t* row(int y) const;
    /// 0xAARRGGBB; out-of-range reads give 0.
    uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t argb);
    Image clone() const;

    /// Writes a PNG file (any path on disk). False with a log line on failure.
    bool savePng(const std::string& path) const;

    SDL_Surface* surface() const { return m_surface; }

private:
    explicit Image(SDL_Surface* s) : m_surface(s) {}
    SDL_Surface* m_surface = nullptr;
};

/// Mean squared error over the RGBA channels of two same-sized pictures (0 = identical; -1 when the
/// sizes differ). Screenshot tests compare against references with it.
double meanSquaredError(const Image& a, const Image& b);

} // namespace zge

#endif
