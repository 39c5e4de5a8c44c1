// The replacement operator delete frees what the replacement operator new got from malloc;
// GCC, inlining it where it sees a new-expression, takes that pairing for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include "support/failing_allocator.h"

#include <cstdlib>
#include <new>

namespace {

// Allocations left before the failing one; negative when disarmed.
thread_local long g_allocationsBeforeFailure = -1;
// Whether the failing allocation was reached since the last scope was armed.
thread_local bool g_failed = false;

}  // namespace

namespace zuattach::test {

ArmedAllocations::ArmedAllocations(long allowed) {
    g_failed = false;
    g_allocationsBeforeFailure = allowed;
}

ArmedAllocations::~ArmedAllocations() {
    g_allocationsBeforeFailure = -1;
}

bool LastArmedScopeFailed() {
    return g_failed;
}

}  // namespace zuattach::test

void* operator new(std::size_t size) {
    if (g_allocationsBeforeFailure == 0) {
        g_failed = true;
        throw std::bad_alloc();
    }
    if (g_allocationsBeforeFailure > 0) {
        --g_allocationsBeforeFailure;
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    return ::operator new(size);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
