#include "saves/CoverEntryData.h"

#include "saves/GameData.h"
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
    // The scripts load when a table is first read (LuaDataMgr::getL): the cover shows none, and
    // leaving it costs less than holding up the first frame.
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
