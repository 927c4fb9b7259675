/*
 * Tests isConverterLayoutSupported against a table of bus layouts and then against one host habit.
 * layoutCases pairs each of five capsule input sets with each of three converter outputs as
 * accepted, and adds layouts that must be refused: wrong output types, wrong channel counts or
 * types, and missing or disabled buses. makeLayout turns each case into a BusesLayout, and the
 * parameterised test compares the rule's verdict with the case's flag. The second test passes
 * HostLayoutHabit::keepsItsFirstChannelCounts and expects nine positional channels in and out to
 * pass as well, while any eight-channel input or trimmed output is still refused.
 */
#include "BusLayoutRule.h"

#include <gtest/gtest.h>

namespace
{
    using Set = juce::AudioChannelSet;

    // One row of the table: the buses on each side in bus order, and the verdict expected; the
    // description also names the test and labels its failure message.
    struct LayoutCase
    {
        std::string description;
        std::vector<Set> inputs, outputs;
        bool supported;
    };

    // GoogleTest finds this overload by argument-dependent lookup in the same namespace and uses
    // it to print a parameter, so failures show the description rather than the struct's raw
    // bytes.
    void PrintTo (const LayoutCase& value, std::ostream* os) { *os << value.description; }

    // Buses are added in the order listed, so the first set on each side becomes the main bus; an
    // empty vector leaves that side with no bus at all.
    juce::AudioProcessor::BusesLayout makeLayout (const LayoutCase& c)
    {
        juce::AudioProcessor::BusesLayout layout;
        for (auto& set : c.inputs)  layout.inputBuses.add (set);
        for (auto& set : c.outputs) layout.outputBuses.add (set);
        return layout;
    }

    std::vector<LayoutCase> layoutCases()
    {
        std::vector<LayoutCase> cases;

        // Four of these sets have eight channels and ambisonic 2 has nine; the outputs have four,
        // nine and two channels, so five inputs times three outputs gives the fifteen accepted
        // pairs.
        const std::pair<const char*, Set> capsuleInputs[] = {
            { "8 discrete", Set::discreteChannels (8) }, { "7.1", Set::create7point1() },
            { "7.1 SDDS", Set::create7point1SDDS() },   { "octagonal", Set::octagonal() },
            { "ambisonic 2", Set::ambisonic (2) },
        };
        const std::pair<const char*, Set> converterOutputs[] = {
            { "ambisonic 1", Set::ambisonic (1) }, { "ambisonic 2", Set::ambisonic (2) }, { "stereo", Set::stereo() },
        };

        // All fifteen supported pairs.
        for (auto& [inName, in] : capsuleInputs)
            for (auto& [outName, out] : converterOutputs)
                cases.push_back ({ std::string (inName) + " -> " + outName, { in }, { out }, true });

        // Takes the sets by value and moves them into the new case, which is always marked as
        // refused.
        const auto rejected = [&cases] (const char* d, std::vector<Set> in, std::vector<Set> out)
        { cases.push_back ({ d, std::move (in), std::move (out), false }); };

        // A valid capsule input is still refused when the output is not one of the three converter
        // outputs.
        rejected ("8 discrete -> 5.1",          { Set::discreteChannels (8) }, { Set::create5point1() });
        // Seven channels in: fewer than any accepted input.
        rejected ("7.0 -> stereo",              { Set::create7point0() },      { Set::stereo() });
        rejected ("7.0 SDDS -> stereo",         { Set::create7point0SDDS() },  { Set::stereo() });
        rejected ("5.1.2 -> stereo",            { Set::create5point1point2() }, { Set::stereo() }); // eight channels, other types
        // Nine discrete channels have ambisonic 2's count but are refused, so the rule looks at
        // channel types as well as counts.
        rejected ("9 discrete -> ambisonic 2",  { Set::discreteChannels (9) }, { Set::ambisonic (2) });
        // Only order 2 is accepted as an ambisonic input; orders 1 and 3 are refused even with an
        // accepted output.
        rejected ("ambisonic 1 -> ambisonic 2", { Set::ambisonic (1) },       { Set::ambisonic (2) });
        rejected ("ambisonic 3 -> ambisonic 2", { Set::ambisonic (3) },       { Set::ambisonic (2) });
        rejected ("octagonal -> ambisonic 3",   { Set::octagonal() },         { Set::ambisonic (3) });
        rejected ("octagonal -> mono",          { Set::octagonal() },         { Set::mono() });
        // An empty input vector means the layout has no main input bus, which must be refused
        // rather than read out of range.
        rejected ("no input bus",               {},                           { Set::stereo() });
        rejected ("no output bus",              { Set::octagonal() },         {});
        rejected ("disabled input bus",         { Set::disabled() },          { Set::stereo() });

        // Only the main buses count: anything after them is not examined.
        cases.push_back ({ "extra buses after the main ones", { Set::octagonal(), Set::mono() },
                           { Set::stereo(), Set::create5point1() }, true });
        return cases;
    }

