#include "PartitionPlan.h"

#include <cmath>
#include <algorithm>
#include <limits>

namespace
{
    constexpr int numChannels = 8, numPaths = numChannels * numChannels;
    constexpr int mostPartitionsPerLevel = 16;
    constexpr double unreachable = std::numeric_limits<double>::infinity();

    /** The cost of a real FFT of `size` points, in spectral multiply-accumulates of one
        complex bin: measured with FFTW against addBinProducts on x86-64 with AVX2,
        from about 1.4 per point and stage at 64 points to 0.5 at 2048. */
    double transformCost (int size)
    {
        return 0.9 * (double) size * std::log2 ((double) size);
    }

    /** Work per sample of one level: each of its input segments takes eight forward and
        eight inverse transforms of twice the partition, and 64 paths times `count`
        products of every bin. */
    double levelCost (int partitionSize, int count)
    {
        const auto transforms = 2.0 * numChannels * transformCost (2 * partitionSize);
        const auto products = (double) numPaths * count * (partitionSize + 1);
        return (transforms + products) / partitionSize;
    }

    int ceilDiv (int a, int b) { return (a + b - 1) / b; }

    /** Long partitions save work on long filters, but one transform of one is a single
        piece of work that cannot be spread: 64 head partitions, or 8192 samples (a
        transform of some 25 us), whichever is longer. */
    int longestPartitionFor (int headPartition)
    {
        return std::max (64 * headPartition, 8192);
    }

    /** The cheapest way to cover the taps from `firstTap` on after a level of partition
        `previous`; memoised by (firstTap / head, log2 (previous / head)). */
    class Planner
    {
    public:
        Planner (int headPartition, int filterLength)
            : head (headPartition), length (filterLength),
              longest (longestPartitionFor (headPartition)),
              sizeSteps (stepsBetween (headPartition, longestPartitionFor (headPartition)) + 1),
              costs ((size_t) (ceilDiv (filterLength, headPartition) + 1) * (size_t) sizeSteps, -1.0) {}

        double cheapestFrom (int firstTap, int previous)
        {
            if (firstTap >= length)
                return 0.0;

            auto& memo = costs[index (firstTap, previous)];
            if (memo < 0.0)
                memo = search (firstTap, previous, nullptr);
            return memo;
        }

        /** Appends the cheapest levels from `firstTap` on to `plan`. */
        void appendCheapest (int firstTap, int previous, PartitionPlan& plan)
        {
            while (firstTap < length)
            {
                PartitionLevel best;
                search (firstTap, previous, &best);
                plan.levels.push_back (best);
                firstTap += best.count * best.partitionSize;
                previous = best.partitionSize;
            }
        }

    private:
        static int stepsBetween (int shorter, int longer)
        {
            int steps = 0;
            while ((shorter << steps) < longer)
                ++steps;
            return steps;
        }

        size_t index (int firstTap, int previous) const
        {
            return (size_t) (firstTap / head * sizeSteps + stepsBetween (head, previous));
        }

        double search (int firstTap, int previous, PartitionLevel* best)
        {
            auto cheapest = unreachable;
            for (auto size = 2 * previous; size <= longest && 2 * size <= firstTap; size *= 2)
            {
                const auto toTheEnd = ceilDiv (length - firstTap, size);
                // The longest partition may take as many as the rest needs; shorter ones
                // stay few, or a longer level would always be cheaper.
                const auto mostCounts = size == longest ? toTheEnd : std::min (toTheEnd, mostPartitionsPerLevel);
                for (int count = 1; count <= mostCounts; ++count)
                {
                    const auto cost = levelCost (size, count) + cheapestFrom (firstTap + count * size, size);
                    if (cost < cheapest)
                    {
                        cheapest = cost;
                        if (best != nullptr)
                            *best = { size, count, firstTap };
                    }
                }
            }
            return cheapest;
        }

        const int head, length, longest, sizeSteps;
        std::vector<double> costs;
    };
}

int PartitionPlan::coveredLength() const noexcept
{
    const auto& last = levels.back();
    return last.firstTap + last.count * last.partitionSize;
}

int PartitionPlan::longestPartition() const noexcept
{
    return levels.back().partitionSize;
}

PartitionPlan planPartitions (int headPartition, int filterLength)
{
    filterLength = std::max (1, filterLength);
    Planner planner (headPartition, filterLength);

    // The head may take the whole filter (uniform partitions), or a few partitions and
    // hand the rest on.
    auto cheapest = unreachable;
    int headCount = 1;
    std::vector<int> headCounts;
    const auto uniform = ceilDiv (filterLength, headPartition);
    for (int count = 1; count <= std::min (uniform, mostPartitionsPerLevel); ++count)
        headCounts.push_back (count);
    if (uniform > mostPartitionsPerLevel)
        headCounts.push_back (uniform);

    for (const auto count : headCounts)
    {
        const auto cost = levelCost (headPartition, count) + planner.cheapestFrom (count * headPartition, headPartition);
        if (cost < cheapest)
        {
            cheapest = cost;
            headCount = count;
        }
    }

    PartitionPlan plan;
    plan.levels.push_back ({ headPartition, headCount, 0 });
    planner.appendCheapest (headCount * headPartition, headPartition, plan);
    return plan;
}
