#pragma once

// The Corvane microphone's USB HID protocol: who it is, its one feature report, the
// commands a host sends and where the status report carries each setting. The app's HID
// layer and panel and the simulated microphone are all built from this header, so the
// two sides cannot drift apart. Plain C++: the simulator has no JUCE.

#include <cstddef>
#include <cstdint>

namespace MicrophoneProtocol
{
    inline constexpr std::uint16_t vendorId = 0x20B1;
    inline constexpr std::uint16_t productId = 0x30D2;

    /** Every feature report, status or command, is this long; byte 0 is the report id. */
    inline constexpr std::size_t reportLength = 18;

    /** A command is a feature report whose byte 0 is the command's code and byte 1 its
        value (0 goes out as an unnumbered report, without its id byte). */
    namespace command
    {
        inline constexpr std::uint8_t mix = 0x01, headphone = 0x02, mute = 0x03, calibration = 0x05,
                                      storeOffsets = 0x07, firstCapsuleOffset = 0x08, meterSource = 0x10,
                                      micGain = 0x11;

        /** The values the toggling commands carry. */
        inline constexpr std::uint8_t muteValue = 0x05, calibrationValue = 0x04, storeOffsetsValue = 0x0A;
    }

    /** Where the status report carries each setting; a setting's command code is its byte. */
    namespace statusByte
    {
        inline constexpr int mix = 1, headphone = 2, mute = 3, mode = 4, firstCapsuleOffset = 8,
                             meterSource = 16, micGain = 17;
        inline constexpr int numCapsuleOffsets = 8;

        /** The mode byte's value while the capsules are being calibrated. */
        inline constexpr std::uint8_t calibrationMode = 4;
    }
}
