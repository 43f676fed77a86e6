#ifndef ZOMBIE_DEVTOOLS_REPLAYRECORDER_H
#define ZOMBIE_DEVTOOLS_REPLAYRECORDER_H

#include "devtools/Replay.h"

#include <fstream>
#include <string>
#include <vector>

/// Writes the bot's run as it goes: the header once, then each input with the frame it came at.
class ReplayRecorder {
public:
    static ReplayRecorder& instance();

    void open(const std::string& path, const ReplayHeader& header);
    bool recording() const { return m_out.is_open(); }
    void input(long long frame, const std::vector<std::string>& words);
    /// The run's last frame and its final state; closes the file. False when it could not be written.
    bool finish(long long frame, const std::string& state);

private:
    std::ofstream m_out;
};

#endif
