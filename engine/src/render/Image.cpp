/*
 * Owns one SDL surface in 32-bit ARGB and handles decoding, pixel access, copying, saving and
 * comparing. decode() checks the size in the file's header before SDL2_image runs, then adopt()
 * brings the result to ARGB8888, which lets row() hand out pixels as uint32_t. Failures are logged
 * and returned as an Image without a surface, whose sizes and pixels read as 0. row() does not
 * test for that, so it needs a valid image and a row inside it.
 */
#include "zge/Image.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>

namespace zge {

namespace {
void ensureImageLib()
{
    static bool done = false;
    if (!done) {
        // Set before the attempt, so missing support is logged once and not on every picture.
        done = true;
        if ((IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & (IMG_INIT_PNG | IMG_INIT_JPG)) != (IMG_INIT_PNG | IMG_INIT_JPG))
            logError("Image: SDL2_image lacks PNG or JPG support: %s", IMG_GetError());
    }
}
// Reads up to four bytes, most significant first: 01 02 gives 258. There is no bounds check, so
// callers test the size beforehand.
uint32_t bigEndian(const std::string& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

enum class PictureKind { Unknown, Png, Jpeg };

// The size a PNG or JPEG header states, read before any decoder runs: SDL2_image would otherwise
// hand damaged or renamed files to decoders the game never needs, or allocate what they claim.
PictureKind statedSize(const std::string& b, uint32_t& w, uint32_t& h)
{
    static const char kPng[] = "\x89PNG\r\n\x1a\n";
    // 24 bytes cover the signature (8), the chunk's length and type (4 each), and the width and
    // height (4 each).
    if (b.size() >= 24 && b.compare(0, 8, kPng, 8) == 0) {
        if (b.compare(12, 4, "IHDR") != 0)
            return PictureKind::Unknown;
        w = bigEndian(b, 16, 4);
        h = bigEndian(b, 20, 4);
        return PictureKind::Png;
    }
    if (b.size() >= 4 && bigEndian(b, 0, 3) == 0xFFD8FF) {
        // Walk the marker segments to the first start-of-frame.
        size_t at = 2;
        while (at + 4 <= b.size()) {
            if (static_cast<unsigned char>(b[at]) != 0xFF)
                return PictureKind::Unknown;
            unsigned marker = static_cast<unsigned char>(b[at + 1]);
            if (marker == 0xFF) {
                ++at; // fill byte
                continue;
            }
            uint32_t length = bigEndian(b, at + 2, 2);
            // C0 to CF are start-of-frame markers except C4, C8 and CC, which have other uses and
            // carry no picture size.
            bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                // Nine bytes reach the end of the width: marker 2, length 2, precision 1, height
                // 2, width 2. Height comes before width here, unlike in PNG.
                if (at + 9 > b.size())
                    return PictureKind::Unknown;
                h = bigEndian(b, at + 5, 2);
                w = bigEndian(b, at + 7, 2);
                return PictureKind::Jpeg;
            }
            // The length counts its own two bytes, so a smaller value is malformed. The marker's
            // two bytes come on top: a segment at 2 with length 16 puts the next one at 20.
            if (length < 2)
                return PictureKind::Unknown;
            at += 2 + length;
        }
    }
    return PictureKind::Unknown;
}
} // namespace

Image::~Image()
{
    if (m_surface)
        SDL_FreeSurface(m_surface);
}

// The source is emptied so that only one destructor frees the surface.
Image::Image(Image&& o) noexcept : m_surface(o.m_surface) { o.m_surface = nullptr; }

Image& Image::operator=(Image&& o) noexcept
{
    // Without this test, self-assignment would free the surface it is about to keep.
    if (this != &o) {
        if (m_surface)
            SDL_FreeSurface(m_surface);
        m_surface = o.m_surface;
        o.m_surface = nullptr;
    }
    return *this;
}

// Gives a fully transparent picture. Sides below 1 are raised to 1, so an empty layout still
// yields a picture that can be drawn.
Image Image::create(int w, int h)
{
    if (w < 1)
        w = 1;
    if (h < 1)
        h = 1;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        logError("Image: cannot create %dx%d surface: %s", w, h, SDL_GetError());
        return Image();
    }
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    // Cleared by pitch, not width, because rows may be padded.
    std::memset(s->pixels, 0, size_t(s->pitch) * size_t(h));
    return Image(s);
}

// Takes ownership of the surface in every case: it is either kept or freed after the conversion,
// even a failed one. The caller must not use or free it afterwards.
Image Image::adopt(SDL_Surface* surface)
{
    if (!surface)
        return Image();
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888)
        return Image(surface);
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!conv) {
        logError("Image: pixel format conversion failed: %s", SDL_GetError());
        return Image();
    }
    return Image(conv);
}

