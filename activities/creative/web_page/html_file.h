#pragma once
// The page file: raw bytes written to a stream opened through the program's
// file system, and tags that stay open for a scope.

#include <memory>

#include "engine/config/strings.h"
#include "engine/files/stream.h"

class HtmlFile {
  public:
    // The file is deleted first, then opened for reading and writing, so it
    // starts empty. When it cannot be opened every write does nothing.
    explicit HtmlFile(const char* path);
    HtmlFile(const HtmlFile&) = delete;
    HtmlFile& operator=(const HtmlFile&) = delete;

    bool IsOpen() const { return stream_ != nullptr; }
    // Open, and every byte so far written.
    bool AllWritten() const { return stream_ != nullptr && !shortWrite_; }
    // The file's path up to its last "\", or "." when it has none.
    const String& PageFolder() const { return folder_; }

    void Write(const char* text);
    void Write(const String& text) { Write(text.c_str()); }
    // Text typed by the child: the characters that would start markup or an
    // entity become entities.
    void WriteEscaped(const char* text);
    void NewLine();
    void OpenTag(const char* text);
    void CloseTag(const char* text);
    // The tag, the content and the plain closing tag, then a new line.
    void Element(const char* tag, const char* content);

  private:
    void WriteBytes(const char* bytes, std::size_t n);

    std::unique_ptr<Stream> stream_;
    String folder_;
    bool shortWrite_ = false;
};

// The text up to its first NUL, tab or blank.
String FirstWord(const char* text);

// Opens the tag and a new line; at its end the plain closing tag and a new line.
class HtmlScope {
  public:
    HtmlScope(HtmlFile& file, const char* text);
    ~HtmlScope();
    HtmlScope(const HtmlScope&) = delete;
    HtmlScope& operator=(const HtmlScope&) = delete;

  private:
    HtmlFile& file_;
    String text_;
};
