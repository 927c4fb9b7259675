/*
 * Checks how VirtualMicrophoneSettings shape the two decoded microphones. It reads the polar
 * patterns the display draws and compares them with closed-form formulas of azimuth. The fixture
 * pushes settings through the pair (update, then reset), then redraws the display from that pair
 * with the mid and side gains. In mid-side mode the stereo width and type must leave both
 * microphones' weights exactly as they were. They take effect again only once the stereo pair is
 * back.
 */
#include "DirectivityPatterns.h"
#include "support/DirectionRotations.h"

#include <gtest/gtest.h>

namespace
{
    using namespace testsupport;

    /** A microphone's response, as the display shows it, checked against a formula of the
        azimuth (radians) at every tenth degree. */
    void expectPattern (const DirectivityPatterns::Pattern& pattern, const std::function<double (double)>& expected, const char* what)
    {
        // r serves both as the plot index and as the angle in degrees, so point r is compared with
        // the formula at r degrees: 0, 10, 20 and so on.
        for (int r = 0; r < DirectivityPatterns::numPlotPoints; r += 10)
            EXPECT_NEAR (pattern[(size_t) r], expected (r * degree), 2e-4) << what << " at " << r << " degrees";
    }

    // Default settings except for the pair choice, so each test starts from the defaults and
    // changes only what it checks.
    VirtualMicrophoneSettings stereoPair() { VirtualMicrophoneSettings s; s.pair = DecodedPair::stereoPair; return s; }
    VirtualMicrophoneSettings midSide()    { VirtualMicrophoneSettings s; s.pair = DecodedPair::midSide; return s; }

    struct Fixture : testing::Test
    {
        // The gains reach only the display; the last test shows they change it only in mid-side
        // mode.
        void apply (const VirtualMicrophoneSettings& settings, float midGain = 1.0f, float sideGain = 1.0f)
        {
            pair.update (settings);
            pair.reset();
            display.update (pair, midGain, sideGain);
        }

        VirtualMicrophonePair pair;
        DirectivityPatterns display;
    };

    using VirtualMicrophoneSelection = Fixture;

    TEST_F (VirtualMicrophoneSelection, the_defaults_give_two_cardioids_at_plus_and_minus_45_degrees)
    {
        apply (stereoPair());
        // Positive azimuth is to the left, so the left cardioid peaks at +45 degrees: (1 + cos(a −
        // 45°)) / 2.
        expectPattern (display.left(),  [] (double a) { return (1 + std::cos (a - 45 * degree)) / 2; }, "left");
        expectPattern (display.right(), [] (double a) { return (1 + std::cos (a + 45 * degree)) / 2; }, "right");
    }

    TEST_F (VirtualMicrophoneSelection, width_pattern_and_type_shape_the_stereo_pair)
    {
        auto settings = stereoPair();
        settings.micWidthDegrees = 180;
        settings.micPattern = 1;
        // Width 180 puts each microphone at ±90 degrees, and pattern 1 makes them dipoles. cos(a −
        // 90°) = sin a for the left and cos(a + 90°) = −sin a for the right.
        apply (settings); // two dipoles at +-90
        expectPattern (display.left(),  [] (double a) { return std::sin (a); }, "left dipole");
        expectPattern (display.right(), [] (double a) { return -std::sin (a); }, "right dipole");

        // Width 0 points both microphones straight ahead. With the "Basic" type, pattern 0.5 gives
        // 0.25 + 0.75·cos a, the formula below.
        settings.micWidthDegrees = 0;
        settings.micType = 0; // "Basic"
        settings.micPattern = 0.5f;
        apply (settings);
        const auto hypercardioid = [] (double a) { return (1 + 3 * std::cos (a)) / 4; };
        expectPattern (display.left(), hypercardioid, "left hypercardioid");
        expectPattern (display.right(), hypercardioid, "right hypercardioid");

        settings.micPattern = 0;
        apply (settings);
        expectPattern (display.left(), [] (double) { return 1.0; }, "omni");
        // With width 0 and an omni pattern both microphones must have identical weights, not just
        // equal plots.
        EXPECT_EQ (pair.left().getWeights(), pair.right().getWeights());
    }

