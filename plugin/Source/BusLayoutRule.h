#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** How a host treats the channel layout it agrees with a plug-in. */
enum class HostLayoutHabit
{
    /** Passes as many channels as the layout it agreed. */
    followsTheLayout,

    /** Passes, whatever it agrees later, the channel counts it read when it loaded the
        plug-in (Ardour's VST3 hosting: on an eight-channel track it proposes "8 in,
        9 out" by speaker positions, and after agreeing still passes nine and nine). Any
        layout with other counts leaves the framework facing buffers of the wrong size,
        which it answers with silence. */
    keepsItsFirstChannelCounts
};

/** The converter's channel-layout rule.

    The main input must carry the eight capsules (eight discrete channels, 7.1, 7.1 SDDS,
    octagonal) or a nine-channel second-order ambisonic track; the main output must be
    first- or second-order ambisonics or stereo. Nothing else of the layout matters, and a
    layout without a main input or output bus is refused.

    With a host that keeps its first channel counts, only layouts of the plug-in's own
    counts, nine in and nine out, are taken, under whatever labels the host gives them:
    the capsules come in on the first eight channels, and a host that uses fewer outputs
    (a first-order or two-channel track) takes the first ones, where those formats are.
*/
bool isConverterLayoutSupported (const juce::AudioProcessor::BusesLayout& layout,
                                 HostLayoutHabit habit = HostLayoutHabit::followsTheLayout);

/** What this process's host does, as far as we can tell: Ardour, and the tools that run
    its engine without its windows, live in a folder of its name. */
HostLayoutHabit layoutHabitOfThisHost (juce::AudioProcessor::WrapperType wrapper);
