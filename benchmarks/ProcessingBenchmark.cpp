// The cost of one block at 48 kHz, for every output format and for the chain's parts.
// "rtf" is the real-time factor: seconds of audio processed per second of CPU.
//
//   build/benchmarks/corvane_benchmarks

#include "OfflineConverter.h"
#include "ParameterIds.h"
#include "WavFile.h"
#include "support/FilterBankHelpers.h"
#include "support/FrameworkConvolutionReference.h"
#include "support/ProcessorHarness.h"
#include "support/TestSignals.h"

#include "RealFft.h"

#include <benchmark/benchmark.h>

namespace
{
    // Every benchmark runs at this rate except wholeBlockAtRate.
    constexpr double sampleRate = 48000.0;

    juce::AudioBuffer<float> noise (int numChannels, int numSamples)
    {
        return testsupport::whiteNoise (numChannels, numSamples, 1, 0.1f);
    }

    void setRealTimeFactor (benchmark::State& state, int blockSize, double rate = sampleRate)
    {
        // kIsRate divides by the elapsed time, giving seconds of audio per second of CPU; for
        // example 1000 iterations of 512 samples (10.67 ms each) in one second give an rtf of
        // about 10.7.
        state.counters["rtf"] = benchmark::Counter ((double) blockSize / rate * (double) state.iterations(),
                                                    benchmark::Counter::kIsRate);
    }

