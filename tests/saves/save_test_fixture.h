/*
 * Runs each test against its own directory under /tmp, which SetUp creates and hands to the game
 * as its writable path before resetting the records in memory. Error lines from the log are
 * gathered in a list that tests can count. The helpers work on raw file bytes in that directory,
 * so a test can plant a file or compare a saved one with the record in memory. TearDown then drops
 * the hooks and deletes the directory.
 */
#ifndef ZOMBIE_TESTS_SAVE_TEST_FIXTURE_H
#define ZOMBIE_TESTS_SAVE_TEST_FIXTURE_H

// A private writable folder, a virtual clock and fresh records for each saved-game test.

#include "saves/GameData.h"
#include "saves/PhysicalForce.h"
#include "ZombileTools/SaveFile.h"

#include "zge/Clock.h"
#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class SaveTest : public ::testing::Test {
protected:
    // An instant whose 32-bit value is negative, as the real clock often is.
    static constexpr int64_t kStartMs = 1767225600000;  // 2026-01-01

    std::string dir;
    std::vector<std::string> errors;

    void SetUp() override
    {
        char tmpl[] = "/tmp/zombie-save-test-XXXXXX";
        // mkdtemp fills in the X characters in place, so the template has to be a writable array.
        char* made = mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        dir = made;
        zge::FileUtils::instance().setWritablePath(dir);
        resetAllGameData();
        resetPhysicalForceClock();
        zge::Clock::useVirtual(kStartMs);
        zge::setLogSink([this](zge::LogLevel level, const std::string& line) {
            if (level == zge::LogLevel::Error)
                errors.push_back(line);
        });
    }

    void TearDown() override
    {
        // The sink captured this fixture and must be gone before the object is destroyed.
        zge::setLogSink({});
        QD_setSaveFileOps(nullptr);
        zge::Clock::useReal();
        std::error_code ec;
        // A folder whose permissions a test has reduced could not be emptied, so the owner's
        // rights come back first. The error code keeps both calls from throwing.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
        zge::FileUtils::instance().setWritablePath("");
    }

    std::string path(const char* file) const { return dir + "/" + file; }

    // A file that cannot be opened gives an empty string, the same as an empty file; exists()
    // tells them apart.
    std::string fileBytes(const char* file) const
    {
        std::ifstream in(path(file), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    void writeFile(const char* file, const std::string& bytes) const
    {
        std::ofstream out(path(file), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    bool exists(const char* file) const { return std::filesystem::exists(path(file)); }

    /// Whether any temporary save file is left in the folder.
    bool leftoverTemp() const
    {
        // Matches ".tmp" anywhere in the name, so a suffix after it still counts.
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().find(".tmp") != std::string::npos)
                return true;
        return false;
    }

    static int32_t int32At(const std::string& bytes, size_t offset)
    {
        int32_t v = 0;
        // Bytes too short for the field give 0, which looks like a stored zero. Copying also
        // allows unaligned offsets.
        if (offset + 4 <= bytes.size())
            std::memcpy(&v, bytes.data() + offset, 4);
        return v;
    }

    // The caller must ensure that offset + 4 is within the string.
    static void putInt32(std::string& bytes, size_t offset, int32_t v) { std::memcpy(&bytes[offset], &v, 4); }

    static std::string recordBytes(const void* record, size_t size)
    {
        return std::string(static_cast<const char*>(record), size);
    }
};

#endif
