/*
 * Writes the page file from a document's elements in the order its layout gives. SetLayout loads
 * the key groups and places the elements; WritePage then writes the head, collects the body
 * attributes, walks the layout with Current and Next, and ends with the footer. PageLayout is a
 * cursor over its groups, and WriteElement relies on that cursor to know which table tags are due.
 * The written flags and the cursor are shared state that ResetWritten puts back after each page.
 */
#include "activities/creative/web_page/page_document.h"

#include <algorithm>
#include <cstdint>

#include "activities/creative/web_page/html_file.h"
#include "engine/config/registry.h"
#include "engine/files/virtual_file_system.h"

const std::array<int, 8> HtmlFontSizes = {8, 8, 12, 16, 20, 24, 28, 36};

namespace {

constexpr int kCopyChunk = 32768;

// The number of an element of a layout group; entries that are no number
// count as 0.
int KeyAt(const RegistryValueList& list, std::size_t i) { return ListInt(list, i, 0); }

}  // namespace

void PageLayout::Load(const RegistryValueList& list) {
    for (auto& group : groups_) group.clear();
    // A fifth list or more has no place in the page and is passed over.
    const std::size_t n = std::min<std::size_t>(list.size(), kGroups);
    for (std::size_t i = 0; i < n; ++i) {
        // The list {{1}, {3}, {2}} puts the title above the table, the picture in its left cell
        // and the text in its right; group 3 stays empty.
        const RegistryValueList keys = ListList(list, i);
        for (std::size_t k = 0; k < keys.size(); ++k) groups_[i].push_back(KeyAt(keys, k));
    }
}

int PageLayout::Current() {
    // Right after Reset group 0 may be empty; Next then moves on to the first group with a key, so
    // the index below is in range.
    while (position_ != -1 &&
           position_ >= static_cast<int>(groups_[static_cast<std::size_t>(group_)].size()))
        Next();
    return position_ == -1 ? kPageEnd : groups_[static_cast<std::size_t>(group_)]
                                                [static_cast<std::size_t>(position_)];
}

void PageLayout::Next() {
    if (position_ == -1) return;
    ++position_;
    if (position_ < static_cast<int>(groups_[static_cast<std::size_t>(group_)].size())) return;
    do {
        ++group_;
        if (group_ >= kGroups) {
            // group_ goes back to 3 so that it stays a valid index; position_ -1 marks the end and
            // holds until Reset.
            group_ = kGroups - 1;
            position_ = -1;
            return;
        }
    } while (groups_[static_cast<std::size_t>(group_)].empty());
    position_ = 0;
}

void PageLayout::Reset() {
    group_ = 0;
    position_ = 0;
}

void PageLayout::WriteElement(HtmlFile& file, PageElement& element) {
    // In a group of two keys last is 1: position 0 opens the cell and position 1 closes it. A
    // group with one key does both in the same call.
    const int last = static_cast<int>(groups_[static_cast<std::size_t>(group_)].size()) - 1;
    if (group_ == 1) {
        if (position_ == 0) {
            file.Write("<TABLE>");
            file.NewLine();
            file.Write("<TR>");
            file.NewLine();
            file.Write("<TD VALIGN=top>");
            file.NewLine();
        }
        element.WriteContent(file);
        if (position_ == last) {
            file.Write("</TD>");
            file.NewLine();
        }
    } else if (group_ == 2) {
        if (position_ == 0) {
            file.Write("<TD VALIGN=top>");
            file.NewLine();
        }
        element.WriteContent(file);
        if (position_ == last) {
            for (const char* tag : {"</TD>", "</TR>", "</TABLE>"}) {
                file.Write(tag);
                file.NewLine();
            }
        }
    } else {
        element.WriteContent(file);
    }
}

void PageDocument::AddElement(RefPtr<RefCounted> holder, PageElement* element, int key) {
    entries_.push_back(PageEntry{key, std::move(holder), element, false});
}