    /** Times the harness's processor on one block of noise, over and over. */
    void timeBlocks (benchmark::State& state, testsupport::ProcessorHarness& harness, int blockSize, double rate)
    {
        // Sized by the harness's channel count, so the block covers every bus channel.
        const auto input = noise (harness.numBufferChannels(), blockSize);
        auto block = input;
        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            // The processor works in place, so the input is restored before each iteration;
            // otherwise every pass after the first would process the previous output. true asks
            // makeCopyOf not to reallocate.
            block.makeCopyOf (input, true);
            harness.processor.processBlock (block, midi);
            // Keeps the result observable so the processing is not optimised away.
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }
        setRealTimeFactor (state, blockSize, rate);
    }

    void wholeBlock (benchmark::State& state)
    {
        // range (0) is the output format index, set as the output parameter's value.
        const auto output = (float) state.range (0);
        const auto blockSize = (int) state.range (1);

        // Eight discrete capsule channels in, second-order ambisonics (nine channels) out.
        testsupport::ProcessorHarness harness (juce::AudioChannelSet::discreteChannels (8),
                                               juce::AudioChannelSet::ambisonic (2), blockSize);
        harness.set (ParameterIds::output, output);
        // Settling first keeps filter loading out of the timed loop.
        harness.settle();
        timeBlocks (state, harness, blockSize, sampleRate);
    }

    void wholeBlockAtRate (benchmark::State& state)
    {
        const auto rate = (double) state.range (0);
        testsupport::ProcessorHarness harness (juce::AudioChannelSet::discreteChannels (8),
                                               juce::AudioChannelSet::ambisonic (2), 512, rate);
        timeBlocks (state, harness, 512, rate);
    }

    /** The 64 framework convolutions the matrix convolver replaced, for comparison. */
    void frameworkConvolutions (benchmark::State& state)
    {
        const auto blockSize = (int) state.range (0);
        // An 8 x 8 matrix of 1024-tap random filters (seed 2), so the reference does the 64
        // convolutions with a fixed length.
        MatrixConvolver::FilterMatrix filters;
        juce::Random random (2);
        for (auto& row : filters)
            for (auto& filter : row)
            {
                filter.setSize (1, 1024);
                for (int t = 0; t < 1024; ++t)
                    filter.setSample (0, t, random.nextFloat() - 0.5f);
            }

        testsupport::FrameworkConvolutionReference reference (filters, sampleRate, sampleRate, blockSize);
        const auto capsules = noise (8, blockSize);
        juce::AudioBuffer<float> rows (8, blockSize);
        // About 100 ms of blocks with pauses before the timed loop starts.
        for (int i = 0; i < 100; ++i)
        {
            reference.process (capsules, 8, rows, 0, blockSize); // let the filters arrive
            juce::Thread::sleep (1);
        }

        for (auto _ : state)
        {
            reference.process (capsules, 8, rows, 0, blockSize);
            benchmark::DoNotOptimize (rows.getReadPointer (0));
        }
        setRealTimeFactor (state, blockSize);
    }

    /** corvane-convert's work on a 10-second take, file reading and writing included. */
    void offlineConversion (benchmark::State& state)
    {
        constexpr double seconds = 10.0;
        const auto take = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("corvane-benchmark-take.wav");
        // Eight capsules of 480000 double-precision noise samples (10 s at 48 kHz, seed 3).
        std::vector<std::vector<double>> capsules (8, std::vector<double> ((size_t) (seconds * sampleRate)));
        juce::Random random (3);
        for (auto& capsule : capsules)
            for (auto& sample : capsule)
                sample = random.nextDouble() * 0.2 - 0.1;
        acoustics::writeWav32 (take.getFullPathName().toStdString(), (int) sampleRate, capsules);

        RealFft::setPlanning (RealFft::Planning::estimated); // as corvane-convert plans
        ConversionOptions options;
        options.force = true;
        options.parameterValues[ParameterIds::output] = (float) state.range (0);
        const auto output = outputFileFor (take, options);

        // Each iteration converts the whole take again, reading and writing the files.
        for (auto _ : state)
            benchmark::DoNotOptimize (convertRecording (take, output, options).converted());

        // Each iteration counts as 10 s of audio, so the rate is seconds of audio per second of
        // wall time (UseRealTime below).
        state.counters["rtf"] = benchmark::Counter (seconds * (double) state.iterations(), benchmark::Counter::kIsRate);
        // The two files are removed only after every iteration has run.
        take.deleteFile();
        output.deleteFile();
    }

    void convolutionOnly (benchmark::State& state)
    {
        const auto blockSize = (int) state.range (0);
        CompensationFilterBank bank;
        bank.prepare (sampleRate, blockSize);
        bank.requestBuiltInSet (0); // "Type 1"
        // Settled so the built-in set is loaded before timing.
        testsupport::settle (bank, blockSize);

        const auto capsules = noise (8, blockSize);
        // Nine channels for the second-order ambisonic signal the bank produces.
        juce::AudioBuffer<float> ambisonic (9, blockSize);

        for (auto _ : state)
        {
            bank.process (capsules, testsupport::identityMap, 8, ambisonic);
            benchmark::DoNotOptimize (ambisonic.getReadPointer (0));
        }
        setRealTimeFactor (state, blockSize);
    }

    void decodingOnly (benchmark::State& state)
    {
        const auto blockSize = (int) state.range (0);
        VirtualMicrophonePair pair;
        VirtualMicrophoneSettings settings;
        settings.pair = DecodedPair::stereoPair;
        pair.update (settings);
        pair.reset();

        const auto ambisonic = noise (9, blockSize);
        juce::AudioBuffer<float> left (1, blockSize), right (1, blockSize);

        for (auto _ : state)
        {
            // update runs inside the loop, so its cost is counted with each block's decoding.
            pair.update (settings);
            pair.process (ambisonic, left, right);
            benchmark::DoNotOptimize (left.getReadPointer (0));
        }
        setRealTimeFactor (state, blockSize);
    }
}

// Six output formats times two block sizes: twelve cases.
BENCHMARK (wholeBlock)->ArgNames ({ "output", "block" })->ArgsProduct ({ { 0, 1, 2, 3, 4, 5 }, { 512, 64 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (wholeBlockAtRate)->ArgName ("rate")->Arg (44100)->Arg (48000)->Arg (96000)->Arg (192000)->Unit (benchmark::kMicrosecond);
BENCHMARK (frameworkConvolutions)->ArgName ("block")->Arg (512)->Arg (64)->Unit (benchmark::kMicrosecond);
// Wall-clock time, because the file reading and writing is part of the work.
BENCHMARK (offlineConversion)->ArgName ("output")->DenseRange (0, 5)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (convolutionOnly)->ArgName ("block")->Arg (512)->Arg (64)->Unit (benchmark::kMicrosecond);
BENCHMARK (decodingOnly)->ArgName ("block")->Arg (512)->Arg (64)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    // Sets up JUCE's message and GUI systems for the whole run, before any benchmark builds JUCE
    // objects.
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
