#include "zge/FileUtils.h"

#include "zge/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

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

std::optional<std::string> FileUtils::readPath(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return ss.str();
}

std::optional<std::string> FileUtils::getFileData(const std::string& name) const
{
    std::string full = fullPathForFilename(name);
    if (full.empty())
        return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(full, ec))
        return std::nullopt;
    return readPath(full);
}

} // namespace zge
