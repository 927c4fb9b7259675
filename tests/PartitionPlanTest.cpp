// The partition plans the convolution engine relies on: what makes a plan run without
// latency and without a late output is checked on every plan, for filters from a tap to
// a second at the highest rate.
#include "PartitionPlan.h"

#include <gtest/gtest.h>

namespace
{
    TEST (PartitionPlan, every_plan_starts_with_the_block_covers_the_filter_and_leaves_each_level_time_to_work)
    {
        for (const auto head : { 32, 64, 128, 512, 1024, 8192 })
            for (const auto length : { 1, 31, 1024, 2181, 4396, 48000, 768000 })
            {
                SCOPED_TRACE (testing::Message() << "head " << head << ", " << length << " taps");
                const auto plan = planPartitions (head, length);

                ASSERT_FALSE (plan.levels.empty());
                EXPECT_EQ (plan.levels.front().partitionSize, head);
                EXPECT_EQ (plan.levels.front().firstTap, 0);
                EXPECT_GE (plan.coveredLength(), length);
                EXPECT_LT (plan.coveredLength() - plan.levels.back().partitionSize, length) << "a partition beyond the filter";

                for (size_t l = 1; l < plan.levels.size(); ++l)
                {
                    const auto& level = plan.levels[l];
                    const auto& before = plan.levels[l - 1];
                    EXPECT_EQ (level.firstTap, before.firstTap + before.count * before.partitionSize);
                    EXPECT_GE (level.partitionSize, 2 * before.partitionSize);
                    EXPECT_EQ (level.partitionSize % head, 0);
                    EXPECT_EQ (level.partitionSize & (level.partitionSize - 1), 0) << "not a power of two";
                    EXPECT_GE (level.firstTap, 2 * level.partitionSize) << "its output would be due before its work is done";
                    EXPECT_LE (level.partitionSize, std::max (64 * head, 8192));
                }
            }
    }

    TEST (PartitionPlan, short_blocks_and_long_filters_get_growing_partitions)
    {
        // Uniform partitions of 32 for 4396 taps would take 138 spectral products per
        // path and sample block; growing ones take a fraction of that.
        const auto plan = planPartitions (32, 4396);
        EXPECT_GE (plan.levels.size(), 3u);

        // One partition as long as the filter is cheapest when the block is that long.
        EXPECT_EQ (planPartitions (1024, 1024).levels.size(), 1u);
    }
}
