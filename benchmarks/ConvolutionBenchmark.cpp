// The matrix convolver against zita-convolver, the engine Linux audio uses for this job,
// on the same 8 x 8 matrix of a built-in filter set, measured side by side in one run.
//
// For each rate and block: CPU time of all threads (user + system) per second of audio,
// in ms (1000 = one core), and the worst single block (and the 99.9th percentile) as a
// share of its deadline, beside the same figures for steady arithmetic of our mean cost
// (what the machine's own hiccups make of a block that never varies); the minimum of
// five runs. Both engines are paced in real time, as a host drives them: a
// block every block's duration, zita-convolver's helper threads working in the
// background as it is designed to. What the pacing itself costs the calling thread
// (waking up thousands of times a second) is left out for both: see measure().
// zita-convolver reports a cycle in which a helper was late (its output then lacks that
// helper's part): such cycles are counted and printed, and a run with any is no valid
// comparison. zita-convolver's latency at the block is printed beside it: ours adds none.
//
//   build/benchmarks/corvane_convolution_benchmark [seconds per run] [rate block]

#include "FilterSetReader.h"
#include "MatrixConvolver.h"
#include "PartitionPlan.h"

#include <zita-convolver.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <functional>
#include <string>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <pthread.h>
#include <sched.h>
#include <thread>

namespace
{
    // As a host runs its audio thread and zita-convolver's helpers, where the system lets
    // us: real-time scheduling, the helpers below the caller.
    constexpr int callerPriority = 70, helperPriority = 60;
    bool realTimeScheduling = false;

    bool scheduleCallerInRealTime()
    {
        sched_param parameters {};
        parameters.sched_priority = callerPriority;
        return pthread_setschedparam (pthread_self(), SCHED_FIFO, &parameters) == 0;
    }

    double seconds (const timeval& t) { return (double) t.tv_sec + 1e-6 * (double) t.tv_usec; }

    /** CPU time (user + system) of all threads of the process, or of the calling one. */
    double cpuSeconds (int who)
    {
        rusage usage {};
        getrusage (who, &usage);
        return seconds (usage.ru_utime) + seconds (usage.ru_stime);
    }

