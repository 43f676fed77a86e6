// UI-layout reader: the description model read from fixture files, defaults, bad input and the
// timeline sampling of named UI actions.
#include "zge/FileUtils.h"
#include "zge/Log.h"
#include "zge/UILayoutModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zge;

namespace {

// Points the shared file lookup at the fixtures for one scope and puts the former root back on
// leaving it, even when an ASSERT returns early. It must be created before the first load.
struct FixtureRoot {
    // Initialised before the constructor body runs, so it holds the root from before the switch.
    std::string old = FileUtils::instance().resourceRoot();
    FixtureRoot() { FileUtils::instance().setResourceRoot(std::string(ZOMBIE_SOURCE_DIR) + "/tests/fixtures"); }
    ~FixtureRoot() { FileUtils::instance().setResourceRoot(old); }
};

// Collects log lines while it lives. The sink holds this object's address, so the object must not
// be copied or moved. The destructor installs an empty sink instead of the previous one, so
// captures must follow one another and not nest.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture()
    {
        setLogSink([this](LogLevel, const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { setLogSink({}); }
    // Matches any part of a line, so tests depend on key words and not on the full wording of a
    // message.
    bool has(const std::string& part) const
    {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }
};

} // namespace

TEST(UILayoutReader, ReadsTheWidgetTreeOfAFixture)
{
    FixtureRoot fr;
    bool ok = false;
    UILayoutDesc d = loadUILayoutFile("UIStudio/testDialog.json", &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(d.modal);
    EXPECT_EQ(d.root.name, "dialog_root");
    EXPECT_TRUE(d.root.touchEnabled);

    // The search goes down through nested children and gives null for an unknown name, hence the
    // ASSERT before each group of reads through the pointer.
    const UIWidgetDesc* yes = d.root.find("button_yes");
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(yes->type, UIWidgetType::Button);
    EXPECT_EQ(yes->tag, 7);
    EXPECT_TRUE(yes->touchEnabled) << "buttons take touches by default";
    EXPECT_EQ(yes->anchor, (UIVec2{0.5f, 0.5f}));
    EXPECT_EQ(yes->normal.source, UIPicture::Source::File);
    EXPECT_EQ(yes->normal.name, "UIStudio/image/btn_yes.png");
    EXPECT_EQ(yes->pressed.source, UIPicture::Source::Frame);
    EXPECT_TRUE(yes->disabled.empty());
    EXPECT_EQ(yes->titleText, "  OK");
    EXPECT_EQ(yes->titleFont, "reisereise.ttf");
    EXPECT_EQ(yes->titleFontSize, 32);
    EXPECT_EQ(yes->titleColor, (UIColor{255, 255, 0, 255}));

    const UIWidgetDesc* no = d.root.find("button_no");
    ASSERT_NE(no, nullptr);
    EXPECT_FALSE(no->enabled);

    const UIWidgetDesc* box = d.root.find("dialog_box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->anchor, (UIVec2{0, 0})) << "panels anchor at their corner";
    // The colour is optional, and reading an empty optional is undefined behaviour, so its
    // presence is asserted first.
    ASSERT_TRUE(box->backgroundColor.has_value());
    EXPECT_EQ(*box->backgroundColor, (UIColor{40, 40, 60, 230}));
    EXPECT_FALSE(box->touchEnabled);

    const UIWidgetDesc* label = d.root.find("dialog_label01");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Revive?");
    EXPECT_EQ(label->hAlign, UIHAlign::Center);
    EXPECT_EQ(label->vAlign, UIVAlign::Center);
    ASSERT_TRUE(label->sizePercent.has_value());
    EXPECT_EQ(*label->sizePercent, (UIVec2{0.5f, 0.25f}));

    const UIWidgetDesc* light = d.root.find("dialog_light");
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(light->visible);
    EXPECT_EQ(light->z, 2);
    EXPECT_EQ(d.root.find("dialog_bar01")->percent, 40);
    EXPECT_EQ(d.root.find("missing_widget"), nullptr);

    ASSERT_EQ(d.actions.size(), 2u);
    EXPECT_NE(d.action("dialog_appear"), nullptr);
    EXPECT_EQ(d.action("dialog_standby"), nullptr);
    // This is longer than the action's first track, which reaches its last pose at 0.3 s, so the
    // length covers more than that track.
    EXPECT_FLOAT_EQ(d.action("dialog_appear")->duration(), 0.6f);
}

TEST(UILayoutReader, BadInputLogsAndGivesSafeDefaults)
{
    FixtureRoot fr;
    struct Case {
        const char* json;
        const char* logPart;   // a line that must have been logged
    };
    // The first text is cut off, the second is valid JSON of the wrong kind, and the rest are
    // well-formed objects with one unacceptable value. Even where the remainder would be usable,
    // the result must be reported as not ok.
    const std::vector<Case> cases = {
        {"{ \"root\": { \"type\": \"Panel\", ", "broken JSON"},
        {"[1, 2]", "not an object"},
        {"{\"format\":\"zge-ui-layout\",\"version\":1,\"root\":{\"type\":\"Slider\",\"name\":\"s\"}}", "Slider"},
        {"{\"format\":\"zge-ui-layout\",\"version\":1,\"root\":{\"position\":\"left\"}}", "position must be [x, y]"},
        {"{\"format\":\"zge-ui-layout\",\"version\":1,\"root\":{\"children\":[{\"type\":\"Button\",\"normal\":\"a.png\"}]}}",
         "normal must be"},
        {"{\"format\":\"other\",\"root\":{}}", "not zge-ui-layout"},
    };
    for (const auto& c : cases) {
        LogCapture logs;
        // Starts as true so that the check below proves the parser wrote false.
        bool ok = true;
        UILayoutDesc d = parseUILayout(c.json, "case.json", &ok);
        EXPECT_FALSE(ok) << c.json;
        EXPECT_TRUE(logs.has(c.logPart)) << c.json;
        EXPECT_TRUE(logs.has("case.json")) << "complaints name the file";
        EXPECT_FALSE(d.root.touchEnabled) << "a broken layout must not swallow touches";
    }
    LogCapture logs;
    bool ok = true;
    // A file that cannot be found takes the same path as bad text: a logged complaint, ok set to
    // false, and a childless panel as the root instead of a null result.
    UILayoutDesc d = loadUILayoutFile("UIStudio/none.json", &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(logs.has("missing file"));
    EXPECT_TRUE(d.root.children.empty());
    EXPECT_EQ(d.root.type, UIWidgetType::Panel);
}

TEST(UILayoutReader, TracksInterpolateEaseAndStepVisibility)
{
    FixtureRoot fr;
    UILayoutDesc d = loadUILayoutFile("UIStudio/testDialog.json");
    // The reference points into the description d, which must stay alive while the track is used.
    const UITrack& box = d.action("dialog_appear")->tracks[0];
    ASSERT_EQ(box.keyframes.size(), 2u);
    EXPECT_EQ(box.keyframes[0].time, 0.f) << "keyframes are sorted by time";

    struct Case { float t; float scale; float opacity; };
    // Ease-in of rate 3 on 0.5 -> 1 and 0 -> 255 over 0.3 s.
    const std::vector<Case> cases = {
        {0.0f, 0.5f, 0.f},
        {0.15f, 0.5f + 0.5f * 0.125f, 255.f * 0.125f},
        {0.3f, 1.f, 255.f},
        {0.9f, 1.f, 255.f},
    };
    // At 0.15 s the progress is 0.5, and 0.5 cubed is 0.125, so the scale is 0.5 + 0.5 * 0.125 =
    // 0.5625 and the opacity 255 * 0.125 = 31.875. At 0.9 s, past the last keyframe, the final
    // pose is held.
    for (const auto& c : cases) {
        UIPose p = box.sample(c.t);
        ASSERT_TRUE(p.scale && p.opacity) << c.t;
        EXPECT_NEAR(p.scale->x, c.scale, 1e-4) << c.t;
        EXPECT_NEAR(*p.opacity, c.opacity, 1e-2) << c.t;
        EXPECT_EQ(p.visible, std::optional<bool>(true));
        EXPECT_FALSE(p.position.has_value()) << "unset properties stay the widget's own";
    }

    const UITrack& light = d.action("dialog_appear")->tracks[1];
    UIPose before = light.sample(0.1f);
    EXPECT_FALSE(before.visible.has_value()) << "before its first keyframe the widget is left alone";
    EXPECT_FALSE(before.position.has_value());
    UIPose mid = light.sample(0.4f);
    EXPECT_EQ(mid.visible, std::optional<bool>(true));
    ASSERT_TRUE(mid.position.has_value());
    EXPECT_NEAR(mid.position->x, 200.f, 1e-3);

    // Visibility is not blended: at 0.2 s the track has no say in it yet, and from 0.25 s on it
    // says hidden. No value and false are different answers here.
    const UITrack& out = d.action("dialog_disappear")->tracks[0];
    EXPECT_EQ(out.sample(0.2f).visible, std::nullopt);
    EXPECT_EQ(out.sample(0.25f).visible, std::optional<bool>(false));
}

TEST(UILayoutReader, EaseCurves)
{
    // In raises progress to the rate: 0.5 cubed is 0.125. Out takes the root instead, so 0.125
    // gives 0.5 and undoes it.
    EXPECT_FLOAT_EQ(applyUIEase(UIEase::In, 3, 0.5f), 0.125f);
    EXPECT_FLOAT_EQ(applyUIEase(UIEase::Out, 3, 0.125f), 0.5f);
    // Each half of the range has its own curve. At 0.25 it is half of 0.5 squared, 0.125; at 0.75
    // it is the mirror image, 1 - 0.125 = 0.875.
    EXPECT_FLOAT_EQ(applyUIEase(UIEase::InOut, 2, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(applyUIEase(UIEase::InOut, 2, 0.75f), 0.875f);
    EXPECT_FLOAT_EQ(applyUIEase(UIEase::Linear, 1, 2.f), 1.f) << "progress is clamped";
}
