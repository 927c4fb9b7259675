#pragma once

// Synthetic mouse gestures delivered straight to a component, as the framework would
// deliver real ones: clicks and drags work offscreen, without a display.

#include <juce_gui_basics/juce_gui_basics.h>

namespace mouse
{
    inline juce::MouseEvent event (juce::Component& target, juce::Point<float> where, juce::Point<float> downAt, bool dragged)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), where,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, downAt, now, 1, dragged);
    }

    /** A press and release in the middle of the component; a button's click runs at once. */
    inline void click (juce::Component& target)
    {
        const auto centre = target.getLocalBounds().getCentre().toFloat();
        target.mouseDown (event (target, centre, centre, false));
        target.mouseUp (event (target, centre, centre, false));
    }

    /** A drag that starts in the middle of the component and moves up in steps. */
    struct Drag
    {
        explicit Drag (juce::Component& component) : target (component)
        {
            target.mouseDown (event (target, start, start, false));
        }

        void moveUpBy (float pixels)
        {
            position.y -= pixels;
            target.mouseDrag (event (target, position, start, true));
        }

        void release() { target.mouseUp (event (target, position, start, true)); }

        juce::Component& target;
        juce::Point<float> start = target.getLocalBounds().getCentre().toFloat();
        juce::Point<float> position = start;
    };
}
