#include "zge/Image.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace zge {

namespace {
void ensureImageLib()
{
    static bool done = false;
    if (!done) {
        done = true;
        if ((IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & (IMG_INIT_PNG | IMG_INIT_JPG)) != (IMG_INIT_PNG | IMG_INIT_JPG))
            logError("Image: SDL2_image lacks PNG or JPG support: %s", IMG_GetError());
    }
}
} // namespace

Image::~Image()
{
    if (m_surface)
        SDL_FreeSurface(m_surface);
}

Image::Image(Image&& o) noexcept : m_surface(o.m_surface) { o.m_surface = nullptr; }

Image& Image::operator=(Image&& o) noexcept
{
    if (this != &o) {
        if (m_surface)
            SDL_FreeSurface(m_surface);
        m_surface = o.m_surface;
        o.m_surface = nullptr;
    }
    return *this;
}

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
    std::memset(s->pixels, 0, size_t(s->pitch) * size_t(h));
    return Image(s);
}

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
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        logError("Image: cannot decode \"%s\": %s", what.c_str(), IMG_GetError());
        return Image();
    }
    return adopt(s);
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

uint32_t* Image::row(int y) { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(m_surface->pixels) + size_t(y) * size_t(m_surface->pitch)); }

const uint32_t* Image::row(int y) const
{
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(m_surface->pixels) + size_t(y) * size_t(m_surface->pitch));
}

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
