/*
 * Runs short text scripts against a live scene and checks what they did to nodes, the clock, the
 * dump and the error text. Each script goes through run(), which returns runScript's result and
 * leaves output and errors in two streams until the next run. A result of 0 means that the script
 * ran through, quit or ended the game, 2 that it stopped at a bad line. The clock is virtual and
 * starts at 1,000,000 ms, so frame counts and times can be compared exactly.
 */
#include "EngineFixture.h"

#include "zge/Clock.h"
#include "zge/DumpWriter.h"
#include "zge/Harness.h"
#include "zge/Layer.h"

#include <rapidjson/document.h>

#include <sstream>
#include <string>
#include <vector>

using namespace zge;

namespace {
// A window-space button: claims touches inside its box and counts releases.
class Button : public Layer {
public:
    int presses = 0;
    std::string lastKey;
    bool init() override
    {
        Layer::init();
        setContentSize(Size(100, 40));
        setTouchMode(TouchMode::OneByOne);
        setTouchEnabled(true);
        setKeyboardEnabled(true);
        return true;
    }
    // Touch and box are compared in world space. A touch that began outside is declined here, so
    // its release is not counted.
    bool onTouchBegan(Touch* t, TouchEvent*) override { return getWorldBoundingBox().containsPoint(t->getLocation()); }
    void onTouchEnded(Touch*, TouchEvent*) override { ++presses; }
    void onKeyDown(const std::string& k) override { lastKey = k; }
    void dumpFields(DumpWriter& w) const override { w.field("text", "OK"); }
};

class HarnessTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The switch comes before the resync, so that the Director measures its next frame from
        // virtual time and not across the jump from the real clock.
        Clock::useVirtual(1'000'000);
        Director::getInstance()->resyncFrameClock();
    }
    void TearDown() override
    {
        Clock::useReal();
        EngineTest::TearDown();
    }
    int run(const std::string& script)
    {
        std::istringstream in(script);
        out.str("");
        err.str("");
        return Harness::runScript(in, out, err, "t.script");
    }
    std::vector<std::string> outLines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }
    std::ostringstream out, err;
};
} // namespace

TEST_F(HarnessTest, DrivesTimeTouchesAndKeysAndReportsBadLinesWithTheirNumber)
{
    auto* b = createNode<Button>();
    b->setName("button_yes");
    b->setPosition(100, 500); // top-left y of its box: 640 - 540 = 100
    scene->addChild(b, 0, 42);
    int ticks = 0;
    b->schedule([&](float) { ++ticks; }, "tick");

    // 1000 ms at 60 frames a second are 60 frames, so 3 + 60 = 63 ticks; 63 frames last 63 * 1000
    // / 60 = 1050 ms.
    EXPECT_EQ(run("frames 3\nwait 1000\n"), 0);
    EXPECT_EQ(ticks, 63);
    EXPECT_EQ(Clock::nowMs(), 1'000'000 + 1050);

    // The button covers x 100..200 and, from the top, y 100..140. The tap at 150 120, both
    // tap-node lines (by name and by tag 42) and finger 3's drag land on it; the tap at 10 10
    // misses, which leaves four.
    EXPECT_EQ(run("tap 150 120\ntap 10 10\ntap-node button_yes\ntap-node #42\ndown 3 110 110\nmove 3 120 110\nup 3 "
                  "120 110\nkey J down\n"),
              0);
    EXPECT_EQ(b->presses, 4);
    EXPECT_EQ(b->lastKey, "J");

    // Comment lines count towards the line number, so the failing line is 4. One frame of 16.67 ms
    // ran before it, cut to 16 on the clock.
    EXPECT_EQ(run("clock 5000 # trailing comment\nframes 1\n   # indented comment\ntap-node missing\nframes 100\n"), 2);
    EXPECT_EQ(err.str(), "t.script:4: no visible node with the key \"missing\"\n");
    EXPECT_EQ(Clock::nowMs(), 5016); // stopped at the bad line

    const std::vector<std::string> bad = {"frames", "frames -1", "wait x", "tap 1", "down a 1 2", "key J sideways",
                                          "dump now", "quit 1", "fly 3"};
    for (const auto& line : bad) {
        EXPECT_EQ(run("frames 1\n" + line + "\n"), 2) << line;
        // rfind with position 0 can match at the start alone, so this checks the prefix and leaves
        // the rest of the message open.
        EXPECT_EQ(err.str().rfind("t.script:2: ", 0), 0u) << line << ": " << err.str();
    }
    b->setVisible(false);
    EXPECT_EQ(run("tap-node button_yes\n"), 2); // hidden nodes cannot be tapped
}

