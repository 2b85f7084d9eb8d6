#pragma once
// A print device for tests: records every call and the pages it is given,
// and can be told to fail at one step.

#include <memory>
#include <string>
#include <vector>

#include "platform/print/printer.h"

enum class PrintStep { None, StartDoc, StartPage, EndPage, EndDoc };

struct PrintRecord {
    std::vector<std::string> calls;  // "StartDoc <name>", "StartPage", "EndPage", "EndDoc", "AbortDoc"
    std::vector<std::vector<std::uint32_t>> pages;  // 0x00RRGGBB, row by row
    PageSetup setup;
};

class RecordingPrinter : public PrintDevice {
public:
    RecordingPrinter(std::shared_ptr<PrintRecord> record, PrintStep failAt = PrintStep::None)
        : record_(std::move(record)), failAt_(failAt) {}

    bool StartDoc(const std::string& name, const PageSetup& page) override;
    bool StartPage() override;
    bool EndPage(const PixelTarget& page) override;
    bool EndDoc() override;
    void AbortDoc() override;
    // Names the step the printer was told to fail at.
    std::string FailureReason() const override;

private:
    std::shared_ptr<PrintRecord> record_;
    PrintStep failAt_;
};
