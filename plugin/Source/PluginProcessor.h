#pragma once

#include "BusLayoutRule.h"
#include "CompensationFilterBank.h"
#include "DirectivityPatterns.h"
#include "LevelMeters.h"
#include "ParameterChoices.h"
#include "SoundFieldRotation.h"
#include "VirtualMicrophonePair.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <functional>
#include <optional>

/** The converter's audio processor: eight microphone capsules in, ambisonics, a virtual
    stereo microphone or a mid-side pair out.

    It owns the parameter tree and every piece of the engine; the editor only reads what
    the processor publishes and changes settings through the parameter tree.

    Threading: constructed, saved and restored on the message thread; prepareToPlay,
    reset and processBlock run on the audio thread. Settings reach the audio thread by
    polling the parameter tree's atomics at the start of each block. Filter sets are
    read on the filter bank's loader thread; when a load finishes, that thread posts
    followUpFilterLoad to the message thread, which alone writes parameters.
*/
class TessaroAudioProcessor : public juce::AudioProcessor,
                              private juce::AsyncUpdater
{
public:
    /** Makes the processor's editor. The processor knows no editor of its own, so that the
        engine builds without any GUI; the plug-in's entry point gives it the converter's. */
    using EditorFactory = std::function<juce::AudioProcessorEditor* (TessaroAudioProcessor&)>;

    /** Without a factory the processor has no editor (the offline tools, the engine tests). */
    explicit TessaroAudioProcessor (EditorFactory makeEditor = {});
    ~TessaroAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    void reset() override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** What restoring a saved state did, for callers that must not go on silently. */
    struct RestoredState
    {
        bool accepted = false;          ///< false: not a state of ours; nothing changed
        juce::String missingFilterFile; ///< a filter file it chose that is not there ("Type 1" stands in)
    };

    /** `setStateInformation`, saying what it did. Message thread. */
    RestoredState restoreState (const void* data, int sizeInBytes);

    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    /** Notes whether the capsules arrive as 7.1, whose channel order differs. */
    void processorLayoutsChanged() override;

    /** The sixteen host parameters, in the order the host lists them. */
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** The parameter tree; its state also carries "customFiltMat" and "hasLoadedBefore". */
    juce::AudioProcessorValueTreeState parameters;

    /** Turns the parameters' current values into processing state: the compensation
        filter request, the sound-field rotation, the virtual microphones and the high-pass.
        Audio thread, at the start of every block; allocates nothing. */
    void updateParameters();
    void requestChosenFilters() noexcept; // the filter bank asked for the set the parameter chooses

    /** Where the compensation filters that "filter" asks for stand. Any thread, wait-free:
        offline rendering plays silence until they are in force or have failed. */
    FilterLoadState getCompensationFilterState() const noexcept { return filterBank.getLoadState(); }

    /** Why the filters asked for could not be used ("set.wav has 63 channels; ..."), or
        empty. Not on the audio thread. */
    juce::String getCompensationFilterProblem() const { return filterBank.getLoadProblem(); }

    /** Chooses the user's filter file: stores the path in the state and asks for it to be
        loaded. Message thread. */
    void setCustomFilterPath (const juce::String& absolutePath);

    /** What follows a finished filter load on the message thread: a file loaded under
        "Custom" becomes "Previous Custom Filter", for the host and the saved state. Runs
        by itself through the message loop after every load. */
    void followUpFilterLoad();

    /** Recomputes the two virtual microphones' polar responses for display from their
        current gains. Message thread. */
    void updateDirectivityPatterns();

    /** The polar responses computed by the last updateDirectivityPatterns. Message thread. */
    const DirectivityPatterns& getDirectivityPatterns() const noexcept { return directivityPatterns; }

    /** Levels of the eight capsules after high-pass and trim; any thread may read them. */
    const LevelMeters& getInputMeters() const noexcept { return inputMeters; }

    /** Levels of the outputs, in the output format's channel order; any thread may read them. */
    const LevelMeters& getOutputMeters() const noexcept { return outputMeters; }

    /** True in the "Virtual Microphone" output mode. Any thread. */
    bool isVirtualMicMode() const noexcept { return virtualMicrophones.isVirtualMicMode(); }

    /** True in the "Mid-Side" output mode. Any thread. */
    bool isMidSideMode() const noexcept { return virtualMicrophones.isMidSideMode(); }

private:
    /** The parameter tree's atomics, looked up once so that the block never searches by ID. */
    struct ParameterValues
    {
        explicit ParameterValues (juce::AudioProcessorValueTreeState&);

        std::atomic<float>* trim;
        std::atomic<float>* yaw;
        std::atomic<float>* pitch;
        std::atomic<float>* roll;
        std::atomic<float>* orientation;
        std::atomic<float>* output;
        std::atomic<float>* filter;
        std::atomic<float>* highPass;
        std::atomic<float>* activateR;
        std::atomic<float>* micWidth;
        std::atomic<float>* micPattern;
        std::atomic<float>* micType;
        std::atomic<float>* hpCutoff;
        std::atomic<float>* msPattern;
        std::atomic<float>* msBalance;
        std::atomic<float>* msOutput;
    };

    using HighPassFilter = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>,
                                                          juce::dsp::IIR::Coefficients<float>>;

    static constexpr int numCapsules = 8;
    static constexpr int numAmbisonicChannels = 9;

    /** Watches "output": once it has been changed, a saved state counts as restored
        before, so the choice survives the next reopening. */
    struct OutputChangeWatcher : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { changed.store (true); }
        void parameterGestureChanged (int, bool) override {}
        std::atomic<bool> changed { false };
    };

    void handleAsyncUpdate() override;
    void processChunk (juce::AudioBuffer<float>& buffer);
    void applyTrim (juce::AudioBuffer<float>& buffer);
    void updateHighPassCoefficients (HighPassCutoff cutoff);
    juce::String repairCustomFilterChoice(); // the missing file it stepped over, if any
    void announceParameterValuesToLv2Host();
    void chooseOutputForChannelCount();

    const EditorFactory editorFactory;
    const HostLayoutHabit hostLayoutHabit;
    ParameterValues parameterValues;
    juce::RangedAudioParameter& filterParameter;

    CompensationFilterBank filterBank;
    std::optional<FilterChoice> requestedFilterSource; // audio thread and prepareToPlay (never at once): the set last asked of the filter bank

    SoundFieldRotation rotation;
    VirtualMicrophonePair virtualMicrophones;

    // Message thread only.
    DirectivityPatterns directivityPatterns;

    LevelMeters inputMeters, outputMeters;

    // Set when the layout changes (comparing channel sets can allocate), read per block.
    std::atomic<bool> inputIsSurround71 { false };
    OutputChangeWatcher outputChangeWatcher;

    // Everything below is written and read on the audio thread only.
    double lastSampleRate = 48000.0;
    int preparedBlockSize = 0;
    HighPassFilter highPassFilter;
    HighPassCutoff lastHpCutoff = HighPassCutoff::hz160;
    float lastTrimGain = 1.0f;
    bool ambiXOutput = true;
    int ambisonicOrder = 2;
    juce::AudioBuffer<float> ambisonicBuffer, fumaBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessaroAudioProcessor)
};