TEST_F(HarnessTest, DumpIsOneJsonTreeInWindowTopLeftSpace)
{
    auto* b = createNode<Button>();
    b->setName("button_yes");
    b->setPosition(100, 500);
    auto* shade = LayerColor::create(Color4B(20, 20, 20, 210));
    shade->addChild(b, 3, 7);
    scene->addChild(shade, -1, 80000);
    ASSERT_EQ(run("dump\nquit\nframes 1000\n"), 0);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 0u); // nothing after quit
    auto lines = outLines();
    ASSERT_EQ(lines.size(), 1u);
    rapidjson::Document doc;
    doc.Parse(lines[0].c_str());
    ASSERT_FALSE(doc.HasParseError()) << lines[0];
    EXPECT_STREQ(doc["kind"].GetString(), "Scene");
    const auto& layer = doc["children"][0];
    EXPECT_STREQ(layer["kind"].GetString(), "LayerColor");
    EXPECT_EQ(layer["tag"].GetInt(), 80000);
    EXPECT_EQ(layer["z"].GetInt(), -1);
    EXPECT_EQ(layer["opacity"].GetInt(), 210);
    EXPECT_EQ(layer["color"][0].GetInt(), 20);
    const auto& button = layer["children"][0];
    EXPECT_STREQ(button["name"].GetString(), "button_yes");
    EXPECT_STREQ(button["text"].GetString(), "OK");
    EXPECT_EQ(button["x"].GetDouble(), 100);
    // The button's top edge is 500 + 40 = 540 up from the bottom, so 640 - 540 = 100 down from the
    // top.
    EXPECT_EQ(button["y"].GetDouble(), 100);
    EXPECT_EQ(button["width"].GetDouble(), 100);
    EXPECT_EQ(button["height"].GetDouble(), 40);
    EXPECT_TRUE(button["visible"].GetBool());
    EXPECT_TRUE(button["children"].IsArray());
}

TEST_F(HarnessTest, StateProvidersAndExtraCommandsExtendTheHarness)
{
    int gold = 120;
    // The lambda holds gold by reference, so the provider has to be removed before the test
    // returns.
    Harness::addStateProvider("test-gold", [&](DumpWriter& w) { w.field("gold", gold); });
    std::vector<std::string> shots;
    EXPECT_TRUE(Harness::addCommand("test-shot", [&](const std::vector<std::string>& args, std::ostream&, std::string& e) {
        // Returning false stops the script with result 2; the harness puts the script name and
        // line number before the text left in e.
        if (args.size() != 1) {
            e = "usage: test-shot FILE";
            return false;
        }
        shots.push_back(args[0]);
        return true;
    }));
    EXPECT_FALSE(Harness::addCommand("dump", {})); // built-ins stay
    EXPECT_EQ(run("test-shot a.png\nstate\ntest-shot\n"), 2);
    EXPECT_EQ(shots, (std::vector<std::string>{"a.png"}));
    EXPECT_EQ(err.str(), "t.script:3: usage: test-shot FILE\n");
    auto lines = outLines();
    ASSERT_EQ(lines.size(), 1u);
    rapidjson::Document doc;
    doc.Parse(lines[0].c_str());
    ASSERT_FALSE(doc.HasParseError());
    EXPECT_EQ(doc["gold"].GetInt(), 120);
    EXPECT_EQ(doc["clock"].GetInt64(), 1'000'000);
    Harness::removeStateProvider("test-gold");
    EXPECT_EQ(Harness::stateJson().find("gold"), std::string::npos);
}

TEST_F(HarnessTest, StateWithNamesKeepsOnlyThoseParts)
{
    Harness::addStateProvider("test-gold", [](DumpWriter& w) { w.field("gold", 120); });
    Harness::addStateProvider("test-life", [](DumpWriter& w) { w.field("life", 7); });
    // No frame runs between here and the script, so the clock field stays the same and the two
    // texts can be compared whole.
    const std::string whole = Harness::stateJson();
    EXPECT_EQ(run("state test-life\nstate\nstate test-gold nothing\n"), 2);
    EXPECT_EQ(err.str(), "t.script:3: state: no part named \"nothing\"\n");
    auto lines = outLines();
    // The third command names a known part and an unknown one and prints neither, so two lines
    // come out.
    ASSERT_EQ(lines.size(), 2u);
    rapidjson::Document part;
    part.Parse(lines[0].c_str());
    ASSERT_FALSE(part.HasParseError());
    EXPECT_EQ(part["life"].GetInt(), 7);
    EXPECT_FALSE(part.HasMember("gold"));
    EXPECT_EQ(part["clock"].GetInt64(), 1'000'000);
    // The whole document is not changed by the partial one.
    EXPECT_EQ(lines[1], whole);
    Harness::removeStateProvider("test-gold");
    Harness::removeStateProvider("test-life");
}

TEST_F(HarnessTest, BackgroundStopsTheLoopButNotTheWallClock)
{
    int ticks = 0;
    Node* n = Node::create();
    scene->addChild(n);
    n->schedule([&](float) { ++ticks; }, "t");
    // The timer sees 2 + 2 frames, but all 64 frames move the clock: 64 * 1000 / 60 = 1066.67, cut
    // to 1066.
    EXPECT_EQ(run("frames 2\nbackground\nframes 60\nforeground\nframes 2\n"), 0);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(Clock::nowMs(), 1'000'000 + 1066);
}

TEST_F(HarnessTest, TheGameEndingStopsTheScript)
{
    Node* n = Node::create();
    scene->addChild(n);
    // 0.1 s is six frames of 1/60 s, so the game ends in frame 6 and the other 94 are dropped.
    n->scheduleOnce([](float) { Director::getInstance()->end(); }, "quit-dialog", 0.1f);
    EXPECT_EQ(run("frames 100\ndump\nfly\n"), 0); // nothing after the end runs, not even the bad line
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 6u);
    EXPECT_TRUE(out.str().empty());
}
