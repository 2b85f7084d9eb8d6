#pragma once
// Windows-1250, the program's single-byte code page: case tables, the
// comparisons the program relies on, and conversion to and from UTF-8 for
// text that leaves the program (file names, window title, typed characters).

#include <string>
#include <string_view>

constexpr unsigned long NORM_IGNORECASE = 0x00000001;
constexpr unsigned long LOCALE_USER_DEFAULT = 0x0400;
constexpr int CSTR_LESS_THAN = 1;
constexpr int CSTR_EQUAL = 2;
constexpr int CSTR_GREATER_THAN = 3;

unsigned char Cp1250Upper(unsigned char c);
unsigned char Cp1250Lower(unsigned char c);

// Upper-cases length bytes in place; Polish letters fold.
void CharUpperBuffA(char* text, unsigned long length);
std::string UpperCp1250(std::string_view text);

// <0, 0, >0 like strcmp, comparing the upper-cased bytes.
int CompareNoCaseCp1250(std::string_view a, std::string_view b);
int lstrcmpiA(const char* a, const char* b);

// Gives CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN; 0 for a null text.
// A negative length means the text is zero-terminated. Without flags the bytes are compared.
int CompareStringA(unsigned long locale, unsigned long flags, const char* a, int lengthA,
                   const char* b, int lengthB);

std::string Cp1250ToUtf8(std::string_view text);
// Characters outside the code page become `replacement`, or are dropped when it is 0.
std::string Utf8ToCp1250(std::string_view text, char replacement = 0);
// The code-page byte of a Unicode code point, or -1.
int UnicodeToCp1250(unsigned codePoint);
