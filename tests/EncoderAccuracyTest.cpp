// The built-in "Type 1" design at 48 kHz holds the accuracy the README publishes.
#include "EncoderAccuracy.h"
#include "EncoderDesign.h"

#include <gtest/gtest.h>

namespace
{
    using namespace acoustics;

    // The set is designed and measured once, on the first call, inside a function-local static,
    // and both tests read that one result; C++ makes the first initialisation thread-safe.
    const EncoderAccuracy& type1At48k()
    {
        static const auto accuracy = measureEncoder (EncoderDesign::designFilterSet (FilterType::type1, 48000, 1024), 48000);
        return accuracy;
    }

    TEST (EncoderAccuracy, type_1_encodes_each_order_faithfully_below_spatial_aliasing)
    {
        // Orders 0 and 1 are held up to aliasingFrequencyHz (2), while the direction error is held
        // only up to aliasingFrequencyHz (1).
        const auto alias1 = ArrayModel::aliasingFrequencyHz (1), alias2 = ArrayModel::aliasingFrequencyHz (2);

        for (const auto& band : type1At48k().bands)
        {
            const auto f = band.frequencyHz;
            SCOPED_TRACE (testing::Message() << f << " Hz");

            if (f >= 100.0 && f <= alias2)
            {
                for (int order : { 0, 1 })
                {
                    EXPECT_GE (band.correlation[order], 0.95) << "order " << order;
                    EXPECT_LE (std::abs (band.levelDifferenceDb[order]), 1.0) << "order " << order;
                }
            }

            // Order 2 is held over narrower fixed windows: correlation from 500 to 4000 Hz, and
            // level within 1 dB only from 1250 to 2600 Hz. A band outside every window checks
            // nothing.
            if (f >= 500.0 && f <= 4000.0)
            {
                EXPECT_GE (band.correlation[2], 0.95);
            }

            if (f >= 1250.0 && f <= 2600.0)
            {
                EXPECT_LE (std::abs (band.levelDifferenceDb[2]), 1.0);
            }

            if (f <= alias1)
            {
                EXPECT_LE (band.maxDirectionErrorDegrees, 3.0);
            }
        }
    }

    TEST (EncoderAccuracy, the_filters_are_late_by_their_modelling_delay_only)
    {
        // 5e-6 s is about a quarter of a sample at 48 kHz, where one sample lasts 1/48000 s, about
        // 20.8 µs.
        EXPECT_NEAR (type1At48k().alignedDelaySeconds, EncoderDesign::modellingDelaySeconds, 5e-6);
    }
}
