/*
 * Connects the random generators to the harness: a script command pins the seed, and a state
 * provider writes the current seeds into the dump.
 */
#include "ZombileTools/RandomTools.h"

#include "zge/DumpWriter.h"
#include "zge/Harness.h"

#include <cerrno>
#include <cstdlib>

void registerRandomHarnessHooks()
{
    zge::Harness::addCommand("seed", [](const std::vector<std::string>& args, std::ostream&, std::string& error) {
        if (args.size() != 1) {
            error = "seed needs one number";
            return false;
        }
        char* end = nullptr;
        // strtol leaves errno alone on success, so an old value would look like an overflow.
        errno = 0;
        const long seed = std::strtol(args[0].c_str(), &end, 10);
        // "12x" stops at the x; an empty argument passes the end test and needs its own.
        if (errno != 0 || !end || *end != '\0' || args[0].empty()) {
            error = "seed needs a number, got \"" + args[0] + "\"";
            return false;
        }
        QD_pinRandomSeed(seed);
        return true;
    });
    zge::Harness::addStateProvider("random", [](zge::DumpWriter& w) {
        long seed = 0;
        const bool pinned = QD_isRandomSeedPinned(&seed);
        w.key("random");
        w.beginObject();
        w.field("pinned", pinned);
        if (pinned)
            w.field("seed", static_cast<int64_t>(seed));
        w.field("randSeed", static_cast<int>(QD_getRandSeed()));
        w.endObject();
    });
}
