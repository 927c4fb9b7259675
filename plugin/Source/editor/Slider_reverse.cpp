#include "Slider_reverse.h"

double Slider_reverse::valueToProportionOfLength (double value)
{
    return 1.0 - Slider::valueToProportionOfLength (value);
}

double Slider_reverse::proportionOfLengthToValue (double proportion)
{
    return Slider::proportionOfLengthToValue (1.0 - proportion);
}

double Slider_reverse::getValueFromText (const juce::String& text)
{
    auto t = text.trimStart();
    const auto suffix = getTextValueSuffix();
    if (suffix.isNotEmpty() && t.endsWith (suffix))
        t = t.dropLastCharacters (suffix.length());

    while (t.startsWithChar ('+'))
        t = t.substring (1).trimStart();

    const auto number = t.initialSectionContainingOnly ("0123456789.,-");
    const auto value = number.getDoubleValue();

    // The remainder takes the sign of the dividend: every value from -180 on wraps into
    // -180 ... 180, lower ones come back unchanged and the range limits them.
    return std::fmod (value + 180.0, 360.0) - 180.0;
}