void PageDocument::SetLayout(int index) {
    const RegistryValueList layouts = config_.GetList("\\TROVIK\\WWWEDIT\\Layout");
    const RegistryValueList placements = config_.GetList("\\TROVIK\\WWWEDIT\\Placement");
    const std::size_t at = index < 0 ? SIZE_MAX : static_cast<std::size_t>(index);
    // An index without an entry gives an empty layout and moves nothing.
    if (layout_) layout_->Load(ListList(layouts, at));
    const RegistryValueList rects = ListList(placements, at);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const RegistryValueList r = ListList(rects, i);
        // The place in the placement list is the element's key, so rectangle 1 goes to the title.
        // Keys without an unwritten entry are passed over.
        PageEntry* entry = FindUnwritten(static_cast<int>(i));
        if (!entry) continue;
        entry->element->SetRect(ListInt(r, 0), ListInt(r, 1), ListInt(r, 2), ListInt(r, 3));
    }
    layoutIndex_ = index;
}

PageEntry* PageDocument::FindUnwritten(int key) {
    // The pointer leads into entries_ and is no longer valid once AddElement has made the vector
    // grow.
    for (PageEntry& entry : entries_)
        if (entry.key == key && !entry.written) return &entry;
    return nullptr;
}

void PageDocument::ResetWritten() {
    if (layout_) layout_->Reset();
    for (PageEntry& entry : entries_) entry.written = false;
}

void WritePageMeta(HtmlFile& file, Registry& config) {
    HtmlScope head(file, "HEAD");
    file.Element("TITLE", config.GetString("\\TROVIK\\WWWEDIT\\Title", "").c_str());
    const String charset = config.GetString("\\TROVIK\\WWWEDIT\\Charset", "");
    if (!charset.IsEmpty()) {
        file.Write("<META HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset=");
        file.Write(charset);
        file.Write("\">");
        file.NewLine();
    }
    const String lang = config.GetString("\\TROVIK\\WWWEDIT\\Lang", "");
    if (!lang.IsEmpty()) {
        file.Write("<META NAME=\"Language\" CONTENT=\"");
        file.Write(lang);
        file.Write("\">");
        file.NewLine();
    }
    file.Write("<META NAME=\"Generator\" CONTENT=\"TROVIK\">");
    file.NewLine();
}

void WritePageFooter(HtmlFile& file, Registry& config) {
    const String footer = config.GetString("\\TROVIK\\WWWEDIT\\Footer", "");
    // Without a footer text the logo is neither copied nor shown.
    if (footer.IsEmpty()) return;
    file.Write("<BR><BR>\n");
    HtmlScope centre(file, "CENTER");
    file.Write(footer);
    if (VirtualFileSystem* files = TheFileSystem())
        files->Copy((file.PageFolder().Str() + "\\logo.gif").c_str(), "gfx\\wwwedit\\logo.gif", kCopyChunk);
    file.Write("\n<BR><IMG SRC=\"logo.gif\"><BR>\n");
    file.Write("\xA9 ");
    file.Write(config.GetString("\\TROVIK\\WWWEDIT\\Company", ""));
}

bool WritePage(PageDocument& document, const char* path) {
    HtmlFile file(path);
    file.Write("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">");
    file.NewLine();
    {
        HtmlScope html(file, "HTML");
        WritePageMeta(file, document.Config());
        file.Write("<BODY");
        // Attributes must come between the tag's name and its closing bracket, so every element is
        // asked here, whether or not the layout names it.
        for (PageEntry& entry : document.Entries()) entry.element->WriteBodyAttributes(file);
        file.Write(">");
        file.NewLine();
        if (PageLayout* layout = document.Layout()) {
            for (int key = layout->Current(); key != kPageEnd; key = layout->Current()) {
                while (PageEntry* entry = document.FindUnwritten(key)) {
                    // Marked before writing; without the mark FindUnwritten would return the same
                    // entry for ever. A key that the layout repeats finds nothing the second time.
                    entry->written = true;
                    layout->WriteElement(file, *entry->element);
                }
                layout->Next();
            }
        }
        WritePageFooter(file, document.Config());
        file.Write("</BODY>");
        file.NewLine();
        document.ResetWritten();
    }
    // The HTML scope has ended by now, so its closing tag is counted too.
    return file.AllWritten();
}
