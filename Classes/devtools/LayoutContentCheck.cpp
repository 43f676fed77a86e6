/*
 * Compares the UI layout files with the names the code looks up in them, and tests that the
 * pictures they refer to exist. Registrar objects, the ones below and any created in other
 * sources, fill one shared list of uses during static initialization, and checkLayouts reads that
 * list only when it is called. For each use it loads and parses the layout, lets checkLayoutUse
 * compare the parsed tree with the use, and passes the findings on to the context as problems. A
 * second pass walks the UIStudio folder itself, so a layout that no use mentions still has its
 * pictures tested.
 */
#include "devtools/LayoutContentCheck.h"

#include "devtools/ContentCheck.h"

#include "zge/FileUtils.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using K = zge::UIWidgetType;

// The list is a function-local static, so the first call builds it. Registrars in other source
// files can therefore add to it during static initialization in whatever order the files start; a
// namespace-scope vector might not be constructed yet when the first of them runs.
std::vector<LayoutUse>& uses()
{
    static std::vector<LayoutUse> list;
    return list;
}

// Supplies the kind names for the mismatch text. The switch has no default, so a compiler that
// warns about unhandled enumerators points here when a kind is added; a value without a case reads
// as "?".
const char* kindName(K k)
{
    switch (k) {
    case K::Panel: return "Panel";
    case K::Button: return "Button";
    case K::Label: return "Label";
    case K::ImageView: return "ImageView";
    case K::LoadingBar: return "LoadingBar";
    }
    return "?";
}

// Lists a widget's own pictures first, then recurses into its children. Duplicates are kept, so a
// file used by two widgets is tested twice and, if absent, passed on as a problem twice.
void collectPictures(const zge::UIWidgetDesc& w, std::vector<std::string>& out)
{
    // The five slots are looked at for every widget, whatever its type. Only a File source counts,
    // because the caller treats the name as a path on disk.
    for (const zge::UIPicture* p : {&w.backgroundImage, &w.normal, &w.pressed, &w.disabled, &w.image})
        if (p->source == zge::UIPicture::Source::File)
            out.push_back(p->name);
    for (const auto& c : w.children)
        collectPictures(c, out);
}

void checkLayouts(ContentCheckContext& ctx)
{
    // Files the code opens, against the names it looks up.
    for (const LayoutUse& use : layoutUses()) {
        // The use names its file relative to the resource root: with root "res", hp.json is read
        // from "res/UIStudio/hp.json". Problems carry the relative name, so they read the same
        // wherever the resources lie.
        const fs::path path = fs::path(ctx.resourceRoot()) / use.file;
        auto text = zge::FileUtils::readPath(path.string());
        // Without text there is nothing to look names up in, so the file gives one problem instead
        // of one for each action and widget.
        if (!text) {
            ctx.problem(use.file, "", "", "layout is missing");
            continue;
        }
        bool ok = false;
        // The ok flag tells a document that failed to parse from one that parsed but lacks names;
        // the two get different problem texts.
        zge::UILayoutDesc layout = zge::parseUILayout(*text, use.file, &ok);
        if (!ok) {
            ctx.problem(use.file, "", "", "layout is not a well-formed layout document");
            continue;
        }
        for (const LayoutFinding& f : checkLayoutUse(layout, use))
            ctx.problem(use.file, "", f.key, f.what);
    }
    // Every picture file of every shipped layout exists (a missing one draws nothing).
    const fs::path folder = fs::path(ctx.resourceRoot()) / "UIStudio";
    // With an error_code, a folder that cannot be opened yields an end iterator instead of an
    // exception, and the loop does not run.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // The extension includes its dot and is compared case-sensitively, so "hp.JSON" is passed
        // over.
        if (entry.path().extension() != ".json")
            continue;
        // Rebuilt with a forward slash to match the form of LayoutUse::file, so both passes report
        // a layout under the same name.
        const std::string name = "UIStudio/" + entry.path().filename().string();
        auto text = zge::FileUtils::readPath(entry.path().string());
        if (!text)
            continue;
        // No ok flag is passed: this pass takes the pictures from whatever the parser returns, and
        // well-formedness is reported only by the loop over the registered uses.
        zge::UILayoutDesc layout = zge::parseUILayout(*text, name);
        std::vector<std::string> pictures;
        collectPictures(layout.root, pictures);
        // Picture names are joined to the resource root, not to the layout's folder: "a/b.png" is
        // looked for at root/a/b.png.
        for (const std::string& p : pictures)
            if (!fs::exists(fs::path(ctx.resourceRoot()) / p))
                ctx.problem(name, "", p, "picture file is missing");
    }
}