    TEST_F (VirtualMicrophoneSelection, mid_side_makes_an_in_phase_mid_and_a_dipole_side_within_one_update)
    {
        auto settings = stereoPair();
        // Any stereo type is set before switching, to show that mid-side ignores it.
        settings.micType = 1;
        apply (settings);

        settings.pair = DecodedPair::midSide;
        settings.msPattern = 1; // in-phase first order: a cardioid
        apply (settings);
        EXPECT_TRUE (pair.isMidSideMode());
        expectPattern (display.left(),  [] (double a) { return (1 + std::cos (a)) / 2; }, "mid");
        // The side is a dipole facing +90 degrees, so it reads sin a regardless of msPattern.
        expectPattern (display.right(), [] (double a) { return std::sin (a); }, "side");

        settings.msPattern = 0;
        apply (settings);
        expectPattern (display.left(), [] (double) { return 1.0; }, "omni mid");

        settings.msPattern = 2; // in-phase second order: (1 + cos)^2 / 4
        apply (settings);
        expectPattern (display.left(), [] (double a) { return std::pow (1 + std::cos (a), 2) / 4; }, "second-order mid");
    }

    TEST_F (VirtualMicrophoneSelection, in_mid_side_an_automated_width_or_type_bends_neither_microphone_until_the_pair_returns)
    {
        auto settings = midSide();
        apply (settings);
        // Snapshots of both weight sets; every later apply in mid-side must leave them exactly
        // equal.
        const auto midWeights = pair.left().getWeights(), sideWeights = pair.right().getWeights();

        // Automated while their controls are hidden: not one block of the side or mid moves.
        for (const auto& [width, type] : { std::pair { 120.0f, 0.0f }, std::pair { 30.0f, 1.0f }, std::pair { 170.0f, 2.0f } })
        {
            settings.micWidthDegrees = width;
            settings.micType = type;
            apply (settings);
            EXPECT_EQ (pair.left().getWeights(), midWeights) << "width " << width;
            EXPECT_EQ (pair.right().getWeights(), sideWeights) << "width " << width;
            expectPattern (display.right(), [] (double a) { return std::sin (a); }, "side at 90 degrees");
        }

        // Back to the stereo pair: it takes the width and type set meanwhile.
        settings.pair = DecodedPair::stereoPair;
        settings.micPattern = 1.0f;
        // Width 170 from the last loop step places the left microphone at +85 degrees. Type 2 with
        // pattern 1 must give the in-phase (1 + cos)^2 / 4 shape.
        apply (settings);
        expectPattern (display.left(), [] (double a) { return std::pow (1 + std::cos (a - 85 * degree), 2) / 4; }, "in-phase left at +85 degrees");
    }

    TEST_F (VirtualMicrophoneSelection, the_mid_side_display_is_scaled_by_the_balance_gains)
    {
        // This call only moves the pair into mid-side; the checks follow the second call.
        apply (midSide()); // the first update also applies the (new) width, for one block
        apply (midSide(), 1.0f, 0.0f); // balance fully to the mid
        expectPattern (display.left(),  [] (double a) { return (1 + std::cos (a)) / 2; }, "mid");
        // A side gain of 0 flattens the side plot entirely while the mid keeps its full cardioid.
        expectPattern (display.right(), [] (double) { return 0.0; }, "side");

        apply (midSide(), 0.75f, 0.25f);
        // sin a / 3 matches the ratio of side to mid gain, 0.25 / 0.75.
        expectPattern (display.right(), [] (double a) { return std::sin (a) / 3; }, "side at a third");

        apply (stereoPair(), 0.75f, 0.25f); // outside mid-side the gains do not apply
        // Back in the stereo pair, the same 0.75/0.25 gains leave the left cardioid at full size.
        expectPattern (display.left(), [] (double a) { return (1 + std::cos (a - 45 * degree)) / 2; }, "left");
    }
}
