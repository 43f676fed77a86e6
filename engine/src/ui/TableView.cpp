/*
 * Shows a long row or column of cells while holding cell objects just for the indices in view. The
 * measure method asks the data source for sizes and stores their running sums, from which
 * positions, hits and the visible span are worked out. Each reported scroll reaches onScrolled,
 * then layoutVisible, which moves cells that left the view to a free list and asks the data source
 * for the missing ones. The data source can take old cells back with dequeueCell. Sizes must be
 * measured before layout, which reloadData, onEnter or the first scroll takes care of.
 */
#include "zge/TableView.h"

#include "zge/DumpWriter.h"

#include <algorithm>

namespace zge {

TableViewCell* TableViewCell::create()
{
    return createNode<TableViewCell>();
}

void TableViewCell::dumpFields(DumpWriter& w) const
{
    Node::dumpFields(w);
    if (m_idx != kInvalidIndex)
        w.field("index", m_idx);
}

TableView* TableView::create(TableViewDataSource* source, const Size& viewSize)
{
    auto* t = new TableView();
    if (t->initWithViewSize(viewSize)) {
        t->m_dataSource = source;
        t->autorelease();
        return t;
    }
    t->release();
    return nullptr;
}

bool TableView::initWithViewSize(const Size& viewSize)
{
    if (!ScrollView::initWithViewSize(viewSize, nullptr))
        return false;
    setDirection(Direction::Vertical);
    return true;
}

void TableView::setTableDelegate(TableViewDelegate* d)
{
    // The same object also becomes the scroll view's delegate and so receives the scroll reports.
    m_tableDelegate = d;
    setDelegate(d);
}

void TableView::setVerticalFillOrder(FillOrder o)
{
    if (o == m_fillOrder)
        return;
    m_fillOrder = o;
    if (m_loaded) {
        m_loaded = false;   // show the start again, as on a first load
        reloadData();
    }
}

void TableView::measure()
{
    // Holds one entry more than there are cells: entry i is where cell i starts and entry i + 1
    // where it ends. Sizes 40, 60 and 50 give 0, 40, 100, 150.
    m_positions.assign(1, 0.f);
    unsigned n = m_dataSource ? m_dataSource->numberOfCellsInTableView(this) : 0;
    for (unsigned i = 0; i < n; ++i) {
        Size s = m_dataSource->tableCellSizeForIndex(this, i);
        m_positions.push_back(m_positions.back() + (vertical() ? s.height : s.width));
    }
    const Size& view = getViewSize();
    // Never shorter than the view, so a short top-down table still starts at the top.
    if (vertical())
        setContentSize(Size(view.width, std::max(m_positions.back(), view.height)));
    else
        setContentSize(Size(std::max(m_positions.back(), view.width), view.height));
}

float TableView::offsetOfIndex(unsigned idx) const
{
    if (m_positions.empty())
        return 0;
    return m_positions[std::min<size_t>(idx, m_positions.size() - 1)];
}

Vec2 TableView::cellPosition(unsigned idx) const
{
    float start = m_positions[idx];
    if (!vertical())
        return Vec2(start, 0);
    if (m_fillOrder == FillOrder::BottomUp)
        return Vec2(0, start);
    // Positions count from the top but y grows upwards, so the cell's lower edge is the height
    // minus its end. In a container 300 high, a cell from 40 to 100 sits at y = 200.
    float h = m_container->getContentSize().height;
    return Vec2(0, h - m_positions[idx + 1]);
}

unsigned TableView::indexAtContainerPoint(const Vec2& p) const
{
    if (cellCount() == 0)
        return TableViewCell::kInvalidIndex;
    float d;
    if (!vertical())
        d = p.x;
    else if (m_fillOrder == FillOrder::BottomUp)
        d = p.y;
    else
        d = m_container->getContentSize().height - p.y;
    // A container stretched to the view's size has an empty part past the last cell, where no
    // index applies.
    if (d < 0 || d >= m_positions.back())
        return TableViewCell::kInvalidIndex;
    // Finds the first start beyond d and steps back one. With 0, 40, 100 and d = 40 it stops at
    // 100, entry 2, and returns 1, so a point on a border belongs to the later cell.
    auto it = std::upper_bound(m_positions.begin(), m_positions.end(), d);
    return static_cast<unsigned>(it - m_positions.begin()) - 1;
}

std::vector<unsigned> TableView::visibleIndices() const
{
    std::vector<unsigned> out;
    unsigned n = cellCount();
    if (n == 0)
        return out;
    Vec2 o = getContentOffset();
    const Size& view = getViewSize();
    float lo, hi;   // the shown span along the scroll axis, in the same measure as m_positions
    if (!vertical()) {
        lo = -o.x;
        hi = lo + view.width;
    } else if (m_fillOrder == FillOrder::BottomUp) {
        lo = -o.y;
        hi = lo + view.height;
    } else {
        // Converts the offset into distance from the top. With content 500 high, a view of 200 and
        // an offset of -300, hi is 200 and lo is 0: the first rows show.
        float h = m_container->getContentSize().height;
        hi = h + o.y;
        lo = hi - view.height;
    }
    // Cells that merely touch the edge of the span are left out. The indices come out ascending,
    // which the binary searches in layoutVisible and updateCellAtIndex rely on.
    for (unsigned i = 0; i < n; ++i)
        if (m_positions[i] < hi && m_positions[i + 1] > lo)
            out.push_back(i);
    return out;
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const
{
    auto it = m_used.find(idx);
    return it == m_used.end() ? nullptr : it->second.get();
}

TableViewCell* TableView::dequeueCell()
{
    if (m_free.empty())
        return nullptr;
    RefPtr<TableViewCell> c = m_free.front();
    m_free.erase(m_free.begin());
    // Handed to the data source without an owner: it lives to the end of the frame unless the table
    // takes it back.
    c->retain();
    c->autorelease();
    return c.get();
}

void TableView::recycle(TableViewCell* cell)
{
    // Erasing the map entry and leaving the parent may drop the last references, so the cell is
    // held until it is in the free list.
    RefPtr<TableViewCell> keep(cell);
    if (m_tableDelegate)
        m_tableDelegate->tableCellWillRecycle(this, cell);
    m_used.erase(cell->getIdx());
    // A pressed cell loses its highlight here, so lifting the finger later cannot report a tap on
    // a recycled cell.
    if (m_touched.get() == cell) {
        if (m_tableDelegate)
            m_tableDelegate->tableCellUnhighlight(this, cell);
        m_touched.reset();
    }
    cell->reset();
    if (cell->getParent())
        cell->removeFromParentAndCleanup(true);
    m_free.push_back(keep);
}

void TableView::layoutVisible()
{
    // Delegate and data source are called from inside the loops; if they scroll the table, a
    // nested layout would change m_used under this one.
    if (m_inLayout || !m_dataSource)
        return;
    m_inLayout = true;
    std::vector<unsigned> want = visibleIndices();
    // Collected first because recycle erases from m_used, which must not happen while iterating
    // over it.
    std::vector<TableViewCell*> gone;
    for (const auto& u : m_used)
        if (!std::binary_search(want.begin(), want.end(), u.first))
            gone.push_back(u.second.get());
    for (TableViewCell* c : gone)
        recycle(c);
    for (unsigned idx : want) {
        if (m_used.count(idx))
            continue;
        TableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx);
        // The row stays empty and, not being in m_used, is asked for again at the next layout.
        if (!cell)
            continue;
        cell->setIdx(idx);
        cell->setAnchorPoint(Vec2(0, 0));
        cell->setPosition(cellPosition(idx));
        if (cell->getParent() != m_container) {
            RefPtr<TableViewCell> keep(cell);
            if (cell->getParent())
                cell->removeFromParentAndCleanup(false);
            m_container->addChild(cell);
        }
        m_used[idx].reset(cell);
    }
    m_inLayout = false;
}

void TableView::onScrolled()
{
    if (!m_loaded && m_dataSource) {
        // Set before measuring, so a data source that scrolls the table meanwhile does not start a
        // second measurement.
        m_loaded = true;
        measure();
    }
    layoutVisible();
}

void TableView::reloadData()
{
    std::vector<TableViewCell*> used;
    for (const auto& u : m_used)
        used.push_back(u.second.get());
    for (TableViewCell* c : used)
        recycle(c);
    bool first = !m_loaded;
    m_loaded = true;
    measure();
    Vec2 o = getContentOffset();
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    if (first) {
        o = Vec2(0, 0);
        if (vertical() && m_fillOrder == FillOrder::TopDown)
            o.y = lo.y;   // row 0 at the top of the view
    } else {
        o.x = std::min(std::max(o.x, lo.x), hi.x);
        o.y = std::min(std::max(o.y, lo.y), hi.y);
    }
    // This also builds the cells, since the offset report leads to onScrolled and layoutVisible
    // even if the offset is unchanged.
    setContentOffset(o, false);
}

void TableView::updateCellAtIndex(unsigned idx)
{
    if (!m_dataSource || idx >= cellCount())
        return;
    std::vector<unsigned> want = visibleIndices();
    if (!std::binary_search(want.begin(), want.end(), idx))
        return;
    if (TableViewCell* old = cellAtIndex(idx))
        recycle(old);
    // The recycled index is now missing from m_used, so layout asks the data source for that cell
    // anew.
    layoutVisible();
}

TableViewCell* TableView::cellUnderTouch(Touch* touch) const
{
    Vec2 p = m_container->convertToNodeSpace(touch->getLocation());
    unsigned idx = indexAtContainerPoint(p);
    return idx == TableViewCell::kInvalidIndex ? nullptr : cellAtIndex(idx);
}

void TableView::onEnter()
{
    ScrollView::onEnter();
    // A table shown without an explicit reload builds its rows now.
    if (!m_loaded && m_dataSource)
        reloadData();
}

bool TableView::onTouchBegan(Touch* touch, TouchEvent* event)
{
    if (!ScrollView::onTouchBegan(touch, event))
        return false;
    if (TableViewCell* cell = cellUnderTouch(touch)) {
        m_touched.reset(cell);
        if (m_tableDelegate)
            m_tableDelegate->tableCellHighlight(this, cell);
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, TouchEvent* event)
{
    ScrollView::onTouchMoved(touch, event);
    if (m_touched && isTouchMoved()) {
        RefPtr<TableViewCell> cell = m_touched;
        // Cleared before the delegate is called, so a reload from the callback does not send a
        // second unhighlight.
        m_touched.reset();
        if (m_tableDelegate)
            m_tableDelegate->tableCellUnhighlight(this, cell.get());
    }
}

void TableView::onTouchEnded(Touch* touch, TouchEvent* event)
{
    // The delegate may drop the table, yet the base class still has to finish the touch below.
    RefPtr<TableView> keep(this);
    if (m_touched) {
        RefPtr<TableViewCell> cell = m_touched;
        m_touched.reset();
        if (m_tableDelegate) {
            m_tableDelegate->tableCellUnhighlight(this, cell.get());
            // A tap counts if the finger lifts over the cell it pressed. The lookup comes after
            // the unhighlight call, so a cell recycled there no longer matches.
            if (cellUnderTouch(touch) == cell.get())
                m_tableDelegate->tableCellTouched(this, cell.get());
        }
    }
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, TouchEvent* event)
{
    if (m_touched) {
        RefPtr<TableViewCell> cell = m_touched;
        m_touched.reset();
        if (m_tableDelegate)
            m_tableDelegate->tableCellUnhighlight(this, cell.get());
    }
    ScrollView::onTouchCancelled(touch, event);
}

} // namespace zge
