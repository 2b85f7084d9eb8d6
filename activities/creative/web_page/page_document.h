#pragma once
// The web page being made: its elements under their keys, the layout that
// orders them into the page, and the writer of the page file.

#include <array>
#include <vector>

#include "engine/config/ref_counted.h"
#include "engine/config/registry_values.h"
#include "engine/config/strings.h"

class HtmlFile;
class Registry;

// Keys of the four elements; kPageEnd ends a layout.
constexpr int kPageBackgroundKey = 0;
constexpr int kPageTitleKey = 1;
constexpr int kPageTextKey = 2;
constexpr int kPagePictureKey = 3;
constexpr int kPageEnd = 5;

// Pixel sizes of the HTML font sizes 1..7 (entry 0 is not used).
extern const std::array<int, 8> HtmlFontSizes;

class PageElement {
  public:
    virtual ~PageElement() = default;
    // The counted object that carries the element.
    virtual RefCounted* CountedObject() = 0;
    virtual void SetRect(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/) {}
    virtual void WriteBodyAttributes(HtmlFile& /*file*/) {}
    virtual void WriteContent(HtmlFile& /*file*/) {}
};

struct PageEntry {
    int key = 0;
    RefPtr<RefCounted> holder;  // keeps the element alive
    PageElement* element = nullptr;
    bool written = false;
};

// Four groups of element keys: group 0 above a one-row table, groups 1 and 2
// its left and right cells, group 3 below it.
class PageLayout : public RefCounted {
  public:
    static constexpr int kGroups = 4;

    virtual ~PageLayout() = default;
    // Writes the element with the table tags its place needs.
    virtual void WriteElement(HtmlFile& file, PageElement& element);
    // Fills the groups from a list of up to four lists of keys; the current
    // place stays.
    virtual void Load(const RegistryValueList& list);
    // The key at the current place, kPageEnd once every group is done.
    virtual int Current();
    virtual void Next();
    virtual void Reset();

    const std::vector<int>& Group(int i) const { return groups_[static_cast<std::size_t>(i)]; }

  private:
    std::array<std::vector<int>, kGroups> groups_;
    int group_ = 0;
    int position_ = 0;  // -1 once every group is done
};

class PageDocument : public RefCounted {
  public:
    explicit PageDocument(Registry& config) : config_(config) {}

    void SetLayoutObject(RefPtr<PageLayout> layout) { layout_ = std::move(layout); }
    PageLayout* Layout() { return layout_.get(); }
    // element must be carried by holder.
    void AddElement(RefPtr<RefCounted> holder, PageElement* element, int key);
    template <class T>
    void AddElement(const RefPtr<T>& element, int key) {
        AddElement(RefPtr<RefCounted>(element.get()), element.get(), key);
    }
    // Loads layout and placement number index of the configuration.
    void SetLayout(int index);
    int LayoutIndex() const { return layoutIndex_; }
    // The first entry of the key not yet written, or null.
    PageEntry* FindUnwritten(int key);
    void ResetWritten();

    std::vector<PageEntry>& Entries() { return entries_; }
    Registry& Config() { return config_; }

  private:
    Registry& config_;
    RefPtr<PageLayout> layout_;
    int layoutIndex_ = 0;
    std::vector<PageEntry> entries_;
};

// Writes the whole page file at path (a Windows path through the program's
// file system). True when the whole file was written.
bool WritePage(PageDocument& document, const char* path);
void WritePageMeta(HtmlFile& file, Registry& config);
void WritePageFooter(HtmlFile& file, Registry& config);
