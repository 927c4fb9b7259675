/*
 * Opens RIFF, RF64 and BW64 wave files by walking their chunks, and returns a JUCE reader that
 * converts the stored samples to float. open scans chunks from byte 12 and collects the format, an
 * RF64 ds64 data size, broadcast-wave fields and the data chunk's position. A chunk that runs past
 * the end sets off a search for the next fmt or data tag. A data size that is unknown, too large,
 * or zero and followed by audio makes it count frames from the file length instead. Errors that
 * stop the open go to Opened::problem and recoverable ones to Opened::warning; on success
 * CheckedWaveReader owns the stream.
 */
#include "WaveFileReader.h"

namespace
{
    // Packs four characters little-endian so a tag compares directly with a chunk header's first
    // four bytes read as a little-endian int; for "data", 'd' ends up in the lowest byte.
    constexpr juce::uint32 tagOf (const char (&text)[5])
    {
        return (juce::uint32) (unsigned char) text[0] | ((juce::uint32) (unsigned char) text[1] << 8)
             | ((juce::uint32) (unsigned char) text[2] << 16) | ((juce::uint32) (unsigned char) text[3] << 24);
    }

    constexpr juce::uint32 unknownSize = 0xFFFFFFFF; // RF64's "see ds64", or a recorder that never finished
    // 64 << 20 is 64 MiB: how far past a chunk that overruns the file findNextChunk looks for the
    // next one.
    constexpr juce::int64 resyncWindowBytes = 64 << 20;

    enum class SampleType { unsigned8, int16, int24, int32, float32, float64 };

    struct SampleFormat
    {
        SampleType type = SampleType::int16;
        int numChannels = 0;
        int bitsPerSample = 0;
        double sampleRate = 0.0;

        // Whole bytes per sample times channels: 2 channels of 24-bit audio give 6 bytes per
        // frame.
        juce::int64 bytesPerFrame() const { return (juce::int64) numChannels * (bitsPerSample / 8); }
    };

    /** Presents the data chunk's frames as 32-bit float, whatever they are stored as. */
    class CheckedWaveReader final : public juce::AudioFormatReader
    {
    public:
        // The base reader takes over the released stream. Every format is reported as floating
        // point because readSamples writes floats into the int destination arrays.
        CheckedWaveReader (std::unique_ptr<juce::InputStream> stream, const SampleFormat& format,
                           juce::int64 dataStartByte, juce::int64 numFrames)
            : juce::AudioFormatReader (stream.release(), "WAV"), sampleFormat (format), dataStart (dataStartByte)
        {
            sampleRate = format.sampleRate;
            numChannels = (unsigned int) format.numChannels;
            bitsPerSample = (unsigned int) format.bitsPerSample;
            usesFloatingPointData = true;
            lengthInSamples = numFrames;
        }

        bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                          juce::int64 startSampleInFile, int numSamples) override
        {
            // Zeroes the part of the request beyond lengthInSamples and shortens numSamples, so
            // the loop reads only frames that exist.
            clearSamplesBeyondAvailableLength (destChannels, numDestChannels, startOffsetInDestBuffer,
                                               startSampleInFile, numSamples, lengthInSamples);
            const auto frameBytes = sampleFormat.bytesPerFrame();
            // Each pass reads at most about 64 KiB and at least one frame: 6-byte frames give
            // 10922 frames per pass.
            const auto framesPerRead = (int) juce::jmax ((juce::int64) 1, (juce::int64) 65536 / frameBytes);

            while (numSamples > 0)
            {
                const auto frames = juce::jmin (numSamples, framesPerRead);
                const auto bytes = (size_t) (frames * frameBytes);
                bytesRead.resize (bytes);
                // The position is computed from the frame index on every pass, so reads do not
                // depend on where the stream was left; a short read fails the whole request.
                if (! input->setPosition (dataStart + startSampleInFile * frameBytes)
                    || input->read (bytesRead.data(), (int) bytes) != (int) bytes)
                    return false;

                convert (destChannels, numDestChannels, startOffsetInDestBuffer, frames);
                startSampleInFile += frames;
                startOffsetInDestBuffer += frames;
                numSamples -= frames;
            }
            return true;
        }

    private:
        void convert (int* const* destChannels, int numDestChannels, int destOffset, int numFrames) const
        {
            const auto sampleBytes = sampleFormat.bitsPerSample / 8;
            for (int c = 0; c < juce::jmin (numDestChannels, sampleFormat.numChannels); ++c)
            {
                if (destChannels[c] == nullptr)
                    continue;
                auto* dest = reinterpret_cast<float*> (destChannels[c]) + destOffset;
                // Frames are interleaved: channel c's first sample sits c sample widths into the
                // frame, and each following sample is one whole frame further on.
                const auto* source = bytesRead.data() + c * sampleBytes;
                for (int i = 0; i < numFrames; ++i, source += sampleFormat.bytesPerFrame())
                    dest[i] = sampleAt (source);
            }
        }

