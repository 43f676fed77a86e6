#ifndef ZGE_TABLEVIEW_H
#define ZGE_TABLEVIEW_H

#include "zge/ScrollView.h"

#include <map>
#include <vector>

namespace zge {

class TableView;

/// One row (or column) of a table view. The table moves cells between rows as they scroll out of
/// sight and back in; the data source refills a recycled cell for its new index.
class TableViewCell : public Node {
public:
    static TableViewCell* create();
    const char* kindName() const override { return "TableViewCell"; }
    void dumpFields(DumpWriter& w) const override;
    /// The row shown, or kInvalidIndex while the cell waits for reuse.
    unsigned getIdx() const { return m_idx; }
    void setIdx(unsigned i) { m_idx = i; }
    /// Called when the cell is put aside for reuse.
    virtual void reset() { m_idx = kInvalidIndex; }

    static constexpr unsigned kInvalidIndex = 0xffffffffu;

private:
    unsigned m_idx = kInvalidIndex;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    /// Size of every cell unless tableCellSizeForIndex says otherwise.
    virtual Size cellSizeForTable(TableView*) { return Size(); }
    virtual Size tableCellSizeForIndex(TableView* table, unsigned) { return cellSizeForTable(table); }
    /// A cell for `idx`: `table->dequeueCell()` when one is free, refilled; a new one otherwise.
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) = 0;
    virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    /// A tap: the finger went down and up on this cell without scrolling.
    virtual void tableCellTouched(TableView*, TableViewCell*) {}
    /// The finger went down on the cell.
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    /// The finger left it: released, scrolled or cancelled.
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
    /// The cell scrolled out of sight (or the table reloads) and is about to be reused.
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

/// A scroll view of equal or individually sized cells, built only for the rows in sight and
/// recycled as they leave it. Vertical tables fill top-down by default: row 0 at the top, shown
/// first.
class TableView : public ScrollView {
public:
    enum class FillOrder { TopDown, BottomUp };

    static TableView* create(TableViewDataSource* source, const Size& viewSize);
    bool initWithViewSize(const Size& viewSize);
    const char* kindName() const override { return "TableView"; }

    void setDataSource(TableViewDataSource* s) { m_dataSource = s; }
    TableViewDataSource* getDataSource() const { return m_dataSource; }
    void setTableDelegate(TableViewDelegate* d);
    TableViewDelegate* getTableDelegate() const { return m_tableDelegate; }
    void setVerticalFillOrder(FillOrder o);
    FillOrder getVerticalFillOrder() const { return m_fillOrder; }

    /// Recycles every cell, re-measures the content and builds the rows in sight. The offset stays
    /// where it was (clamped into the new bounds), except on the first load, which shows the start.
    void reloadData();
    /// Rebuilds one row when it is in sight (asks the data source again).
    void updateCellAtIndex(unsigned idx);
    /// The cell currently shown for a row, or null.
    TableViewCell* cellAtIndex(unsigned idx) const;
    /// A recycled cell for the data source to refill, or null when none waits.
    TableViewCell* dequeueCell();
    /// Rows in sight, in order.
    std::vector<unsigned> visibleIndices() const;
    /// Offset of a row's start along the scroll axis (from the top for top-down tables), in points.
    float offsetOfIndex(unsigned idx) const;
    unsigned cellCount() const { return static_cast<unsigned>(m_positions.empty() ? 0 : m_positions.size() - 1); }

    void onEnter() override;
    bool onTouchBegan(Touch* touch, TouchEvent* event) override;
    void onTouchMoved(Touch* touch, TouchEvent* event) override;
    void onTouchEnded(Touch* touch, TouchEvent* event) override;
    void onTouchCancelled(Touch* touch, TouchEvent* event) override;

protected:
    void onScrolled() override;

private:
    bool vertical() const { return getDirection() != Direction::Horizontal; }
    void measure();
    Vec2 cellPosition(unsigned idx) const;
    /// Row at a point of the container's space, or kInvalidIndex.
    unsigned indexAtContainerPoint(const Vec2& p) const;
    void recycle(TableViewCell* cell);
    void layoutVisible();
    TableViewCell* cellUnderTouch(Touch* touch) const;

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_tableDelegate = nullptr;
    FillOrder m_fillOrder = FillOrder::TopDown;
    std::vector<float> m_positions;   // cumulative starts along the scroll axis; size = count + 1
    std::map<unsigned, RefPtr<TableViewCell>> m_used;
    std::vector<RefPtr<TableViewCell>> m_free;
    RefPtr<TableViewCell> m_touched;
    bool m_loaded = false;
    bool m_inLayout = false;
};

} // namespace zge

#endif
