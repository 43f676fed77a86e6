/*
 * Creates backends: a desktop one through a factory registered at run time, or a built-in headless
 * one whose init accepts any size.
 */
#include "zge/Backend.h"

namespace zge {

namespace {
Backend::Factory& desktopFactory()
{
    // Constructed on first use, so registration also works during static initialisation.
    static Backend::Factory f;
    return f;
}

class HeadlessBackend : public Backend {
public:
    const char* name() const override { return "headless"; }
    bool isHeadless() const override { return true; }
    bool init(int, int) override { return true; }
};
} // namespace

Backend::~Backend() = default;

void Backend::registerDesktop(Factory f) { desktopFactory() = std::move(f); }

std::unique_ptr<Backend> Backend::createDesktop()
{
    // Without a registered factory the caller gets null.
    if (!desktopFactory())
        return nullptr;
    return desktopFactory()();
}

std::unique_ptr<Backend> Backend::createHeadless() { return std::make_unique<HeadlessBackend>(); }

} // namespace zge
