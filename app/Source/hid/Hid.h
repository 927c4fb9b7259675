#pragma once

// The microphone's USB HID layer: finds the microphone, keeps at most one open
// connection to it (process-wide), and moves its 18-byte feature reports.
//
// Threading: message thread only; the module state has no lock.

#include "MicrophoneProtocol.h"

#include <juce_core/juce_core.h>

#include <vector>

struct hid_device_info;
struct hid_device_;

namespace hid
{
    inline constexpr juce::uint16 corvaneVendorId = MicrophoneProtocol::vendorId;
    inline constexpr juce::uint16 corvaneProductId = MicrophoneProtocol::productId;
    inline constexpr size_t reportLength = MicrophoneProtocol::reportLength;

    /** One HID device as hidapi enumerates it; fixed once built. */
    struct DeviceInfo
    {
        DeviceInfo() = default;
        explicit DeviceInfo (const hid_device_info& entry);

        juce::String path;
        juce::uint16 vendorId = 0, productId = 0;
        juce::String serialNumber;
        juce::uint16 releaseNumber = 0;
        juce::String manufacturer, product;
        juce::uint16 usagePage = 0, usage = 0;
        int interfaceNumber = 0;
    };

    /** The same description, assignable: how the layer stores and returns it. */
    using MutableDeviceInfo = DeviceInfo;

    /** The open device: its two feature-report operations. */
    class DeviceIO
    {
    public:
        /** Sends one feature report; byte 0 is the report id (0: unnumbered, and only bytes
            1 onwards go out). */
        juce::Result sendFeatureReport (const juce::uint8* data, size_t length, size_t* bytesWritten = nullptr);

        /** Reads the feature report whose id is in byte 0 into `data`; fewer than two bytes
            is a failure ("no bytes read"). */
        juce::Result getFeatureReport (juce::uint8* data, size_t length, size_t* bytesRead = nullptr);

        /** Non-blocking reads, as the panel sets right after connecting. */
        void setNonBlocking (bool nonBlocking);

    private:
        friend struct Connection;
        DeviceIO (hid_device_* handle, int lockDescriptor) : device (handle), lock (lockDescriptor) {}
        ~DeviceIO() = default;

        juce::Result failure (const juce::String& fallback) const;

        hid_device_* device;
        int lock;
    };

    struct ConnectedDevice
    {
        DeviceIO* device = nullptr;  ///< not owned; null when nothing is open
        MutableDeviceInfo info;      ///< the device of the last successful connect
    };

    /** Whether a device with these ids is present. */
    bool isDeviceAvailable (juce::uint16 vendorId, juce::uint16 productId);

    /** The first matching device in hidapi's order; an empty record when none is left. */
    DeviceInfo getDeviceInfo (juce::uint16 vendorId, juce::uint16 productId);

    /** Every matching device, in hidapi's order: one enumeration. */
    std::vector<DeviceInfo> getDeviceInfos (juce::uint16 vendorId, juce::uint16 productId);

    /** Why the last connect opened nothing. */
    enum class OpenProblem
    {
        none,          ///< it opened, or nothing was tried
        heldElsewhere, ///< another process has it open
        noPermission,  ///< the node may not be opened (no udev rule)
        failed         ///< anything else
    };

    OpenProblem lastOpenProblem();

    /** The one entry point that reads (queryOnly) or changes the connection. A connect
        opens `info.path` (exclusively: a device another process holds counts as absent)
        without closing a device already open; a disconnect closes the open one. */
    ConnectedDevice changeConnection (bool connect, const DeviceInfo& info, bool queryOnly);

    /** Closes the open device, if any. */
    void disconnect();

    /** The current connection, unchanged. */
    ConnectedDevice getConnectedDevice();

    /** True from a successful connect until the next connect or disconnect (an unplugged
        microphone does not clear it). Only changeConnection writes it. */
    bool connectionStatus();

    /** Releases hidapi's global state; the panel calls it last, after disconnect. */
    void exit();
}
