/*
 * Builds a picture of where a take's sound came from out of a running 9 x 9 covariance of its
 * second-order ambisonic channels, so no audio is kept. accumulate adds each buffer's channel
 * products to the covariance. energyTowards steers a weighted beam to a direction and reads its
 * energy from that covariance alone. strongestDirections searches this energy over the sphere for
 * separated peaks, and render paints it with a dB scale; both only read the covariance, so they
 * can follow any number of accumulate calls.
 */
#include "SoundFieldMap.h"
#include "OrderWeights.h"
#include "SphericalHarmonics.h"

namespace
{
    // The colour scale covers this many dB below the loudest pixel; quieter pixels take the
    // darkest colour.
    constexpr double mapRangeDb = 30.0;

    std::array<double, 9> beamTowards (double azimuthDegrees, double elevationDegrees)
    {
        const auto y = acoustics::sphericalHarmonics (acoustics::Direction::fromDegrees (azimuthDegrees, elevationDegrees));
        // The virtual microphones' max-rE weighting at second order.
        const double weights[] = { 1.0, OrderWeights::maxRE (2, 1), OrderWeights::maxRE (2, 2) };
        // Each order n has 2n + 1 channels, so dividing by this sum normalises the beam; with a_0
        // = 1 the total is 1 + 3 a_1 + 5 a_2.
        const auto total = weights[0] + 3.0 * weights[1] + 5.0 * weights[2];

        std::array<double, 9> beam {};
        for (int i = 0; i < 9; ++i)
        {
            const auto order = acoustics::orderOfChannel (i);
            // Channel 6 gets a zero coefficient, so R never adds to the energy, whatever the
            // covariance holds for it.
            beam[(size_t) i] = i == 6 ? 0.0 : (2.0 * order + 1.0) * weights[order] * y[(size_t) i] / total;
        }
        return beam;
    }

    juce::Colour colourFor (double normalised)
    {
        // Dark blue through teal and green to yellow: readable, and monotonic in lightness.
        const juce::Colour stops[] = { juce::Colour (0xff1b1f3a), juce::Colour (0xff2c5f8a), juce::Colour (0xff009f98),
                                       juce::Colour (0xff00ab71), juce::Colour (0xfff3e34c) };
        const auto position = juce::jlimit (0.0, 1.0, normalised) * 4.0;
        const auto index = juce::jmin (3, (int) position);
        // Five stops split [0, 1] into four segments: 0.6 gives position 2.4, which is 40 percent
        // of the way from stops[2] to stops[3]. The jmin keeps 1.0 in the last segment, so it
        // lands exactly on stops[4].
        return stops[index].interpolatedWith (stops[index + 1], (float) (position - index));
    }
}

void SoundFieldMap::accumulate (const juce::AudioBuffer<float>& ambisonic)
{
    // Buffers with fewer than nine channels are ignored without notice.
    if (ambisonic.getNumChannels() < 9)
        return;

    for (int i = 0; i < 9; ++i)
        for (int j = i; j < 9; ++j)
        {
            const auto* a = ambisonic.getReadPointer (i);
            const auto* b = ambisonic.getReadPointer (j);
            double sum = 0.0;
            for (int s = 0; s < ambisonic.getNumSamples(); ++s)
                sum += (double) a[s] * b[s];
            // Each of the 45 distinct products is computed once and mirrored below the diagonal,
            // so the matrix stays symmetric. Sums add to what earlier calls left, so the
            // covariance covers every buffer accumulated so far.
            covariance[(size_t) (i * 9 + j)] += sum;
            if (i != j)
                covariance[(size_t) (j * 9 + i)] += sum;
        }
}

double SoundFieldMap::energyTowards (double azimuthDegrees, double elevationDegrees) const
{
    const auto w = beamTowards (azimuthDegrees, elevationDegrees);
    double energy = 0.0;
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j)
            energy += w[(size_t) i] * covariance[(size_t) (i * 9 + j)] * w[(size_t) j];
    // Rounding can leave a tiny negative value where exact arithmetic gives none; clamping keeps
    // the later logarithms defined.
    return juce::jmax (0.0, energy);
}

