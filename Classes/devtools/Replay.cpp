// The replay file, a few lines of text:
//   zombie-replay 1 / level N / seed N / clock MS / data DIGEST
//   input FRAME COMMAND...   (frames counted from the run's start)
//   end FRAME / state JSON   (the recorded run's final state)
#include "devtools/Replay.h"
#include "devtools/ReplayRecorder.h"

#include "zge/Harness.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <vector>

namespace {

// Set through replayFrom() before the command runs; while it is empty, the command fails with its
// usage text.
std::string g_replayPath;

// Splits on whitespace, the reverse of ReplayRecorder::input(), so a recorded word comes back
// whole only if it contains no whitespace.
std::vector<std::string> wordsOf(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Runs the frames between `frame` and `to`, then moves `frame` there. From 120, an input at 150
// runs "frames 30", a second one at 150 runs nothing, and one at 140 is an error.
bool advance(int64_t& frame, int64_t to, std::string& error)
{
    if (to < frame) {
        error = "replay: the inputs are out of frame order";
        return false;
    }
    std::ostringstream sink;
    if (to > frame && !zge::Harness::runCommand({"frames", std::to_string(to - frame)}, sink, error))
        return false;
    frame = to;
    return true;
}

// Plays the file in one pass, then compares the state reached with the recorded one. The header
// lines match none of the prefixes and are skipped, so the run must already have been started from
// their values.
bool replay(const std::vector<std::string>& args, std::ostream& out, std::string& error)
{
    if (!args.empty() || g_replayPath.empty()) {
        error = "usage: replay (the file comes from --replay)";
        return false;
    }
    std::ifstream in(g_replayPath);
    std::string line, recordedState;
    int64_t frame = 0;
    bool ended = false;
    while (std::getline(in, line)) {
        if (line.rfind("input ", 0) == 0) {
            std::vector<std::string> words = wordsOf(line.substr(6));
            if (words.size() < 2) {
                error = "replay: a bad input line \"" + line + "\"";
                return false;
            }
            std::ostringstream sink;
            // The frames before the input run first, so the command meets the frame it was
            // recorded at.
            if (!advance(frame, std::stoll(words[0]), error) ||
                !zge::Harness::runCommand(std::vector<std::string>(words.begin() + 1, words.end()), sink, error))
                return false;
        } else if (line.rfind("end ", 0) == 0) {
            if (!advance(frame, std::stoll(line.substr(4)), error))
                return false;
            ended = true;
        } else if (line.rfind("state ", 0) == 0) {
            recordedState = line.substr(6);
        }
    }
    // A file that could not be opened ends up here too, since its first getline fails.
    if (!ended) {
        error = "replay: the file ends before its run";
        return false;
    }
    std::ostringstream state;
    if (!zge::Harness::runCommand({"state"}, state, error))
        return false;
    // The recorder cuts trailing newlines before it writes the state; without the same cut here,
    // equal states would compare as different.
    std::string now = state.str();
    while (!now.empty() && now.back() == '\n')
        now.pop_back();
    // Printed before the comparison, so a mismatch still shows the state that was reached.
    out << now << "\n";
    if (now != recordedState) {
        error = "replay: the run ended in another state than the recorded one";
        return false;
    }
    return true;
}

const bool g_registered = zge::Harness::addCommand("replay", replay);

} // namespace

// Covers only the regular files directly in `dir`; subfolders are not entered.
std::string dataFolderDigest(const std::string& dir)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file())
            files.push_back(it->path());
    // Directory iteration has no specified order and the hash depends on order, so the files are
    // sorted first.
    std::sort(files.begin(), files.end());
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    for (const fs::path& f : files) {
        for (char c : f.filename().string())
            mix(static_cast<unsigned char>(c));
        // The zero byte marks where the name ends. Without it, a file "ab" holding "c" would feed
        // in the same bytes as a file "a" holding "bc".
        mix(0);
        std::ifstream in(f, std::ios::binary);
        for (char c; in.get(c);)
            mix(static_cast<unsigned char>(c));
        mix(0);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

// Reads word by word, so the four fields may come in any order, but an unknown key ends the
// search. On failure `out` may already be partly filled.
bool readReplayHeader(const std::string& path, ReplayHeader& out, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the replay \"" + path + "\"";
        return false;
    }
    std::string magic, version;
    in >> magic >> version;
    if (magic != "zombie-replay" || version != "1") {
        error = "\"" + path + "\" is not a replay";
        return false;
    }
    bool level = false, seed = false, clock = false, data = false;
    for (std::string key; in >> key && !(level && seed && clock && data);) {
        if (key == "level")
            level = static_cast<bool>(in >> out.level);
        else if (key == "seed")
            seed = static_cast<bool>(in >> out.seed);
        else if (key == "clock")
            clock = static_cast<bool>(in >> out.clockMs);
        else if (key == "data")
            data = static_cast<bool>(in >> out.dataDigest);
        else
            break;
    }
    if (!(level && seed && clock && data)) {
        error = "the replay \"" + path + "\" lacks its level, seed, clock or data digest";
        return false;
    }
    return true;
}

void recordAutoplayTo(const std::string& path, const ReplayHeader& header)
{
    ReplayRecorder::instance().open(path, header);
}

void replayFrom(const std::string& path) { g_replayPath = path; }

ReplayRecorder& ReplayRecorder::instance()
{
    static ReplayRecorder recorder;
    return recorder;
}

// Replaces an earlier file at `path`. The magic word and version must come first, because
// readReplayHeader() tests them before any field.
void ReplayRecorder::open(const std::string& path, const ReplayHeader& header)
{
    m_out.open(path, std::ios::trunc);
    m_out << "zombie-replay 1\nlevel " << header.level << "\nseed " << header.seed << "\nclock " << header.clockMs
          << "\ndata " << header.dataDigest << "\n";
}

// Frames must not decrease from call to call, as playback refuses to go back.
void ReplayRecorder::input(long long frame, const std::vector<std::string>& words)
{
    m_out << "input " << frame;
    for (const std::string& w : words)
        m_out << " " << w;
    m_out << "\n";
}

// The state has to be a single line, because playback reads the file line by line; only newlines
// at its end are removed.
bool ReplayRecorder::finish(long long frame, const std::string& state)
{
    std::string line = state;
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    m_out << "end " << frame << "\nstate " << line << "\n";
    // Closing flushes the buffer, so testing for failure afterwards also catches a write that
    // fails only then.
    m_out.close();
    return !m_out.fail();
}
