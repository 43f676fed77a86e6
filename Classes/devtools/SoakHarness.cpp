// Harness commands for long runs (tests/soak.sh): enter a level without restarting the program,
// and report the live heap so that growth from battle to battle shows.
#include "battle/GameScene.h"

#include "zge/DumpWriter.h"
#include "zge/Harness.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define ZOMBIE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOMBIE_ASAN 1
#endif
#endif
#ifdef ZOMBIE_ASAN
// From the sanitizer runtime (GCC does not ship its header).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <cstddef>
#include <cstdlib>
#include <ostream>

namespace {

size_t liveHeapBytes()
{
#ifdef ZOMBIE_ASAN
    // The sanitizer's own count: freed blocks waiting in its quarantine are not live.
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

const bool g_registered = [] {
    zge::Harness::addCommand("level", [](const std::vector<std::string>& args, std::ostream&, std::string& error) {
        char* end = nullptr;
        long level = args.size() == 1 ? std::strtol(args[0].c_str(), &end, 10) : -1;
        if (args.size() != 1 || *end || !startLevelDirect(static_cast<int>(level))) {
            error = "usage: level N, a level that can be played (0-29 or 999)";
            return false;
        }
        return true;
    });
    zge::Harness::addCommand("memory", [](const std::vector<std::string>& args, std::ostream& out, std::string& error) {
        if (!args.empty()) {
            error = "usage: memory";
            return false;
        }
        out << "{\"liveHeapBytes\":" << liveHeapBytes() << "}\n";
        return true;
    });
    return true;
}();

} // namespace
