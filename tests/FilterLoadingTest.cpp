// When the processor loads compensation filters, and what it does when it cannot.
#include "PluginProcessor.h"
#include "ParameterIds.h"
#include "support/FilterSetFiles.h"
#include "support/ProcessorDriving.h"

#include <gtest/gtest.h>

namespace
{
    using testsupport::writeFilterSet;

    // The fixture sets the rate and a 256-sample block, prepares the processor, and plays until
    // filter loading settles, so each test starts with the first load finished.
    struct PreparedProcessor
    {
        explicit PreparedProcessor (double rate)
        {
            processor.setRateAndBufferSizeDetails (rate, 256);
            processor.prepareToPlay (rate, 256);
            waitForFilters();
        }

        // This plays 256-sample blocks until the load is no longer pending and returns the state
        // it ends in.
        FilterLoadState waitForFilters() { return testsupport::playUntilFiltersSettle (processor, 256); }
        // The filter parameter takes a choice index. These tests use 4 for "Previous Custom
        // Filter" and 5 for "Custom".
        void setFilter (float index) { testsupport::setParameter (processor, ParameterIds::filter, index); }
        float filter() const { return testsupport::parameterValue (processor, ParameterIds::filter); }

        TessaroAudioProcessor processor;
    };

    TEST (FilterLoading, the_first_preparation_puts_the_default_set_in_force)
    {
        PreparedProcessor p (48000.0);
        EXPECT_EQ (p.processor.getCompensationFilterState(), FilterLoadState::inForce);
    }

    // 32000 Hz has no built-in set (resourceFor returns -1 for it), so the default load fails and
    // only a user file can be put in force.
    TEST (FilterLoading, at_a_rate_without_a_built_in_set_a_user_file_loads_and_becomes_the_previous_custom_filter)
    {
        PreparedProcessor p (32000.0);
        EXPECT_EQ (p.processor.getCompensationFilterState(), FilterLoadState::failed);
        EXPECT_TRUE (p.processor.getCompensationFilterProblem().startsWith ("no built-in filter set for 32000 Hz"));

        const auto file = writeFilterSet (1);
        p.processor.setCustomFilterPath (file.getFullPathName());
        p.setFilter (5); // "Custom"
        EXPECT_EQ (p.waitForFilters(), FilterLoadState::inForce);

        // After a successful custom load, the choice moves from 5 to 4 and the path is stored in
        // the state property "customFiltMat".
        EXPECT_EQ (p.filter(), 4.0f); // now "Previous Custom Filter"
        EXPECT_EQ (p.processor.parameters.state.getProperty ("customFiltMat").toString(), file.getFullPathName());
        file.deleteFile();
    }

    TEST (FilterLoading, a_user_file_that_cannot_be_used_leaves_the_choice_as_the_user_left_it_and_says_why)
    {
        // The four cases are: a set with 63 channels instead of 64, a 64-channel set holding NaN,
        // an absolute path that does not exist, and a relative path. A relative path is reported
        // as if no file had been chosen.
        const auto wrongCount = writeFilterSet (1, 63);
        const auto withNaN = writeFilterSet (1, 64, std::numeric_limits<float>::quiet_NaN());
        const std::pair<juce::String, juce::String> cases[] = {
            { wrongCount.getFullPathName(), "has 63 channels" },
            { withNaN.getFullPathName(), "holds a tap that is not a number" },
            { "/nonexistent/set.wav", "does not exist" },
            { "relative/set.wav", "no filter file has been chosen" },
        };
        for (const auto& [path, problem] : cases)
        {
            // Each case gets a fresh processor, so one failure cannot leave state behind for the
            // next.
            PreparedProcessor p (48000.0);
            p.processor.setCustomFilterPath (path);
            p.setFilter (5);
            EXPECT_EQ (p.waitForFilters(), FilterLoadState::failed) << path;
            EXPECT_TRUE (p.processor.getCompensationFilterProblem().contains (problem)) << p.processor.getCompensationFilterProblem();
            // On failure the choice stays at 5; it does not move to 4 as it does after a
            // successful load.
            EXPECT_EQ (p.filter(), 5.0f) << path;
        }
        wrongCount.deleteFile();
        withNaN.deleteFile();
    }

    TEST (FilterLoading, preparing_again_retries_a_file_that_failed_before)
    {
        // The file is deleted first, so a copy left over from an earlier run cannot make the first
        // load succeed.
        const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("corvane-arrives-later.wav");
        file.deleteFile();

        PreparedProcessor p (48000.0);
        p.processor.setCustomFilterPath (file.getFullPathName());
        p.setFilter (4);
        ASSERT_EQ (p.waitForFilters(), FilterLoadState::failed);

        // The file appears (a drive mounted, a download finished); the host prepares again
        // at the same rate, as it does when playback restarts.
        writeFilterSet (1).moveFileTo (file);
        // Preparing again at the same rate is enough to start a new load of the path that failed.
        p.processor.prepareToPlay (48000.0, 256);
        EXPECT_EQ (p.waitForFilters(), FilterLoadState::inForce) << p.processor.getCompensationFilterProblem();
        file.deleteFile();
    }

    // The state is saved while the first file is in force. Because the choice is already 4,
    // changing the path loads the second file without touching the parameter.
    TEST (FilterLoading, restoring_a_state_that_names_another_file_puts_that_file_in_force)
    {
        const auto first = writeFilterSet (1), second = writeFilterSet (2);

        PreparedProcessor p (48000.0);
        p.processor.setCustomFilterPath (first.getFullPathName());
        p.setFilter (4);
        ASSERT_EQ (p.waitForFilters(), FilterLoadState::inForce);

        juce::MemoryBlock state;
        p.processor.getStateInformation (state);
        p.processor.setCustomFilterPath (second.getFullPathName());
        ASSERT_EQ (p.waitForFilters(), FilterLoadState::inForce);
        // delayInForce shows which file is loaded: a set written with writeFilterSet (n) reports a
        // delay of n here.
        ASSERT_EQ (testsupport::delayInForce (p.processor), 2);

        p.processor.setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_EQ (p.waitForFilters(), FilterLoadState::inForce);
        EXPECT_EQ (testsupport::delayInForce (p.processor), 1);

        first.deleteFile();
        second.deleteFile();
    }

    // The value -1 means prepareToPlay is never called, and 0 means it is called with a zero rate.
    // In both cases the nonzero samples at index 3 of the eight input channels must come out as an
    // all-zero buffer.
    TEST (FilterLoading, a_block_before_a_real_preparation_is_silence_and_returns)
    {
        for (const auto preparedRate : { -1.0, 0.0 }) // never prepared; prepared without a rate
        {
            TessaroAudioProcessor processor;
            if (preparedRate >= 0.0)
                processor.prepareToPlay (preparedRate, 64);

            juce::AudioBuffer<float> buffer (9, 64);
            for (int c = 0; c < 8; ++c)
                buffer.setSample (c, 3, 0.5f);
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
            EXPECT_EQ (buffer.getMagnitude (0, buffer.getNumSamples()), 0.0f) << preparedRate;
        }
    }
}
