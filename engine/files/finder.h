#pragma once

#include <cstdint>

// A directory enumeration, positioned on its first entry when made.
class Finder {
  public:
    virtual ~Finder() = default;

    // Zero-terminated name of the current entry.
    virtual const char* Name() = 0;
    // The system's file attributes (0x10 directory, 0x80 normal file).
    virtual uint32_t Attributes() = 0;
    // Size in bytes (low 32 bits).
    virtual uint32_t Size() = 0;
    // True while an entry is current.
    virtual bool IsValid() = 0;
    // Advances to the next entry; false at the end.
    virtual bool Next() = 0;
};