        float sampleAt (const char* bytes) const
        {
            switch (sampleFormat.type)
            {
                // 8-bit WAV is unsigned with 128 as silence, so 0 maps to -1 and 255 to 0.9921875.
                case SampleType::unsigned8: return ((float) (unsigned char) bytes[0] - 128.0f) / 128.0f;
                case SampleType::int16:     return (float) (juce::int16) juce::ByteOrder::littleEndianShort (bytes) / 32768.0f;
                case SampleType::int24:     return (float) juce::ByteOrder::littleEndian24Bit (bytes) / 8388608.0f;
                // Divided in double so that the value is rounded to float only once.
                case SampleType::int32:     return (float) ((double) (juce::int32) juce::ByteOrder::littleEndianInt (bytes) / 2147483648.0);
                case SampleType::float32:   { float f; std::memcpy (&f, bytes, 4); return f; }
                case SampleType::float64:   { double d; std::memcpy (&d, bytes, 8); return (float) d; }
            }
            return 0.0f;
        }

        SampleFormat sampleFormat;
        juce::int64 dataStart;
        std::vector<char> bytesRead;
    };

    /** Reads `numBytes` at `position`, or nothing when the file ends first. */
    juce::MemoryBlock readAt (juce::InputStream& stream, juce::int64 position, int numBytes)
    {
        juce::MemoryBlock block ((size_t) numBytes);
        if (! stream.setPosition (position) || stream.read (block.getData(), numBytes) != numBytes)
            return {};
        return block;
    }

    juce::String parseFormat (const juce::MemoryBlock& chunk, SampleFormat& format)
    {
        // 16 bytes is the fixed part that every format chunk carries: tag, channels, rate, byte
        // rate, block align and bits.
        if (chunk.getSize() < 16)
            return "has a damaged format chunk";

        const auto* bytes = static_cast<const char*> (chunk.getData());
        auto formatTag = (int) juce::ByteOrder::littleEndianShort (bytes);
        format.numChannels = (int) juce::ByteOrder::littleEndianShort (bytes + 2);
        format.sampleRate = (double) juce::ByteOrder::littleEndianInt (bytes + 4);
        format.bitsPerSample = (int) juce::ByteOrder::littleEndianShort (bytes + 14);

        constexpr int extensible = 0xFFFE;
        if (formatTag == extensible)
        {
            if (chunk.getSize() < 40)
                return "has a damaged format chunk";
            // For the extensible layout the real coding comes from offset 24, so the same pcm and
            // float checks below apply to both layouts.
            formatTag = (int) juce::ByteOrder::littleEndianShort (bytes + 24); // the sub-format GUID's first field
        }

        if (format.numChannels == 0)
            return "has a header that gives 0 channels";
        if (format.sampleRate <= 0.0)
            return "has a header that gives a sample rate of 0 Hz";

        constexpr int pcm = 1, ieeeFloat = 3;
        const auto bits = format.bitsPerSample;
        // Only integer PCM of 8, 16, 24 or 32 bits and IEEE float of 32 or 64 bits get a sample
        // type. Any other combination is returned as a problem that names the bits and the format
        // tag in hex.
        if (formatTag == pcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32))
            format.type = bits == 8 ? SampleType::unsigned8 : bits == 16 ? SampleType::int16 : bits == 24 ? SampleType::int24 : SampleType::int32;
        else if (formatTag == ieeeFloat && (bits == 32 || bits == 64))
            format.type = bits == 32 ? SampleType::float32 : SampleType::float64;
        else
            return "holds " + juce::String (bits) + "-bit audio in a coding we do not read (format 0x"
                 + juce::String::toHexString (formatTag) + ")";
        return {};
    }

    /** A text field of a BWF description: up to its NUL, as UTF-8 when it is, else Latin-1. */
    juce::String textField (const char* bytes, size_t fieldBytes)
    {
        // The field ends at its first NUL, or at its full width when it fills it.
        const auto length = (size_t) (std::find (bytes, bytes + fieldBytes, '\0') - bytes);
        // Bytes that fail UTF-8 validation are taken one by one as Latin-1, whose code points
        // equal the byte values.
        if (juce::CharPointer_UTF8::isValidString (bytes, (int) length))
            return juce::String::fromUTF8 (bytes, (int) length);

        juce::String latin1;
        for (size_t i = 0; i < length; ++i)
            latin1 += (juce::juce_wchar) (unsigned char) bytes[i];
        return latin1;
    }

    /** The broadcast-wave fields we carry over (the coding history is not one of them). */
    juce::StringPairArray parseDescription (const juce::MemoryBlock& chunk)
    {
        juce::StringPairArray metadata;
        // 356 bytes: description 256, originator 32, reference 32, date 10, time 8, and the 64-bit
        // time reference 8. A shorter chunk yields no fields.
        constexpr size_t fixedPartBytes = 256 + 32 + 32 + 10 + 8 + 8;
        if (chunk.getSize() < fixedPartBytes)
            return metadata;

        const auto* bytes = static_cast<const char*> (chunk.getData());
        metadata.set (juce::WavAudioFormat::bwavDescription, textField (bytes, 256));
        metadata.set (juce::WavAudioFormat::bwavOriginator, textField (bytes + 256, 32));
        metadata.set (juce::WavAudioFormat::bwavOriginatorRef, textField (bytes + 288, 32));
        metadata.set (juce::WavAudioFormat::bwavOriginationDate, textField (bytes + 320, 10));
        metadata.set (juce::WavAudioFormat::bwavOriginationTime, textField (bytes + 330, 8));
        // The time reference is stored as two little-endian 32-bit halves, low half first.
        const auto timeReference = (juce::uint64) juce::ByteOrder::littleEndianInt (bytes + 338)
                                 | ((juce::uint64) juce::ByteOrder::littleEndianInt (bytes + 342) << 32);
        metadata.set (juce::WavAudioFormat::bwavTimeReference, juce::String ((juce::int64) timeReference));
        return metadata;
    }

    /** Where the next "fmt " or "data" chunk starts after a chunk that claimed to run past
        the end, or -1. */
    juce::int64 findNextChunk (juce::InputStream& stream, juce::int64 from, juce::int64 fileLength)
    {
        // The scan stops 8 bytes before the end, where no full chunk header could start, and at
        // most one resync window past from.
        const auto end = juce::jmin (fileLength - 8, from + resyncWindowBytes);
        constexpr int window = 65536;
        // Windows overlap by 3 bytes, so a tag split across a window boundary is still found.
        for (auto start = from; start < end; start += window - 3)
        {
            const auto bytes = readAt (stream, start, (int) juce::jmin ((juce::int64) window, fileLength - start));
            const auto* data = static_cast<const char*> (bytes.getData());
            for (size_t i = 0; i + 4 <= bytes.getSize(); ++i)
                if (std::memcmp (data + i, "fmt ", 4) == 0 || std::memcmp (data + i, "data", 4) == 0)
                    return start + (juce::int64) i;
        }
        return -1;
    }

    /** True when `bytes` look like the start of a chunk that fits in the file: then a data
        chunk of size 0 before it really is empty. */
    bool looksLikeChunkHeader (const juce::MemoryBlock& bytes, juce::int64 position, juce::int64 fileLength)
    {
        if (bytes.getSize() < 8)
            return false;
        const auto* data = static_cast<const char*> (bytes.getData());
        for (int i = 0; i < 4; ++i)
            if (data[i] < 0x20 || data[i] > 0x7E)
                return false;
        // Needs printable ASCII in all four tag bytes and a size that ends within the file. For
        // example, a LIST header at byte 1000 with size 200 in a 2000-byte file passes.
        return position + 8 + (juce::int64) juce::ByteOrder::littleEndianInt (data + 4) <= fileLength;
    }
}

