#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The converter's channel-layout rule.

    The main input must carry the eight capsules (eight discrete channels, 7.1, 7.1 SDDS,
    octagonal) or a nine-channel second-order ambisonic track; the main output must be
    first- or second-order ambisonics or stereo. Nothing else of the layout matters, and a
    layout without a main input or output bus is refused.
*/
bool isConverterLayoutSupported (const juce::AudioProcessor::BusesLayout& layout);
