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
    static void* allocate(std::size_t size);
    /// Gives back a block from allocate() with the same size.
    static void release(void* block, std::size_t size) noexcept;
    /// Bytes this thread's pool has taken from the heap so far (it never gives them back).
    static std::size_t bytesReserved();
};

}  // namespace steelshift
