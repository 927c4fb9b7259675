/*
 * Checks that the processor's directivity patterns, sampled for plotting, follow the output
 * settings. The default virtual microphone must be two cardioids at plus and minus 45 degrees, and
 * mid-side settings must appear after the next update.
 */
#include "PluginProcessor.h"
#include "ParameterIds.h"
#include "support/DirectionRotations.h"
#include "support/ProcessorDriving.h"

#include <gtest/gtest.h>

namespace
{
    using testsupport::degree;
    using testsupport::setParameter;

    // Samples every 15th plot point and treats index r as r degrees, so it assumes one point per
    // degree; the tolerance is 2e-4.
    void expectPattern (const DirectivityPatterns::Pattern& pattern, const std::function<double (double)>& expected, const char* what)
    {
        for (int r = 0; r < DirectivityPatterns::numPlotPoints; r += 15)
            EXPECT_NEAR (pattern[(size_t) r], expected (r * degree), 2e-4) << what << " at " << r << " degrees";
    }

    TEST (ProcessorDecoderSettings, the_default_virtual_microphone_is_a_pair_of_cardioids_at_45_degrees)
    {
        TessaroAudioProcessor processor;
        setParameter (processor, ParameterIds::output, parameterValueOf (OutputFormat::virtualMicrophone));
        processor.prepareToPlay (48000.0, 256);
        processor.updateDirectivityPatterns();

        const auto& patterns = processor.getDirectivityPatterns();
        expectPattern (patterns.left(),  [] (double a) { return (1 + std::cos (a - 45 * degree)) / 2; }, "left");
        expectPattern (patterns.right(), [] (double a) { return (1 + std::cos (a + 45 * degree)) / 2; }, "right");
    }

    TEST (ProcessorDecoderSettings, parameter_changes_reach_the_microphones_at_the_next_update)
    {
        TessaroAudioProcessor processor;
        processor.prepareToPlay (48000.0, 256);

        setParameter (processor, ParameterIds::output, parameterValueOf (OutputFormat::midSide));
        setParameter (processor, ParameterIds::msPattern, 2.0f);
        // The order is: pull the parameters in, reset, then rebuild the patterns.
        processor.updateParameters();
        processor.reset();
        processor.updateDirectivityPatterns();

        const auto& patterns = processor.getDirectivityPatterns();
        // msPattern 2 makes mid a squared cardioid, which is 0.25 at 90 degrees, and side a figure
        // eight, sin a.
        expectPattern (patterns.left(),  [] (double a) { return std::pow (1 + std::cos (a), 2) / 4; }, "mid");
        expectPattern (patterns.right(), [] (double a) { return std::sin (a); }, "side");
    }
}
