/*
 * Stands in for hidapi's C functions with simulated microphones held in process, so code that
 * enumerates, opens and exchanges feature reports reaches these records instead of hardware. Setup
 * code plugs microphones in and sets their flags. hid_enumerate lists the plugged ones that match
 * the requested IDs, and hid_open_path applies the refusal, busy and settling flags in that order.
 * Each successful open and each close is appended to a shared event log. Each sent report is
 * recorded and passed to obey, which updates the status bytes that later reads copy out, and
 * unplugAll resets the microphones, the log and the enumeration counter together.
 */
#include "SimulatedMicrophone.h"

#include <hidapi/hidapi.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <memory>

// A handle keeps only the path it was opened with, so every later call looks the microphone up
// again and fails once it is gone or unplugged.
struct hid_device_
{
    std::string path;
};

namespace simulated
{
    namespace
    {
        // Each microphone lives on the heap, so references from plugIn and pointers from find stay
        // valid as more are added. The container is a function-local static, so it exists even
        // when another file's static initializer plugs a microphone in first.
        std::deque<std::unique_ptr<Microphone>>& microphones()
        {
            static std::deque<std::unique_ptr<Microphone>> all;
            return all;
        }

        std::vector<std::string>& eventLog()
        {
            static std::vector<std::string> log;
            return log;
        }

        int& enumerationCount()
        {
            static int count = 0;
            return count;
        }

        // Opens and transfers go through here, so a microphone with plugged cleared acts as absent
        // while its record and counters remain.
        Microphone* pluggedAt (const std::string& path)
        {
            auto* mic = find (path);
            return mic != nullptr && mic->plugged ? mic : nullptr;
        }

        // The copy comes from malloc so that hid_free_enumeration can release every string with
        // free.
        wchar_t* wideCopy (const wchar_t* text)
        {
            auto* copy = static_cast<wchar_t*> (std::malloc ((std::wcslen (text) + 1) * sizeof (wchar_t)));
            std::wcscpy (copy, text);
            return copy;
        }

        /** What the microphone does with a command (code, value). */
        void obey (Microphone& mic, std::uint8_t code, std::uint8_t value)
        {
            namespace command = MicrophoneProtocol::command;
            namespace statusByte = MicrophoneProtocol::statusByte;

            // Mute ignores the value it is sent: the XOR flips the low bit, so 0 becomes 1 and 1
            // becomes 0.
            if (code == command::mute)
            {
                mic.status[statusByte::mute] ^= 1;
            }
            else if (code == command::calibration)
            {
                auto& mode = mic.status[statusByte::mode];
                // Leaving calibration writes 0, whatever the mode byte held before.
                mode = mode == statusByte::calibrationMode ? 0 : statusByte::calibrationMode;
            }
            else if (code == command::mix || code == command::headphone
                     || (code >= command::firstCapsuleOffset && code <= command::micGain))
            {
                mic.status[code] = value; // settings sit at their code's byte
            }
        }
    }

    Microphone& plugIn (const std::string& path)
    {
        // Duplicate paths are accepted; find then returns the earlier microphone.
        microphones().push_back (std::make_unique<Microphone>());
        microphones().back()->path = path;
        return *microphones().back();
    }

    Microphone* find (const std::string& path)
    {
        // A linear search that returns the first match and, unlike pluggedAt, includes unplugged
        // microphones.
        for (auto& mic : microphones())
            if (mic->path == path)
                return mic.get();
        return nullptr;
    }

    void unplugAll()
    {
        // Destroys the records, so references returned by plugIn dangle from here on.
        microphones().clear();
        eventLog().clear();
        enumerationCount() = 0;
    }

    const std::vector<std::string>& events() { return eventLog(); }

    int enumerations() { return enumerationCount(); }
}

