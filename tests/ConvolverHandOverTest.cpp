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
        MatrixConvolver convolver;
        convolver.prepare (48000.0, 128);
        std::atomic<bool> finished { false };
        std::atomic<bool> allFinite { true };

        std::thread audioThread ([&]
        {
            juce::AudioBuffer<float> in (8, 128), out (8, 128);
            juce::Random random (1);
            while (! finished)
            {
                for (int c = 0; c < 8; ++c)
                    for (int i = 0; i < 128; ++i)
                        in.setSample (c, i, random.nextFloat() - 0.5f);
                convolver.process (in.getArrayOfReadPointers(), 8, out.getArrayOfWritePointers(), 128);
                for (int i = 0; i < 128; ++i)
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
                    filter.setSize (1, 200 + 50 * load);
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
