// The layouts of the battle's pause and failure layers: the names their code looks up.
#include "devtools/LayoutContentCheck.h"

namespace {

using K = zge::UIWidgetType;

LayoutUseRegistrar pauseUse({"UIStudio/pauseScene.json",
                             {"pause_appear", "pause_disappear"},
                             {{"pause_goon", K::Button}, {"pause_restart", K::Button}, {"pause_back", std::nullopt}}});
LayoutUseRegistrar
    failUse({"UIStudio/fail.json", {"fail_appear"}, {{"fail_back", K::Button}, {"fail_restart", std::nullopt}}});

} // namespace
