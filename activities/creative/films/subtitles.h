#pragma once
// A film's subtitles: entries of a frame number and a text, shown in a text
// picture as the film passes each entry's frame.

#include <vector>

#include "engine/config/char_source.h"
#include "engine/config/strings.h"
#include "engine/pictures/picture.h"
#include "engine/pictures/text_picture.h"
#include "framework/scene/screen.h"

struct SubtitleEntry {
    int position;  // the film frame at which the entry begins
    String text;
};

class Subtitles : public ScreenTicker {
  public:
    // Reads the file through the program's file system; a file that does not
    // open gives no entries.
    explicit Subtitles(const char* fileName);
    // Reads the text of a source.
    explicit Subtitles(CharSource& source);

    // Appends (position, text) when the text is not empty; the text is cleared.
    void AddEntry(int position, String& pending);
    // Keeps both and shows the current entry; nothing without entries.
    void Attach(RefPtr<TextPicture> text, RefPtr<Picture> film);
    // Moves on by at most one entry once the film has shown its frame.
    void Tick() override;

    const std::vector<SubtitleEntry>& Entries() const { return entries_; }
    int CurrentIndex() const { return current_; }

  private:
    void Read(CharSource& source);
    void Show();

    std::vector<SubtitleEntry> entries_;
    RefPtr<TextPicture> text_;
    RefPtr<Picture> film_;
    int current_ = 0;
};
