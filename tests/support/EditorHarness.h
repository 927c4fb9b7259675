/*
 * Pairs a TessaroAudioProcessor, built with makeConverterEditor, with its real editor, driven by
 * hand for UI tests. open() must come first: tick, child, click and letters all go through
 * `editor`. tick calls the editor's timerCallback directly, so no message loop is needed and each
 * test decides exactly how many timer steps pass. Parameters are set and read through the
 * processor-driving helpers.
 */
#pragma once

// The real converter processor with its real editor, driven tick by tick.

#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "MouseActions.h"
#include "ProcessorDriving.h"

#include <gtest/gtest.h>

struct EditorHarness
{
    TessaroAudioProcessor processor { makeConverterEditor };
    std::unique_ptr<TessaroAudioProcessorEditor> editor;

    void set (const char* id, float value) { testsupport::setParameter (processor, id, value); }
    float get (const char* id) const { return testsupport::parameterValue (processor, id); }

    TessaroAudioProcessorEditor& open()
    {
        // Holds the editor only if createEditor returns a TessaroAudioProcessorEditor.
        editor.reset (dynamic_cast<TessaroAudioProcessorEditor*> (processor.createEditor()));
        return *editor;
    }

    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
            editor->timerCallback();
    }

    template <typename ComponentType = juce::Component>
    ComponentType& child (const juce::String& id)
    {
        // An absent or wrongly typed child throws with its id, so the test fails with a message
        // instead of dereferencing null.
        auto* component = dynamic_cast<ComponentType*> (editor->findChildWithID (id));
        if (component == nullptr)
            throw std::runtime_error (("no child " + id).toStdString());
        return *component;
    }

    void click (const juce::String& id) { mouse::click (child<juce::Button> (id)); }

    // Texts of the nine labels with ids outputLabels0 to outputLabels8, in that order.
    juce::StringArray letters()
    {
        juce::StringArray texts;
        for (int i = 0; i < 9; ++i)
            texts.add (child<juce::Label> ("outputLabels" + juce::String (i)).getText());
        return texts;
    }
};
