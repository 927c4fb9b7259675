/*
 * Builds one fixed panel of sample controls, each captioned and placed at a hand-picked rectangle,
 * all drawn by the house look and feel for the chosen deliverable. Two factories, knob and linear,
 * set each slider's range, value and colour, and store named flags in its properties. The
 * constructor passes every control through add, which parents it and keeps it as an exhibit.
 * resized moves each exhibit to its stored rectangle, and paint writes the captions beneath them.
 */
#include "StyledControlsGallery.h"
#include "HouseColours.h"

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    // The range runs from -1 to 1, so a value of -0.5 lies below the middle. Each given identifier
    // is set true in the slider's properties, where the look and feel can look it up.
    std::unique_ptr<juce::Slider> knob (double value, std::initializer_list<juce::Identifier> keys, bool enabled = true)
    {
        auto slider = std::make_unique<juce::Slider> (juce::Slider::Rotary, juce::Slider::NoTextBox);
        slider->setRange (-1.0, 1.0);
        slider->setValue (value, juce::dontSendNotification);
        // The sweep runs from 1.25π to 2.75π, which is 1.5π (270°) measured clockwise from twelve
        // o'clock, and the knob stops at its ends. A value of 0.6 is 80% of the range, so the
        // pointer sits at 1.25π + 0.8 × 1.5π = 2.45π.
        slider->setRotaryParameters (1.25f * pi, 2.75f * pi, true);
        slider->setColour (juce::Slider::thumbColourId, HouseColours::teal);
        for (const auto& key : keys)
            slider->getProperties().set (key, true);
        slider->setEnabled (enabled);
        return slider;
    }

    std::unique_ptr<juce::Slider> linear (juce::Slider::SliderStyle style, double value, std::initializer_list<juce::Identifier> keys = {})
    {
        auto slider = std::make_unique<juce::Slider> (style, juce::Slider::NoTextBox);
        slider->setRange (0.0, 1.0);
        slider->setValue (value, juce::dontSendNotification);
        slider->setColour (juce::Slider::thumbColourId, HouseColours::blue);
        for (const auto& key : keys)
            slider->getProperties().set (key, true);
        // Two- and three-value sliders need a minimum and a maximum, so their thumbs are spread to
        // 0.2 and 0.8. The middle value of 0.5 is set after them so that it lies between the two.
        if (slider->isTwoValue() || slider->isThreeValue())
        {
            slider->setMinAndMaxValues (0.2, 0.8, juce::dontSendNotification);
            slider->setValue (0.5, juce::dontSendNotification);
        }
        return slider;
    }
}

