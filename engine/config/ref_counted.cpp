/*
 * Destroys counted objects and their weak blocks: a dying object clears the block's pointer before
 * dropping its own count, so remaining weak references read null.
 */
#include "engine/config/ref_counted.h"

RefCounted::~RefCounted() {
    if (weak_) {
        weak_->object = nullptr;
        weak_->Release();
    }
}

WeakBlock* RefCounted::GetWeakBlock() {
    if (!weak_) {
        weak_ = new WeakBlock;
        weak_->object = this;
        weak_->AddRef();
    }
    return weak_;
}

void WeakBlock::Release() {
    if (--holders == 0) delete this;
}

void RefCounted::Release() {
    if (--refCount_ == 0) delete this;
}
