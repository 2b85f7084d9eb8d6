#pragma once
// Character sources for the tokenizer: a block of memory or a stream, read
// one character at a time. A character equal to EndValue ends the text.

#include <cstddef>

class Stream;

class CharSource {
  public:
    virtual int GetChar() = 0;
    virtual ~CharSource() = default;
    virtual bool AtEnd() const = 0;
    int EndValue() const { return -1; }
};

// Bytes read as signed characters: a 0xFF byte reads as -1 and so ends the text.
class MemoryCharSource : public CharSource {
  public:
    MemoryCharSource(const void* data, std::size_t size)
        : next_(static_cast<const unsigned char*>(data)), end_(next_ + size) {}
    int GetChar() override { return next_ == end_ ? -1 : static_cast<signed char>(*next_++); }
    bool AtEnd() const override { return next_ == end_; }

  private:
    const unsigned char* next_;
    const unsigned char* end_;
};

// The stream's single-byte read: 0..255, or -1 at the end. The stream
// belongs to the caller.
class StreamCharSource : public CharSource {
  public:
    explicit StreamCharSource(Stream& stream) : stream_(stream) {}
    int GetChar() override;
    bool AtEnd() const override { return ended_; }

  private:
    Stream& stream_;
    bool ended_ = false;
};
