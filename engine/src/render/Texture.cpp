/*
 * Shares one texture per image name and puts off decoding until the pixels are needed. addImage
 * creates a pending entry, decodePending fills it later, and readStatedSize can learn a PNG's
 * dimensions before that. Replacing or reloading the image raises m_generation, which marks the
 * content as changed.
 */
#include "zge/Texture.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"

namespace zge {

std::shared_ptr<Texture> Texture::fromImage(Image image)
{
    std::shared_ptr<Texture> t(new Texture());
    t->m_image = std::move(image);
    return t;
}

void Texture::decodePending() const
{
    // Cleared even if loading fails, so the file is not tried again on each use; the placeholder
    // stays until a reload or setImage replaces it.
    m_pending = false;
    m_image = Image::loadResource(m_file);
    if (!m_image.valid()) {
        // Magenta stands out in screenshots; the log already named the file.
        m_image = Image::create(2, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                m_image.setPixel(x, y, 0xFFFF00FF);
    }
}

bool Texture::readStatedSize() const
{
    // Zero means not looked up yet and -1 means no size was found, so an unreadable file is
    // fetched only once.
    if (m_statedW == 0) {
        m_statedW = m_statedH = -1;
        if (auto bytes = FileUtils::instance().getFileData(m_file)) {
            int w = 0, h = 0;
            if (Image::statedPngSize(*bytes, w, h)) {
                m_statedW = w;
                m_statedH = h;
            }
        }
    }
    return m_statedW > 0;
}

void Texture::setImage(Image image)
{
    m_pending = false;
    m_image = std::move(image);
    ++m_generation;
}

bool Texture::reload()
{
    if (m_file.empty())
        return false;
    if (m_pending) {
        ++m_generation; // never decoded: it reads the file as it is now when first used
        m_statedW = m_statedH = 0;
        return true;
    }
    Image img = Image::loadResource(m_file);
    // A failed reload keeps the pixels already in memory.
    if (!img.valid())
        return false;
    setImage(std::move(img));
    return true;
}

TextureCache& TextureCache::instance()
{
    static TextureCache cache;
    return cache;
}

std::shared_ptr<Texture> TextureCache::addImage(const std::string& name)
{
    auto it = m_textures.find(name);
    if (it != m_textures.end())
        return it->second;
    std::shared_ptr<Texture> t(new Texture());
    t->m_file = name;
    t->m_pending = true;
    if (!FileUtils::instance().isFileExist(name))
        t->decodePending(); // says now that it is missing
    // A missing file is cached as well, so later requests share its placeholder.
    m_textures[name] = t;
    return t;
}

std::shared_ptr<Texture> TextureCache::getTextureForKey(const std::string& name) const
{
    auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& name) { m_textures.erase(name); }

void TextureCache::removeUnusedTextures()
{
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of one means only the cache holds the texture. Cached sprite frames count as
        // users, so an atlas page stays while its frames do.
        if (it->second.use_count() == 1)
            it = m_textures.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() { m_textures.clear(); }

int TextureCache::reloadAllTextures()
{
    int n = 0;
    for (auto& kv : m_textures) {
        if (kv.second->reload())
            ++n;
        else
            kv.second->markChanged();
    }
    log(LogLevel::Info, "TextureCache: reloaded %d of %zu textures", n, m_textures.size());
    return n;
}

} // namespace zge
