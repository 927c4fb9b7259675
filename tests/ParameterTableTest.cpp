/*
 * Pins the processor's host-visible parameters to the hand-written table below. One test checks
 * the count and the ID at each position. A value-parameterised suite, with one instance per row,
 * checks that row's name, label, range, step, skew, default and concrete JUCE class, and for
 * choice rows the choice strings. The suite's size and test names come from the table, so adding a
 * row adds a test named after its id.
 */
#include "PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
    // Decides which JUCE parameter class a row must be, and whether its choice strings are
    // compared.
    enum class Kind { real, choice, boolean };

    // One table row. minimum, maximum and step are the normalisable range's start, end and
    // interval. defaultValue is in plain units, and for a choice row it is the index into choices:
    // micType's 3.0 selects "Figure 8".
    struct ExpectedParameter
    {
        const char* id;
        // Compared against getName (100), so a name longer than 100 characters would come back
        // shortened and fail.
        const char* name;
        Kind kind;
        float minimum, maximum, step, defaultValue;
        const char* label;
        // Must match AudioParameterChoice::choices element by element and in order; non-choice
        // rows leave it empty.
        std::vector<const char*> choices;
    };

    // The host-visible parameter table, in host order. Saved states and automation rely on
    // every entry, so this is spelled out rather than derived.
    const std::vector<ExpectedParameter> expectedParameters {
        { "trim",        "Trim",               Kind::real,    -20.0f,  20.0f, 0.1f,  0.0f, "dB",  {} },
        { "yaw",         "Rotation",           Kind::real,   -180.0f, 180.0f, 0.1f,  0.0f, "deg", {} },
        { "pitch",       "Tilt (Pitch)",       Kind::real,    -45.0f,  45.0f, 0.1f,  0.0f, "deg", {} },
        { "roll",        "Roll",               Kind::real,    -45.0f,  45.0f, 0.1f,  0.0f, "deg", {} },
        { "orientation", "Mic Orientation",    Kind::choice,    0.0f,   2.0f, 1.0f,  0.0f, "",    { "Upright", "Invert", "End Fire" } },
        { "output",      "Output",             Kind::choice,    0.0f,   5.0f, 1.0f,  0.0f, "",
          { "ambiX 2nd Order", "ambiX 1st Order", "FuMa 2nd Order", "FuMa 1st Order", "Virtual Microphone", "Mid-Side" } },
        { "filter",      "Filter",             Kind::choice,    0.0f,   5.0f, 1.0f,  0.0f, "",
          { "Type 1", "Type 2", "Type 1 LN", "Type 2 LN", "Previous Custom Filter", "Custom" } },
        { "highPass",    "High Pass Active",   Kind::boolean,   0.0f,   1.0f, 1.0f,  0.0f, "",    {} },
        { "activateR",   "Activate R Channel", Kind::boolean,   0.0f,   1.0f, 1.0f,  0.0f, "",    {} },
        { "micWidth",    "Mic Width",          Kind::real,      0.0f, 180.0f, 0.5f, 90.0f, "deg", {} },
        { "micPattern",  "Mic Pattern",        Kind::real,      0.0f,   1.0f, 0.01f, 0.5f, "",    {} },
        { "micType",     "Mic Type",           Kind::choice,    0.0f,   3.0f, 1.0f,  3.0f, "",    { "Basic", "Max rE", "In-Phase", "Figure 8" } },
        { "hpCutoff",    "High Pass Cut-off",  Kind::choice,    0.0f,   2.0f, 1.0f,  0.0f, "",    { "80 Hz", "120 Hz", "160 Hz" } },
        { "msPattern",   "Mid-Side Pattern",   Kind::real,      0.0f,   2.0f, 0.01f, 1.0f, "",    {} },
        { "msBalance",   "Mid-Side Balance",   Kind::real,     -1.0f,   1.0f, 0.01f, 0.0f, "",    {} },
        { "msOutput",    "Mid-Side Output",    Kind::choice,    0.0f,   1.0f, 1.0f,  0.0f, "",    { "Stereo", "M-S" } },
    };

    // gtest builds a fresh fixture for every instance, so each row is checked on its own newly
    // constructed processor; GetParam() is the row index.
    class ParameterTable : public testing::TestWithParam<size_t>
    {
    protected:
        TessaroAudioProcessor processor;
    };

    // Position matters: entry i of getParameters() is compared with row i. The size is asserted
    // first so the loop never indexes past either list.
    TEST (ParameterSet, has_exactly_the_sixteen_parameters_in_host_order)
    {
        TessaroAudioProcessor processor;
        const auto& parameters = processor.getParameters();
        ASSERT_EQ ((size_t) parameters.size(), expectedParameters.size());

        for (size_t i = 0; i < expectedParameters.size(); ++i)
        {
            // getParameters() hands out base-class pointers, and only ranged parameters carry an
            // ID. A failed cast stops the test with ASSERT rather than dereferencing null.
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) i]);
            ASSERT_NE (ranged, nullptr);
            EXPECT_EQ (ranged->getParameterID(), expectedParameters[i].id) << "position " << i;
        }
    }

    TEST_P (ParameterTable, matches_its_row)
    {
        const auto& expected = expectedParameters[GetParam()];
        SCOPED_TRACE (expected.id);

        // Looks the parameter up by ID through the processor's parameter state. ASSERT ends the
        // test on null so nothing below dereferences it.
        auto* parameter = processor.parameters.getParameter (expected.id);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getName (100), expected.name);
        EXPECT_EQ (parameter->getLabel(), expected.label);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);

        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, expected.minimum);
        EXPECT_FLOAT_EQ (range.end, expected.maximum);
        EXPECT_FLOAT_EQ (range.interval, expected.step);
        // A skew of 1 keeps the mapping between normalised and plain values linear.
        EXPECT_FLOAT_EQ (range.skew, 1.0f);
        // getDefaultValue() is normalised, so it is mapped back to plain units before comparing.
        // The next line also requires the raw atomic value the processor reads to start at that
        // default.
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), expected.defaultValue);
        EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue (expected.id)->load(), expected.defaultValue);

        switch (expected.kind)
        {
            case Kind::choice:
            {
                auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter);
                ASSERT_NE (choice, nullptr);
                // The size is asserted first so the element loop stays inside both containers.
                ASSERT_EQ ((size_t) choice->choices.size(), expected.choices.size());
                for (size_t i = 0; i < expected.choices.size(); ++i)
                    EXPECT_EQ (choice->choices[(int) i], expected.choices[i]);
                // The framework's own text: the choice string itself.
                EXPECT_EQ (choice->getCurrentValueAsText(), expected.choices[(size_t) expected.defaultValue]);
                break;
            }
            // Boolean and real rows only need the right class; their ranges were already checked
            // above.
            case Kind::boolean:
                EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (parameter), nullptr);
                break;
            case Kind::real:
                EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (parameter), nullptr);
                break;
        }
    }

    // Range is half-open, so it yields one instance for each index from 0 to size minus one.
    // Instances are named by id, so ids must be unique and usable as gtest test names.
    INSTANTIATE_TEST_SUITE_P (EveryParameter, ParameterTable,
                              testing::Range<size_t> (0, expectedParameters.size()),
                              [] (const testing::TestParamInfo<size_t>& testInfo)
                              { return std::string (expectedParameters[testInfo.param].id); });
}
