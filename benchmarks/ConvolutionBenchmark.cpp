// The matrix convolver against zita-convolver, the engine Linux audio uses for this job,
// on the same 8 x 8 matrix of a built-in filter set, measured side by side in one run.
//
// For each rate and block: CPU time of all threads (user + system) per second of audio,
// in ms (1000 = one core), and the worst single block as a share of its deadline; the
// minimum of five runs. zita-convolver runs synchronously (it waits for its helper
// threads every cycle), so that all its work is done and counted; paced in real time
// instead, its late helpers skip work and the figures flatter it. zita-convolver's latency at the block is
// printed beside it: ours adds none.
//
//   build/benchmarks/corvane_convolution_benchmark [seconds per run]

#include "FilterSetReader.h"
#include "MatrixConvolver.h"

#include <zita-convolver.h>

#include <chrono>
#include <functional>
#include <cstdio>
#include <sys/resource.h>
#include <thread>

namespace
{
    double cpuSeconds()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + 1e-6 * (double) t.tv_usec; };
        return seconds (usage.ru_utime) + seconds (usage.ru_stime);
    }

    struct Measurement
    {
        double cpuMsPerSecond = 1e9;  ///< CPU time of all threads per second of audio
        double worstBlockShare = 1e9; ///< the slowest block over its deadline
    };

    /** Runs `processBlock` over `seconds` of audio in blocks of `blockSize`, back to back,
        five times; keeps each figure's minimum. */
    Measurement measure (double rate, int blockSize, double seconds, const std::function<void()>& processBlock)
    {
        using Clock = std::chrono::steady_clock;
        Measurement best;
        const auto numBlocks = (int) (seconds * rate / blockSize);
        const auto deadline = blockSize / rate;
        for (int run = 0; run < 5; ++run)
        {
            auto worst = 0.0;
            const auto startCpu = cpuSeconds();
            for (int b = 0; b < numBlocks; ++b)
            {
                const auto start = Clock::now();
                processBlock();
                worst = std::max (worst, std::chrono::duration<double> (Clock::now() - start).count());
            }
            best.cpuMsPerSecond = std::min (best.cpuMsPerSecond, 1000.0 * (cpuSeconds() - startCpu) / (numBlocks * deadline));
            best.worstBlockShare = std::min (best.worstBlockShare, worst / deadline);
        }
        return best;
    }

    std::vector<std::vector<float>> noise (int numSamples)
    {
        std::vector<std::vector<float>> channels (MatrixConvolver::numChannels, std::vector<float> ((size_t) numSamples));
        juce::Random random (1);
        for (auto& channel : channels)
            for (auto& sample : channel)
                sample = random.nextFloat() * 0.2f - 0.1f;
        return channels;
    }

    Measurement ours (const MatrixConvolver::FilterMatrix& filters, double rate, int blockSize, double seconds, int announcedBlock = 0)
    {
        MatrixConvolver convolver;
        convolver.prepare (rate, announcedBlock > 0 ? announcedBlock : blockSize);
        auto copy = filters;
        convolver.load (std::move (copy), rate);

        const auto input = noise (blockSize);
        std::vector<std::vector<float>> output (MatrixConvolver::numChannels, std::vector<float> ((size_t) blockSize));
        std::array<const float*, 8> in {};
        std::array<float*, 8> out {};
        for (int c = 0; c < 8; ++c)
        {
            in[(size_t) c] = input[(size_t) c].data();
            out[(size_t) c] = output[(size_t) c].data();
        }

        while (! convolver.isSettled() || convolver.getPartitionInUse() > juce::jmax (32, blockSize))
        {
            convolver.process (in.data(), 8, out.data(), blockSize);
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        return measure (rate, blockSize, seconds, [&] { convolver.process (in.data(), 8, out.data(), blockSize); });
    }

    /** zita-convolver as its own documentation sets it up for a fixed block: partitions
        from the block (at least its minimum, 64) to 8192, density 0.5. */
    Measurement zita (const MatrixConvolver::FilterMatrix& filters, double rate, int blockSize, double seconds, int& latency)
    {
        const auto length = filters[0][0].getNumSamples();
        const auto minimumPartition = std::max ((int) Convproc::MINPART, blockSize);
        latency = minimumPartition > blockSize ? minimumPartition - blockSize + minimumPartition : 0;

        Convproc convolver;
        convolver.set_options (Convproc::OPT_FFTW_MEASURE);
        if (convolver.configure (8, 8, (uint32_t) length, (uint32_t) blockSize, (uint32_t) minimumPartition, Convproc::MAXPART, 0.5f) != 0)
            return {};
        for (int r = 0; r < 8; ++r)
            for (int k = 0; k < 8; ++k)
            {
                auto taps = filters[(size_t) r][(size_t) k];
                convolver.impdata_create ((uint32_t) k, (uint32_t) r, 1, taps.getWritePointer (0), 0, length);
            }

        // start_process returns before its helper threads run: let them settle first, or
        // their first cycles fall into the timing and the output is out of step.
        convolver.start_process (0, 0);
        std::this_thread::sleep_for (std::chrono::milliseconds (200));

        const auto input = noise (blockSize);
        const auto processBlock = [&]
        {
            for (int k = 0; k < 8; ++k)
                std::copy (input[(size_t) k].begin(), input[(size_t) k].end(), convolver.inpdata ((uint32_t) k));
            // Back to back, faster than real time: wait for the helper threads each cycle,
            // as a deadline would, or they fall behind and their work goes undone.
            convolver.process (true);
            volatile float sink = convolver.outdata (0)[0];
            (void) sink;
        };
        for (int b = 0; b < 200; ++b)
            processBlock();

        const auto result = measure (rate, blockSize, seconds, processBlock);
        convolver.stop_process();
        while (! convolver.check_stop())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        convolver.cleanup();
        return result;
    }
}

