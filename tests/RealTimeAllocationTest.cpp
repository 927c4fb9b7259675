/*
 * Checks that audio-thread work allocates no heap memory. A scoped counter around processBlock, or
 * around a component's update and process calls, must read zero for steady decoding, changing
 * microphone settings, an unchanged rotation, every output format, a fully automated session with
 * filter-set switches, and convolver filter loads. The first test shows the counter does register
 * an allocation, so a zero elsewhere means something. Setup outside the counted scopes is not
 * measured: harnesses, buffers, filter matrices and settling.
 */
#include "AmbiVirtualMic.h"
#include "MatrixConvolver.h"
#include "SoundFieldRotation.h"
#include "VirtualMicrophonePair.h"
#include "ParameterIds.h"
#include "support/AllocationCounter.h"
#include "support/FilterSetFiles.h"
#include "support/ProcessorHarness.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace
{
    using testsupport::ScopedAllocationCount;

    /** Plays `capsules` through the processor once, in `block`; returns what the block
        allocated. */
    long allocationsOfOneBlock (testsupport::ProcessorHarness& harness, juce::AudioBuffer<float>& block,
                                const juce::AudioBuffer<float>& capsules)
    {
        // Clears first so channels the block has beyond the capsules stay zero. It copies
        // block.getNumSamples() samples, so capsules must be at least that long.
        block.clear();
        for (int c = 0; c < capsules.getNumChannels(); ++c)
            block.copyFrom (c, 0, capsules, c, 0, block.getNumSamples());
        // Built before the counter starts, so its construction is not counted.
        juce::MidiBuffer midi;

        ScopedAllocationCount count;
        harness.processor.processBlock (block, midi);
        return count.count();
    }

    TEST (RealTime, the_allocation_counter_sees_juce_containers_grow)
    {
        // Without this check, a counter that never counts would make every zero below pass.
        ScopedAllocationCount allocations;
        juce::Array<float> grown;
        grown.add (1.0f);
        EXPECT_GT (allocations.count(), 0);
    }

    TEST (RealTime, steady_decoding_allocates_nothing_in_either_decoded_mode)
    {
        for (const auto decodedPair : { DecodedPair::stereoPair, DecodedPair::midSide })
        {
            VirtualMicrophonePair pair;
            VirtualMicrophoneSettings settings;
            settings.pair = decodedPair;

            juce::AudioBuffer<float> ambisonic (9, 256), left (1, 256), right (1, 256);
            ambisonic.clear();

            // First-time setup, the reset and the settling second update all happen before
            // counting; the loop repeats update with unchanged settings.
            pair.update (settings);
            pair.reset();
            pair.update (settings); // mid-side settles its steering on the second update

            ScopedAllocationCount allocations;
            for (int block = 0; block < 50; ++block)
            {
                pair.update (settings);
                pair.process (ambisonic, left, right);
            }
            EXPECT_EQ (allocations.count(), 0) << "pair " << (int) decodedPair;
        }
    }

    TEST (RealTime, directivity_weighting_and_mid_side_changes_allocate_nothing)
    {
        VirtualMicrophonePair pair;
        VirtualMicrophoneSettings settings;
        settings.pair = DecodedPair::stereoPair;
        pair.update (settings);
        juce::AudioBuffer<float> ambisonic (9, 64), left (1, 64), right (1, 64);
        ambisonic.clear();

        // Every block changes the settings: pattern 0 to 0.875, type cycling 0 to 3, the pair
        // flipping between stereo and mid-side, and msPattern 0 to 1.75.
        ScopedAllocationCount allocations;
        for (int block = 0; block < 8; ++block)
        {
            settings.micPattern = (float) block / 8.0f;
            settings.micType = (float) (block % 4);
            settings.pair = block % 2 == 0 ? DecodedPair::stereoPair : DecodedPair::midSide;
            settings.msPattern = (float) block / 4.0f;
            pair.update (settings);
            pair.process (ambisonic, left, right);
        }
        EXPECT_EQ (allocations.count(), 0);
    }

    TEST (RealTime, an_unchanged_rotation_is_not_rebuilt)
    {
        SoundFieldRotation rotation;
        // The first update is outside the count. Each identical call after it must report no
        // rebuild and allocate nothing.
        rotation.update (10.0f, 5.0f, -3.0f, MicOrientation::invert);

        ScopedAllocationCount allocations;
        for (int block = 0; block < 50; ++block)
            EXPECT_FALSE (rotation.update (10.0f, 5.0f, -3.0f, MicOrientation::invert));
        EXPECT_EQ (allocations.count(), 0);
    }

    TEST (RealTime, steady_blocks_allocate_nothing_in_any_output_format)
    {
        for (const auto& outputSet : { juce::AudioChannelSet::ambisonic (2), juce::AudioChannelSet::stereo() })
            for (int output = 0; output < 6; ++output)
            {
                testsupport::ProcessorHarness harness (juce::AudioChannelSet::discreteChannels (8), outputSet);
                harness.set (ParameterIds::output, (float) output);
                harness.set (ParameterIds::highPass, 1.0f);
                harness.set (ParameterIds::activateR, 1.0f);
                harness.set (ParameterIds::trim, 3.0f);
                harness.settle();

                const auto capsules = testsupport::whiteNoise (8, testsupport::ProcessorHarness::blockSize, output, 0.1f);
                juce::AudioBuffer<float> block (harness.numBufferChannels(), testsupport::ProcessorHarness::blockSize);

                long allocations = 0;
                for (int i = 0; i < 20; ++i)
                    allocations += allocationsOfOneBlock (harness, block, capsules);
                EXPECT_EQ (allocations, 0) << "output " << output << " on " << outputSet.getDescription();
            }
    }

    TEST (RealTime, blocks_allocate_nothing_while_every_setting_is_automated_and_filter_sets_switch)
    {
        // The custom filter path is set before any block. Over 480 blocks the filter choice steps
        // every 40 blocks through 0, 1, 4, 2, 3, 5, so every choice is visited twice.
        const auto userFile = testsupport::writeFilterSet (2);
        testsupport::ProcessorHarness harness;
        harness.processor.setCustomFilterPath (userFile.getFullPathName());

        // Each setting as a host might automate it, as a function of the block number.
        using Automation = std::pair<const char*, std::function<float (int)>>;
        const Automation automations[] = {
            { ParameterIds::yaw,       [] (int b) { return (float) (b * 7 % 360 - 180); } },
            { ParameterIds::pitch,     [] (int b) { return (float) (b * 3 % 180 - 90); } },
            { ParameterIds::roll,      [] (int b) { return (float) (b * 5 % 360 - 180); } },
            { ParameterIds::highPass,  [] (int b) { return (float) (b / 3 % 2); } },
            { ParameterIds::hpCutoff,  [] (int b) { return (float) (b % 3); } },
            { ParameterIds::micWidth,  [] (int b) { return (float) (b * 11 % 360); } },
            { ParameterIds::micPattern, [] (int b) { return (float) (b % 5) / 4.0f; } },
            { ParameterIds::msBalance, [] (int b) { return (float) (b % 21 - 10) / 10.0f; } },
            { ParameterIds::msPattern, [] (int b) { return (float) (b % 9) / 4.0f; } },
            { ParameterIds::output,    [] (int b) { return (float) (b % 6); } },
            { ParameterIds::trim,      [] (int b) { return (float) (b % 13 - 6); } },
            { ParameterIds::filter,    [] (int b) { return (float) std::array { 0, 1, 4, 2, 3, 5 }[(size_t) (b / 40 % 6)]; } },
        };

        const auto capsules = testsupport::whiteNoise (8, testsupport::ProcessorHarness::blockSize, 3, 0.1f);
        juce::AudioBuffer<float> block (harness.numBufferChannels(), testsupport::ProcessorHarness::blockSize);
        long allocations = 0;
        for (int b = 0; b < 480; ++b)
        {
            for (const auto& [id, value] : automations)
                harness.set (id, value (b));
            allocations += allocationsOfOneBlock (harness, block, capsules);
            // The sleep is outside the counter, so whatever runs meanwhile is not counted.
            std::this_thread::sleep_for (std::chrono::milliseconds (2)); // time for the loader
        }
        EXPECT_EQ (allocations, 0);
        userFile.deleteFile();
    }

    TEST (RealTime, taking_in_new_filters_allocates_nothing_on_the_audio_thread)
    {
        MatrixConvolver convolver;
        // Blocks of 32: the filters run in partitions that grow along them.
        constexpr int blockSize = 32;
        convolver.prepare (48000.0, blockSize);
        juce::AudioBuffer<float> in (8, blockSize), out (8, blockSize);
        in.clear();

        for (int load = 0; load < 3; ++load)
        {
            // Filters are built outside the count. Every filter is 1024 taps with a single 0.5 tap
            // at index load, so each load gives a different delay.
            MatrixConvolver::FilterMatrix filters;
            for (auto& row : filters)
                for (auto& filter : row)
                {
                    filter.setSize (1, 1024);
                    filter.clear();
                    filter.setSample (0, load, 0.5f);
                }
            convolver.load (std::move (filters), 48000.0);

            long allocations = 0;
            // Runs at least 20 blocks, then continues until the convolver reports settled, up to
            // 2500 blocks. Only the process call is counted, and the sleep between blocks leaves
            // time for the new filters to be taken in.
            for (int block = 0; block < 2500 && (block < 20 || ! convolver.isSettled()); ++block)
            {
                {
                    ScopedAllocationCount count;
                    convolver.process (in.getArrayOfReadPointers(), 8, out.getArrayOfWritePointers(), blockSize);
                    allocations += count.count();
                }
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
            EXPECT_EQ (allocations, 0) << "load " << load;
        }
    }
}
