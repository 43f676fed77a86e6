// The harness script reader, over an empty scene on the headless backend. Long waits are cut
// beforehand: they are bounded (the range checks have their own tests) but slow.
#include "fuzz/FuzzTarget.h"

#include "zge/Backend.h"
#include "zge/Director.h"
#include "zge/Harness.h"
#include "zge/Scene.h"

#include <sstream>

ZOMBIE_FUZZ_TARGET(harness_script)
{
    static std::unique_ptr<zge::Backend> backend = [] {
        auto b = zge::Backend::createHeadless();
        b->init(960, 640);
        return b;
    }();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream lines(text);
    std::string line, kept;
    while (std::getline(lines, line)) {
        auto words = zge::Harness::splitLine(line);
        if (words.size() == 2 && (words[0] == "frames" || words[0] == "wait") && words[1].size() > 3)
            continue;
        kept += line + "\n";
    }
    auto* d = zge::Director::getInstance();
    d->reset();
    d->setBackend(backend.get());
    d->setRenderer(backend->renderer());
    d->setFrameSize(960, 640);
    d->runWithScene(zge::Scene::create());
    std::istringstream in(kept);
    std::ostringstream out, err;
    zge::Harness::runScript(in, out, err, "fuzz");
    d->reset();
    d->setRenderer(nullptr);
    d->setBackend(nullptr);
}
