// Table views: top-down rows, recycling as rows scroll out, the delegate's touch reports, reload
// and refreshing one row, and touches at -128 beside a claim-all layer of the same priority.
#include "UiTestSupport.h"

#include "zge/TableView.h"

#include <algorithm>

using namespace zge;

namespace {

// Eight weapon rows of 332 x 140 in a 362 x 427 view, as on the shop's weapon page.
struct Weapons : TableViewDataSource, TableViewDelegate {
    unsigned count = 8;
    int created = 0;
    std::vector<unsigned> asked;       // tableCellAtIndex calls
    std::vector<std::string> events;   // delegate reports
    Size cellSizeForTable(TableView*) override { return Size(332, 140); }
    unsigned numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* t, unsigned idx) override
    {
        asked.push_back(idx);
        TableViewCell* cell = t->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            cell->setContentSize(Size(332, 140));
            Node* label = Node::create();
            label->setTag(7);
            cell->addChild(label);
            ++created;
        }
        cell->getChildByTag(7)->setName("row" + std::to_string(idx));
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* c) override { events.push_back("touched" + std::to_string(c->getIdx())); }
    void tableCellHighlight(TableView*, TableViewCell* c) override { events.push_back("highlight" + std::to_string(c->getIdx())); }
    void tableCellUnhighlight(TableView*, TableViewCell* c) override { events.push_back("unhighlight" + std::to_string(c->getIdx())); }
    void tableCellWillRecycle(TableView*, TableViewCell* c) override { events.push_back("recycle" + std::to_string(c->getIdx())); }
};

struct TableTest : UiTest {
    Weapons data;
    TableView* table = nullptr;
    void SetUp() override
    {
        UiTest::SetUp();
        table = TableView::create(&data, Size(362, 427));
        table->setTableDelegate(&data);
        table->setVerticalFillOrder(TableView::FillOrder::TopDown);
        table->setPosition(100, 100);   // covers x 100..462, y 100..527
        table->setTouchPriority(-128);
        scene->addChild(table);
        table->reloadData();   // the second load (entering made the first): keeps the offset
        data.events.clear();
    }
    // World y of the centre of a row, given the table's offset.
    float rowCentreY(unsigned idx) const
    {
        TableViewCell* c = table->cellAtIndex(idx);
        return c->convertToWorldSpace(Vec2(0, 70)).y;
    }
};

} // namespace

TEST_F(TableTest, FillsTopDownAndRecyclesRowsThatScrollOut)
{
    EXPECT_EQ(table->getContentSizeOfContainer(), Size(362, 1120));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 427 - 1120)) << "row 0 is shown first, at the top";
    EXPECT_EQ(table->visibleIndices(), (std::vector<unsigned>{0, 1, 2, 3}));
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 980));
    EXPECT_NEAR(table->cellAtIndex(0)->convertToWorldSpace(Vec2(0, 140)).y, 527.f, 1e-3) << "flush with the top";
    EXPECT_EQ(table->cellAtIndex(4), nullptr);
    EXPECT_EQ(data.created, 4);

    // Drag up by 300 points: rows 0 and 1 leave, rows 4 and 5 come in, reusing the cells.
    data.events.clear();
    down(200, 150);
    move(200, 450);
    up(200, 450);
    table->unscheduleAllCallbacks();
    EXPECT_EQ(table->visibleIndices(), (std::vector<unsigned>{2, 3, 4, 5}));
    EXPECT_EQ(data.events, (std::vector<std::string>{"highlight2", "recycle0", "recycle1", "unhighlight2"}));
    EXPECT_EQ(data.created, 4) << "scrolling reuses the recycled cells";
    ASSERT_NE(table->cellAtIndex(5), nullptr);
    EXPECT_EQ(table->cellAtIndex(5)->getIdx(), 5u);
    EXPECT_EQ(table->cellAtIndex(5)->getChildByTag(7)->getName(), "row5");
    EXPECT_EQ(table->cellAtIndex(0), nullptr);

    // To the end and back to the start: still no more than five cells were ever made.
    table->setContentOffset(table->maxContainerOffset());
    EXPECT_EQ(table->visibleIndices(), (std::vector<unsigned>{4, 5, 6, 7}));
    table->setContentOffset(table->minContainerOffset());
    EXPECT_EQ(table->visibleIndices(), (std::vector<unsigned>{0, 1, 2, 3}));
    EXPECT_LE(data.created, 5);
}

