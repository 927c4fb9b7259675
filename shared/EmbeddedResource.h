#pragma once

#include <juce_graphics/juce_graphics.h>

/** One resource compiled into a deliverable: bytes that live as long as the program. */
struct EmbeddedResource
{
    const char* data = nullptr;
    int size = 0;
};

/** Decodes an embedded picture over its bytes (nothing is copied and the framework's image
    cache is bypassed); an invalid image when the bytes are not a picture. */
juce::Image loadEmbeddedImage (EmbeddedResource resource);

/** The font file of the house typeface, from the resources of the deliverable that links
    this: each deliverable's resource table defines it. */
EmbeddedResource houseTypefaceData();
