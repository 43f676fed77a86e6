/*
 * Checks that a RefVector alone keeps its nodes alive and that erasing gives up its hold without
 * destroying a node before the frame ends. The counter lowered in Counted's destructor shows when
 * nodes really die.
 */
#include "EngineFixture.h"

#include "zge/Node.h"
#include "zge/RefVector.h"

using namespace zge;

namespace {
class Counted : public Node {
public:
    int* alive = nullptr;
    static Counted* make(int* alive, int tag)
    {
        auto* c = createNode<Counted>();
        c->alive = alive;
        c->setTag(tag);
        ++*alive;
        return c;
    }
    ~Counted() override { --*alive; }
};
} // namespace

TEST_F(EngineTest, RefVectorHoldsItsElementsAndLetsGoAtTheEndOfTheFrame)
{
    int alive = 0;
    {
        RefVector<Counted> dying;
        for (int i = 0; i < 5; ++i)
            dying.pushBack(Counted::make(&alive, i));
        frames(1); // only the array holds them now
        EXPECT_EQ(alive, 5);
        // Walk while removing, as the death timer does: removed ones stay usable until the frame ends.
        int sum = 0;
        // Walking a snapshot keeps the loop unaffected by erasing: tags 0, 2 and 4 go, yet all
        // five are visited and sum to 10.
        for (Counted* c : dying.snapshot()) {
            if (c->getTag() % 2 == 0)
                dying.eraseObject(c);
            sum += c->getTag();
        }
        EXPECT_EQ(sum, 10);
        EXPECT_EQ(dying.size(), 2u);
        EXPECT_EQ(alive, 5);
        frames(1);
        EXPECT_EQ(alive, 2);
        // Tags 1 and 3 are left; the swap makes them 3, 1 and the sort puts them back.
        dying.exchange(dying[0], dying[1]);
        EXPECT_EQ(dying[0]->getTag(), 3);
        dying.sort([](const Counted* a, const Counted* b) { return a->getTag() < b->getTag(); });
        EXPECT_EQ(dying.front()->getTag(), 1);
        EXPECT_EQ(dying.getIndex(dying.back()), 1);
        EXPECT_EQ(dying.at(9), nullptr);
    }
    // No frame is needed here: the array held the last references, so leaving its scope destroys
    // both nodes.
    EXPECT_EQ(alive, 0);
}
