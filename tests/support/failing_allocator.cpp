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
// Whether the allocations after the failing one succeed.
thread_local bool g_failOnce = false;

}  // namespace

namespace zuattach::test {

ArmedAllocations::ArmedAllocations(long allowed, Failing failing) {
    g_failed = false;
    g_failOnce = failing == Failing::kOnlyTheNext;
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
        if (g_failOnce) {
            g_allocationsBeforeFailure = -1;
        }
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

// The non-throwing forms take the same path: they fail while armed too, and what they return
// is freed by the operator delete above (a sanitizer's own nothrow new would not match it).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return ::operator new[](size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
