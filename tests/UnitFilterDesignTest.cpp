// A unit's own set: for a perfect unit it is the built-in set.
#include "EncoderAccuracy.h"
#include "UnitFilterDesign.h"

#include <gtest/gtest.h>

namespace
{
    using namespace acoustics;

    // Designing for CapsuleArray::ideal() must reproduce, within measurement tolerance, what the
    // built-in design gives for the same type, rate and length argument.
    TEST (UnitFilterDesign, a_perfect_unit_gets_a_set_that_measures_as_the_built_in_one)
    {
        const auto builtIn = measureEncoder (EncoderDesign::designFilterSet (FilterType::type1, 48000, 1024), 48000);
        const auto own = measureEncoder (designUnitFilterSet (CapsuleArray::ideal(), FilterType::type1, 48000, 1024), 48000);

        // Per band, correlation and level difference for orders 0 to 2 must agree within 0.01 and
        // 0.1 dB, and the worst direction error within 0.2 degrees.
        ASSERT_EQ (own.bands.size(), builtIn.bands.size());
        // 2e-6 s is about a tenth of a sample at 48000 Hz.
        EXPECT_NEAR (own.alignedDelaySeconds, builtIn.alignedDelaySeconds, 2e-6);
        for (size_t b = 0; b < own.bands.size(); ++b)
        {
            SCOPED_TRACE (testing::Message() << builtIn.bands[b].frequencyHz << " Hz");
            for (int order = 0; order < 3; ++order)
            {
                EXPECT_NEAR (own.bands[b].correlation[order], builtIn.bands[b].correlation[order], 0.01);
                EXPECT_NEAR (own.bands[b].levelDifferenceDb[order], builtIn.bands[b].levelDifferenceDb[order], 0.1);
            }
            EXPECT_NEAR (own.bands[b].maxDirectionErrorDegrees, builtIn.bands[b].maxDirectionErrorDegrees, 0.2);
        }
    }
}
