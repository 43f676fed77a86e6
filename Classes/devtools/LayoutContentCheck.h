#ifndef ZOMBIE_LAYOUTCONTENTCHECK_H
#define ZOMBIE_LAYOUTCONTENTCHECK_H

// What the code expects of the UI layouts it opens: the file, the named UI actions it plays and the
// widgets it looks up by name, with the kind it uses them as. The content check "layouts" holds every
// layout file to these. Screens that open a layout add its use next to their code with a
// LayoutUseRegistrar.

#include "zge/UILayoutModel.h"

#include <optional>
#include <string>
#include <vector>

struct LayoutWidgetUse {
    std::string name;
    /// The kind the code casts it to; none when any widget will do (shown, hidden, moved).
    std::optional<zge::UIWidgetType> kind;
};

struct LayoutUse {
    std::string file;                 // "UIStudio/reviveDialog.json"
    std::vector<std::string> actions; // played from the file's own action set
    std::vector<LayoutWidgetUse> widgets;
};

void registerLayoutUse(LayoutUse use);
/// Every registered use, in registration order (several uses of one file are all checked).
const std::vector<LayoutUse>& layoutUses();

/// The problems of one layout against one use, as "what" texts keyed by the widget or action name.
struct LayoutFinding {
    std::string key;
    std::string what;
};
std::vector<LayoutFinding> checkLayoutUse(const zge::UILayoutDesc& layout, const LayoutUse& use);

struct LayoutUseRegistrar {
    explicit LayoutUseRegistrar(LayoutUse use) { registerLayoutUse(std::move(use)); }
};

#endif
