// Intrusive reference counting. The scene graph retains its children; create()
// functions hand new objects to the autorelease pool, which the director drains once
// per frame, so an object nobody retained by then is freed.
#pragma once
#include <vector>

namespace eng {

class Ref {
public:
    virtual ~Ref() = default;
    void retain() { ++refCount_; }
    void release();              // deletes the object when the count reaches 0
    Ref* autorelease();          // adds to the current pool; released at the end of the frame
    unsigned getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    unsigned refCount_ = 1;
};

class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();
    void addObject(Ref* object);
    void clear();  // releases every object added since the last clear
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> objects_;
};

// Allocates T without throwing, runs init(); on success autoreleases, else deletes and
// returns null. Every create() in the engine and the app goes through this.
template <class T, class... Args>
T* createAndInit(Args&&... args) {
    T* p = new (std::nothrow) T();
    if (p && p->init(static_cast<Args&&>(args)...)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

}  // namespace eng

#include <new>
