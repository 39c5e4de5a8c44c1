// A replacement of the global operator new for tests of running out of memory: while a scope is
// armed, the allocation after the allowed number fails with std::bad_alloc (and, unless told
// otherwise, every later one). Link
// failing_allocator.cpp into the test program (and the library statically: on Windows a
// program's own operator new does not reach into a DLL).
#ifndef ZU_TESTS_SUPPORT_FAILING_ALLOCATOR_H
#define ZU_TESTS_SUPPORT_FAILING_ALLOCATOR_H

namespace zuattach::test {

// Which allocations fail once the allowed ones are made.
enum class Failing {
    kFromThenOn,  // every later one too: memory is used up
    kOnlyTheNext  // that one alone: what is freed while the failure unwinds can be had again
};

// Arms the failure for the code in its scope only, also when that code throws.
class ArmedAllocations {
  public:
    // `allowed` allocations succeed, then the next one fails, and with FromThenOn every one
    // after it in the scope.
    explicit ArmedAllocations(long allowed, Failing failing = Failing::kFromThenOn);
    ~ArmedAllocations();
    ArmedAllocations(const ArmedAllocations&) = delete;
    ArmedAllocations& operator=(const ArmedAllocations&) = delete;
};

// True when the failing allocation was reached in the last armed scope of this thread.
bool LastArmedScopeFailed();

}  // namespace zuattach::test

#endif  // ZU_TESTS_SUPPORT_FAILING_ALLOCATOR_H
