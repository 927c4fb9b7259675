// corvane-calibrate on files: a turntable's takes in, a set the plug-in loads out, and
// nothing at all written from recordings it cannot trust.
#include "CalibrateUnit.h"
#include "CalibrationRecordings.h"
#include "EncoderAccuracy.h"
#include "FilterSetReader.h"
#include "ImperfectUnits.h"
#include "WavFile.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
    using namespace acoustics;

    // Used both to simulate and to write the takes, and to turn sample counts into seconds: rate /
    // 5 is 9600 samples, the 0.20 s take below.
    constexpr int rate = 48000;

    // The function-local static runs the simulation once, on the first call; later calls return
    // the same takes whatever unit they pass.
    const std::vector<SourceRecording>& simulatedTakes (const CapsuleArray& unit)
    {
        static const auto takes = simulateTurntable (unit, rate, 0.6, 30.0, 3);
        return takes;
    }

    /** A folder of takes of one unit with their list, removed afterwards. */
    struct TurntableFolder
    {
        // TemporaryFile only picks a unique path; the constructor makes a directory there and the
        // destructor removes it with everything written inside.
        juce::TemporaryFile folder { "corvane-calibrate" };
        CapsuleArray unit = drawUnit (CapsuleSpread::allTogether(), 4101);
        // Copied from the shared takes, so a test can spoil its own folder's takes without
        // touching those other folders get.
        std::vector<SourceRecording> takes = simulatedTakes (unit);

        TurntableFolder() { folder.getFile().createDirectory(); }
        ~TurntableFolder() { folder.getFile().deleteRecursively(); }

        juce::File file (const juce::String& name) const { return folder.getFile().getChildFile (name); }

        /** Writes every take as a file of its own and lists them. */
        juce::File writeTakes() const
        {
            juce::String list ("# file azimuth elevation\n");
            for (size_t i = 0; i < takes.size(); ++i)
            {
                const auto name = "take" + juce::String ((int) i) + ".wav";
                writeWav32 (file (name).getFullPathName().toStdString(), rate, takes[i].capsules);
                // The simulated turntable's order: every 45 deg at -40, 0 and 40 deg.
                list << name << " " << 45 * (int) (i % 8) << " " << -40 + 40 * (int) (i / 8) << "\n";
            }
            file ("takes.txt").replaceWithText (list);
            return file ("takes.txt");
        }

        /** Writes the takes one after another into one file and lists their onsets. */
        juce::File writeTakesAsOneFile() const
        {
            // One empty sample vector per capsule channel of the first take.
            CapsuleSignals joined (takes.front().capsules.size());
            juce::String list;
            for (size_t i = 0; i < takes.size(); ++i)
            {
                // The onset is written before take i is appended, so it is the joined length so
                // far in seconds: 0 for the first take, then each take's start. This list has no
                // header line.
                list << "session.wav " << 45 * (int) (i % 8) << " " << -40 + 40 * (int) (i / 8) << " "
                     << (double) joined.front().size() / rate << "\n";
                for (size_t k = 0; k < joined.size(); ++k)
                    joined[k].insert (joined[k].end(), takes[i].capsules[k].begin(), takes[i].capsules[k].end());
            }
            writeWav32 (file ("session.wav").getFullPathName().toStdString(), rate, joined);
            file ("onsets.txt").replaceWithText (list);
            return file ("onsets.txt");
        }

        // Results go to a results subfolder of the temporary folder, which the bad-input test
        // checks is never created.
        CalibrationOptions options (const juce::File& input, CalibrationOptions::Mode mode = CalibrationOptions::Mode::directional) const
        {
            CalibrationOptions o;
            o.mode = mode;
            o.input = input;
            o.unitName = "unit-0042";
            o.outputFolder = file ("results");
            return o;
        }
    };

    TEST (CalibrateTool, writes_a_set_the_plug_in_loads_that_corrects_the_unit)
    {
        TurntableFolder turntable;
        const auto options = turntable.options (turntable.writeTakes());
        const auto outcome = calibrateUnit (options);
        // ASSERT stops the test here, so nothing below reads outputs that a failed run did not
        // write.
        ASSERT_EQ (outcome.problem, "");

        AudioFileOpener files;
        const auto set = FilterSetReader::readFile (options.filterFile(), files);
        ASSERT_EQ (set.problem, "");
        EXPECT_EQ (set.sampleRateHz, rate);
        // The filter file is named after unitName.
        EXPECT_EQ (options.filterFile().getFileName(), "unit-0042.wav");

        std::vector<std::vector<double>> filters;
        for (int i = 0; i < 64; ++i)
        {
            // Flattens the 8 by 8 table with i mod 8 as the first index and i / 8 as the second: i
            // = 10 reads [2][1].
            const auto& filter = (*set.filters)[(size_t) (i % 8)][(size_t) (i / 8)];
            filters.emplace_back (filter.getReadPointer (0), filter.getReadPointer (0) + filter.getNumSamples());
        }
        // The written filters are measured against the simulated unit, and the summary must meet
        // the accuracy limits below.
        const auto after = summarise (measureEncoder (filters, rate, turntable.unit));
        EXPECT_LE (after.secondOrderFromHz, 400.0);
        EXPECT_LE (after.worstDirectionErrorDegrees, 3.5);

        EXPECT_TRUE (options.reportFile().loadFileAsString().contains ("capsule 8: gain"));
        EXPECT_TRUE (juce::ImageFileFormat::loadFrom (options.pictureFile()).isValid());
    }

    // One session file with the onsets listed measures the unit as the separate takes do.
    TEST (CalibrateTool, reads_each_take_from_its_onset_to_the_next_in_one_file)
    {
        TurntableFolder turntable;
        const auto separate = turntable.options (turntable.writeTakes());
        auto joined = turntable.options (turntable.writeTakesAsOneFile());
        // A different unit name gives the second run its own output names, so the two reports
        // compared below are separate files.
        joined.unitName = "unit-0042-session";
        ASSERT_EQ (calibrateUnit (separate).problem, "");
        ASSERT_EQ (calibrateUnit (joined).problem, "");

        // Only the text from the "Capsule parameters" heading on, heading included, is compared;
        // anything before it may differ.
        const auto figuresOf = [] (const juce::File& report) { return report.loadFileAsString().fromFirstOccurrenceOf ("Capsule parameters", true, false); };
        EXPECT_EQ (figuresOf (joined.reportFile()), figuresOf (separate.reportFile()));
    }

    // Either function may be null: spoilTakes changes the takes before they are written, spoilList
    // changes the written list or the files beside it.
    struct BadInput
    {
        const char* expectedProblem;
        void (*spoilTakes) (std::vector<SourceRecording>&);
        void (*spoilList) (juce::File&);
    };

    TEST (CalibrateTool, writes_nothing_from_recordings_it_cannot_trust_and_says_why)
    {
        // Each expected problem must appear within the reported problem text, naming the take, its
        // list line and its direction.
        const BadInput cases[] = {
            { "take3.wav (line 5: azimuth 135, elevation -40) has 4 channels",
              [] (std::vector<SourceRecording>& spoilt) { spoilt[3].capsules.resize (4); }, nullptr },
            { "take5.wav (line 7: azimuth 225, elevation -40) lasts 0.20 s",
              [] (std::vector<SourceRecording>& spoilt) { for (auto& c : spoilt[5].capsules) c.resize (rate / 5); }, nullptr },
            // As near full scale as a converter goes.
            { "take9.wav (line 11: azimuth 45, elevation 0) is clipped",
              [] (std::vector<SourceRecording>& spoilt) { spoilt[9].capsules[2][1000] = 0.9999; }, nullptr },
            { "take10.wav (line 12: azimuth 90, elevation 0) holds no sound",
              [] (std::vector<SourceRecording>& spoilt) { for (auto& c : spoilt[10].capsules) std::fill (c.begin(), c.end(), 0.0); }, nullptr },
            { "take20.wav (line 22: azimuth 180, elevation 40) does not exist",
              nullptr, [] (juce::File& list) { list.getSiblingFile ("take20.wav").deleteFile(); } },
            { "takes.txt line 4: needs FILE AZIMUTH ELEVATION [ONSET]",
              nullptr, [] (juce::File& list) { list.replaceWithText (list.loadFileAsString().replace ("take2.wav 90 -40", "take2.wav north")); } },
            { "the recordings do not fit the microphone", // a take listed at the wrong direction
              nullptr, [] (juce::File& list) { list.replaceWithText (list.loadFileAsString().replace ("take2.wav 90 -40", "take2.wav -90 40")); } },
        };

        for (const auto& bad : cases)
        {
            // A fresh folder per case, so one case's spoilt takes or list never reach the next.
            TurntableFolder turntable;
            if (bad.spoilTakes != nullptr)
                bad.spoilTakes (turntable.takes);
            auto list = turntable.writeTakes();
            if (bad.spoilList != nullptr)
                bad.spoilList (list);

            const auto options = turntable.options (list);
            const auto outcome = calibrateUnit (options);
            EXPECT_TRUE (outcome.problem.contains (bad.expectedProblem)) << "expected \"" << bad.expectedProblem << "\", got \"" << outcome.problem << "\"";
            // A refused run must not even create the output folder.
            EXPECT_FALSE (options.outputFolder.exists()) << bad.expectedProblem;
        }
    }
}
