/*
 * Checks the counting handles by giving every counted object a pointer to an integer owned by the
 * test, which its destructor raises, so a death can be seen after the object is gone. Handles live
 * in an inner scope and the integer is read again once that scope has closed. The same helper
 * types serve strong handles, weak handles and handles held through an interface.
 */
#include "engine/config/ref_counted.h"

#include <gtest/gtest.h>

namespace {

struct Tracked : RefCounted {
    explicit Tracked(int* deaths) : deaths_(deaths) {}
    ~Tracked() override { ++*deaths_; }
    int* deaths_;
};

// RefCounted as a second base, and an interface that reaches its counted object.
struct Other {
    virtual ~Other() = default;
    int pad = 0;
};
struct Listener : CountedInterface {
    virtual int Value() = 0;
};
struct SecondBase : Other, RefCounted, Listener {
    explicit SecondBase(int* deaths) : deaths_(deaths) {}
    ~SecondBase() override { ++*deaths_; }
    // A Listener handle sees no RefCounted base, so this is its way to the count. The conversion
    // of this picks the RefCounted part, which need not share the object's address.
    RefCounted* CountedObject() override { return this; }
    int Value() override { return 42; }
    int* deaths_;
};

TEST(RefPtr, CountsAndSelfAssignment) {
    int deaths = 0;
    auto* raw = new Tracked(&deaths);
    EXPECT_EQ(raw->RefCount(), 0);
    {
        RefPtr<Tracked> a(raw);
        EXPECT_EQ(raw->RefCount(), 1);
        a.AssignRaw(raw);  // the only count, assigned again: stays alive
        RefPtr<Tracked>& same = a;
        a = same;
        EXPECT_EQ(raw->RefCount(), 1);
        RefPtr<Tracked> b = a;
        EXPECT_EQ(raw->RefCount(), 2);
        RefPtr<RefCounted> base = b;  // converting copy
        EXPECT_EQ(raw->RefCount(), 3);
        // The count goes from 3 to 2 here and to 1 with the Reset below, so a alone keeps the
        // object alive until the scope ends.
        b = nullptr;
        base.Reset();
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(RefPtr, SecondBaseAndInterfaceHandles) {
    int deaths = 0;
    {
        RefPtr<SecondBase> obj(new SecondBase(&deaths));
        RefPtr<Listener> viaInterface(static_cast<Listener*>(obj.get()));
        EXPECT_EQ(obj->RefCount(), 2);
        obj.Reset();
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(viaInterface->Value(), 42);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(WeakRef, LocksToNullAfterDeathAndFreesTheBlock) {
    int deaths = 0;
    WeakRef weak;
    {
        RefPtr<Tracked> strong(new Tracked(&deaths));
        weak = WeakRef::FromObject(strong.get());
        WeakRef copy = weak;
        EXPECT_EQ(copy.Block()->holders, 3);  // object + two references
        EXPECT_EQ(weak.LockRef<Tracked>().get(), strong.get());
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(weak.IsEmpty());
    // Asking is what empties the reference: before this call it still holds the block of the dead
    // object, so the order of these checks matters.
    EXPECT_EQ(weak.Lock(), nullptr);
    EXPECT_TRUE(weak.IsEmpty());  // a dead reference lets go of its block
    EXPECT_FALSE(weak.LockRef<Tracked>());
    EXPECT_TRUE(WeakRef::FromObject<Tracked>(nullptr).IsEmpty());
}

TEST(WeakInterfaceRef, LocksThroughTheInterface) {
    int deaths = 0;
    WeakInterfaceRef<Listener> weak;
    {
        RefPtr<SecondBase> obj(new SecondBase(&deaths));
        weak.Set(obj.get());
        RefPtr<Listener> locked = weak.Lock();
        ASSERT_TRUE(locked);
        EXPECT_EQ(locked->Value(), 42);
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(weak.Lock());
}

TEST(RefCounted, Names) {
    int deaths = 0;
    RefPtr<Tracked> t(new Tracked(&deaths));
    EXPECT_EQ(t->GetName(), nullptr);
    t->SetName("BackButton");
    EXPECT_STREQ(t->GetName(), "BackButton");
}

}  // namespace