extern "C"
{
    int hid_init() { return 0; }
    int hid_exit() { return 0; }

    // Builds a singly linked list in plug-in order by writing through a pointer to the last next
    // field. With no match it returns null, and the counter still grows.
    hid_device_info* hid_enumerate (unsigned short vendorId, unsigned short productId)
    {
        ++simulated::enumerationCount();
        hid_device_info* first = nullptr;
        hid_device_info** next = &first;
        for (auto& mic : simulated::microphones())
        {
            if (! mic->plugged || mic->vendorId != vendorId || mic->productId != productId)
                continue;

            // calloc zeroes the entry, so fields that are not set, including next, are null and
            // the last entry ends the list.
            auto* entry = static_cast<hid_device_info*> (std::calloc (1, sizeof (hid_device_info)));
            entry->path = strdup (mic->path.c_str());
            entry->vendor_id = mic->vendorId;
            entry->product_id = mic->productId;
            entry->serial_number = simulated::wideCopy (L"SIM0001");
            entry->release_number = mic->releaseNumber;
            entry->manufacturer_string = simulated::wideCopy (L"Tarnwick");
            entry->product_string = simulated::wideCopy (L"Corvane");
            entry->interface_number = 3;
            *next = entry;
            next = &entry->next;
        }
        return first;
    }

    // Frees exactly the strings hid_enumerate allocated; a null list is a no-op.
    void hid_free_enumeration (hid_device_info* entry)
    {
        while (entry != nullptr)
        {
            auto* next = entry->next;
            std::free (entry->path);
            std::free (entry->serial_number);
            std::free (entry->manufacturer_string);
            std::free (entry->product_string);
            std::free (entry);
            entry = next;
        }
    }

    // Attempts are counted first. A refusal sets errno to EACCES, while busy or unknown paths fail
    // without touching errno. Then failingOpens is used up one per attempt: with 2, the first two
    // attempts fail and the third succeeds. Only a success counts in opens and in the log.
    hid_device* hid_open_path (const char* path)
    {
        auto* mic = simulated::pluggedAt (path);
        if (mic != nullptr)
            ++mic->openAttempts;
        if (mic != nullptr && mic->permissionRefused)
        {
            errno = EACCES;
            return nullptr;
        }
        if (mic == nullptr || mic->heldElsewhere)
            return nullptr;
        if (mic->failingOpens > 0)
        {
            --mic->failingOpens;
            return nullptr;
        }
        ++mic->opens;
        simulated::eventLog().push_back (std::string ("open ") + path);
        return new hid_device_ { path };
    }

    // Uses find rather than pluggedAt, so a close still counts for an unplugged microphone and is
    // logged even after unplugAll.
    void hid_close (hid_device* device)
    {
        if (auto* mic = simulated::find (device->path))
            ++mic->closes;
        simulated::eventLog().push_back ("close " + device->path);
        delete device;
    }

    int hid_set_nonblocking (hid_device*, int) { return 0; }

    // The returned size is that of the recorded bytes: a report starting with 0 returns length -
    // 1.
    int hid_send_feature_report (hid_device* device, const unsigned char* data, size_t length)
    {
        auto* mic = simulated::pluggedAt (device->path);
        if (mic == nullptr || mic->failTransfers || length == 0)
            return -1;

        // hidapi's convention: report id 0 means an unnumbered report without that byte.
        const auto* first = data[0] == 0 ? data + 1 : data;
        mic->received.emplace_back (first, data + length);
        // The first byte is taken as the command code and the second as its value; a one-byte
        // report gives the value 0.
        simulated::obey (*mic, data[0], length > 1 ? data[1] : 0);
        return (int) mic->received.back().size();
    }

    int hid_get_feature_report (hid_device* device, unsigned char* data, size_t length)
    {
        auto* mic = simulated::pluggedAt (device->path);
        if (mic == nullptr || mic->failTransfers)
            return -1;

        // nextReadLength shortens a single read: with 5, that read returns 5 bytes and the next
        // returns the full report again.
        auto count = std::min (length, mic->status.size());
        if (mic->nextReadLength >= 0)
        {
            count = std::min (count, (size_t) mic->nextReadLength);
            mic->nextReadLength = -1;
        }
        std::memcpy (data, mic->status.data(), count);
        return (int) count;
    }

    const wchar_t* hid_error (hid_device*) { return L""; }
}
