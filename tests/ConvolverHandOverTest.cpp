// Filter sets handed to the convolver while blocks run. CI runs this under ThreadSanitizer
// as well.
#include "MatrixConvolver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    TEST (ThreadHandOver, filter_sets_arrive_while_blocks_run)
    {
        // Blocks of 32 and filters up to 1520 taps: engines with growing partitions are
        // built on the loader and run here.
        constexpr int blockSize = 32;
        MatrixConvolver convolver;
        convolver.prepare (48000.0, blockSize);
        std::atomic<bool> finished { false };
        std::atomic<bool> allFinite { true };

        std::thread audioThread ([&]
        {
            juce::AudioBuffer<float> in (8, blockSize), out (8, blockSize);
            juce::Random random (1);
            while (! finished)
            {
                for (int c = 0; c < 8; ++c)
                    for (int i = 0; i < blockSize; ++i)
                        in.setSample (c, i, random.nextFloat() - 0.5f);
                convolver.process (in.getArrayOfReadPointers(), 8, out.getArrayOfWritePointers(), blockSize);
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (out.getSample (0, i)))
                        allFinite = false;
            }
        });

        for (int load = 0; load < 12; ++load)
        {
            MatrixConvolver::FilterMatrix filters;
            for (auto& row : filters)
                for (auto& filter : row)
                {
                    filter.setSize (1, 200 + 120 * load);
                    filter.clear();
                    filter.setSample (0, load, 0.1f);
                }
            convolver.load (std::move (filters), load % 2 == 0 ? 48000.0 : 44100.0);
            std::this_thread::sleep_for (std::chrono::milliseconds (load % 3 == 0 ? 1 : 30));
        }

        finished = true;
        audioThread.join();
        EXPECT_TRUE (allFinite);
    }
}
