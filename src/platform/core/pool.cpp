#include "platform/core/pool.hpp"

#include <cstdlib>
#include <new>
#include <vector>

namespace steelshift {

namespace {

constexpr std::size_t kClasses = BlockPool::kMaxBlock / BlockPool::kGrain;
constexpr std::size_t kChunkBytes = 16 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct PoolState {
    FreeBlock* free[kClasses + 1] = {};
    std::size_t reserved = 0;
    std::vector<void*> chunks;
    ~PoolState() {
        for (void* c : chunks) std::free(c);
    }
};

// A plain pointer is the cheapest thread-local to reach; the state itself is made on first use.
thread_local PoolState* tlsPool = nullptr;

PoolState& pool() {
    if (!tlsPool) {
        thread_local PoolState state;
        tlsPool = &state;
    }
    return *tlsPool;
}

std::size_t classOf(std::size_t size) {
    return (size + BlockPool::kGrain - 1) / BlockPool::kGrain;
}

}  // namespace

void* BlockPool::allocate(std::size_t size) {
    const std::size_t c = classOf(size == 0 ? 1 : size);
    if (c > kClasses) return ::operator new(size);
    PoolState& p = pool();
    if (FreeBlock* b = p.free[c]) {
        p.free[c] = b->next;
        return b;
    }
    const std::size_t blockSize = c * kGrain;
    const std::size_t blocks = blockSize * 8 > kChunkBytes ? 8 : kChunkBytes / blockSize;
    char* chunk = static_cast<char*>(std::aligned_alloc(kGrain, blockSize * blocks));
    if (!chunk) throw std::bad_alloc();
    p.chunks.push_back(chunk);
    p.reserved += blockSize * blocks;
    // Thread the free list so the next allocations come out in address order.
    for (std::size_t i = blocks - 1; i >= 1; --i) {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + i * blockSize);
        b->next = p.free[c];
        p.free[c] = b;
    }
    return chunk;
}

void BlockPool::release(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t c = classOf(size == 0 ? 1 : size);
    if (c > kClasses) {
        ::operator delete(block);
        return;
    }
    PoolState& p = pool();
    auto* b = static_cast<FreeBlock*>(block);
    b->next = p.free[c];
    p.free[c] = b;
}

std::size_t BlockPool::bytesReserved() {
    return pool().reserved;
}

}  // namespace steelshift