StyledControlsGallery::StyledControlsGallery (Tarnwick_LookAndFeel::Deliverable deliverable) : lookAndFeel (deliverable)
{
    using L = Tarnwick_LookAndFeel;
    setLookAndFeel (&lookAndFeel);

    add ("house knob", knob (0.6, {}), { 20, 30, 120, 120 });
    add ("house knob, disabled", knob (0.6, {}, false), { 160, 30, 120, 120 });
    add ("fromCentre, below middle", knob (-0.5, { L::fromCentre }), { 300, 30, 120, 120 });
    add ("standard knob", knob (0.3, { L::standardRotary }), { 440, 30, 120, 120 });
    add ("standard knob, disabled", knob (0.3, { L::standardRotary }, false), { 580, 30, 120, 120 });

    // Only the converter's gallery shows the half-circle sliders, and that is why its width
    // reaches 884 px.
    if (deliverable == L::Deliverable::converter)
    {
        add ("halfCircleLeft", linear (juce::Slider::LinearVertical, 0.7, { L::halfCircleLeft }), { 740, 20, 72, 144 });
        add ("halfCircleRight", linear (juce::Slider::LinearVertical, 0.3, { L::halfCircleRight }), { 812, 20, 72, 144 });
    }

    add ("horizontal, below middle", linear (juce::Slider::LinearHorizontal, 0.2), { 20, 190, 200, 20 });
    add ("horizontal, above middle", linear (juce::Slider::LinearHorizontal, 0.85), { 240, 190, 200, 20 });
    add ("vertical", linear (juce::Slider::LinearVertical, 0.6), { 460, 180, 20, 90 });
    add ("two values", linear (juce::Slider::TwoValueHorizontal, 0.5), { 520, 190, 160, 24 });
    add ("three values", linear (juce::Slider::ThreeValueHorizontal, 0.5), { 700, 190, 160, 24 });

    auto valueBox = linear (juce::Slider::LinearBarVertical, 0.42);
    valueBox->setTextBoxStyle (juce::Slider::TextBoxLeft, false, 80, 20);
    valueBox->setNumDecimalPlacesToDisplay (2);
    // These three colours are made fully transparent, so only the value box's text remains
    // visible.
    for (auto id : { juce::Slider::backgroundColourId, juce::Slider::trackColourId, juce::Slider::thumbColourId })
        valueBox->setColour (id, juce::Colour (0x00000000));
    valueBox->setColour (juce::Slider::textBoxTextColourId, HouseColours::lightGrey);
    add ("value box", std::move (valueBox), { 20, 300, 68, 20 });
    add ("bar", linear (juce::Slider::LinearBar, 0.42), { 120, 300, 120, 20 });

    auto combo = std::make_unique<juce::ComboBox>();
    combo->addItemList ({ "ambiX 2nd Order", "FuMa 1st Order" }, 1);
    combo->setSelectedId (1, juce::dontSendNotification);
    combo->setColour (juce::ComboBox::textColourId, HouseColours::lightGrey);
    combo->setColour (juce::ComboBox::outlineColourId, HouseColours::darkGrey);
    add ("combo box (outlined here)", std::move (combo), { 280, 300, 140, 20 });

    auto button = std::make_unique<juce::TextButton> ("Store Offsets");
    button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF757575));
    add ("text button", std::move (button), { 460, 300, 110, 24 });
    auto disabled = std::make_unique<juce::TextButton> ("Read");
    disabled->setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF757575));
    disabled->setEnabled (false);
    add ("disabled", std::move (disabled), { 600, 300, 80, 24 });
    auto toggle = std::make_unique<juce::ToggleButton> ("toggle, on");
    toggle->setToggleState (true, juce::dontSendNotification);
    add ("toggle (no tick box)", std::move (toggle), { 720, 300, 120, 24 });

    // The exhibits were made before they had the gallery as parent; restyle them.
    sendLookAndFeelChange();
    // Setting the size triggers resized, which lays out the exhibits. The 900×360 size covers the
    // rightmost exhibit (812 + 72 = 884) and the lowest caption (300 + 24 + 4 + 16 = 344).
    setSize (900, 360);
}

StyledControlsGallery::~StyledControlsGallery()
{
    // The look and feel must be detached here, before the member it points to is destroyed.
    setLookAndFeel (nullptr);
}

void StyledControlsGallery::add (const juce::String& caption, std::unique_ptr<juce::Component> control, juce::Rectangle<int> bounds)
{
    // Moving the unique_ptr into the vector leaves the component at the same address, so the
    // parent's pointer to its child stays valid.
    addAndMakeVisible (*control);
    exhibits.push_back ({ caption, std::move (control), bounds });
}

void StyledControlsGallery::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF2D2D2D));
    g.setColour (HouseColours::lightGrey);
    g.setFont (13.0f);
    for (const auto& exhibit : exhibits)
        g.drawText (exhibit.caption, exhibit.bounds.getX() - 10, exhibit.bounds.getBottom() + 4,
                    exhibit.bounds.getWidth() + 40, 16, juce::Justification::centredLeft, true);
}

void StyledControlsGallery::resized()
{
    // The stored rectangles are absolute, so the gallery's own size does not change where its
    // exhibits sit.
    for (auto& exhibit : exhibits)
        exhibit.control->setBounds (exhibit.bounds);
}
