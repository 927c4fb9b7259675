// Writes the fuzzers' first inputs: real files of each kind, as the plug-in and the
// recorder make them, and the damaged recordings the tests use.
//   corvane_fuzz_seeds <folder>   (makes <folder>/state, <folder>/recording, <folder>/filters)
#include "PluginProcessor.h"
#include "support/AudioFiles.h"
#include "support/RiffFiles.h"
#include "support/TestSignals.h"

namespace
{
    /** 16-bit noise, as a recorder writes it. */
    void writeWav (const juce::File& file, int numChannels, int numFrames)
    {
        // The file is written at 48 kHz, 16-bit, through the shared test helper, with fixed
        // arguments so every run writes the same noise.
        juce::WavAudioFormat wav;
        testsupport::writeAudioFile (file, testsupport::whiteNoise (numChannels, numFrames, 7, 0.25f), wav, 48000.0, 16);
    }

    void writeBytes (const juce::File& file, const std::string& bytes) { file.replaceWithData (bytes.data(), bytes.size()); }
}

int main (int argc, char* argv[])
{
    // Exactly one argument, the output folder, is required; anything else exits with status 2 and
    // writes nothing.
    if (argc != 2)
        return 2;
    juce::ScopedJuceInitialiser_GUI framework;
    // A relative argument is resolved against the working directory.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    for (const auto* kind : { "state", "recording", "filters" })
        folder.getChildFile (kind).createDirectory();

    TessaroAudioProcessor plugin;
    // setValueNotifyingHost takes normalised values. Yaw 0.3 over -180..180 is -72 degrees, and
    // output 0.8 over six choices (0..5) is index 4, "Virtual Microphone". The saved state
    // therefore holds values other than the defaults.
    for (const auto& [id, value] : { std::pair { "yaw", 0.3f }, std::pair { "output", 0.8f } })
        plugin.parameters.getParameter (id)->setValueNotifyingHost (value);
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    folder.getChildFile ("state/saved").replaceWithData (state.getData(), state.getSize());

    using testsupport::RiffFile;
    // One fmt body and one block of audio frames are shared by the three hand-built recordings
    // below, so they differ only in their chunks.
    const auto fmt = testsupport::formatBody (1, 8, 48000, 16);
    const auto audio = testsupport::pcm16Frames (8, 64);
    writeWav (folder.getChildFile ("recording/take.wav"), 8, 256);
    // The data chunk's size field claims 0xFFFFFFFF bytes, far more than the file holds.
    writeBytes (folder.getChildFile ("recording/unfinished.wav"), RiffFile().chunk ("fmt ", fmt).chunkClaiming ("data", 0xFFFFFFFF, audio).bytes());
    // The JUNK chunk claims 1 << 20 bytes but carries only eight zero bytes, so a reader that
    // trusts the size skips past fmt and data.
    writeBytes (folder.getChildFile ("recording/junk.wav"),
                RiffFile().chunkClaiming ("JUNK", 1 << 20, std::string (8, '\0')).chunk ("fmt ", fmt).chunk ("data", audio).bytes());
    // A 602-byte bext chunk sits between fmt and data.
    writeBytes (folder.getChildFile ("recording/bext.wav"),
                RiffFile().chunk ("fmt ", fmt).chunk ("bext", std::string (602, 'a')).chunk ("data", audio).bytes());

    // There are 64 channels, the exact count CompensationFilterBank::load requires: 8 rows times 8
    // capsules.
    writeWav (folder.getChildFile ("filters/set.wav"), 64, 32);
    return 0;
}
