#pragma once

// A simulated Corvane microphone behind hidapi's C functions, linked in place of the real
// library: no machine here has the hardware and the kernel offers no virtual HID devices.
// It answers like the microphone: the status report follows the commands it receives.

#include "MicrophoneProtocol.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace simulated
{
    struct Microphone
    {
        std::string path;
        std::uint16_t vendorId = MicrophoneProtocol::vendorId, productId = MicrophoneProtocol::productId, releaseNumber = 0x0102;
        std::array<std::uint8_t, MicrophoneProtocol::reportLength> status {}; ///< the status report, byte 0 included
        bool plugged = true;
        bool heldElsewhere = false;               ///< another process has it open: opens fail
        int failingOpens = 0;                     ///< this many opens fail first (a device still settling)
        bool permissionRefused = false;           ///< opens fail as without the udev rule (EACCES)
        bool failTransfers = false;               ///< every transfer fails
        int nextReadLength = -1;                  ///< when >= 0, the next status read returns this many bytes
        std::vector<std::vector<std::uint8_t>> received; ///< every report as it went over the wire
        int opens = 0, closes = 0;
        int openAttempts = 0;                     ///< opens tried, failed ones included
    };

    /** Plugs a microphone in (after any already present, in enumeration order). */
    Microphone& plugIn (const std::string& path);

    /** The microphone at `path`, or null. */
    Microphone* find (const std::string& path);

    /** Removes every microphone and clears the event log; open handles fail from then on. */
    void unplugAll();

    /** Opens and closes in the order they happened: "open <path>", "close <path>". */
    const std::vector<std::string>& events();

    /** How many times the microphones were enumerated since the last unplugAll. */
    int enumerations();
}
