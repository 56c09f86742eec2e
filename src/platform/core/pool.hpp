#pragma once
// A size-class block pool for the many small, short-lived things of a frame:
// components and coroutine frames. Blocks of one size sit next to each other
// in chunks, so walking the behaviours of a level walks memory in order, and
// freed blocks are reused at once instead of going back to the heap.
//
// One pool per thread; every engine of a process runs on its main thread.

#include <cstddef>

namespace steelshift {

/// Blocks up to kMaxBlock bytes in 16-byte steps; bigger requests go to the heap.
class BlockPool {
public:
    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kMaxBlock = 2048;

    /// A block of at least `size` bytes, aligned to 16.
    static void* allocate(std::size_t size) {
        const std::size_t c = classOf(size);
        if (c <= kClasses) {
            if (FreeBlock* b = free_[c]) {
                free_[c] = b->next;
                return b;
            }
        }
        return allocateSlow(size);
    }
    /// Gives back a block from allocate() with the same size.
    static void release(void* block, std::size_t size) noexcept {
        if (!block) return;
        const std::size_t c = classOf(size);
        if (c > kClasses) return releaseLarge(block);
        auto* b = static_cast<FreeBlock*>(block);
        b->next = free_[c];
        free_[c] = b;
    }
    /// Bytes this thread's pool has taken from the heap so far (it never gives them back).
    static std::size_t bytesReserved();

private:
    static constexpr std::size_t kClasses = kMaxBlock / kGrain;
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t classOf(std::size_t size) { return (size == 0 ? kGrain : size + kGrain - 1) / kGrain; }
    static void* allocateSlow(std::size_t size);
    static void releaseLarge(void* block) noexcept;

    // The free lists, inline and constant-initialised: taking or giving back a block (every coroutine frame
    // and component) is a thread-local load and a store, with no call and no first-use check.
    static inline thread_local FreeBlock* free_[kClasses + 1] = {};
};

}  // namespace steelshift