std::vector<SoundFieldMap::Direction> SoundFieldMap::strongestDirections (int maxCount, double separationDegrees, double rangeDb) const
{
    // A 2-degree grid, then each local maximum refined on a 0.25-degree grid around it.
    constexpr int step = 2;
    std::vector<Direction> candidates;
    // The 1e-30 floor turns zero energy into -300 dB instead of minus infinity.
    const auto energyDb = [this] (double az, double el) { return 10.0 * std::log10 (energyTowards (az, el) + 1e-30); };

    for (int el = -88; el <= 88; el += step)
        for (int az = -180; az < 180; az += step)
        {
            const auto centre = energyDb (az, el);
            bool isPeak = true;
            // A point is a peak when none of its eight neighbours is strictly louder, so equal
            // neighbours both qualify and the separation test later drops such near duplicates.
            // Azimuths past ±180 are passed on unwrapped.
            for (int dEl = -step; dEl <= step && isPeak; dEl += step)
                for (int dAz = -step; dAz <= step && isPeak; dAz += step)
                    if ((dEl != 0 || dAz != 0) && energyDb (az + dAz, juce::jlimit (-90, 90, el + dEl)) > centre)
                        isPeak = false;

            if (isPeak)
            {
                Direction best { (double) az, (double) el, centre };
                // 17 x 17 points at 0.25-degree spacing within ±2 degrees of the grid peak; best
                // moves only for a strictly louder point.
                for (double fineEl = el - step; fineEl <= el + step; fineEl += 0.25)
                    for (double fineAz = az - step; fineAz <= az + step; fineAz += 0.25)
                        if (const auto level = energyDb (fineAz, juce::jlimit (-90.0, 90.0, fineEl)); level > best.levelDb)
                            best = { fineAz, juce::jlimit (-90.0, 90.0, fineEl), level };
                // For example, a peak at -180 refined to -181.5 becomes 178.5, and one at 178
                // refined to 180 becomes -180.
                if (best.azimuthDegrees >= 180.0) best.azimuthDegrees -= 360.0;
                if (best.azimuthDegrees < -180.0) best.azimuthDegrees += 360.0;
                candidates.push_back (best);
            }
        }

    std::sort (candidates.begin(), candidates.end(), [] (auto& a, auto& b) { return a.levelDb > b.levelDb; });

    std::vector<Direction> chosen;
    for (const auto& candidate : candidates)
    {
        // The sorted order means that once a candidate is more than rangeDb below the strongest,
        // all later ones are too. With levels -3, -10 and -20 dB and rangeDb 12, -20 lies below
        // -15 and ends the search. A maxCount of zero or less returns nothing.
        if ((int) chosen.size() >= maxCount || (! chosen.empty() && candidate.levelDb < chosen.front().levelDb - rangeDb))
            break;

        const auto here = acoustics::Direction::fromDegrees (candidate.azimuthDegrees, candidate.elevationDegrees);
        const auto farEnough = std::all_of (chosen.begin(), chosen.end(), [&] (const Direction& other)
        {
            const auto there = acoustics::Direction::fromDegrees (other.azimuthDegrees, other.elevationDegrees);
            // Clamping guards acos against dot products rounded just past ±1. A candidate too
            // close to any chosen one is skipped, not swapped in.
            return std::acos (juce::jlimit (-1.0, 1.0, here.dot (there))) / acoustics::degree >= separationDegrees;
        });
        if (farEnough)
            chosen.push_back (candidate);
    }

    const auto strongest = chosen.empty() ? 0.0 : chosen.front().levelDb;
    for (auto& direction : chosen)
        direction.levelDb -= strongest;
    return chosen;
}

