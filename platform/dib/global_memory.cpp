/*
 * Keeps movable memory blocks in one process-wide table guarded by a mutex. A handle is the
 * address of a block's bookkeeping record, not of its bytes, so GlobalReAlloc can replace the
 * bytes while the handle stays valid. Callers reach the bytes through GlobalLock, whose count
 * decides whether a resize may move them.
 */
#include "platform/dib/global_memory.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

struct Block {
    std::unique_ptr<std::uint8_t[]> data;
    SIZE_T size = 0;
    int locks = 0;
};

struct Blocks {
    std::mutex mutex;
    std::unordered_map<HGLOBAL, std::unique_ptr<Block>> live;
};

Blocks& TheBlocks() {
    static Blocks blocks;
    return blocks;
}

Block* Find(Blocks& b, HGLOBAL h) {
    auto it = b.live.find(h);
    return it == b.live.end() ? nullptr : it->second.get();
}

// More than a 32-bit program could ever have is refused outright.
constexpr SIZE_T kMaxBlock = 0x7FFFFFFF;

std::unique_ptr<std::uint8_t[]> Allocate(SIZE_T bytes) {
    if (bytes > kMaxBlock) return nullptr;
    // One byte at least, so that an empty block still has an address.
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[bytes ? bytes : 1]);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    auto block = std::make_unique<Block>();
    block->data = Allocate(bytes);
    if (!block->data) return nullptr;
    block->size = bytes;
    if (flags & GMEM_ZEROINIT) std::memset(block->data.get(), 0, bytes);
    Blocks& b = TheBlocks();
    std::lock_guard lock(b.mutex);
    // Taken before the move, because block is null once the table owns the record.
    HGLOBAL h = block.get();
    b.live.emplace(h, std::move(block));
    return h;
}

HGLOBAL GlobalReAlloc(HGLOBAL h, SIZE_T bytes, UINT flags) {
    Blocks& b = TheBlocks();
    std::lock_guard lock(b.mutex);
    Block* block = Find(b, h);
    if (!block) return nullptr;
    if (block->locks > 0) {
        // A locked block never moves under its pointer; it may only shrink.
        if (bytes > block->size) return nullptr;
        // Only the recorded size drops. After 100 bytes shrink to 60 under a lock, asking for 80
        // while still locked fails.
        block->size = bytes;
        return h;
    }
    auto data = Allocate(bytes);
    if (!data) return nullptr;
    const SIZE_T kept = bytes < block->size ? bytes : block->size;
    std::memcpy(data.get(), block->data.get(), kept);
    // Growing 10 bytes to 16 copies 10 and zeroes the last 6; without the flag those 6 hold
    // indeterminate values.
    if ((flags & GMEM_ZEROINIT) && bytes > kept) std::memset(data.get() + kept, 0, bytes - kept);
    block->data = std::move(data);
    block->size = bytes;
    return h;
}

LPVOID GlobalLock(HGLOBAL h) {
    Blocks& b = TheBlocks();
    std::lock_guard lock(b.mutex);
    Block* block = Find(b, h);
    if (!block) return nullptr;
    ++block->locks;
    return block->data.get();
}

// FALSE has two meanings: the last lock was just released, or there was no live, locked block to
// release.
BOOL GlobalUnlock(HGLOBAL h) {
    Blocks& b = TheBlocks();
    std::lock_guard lock(b.mutex);
    Block* block = Find(b, h);
    if (!block || block->locks == 0) return FALSE;
    --block->locks;
    return block->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL h) {
    Blocks& b = TheBlocks();
    std::lock_guard lock(b.mutex);
    return b.live.erase(h) ? nullptr : h;
}

SIZE_T GlobalSize(HGLOBAL h) {
    Blocks& b = TheBlocks();
    std::lock_guard lock(b.mutex);
    Block* block = Find(b, h);
    return block ? block->size : 0;
}
