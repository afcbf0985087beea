#!/usr/bin/python3
"""Writes the licence that goes with the page's font: the copyright notice and
the SIL Open Font License as the font's Debian package states them (its
machine-readable copyright file, the paragraph for the font's own files),
under a note that says which font it is and how it was changed.

  font_licence.py COPYRIGHT_FILE OUTPUT
"""
import sys

NOTE = """\
The page's font, "Quenvaro Sans" (quenvaro-sans-regular.woff2 and
quenvaro-sans-bold.woff2 beside this file), is a Modified Version of
Liberation Sans: cut to the characters the page shows, its hinting left out,
and renamed, as the Reserved Font Name "Liberation" asks. It is under the
SIL Open Font License, Version 1.1, below, with its copyright notice.

"""


def fields_of_font_files(text):
    """The fields of the paragraph for "Files: *", continuation lines joined."""
    for paragraph in text.split("\n\n"):
        fields, name = {}, None
        for line in paragraph.splitlines():
            if line[:1] in (" ", "\t") and name:
                fields[name].append("" if line.strip() == "." else line[1:])
            elif ":" in line:
                name, value = line.split(":", 1)
                fields[name] = [value.strip()] if value.strip() else []
        if fields.get("Files") == ["*"]:
            return fields
    sys.exit("no paragraph for the font's files (Files: *)")


def main(copyright_file, output):
    with open(copyright_file, encoding="utf-8", errors="replace") as f:
        fields = fields_of_font_files(f.read())
    licence = fields["License"][1:]  # after the licence's short name
    if not any("SIL OPEN FONT LICENSE" in line for line in licence):
        sys.exit(f"{copyright_file}: the font's licence is not the SIL Open Font License")
    # The package's file lost the licence's two dashes to question marks.
    licence = [line.replace(" ? ", " -- ").replace(" ?", " --") for line in licence]
    text = NOTE + "\n".join(fields["Copyright"]) + "\n\n" + "\n".join(licence).strip("\n") + "\n"
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
