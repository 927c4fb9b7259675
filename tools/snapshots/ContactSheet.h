#pragma once

// Pictures laid out on one sheet with a caption under each, for a person to look at.

#include <juce_gui_basics/juce_gui_basics.h>

struct SheetEntry
{
    juce::String caption;
    juce::Image image;
};

/** An embedded picture captioned with its item number and size; nothing for an item that
    is not a picture (the font). */
void addArtwork (std::vector<SheetEntry>& sheet, int itemNumber, const juce::Image& image);

/** The entries in rows on a dark ground, each captioned, wrapped at `maxWidth` pixels. */
juce::Image makeContactSheet (const std::vector<SheetEntry>& entries, int maxWidth = 1600);

/** A component painted into an image of its size (children included), offscreen. */
juce::Image snapshotOf (juce::Component& component);

/** Writes an image as PNG; prints the path, or why it failed. */
bool writePng (const juce::Image& image, const juce::File& file);
