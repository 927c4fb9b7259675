/*
 * Decodes an embedded resource's bytes as a picture, returning an invalid image when there are
 * none.
 */
#include "EmbeddedResource.h"

juce::Image loadEmbeddedImage (EmbeddedResource resource)
{
    if (resource.data == nullptr || resource.size <= 0)
        return {};

    juce::MemoryInputStream stream (resource.data, (size_t) resource.size, false);
    return juce::ImageFileFormat::loadFrom (stream);
}
