#!/usr/bin/python3
"""Gives the page's cut of a font its own name, as the font's licence (the SIL
Open Font License) asks of a Modified Version when the original's names are
Reserved Font Names, and writes it as WOFF2.

  rename_font.py INPUT OUTPUT FAMILY RESERVED...

The records that name the font (family, subfamily of the typographic family,
unique, full and PostScript names) take FAMILY; the copyright notice, the
licence and its address, the version, the style, the maker's and designer's
credits stay as they are; the rest (the trademark notice of a name the cut
no longer bears, the description of the original) go. It fails when a record
left still holds one of the RESERVED names.
"""
import sys

from fontTools.ttLib import TTFont

COPYRIGHT, FAMILY, STYLE, UNIQUE, FULL, VERSION, POSTSCRIPT = 0, 1, 2, 3, 4, 5, 6
MAKER, DESIGNER, MAKER_URL, DESIGNER_URL, LICENCE, LICENCE_URL = 8, 9, 11, 12, 13, 14
TYPOGRAPHIC_FAMILY, TYPOGRAPHIC_STYLE = 16, 17
KEPT = {COPYRIGHT, STYLE, VERSION, MAKER, DESIGNER, MAKER_URL, DESIGNER_URL, LICENCE, LICENCE_URL,
        TYPOGRAPHIC_STYLE}


def main(source, output, family, *reserved):
    # The time stamp stays the original's, so that a build gives the same bytes.
    font = TTFont(source, recalcTimestamp=False)
    table = font["name"]
    style = table.getDebugName(STYLE)
    version = table.getDebugName(VERSION)
    if LICENCE not in {r.nameID for r in table.names} or COPYRIGHT not in {r.nameID for r in table.names}:
        sys.exit(f"{source}: no copyright or licence record (keep every name ID when cutting)")
    renamed = {
        FAMILY: family,
        FULL: family if style == "Regular" else f"{family} {style}",
        POSTSCRIPT: f"{family.replace(' ', '')}-{style.replace(' ', '')}",
        UNIQUE: f"{family} {style}; {version}",
    }
    had = {r.nameID for r in table.names}
    if TYPOGRAPHIC_FAMILY in had:
        renamed[TYPOGRAPHIC_FAMILY] = family
    places = sorted({(r.platformID, r.platEncID, r.langID) for r in table.names})
    table.names = [r for r in table.names if r.nameID in KEPT]
    for name_id, text in renamed.items():
        for platform, encoding, language in places:
            table.setName(text, name_id, platform, encoding, language)
    for record in table.names:
        text = record.toUnicode()
        for name in reserved:
            if name.lower() in text.lower():
                sys.exit(f"{source}: name record {record.nameID} still holds {name!r}: {text!r}")
    font.flavor = "woff2"
    font.save(output)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
