#ifndef ZOMBIE_BASETESTSUPPORT_H
#define ZOMBIE_BASETESTSUPPORT_H

// Drives the base-scene pieces the way a player meets them: a harness script (virtual clock, 1/60 s
// frames, touches in top-left view points) run against the test's own scene.

#include "../engine/UiTestSupport.h"

#include "saves/GameData.h"
#include "saves/PhysicalForce.h"
#include "data/ReadString.h"

#include "zge/Clock.h"
#include "zge/FileUtils.h"
#include "zge/Harness.h"
#include "zge/UIWidgets.h"

#include <cstdlib>
#include <filesystem>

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

/// The shipped content as resources, a private save folder and fresh records.
class GameContentTest : public HarnessDrivenTest {
protected:
    void SetUp() override
    {
        HarnessDrivenTest::SetUp();
        char tmpl[] = "/tmp/zombie-base-test-XXXXXX";
        char* made = mkdtemp(tmpl);
        ASSERT_NE(made, nullptr);
        dir = made;
        oldRoot = zge::FileUtils::instance().resourceRoot();
        zge::FileUtils::instance().setResourceRoot(std::string(ZOMBIE_SOURCE_DIR) + "/Resources");
        zge::FileUtils::instance().setWritablePath(dir);
        resetAllGameData();
        resetPhysicalForceClock();
    }
    void TearDown() override
    {
        HarnessDrivenTest::TearDown();
        zge::UIActionManager::instance().releaseActions();
        zge::FileUtils::instance().setWritablePath("");
        zge::FileUtils::instance().setResourceRoot(oldRoot);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    bool saved(const char* file) const { return std::filesystem::exists(dir + "/" + file); }
    /// A widget of a tree by name, of the expected kind.
    template <class T>
    static T* widget(zge::UIWidget* root, const char* name)
    {
        return root ? dynamic_cast<T*>(root->seekWidgetByName(name)) : nullptr;
    }

    std::string dir, oldRoot;
};

#endif
