#include "saves/CoverEntryData.h"

#include "saves/GameData.h"
#include "data/LuaDataMgr.h"
#include "saves/PhysicalForce.h"

#include "zge/Log.h"
#include "zge/Node.h"

namespace {

// The first cover enters the stage while the launch is still running, and the launch then clears the
// energy clocks; so the steps run at the first frame on stage, once the launch is over.
class CoverEntryDataNode : public zge::Node {
public:
    void onEnter() override
    {
        Node::onEnter();
        scheduleOnce([](float) { runCoverEntryDataSteps(); }, "coverEntryData", 0.f);
    }
};

} // namespace

void runCoverEntryDataSteps()
{
    LuaDataMgr::getInstance()->loadAllLua();
    removeStaleSaveTemporaries();
    if (!readGameData()) {
        zge::log(zge::LogLevel::Info, "save: no readable saved game; first-start values");
        applyFirstStartDefaults();
    }
    if (!isPhysicalForceInitialised())
        initPhysicalForceOnFirstEntry();
    if (!readBeginnerGuideData())
        saveBeginnerGuideData();
}

zge::Node* createCoverEntryDataNode()
{
    zge::Node* node = zge::createNode<CoverEntryDataNode>();
    if (node)
        node->setName("cover entry data");
    return node;
}