    class BusLayoutRule : public testing::TestWithParam<LayoutCase> {};

    TEST_P (BusLayoutRule, accepts_exactly_the_capsule_inputs_and_converter_outputs)
    {
        // GetParam returns the LayoutCase of the current instantiation; streaming the description
        // labels any mismatch.
        EXPECT_EQ (isConverterLayoutSupported (makeLayout (GetParam())), GetParam().supported)
            << GetParam().description;
    }

    INSTANTIATE_TEST_SUITE_P (Layouts, BusLayoutRule, testing::ValuesIn (layoutCases()),
                              [] (const testing::TestParamInfo<LayoutCase>& testInfo)
                              {
                                  // Test names may hold only letters, digits and underscores, so
                                  // the dots, dashes and arrows are dropped and spaces become
                                  // underscores; the index keeps names unique. For example "7.1 ->
                                  // stereo" at index 5 becomes "71__stereo_5".
                                  auto name = juce::String (testInfo.param.description.c_str())
                                                  .retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ")
                                                  .replaceCharacter (' ', '_');
                                  return name.toStdString() + "_" + std::to_string (testInfo.index);
                              });
}

namespace
{
    // The layouts Ardour's VST3 hosting proposes (speaker positions by channel count), and
    // whether the converter takes them from a host that keeps its first channel counts.
    TEST (BusLayoutRule, with_a_host_that_keeps_its_first_channel_counts_takes_nine_and_nine_under_any_labels)
    {
        using T = juce::AudioChannelSet::ChannelType;
        // Nine positional channels: the count of ambisonic 2 but with speaker types; four below
        // has ambisonic 1's count, likewise positional.
        const auto nine = Set::channelSetWithChannels ({ T::left, T::right, T::centre, T::LFE, T::leftSurround, T::rightSurround,
                                                         T::leftCentre, T::rightCentre, T::centreSurround });
        const auto four = Set::channelSetWithChannels ({ T::left, T::right, T::centre, T::LFE });

        struct Case { const char* description; Set in, out; bool taken; };
        // Only the two cases with nine channels on each side are expected to be taken;
        // eight-channel inputs and outputs of four, two or none are refused.
        const Case cases[] = {
            { "9 positional -> 9 positional (a nine-channel track)", nine, nine, true },
            { "ambisonic 2 -> ambisonic 2 (its own)", Set::ambisonic (2), Set::ambisonic (2), true },
            { "8 positional -> 9 positional (an eight-channel track)", Set::create7point1SDDS(), nine, false },
            { "8 positional -> ambisonic 2", Set::create7point1SDDS(), Set::ambisonic (2), false },
            { "9 positional -> 4 positional (outputs trimmed to four)", nine, four, false },
            { "9 positional -> stereo (outputs trimmed to two)", nine, Set::stereo(), false },
            { "9 positional -> no output", nine, Set::disabled(), false },
        };
        for (const auto& c : cases)
        {
            // A fresh layout for each case, so buses from earlier cases do not pile up behind the
            // main ones.
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (c.in);
            layout.outputBuses.add (c.out);
            // The same rule as above, now told the host's habit through the second argument.
            EXPECT_EQ (isConverterLayoutSupported (layout, HostLayoutHabit::keepsItsFirstChannelCounts), c.taken) << c.description;
        }
    }
}
