#ifndef ZGE_REF_H
#define ZGE_REF_H

#include <cstddef>
#include <vector>

namespace zge {

/// Base of every engine object with shared ownership. Objects start with one reference; `create()`
/// functions hand that reference to the autorelease pool, so an object nobody retains by the end of
/// the frame is freed. Parents retain their children, arrays their elements, the engine its running
/// scene. While the engine calls into an object (timer, action, touch, key) it holds an extra
/// reference; should the call drop every other one, the object lives on until the end of the frame,
/// so a callback may remove and release its own node safely.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    // Inline: the frame loop takes and gives back a reference around every callback it makes.
    void retain() { ++m_refCount; }
    /// Drops one reference and deletes the object when none is left.
    void release()
    {
        if (m_refCount > 1)
            --m_refCount;
        else
            releaseLast();
    }
    /// Drops one reference when the current frame's pool drains.
    Ref* autorelease();
    /// Gives back a reference taken for a call: at once while someone else still holds the object,
    /// else when the frame's pool drains, so the object outlives the call that let go of it.
    void releaseAfterCall()
    {
        if (m_refCount > 1)
            --m_refCount;
        else
            autorelease();
    }
    unsigned getReferenceCount() const { return m_refCount; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    void releaseLast();

    unsigned m_refCount = 1;
};

/// Releases the objects handed to it when drained; the director drains it once per frame.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void addObject(Ref* object);
    /// Releases everything added so far (objects added while draining wait for the next drain).
    void drain();
    size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
};

/// Small RAII holder for a retained reference.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    explicit RefPtr(T* p) : m_p(p) { if (m_p) m_p->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o.m_p) {}
    RefPtr& operator=(const RefPtr& o) { reset(o.m_p); return *this; }
    ~RefPtr() { if (m_p) m_p->release(); }
    void reset(T* p = nullptr)
    {
        if (p) p->retain();
        if (m_p) m_p->release();
        m_p = p;
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

} // namespace zge

#endif
