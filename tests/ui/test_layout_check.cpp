// The layouts content check: every layout the code opens exists and holds what the code looks up.
#include "devtools/ContentCheck.h"
#include "devtools/LayoutContentCheck.h"

#include "support/GameTestSupport.h"

#include "zge/FileUtils.h"
#include "zge/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// Findings come back with the missing actions first and the widgets after them, each group in the
// order the LayoutUse lists it. Here dialog_appear and button_yes match and add nothing, which
// leaves three findings. A widget listed with std::nullopt may be of any kind but must still
// exist, so dialog_light is reported as missing and not as a wrong kind.
TEST(LayoutCheck, FindsMissingWidgetsWrongKindsAndMissingActions)
{
    const char* doc = R"({"format":"zge-ui-layout","version":1,"root":{"type":"Panel","children":[
        {"type":"Button","name":"button_yes"},
        {"type":"ImageView","name":"dialog_bar01"}]},
        "actions":[{"name":"dialog_appear","tracks":[]}]})";
    zge::UILayoutDesc layout = zge::parseUILayout(doc, "test");
    LayoutUse use{"UIStudio/x.json",
                  {"dialog_appear", "dialog_disappear"},
                  {{"button_yes", zge::UIWidgetType::Button},
                   {"dialog_bar01", zge::UIWidgetType::LoadingBar},
                   {"dialog_light", std::nullopt}}};
    auto findings = checkLayoutUse(layout, use);
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[0].key, "dialog_disappear");
    EXPECT_EQ(findings[0].what, "UI action is missing");
    EXPECT_EQ(findings[1].key, "dialog_bar01");
    EXPECT_EQ(findings[1].what, "widget is a ImageView, the code needs a LoadingBar");
    EXPECT_EQ(findings[2].key, "dialog_light");
    EXPECT_EQ(findings[2].what, "widget is missing");
}

TEST(LayoutCheck, ShippedLayoutsPassAndABrokenCopyIsNamed)
{
    const fs::path shipped = fs::path(ZOMBIE_SOURCE_DIR) / "Resources";
    // The resource root belongs to the shared FileUtils instance, so it outlives this test. It is
    // kept here and put back at the end for the tests that run afterwards.
    const std::string oldRoot = zge::FileUtils::instance().resourceRoot();
    {
        // The untouched layouts have to pass first. Otherwise the failure expected from the copy
        // further down could come from something other than the edits made to it.
        ContentCheckOptions o;
        o.resourceRoot = shipped.string();
        o.only = {"layouts"};
        std::ostringstream out;
        EXPECT_EQ(runContentCheck(o, out), 0) << out.str();
    }
    testsupport::TempDir copy("layout_check");
    fs::copy(shipped / "UIStudio", copy.path() / "UIStudio", fs::copy_options::recursive);
    // The file is read inside its own block so that the input stream is closed before the same
    // path is written again.
    std::string revive;
    {
        std::ifstream in(copy.path() / "UIStudio/reviveDialog.json");
        std::stringstream s;
        s << in.rdbuf();
        revive = s.str();
    }
    const auto at = revive.find("\"dialog_label02\"");
    ASSERT_NE(at, std::string::npos);
    // 16 is the length of the quoted name: 14 characters plus the two quotes. Swapping the quotes
    // along with the name keeps the JSON valid, so the check meets a renamed widget and not a
    // parse error.
    revive.replace(at, 16, "\"dialog_price\"");
    copy.write("UIStudio/reviveDialog.json", revive);
    fs::remove(copy.path() / "UIStudio/teach.json");
    fs::remove(copy.path() / "UIStudio/image/dialog_light.png");

    ContentCheckOptions o;
    o.resourceRoot = copy.path().string();
    o.only = {"layouts"};
    std::ostringstream out;
    // The result is a status and not a count: three separate breakages still give 1.
    EXPECT_EQ(runContentCheck(o, out), 1);
    const std::string report = out.str();
    EXPECT_NE(report.find("UIStudio/reviveDialog.json: -: dialog_label02: widget is missing"), std::string::npos) << report;
    // A layout that is not there has nothing inside it to name, so both middle fields of the
    // report line are dashes.
    EXPECT_NE(report.find("UIStudio/teach.json: -: -: layout is missing"), std::string::npos) << report;
    EXPECT_NE(report.find("UIStudio/reviveDialog.json: -: UIStudio/image/dialog_light.png: picture file is missing"),
              std::string::npos)
        << report;
    zge::FileUtils::instance().setResourceRoot(oldRoot);
}
