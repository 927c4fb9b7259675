// The converter demo: the simulated microphone records a scene of three sources at known
// directions; the take is converted to ambiX 2nd order and to the virtual stereo
// microphone, its sound field is mapped, and the true and the found directions are
// printed side by side.
//
//   corvane-demo <output folder>

#include "DemoScene.h"
#include "OfflineConverter.h"
#include "ParameterChoices.h"
#include "ParameterIds.h"
#include "WavFile.h"

#include <iostream>

namespace
{
    int run (const juce::File& folder)
    {
        folder.createDirectory();
        const auto take = folder.getChildFile ("scene-aformat.wav");
        constexpr int rate = 48000;
        // Four seconds at 48 kHz is 192000 frames for each of the eight capsule signals.
        if (! acoustics::writeWav32 (take.getFullPathName().toStdString(), rate, recordDemoScene (4.0, rate)))
        {
            std::cerr << "corvane-demo: cannot write " << take.getFullPathName() << "\n";
            return 1;
        }
        std::cout << "Recorded 4 s of a scene with the simulated microphone (8 capsules, 48 kHz): " << take.getFullPathName() << "\n";

        // One map outlives the loop but is filled only by the ambiX pass, the one given its
        // address.
        SoundFieldMap map;
        for (const auto format : { OutputFormat::ambiX2ndOrder, OutputFormat::virtualMicrophone })
        {
            const auto mapped = format == OutputFormat::ambiX2ndOrder;
            ConversionOptions options;
            // force lets a rerun of the demo overwrite the results of the last one.
            options.force = true;
            options.parameterValues[ParameterIds::output] = parameterValueOf (format);
            const auto result = outputFileFor (take, options);
            // The same convertRecording path as the command-line converter, with the map filled
            // while converting.
            const auto converted = convertRecording (take, result, options, mapped ? &map : nullptr);
            if (! converted.converted())
            {
                std::cerr << "corvane-demo: " << take.getFullPathName() << ": " << converted.problem << "\n";
                return 1;
            }
            std::cout << "Converted to " << (mapped ? "ambiX 2nd Order:    " : "Virtual Microphone: ") << result.getFullPathName() << "\n";
        }

        // Three directions are asked for, as many as the scene has sources, and the same ones are
        // drawn on the picture.
        const auto found = map.strongestDirections (3);
        const auto picture = folder.getChildFile ("scene-map.png");
        {
            // A JUCE file stream opened on an existing file starts at its end, so the old picture
            // is deleted first to be replaced rather than added to.
            picture.deleteFile();
            std::unique_ptr<juce::OutputStream> stream (picture.createOutputStream());
            juce::PNGImageFormat png;
            if (stream == nullptr || ! png.writeImageToStream (map.render (found), *stream))
            {
                std::cerr << "corvane-demo: cannot write " << picture.getFullPathName() << "\n";
                return 1;
            }
        }
        std::cout << "Mapped the sound field:            " << picture.getFullPathName() << "\n\n"
                  << "  source        true direction      found direction    (azimuth, elevation in degrees)\n";

        for (const auto& source : demoSources())
        {
            const auto truth = acoustics::Direction::fromDegrees (source.azimuthDegrees, source.elevationDegrees);
            const SoundFieldMap::Direction* nearest = nullptr;
            // Starts at 180 degrees with a strict comparison, so a found direction counts only
            // when it is less than 180 degrees away; with none, a dash is printed.
            double nearestAngle = 180.0;
            for (const auto& d : found)
            {
                // The angle is the arccos of the dot product, turned into degrees; clamping to
                // -1..1 keeps rounding just past 1 from giving NaN.
                const auto angle = std::acos (juce::jlimit (-1.0, 1.0, truth.dot (acoustics::Direction::fromDegrees (d.azimuthDegrees, d.elevationDegrees))))
                                 / acoustics::degree;
                // Each true source picks its nearest found direction on its own, so two sources
                // may print the same one.
                if (angle < nearestAngle)
                    nearest = &d, nearestAngle = angle;
            }

            std::cout << "  " << juce::String (source.name).paddedRight (' ', 12) << "  "
                      << (juce::String (source.azimuthDegrees, 1) + ", " + juce::String (source.elevationDegrees, 1)).paddedRight (' ', 18) << "  "
                      << (nearest == nullptr ? juce::String ("-")
                                             : juce::String (nearest->azimuthDegrees, 1) + ", " + juce::String (nearest->elevationDegrees, 1)
                                                   + "  (" + juce::String (nearestAngle, 1) + " deg off)")
                      << "\n";
        }
        return 0;
    }
}

int main (int argc, char* argv[])
{
    // Exit code 2 for a wrong command line; run returns 1 for a failed step.
    if (argc != 2)
    {
        std::cerr << "usage: corvane-demo <output folder>\n";
        return 2;
    }

    // Keeps the framework set up for the whole run, including the image and PNG code that run
    // uses.
    juce::ScopedJuceInitialiser_GUI juce;
    return run (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
}