TEST_F(TableTest, TapHighlightsAndTouchesADragOnlyHighlights)
{
    float y1 = rowCentreY(1);
    down(200, y1);
    EXPECT_EQ(data.events, (std::vector<std::string>{"highlight1"}));
    up(200, y1);
    EXPECT_EQ(data.events, (std::vector<std::string>{"highlight1", "unhighlight1", "touched1"}));

    data.events.clear();
    down(200, y1);
    move(200, y1 + 30);
    up(200, y1 + 30);
    EXPECT_EQ(data.events, (std::vector<std::string>{"highlight1", "unhighlight1"})) << "a drag is no tap";

    data.events.clear();
    table->unscheduleAllCallbacks();
    table->setContentOffset(Vec2(0, 427 - 1120));
    data.events.clear();
    down(200, rowCentreY(2));
    cancel(200, rowCentreY(2));
    EXPECT_EQ(data.events, (std::vector<std::string>{"highlight2", "unhighlight2"}));
}

TEST_F(TableTest, ReloadAndUpdateOneRow)
{
    data.asked.clear();
    table->updateCellAtIndex(2);
    EXPECT_EQ(data.asked, (std::vector<unsigned>{2})) << "only the refreshed row is asked for";
    EXPECT_EQ(table->cellAtIndex(2)->getIdx(), 2u);
    data.asked.clear();
    table->updateCellAtIndex(6);   // out of sight: built when it scrolls in
    table->updateCellAtIndex(99);
    EXPECT_TRUE(data.asked.empty());

    // Scroll a little, then reload with fewer rows: the offset stays (clamped), rows are rebuilt.
    table->setContentOffset(Vec2(0, 427 - 1120 + 200));
    data.count = 5;
    data.events.clear();
    data.asked.clear();
    table->reloadData();
    EXPECT_EQ(table->getContentSizeOfContainer(), Size(362, 700));
    Vec2 o = table->getContentOffset();
    EXPECT_GE(o.y, table->minContainerOffset().y);
    EXPECT_LE(o.y, 0.f);
    EXPECT_FALSE(data.asked.empty());
    EXPECT_EQ(std::count_if(data.events.begin(), data.events.end(),
                            [](const std::string& e) { return e.rfind("recycle", 0) == 0; }),
              4) << "every shown row is recycled on reload";
    for (unsigned i : table->visibleIndices())
        EXPECT_NE(table->cellAtIndex(i), nullptr);
}

TEST_F(TableTest, WorksBesideAClaimAllLayerAtTheSamePriority)
{
    // The shop registers its swallowing layer at -128 before its table.
    auto* shop = RecordingLayer::create(-128, true);
    scene->addChild(shop, -1);
    table->retain();
    table->removeFromParentAndCleanup(false);
    scene->addChild(table);
    table->release();
    float y0 = rowCentreY(0);
    tap(200, y0);
    EXPECT_EQ(data.events.back(), "touched0");
    tap(700, 300);   // outside the table
    EXPECT_EQ(shop->events, (std::vector<std::string>{"began", "ended", "began", "ended"}))
        << "the table does not swallow, the shop's layer under it claims everything";
}

TEST_F(UiTest, ShortTopDownTableStartsAtTheTop)
{
    Weapons data;
    data.count = 2;
    TableView* t = TableView::create(&data, Size(362, 427));
    t->setPosition(0, 0);
    scene->addChild(t);   // rows are built on entering without an explicit reload
    ASSERT_NE(t->cellAtIndex(0), nullptr);
    EXPECT_NEAR(t->cellAtIndex(0)->convertToWorldSpace(Vec2(0, 140)).y, 427.f, 1e-3);
}
