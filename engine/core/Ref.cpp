#include "engine/core/Ref.h"

#include <algorithm>

namespace eng {

void Ref::release() {
    if (refCount_ == 0) return;  // defensive: a double release must not wrap around
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool* pool = new AutoreleasePool();
    return pool;
}

void AutoreleasePool::addObject(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::clear() {
    // Releasing may free objects whose destructors autorelease others; those wait for the
    // next drain rather than being released while the list is walked.
    std::vector<Ref*> drained;
    drained.swap(objects_);
    for (Ref* o : drained) o->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace eng
