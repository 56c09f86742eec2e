#pragma once
// Counts the heap allocations of the test program (heap_count.cpp replaces the global operator new), so a
// test can hold a hot path to allocating nothing.

namespace steelshift::testing {

/// Allocations through operator new since the program started.
long heapAllocations();

}  // namespace steelshift::testing