// Nothing refers to this object again; constructing it is what hands checkLayouts over. Uses may
// be registered before or after it, since the list is read at call time.
ContentCheckRegistrar layoutsCheck("layouts", 60, checkLayouts);

// The layouts of the base scene, its dialogs and the guide. Callers of CommonDialogue and GiftDialogue
// look these names up in the dialogs they open.
LayoutUseRegistrar reviveUse({"UIStudio/reviveDialog.json",
                              {"dialog_appear", "dialog_disappear"},
                              {{"button_yes", K::Button},
                               {"button_no", K::Button},
                               {"dialog_bar01", K::LoadingBar},
                               {"dialog_light", std::nullopt},
                               {"dialog_start", std::nullopt},
                               {"dialog_pic01", std::nullopt},
                               {"dialog_pic02", std::nullopt},
                               {"dialog_label01", K::Label},
                               {"dialog_label02", K::Label}}});
// The battle HUD's life bar.
LayoutUseRegistrar hpUse({"UIStudio/hp.json", {}, {{"hp_blood", K::LoadingBar}, {"hp_light", std::nullopt}}});
// The score screen after a win.
LayoutUseRegistrar scoreUse({"UIStudio/scoreScene.json",
                             {"score_appear", "score_disappear"},
                             {{"score_star01", std::nullopt},
                              {"score_star02", std::nullopt},
                              {"score_star03", std::nullopt},
                              {"score_arrows01", std::nullopt},
                              {"score_arrows02", std::nullopt},
                              {"score_word", std::nullopt},
                              {"score_money", std::nullopt},
                              {"score_diamond", std::nullopt},
                              {"score_label", K::Label},
                              {"score_label2", K::Label},
                              {"zdlj", K::Label},
                              {"xmjs", K::Label},
                              {"jljb", K::Label},
                              {"Label_11", K::Label},
                              {"score_time", K::Label},
                              {"zdlj_number", std::nullopt},
                              {"xmjs_number", std::nullopt},
                              {"jljb_number", std::nullopt}}});
// Only what a use lists is checked. Further actions or widgets in the layout raise nothing,
// because the comparison runs from the use to the layout and not back.
LayoutUseRegistrar teachUse({"UIStudio/teach.json", {"teach_appear"}, {{"label", K::Label}}});
// An empty action list is valid and leaves just the widgets to check.
LayoutUseRegistrar aboutUse({"UIStudio/about.json", {}, {{"Button_6", K::Button}, {"Label_5", K::Label}}});
// Where no kind is given, the name only has to exist: pic01 passes as a Panel or a Label alike,
// while label_number must be a Label.
LayoutUseRegistrar noticeUse({"UIStudio/dialogScene.json",
                              {"dialog_appear", "dialog_disappear"},
                              {{"button_yes", K::Button},
                               {"button_no", K::Button},
                               {"button_yes02", K::Button},
                               {"pic01", std::nullopt},
                               {"pic02", std::nullopt},
                               {"dialog_pic02", std::nullopt},
                               {"dialog_yesbg", std::nullopt},
                               {"dialog_nobg", std::nullopt},
                               {"diamond", std::nullopt},
                               {"label_number", K::Label},
                               {"label_word", K::Label}}});