    double threadCpuSeconds()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec + 1e-9 * (double) t.tv_nsec;
    }

    struct Measurement
    {
        double cpuMsPerSecond = 1e9;  ///< CPU time of all threads per second of audio
        double worstBlockShare = 1e9; ///< the slowest block over its deadline
        double rareBlockShare = 1e9;  ///< the 99.9th percentile block over its deadline
        int lateCycles = 0;           ///< cycles in which the engine said it fell behind
    };

    /** Calls `processBlock` once per block's duration for `seconds` of audio, five times;
        keeps each figure's minimum. `processBlock` returns true when it fell behind.

        The CPU time counted is the calling thread's inside `processBlock` and every other
        thread's (an engine's helpers, its loader) throughout: what waking up for each
        block costs the caller is the host's, not the engine's. */
    Measurement measure (double rate, int blockSize, double secondsOfAudio, const std::function<bool()>& processBlock)
    {
        using Clock = std::chrono::steady_clock;
        Measurement best;
        const auto numBlocks = (int) (secondsOfAudio * rate / blockSize);
        const auto deadline = std::chrono::duration<double> (blockSize / rate);
        for (int run = 0; run < 5; ++run)
        {
            auto insideCalls = 0.0;
            std::vector<double> blockSeconds ((size_t) numBlocks);
            const auto otherThreadsAtStart = cpuSeconds (RUSAGE_SELF) - cpuSeconds (RUSAGE_THREAD);
            auto due = Clock::now();
            for (int b = 0; b < numBlocks; ++b)
            {
                const auto start = Clock::now();
                const auto startCpu = threadCpuSeconds();
                best.lateCycles += processBlock() ? 1 : 0;
                insideCalls += threadCpuSeconds() - startCpu;
                blockSeconds[(size_t) b] = std::chrono::duration<double> (Clock::now() - start).count();
                due += std::chrono::duration_cast<Clock::duration> (deadline);
                std::this_thread::sleep_until (due);
            }
            const auto otherThreads = cpuSeconds (RUSAGE_SELF) - cpuSeconds (RUSAGE_THREAD) - otherThreadsAtStart;
            best.cpuMsPerSecond = std::min (best.cpuMsPerSecond, 1000.0 * (insideCalls + otherThreads) / (numBlocks * deadline.count()));
            std::sort (blockSeconds.begin(), blockSeconds.end());
            best.worstBlockShare = std::min (best.worstBlockShare, blockSeconds.back() / deadline.count());
            best.rareBlockShare = std::min (best.rareBlockShare, blockSeconds[blockSeconds.size() * 999 / 1000] / deadline.count());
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
        return measure (rate, blockSize, seconds, [&] { convolver.process (in.data(), 8, out.data(), blockSize); return false; });
    }

    /** The same pacing around a fixed piece of arithmetic that takes `secondsPerBlock` on
        average: how far this machine alone (its scheduler, a virtual machine's host) spreads
        block times that never vary, the yardstick for the engines' worst blocks. */
    Measurement steadyWork (double rate, int blockSize, double seconds, double secondsPerBlock)
    {
        volatile float sink = 0.0f;
        const auto spin = [&sink] (long iterations)
        {
            auto value = 1.0f;
            for (long i = 0; i < iterations; ++i)
                value = value * 0.999999f + 1e-7f;
            sink = value;
        };

        const auto startCpu = threadCpuSeconds();
        spin (10000000);
        const auto iterations = (long) (secondsPerBlock / ((threadCpuSeconds() - startCpu) / 10000000.0));
        return measure (rate, blockSize, seconds, [&] { spin (iterations); return false; });
    }

    /** zita-convolver as its own documentation sets it up for a fixed block: partitions
        from the block (at least its minimum, 64) to 8192, density 0.5. */
    Measurement zita (const MatrixConvolver::FilterMatrix& filters, double rate, int blockSize, double seconds, int& latency)
    {
        const auto length = filters[0][0].getNumSamples();
        const auto minimumPartition = std::max ((int) Convproc::MINPART, blockSize);
        latency = minimumPartition > blockSize ? minimumPartition - blockSize + minimumPartition : 0;

        Convproc convolver;
        // Late cycles are counted, not obeyed: by default five in a row stop it for good,
        // after which it costs nothing and outputs nothing.
        convolver.set_options (Convproc::OPT_FFTW_MEASURE | Convproc::OPT_LATE_CONTIN);
        if (convolver.configure (8, 8, (uint32_t) length, (uint32_t) blockSize, (uint32_t) minimumPartition, Convproc::MAXPART, 0.5f) != 0)
            return {};
        for (int r = 0; r < 8; ++r)
            for (int k = 0; k < 8; ++k)
            {
                auto taps = filters[(size_t) r][(size_t) k];
                convolver.impdata_create ((uint32_t) k, (uint32_t) r, 1, taps.getWritePointer (0), 0, length);
            }

        // start_process returns before its helper threads run: let them start and go idle
        // first, or their first cycles fall into the timing and the output is out of step.
        if (realTimeScheduling)
            convolver.start_process (helperPriority, SCHED_FIFO);
        else
            convolver.start_process (0, 0);
        std::this_thread::sleep_for (std::chrono::milliseconds (200));

        const auto input = noise (blockSize);
        const auto processBlock = [&]
        {
            for (int k = 0; k < 8; ++k)
                std::copy (input[(size_t) k].begin(), input[(size_t) k].end(), convolver.inpdata ((uint32_t) k));
            const auto flags = convolver.process (false);
            volatile float sink = convolver.outdata (0)[0];
            (void) sink;
            return (flags & Convproc::FL_LATE) != 0;
        };
        // Paced, until its helpers keep up.
        measure (rate, blockSize, 0.2, processBlock);

        const auto result = measure (rate, blockSize, seconds, processBlock);
        convolver.stop_process();
        while (! convolver.check_stop())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        convolver.cleanup();
        return result;
    }
}