Image Image::decode(const std::string& bytes, const std::string& what)
{
    ensureImageLib();
    uint32_t w = 0, h = 0;
    PictureKind kind = statedSize(bytes, w, h);
    if (kind == PictureKind::Unknown) {
        logError("Image: \"%s\" is neither a PNG nor a JPEG picture", what.c_str());
        return Image();
    }
    // Refused on the header alone, before a decoder allocates memory for the stated size.
    if (w < 1 || h < 1 || w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide)) {
        logError("Image: \"%s\" claims %ux%u pixels; pictures are 1-%d each way", what.c_str(), w, h, kMaxSide);
        return Image();
    }
    // SDL_RWFromConstMem takes the size as an int, so a larger value would not survive the cast.
    if (bytes.size() > size_t(INT32_MAX)) {
        logError("Image: \"%s\" is too large a file", what.c_str());
        return Image();
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* s = nullptr;
    if (rw) {
        // The decoder is picked from the header, so SDL2_image does not probe its other formats.
        // The loaders leave the stream open, hence the close below.
        s = kind == PictureKind::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
        SDL_RWclose(rw);
    }
    if (s && (s->w != int(w) || s->h != int(h))) {
        SDL_FreeSurface(s);
        logError("Image: \"%s\" decodes to another size than its header states", what.c_str());
        return Image();
    }
    if (!s) {
        logError("Image: cannot decode \"%s\": %s", what.c_str(), IMG_GetError());
        return Image();
    }
    return adopt(s);
}

// Tells the size without decoding. w and h are written only on success.
bool Image::statedPngSize(const std::string& bytes, int& w, int& h)
{
    uint32_t sw = 0, sh = 0;
    if (statedSize(bytes, sw, sh) != PictureKind::Png || sw < 1 || sh < 1 || sw > uint32_t(kMaxSide) ||
        sh > uint32_t(kMaxSide))
        return false;
    // A file cut short would fail to decode and stand in as a placeholder of another size.
    static const char kEnd[] = "\0\0\0\0IEND\xae\x42\x60\x82";
    // The minimum is the 24-byte header plus the 12-byte ending. The explicit length in compare()
    // matters because kEnd begins with zero bytes, which would end a plain C string.
    if (bytes.size() < 24 + 12 || bytes.compare(bytes.size() - 12, 12, kEnd, 12) != 0)
        return false;
    w = int(sw);
    h = int(sh);
    return true;
}

Image Image::loadResource(const std::string& name)
{
    auto data = FileUtils::instance().getFileData(name);
    if (!data) {
        logError("Image: missing picture \"%s\"", name.c_str());
        return Image();
    }
    return decode(*data, name);
}

int Image::width() const { return m_surface ? m_surface->w : 0; }
int Image::height() const { return m_surface ? m_surface->h : 0; }
int Image::pitch() const { return m_surface ? m_surface->pitch : 0; }

// The pitch is in bytes, so the offset is added to a byte pointer before the cast to pixels.
uint32_t* Image::row(int y) { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(m_surface->pixels) + size_t(y) * size_t(m_surface->pitch)); }

const uint32_t* Image::row(int y) const
{
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(m_surface->pixels) + size_t(y) * size_t(m_surface->pitch));
}

// Outside the picture this returns 0, the same value as a transparent black pixel.
uint32_t Image::pixel(int x, int y) const
{
    if (!m_surface || x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h)
        return 0;
    return row(y)[x];
}

void Image::setPixel(int x, int y, uint32_t argb)
{
    if (!m_surface || x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h)
        return;
    row(y)[x] = argb;
}

Image Image::clone() const
{
    if (!m_surface)
        return Image();
    Image c = create(width(), height());
    if (c.valid()) {
        // Copied row by row, since the two surfaces may differ in pitch.
        for (int y = 0; y < height(); ++y)
            std::memcpy(c.row(y), row(y), size_t(width()) * 4);
    }
    return c;
}

bool Image::savePng(const std::string& path) const
{
    ensureImageLib();
    if (!m_surface) {
        logError("Image: nothing to save to %s", path.c_str());
        return false;
    }
    if (IMG_SavePNG(m_surface, path.c_str()) != 0) {
        logError("Image: cannot write %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

// Averages over all four channels, alpha included, so the result runs from 0 for equal pictures to
// 65025. Pictures that are invalid or differ in size give -1. One channel off by 10 in a 1x1
// picture gives 100 / 4 = 25.
double meanSquaredError(const Image& a, const Image& b)
{
    if (!a.valid() || !b.valid() || a.width() != b.width() || a.height() != b.height())
        return -1;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uint32_t* ra = a.row(y);
        const uint32_t* rb = b.row(y);
        for (int x = 0; x < a.width(); ++x) {
            for (int s = 0; s < 32; s += 8) {
                double d = double((ra[x] >> s) & 0xFF) - double((rb[x] >> s) & 0xFF);
                sum += d * d;
            }
        }
    }
    return sum / (double(a.width()) * a.height() * 4);
}

} // namespace zge
