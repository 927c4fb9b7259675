/*
 * Writes float WAV files whose header is written twice: once empty when the writer is made, so the
 * samples start after it, and again over the same bytes on destruction, with the byte count that
 * write has gathered. The header has the same size either way, since a 36-byte JUNK chunk holds
 * the place that a ds64 chunk takes when the data outgrows 32-bit sizes. write interleaves the
 * channels into a reused buffer, and a failed write keeps failing.
 */
#include "ResultWriter.h"

namespace
{
    constexpr juce::uint64 largestRiff = 0xFFFFFFFFu;
    constexpr int bextBytes = 602; // the fixed part: no coding history

    struct Guid { juce::uint32 a; juce::uint16 b, c; juce::uint8 d[8]; };
    constexpr Guid ieeeFloat { 0x00000003, 0x0000, 0x0010, { 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71 } };
    constexpr Guid bFormatIeeeFloat { 0x00000003, 0x0721, 0x11D3, { 0x86, 0x44, 0xC8, 0xC1, 0xCA, 0x00, 0x00, 0x00 } };

    void writeTag (juce::OutputStream& out, const char* tag) { out.write (tag, 4); }

    // The field is zero-filled first, so text shorter than the field is padded with NULs.
    void writeText (juce::OutputStream& out, const juce::String& text, size_t fieldBytes)
    {
        juce::HeapBlock<char> field (fieldBytes, true);
        text.copyToUTF8 (field.get(), fieldBytes); // cut to fit, NUL-terminated when shorter
        out.write (field.get(), fieldBytes);
    }
}

ResultWriter::ResultWriter (juce::OutputStream* stream, double rate, int numChannelsToWrite, Layout layoutToWrite,
                            const juce::StringPairArray& descriptionToKeep)
    : juce::AudioFormatWriter (stream, "WAV", rate, (unsigned int) numChannelsToWrite, 32),
      layout (layoutToWrite), description (descriptionToKeep)
{
    usesFloatingPointData = true;
    writeHeader (0);
}

ResultWriter::~ResultWriter()
{
    // Rewritten only when the stream can seek back to its start.
    if (output != nullptr && output->setPosition (0))
        writeHeader (dataBytes);
}

void ResultWriter::writeHeader (juce::uint64 bytesOfData)
{
    auto& out = *output;
    const auto extras = description.size() > 0 ? 8 + bextBytes : 0;
    // 12 for RIFF, 36 for JUNK or ds64, 8 + 40 for fmt, 8 + 602 for bext when there is a
    // description, 8 for the data chunk's header: 104 bytes without a description, 714 with one.
    const auto headerBytes = (juce::uint64) (12 + 36 + 8 + 40 + extras + 8);
    // RF64 once the RIFF size, the file size minus 8, would pass 0xFFFFFFFF.
    const auto rf64 = headerBytes + bytesOfData - 8 > largestRiff;

    writeTag (out, rf64 ? "RF64" : "RIFF");
    out.writeInt ((int) (rf64 ? largestRiff : headerBytes + bytesOfData - 8));
    writeTag (out, "WAVE");

    // Room for RF64's sizes from the start: "JUNK" until the data needs them.
    writeTag (out, rf64 ? "ds64" : "JUNK");
    out.writeInt (28);
    out.writeInt64 ((juce::int64) (rf64 ? headerBytes + bytesOfData - 8 : 0));
    out.writeInt64 ((juce::int64) (rf64 ? bytesOfData : 0));
    // Frames are 4 bytes per channel, so with 9 channels the data bytes are divided by 36.
    out.writeInt64 ((juce::int64) (rf64 ? bytesOfData / (4u * numChannels) : 0));
    out.writeInt (0);

    const auto& subFormat = layout == Layout::fuma ? bFormatIeeeFloat : ieeeFloat;
    writeTag (out, "fmt ");
    out.writeInt (40);
    out.writeShort ((short) 0xFFFE); // WAVE_FORMAT_EXTENSIBLE
    out.writeShort ((short) numChannels);
    out.writeInt ((int) sampleRate);
    out.writeInt ((int) (sampleRate * 4 * numChannels));
    out.writeShort ((short) (4 * numChannels));
    out.writeShort (32);
    out.writeShort (22);
    out.writeShort (32);
    out.writeInt (layout == Layout::stereo ? 0x3 : 0); // ambisonic channels are no speakers
    out.writeInt ((int) subFormat.a);
    out.writeShort ((short) subFormat.b);
    out.writeShort ((short) subFormat.c);
    out.write (subFormat.d, 8);

    if (description.size() > 0)
    {
        writeTag (out, "bext");
        out.writeInt (bextBytes);
        writeText (out, description[juce::WavAudioFormat::bwavDescription], 256);
        writeText (out, description[juce::WavAudioFormat::bwavOriginator], 32);
        writeText (out, description[juce::WavAudioFormat::bwavOriginatorRef], 32);
        writeText (out, description[juce::WavAudioFormat::bwavOriginationDate], 10);
        writeText (out, description[juce::WavAudioFormat::bwavOriginationTime], 8);
        out.writeInt64 (description[juce::WavAudioFormat::bwavTimeReference].getLargeIntValue());
        // The text fields and time reference take 256 + 32 + 32 + 10 + 8 + 8 = 346 bytes; the
        // remaining 256 are zeros.
        juce::HeapBlock<char> rest ((size_t) (bextBytes - 346), true); // version, UMID, loudness, reserved
        out.write (rest.get(), (size_t) (bextBytes - 346));
    }

    writeTag (out, "data");
    out.writeInt ((int) (rf64 ? largestRiff : bytesOfData));
    dataStart = out.getPosition();
}

bool ResultWriter::write (const int** samplesToWrite, int numSamples)
{
    if (numSamples <= 0)
        return ! failed;

    const auto total = numSamples * (int) numChannels;
    // The buffer only grows, so blocks of the same size reuse it.
    if (total > interleavedCapacity)
    {
        interleaved.allocate ((size_t) total, false);
        interleavedCapacity = total;
    }

    const auto** channels = reinterpret_cast<const float**> (samplesToWrite);
    for (int i = 0; i < numSamples; ++i)
        for (int c = 0; c < (int) numChannels; ++c)
            interleaved[i * (int) numChannels + c] = channels[c] != nullptr ? channels[c][i] : 0.0f;

    const auto bytes = (size_t) total * sizeof (float);
    if (! output->write (interleaved.get(), bytes))
        failed = true;
    dataBytes += bytes;
    return ! failed;
}
