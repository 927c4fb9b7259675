#!/usr/bin/python3
"""Gives the house typeface the signs it lacks and the deliverables draw.

OSP-DIN has no degree sign (nor plus-minus, minus or en dash): an angle would read "30.0"
without its unit. Each missing sign is taken from DejaVu Sans, a free face of the same
units per em, and added as a glyph of its own; nothing else of the face changes.

    complete-house-face.py <OSP-DIN.ttf> <DejaVuSans.ttf> <output.ttf>
"""
import sys

from fontTools.ttLib import TTFont

SIGNS = "\u00b0\u00b1\u2212\u2013"  # degree, plus-minus, minus, en dash


def main(house_path, donor_path, output_path):
    house = TTFont(house_path)
    donor = TTFont(donor_path)
    scale = house["head"].unitsPerEm / donor["head"].unitsPerEm
    if scale != 1:
        sys.exit("complete-house-face: the faces differ in units per em; this script copies glyphs unscaled")

    house_cmap = house.getBestCmap()
    donor_cmap = donor.getBestCmap()
    order = house.getGlyphOrder()
    for sign in SIGNS:
        code = ord(sign)
        if code in house_cmap:
            continue
        donor_name = donor_cmap[code]
        name = "uni%04X" % code
        glyph = donor["glyf"][donor_name]
        if glyph.isComposite():
            sys.exit("complete-house-face: %s is a composite glyph in the donor" % name)
        glyph.expand(donor["glyf"])
        glyph.removeHinting()  # its instructions call the donor's functions
        house["glyf"].glyphs[name] = glyph
        house["hmtx"].metrics[name] = donor["hmtx"].metrics[donor_name]
        order.append(name)
        for table in house["cmap"].tables:
            if table.isUnicode():
                table.cmap[code] = name

    house.setGlyphOrder(order)
    house["maxp"].numGlyphs = len(order)
    house.save(output_path)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
