#ifndef ZGE_REFVECTOR_H
#define ZGE_REFVECTOR_H

#include "zge/Ref.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace zge {

/// An ordered array that holds a reference on each element (the battle map's enemy, bullet and item
/// lists). Elements taken out are let go at the end of the frame, not at once, so code walking a
/// `snapshot()` may remove elements, itself included, and still touch them until it returns.
template <class T>
class RefVector {
public:
    RefVector() = default;
    RefVector(const RefVector& o) : m_items(o.m_items)
    {
        for (T* p : m_items)
            p->retain();
    }
    RefVector& operator=(const RefVector& o)
    {
        if (this != &o) {
            for (T* p : o.m_items)
                p->retain();
            clear();
            m_items = o.m_items;
        }
        return *this;
    }
    ~RefVector()
    {
        // Going away with its owner: nothing can be iterating it any more.
        for (T* p : m_items)
            p->release();
    }

    void pushBack(T* p)
    {
        if (!p)
            return;
        p->retain();
        m_items.push_back(p);
    }
    void insert(size_t index, T* p)
    {
        if (!p)
            return;
        p->retain();
        m_items.insert(m_items.begin() + static_cast<long>(std::min(index, m_items.size())), p);
    }
    /// Removes the first occurrence; false when absent.
    bool eraseObject(T* p)
    {
        auto it = std::find(m_items.begin(), m_items.end(), p);
        if (it == m_items.end())
            return false;
        m_items.erase(it);
        p->autorelease();
        return true;
    }
    void erase(size_t index)
    {
        if (index >= m_items.size())
            return;
        T* p = m_items[index];
        m_items.erase(m_items.begin() + static_cast<long>(index));
        p->autorelease();
    }
    void clear()
    {
        std::vector<T*> old;
        old.swap(m_items);
        for (T* p : old)
            p->autorelease();
    }

    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    T* at(size_t index) const { return index < m_items.size() ? m_items[index] : nullptr; }
    T* operator[](size_t index) const { return m_items[index]; }
    T* front() const { return m_items.empty() ? nullptr : m_items.front(); }
    T* back() const { return m_items.empty() ? nullptr : m_items.back(); }
    bool contains(const T* p) const { return std::find(m_items.begin(), m_items.end(), p) != m_items.end(); }
    /// Index of the first occurrence, or -1.
    long getIndex(const T* p) const
    {
        auto it = std::find(m_items.begin(), m_items.end(), p);
        return it == m_items.end() ? -1 : static_cast<long>(it - m_items.begin());
    }
    void swap(size_t i, size_t j)
    {
        if (i < m_items.size() && j < m_items.size())
            std::swap(m_items[i], m_items[j]);
    }
    /// Swaps the places of two elements.
    void exchange(T* a, T* b)
    {
        long i = getIndex(a), j = getIndex(b);
        if (i >= 0 && j >= 0)
            std::swap(m_items[static_cast<size_t>(i)], m_items[static_cast<size_t>(j)]);
    }
    /// In-place sort with a strict-weak-order comparison of element pointers.
    template <class Less>
    void sort(Less less)
    {
        std::stable_sort(m_items.begin(), m_items.end(), less);
    }

    /// A copy of the element list to iterate while the body adds or removes elements.
    std::vector<T*> snapshot() const { return m_items; }
    typename std::vector<T*>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<T*>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<T*> m_items;
};

} // namespace zge

#endif
