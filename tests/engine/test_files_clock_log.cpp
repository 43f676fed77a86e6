/*
 * Checks the helpers the engine stands on: reading files below a resource root, the writable
 * folder, the clock and the log. They keep global state, so a test that changes the root, the
 * environment, the clock or the log level puts it back before it ends. Tests that need files build
 * them in a temporary folder with the process id in its name, so that runs at the same time do not
 * meet, and delete it afterwards.
 */
#include "zge/Clock.h"
#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

TEST(FileUtils, RefusesNamesOutsideTheRoot)
{
    // A single dot step is accepted, but a parent step is refused even in the middle of a name,
    // and so are a leading slash and a backslash.
    struct Case { const char* name; bool ok; };
    const std::vector<Case> cases = {
        {"lua/Li_ong.lua", true},   {"DataJson/userData.json", true}, {"a/./b.png", true},
        {"../secret", false},       {"lua/../../etc/passwd", false},  {"/etc/passwd", false},
        {"", false},                {"a\\..\\b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zge::FileUtils::isSafeRelativeName(c.name), c.ok) << c.name;
}

TEST(FileUtils, ReadsResourcesAndMissingFilesGiveNothing)
{
    fs::path root = fs::temp_directory_path() / ("zge_fileutils_test_" + std::to_string(getpid()));
    fs::create_directories(root / "lua");
    {
        // The length is given because a plain literal would end at the zero byte, and the test
        // must show that data after it survives. The temporary stream closes at the end of the
        // statement, so the file is complete before it is read.
        std::ofstream(root / "lua" / "a.lua", std::ios::binary) << std::string("x\0y", 3);
    }
    auto& fu = zge::FileUtils::instance();
    std::string oldRoot = fu.resourceRoot();
    fu.setResourceRoot(root.string());
    auto data = fu.getFileData("lua/a.lua");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(*data, std::string("x\0y", 3));
    EXPECT_TRUE(fu.isFileExist("lua/a.lua"));
    EXPECT_FALSE(fu.getFileData("lua/missing.lua").has_value());
    // This name leads back to a file that exists inside the root and is still refused: the name
    // decides, not the place where it ends.
    EXPECT_FALSE(fu.getFileData("../" + root.filename().string() + "/lua/a.lua").has_value());
    EXPECT_TRUE(fu.fullPathForFilename("../x").empty());
    // Only files: a folder gives nothing, and so does a pipe, at once rather than waiting on it.
    {
        std::ofstream(root / "empty.txt");
    }
    // An existing empty file gives a string of length 0, which is different from the missing value
    // of an absent file.
    EXPECT_EQ(fu.getFileData("empty.txt"), std::string());
    EXPECT_FALSE(fu.getFileData("lua").has_value());
    // Nobody opens the writing end, so an ordinary blocking open would hang the test here.
    ASSERT_EQ(mkfifo((root / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(fu.getFileData("pipe").has_value());
    // A file that reports no size is read to its end all the same.
    auto status = zge::FileUtils::readPath("/proc/self/status");
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(status->find("Pid:"), std::string::npos);
    fu.setResourceRoot(oldRoot);
    fs::remove_all(root);
}

TEST(FileUtils, WritablePathIsCreatedAndEndsInSlash)
{
    fs::path dir = fs::temp_directory_path() / ("zge_writable_test_" + std::to_string(getpid())) / "nested";
    // Neither folder level may exist at the start, so that the check below proves both were made.
    fs::remove_all(dir.parent_path());
    auto& fu = zge::FileUtils::instance();
    fu.setWritablePath(dir.string());
    std::string p = fu.getWritablePath();
    EXPECT_EQ(p.back(), '/');
    EXPECT_TRUE(fs::is_directory(dir));
    fs::remove_all(dir.parent_path());
}

TEST(FileUtils, TheApplicationNamesItsDataFolderAndOnlyWithAPlainName)
{
    fs::path xdg = fs::temp_directory_path() / ("zge_xdg_test_" + std::to_string(getpid()));
    fs::remove_all(xdg);
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may change the text that the pointer from getenv refers to.
    const std::string keep = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    auto& fu = zge::FileUtils::instance();
    fu.setApplicationName("zombie-test");
    fu.setApplicationName("../elsewhere");  // refused: it would leave the data folder
    fu.setApplicationName("a/b");
    fu.setWritablePath("");
    // The path is the data folder, the last accepted name and a slash: the two refused names left
    // zombie-test in place.
    EXPECT_EQ(fu.getWritablePath(), (xdg / "zombie-test").string() + "/");
    EXPECT_TRUE(fs::is_directory(xdg / "zombie-test"));
    EXPECT_FALSE(fs::exists(xdg.parent_path() / "elsewhere"));
    // A variable that was not set before is removed and not set to nothing, as programs can tell
    // the two apart.
    oldXdg ? setenv("XDG_DATA_HOME", keep.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    fu.setApplicationName("zge");
    fu.setWritablePath("");
    fs::remove_all(xdg);
}

TEST(Clock, VirtualClockMovesOnlyWhenTold)
{
    zge::Clock::useVirtual(1'000'000);
    EXPECT_EQ(zge::Clock::nowMs(), 1'000'000);
    double s0 = zge::Clock::steadySeconds();
    // A step is about 16.67 ms and nowMs gives whole milliseconds, so the fraction must be carried
    // over. Dropping it each time would add only 60 * 16 = 960 ms.
    for (int i = 0; i < 60; ++i)
        zge::Clock::advanceMs(1000.0 / 60.0);
    EXPECT_EQ(zge::Clock::nowMs(), 1'001'000); // no drift over a second of 60 Hz steps
    EXPECT_NEAR(zge::Clock::steadySeconds() - s0, 1.0, 1e-9);
    zge::Clock::setMs(5);
    EXPECT_EQ(zge::Clock::nowMs(), 5);
    EXPECT_NEAR(zge::Clock::steadySeconds() - s0, 1.0, 1e-9); // wall jumps do not move frame time
    zge::Clock::useReal();
    // Real time in milliseconds is far above the virtual values used here, so this shows that the
    // switch back worked.
    EXPECT_GT(zge::Clock::nowMs(), 1'600'000'000'000LL);
}

TEST(Log, AssertUsesTheAgreedFormat)
{
    std::vector<std::string> lines;
    zge::setLogSink([&](zge::LogLevel level, const std::string& line) {
        EXPECT_EQ(level, zge::LogLevel::Error);
        lines.push_back(line);
    });
    ZGE_ASSERT(1 == 2, "numbers differ");
    ZGE_ASSERT(true, "never shown");
    // The sink refers to the local vector, so it is taken out before the test ends.
    zge::setLogSink({});
    // A failed assert logs two lines, the place and then the message, and lets the program go on.
    // The one that holds logs nothing.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("test_files_clock_log.cpp function:"), std::string::npos);
    EXPECT_NE(lines[0].find(" line:"), std::string::npos);
    EXPECT_EQ(lines[1], "Assert failed: numbers differ");
}

TEST(Log, StderrShowsWarningsAndErrorsUnlessTheLevelIsLowered)
{
    const zge::LogLevel before = zge::logLevel();
    // At this level the debug and info lines are dropped. After the change to Debug below, the
    // same kind of call is printed.
    zge::setLogLevel(zge::LogLevel::Warning);
    testing::internal::CaptureStderr();
    zge::logDebug("quiet debug");
    zge::log(zge::LogLevel::Info, "quiet info");
    zge::log(zge::LogLevel::Warning, "loud warning");
    zge::logError("loud error");
    zge::setLogLevel(zge::LogLevel::Debug);
    zge::logDebug("verbose debug");
    const std::string err = testing::internal::GetCapturedStderr();
    zge::setLogLevel(before);
    EXPECT_EQ(err, "[W] loud warning\n[E] loud error\n[D] verbose debug\n");

    // A capture gets every line whatever the level: it asked for them.
    std::vector<std::string> lines;
    // On stderr this level would hide the debug line; the sink still gets it.
    zge::setLogLevel(zge::LogLevel::Error);
    zge::setLogSink([&](zge::LogLevel, const std::string& line) { lines.push_back(line); });
    zge::logDebug("captured");
    zge::setLogSink({});
    zge::setLogLevel(before);
    EXPECT_EQ(lines, std::vector<std::string>{"captured"});

    // Starts at a level that neither accepted name stands for, so a parse that wrote nothing would
    // be noticed.
    zge::LogLevel parsed = zge::LogLevel::Error;
    EXPECT_TRUE(zge::parseLogLevel("DEBUG", parsed));
    EXPECT_EQ(parsed, zge::LogLevel::Debug);
    // Upper and lower case are both accepted, and warn is enough for Warning. An unknown word
    // returns false.
    EXPECT_TRUE(zge::parseLogLevel("warn", parsed));
    EXPECT_EQ(parsed, zge::LogLevel::Warning);
    EXPECT_FALSE(zge::parseLogLevel("loud", parsed));
    EXPECT_FALSE(zge::parseLogLevel("", parsed));
}
