#pragma once

// Every kind of control the house look and feel styles, in the states where its drawing
// rules differ, on one panel.

#include "Tarnwick_LookAndFeel.h"

class StyledControlsGallery : public juce::Component
{
public:
    explicit StyledControlsGallery (Tarnwick_LookAndFeel::Deliverable);
    ~StyledControlsGallery() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    struct Exhibit
    {
        juce::String caption;
        std::unique_ptr<juce::Component> control;
        juce::Rectangle<int> bounds;
    };

    void add (const juce::String& caption, std::unique_ptr<juce::Component> control, juce::Rectangle<int> bounds);

    Tarnwick_LookAndFeel lookAndFeel;
    std::vector<Exhibit> exhibits;
};
