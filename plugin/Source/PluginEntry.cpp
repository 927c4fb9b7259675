// The plug-in's entry point, which every format's wrapper calls: the processor with the
// converter's editor. It is compiled into the plug-in alone, on top of every library.
#include "PluginEditor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TessaroAudioProcessor (makeConverterEditor);
}
