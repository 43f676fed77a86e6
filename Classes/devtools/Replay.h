#ifndef ZOMBIE_DEVTOOLS_REPLAY_H
#define ZOMBIE_DEVTOOLS_REPLAY_H

// Exact replays of a bot's run: what the run started from (level, seed, clock, the data folder's
// digest) and every input with its frame; played back, the run ends in the same `state`.

#include <cstdint>
#include <string>

struct ReplayHeader {
    int level = 0;
    long seed = 0;
    int64_t clockMs = 0;
    std::string dataDigest;
};

/// FNV-1a over the data folder's file names and contents, in name order.
std::string dataFolderDigest(const std::string& dir);

/// False with `error` (one line) when the file is missing or not a replay.
bool readReplayHeader(const std::string& path, ReplayHeader& out, std::string& error);

/// The next `autoplay` writes its run to `path`, under `header`.
void recordAutoplayTo(const std::string& path, const ReplayHeader& header);

/// The `replay` harness command plays `path` back.
void replayFrom(const std::string& path);

#endif