juce::Image SoundFieldMap::render (const std::vector<Direction>& marked) const
{
    constexpr int width = 720, height = 360, margin = 40, legendHeight = 50;
    juce::Image image (juce::Image::RGB, width + 2 * margin, height + 2 * margin + legendHeight, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff383838));

    // All levels are computed first because every colour depends on the loudest level of the whole
    // map.
    std::vector<double> levels ((size_t) (width * height));
    double loudest = -1e300;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Half-degree pixels sampled at their centres: x = 0 is azimuth 179.75, x = 719 is
            // -179.75, and y = 0 is elevation 89.75.
            const auto az = 180.0 - (x + 0.5) * 360.0 / width;
            const auto el = 90.0 - (y + 0.5) * 180.0 / height;
            const auto level = 10.0 * std::log10 (energyTowards (az, el) + 1e-30);
            levels[(size_t) (y * width + x)] = level;
            loudest = juce::jmax (loudest, level);
        }

    // The loudest pixel maps to 1 and one 30 dB below it to 0; a pixel at -12 dB relative gives
    // 0.6.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (margin + x, margin + y, colourFor (1.0 + (levels[(size_t) (y * width + x)] - loudest) / mapRangeDb));

    // The inverse of the pixel-centre mapping: azimuth 180 lands at the left edge, 0 in the middle
    // and -180 at the right.
    const auto toPixel = [&] (double az, double el)
    {
        return juce::Point<float> ((float) (margin + (180.0 - az) / 360.0 * width), (float) (margin + (90.0 - el) / 180.0 * height));
    };

    g.setColour (juce::Colours::white.withAlpha (0.35f));
    for (int az = -135; az <= 135; az += 45)
        g.drawVerticalLine ((int) toPixel (az, 0).x, (float) margin, (float) (margin + height));
    for (int el = -45; el <= 45; el += 45)
        g.drawHorizontalLine ((int) toPixel (0, el).y, (float) margin, (float) (margin + width));

    g.setFont (13.0f);
    g.setColour (juce::Colours::white);
    for (int az = -180; az <= 180; az += 90)
        g.drawText (juce::String (az) + juce::String::fromUTF8 ("\xc2\xb0"), juce::Rectangle<float> (toPixel (az, 0).x - 30.0f, (float) (margin + height + 2), 60.0f, 16.0f), juce::Justification::centred);
    for (int el = -90; el <= 90; el += 45)
        g.drawText (juce::String (el) + juce::String::fromUTF8 ("\xc2\xb0"), juce::Rectangle<float> (0.0f, toPixel (0, el).y - 8.0f, (float) margin - 4.0f, 16.0f), juce::Justification::centredRight);
    g.drawText ("azimuth (left to right as the listener faces the front), elevation up", juce::Rectangle<int> (margin, 8, width, 20), juce::Justification::centred);

    for (const auto& direction : marked)
    {
        const auto p = toPixel (direction.azimuthDegrees, direction.elevationDegrees);
        g.setColour (juce::Colours::white);
        g.drawEllipse (p.x - 9.0f, p.y - 9.0f, 18.0f, 18.0f, 2.0f);
        g.drawText (juce::String (juce::roundToInt (direction.azimuthDegrees)) + "/" + juce::String (juce::roundToInt (direction.elevationDegrees)),
                    juce::Rectangle<float> (p.x + 10.0f, p.y - 8.0f, 70.0f, 16.0f), juce::Justification::centredLeft);
    }

    // The colour scale.
    const auto legendTop = margin + height + 24;
    // Dividing by width - 1 makes the leftmost column exactly 0 and the rightmost exactly 1,
    // matching the -30 and 0 dB labels.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < 12; ++y)
            image.setPixelAt (margin + x, legendTop + y, colourFor ((double) x / (width - 1)));
    g.setColour (juce::Colours::white);
    for (int db = -30; db <= 0; db += 10)
        g.drawText (juce::String (db) + " dB", juce::Rectangle<float> ((float) margin + (float) (db + 30) / 30.0f * (float) width - 30.0f, (float) legendTop + 13.0f, 60.0f, 14.0f), juce::Justification::centred);

    return image;
}
