#pragma once

// Counts heap allocations made by the current thread while a ScopedAllocationCount is
// alive, so that tests can hold real-time code to its promise of allocating nothing.

namespace testsupport
{
    class ScopedAllocationCount
    {
    public:
        ScopedAllocationCount();
        ~ScopedAllocationCount();

        /** Allocations made on this thread since construction. */
        long count() const;

    private:
        long startCount;
        bool wasCounting;
    };
}
