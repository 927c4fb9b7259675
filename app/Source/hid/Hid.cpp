/*
 * Implements the HID layer on hidapi, with all connection state in one process-wide record that
 * only changeConnection changes. A connect first takes an advisory flock on the device node, then
 * opens it through hidapi, and sorts any failure by errno into the OpenProblem that
 * lastOpenProblem reports. The resulting DeviceIO owns both the hidapi handle and the lock
 * descriptor, and Connection::close releases both. disconnect and getConnectedDevice are thin
 * calls into changeConnection, and exit is meant to run after the last disconnect.
 */
#include "Hid.h"

#include <hidapi/hidapi.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace hid
{
    namespace
    {
        // hidapi's wide strings can be null; a null pointer becomes an empty String.
        juce::String fromWide (const wchar_t* text) { return text == nullptr ? juce::String() : juce::String (text); }

        // The connection's DeviceIO is owned here and freed only by Connection::close.
        struct State
        {
            DeviceIO* connectedDevice = nullptr;
            MutableDeviceInfo connectedDeviceInfo;
            bool isConnected = false;
            OpenProblem openProblem = OpenProblem::none;
        };

        // A function-local static, built on the first call; its fields have no lock.
        State& state()
        {
            static State moduleState;
            return moduleState;
        }

        /** hidraw lets two processes open one device; an advisory lock on the node gives
            our app the exclusive open it has elsewhere. -1: no node to lock (not a device
            file); -2: another process holds it. */
        int lockDeviceNode (const juce::String& path)
        {
            // O_NONBLOCK keeps the open from waiting on the node, and O_CLOEXEC keeps the
            // descriptor out of child processes; read-only is enough because flock needs only an
            // open descriptor.
            const auto descriptor = ::open (path.toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (descriptor < 0)
                return -1;
            // LOCK_NB makes a lock held by another process fail at once instead of waiting; the
            // descriptor is closed so a refused lock leaks nothing.
            if (::flock (descriptor, LOCK_EX | LOCK_NB) != 0)
            {
                ::close (descriptor);
                return -2;
            }
            // The lock lasts as long as this descriptor stays open, so it is kept in the DeviceIO.
            return descriptor;
        }
    }

    // path arrives as narrow UTF-8; any null field becomes an empty string.
    DeviceInfo::DeviceInfo (const hid_device_info& entry)
        : path (entry.path == nullptr ? juce::String() : juce::String::fromUTF8 (entry.path)),
          vendorId (entry.vendor_id),
          productId (entry.product_id),
          serialNumber (fromWide (entry.serial_number)),
          releaseNumber (entry.release_number),
          manufacturer (fromWide (entry.manufacturer_string)),
          product (fromWide (entry.product_string)),
          usagePage (entry.usage_page),
          usage (entry.usage),
          interfaceNumber (entry.interface_number)
    {
    }

    /** The layer's own access to DeviceIO's construction. */
    struct Connection
    {
        static DeviceIO* open (const juce::String& path)
        {
            auto& problem = state().openProblem;
            // -1 (nothing to lock) does not stop the open: hidapi is still tried, just without a
            // lock.
            const auto lock = lockDeviceNode (path);
            if (lock == -2)
            {
                problem = OpenProblem::heldElsewhere;
                return nullptr;
            }

            // errno is cleared so a value left by an earlier call is not read as this open's
            // reason.
            errno = 0;
            auto* device = hid_open_path (path.toRawUTF8());
            if (device == nullptr)
            {
                const auto error = errno;
                // EACCES or EPERM become noPermission; any other value, including 0, becomes
                // failed.
                problem = error == EACCES || error == EPERM ? OpenProblem::noPermission : OpenProblem::failed;
                // The lock is let go on failure so a later attempt, here or in another process,
                // can take it.
                if (lock >= 0)
                    ::close (lock);
                return nullptr;
            }
            // A success clears the problem left by an earlier failed attempt.
            problem = OpenProblem::none;
            return new DeviceIO (device, lock);
        }

        static void close (DeviceIO* io)
        {
            // The hidapi handle is closed first, so the node stays locked until our handle is
            // gone.
            hid_close (io->device);
            if (io->lock >= 0)
                ::close (io->lock); // releases the lock
            delete io;
        }
    };

    juce::Result DeviceIO::failure (const juce::String& fallback) const
    {
        // hidapi's own error text is used when it has one, otherwise the fallback.
        const auto text = fromWide (hid_error (device));
        return juce::Result::fail (juce::translate (text.isNotEmpty() ? text : fallback));
    }

    juce::Result DeviceIO::sendFeatureReport (const juce::uint8* data, size_t length, size_t* bytesWritten)
    {
        // hidapi returns -1 on error, otherwise the number of bytes written.
        const auto sent = hid_send_feature_report (device, data, length);
        if (bytesWritten != nullptr)
            *bytesWritten = sent < 0 ? 0 : (size_t) sent;
        return sent < 0 ? failure ({}) : juce::Result::ok();
    }

    juce::Result DeviceIO::getFeatureReport (juce::uint8* data, size_t length, size_t* bytesRead)
    {
        const auto read = hid_get_feature_report (device, data, length);
        if (bytesRead != nullptr)
            *bytesRead = read < 0 ? 0 : (size_t) read;
        if (read < 0)
            return failure ({});
        // A read of 0 or 1 bytes carries at most the report id, so it counts as a failure.
        if (read < 2)
            return juce::Result::fail (juce::translate ("no bytes read"));
        return juce::Result::ok();
    }

    void DeviceIO::setNonBlocking (bool nonBlocking)
    {
        hid_set_nonblocking (device, nonBlocking ? 1 : 0);
    }

    bool isDeviceAvailable (juce::uint16 vendorId, juce::uint16 productId)
    {
        // A non-null list means at least one matching device.
        auto* list = hid_enumerate (vendorId, productId);
        const auto found = list != nullptr;
        hid_free_enumeration (list);
        return found;
    }

    DeviceInfo getDeviceInfo (juce::uint16 vendorId, juce::uint16 productId)
    {
        auto* list = hid_enumerate (vendorId, productId);
        // Only the first entry is copied, into Strings, before the list is freed.
        DeviceInfo info = list != nullptr ? DeviceInfo (*list) : DeviceInfo();
        hid_free_enumeration (list);
        return info;
    }

    std::vector<DeviceInfo> getDeviceInfos (juce::uint16 vendorId, juce::uint16 productId)
    {
        std::vector<DeviceInfo> devices;
        auto* list = hid_enumerate (vendorId, productId);
        // One DeviceInfo per entry, following the next pointers.
        for (auto* entry = list; entry != nullptr; entry = entry->next)
            devices.emplace_back (*entry);
        hid_free_enumeration (list);
        return devices;
    }

    OpenProblem lastOpenProblem() { return state().openProblem; }

    ConnectedDevice changeConnection (bool connect, const DeviceInfo& info, bool queryOnly)
    {
        auto& s = state();
        // A query returns before isConnected is touched, so reading never changes the status.
        if (queryOnly)
            return { s.connectedDevice, s.connectedDeviceInfo };

        // Cleared first, so both a failed connect and a disconnect leave the status false.
        s.isConnected = false;

        if (connect)
        {
            // A failed open stores null here but leaves connectedDeviceInfo at the last successful
            // device.
            s.connectedDevice = Connection::open (info.path);
            if (s.connectedDevice != nullptr)
            {
                s.connectedDeviceInfo = info;
                s.isConnected = true;
            }
        }
        else if (s.connectedDevice != nullptr)
        {
            // The pointer is nulled after close, so a second disconnect does nothing.
            Connection::close (s.connectedDevice);
            s.connectedDevice = nullptr;
        }

        return { s.connectedDevice, s.connectedDeviceInfo };
    }

    // A disconnect ignores the DeviceInfo, so an empty one is passed.
    void disconnect() { changeConnection (false, DeviceInfo(), false); }

    ConnectedDevice getConnectedDevice() { return changeConnection (false, DeviceInfo(), true); }

    bool connectionStatus() { return state().isConnected; }

    void exit() { hid_exit(); }
}
