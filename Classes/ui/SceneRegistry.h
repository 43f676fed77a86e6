#ifndef ZOMBIE_SCENEREGISTRY_H
#define ZOMBIE_SCENEREGISTRY_H

// The switchboard between full-screen scenes: every screen is reached by a small index through
// ui_change and ui_return.

#include <cstdint>

namespace zge {
class DumpWriter;
class Scene;
}

/// Scene index; the screens are 1 cover, 2 battle, 4 level-select map, 5 achievements, 7 help.
typedef int32_t _MQD_UI_INDEX;
constexpr _MQD_UI_INDEX MQD_UI_LOGIN = 1;
constexpr _MQD_UI_INDEX MQD_UI_GAME = 2;
constexpr _MQD_UI_INDEX MQD_UI_SELECT_GATE = 4;
constexpr _MQD_UI_INDEX MQD_UI_ARCHIEVE = 5;
constexpr _MQD_UI_INDEX MQD_UI_HELP = 7;
constexpr int MQD_UI_COUNT = 8;

struct MqdUiEntry {
    zge::Scene* (*scene)();              // a new, autoreleased scene
    void (*dialogCallback)(uint8_t);
    void (*progressCallback)(uint8_t);
};

struct MqdContext {
    int32_t currentIndex;   // the scene on screen
    int32_t previousIndex;  // the scene shown before it
};

extern MqdUiEntry empty_ui[MQD_UI_COUNT];
extern MqdUiEntry* mqd_uis[MQD_UI_COUNT];
extern MqdContext mqd_context;

/// Fills the registry: entries 1, 2, 4, 5 and 7; 0, 3 and 6 stay empty.
void class_init();
/// Switches to scene `index`. An index without a scene is refused with a log line.
void ui_change(_MQD_UI_INDEX index);
/// Switches back to the previous scene; the previous index itself does not move.
void ui_return();

/// The harness `state` fields of the cursor: "currentIndex" and "previousIndex".
void writeSceneCursorState(zge::DumpWriter& w);

#endif
