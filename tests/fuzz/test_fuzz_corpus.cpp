// Replays every fuzz target's corpus (its seeds and each input that once failed) in the ordinary
// test run, so a fixed fault stays fixed in the normal and the sanitizer build alike.
#include "fuzz/FuzzTarget.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// The parameter is a target's name, which serves both as its key in targets() and as its corpus
// folder.
class FuzzCorpus : public ::testing::TestWithParam<std::string> {};

std::vector<std::string> targetNames()
{
    std::vector<std::string> names;
    for (const auto& entry : fuzzing::targets())
        names.push_back(entry.first);
    return names;
}

} // namespace

TEST(FuzzTargets, EveryTargetHasACorpus)
{
    const fs::path corpus = fs::path(ZOMBIE_SOURCE_DIR) / "tests/fuzz/corpus";
    // With an empty registry the loop below would pass without checking anything.
    ASSERT_FALSE(fuzzing::targets().empty());
    // A missing folder fails the test too, because is_empty throws for it.
    for (const auto& entry : fuzzing::targets())
        EXPECT_FALSE(fs::is_empty(corpus / entry.first)) << entry.first;
}

TEST_P(FuzzCorpus, EveryCaseRunsToTheEnd)
{
    const std::string name = GetParam();
    const fs::path folder = fs::path(ZOMBIE_SOURCE_DIR) / "tests/fuzz/corpus" / name;
    // FileUtils is shared by the whole test program, so both paths are put back at the end.
    const std::string oldRoot = zge::FileUtils::instance().resourceRoot();
    const std::string oldData = zge::FileUtils::instance().getWritablePath();
    // The cases are damaged on purpose: their log lines are expected (ZOMBIE_FUZZ_LOG=1 shows them).
    if (!std::getenv("ZOMBIE_FUZZ_LOG"))
        zge::setLogSink([](zge::LogLevel, const std::string&) {});
    zge::FileUtils::instance().setResourceRoot(fuzzing::resourcesDir());
    // Needed for each target: the previous one deleted the scratch folder, and scratchDir()
    // creates it only on its first call.
    fs::create_directories(fuzzing::scratchDir() + "/data");
    zge::FileUtils::instance().setWritablePath(fuzzing::scratchDir() + "/data");
    std::vector<fs::path> cases;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file())
            cases.push_back(e.path());
    // Directory order is unspecified; sorting replays the cases in the same order on each run.
    std::sort(cases.begin(), cases.end());
    for (const fs::path& c : cases) {
        SCOPED_TRACE(c.filename().string());
        std::ifstream in(c, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fuzzing::targets().at(name)(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    zge::setLogSink({});
    zge::FileUtils::instance().setResourceRoot(oldRoot);
    zge::FileUtils::instance().setWritablePath(oldData);
    std::error_code ec;
    fs::remove_all(fuzzing::scratchDir(), ec);
    // Checked last so that a failure cannot skip the restoring above. A folder holding only
    // subfolders passes the is_empty test but fails here.
    EXPECT_FALSE(cases.empty());
}

// googletest evaluates targetNames() during its own initialisation, after the static registrars
// have filled the map. Target names are C++ identifiers, so they are valid as test name suffixes.
INSTANTIATE_TEST_SUITE_P(, FuzzCorpus, ::testing::ValuesIn(targetNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
