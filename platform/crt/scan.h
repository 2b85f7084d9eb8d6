#pragma once
// Our own scanf-style scanner with the classic grammar: "%i" takes decimal,
// "0x" hexadecimal and leading-zero octal; "%d" decimal only; "%lf" decimal
// floating point without hexadecimal floats, "inf" or "nan"; an integer that
// overflows saturates. Input is bounded by its length, never by a terminator.

#include <cstddef>
#include <string_view>
#include <vector>

struct ScanValue {
    char conversion = 0;     // 'd', 'i', 'u', 'o', 'x', 'f', 's', 'c', '[' ...
    long long integer = 0;   // integer conversions (saturated to the target's range)
    double number = 0.0;     // floating conversions
    std::string_view text;   // 's', 'c' and '[' conversions: the bytes taken
};

struct ScanResult {
    // What sscanf would return: the number of conversions stored, or -1 when
    // the input ended before the first conversion.
    int converted = 0;
    // Characters consumed when the scan stopped.
    std::size_t consumed = 0;
    // True when the whole format was processed (a trailing "%n" was reached).
    bool completed = false;
};

// Scans `input` with a scanf format. Values go to `values` when it is given;
// suppressed ("%*") conversions store nothing and are not counted.
ScanResult ScanText(std::string_view input, const char* format,
                    std::vector<ScanValue>* values = nullptr);

// Number of conversions a format asks for: every '%' not followed by '%', '*'
// or the end of the format.
int CountConversions(const char* format);
