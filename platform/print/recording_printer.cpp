/*
 * Plays the part of a printer by writing each call into a shared PrintRecord, which its other
 * owners can read while the device is in use. A step told to fail is recorded too before it
 * returns false.
 */
#include "platform/print/recording_printer.h"

#include <cstring>

bool RecordingPrinter::StartDoc(const std::string& name, const PageSetup& page) {
    record_->calls.push_back("StartDoc " + name);
    record_->setup = page;
    return failAt_ != PrintStep::StartDoc;
}

bool RecordingPrinter::StartPage() {
    record_->calls.push_back("StartPage");
    return failAt_ != PrintStep::StartPage;
}

bool RecordingPrinter::EndPage(const PixelTarget& page) {
    record_->calls.push_back("EndPage");
    if (failAt_ == PrintStep::EndPage) return false;
    // Rows are copied one at a time because the source pitch may be larger than width * 4; the
    // stored page has no padding. A refused page is not stored.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(page.width) * page.height);
    for (int y = 0; y < page.height; ++y)
        std::memcpy(&pixels[static_cast<std::size_t>(y) * page.width],
                    page.pixels + static_cast<std::ptrdiff_t>(y) * page.pitch,
                    static_cast<std::size_t>(page.width) * 4);
    record_->pages.push_back(std::move(pixels));
    return true;
}

bool RecordingPrinter::EndDoc() {
    record_->calls.push_back("EndDoc");
    return failAt_ != PrintStep::EndDoc;
}

void RecordingPrinter::AbortDoc() { record_->calls.push_back("AbortDoc"); }

std::string RecordingPrinter::FailureReason() const {
    // Depends on failAt_ alone, not on whether that step has been reached.
    switch (failAt_) {
        case PrintStep::StartDoc: return "the recording printer refuses StartDoc";
        case PrintStep::StartPage: return "the recording printer refuses StartPage";
        case PrintStep::EndPage: return "the recording printer refuses EndPage";
        case PrintStep::EndDoc: return "the recording printer refuses EndDoc";
        case PrintStep::None: break;
    }
    return {};
}
