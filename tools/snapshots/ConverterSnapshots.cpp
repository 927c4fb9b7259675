// corvane-converter-snapshots OUTPUT_FOLDER
//
// Pictures of Corvane Converter for a person to check against its artwork: a contact
// sheet of the embedded pictures, a gallery of the styled controls, and the editor in each
// of the six outputs with its meters and polar plots fed by the running processor (a
// simulated three-source scene), and once with a filter file that cannot be loaded.
#include "ContactSheet.h"
#include "DemoScene.h"
#include "ParameterIds.h"
#include "PluginEditor.h"
#include "PluginResources.h"
#include "StyledControlsGallery.h"

#include <iostream>
#include <thread>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    void setParameter (TessaroAudioProcessor& processor, const char* id, float value)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    /** Plays the scene through the processor, so meters, clip lights and patterns are live. */
    void play (TessaroAudioProcessor& processor, const std::vector<std::vector<double>>& scene)
    {
        juce::AudioBuffer<float> block (9, blockSize);
        juce::MidiBuffer midi;

        // The filters load on their own thread; silence until they are in force.
        for (int wait = 0; wait < 400 && processor.getCompensationFilterState() == FilterLoadState::loading; ++wait)
        {
            block.clear();
            processor.processBlock (block, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }

        const auto length = (int) scene[0].size();
        for (int start = 0; start + blockSize <= length; start += blockSize)
        {
            block.clear();
            for (int capsule = 0; capsule < 8; ++capsule)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (capsule, i, (float) scene[(size_t) capsule][(size_t) (start + i)]);
            processor.processBlock (block, midi);
        }
    }

    /** The editor in one output; with a user's filter file named, showing how that file fared. */
    juce::Image editorInOutput (OutputFormat format, const std::vector<std::vector<double>>& scene, const juce::String& filterFile = {})
    {
        TessaroAudioProcessor processor { makeConverterEditor };
        if (filterFile.isNotEmpty())
        {
            processor.setCustomFilterPath (filterFile);
            setParameter (processor, ParameterIds::filter, 4.0f);
        }
        setParameter (processor, ParameterIds::output, parameterValueOf (format));
        setParameter (processor, ParameterIds::highPass, 1.0f);
        setParameter (processor, ParameterIds::hpCutoff, 1.0f);
        setParameter (processor, ParameterIds::yaw, 30.0f);
        setParameter (processor, ParameterIds::pitch, 10.0f);
        setParameter (processor, ParameterIds::roll, -15.0f);
        setParameter (processor, ParameterIds::activateR, 1.0f);
        setParameter (processor, ParameterIds::msOutput, 1.0f);
        processor.setPlayConfigDetails (8, 9, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        play (processor, scene);

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        dynamic_cast<TessaroAudioProcessorEditor&> (*editor).timerCallback();
        const auto picture = snapshotOf (*editor);
        editor.reset();
        processor.releaseResources();
        return picture;
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argc > 1 ? argv[1] : "snapshots");
    folder.createDirectory();
    bool ok = true;

    std::vector<SheetEntry> artwork;
    for (auto item : PluginResources::allItems)
        addArtwork (artwork, (int) item, PluginResources::image (item));
    ok &= writePng (makeContactSheet (artwork), folder.getChildFile ("converter-artwork.png"));

    StyledControlsGallery gallery { Tarnwick_LookAndFeel::Deliverable::converter };
    ok &= writePng (snapshotOf (gallery), folder.getChildFile ("converter-controls.png"));

    const auto scene = recordDemoScene (1.5, sampleRate);
    for (int output = 0; output < (int) outputFormatTexts.size(); ++output)
        ok &= writePng (editorInOutput (static_cast<OutputFormat> (output), scene),
                        folder.getChildFile (juce::String ("converter-editor-") + outputFormatShortNames[(size_t) output] + ".png"));
    ok &= writePng (editorInOutput (OutputFormat::ambiX2ndOrder, scene, "/nonexistent/room-filters.wav"),
                    folder.getChildFile ("converter-editor-filter-problem.png"));

    return ok ? 0 : 1;
}
