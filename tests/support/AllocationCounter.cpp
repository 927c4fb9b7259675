#include "AllocationCounter.h"

#include <cstddef>

// glibc's own allocator, under the names it exports for exactly this kind of wrapping.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);

namespace
{
    thread_local long allocationsOnThisThread = 0;
    thread_local bool countingOnThisThread = false;

    void noteAllocation() noexcept
    {
        if (countingOnThisThread)
            ++allocationsOnThisThread;
    }
}

// Every allocation, C++ or C (JUCE's containers use malloc and realloc), passes here.
extern "C" void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* p, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (p, size);
}

namespace testsupport
{
    ScopedAllocationCount::ScopedAllocationCount()
        : startCount (allocationsOnThisThread), wasCounting (countingOnThisThread)
    {
        countingOnThisThread = true;
    }

    ScopedAllocationCount::~ScopedAllocationCount() { countingOnThisThread = wasCounting; }

    long ScopedAllocationCount::count() const { return allocationsOnThisThread - startCount; }
}
