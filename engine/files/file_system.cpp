/*
 * Gives derived file systems defaults that refuse or find nothing, and puts their Open behind one
 * check: OpenRead and OpenWrite add their flag and pass through OpenFile.
 */
#include "engine/files/file_system.h"

std::unique_ptr<Finder> FileSystem::FindFirst(const char*) { return nullptr; }

std::unique_ptr<Stream> FileSystem::OpenRead(const char* path, int flags) {
    return OpenFile(path, flags | kOpenRead);
}

std::unique_ptr<Stream> FileSystem::OpenWrite(const char* path, int flags) {
    return OpenFile(path, flags | kOpenWrite);
}

int FileSystem::MakeDirectory(const char*) { return -1; }
int FileSystem::RemoveDirectory(const char*) { return -1; }
int FileSystem::DeleteFile(const char*) { return -1; }
std::string FileSystem::CurrentDirectory() { return {}; }

// Opens the file and closes it again, so one that cannot be opened for reading counts as missing.
bool FileSystem::Exists(const char* path) { return OpenRead(path, kOpenRead) != nullptr; }

bool FileSystem::IsDirectory(const char*) { return false; }

std::unique_ptr<Stream> FileSystem::Open(const char*, int) { return nullptr; }

void FileSystem::Attach(IoService*, const char*) {}

std::unique_ptr<Stream> FileSystem::OpenFile(const char* path, int flags) {
    std::unique_ptr<Stream> stream = Open(path, flags);
    // A failed disk open still yields a stream, of Kind -2; it becomes null here.
    if (stream && stream->Kind() != 1) stream.reset();
    return stream;
}
