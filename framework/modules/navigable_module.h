#pragma once
// Modules over an ordered set of items with a current item: the lists of
// child modules (which differ only in their advance policy) and, in
// level_module.h, the level modules.

#include <vector>

#include "framework/modules/module.h"

class ItemIndex {
  public:
    virtual int Count() = 0;
    virtual void Select(int index) = 0;
    virtual int Current() = 0;

  protected:
    ~ItemIndex() = default;
};

class NavigableModule : public Module, public ItemIndex {
  public:
    RefPtr<Screen> CreateScreen() override { return CreateItemScreen(); }
    // A negative value selects item 0, any other that item; then the item is
    // started with 0.
    void Start(int value) override;

    // The item's answer when ForwardsToItem, else the code.
    int ForwardToItem(int code, int value);
    void SelectAndStart(int index, int value);

  protected:
    virtual RefPtr<Screen> CreateItemScreen() = 0;
    virtual int AdvanceItem(int code, int value) = 0;
    virtual bool ForwardsToItem() = 0;
    virtual void StartItem(int value) = 0;
};

// Children may hold empty entries (a list entry that built no module), so
// that indices keep matching the configuration. An empty entry, like an
// index past the children, gives no screen, ignores Start and answers every
// code with the code itself.
class ModuleList : public NavigableModule {
  public:
    explicit ModuleList(bool forwardToChild = true) : forward_(forwardToChild) {}

    void AddChild(RefPtr<Module> child) { children_.push_back(std::move(child)); }
    const std::vector<RefPtr<Module>>& Children() const { return children_; }
    // The current child, or null for an empty entry or an index outside.
    Module* CurrentChild() const;

    int Count() override { return static_cast<int>(children_.size()); }
    void Select(int index) override { current_ = index; }
    int Current() override { return current_; }

  protected:
    RefPtr<Screen> CreateItemScreen() override;
    int AdvanceItem(int code, int value) override;
    bool ForwardsToItem() override { return forward_; }
    void StartItem(int value) override;

    bool IsLast() { return current_ >= Count() - 1; }
    bool IsFirst() { return current_ <= 0; }
    // Index moved within the children (0 when there are none).
    int Clamped(int index);

  private:
    std::vector<RefPtr<Module>> children_;
    int current_ = 0;
    bool forward_;
};

// Children in order; done after the last one.
class LinearSequence : public ModuleList {
  public:
    using ModuleList::ModuleList;
    int Advance(int code, int value) override;
};

// Runs the one child chosen by Start.
class ModuleSet : public ModuleList {
  public:
    using ModuleList::ModuleList;
    int Advance(int code, int value) override;
};

// The menu module, then the set of the menu's entries, round and round.
class MenuSequence : public ModuleList {
  public:
    using ModuleList::ModuleList;
    int Advance(int code, int value) override;
};

// Pages stepped by the screens' codes: 4 next, 5 previous, 2 leaves.
class PagedSequence : public ModuleList {
  public:
    using ModuleList::ModuleList;
    int Advance(int code, int value) override;
};

// Film steps: value 13 means the step has finished.
class MovieSequence : public ModuleList {
  public:
    using ModuleList::ModuleList;
    int Advance(int code, int value) override;
};
