/*
 * Collects captioned images and lays them out in rows on one picture, then saves images as PNG
 * files. addArtwork and snapshotOf produce the images. makeContactSheet places them left to right,
 * wrapping rows at a maximum width. writePng saves the result and reports success or failure on
 * the console.
 */
#include "ContactSheet.h"

#include <iostream>

void addArtwork (std::vector<SheetEntry>& sheet, int itemNumber, const juce::Image& image)
{
    // An invalid image adds no entry; the caption gives the item number and pixel size.
    if (image.isValid())
        sheet.push_back ({ "item " + juce::String (itemNumber) + "  " + juce::String (image.getWidth()) + " x "
                               + juce::String (image.getHeight()), image });
}

juce::Image makeContactSheet (const std::vector<SheetEntry>& entries, int maxWidth)
{
    constexpr int margin = 16, captionHeight = 18;

    // Lay out first, so the sheet is exactly as large as it needs to be.
    std::vector<juce::Rectangle<int>> places;
    int x = margin, y = margin, rowHeight = 0, width = 0;
    for (const auto& entry : entries)
    {
        // Cells are at least 120 pixels wide so short images still leave room for a caption.
        const auto cellWidth = juce::jmax (entry.image.getWidth(), 120);
        // A row wraps only once it holds a cell, so an image wider than maxWidth gets a row of its
        // own. With maxWidth 500 and 200-pixel images, cells start at 16 and 232, and the third
        // wraps because 448 + 216 > 500.
        if (x + cellWidth + margin > maxWidth && x > margin)
        {
            x = margin;
            y += rowHeight + captionHeight + margin;
            rowHeight = 0;
        }
        places.emplace_back (x, y, cellWidth, entry.image.getHeight());
        x += cellWidth + margin;
        width = juce::jmax (width, x);
        rowHeight = juce::jmax (rowHeight, entry.image.getHeight());
    }
    const auto height = y + rowHeight + captionHeight + margin;

    // At least 1 x 1, so an empty list still gives a valid image.
    juce::Image sheet (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xFF202020));
    g.setFont (12.0f);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& place = places[i];
        g.drawImageAt (entries[i].image, place.getX(), place.getY());
        g.setColour (juce::Colour (0xFF505050));
        g.drawRect (place.expanded (1), 1);
        g.setColour (juce::Colour (0xFFB0B0B0));
        // Captions may run into the gap after their cell, and are cut with an ellipsis if still
        // too long.
        g.drawText (entries[i].caption, place.getX(), place.getBottom() + 2, place.getWidth() + margin, captionHeight - 2,
                    juce::Justification::centredLeft, true);
    }
    return sheet;
}

juce::Image snapshotOf (juce::Component& component)
{
    // A zero-sized component still gets a 1 x 1 image.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // Deleted first because the stream would otherwise write after the old file's content.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
    {
        std::cerr << "could not write " << file.getFullPathName() << "\n";
        return false;
    }
    std::cout << "wrote " << file.getFullPathName() << "\n";
    return true;
}
