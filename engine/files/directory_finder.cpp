/*
 * Walks a Win32 search, whose opening call already fetches the first entry, so Next is for the
 * second onwards.
 */
#include "engine/files/directory_finder.h"

DirectoryFinder::DirectoryFinder(const char* pattern) {
    find_ = FindFirstFileA(pattern, &data_);
    valid_ = find_ != INVALID_HANDLE_VALUE;
}

DirectoryFinder::~DirectoryFinder() {
    // Tests the handle, not valid_: a search that ran out still has to be closed.
    if (find_ != INVALID_HANDLE_VALUE) FindClose(find_);
}

bool DirectoryFinder::Next() {
    if (!valid_) return false;
    valid_ = FindNextFileA(find_, &data_) != FALSE;
    return valid_;
}
