/*
 * Writes an HTML page as raw bytes to a stream. Tags, text and line ends all go through
 * WriteBytes, which does nothing without a stream and remembers a short write for AllWritten.
 * HtmlScope closes its tag on destruction, so nested scopes close in the reverse order and must
 * end before the file does.
 */
#include "activities/creative/web_page/html_file.h"

#include <cstring>

#include "engine/files/file_system.h"
#include "engine/files/virtual_file_system.h"

HtmlFile::HtmlFile(const char* path) {
    const String whole(path);
    const int slash = whole.FindLastChar('\\');
    // For "C:\page\index.htm" the last "\" is at 7, so the folder is "C:\page".
    folder_ = slash < 0 ? String(".") : String::StringPrefix(whole.c_str(), slash);
    VirtualFileSystem* files = TheFileSystem();
    if (!files) return;
    files->DeleteFile(path);
    // Opened through OpenWrite so that a new file keeps the spelling it was given.
    stream_ = files->OpenWrite(path, kOpenWrite);
    if (stream_ && stream_->Kind() == -2) stream_.reset();
}

void HtmlFile::WriteBytes(const char* bytes, std::size_t n) {
    // Once set, the flag stays set, so a later good write cannot hide a lost one.
    if (stream_ && n > 0 && stream_->Write(bytes, static_cast<uint32_t>(n)) != n) shortWrite_ = true;
}

void HtmlFile::Write(const char* text) {
    if (text) WriteBytes(text, std::strlen(text));
}

void HtmlFile::WriteEscaped(const char* text) {
    if (!text) return;
    std::string out;
    for (const char* p = text; *p; ++p) {
        switch (*p) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += *p; break;
        }
    }
    WriteBytes(out.data(), out.size());
}

void HtmlFile::NewLine() { WriteBytes("\r\n", 2); }

void HtmlFile::OpenTag(const char* text) {
    Write("<");
    Write(text);
    Write(">");
}

void HtmlFile::CloseTag(const char* text) {
    Write("</");
    Write(text);
    Write(">");
}

void HtmlFile::Element(const char* tag, const char* content) {
    OpenTag(tag);
    Write(content);
    // The tag may carry attributes: "P ALIGN=LEFT" must be closed with P alone.
    CloseTag(FirstWord(tag).c_str());
    NewLine();
}

String FirstWord(const char* text) {
    if (!text) return String();
    return String(std::string_view(text, std::strcspn(text, "\t ")));
}

HtmlScope::HtmlScope(HtmlFile& file, const char* text) : file_(file), text_(text) {
    file_.OpenTag(text_.c_str());
    file_.NewLine();
}

HtmlScope::~HtmlScope() {
    file_.CloseTag(FirstWord(text_.c_str()).c_str());
    file_.NewLine();
}
