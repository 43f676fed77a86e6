#ifndef ZOMBIE_BASETESTSUPPORT_H
#define ZOMBIE_BASETESTSUPPORT_H

// Drives the base-scene pieces the way a player meets them: a harness script (virtual clock, 1/60 s
// frames, touches in top-left view points) run against the test's own scene.

#include "../engine/UiTestSupport.h"

#include "zge/Clock.h"
#include "zge/Harness.h"

#include <sstream>
#include <string>

class HarnessDrivenTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        zge::Clock::useVirtual(1700000000000);
        zge::Director::getInstance()->resyncFrameClock();
    }
    void TearDown() override
    {
        UiTest::TearDown();
        zge::Clock::useReal();
    }
    /// Runs script lines; fails the test on a bad line.
    void play(const std::string& script)
    {
        std::istringstream in(script);
        std::ostringstream out, err;
        const int status = zge::Harness::runScript(in, out, err, "test.script");
        ASSERT_EQ(status, 0) << err.str();
        output += out.str();
    }
    std::string output;
};

#endif
