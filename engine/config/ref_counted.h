#pragma once
// Reference-counted objects, their handles and weak references. Counts are
// plain integers: counted objects live on the main thread only.

#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/config/object.h"
#include "engine/config/strings.h"

class RefCounted;

// Holder count plus the object, which clears the pointer when it dies. The
// object holds one count while it lives; every WeakRef holds one more.
struct WeakBlock {
    int holders = 0;
    RefCounted* object = nullptr;

    void AddRef() { ++holders; }
    // Frees the block at count zero.
    void Release();
};

class RefCounted : public Object {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    ~RefCounted() override;

    void AddRef() { ++refCount_; }
    // Deletes the object when the last count goes.
    void Release();
    int RefCount() const { return refCount_; }

    // Scene elements are looked up by name; null means no name.
    const char* GetName() const { return name_.IsEmpty() ? nullptr : name_.c_str(); }
    void SetName(const char* name) { name_ = String(name); }

    // The object's weak block, made on first use.
    WeakBlock* GetWeakBlock();

private:
    int refCount_ = 0;
    String name_;
    WeakBlock* weak_ = nullptr;
};

// An interface that is not itself counted reaches its object through this.
class CountedInterface {
public:
    virtual RefCounted* CountedObject() = 0;

protected:
    ~CountedInterface() = default;
};

namespace refcount_detail {
template <class T>
RefCounted* CountedPart(T* p) {
    if constexpr (std::is_convertible_v<T*, RefCounted*>) {
        return p;
    } else {
        return p->CountedObject();
    }
}
}  // namespace refcount_detail

// A handle that holds one count on its object. Assignment counts the new
// object first, then releases the old one, so self-assignment is safe.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    explicit RefPtr(T* p) : p_(p) { Retain(p_); }
    RefPtr(const RefPtr& o) : p_(o.p_) { Retain(p_); }
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(const RefPtr<U>& o) : p_(o.get()) {
        Retain(p_);
    }
    ~RefPtr() { Reset(); }

    RefPtr& operator=(const RefPtr& o) {
        AssignRaw(o.p_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            T* old = std::exchange(p_, std::exchange(o.p_, nullptr));
            Drop(old);
        }
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    void AssignRaw(T* p) {
        Retain(p);
        T* old = std::exchange(p_, p);
        Drop(old);
    }
    void Reset() { Drop(std::exchange(p_, nullptr)); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.p_ == b.p_; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) { return a.p_ == nullptr; }

private:
    static void Retain(T* p) {
        if (p) refcount_detail::CountedPart(p)->AddRef();
    }
    static void Drop(T* p) {
        if (p) refcount_detail::CountedPart(p)->Release();
    }
    T* p_ = nullptr;
};

template <class T, class... Args>
RefPtr<T> MakeRef(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

// A reference that never keeps its object alive.
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(const WeakRef& o) { Assign(o.block_); }
    WeakRef& operator=(const WeakRef& o) {
        Assign(o.block_);
        return *this;
    }
    ~WeakRef() { Assign(nullptr); }

    template <class T>
    static WeakRef FromObject(T* object) {
        WeakRef r;
        if (object) r.Assign(refcount_detail::CountedPart(object)->GetWeakBlock());
        return r;
    }

    void Assign(WeakBlock* block) {
        if (block) block->AddRef();
        WeakBlock* old = std::exchange(block_, block);
        if (old) old->Release();
    }

    // The object, or null once it died; a dead reference lets go of its block.
    RefCounted* Lock() {
        if (!block_) return nullptr;
        if (!block_->object) {
            Assign(nullptr);
            return nullptr;
        }
        return block_->object;
    }

    // A counted reference to the object as T, or null. T must reach its
    // counted part by a static conversion.
    template <class T>
    RefPtr<T> LockRef() {
        RefCounted* o = Lock();
        return o ? RefPtr<T>(static_cast<T*>(o)) : RefPtr<T>();
    }

    bool IsEmpty() const { return block_ == nullptr; }
    WeakBlock* Block() const { return block_; }

private:
    WeakBlock* block_ = nullptr;
};

// A weak reference to an object held through one of its interfaces.
template <class I>
class WeakInterfaceRef {
public:
    void Set(I* iface) {
        if (iface) {
            ref_.Assign(refcount_detail::CountedPart(iface)->GetWeakBlock());
            iface_ = iface;
        } else {
            ref_.Assign(nullptr);
            iface_ = nullptr;
        }
    }
    RefPtr<I> Lock() {
        if (!ref_.Lock()) {
            iface_ = nullptr;
            return RefPtr<I>();
        }
        return RefPtr<I>(iface_);
    }
    bool IsEmpty() const { return ref_.IsEmpty(); }

private:
    WeakRef ref_;
    I* iface_ = nullptr;
};