int main (int argc, char* argv[])
{
    const auto seconds = argc > 1 ? std::atof (argv[1]) : 1.0;

    std::printf ("CPU time of all threads per second of audio (ms; 1000 = one core), minimum of 5 runs of %.1f s;\n"
                 "worst block as a share of its deadline. Ours adds no latency.\n\n", seconds);
    std::printf ("| rate | taps | block | ours ms/s | zita ms/s | ours / zita | ours worst block | zita worst block | zita latency |\n");
    std::printf ("|---|---|---|---|---|---|---|---|---|\n");

    for (const auto rate : { 48000, 192000 })
    {
        const auto set = FilterSetReader::readBuiltInSet (0, rate);
        if (! set.filters)
        {
            std::fprintf (stderr, "no built-in set at %d Hz: %s\n", rate, set.problem.toRawUTF8());
            return 1;
        }
        const auto taps = (*set.filters)[0][0].getNumSamples();

        for (const auto block : { 32, 64, 128, 256, 512, 1024 })
        {
            int latency = 0;
            const auto a = ours (*set.filters, rate, block, seconds);
            const auto z = zita (*set.filters, rate, block, seconds, latency);
            std::printf ("| %d | %d | %d | %.1f | %.1f | %.2f | %.0f %% | %.0f %% | %d |\n", rate, taps, block,
                         a.cpuMsPerSecond, z.cpuMsPerSecond, a.cpuMsPerSecond / z.cpuMsPerSecond,
                         100.0 * a.worstBlockShare, 100.0 * z.worstBlockShare, latency);
            std::fflush (stdout);
        }
    }
    // A host that announces far larger blocks than it sends.
    const auto set = FilterSetReader::readBuiltInSet (0, 48000);
    const auto announced = ours (*set.filters, 48000, 64, seconds, 8192);
    std::printf ("\nBlocks of 64 at 48 kHz, announced as 8192: %.1f ms/s\n", announced.cpuMsPerSecond);
    return 0;
}
