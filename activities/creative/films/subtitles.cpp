/*
 * Reads subtitles from a text of frame numbers and lines, and changes the shown text as a film
 * plays. The constructor gathers the entries, Attach supplies the text picture and the film and
 * shows the first entry, and Tick then compares the film's frame with the next entry's.
 */
#include "activities/creative/films/subtitles.h"

#include "engine/config/tokenizer.h"
#include "engine/files/stream.h"
#include "engine/files/virtual_file_system.h"

Subtitles::Subtitles(const char* fileName) {
    VirtualFileSystem* files = TheFileSystem();
    if (!files || !fileName) return;
    std::unique_ptr<Stream> stream = files->OpenRead(fileName, kOpenRead);
    if (!stream) return;
    StreamCharSource source(*stream);
    Read(source);
}

Subtitles::Subtitles(CharSource& source) { Read(source); }

void Subtitles::Read(CharSource& source) {
    // Each token is one non-empty line.
    Tokenizer tokenizer(source);
    tokenizer.AddSeparator("\n");
    tokenizer.AddSeparator("\r");
    String pending;
    int position = 0;
    for (Token token = tokenizer.NextToken(); token.kind != -1; token = tokenizer.NextToken()) {
        const String& line = token.Text();
        if (line.IsWholeInt()) {
            AddEntry(position, pending);
            position = line.ToIntAuto();
        } else {
            if (!pending.IsEmpty()) pending.Append('\n');
            pending.Append(line.c_str());
        }
    }
    // The last entry has no number after it to close it.
    AddEntry(position, pending);
}

void Subtitles::AddEntry(int position, String& pending) {
    if (!pending.IsEmpty()) entries_.push_back(SubtitleEntry{position, pending});
    pending = String();
}

void Subtitles::Attach(RefPtr<TextPicture> text, RefPtr<Picture> film) {
    if (entries_.empty()) return;
    text_ = std::move(text);
    film_ = std::move(film);
    Show();
}

void Subtitles::Show() {
    if (text_ && current_ >= 0 && current_ < static_cast<int>(entries_.size()))
        text_->SetTextString(entries_[static_cast<size_t>(current_)].text, SIZE{-1, -1});
}

void Subtitles::Tick() {
    const int n = static_cast<int>(entries_.size());
    // With no entries n - 1 is -1, so this also stops the lookup below.
    if (current_ >= n - 1 || !film_) return;
    if (film_->GetFrameIndex() >= entries_[static_cast<size_t>(current_ + 1)].position) {
        ++current_;
        Show();
    }
}
