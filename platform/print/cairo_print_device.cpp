/*
 * Turns page rasters into PDF or PNG files with cairo, or into print jobs through CUPS. StartDoc
 * chooses the output and opens a PDF surface unless a PNG is wanted; EndPage wraps the caller's
 * pixels as an image and paints or writes them; EndDoc completes the file and, when spooling,
 * hands it to the default destination and deletes it. The steps share path_, pdf_ and png_, so
 * they must run in that order.
 */
#include <cairo-pdf.h>
#include <cairo.h>
#include <cups/cups.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/crt/codepage.h"
#include "platform/print/printer.h"

namespace {

bool EndsWithPng(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

// Pages drawn with cairo into a PDF or PNG file; with `spool`, the finished
// PDF is sent to the default CUPS destination and removed.
class CairoPrintDevice : public PrintDevice {
public:
    CairoPrintDevice(std::string path, bool spool) : path_(std::move(path)), spool_(spool) {}
    ~CairoPrintDevice() override { Drop(); }

    bool StartDoc(const std::string& name, const PageSetup& page) override {
        // A PDF that never reached EndDoc is discarded first, while path_ still names its file;
        // spooling changes path_ below.
        Drop();
        reason_.clear();
        name_ = Cp1250ToUtf8(name);
        page_ = page;
        if (spool_) {
            if (DefaultPrinterName().empty()) return Fail("there is no default CUPS destination");
            const char* dir = std::getenv("TMPDIR");
            std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/trovik-print-XXXXXX.pdf";
            std::vector<char> buffer(pattern.begin(), pattern.end());
            buffer.push_back('\0');
            // The 4 is the length of .pdf, which mkstemps leaves alone while it replaces the X's
            // in the buffer. Only the name is wanted, so the descriptor is closed and cairo opens
            // the file itself.
            const int fd = mkstemps(buffer.data(), 4);
            if (fd < 0) return Fail("cannot make the spool file " + pattern + ": " + std::strerror(errno));
            close(fd);
            path_ = buffer.data();
        }
        png_ = !spool_ && EndsWithPng(path_);
        // PNG mode opens nothing here: every EndPage writes the same path again, so the last page
        // remains.
        if (png_) return true;
        // cairo sizes PDF pages in points, 72 to the inch: 2480 pixels at 300 dpi are 595.2
        // points.
        pdf_ = cairo_pdf_surface_create(path_.c_str(), page.width * 72.0 / page.dpiX,
                                        page.height * 72.0 / page.dpiY);
        // cairo returns a surface even on failure, with the error inside, so the status is tested
        // and not the pointer.
        if (const cairo_status_t status = cairo_surface_status(pdf_); status != CAIRO_STATUS_SUCCESS) {
            Drop();
            return Fail("cannot write " + path_ + ": " + cairo_status_to_string(status));
        }
        cairo_pdf_surface_set_metadata(pdf_, CAIRO_PDF_METADATA_TITLE, name_.c_str());
        return true;
    }

    bool StartPage() override { return png_ || pdf_ || Fail("no document is open"); }

    bool EndPage(const PixelTarget& page) override {
        // 0x00RRGGBB words are cairo's RGB24 on this machine.
        cairo_surface_t* image = cairo_image_surface_create_for_data(
            page.pixels, CAIRO_FORMAT_RGB24, page.width, page.height, page.pitch);
        cairo_status_t status = cairo_surface_status(image);
        bool ok = status == CAIRO_STATUS_SUCCESS;
        if (!ok) {
            Fail(std::string("cannot hold the page: ") + cairo_status_to_string(status));
        } else if (png_) {
            status = cairo_surface_write_to_png(image, path_.c_str());
            ok = status == CAIRO_STATUS_SUCCESS || Fail("cannot write " + path_ + ": " + cairo_status_to_string(status));
        } else if (pdf_) {
            cairo_t* cr = cairo_create(pdf_);
            // At 300 dpi one raster pixel becomes 72 / 300 = 0.24 points, so the raster fills the
            // page that StartDoc sized. The nearest filter keeps neighbouring pixels from being
            // blended.
            cairo_scale(cr, 72.0 / page_.dpiX, 72.0 / page_.dpiY);
            cairo_set_source_surface(cr, image, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_paint(cr);
            cairo_show_page(cr);
            status = cairo_status(cr);
            ok = status == CAIRO_STATUS_SUCCESS || Fail("cannot draw the page into " + path_ + ": " +
                                                        cairo_status_to_string(status));
            cairo_destroy(cr);
        } else {
            ok = Fail("no document is open");
        }
        cairo_surface_destroy(image);
        return ok;
    }

    bool EndDoc() override {
        bool ok = true;
        if (pdf_) {
            // Finishing writes out the rest of the PDF, so a write error may show up only now. The
            // status must be read after this and before the surface is destroyed, and CUPS must
            // not get the file earlier.
            cairo_surface_finish(pdf_);
            const cairo_status_t status = cairo_surface_status(pdf_);
            ok = status == CAIRO_STATUS_SUCCESS || Fail("cannot write " + path_ + ": " + cairo_status_to_string(status));
            cairo_surface_destroy(pdf_);
            pdf_ = nullptr;
        }
        if (spool_) {
            if (ok) {
                // The default destination is asked for again, since it may have changed after
                // StartDoc. cupsPrintFile2 returns a job number, or 0 on failure.
                const std::string printer = DefaultPrinterName();
                if (printer.empty()) {
                    ok = Fail("there is no default CUPS destination");
                } else if (cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.c_str(), path_.c_str(), name_.c_str(), 0,
                                          nullptr) <= 0) {
                    const char* why = cupsLastErrorString();
                    ok = Fail("CUPS refused the job for " + printer + ": " + (why && *why ? why : "no reason given"));
                }
            }
            // The spool file goes whether or not the job was accepted.
            std::remove(path_.c_str());
        }
        png_ = false;
        return ok;
    }

    void AbortDoc() override { Drop(); }
    std::string FailureReason() const override { return reason_; }

private:
    bool Fail(std::string reason) {
        // Returning false lets a test followed by || Fail(...) store the text and give the step's
        // result in one expression.
        reason_ = std::move(reason);
        return false;
    }

    // Forgets an unfinished document and its file.
    void Drop() {
        // Does nothing after EndDoc, which clears pdf_ and png_, so StartDoc and the destructor
        // can call it without checking.
        if (pdf_) {
            cairo_surface_finish(pdf_);
            cairo_surface_destroy(pdf_);
            pdf_ = nullptr;
            std::remove(path_.c_str());
        } else if (png_) {
            png_ = false;
        }
    }

    std::string path_;
    bool spool_;
    bool png_ = false;
    std::string name_;
    PageSetup page_;
    cairo_surface_t* pdf_ = nullptr;
    std::string reason_;
};

}  // namespace

std::string DefaultPrinterName() {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (!dest) return {};
    std::string name = dest->name ? dest->name : "";
    cupsFreeDests(1, dest);
    return name;
}

std::unique_ptr<PrintDevice> FilePrintDevice(const std::string& path) {
    return std::make_unique<CairoPrintDevice>(path, false);
}

std::unique_ptr<PrintDevice> DefaultPrintDevice() {
    const char* to = std::getenv("TROVIK_PRINT_TO");
    // An unset or empty variable selects the spooling device, whose path stays empty until
    // StartDoc makes the file.
    if (to && *to) return FilePrintDevice(to);
    return std::make_unique<CairoPrintDevice>(std::string(), true);
}