// A kind belongs to the use, not to the name: dialog_bar01 may be any widget here, but the revive
// dialog's use demands a LoadingBar.
LayoutUseRegistrar lackUse({"UIStudio/dialogScene02.json",
                            {"dialog02_appear", "dialog02_disappear"},
                            {{"button_start", K::Button},
                             {"button_no02", K::Button},
                             {"button_no", K::Button},
                             {"dialog02_label01", K::Label},
                             {"dialog02_label02", K::Label},
                             {"dialog02_star", std::nullopt},
                             {"dialog_label01", K::Label},
                             {"dialog_bar01", std::nullopt},
                             {"dialog_light", std::nullopt},
                             {"dialog_diamond", std::nullopt},
                             {"dialog_head", std::nullopt},
                             {"dialog_label02", std::nullopt},
                             {"dialog_bar02", std::nullopt}}});
LayoutUseRegistrar taskUse({"UIStudio/targetScene.json",
                            {"target_appear", "target_disappear"},
                            {{"target_close", K::Button},
                             {"button_go", K::Button},
                             {"button_add01", K::Button},
                             {"button_add02", K::Button},
                             {"target_pic1", K::ImageView},
                             {"target_pic2", K::ImageView},
                             {"lv_number", K::Label},
                             {"label_name", K::Label},
                             {"label_target", K::Label},
                             {"label_story", K::Label},
                             {"label_diamond", K::Label},
                             {"label_money", K::Label},
                             {"target_diamond", std::nullopt},
                             {"target_money", std::nullopt},
                             {"target_havePullDown", std::nullopt},
                             {"name_target", K::Label},
                             {"name_story", K::Label},
                             {"name_award", K::Label},
                             {"label_fall", K::Label}}});

// Built in a loop because four names repeat for days 1 to 7; day 3 adds "day3", "blue3",
// "day_yilingqu_3" and "label3". With the two buttons and the title that makes 2 + 7 * 4 + 1 = 31
// widgets.
LayoutUse dayUse()
{
    LayoutUse use{"UIStudio/day.json", {"day_appear", "day_disapear"}, {{"button", K::Button}, {"close", K::Button}}};
    for (int d = 1; d <= 7; ++d) {
        const std::string n = std::to_string(d);
        use.widgets.push_back({"day" + n, std::nullopt});
        use.widgets.push_back({"blue" + n, std::nullopt});
        use.widgets.push_back({"day_yilingqu_" + n, K::ImageView});
        use.widgets.push_back({"label" + n, K::Label});
    }
    use.widgets.push_back({"title", K::ImageView});
    return use;
}
// dayUse() runs during static initialization, which works because it reads no other
// namespace-scope object.
LayoutUseRegistrar giftUse(dayUse());
// The hero page's skill dialog.
LayoutUseRegistrar skillUse({"UIStudio/skillScene.json",
                             {"skill_appear", "skill_disappear"},
                             {{"button_yes", K::Button},
                              {"button_no", K::Button},
                              {"skill_title", K::Label},
                              {"skill_level_now", K::Label},
                              {"skill_level_next", K::Label},
                              {"skill_desc_now", K::Label},
                              {"skill_desc_next", K::Label},
                              {"skill_price", K::Label}}});

} // namespace

// Appends without merging, so two uses of one file stay separate and the file is parsed for each.
// An append may reallocate the vector, so do not register while looping over layoutUses().
void registerLayoutUse(LayoutUse use) { uses().push_back(std::move(use)); }

const std::vector<LayoutUse>& layoutUses() { return uses(); }

// Needs only the parsed layout and touches no files. Actions come first, then widgets, each in the
// order of the use; an empty result means the layout meets it.
std::vector<LayoutFinding> checkLayoutUse(const zge::UILayoutDesc& layout, const LayoutUse& use)
{
    std::vector<LayoutFinding> findings;
    for (const std::string& a : use.actions)
        if (!layout.action(a))
            findings.push_back({a, "UI action is missing"});
    for (const LayoutWidgetUse& w : use.widgets) {
        const zge::UIWidgetDesc* found = layout.root.find(w.name);
        // A widget gives at most one finding, as a missing one has no kind to compare. If hp_blood
        // were an ImageView, the text would be "widget is a ImageView, the code needs a
        // LoadingBar".
        if (!found)
            findings.push_back({w.name, "widget is missing"});
        else if (w.kind && found->type != *w.kind)
            findings.push_back({w.name, std::string("widget is a ") + kindName(found->type) + ", the code needs a " +
                                            kindName(*w.kind)});
    }
    return findings;
}
