/*
 * Provides the folders and the process setup that the fuzz targets share. One scratch folder per
 * process holds everything they write: writeScratch fills it, and ScratchResources points the
 * resource root at its res subfolder for one scope. setUpOnce sets the shipped resources, puts the
 * writable path in the data subfolder and arranges for the folder's removal at exit.
 */
#include "fuzz/FuzzTarget.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fuzzing {

std::string resourcesDir()
{
    if (const char* dir = std::getenv("ZOMBIE_FUZZ_RESOURCES"))
        return dir;
    return std::string(ZOMBIE_SOURCE_DIR) + "/Resources";
}

std::string scratchDir()
{
    // Keyed by process id so that parallel runs keep apart: process 4321 gets zombie-fuzz-4321.
    // The folder is created only on the first call.
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("zombie-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

std::string writeScratch(const std::string& relative, const uint8_t* data, size_t size)
{
    std::filesystem::path p = std::filesystem::path(scratchDir()) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return p.string();
}

ScratchResources::ScratchResources() : m_previous(zge::FileUtils::instance().resourceRoot())
{
    zge::FileUtils::instance().setResourceRoot(scratchDir() + "/res");
}

ScratchResources::~ScratchResources() { zge::FileUtils::instance().setResourceRoot(m_previous); }

void setUpOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Millions of runs: only a crash or a sanitizer report is news.
    if (!std::getenv("ZOMBIE_FUZZ_LOG"))
        zge::setLogSink([](zge::LogLevel, const std::string&) {});
    zge::FileUtils::instance().setResourceRoot(resourcesDir());
    std::filesystem::create_directories(scratchDir() + "/data");
    zge::FileUtils::instance().setWritablePath(scratchDir() + "/data");
    // scratchDir's static string was built by the calls above, so this later-registered handler
    // runs before that string is destroyed.
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(scratchDir(), ec);
    });
}

} // namespace fuzzing
