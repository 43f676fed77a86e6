/*
 * Ends an object's life when its last reference goes, and lets a shared pool postpone a release()
 * until drain().
 */
#include "zge/Ref.h"

#include "zge/Log.h"

namespace zge {

Ref::~Ref() = default;

void Ref::releaseLast()
{
    ZGE_ASSERT(m_refCount > 0, "release of an object with no reference left");
    if (m_refCount == 0)
        return;
    m_refCount = 0;
    delete this;
}

Ref* Ref::autorelease()
{
    AutoreleasePool::instance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance()
{
    static AutoreleasePool pool;
    return pool;
}

// Takes no reference of its own: drain() gives back one the caller already held, once for each
// time the object was added.
void AutoreleasePool::addObject(Ref* object) { m_objects.push_back(object); }

void AutoreleasePool::drain()
{
    // Destructors may autorelease more objects; those wait for the next drain.
    std::vector<Ref*> batch;
    batch.swap(m_objects);
    for (Ref* r : batch)
        r->release();
}

} // namespace zge