namespace
{
    /** The partitions ours uses, e.g. "32x8 128x6". */
    std::string describePlan (int block, int taps)
    {
        std::string text;
        for (const auto& level : planPartitions (juce::jmax (32, block), taps).levels)
            text += (text.empty() ? "" : " ") + std::to_string (level.partitionSize) + "x" + std::to_string (level.count);
        return text;
    }
}

int main (int argc, char* argv[])
{
    const auto seconds = argc > 1 ? std::atof (argv[1]) : 1.0;
    realTimeScheduling = scheduleCallerInRealTime();
    const auto onlyRate = argc > 3 ? std::atoi (argv[2]) : 0;
    const auto onlyBlock = argc > 3 ? std::atoi (argv[3]) : 0;

    std::printf ("CPU time of all threads per second of audio (ms; 1000 = one core), paced in real time, minimum of\n"
                 "5 runs of %.1f s, without the caller's waking up; worst block (and the 99.9th percentile) as a share\n"
                 "of its deadline. Ours adds no latency. Scheduling: %s.\n\n", seconds,
                 realTimeScheduling ? "real time (the caller at 70, zita-convolver's helpers from 60 down)" : "normal (real time not permitted)");
    std::printf ("| rate | taps | block | ours ms/s | zita ms/s | ours / zita | ours worst block (99.9 %%) | zita worst block (99.9 %%) | steady work, our mean: worst (99.9 %%) | zita latency | zita late cycles | our partitions |\n");
    std::printf ("|---|---|---|---|---|---|---|---|---|---|---|---|\n");

    for (const auto rate : { 48000, 192000 })
    {
        if (onlyRate != 0 && rate != onlyRate)
            continue;

        const auto set = FilterSetReader::readBuiltInSet (0, rate);
        if (! set.filters)
        {
            std::fprintf (stderr, "no built-in set at %d Hz: %s\n", rate, set.problem.toRawUTF8());
            return 1;
        }
        const auto taps = (*set.filters)[0][0].getNumSamples();

        for (const auto block : { 32, 64, 128, 256, 512, 1024 })
        {
            if (onlyBlock != 0 && block != onlyBlock)
                continue;

            int latency = 0;
            const auto a = ours (*set.filters, rate, block, seconds);
            const auto z = zita (*set.filters, rate, block, seconds, latency);
            const auto steady = steadyWork (rate, block, seconds, a.cpuMsPerSecond / 1000.0 * block / rate);
            std::printf ("| %d | %d | %d | %.1f | %.1f | %.2f | %.0f %% (%.0f %%) | %.0f %% (%.0f %%) | %.0f %% (%.0f %%) | %d | %d | %s |\n", rate, taps, block,
                         a.cpuMsPerSecond, z.cpuMsPerSecond, a.cpuMsPerSecond / z.cpuMsPerSecond,
                         100.0 * a.worstBlockShare, 100.0 * a.rareBlockShare, 100.0 * z.worstBlockShare, 100.0 * z.rareBlockShare,
                         100.0 * steady.worstBlockShare, 100.0 * steady.rareBlockShare,
                         latency, z.lateCycles,
                         describePlan (block, taps).c_str());
            std::fflush (stdout);
        }
    }

    if (onlyRate == 0)
    {
        // A host that announces far larger blocks than it sends.
        const auto set = FilterSetReader::readBuiltInSet (0, 48000);
        const auto announced = ours (*set.filters, 48000, 64, seconds, 8192);
        const auto asSent = ours (*set.filters, 48000, 64, seconds);
        std::printf ("\nBlocks of 64 at 48 kHz: %.1f ms/s announced as 64, %.1f ms/s announced as 8192\n",
                     asSent.cpuMsPerSecond, announced.cpuMsPerSecond);
    }
    return 0;
}
