#include "zge/FileUtils.h"

#include "zge/Log.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zge {

FileUtils& FileUtils::instance()
{
    static FileUtils inst;
    return inst;
}

FileUtils::FileUtils() : m_resourceRoot(".") {}

void FileUtils::setResourceRoot(const std::string& dir) { m_resourceRoot = dir.empty() ? "." : dir; }

void FileUtils::setApplicationName(const std::string& name)
{
    // Only a plain folder name: it is joined under the user's data folder.
    if (isSafeRelativeName(name) && name.find('/') == std::string::npos)
        m_applicationName = name;
    else
        logError("FileUtils: \"%s\" cannot name a data folder; keeping \"%s\"", name.c_str(), m_applicationName.c_str());
}

void FileUtils::setWritablePath(const std::string& dir) { m_writablePath = dir; }

std::string FileUtils::getWritablePath()
{
    if (m_writablePath.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg)
            m_writablePath = std::string(xdg) + "/" + m_applicationName;
        else if (home && *home)
            m_writablePath = std::string(home) + "/.local/share/" + m_applicationName;
        else
            m_writablePath = "./" + m_applicationName + "-data";
    }
    std::error_code ec;
    fs::create_directories(m_writablePath, ec);
    if (ec)
        logError("FileUtils: cannot create writable directory %s: %s", m_writablePath.c_str(), ec.message().c_str());
    std::string path = m_writablePath;
    if (path.back() != '/')
        path += '/';
    return path;
}

bool FileUtils::isSafeRelativeName(const std::string& name)
{
    if (name.empty() || name.find('\0') != std::string::npos)
        return false;
    if (name[0] == '/' || name[0] == '\\')
        return false;
    fs::path p(name);
    for (const auto& part : p) {
        if (part == "..")
            return false;
    }
    return name.find('\\') == std::string::npos;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    if (!isSafeRelativeName(name)) {
        logError("FileUtils: refused resource name \"%s\"", name.c_str());
        return {};
    }
    return m_resourceRoot + "/" + name;
}

bool FileUtils::isFileExist(const std::string& name) const
{
    std::string full = fullPathForFilename(name);
    if (full.empty())
        return false;
    std::error_code ec;
    return fs::is_regular_file(full, ec);
}

namespace {

// One buffer of the file's size and one read: a stream would grow its buffer by doubling and then
// copy it out, which on the larger scripts costs fresh pages every time. With `regularOnly`, the
// file's type is checked on the open file itself (one lookup, not two), and a pipe or device is
// refused without blocking on it.
std::optional<std::string> readWhole(const std::string& path, bool regularOnly)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || (regularOnly && !S_ISREG(st.st_mode))) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    // Pipes and the like report no size: they are read in steps until their end.
    out.resize(S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 4096);
    size_t used = 0;
    for (;;) {
        if (used == out.size())
            out.resize(out.size() * 2); // the file grew since fstat, or it has no size
        ssize_t n = ::read(fd, &out[used], out.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        used += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(used);
    return out;
}

} // namespace

std::optional<std::string> FileUtils::readPath(const std::string& path) { return readWhole(path, false); }

std::optional<std::string> FileUtils::getFileData(const std::string& name) const
{
    std::string full = fullPathForFilename(name);
    if (full.empty())
        return std::nullopt;
    return readWhole(full, true);
}

} // namespace zge
