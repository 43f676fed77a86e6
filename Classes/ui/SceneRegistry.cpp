/*
 * Turns a small index into a newly built scene and makes it the running one, while mqd_context
 * remembers the current and previous index. class_init must run before the first switch: until
 * then the pointer table is all null and every index is refused. Both switches look up their
 * factory first, so a refused index leaves screen and cursor as they were.
 */
#include "ui/SceneRegistry.h"

#include "screens/ArchieveMent.h"
#include "battle/GameScene.h"
#include "screens/HelpScene.h"
#include "screens/LoginScene.h"
#include "screens/SelectGateScene.h"

#include "zge/Director.h"
#include "zge/DumpWriter.h"
#include "zge/Log.h"
#include "zge/Scene.h"

MqdUiEntry empty_ui[MQD_UI_COUNT];
MqdUiEntry* mqd_uis[MQD_UI_COUNT];
MqdContext mqd_context = {1, 1};

void class_init()
{
    // Empty slots get a pointer too; their null scene is what makes factoryOf refuse 0, 3 and 6.
    for (int i = 0; i < MQD_UI_COUNT; ++i)
        mqd_uis[i] = &empty_ui[i];
    empty_ui[MQD_UI_LOGIN] = {LoginScene::scene, LoginScene::LoginScene_dialog_callback,
                              LoginScene::LoginScene_progress_callback};
    empty_ui[MQD_UI_GAME] = {GameScene::scene, GameScene::GameScene_dialog_callback,
                             GameScene::GameScene_progress_callback};
    empty_ui[MQD_UI_SELECT_GATE] = {SelectGateScene::scene, SelectGateScene::selectScene_dialog_callback,
                                    SelectGateScene::selectScene_progress_callback};
    empty_ui[MQD_UI_ARCHIEVE] = {ArchieveMent::scene, ArchieveMent::ArchieveScene_dialog_callback,
                                 ArchieveMent::ArchieveScene_progress_callback};
    empty_ui[MQD_UI_HELP] = {HelpScene::scene, HelpScene::helpScene_dialog_callback,
                             HelpScene::helpScene_progress_callback};
}

namespace {

// The factory of `index`, or null (with a log line) for an index that has no scene.
zge::Scene* (*factoryOf(_MQD_UI_INDEX index))()
{
    // The range test comes first because it guards the array reads after it.
    if (index < 0 || index >= MQD_UI_COUNT || !mqd_uis[index] || !mqd_uis[index]->scene) {
        zge::logError("ui_change: no scene with index %d", index);
        return nullptr;
    }
    return mqd_uis[index]->scene;
}

} // namespace

void ui_change(_MQD_UI_INDEX index)
{
    auto factory = factoryOf(index);
    if (!factory)
        return;
    // The cursor moves before the factory runs, so code called while building the scene already
    // sees the new index. From 4 to 2 it becomes current 2, previous 4.
    mqd_context.previousIndex = mqd_context.currentIndex;
    mqd_context.currentIndex = index;
    if (zge::Scene* scene = factory())
        zge::Director::getInstance()->replaceScene(scene);
}

void ui_return()
{
    auto factory = factoryOf(mqd_context.previousIndex);
    if (!factory)
        return;
    if (zge::Scene* scene = factory())
        zge::Director::getInstance()->replaceScene(scene);
    // Current 2, previous 4 ends as 4 and 4, so a second ui_return builds scene 4 again.
    mqd_context.currentIndex = mqd_context.previousIndex;
}

void writeSceneCursorState(zge::DumpWriter& w)
{
    w.field("currentIndex", mqd_context.currentIndex);
    w.field("previousIndex", mqd_context.previousIndex);
}
