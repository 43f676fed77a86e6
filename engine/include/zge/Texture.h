#ifndef ZGE_TEXTURE_H
#define ZGE_TEXTURE_H

#include "zge/Image.h"
#include "zge/Types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace zge {

/// A picture that nodes draw. Its pixels live in memory (the Image); each renderer uploads them to its
/// own SDL texture on first use and again whenever `generation()` changes, so a lost drawing context
/// only costs a re-upload, and textures from files can always be read again with `reload()`.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    /// A texture over generated pixels (labels, render targets). `file` stays empty.
    static std::shared_ptr<Texture> fromImage(Image image);

    const Image& image() const
    {
        decodeIfPending();
        return m_image;
    }
    // The size alone comes from the file's header when the pixels are not decoded yet.
    int pixelsWide() const { return m_pending && readStatedSize() ? m_statedW : image().width(); }
    int pixelsHigh() const { return m_pending && readStatedSize() ? m_statedH : image().height(); }
    Size contentSize() const { return Size(float(pixelsWide()), float(pixelsHigh())); }
    bool valid() const { return image().valid(); }

    /// The resource file the pixels came from, or "" for generated ones.
    const std::string& file() const { return m_file; }

    /// Replaces the pixels (a label's new text, a render target's new contents).
    void setImage(Image image);
    /// Direct pixel access for writers; call `markChanged()` afterwards.
    Image& mutableImage()
    {
        decodeIfPending();
        return m_image;
    }
    void markChanged() { ++m_generation; }
    /// Decodes the file again. False (pixels kept) when there is no file or it no longer decodes.
    bool reload();

    /// Linear filtering ("antialiased") or nearest. Default on, as the game wants it everywhere.
    void setAntiAlias(bool on) { m_antiAlias = on; ++m_generation; }
    bool antiAlias() const { return m_antiAlias; }

    /// Changes on every pixel or filtering change; renderers compare it with their uploaded copy.
    uint64_t generation() const { return m_generation; }

private:
    friend class TextureCache;
    Texture() = default;
    void decodeIfPending() const
    {
        if (m_pending)
            decodePending();
    }
    void decodePending() const;
    bool readStatedSize() const;

    // A file's pixels are decoded when first asked for: an atlas whose frames are only laid out,
    // never drawn (headless runs), costs no decoding.
    mutable Image m_image;
    mutable bool m_pending = false;
    // 0: not read yet; -1: no usable header (the size waits for the decode).
    mutable int m_statedW = 0, m_statedH = 0;
    std::string m_file;
    bool m_antiAlias = true;
    uint64_t m_generation = 1;
};

/// Textures by resource name, decoded once. Entries live until removed; sprites hold their textures
/// too, so removing an entry never breaks what is already on screen.
class TextureCache {
public:
    static TextureCache& instance();

    /// The texture of a resource picture, decoded when its pixels or size are first asked for. A
    /// missing or broken file logs once and gives a 2 x 2 magenta placeholder texture (kept under
    /// that name) so screens still lay out; a missing one logs here, a broken one when decoded.
    std::shared_ptr<Texture> addImage(const std::string& name);
    /// The cached texture or null; never loads.
    std::shared_ptr<Texture> getTextureForKey(const std::string& name) const;
    void removeTextureForKey(const std::string& name);
    /// Drops textures only the cache still holds.
    void removeUnusedTextures();
    void removeAllTextures();
    /// Re-reads every cached texture from its file (after the drawing context was lost).
    /// Returns how many were reloaded.
    int reloadAllTextures();
    size_t count() const { return m_textures.size(); }

private:
    TextureCache() = default;
    std::map<std::string, std::shared_ptr<Texture>> m_textures;
};

} // namespace zge

#endif
