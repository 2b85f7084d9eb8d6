#pragma once

#include "engine/files/finder.h"
#include "platform/files/files.h"

// A directory search on the disk (FindFirstFileA and FindNextFileA).
class DirectoryFinder : public Finder {
  public:
    // Starts the search; IsValid tells whether anything was found.
    explicit DirectoryFinder(const char* pattern);
    ~DirectoryFinder() override;
    DirectoryFinder(const DirectoryFinder&) = delete;
    DirectoryFinder& operator=(const DirectoryFinder&) = delete;

    const char* Name() override { return data_.cFileName; }
    uint32_t Attributes() override { return data_.dwFileAttributes; }
    uint32_t Size() override { return data_.nFileSizeLow; }
    bool IsValid() override { return valid_; }
    bool Next() override;

  private:
    HANDLE find_ = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAA data_{};
    bool valid_ = false;
};
