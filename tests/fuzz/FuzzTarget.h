#ifndef ZOMBIE_TESTS_FUZZ_FUZZTARGET_H
#define ZOMBIE_TESTS_FUZZ_FUZZTARGET_H

// One reader's fuzz entry point. Built on its own (ZOMBIE_FUZZ_MAIN) it is a libFuzzer target; in the
// test program it registers under its name, so the ordinary tests replay its corpus folder
// (tests/fuzz/corpus/NAME: the seeds and every input that once brought the game down).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace fuzzing {

using Entry = std::function<void(const uint8_t* data, size_t size)>;

inline std::map<std::string, Entry>& targets()
{
    static std::map<std::string, Entry> all;
    return all;
}

struct Registrar {
    Registrar(const char* name, Entry entry) { targets()[name] = std::move(entry); }
};

/// Resource root of the shipped content, and a private scratch folder for this process.
std::string resourcesDir();
std::string scratchDir();
/// Writes the bytes to `relative` under the scratch folder and returns the full path.
std::string writeScratch(const std::string& relative, const uint8_t* data, size_t size);
/// While alive, resources are read from scratchDir()/res: for readers that only take resource names.
class ScratchResources {
public:
    ScratchResources();
    ~ScratchResources();
    ScratchResources(const ScratchResources&) = delete;
    ScratchResources& operator=(const ScratchResources&) = delete;

private:
    std::string m_previous;
};
/// Once per process: quiet log, shipped content as the resource root, a data folder in scratch.
void setUpOnce();

} // namespace fuzzing

#ifdef ZOMBIE_FUZZ_MAIN
#define ZOMBIE_FUZZ_TARGET(name)                                                                                       \
    static void fuzz_##name(const uint8_t* data, size_t size);                                                         \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)                                            \
    {                                                                                                                  \
        fuzzing::setUpOnce();                                                                                          \
        fuzz_##name(data, size);                                                                                       \
        return 0;                                                                                                      \
    }                                                                                                                  \
    static void fuzz_##name(const uint8_t* data, size_t size)
#else
#define ZOMBIE_FUZZ_TARGET(name)                                                                                       \
    static void fuzz_##name(const uint8_t* data, size_t size);                                                         \
    static const fuzzing::Registrar fuzzRegistrar_##name(#name, fuzz_##name);                                          \
    static void fuzz_##name(const uint8_t* data, size_t size)
#endif

#endif
