// The UI-layout reader (UIStudio/*.json).
#include "fuzz/FuzzTarget.h"

#include "zge/UILayoutModel.h"

ZOMBIE_FUZZ_TARGET(ui_layout)
{
    // Never checked: the input may be accepted or rejected, as long as parsing returns.
    bool ok = false;
    zge::parseUILayout(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", &ok);
}
