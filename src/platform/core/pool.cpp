#include "platform/core/pool.hpp"

#include <cstdlib>
#include <new>
#include <vector>

namespace steelshift {

namespace {

constexpr std::size_t kChunkBytes = 16 * 1024;

// The chunks a thread's pool took from the heap, given back when the thread ends.
struct Chunks {
    std::size_t reserved = 0;
    std::vector<void*> blocks;
    ~Chunks() {
        for (void* c : blocks) std::free(c);
    }
};

Chunks& chunks() {
    thread_local Chunks state;
    return state;
}

}  // namespace

void* BlockPool::allocateSlow(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c > kClasses) return ::operator new(size);
    const std::size_t blockSize = c * kGrain;
    const std::size_t blocks = blockSize * 8 > kChunkBytes ? 8 : kChunkBytes / blockSize;
    char* chunk = static_cast<char*>(std::aligned_alloc(kGrain, blockSize * blocks));
    if (!chunk) throw std::bad_alloc();
    Chunks& owned = chunks();
    owned.blocks.push_back(chunk);
    owned.reserved += blockSize * blocks;
    // Thread the free list so the next allocations come out in address order.
    for (std::size_t i = blocks - 1; i >= 1; --i) {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + i * blockSize);
        b->next = free_[c];
        free_[c] = b;
    }
    return chunk;
}

void BlockPool::releaseLarge(void* block) noexcept {
    ::operator delete(block);
}

std::size_t BlockPool::bytesReserved() {
    return chunks().reserved;
}

}  // namespace steelshift
