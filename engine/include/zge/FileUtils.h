#ifndef ZGE_FILEUTILS_H
#define ZGE_FILEUTILS_H

#include <optional>
#include <string>

namespace zge {

/// Where the game's files are: a read-only resource root (the shipped content) and a writable
/// directory (the player's saves). Resource names are relative, with '/' separators.
class FileUtils {
public:
    static FileUtils& instance();

    /// Defaults to the checkout's Resources/ folder (set by the executable) or the current directory.
    void setResourceRoot(const std::string& dir);
    const std::string& resourceRoot() const { return m_resourceRoot; }

    /// Names the per-user data folder: $XDG_DATA_HOME/<name> (or ~/.local/share/<name>). The
    /// application sets it before the first save; "zge" until then.
    void setApplicationName(const std::string& name);
    /// Overrides that folder; created on first use.
    void setWritablePath(const std::string& dir);
    /// The writable directory, always ending in '/', created if it does not exist yet.
    std::string getWritablePath();

    /// Full path of a resource, or an empty string when the name is refused (absolute, or reaching
    /// outside the root through "..") . The file need not exist.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    /// Whole-file read of a resource, in binary. Empty optional when missing, refused or unreadable.
    std::optional<std::string> getFileData(const std::string& name) const;
    /// Whole-file read of any path on disk (saves, tool inputs).
    static std::optional<std::string> readPath(const std::string& path);

    /// True for names that stay inside their root: relative, no ".." component, no NUL.
    static bool isSafeRelativeName(const std::string& name);

private:
    FileUtils();
    std::string m_resourceRoot;
    std::string m_writablePath;
    std::string m_applicationName = "zge";
};

} // namespace zge

#endif
