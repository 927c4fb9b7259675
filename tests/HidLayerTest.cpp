// The HID layer against the simulated microphone: discovery, the one connection, and the
// feature reports on the wire.
#include "hid/Hid.h"
#include "SimulatedMicrophone.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
    // The connection is kept by the HID layer's free functions across tests. TearDown drops it and
    // unplugs every device so that no test sees another's connection or device.
    struct HidLayer : testing::Test
    {
        void TearDown() override
        {
            hid::disconnect();
            simulated::unplugAll();
        }

        // The lookup goes by the vendor and product IDs. The returned device is null when the open
        // fails, as the later tests rely on.
        static hid::ConnectedDevice connect()
        {
            const auto info = hid::getDeviceInfo (hid::corvaneVendorId, hid::corvaneProductId);
            return hid::changeConnection (true, info, false);
        }

        // The report is zero-filled to reportLength, with the command code in byte 0 and its value
        // in byte 1.
        static std::array<juce::uint8, hid::reportLength> command (juce::uint8 code, juce::uint8 value)
        {
            std::array<juce::uint8, hid::reportLength> report {};
            report[0] = code;
            report[1] = value;
            return report;
        }
    };

    TEST_F (HidLayer, finds_nothing_without_a_microphone)
    {
        EXPECT_FALSE (hid::isDeviceAvailable (hid::corvaneVendorId, hid::corvaneProductId));
        // With no match, the info's path is an empty string.
        EXPECT_EQ (hid::getDeviceInfo (hid::corvaneVendorId, hid::corvaneProductId).path, juce::String());
        EXPECT_EQ (hid::getConnectedDevice().device, nullptr);
        EXPECT_FALSE (hid::connectionStatus());
    }

    TEST_F (HidLayer, connects_to_the_first_microphone_and_describes_it)
    {
        // The release number is set only on the first device, to show that its description, not
        // the second's, is passed through.
        simulated::plugIn ("sim-first").releaseNumber = 0x0203;
        simulated::plugIn ("sim-second");

        ASSERT_TRUE (hid::isDeviceAvailable (hid::corvaneVendorId, hid::corvaneProductId));
        const auto connected = connect();
        ASSERT_NE (connected.device, nullptr);
        EXPECT_TRUE (hid::connectionStatus());
        EXPECT_EQ (connected.info.path, "sim-first");
        EXPECT_EQ (connected.info.releaseNumber, 0x0203);
        EXPECT_EQ (connected.info.manufacturer, "Tarnwick");
        EXPECT_EQ (connected.info.serialNumber, "SIM0001");
        EXPECT_EQ (simulated::find ("sim-first")->opens, 1);
        EXPECT_EQ (simulated::find ("sim-second")->opens, 0);
    }

    // After disconnecting or failing to open, the layer keeps the last device's info. It forgets
    // only the open handle and the status.
    TEST_F (HidLayer, remembers_the_last_device_after_a_disconnect_and_after_a_failed_open)
    {
        auto& mic = simulated::plugIn ("sim-mic");
        ASSERT_NE (connect().device, nullptr);

        hid::disconnect();
        EXPECT_EQ (mic.closes, 1);
        EXPECT_FALSE (hid::connectionStatus());
        EXPECT_EQ (hid::getConnectedDevice().device, nullptr);
        EXPECT_EQ (hid::getConnectedDevice().info.path, "sim-mic");

        mic.heldElsewhere = true;
        EXPECT_EQ (connect().device, nullptr);
        EXPECT_FALSE (hid::connectionStatus());
        EXPECT_EQ (hid::getConnectedDevice().info.path, "sim-mic");

        // With no device open, nothing is closed again, so the close count stays at 1.
        hid::disconnect(); // nothing open: only the status is cleared
        EXPECT_EQ (mic.closes, 1);
    }

    // Unplugging does not change the connection: the status stays true and the same device pointer
    // is returned. Only the transfers report failure.
    TEST_F (HidLayer, an_unplugged_microphone_stays_connected_but_every_transfer_fails)
    {
        simulated::plugIn ("sim-mic");
        auto* device = connect().device;
        ASSERT_NE (device, nullptr);

        simulated::unplugAll();
        EXPECT_TRUE (hid::connectionStatus());
        EXPECT_EQ (hid::getConnectedDevice().device, device);

        auto report = command (0x01, 12);
        EXPECT_TRUE (device->sendFeatureReport (report.data(), report.size()).failed());
        std::array<juce::uint8, hid::reportLength> status {};
        EXPECT_TRUE (device->getFeatureReport (status.data(), status.size()).failed());
    }

    TEST_F (HidLayer, sends_numbered_reports_whole_and_code_zero_unnumbered)
    {
        auto& mic = simulated::plugIn ("sim-mic");
        auto* device = connect().device;
        ASSERT_NE (device, nullptr);

        auto mix = command (0x01, 17);
        ASSERT_TRUE (device->sendFeatureReport (mix.data(), mix.size()).wasOk());
        auto raw = command (0x00, 0x42);
        ASSERT_TRUE (device->sendFeatureReport (raw.data(), raw.size()).wasOk());

        // A numbered report arrives whole, 18 bytes with the code first. A code-0 report arrives
        // as 17 bytes starting with the value, so the zero code byte is not sent.
        ASSERT_EQ (mic.received.size(), 2u);
        EXPECT_EQ (mic.received[0].size(), 18u);
        EXPECT_EQ (mic.received[0][0], 0x01);
        EXPECT_EQ (mic.received[0][1], 17);
        EXPECT_EQ (mic.received[1].size(), 17u); // the value byte first
        EXPECT_EQ (mic.received[1][0], 0x42);
    }

    TEST_F (HidLayer, reads_a_status_report_byte_for_byte_says_how_many_came_and_refuses_an_empty_one)
    {
        auto& mic = simulated::plugIn ("sim-mic");
        auto* device = connect().device;
        ASSERT_NE (device, nullptr);

        // Each byte gets a distinct value (0xA0 + index), so a shifted, dropped or repeated byte
        // fails the byte-for-byte check.
        for (size_t i = 0; i < mic.status.size(); ++i)
            mic.status[i] = (std::uint8_t) (0xA0 + i);

        std::array<juce::uint8, hid::reportLength> status {};
        size_t bytesRead = 0;
        ASSERT_TRUE (device->getFeatureReport (status.data(), status.size(), &bytesRead).wasOk());
        EXPECT_EQ (bytesRead, hid::reportLength);
        for (size_t i = 0; i < status.size(); ++i)
            EXPECT_EQ (status[i], 0xA0 + i) << "byte " << i;

        // A one-byte read counts as a failure with the message "no bytes read", but bytesRead
        // still reports 1. A failed transfer sets it to 0.
        mic.nextReadLength = 1;
        std::array<juce::uint8, hid::reportLength> shortStatus {};
        const auto result = device->getFeatureReport (shortStatus.data(), shortStatus.size(), &bytesRead);
        EXPECT_TRUE (result.failed());
        EXPECT_EQ (result.getErrorMessage(), "no bytes read");
        EXPECT_EQ (bytesRead, 1u);

        mic.failTransfers = true;
        EXPECT_TRUE (device->getFeatureReport (status.data(), status.size(), &bytesRead).failed());
        EXPECT_EQ (bytesRead, 0u);
    }

    TEST_F (HidLayer, a_device_node_locked_by_another_process_counts_as_absent)
    {
        // A real file stands in for the hidraw node; the lock is taken as another
        // Corvane Control would take it.
        const auto node = juce::File::createTempFile ("hidraw");
        node.create();
        simulated::plugIn (node.getFullPathName().toStdString());

        const auto other = ::open (node.getFullPathName().toRawUTF8(), O_RDONLY);
        // LOCK_NB makes flock return at once instead of waiting. Holding this exclusive lock on
        // another descriptor makes connect find the node busy and give a null device.
        ASSERT_EQ (::flock (other, LOCK_EX | LOCK_NB), 0);
        EXPECT_EQ (connect().device, nullptr);
        EXPECT_FALSE (hid::connectionStatus());

        ::close (other); // the other process quits
        EXPECT_NE (connect().device, nullptr);

        // While we hold it, a second opener is refused.
        const auto second = ::open (node.getFullPathName().toRawUTF8(), O_RDONLY);
        // flock locks belong to each open file description, so this new open conflicts with the
        // connection's lock even within the same process.
        EXPECT_NE (::flock (second, LOCK_EX | LOCK_NB), 0);
        ::close (second);
        node.deleteFile();
    }
}
