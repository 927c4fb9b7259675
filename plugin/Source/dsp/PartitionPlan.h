#pragma once

#include <vector>

/** How a filter of `filterLength` taps is cut into partitions that grow along it
    (Gardner 1995; Garcia 2002; Wefers 2015, "Partitioned convolution algorithms for
    real-time auralization").

    The head, at the filter's start, has partitions as long as the blocks the host sends
    and is convolved in the block that brings the input: it adds no latency. Every later
    level has partitions of a power-of-two multiple of the head's, at least twice its
    predecessor's, and starts no earlier than twice its own partition: a level of
    partition N then has N samples between the moment an input segment is complete and the
    moment its first output sample is due, and its transforms can be spread evenly over the
    blocks in between instead of landing on one.

    Among all such plans the one of least estimated work per sample is chosen: longer
    partitions need fewer spectral products per sample but longer transforms, and the
    balance depends on the filter's length. */
struct PartitionLevel
{
    int partitionSize = 0; ///< samples per partition
    int count = 0;         ///< partitions in this level
    int firstTap = 0;      ///< the tap where the level starts
};

struct PartitionPlan
{
    std::vector<PartitionLevel> levels; ///< levels[0] is the head

    /** Taps covered, at least the filter's length. */
    int coveredLength() const noexcept;

    /** The longest partition, a power of two. */
    int longestPartition() const noexcept;
};

/** The cheapest plan for a head partition `headPartition` (a power of two) and a filter of
    `filterLength` taps. Partitions grow to 64 head partitions or 8192 samples at most, so
    that no single transform, which cannot be spread, costs more than a fraction of a
    block's time. */
PartitionPlan planPartitions (int headPartition, int filterLength);