namespace WaveFileReader
{
    bool looksLikeWave (juce::InputStream& stream)
    {
        const auto start = stream.getPosition();
        char header[12] = {};
        const auto numRead = stream.read (header, 12);
        stream.setPosition (start);
        // The stream is put back where it was, so the caller can read the header again.
        const auto riff = std::memcmp (header, "RIFF", 4) == 0 || std::memcmp (header, "RF64", 4) == 0
                       || std::memcmp (header, "BW64", 4) == 0;
        return numRead == 12 && riff && std::memcmp (header + 8, "WAVE", 4) == 0;
    }

    Opened open (std::unique_ptr<juce::InputStream> stream)
    {
        Opened opened;
        const auto fail = [&opened] (const juce::String& why) { opened.problem = why; return std::move (opened); };

        if (stream == nullptr || ! looksLikeWave (*stream))
            return fail ("is not a WAV file");

        const auto fileLength = stream->getTotalLength();
        // Anything but RIFF here is RF64 or BW64, because looksLikeWave has already passed.
        const auto isRf64 = readAt (*stream, 0, 4) != juce::MemoryBlock ("RIFF", 4);

        SampleFormat format;
        auto haveFormat = false;
        juce::int64 dataStart = -1, dataBytes = 0, ds64DataBytes = -1;
        juce::uint32 declaredDataSize = 0;
        auto countFromFileSize = false;
        juce::StringPairArray descriptionFields;

        // Chunks start after the 12-byte RIFF header, and each one needs its 8-byte header inside
        // the file.
        for (juce::int64 position = 12; position + 8 <= fileLength;)
        {
            const auto header = readAt (*stream, position, 8);
            if (header.isEmpty())
                break;
            const auto tag = juce::ByteOrder::littleEndianInt (header.getData());
            const auto size = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (header.getData(), 4));
            const auto body = position + 8;
            const auto fitsInFile = body + (juce::int64) size <= fileLength;

            if (tag == tagOf ("data"))
            {
                dataStart = body;
                declaredDataSize = size;
                // An RF64 data header holding 0xFFFFFFFF defers to the ds64 size, provided a ds64
                // chunk came first.
                dataBytes = isRf64 && size == unknownSize && ds64DataBytes >= 0 ? ds64DataBytes : (juce::int64) size;
                // A zero-size data chunk followed by bytes that do not look like a chunk header is
                // taken as audio whose size was never written.
                const auto emptyButFollowedByAudio = size == 0 && body < fileLength
                                                  && ! looksLikeChunkHeader (readAt (*stream, body, 8), body, fileLength);
                countFromFileSize = dataBytes > fileLength - body || emptyButFollowedByAudio; // a ds64 may claim 2^63 bytes
                if (countFromFileSize)
                    break; // the rest of the file is audio
            }
            else if (! fitsInFile)
            {
                // Data is handled before this check, so an oversized data chunk is counted from
                // the file. Any other oversized chunk is skipped by resynchronising on the next
                // fmt or data tag. The warning names the chunk with everything but letters, digits
                // and spaces removed.
                const auto next = findNextChunk (*stream, body, fileLength);
                opened.warning << "its \"" << juce::String (static_cast<const char*> (header.getData()), 4).retainCharacters (
                    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ")
                               << "\" chunk claims to run past the end of the file; ";
                if (next < 0)
                    break;
                position = next;
                continue;
            }
            else if (tag == tagOf ("fmt "))
            {
                // At most 40 bytes are read, which is enough for the extensible layout; a bad
                // format stops the open at once.
                if (auto problem = parseFormat (readAt (*stream, body, (int) juce::jmin (size, 40u)), format); problem.isNotEmpty())
                    return fail (problem);
                haveFormat = true;
            }
            else if (tag == tagOf ("ds64") && size >= 24)
            {
                const auto ds64 = readAt (*stream, body, 24);
                const auto* bytes = static_cast<const char*> (ds64.getData());
                ds64DataBytes = (juce::int64) ((juce::uint64) juce::ByteOrder::littleEndianInt (bytes + 8)
                                               | ((juce::uint64) juce::ByteOrder::littleEndianInt (bytes + 12) << 32));
                // A size beyond the int64 range becomes the maximum, which the data chunk then
                // treats as running past the file.
                if (ds64DataBytes < 0)
                    ds64DataBytes = std::numeric_limits<juce::int64>::max();
            }
            else if (tag == tagOf ("bext"))
            {
                const auto description = parseDescription (readAt (*stream, body, (int) juce::jmin (size, 346u)));
                for (const auto& key : description.getAllKeys())
                    descriptionFields.set (key, description[key]);
            }
            // Chunks are padded to an even length, so an odd size skips one more byte: size 7 with
            // its body at 20 puts the next header at 28.
            position = body + (juce::int64) size + (size & 1);
        }

        if (! haveFormat)
            return fail ("has no format chunk");
        if (dataStart < 0)
            return fail ("holds no audio (no data chunk)");

        const auto frameBytes = format.bytesPerFrame();
        const auto bytesThere = fileLength - dataStart;
        auto numFrames = dataBytes / frameBytes;
        if (countFromFileSize)
        {
            numFrames = bytesThere / frameBytes;
            // A plain RIFF file with data size 0xFFFFFFFF never stated its size, so the warning
            // says that rather than quoting a frame count.
            const auto claimed = declaredDataSize == unknownSize && ! isRf64 ? juce::String ("does not say how much audio it holds")
                               : "claims " + juce::String (dataBytes / frameBytes) + " frames";
            opened.warning << "its header " << claimed << " but the file holds " << juce::String (numFrames)
                           << " (an unfinished recording?): read the " << juce::String (numFrames) << " frames that are there";
        }
        else if (opened.warning.isNotEmpty())
        {
            opened.warning << "read the " << juce::String (numFrames) << " frames after it";
        }

        // The reader takes the stream, and the collected broadcast-wave fields become its metadata
        // values.
        auto reader = std::make_unique<CheckedWaveReader> (std::move (stream), format, dataStart, numFrames);
        reader->metadataValues = descriptionFields;
        opened.reader = std::move (reader);
        return opened;
    }
}
