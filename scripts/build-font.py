#!/usr/bin/env python3
"""Builds the pictogram font "Tavolex Piktogramme" from its SVG glyph sources.

Run from anywhere with Debian's fontforge:
    fontforge -script scripts/build-font.py
or  python3 scripts/build-font.py          (needs python3-fontforge)

Sources: resources/font/glyphs/*.svg, one file per glyph.
  * File name = glyph name: "p.svg" for a lower-case letter, "A_.svg" for an
    upper-case letter (so the names differ on case-insensitive file systems),
    PostScript names for the rest ("less.svg", "nine.svg", "uni00DC.svg").
    "neutral.svg" is the glyph every other printable character maps to.
  * The viewBox is "0 0 <advance width> 1000"; y = 800 is the baseline.
  * Shapes are painted in document order: black fill or stroke adds ink,
    white fill or stroke cuts it away again. Strokes are expanded to outlines
    by fontforge's importer, so stroke-width, caps and joins count.

Output: resources/runtime/fonts/TavolexPiktogramme.ttf (committed, so that
the normal build does not need fontforge).

After changing a glyph, rebuild the program and renew the sample sheet:
    TAVOLEX_WRITE_SAMPLES=examples <build>/bin/test_app \
        --gtest_filter=PictogramFontTest.WritesTheSampleSheetOnRequest
"""

import os
import sys
import tempfile
import xml.etree.ElementTree as ET

# Fixed time stamps keep the generated file identical from one run to the next.
os.environ.setdefault("SOURCE_DATE_EPOCH", "1704067200")

import fontforge  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GLYPH_DIR = os.path.join(ROOT, "resources", "font", "glyphs")
OUTPUT = os.path.join(ROOT, "resources", "runtime", "fonts", "TavolexPiktogramme.ttf")

FAMILY = "Tavolex Piktogramme"
PS_NAME = "TavolexPiktogramme"
VERSION = "1.0"
EM, ASCENT, DESCENT = 1000, 800, 200

SVG_NS = "http://www.w3.org/2000/svg"
SHAPES = {"path", "rect", "circle", "ellipse", "polygon", "polyline", "line"}
WHITE = {"#fff", "#ffffff", "white"}


def codepage_1252_extras():
    """The printable characters Windows-1252 puts at 0x80-0x9F."""
    chars = []
    for byte in range(0x80, 0xA0):
        try:
            chars.append(ord(bytes([byte]).decode("cp1252")))
        except UnicodeDecodeError:
            pass
    return chars


# Every character a code text can hold: the model's texts are Windows-1252.
COVERED = list(range(0x20, 0x7F)) + codepage_1252_extras() + list(range(0xA0, 0x100))


def local(tag):
    return tag.split("}", 1)[-1]


def style_of(element):
    """The element's own presentation attributes, style="" winning."""
    props = {k: v for k, v in element.attrib.items()}
    for item in element.attrib.get("style", "").split(";"):
        if ":" in item:
            key, value = item.split(":", 1)
            props[key.strip()] = value.strip()
    return props


def paint_of(chain):
    """'ink', 'cut' or None for a shape, given it and its ancestors (outermost first)."""
    fill, stroke = "#000", "none"
    for element in chain:
        props = style_of(element)
        fill = props.get("fill", fill)
        stroke = props.get("stroke", stroke)
    colour = fill if fill.lower() != "none" else stroke
    if colour.lower() == "none":
        return None
    return "cut" if colour.lower() in WHITE else "ink"


def shapes_in_order(element, chain=()):
    chain = chain + (element,)
    for child in element:
        name = local(child.tag)
        if name in SHAPES:
            yield chain + (child,)
        elif name == "g":
            yield from shapes_in_order(child, chain)


def single_shape_svg(root, chain):
    """A stand-alone SVG holding one shape with its groups' transforms, painted black."""
    svg = ET.Element("svg", {"xmlns": SVG_NS, "viewBox": root.get("viewBox")})
    parent = svg
    for group in chain[1:-1]:
        attrs = {"transform": group.get("transform")} if group.get("transform") else {}
        for key in ("stroke-width", "stroke-linecap", "stroke-linejoin"):
            if key in style_of(group):
                attrs[key] = style_of(group)[key]
        parent = ET.SubElement(parent, "g", attrs)
    shape = chain[-1]
    attrs = {local(k): v for k, v in shape.attrib.items() if k != "style"}
    for key, value in style_of(shape).items():
        if key != "style":
            attrs[key] = value
    inherited = {}
    for element in chain:
        props = style_of(element)
        for key in ("fill", "stroke"):
            if key in props:
                inherited[key] = props[key]
    if inherited.get("fill", "#000").lower() != "none":
        attrs["fill"] = "#000"
    else:
        attrs["fill"] = "none"
    if inherited.get("stroke", "none").lower() != "none":
        attrs["stroke"] = "#000"
    ET.SubElement(parent, local(shape.tag), attrs)
    return ET.tostring(svg, encoding="unicode")


def probe_point(contour):
    xmin, ymin, xmax, ymax = contour.boundingBox()
    return (xmin + xmax) / 2.0, (ymin + ymax) / 2.0


def contains(contour, x, y):
    """Point-in-polygon over the contour's points (control points included)."""
    pts = [(p.x, p.y) for p in contour]
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def drop_stray_cuts(layer):
    """Cuts that reached beyond the ink leave negative areas behind: drop them."""
    filled = [c for c in layer if c.isClockwise()]
    kept = fontforge.layer()
    for contour in layer:
        if contour.isClockwise():
            kept += contour
            continue
        x, y = probe_point(contour)
        if any(contains(outer, x, y) for outer in filled):
            kept += contour
    return kept


def build_glyph(font, glyph, path, scratch):
    tree = ET.parse(path)
    root = tree.getroot()
    view = [float(v) for v in root.get("viewBox").split()]
    if view[0] != 0 or view[1] != 0 or view[3] != EM:
        sys.exit("%s: the viewBox must be '0 0 <advance> %d'" % (path, EM))
    accumulated = fontforge.layer()
    with tempfile.TemporaryDirectory() as tmp:
        for index, chain in enumerate(shapes_in_order(root)):
            paint = paint_of(chain)
            if paint is None:
                continue
            piece_file = os.path.join(tmp, "piece%d.svg" % index)
            with open(piece_file, "w", encoding="utf-8") as out:
                out.write(single_shape_svg(root, chain))
            scratch.clear()
            scratch.importOutlines(piece_file)
            scratch.correctDirection()
            piece = scratch.foreground
            if paint == "cut":
                reversed_piece = fontforge.layer()
                for contour in piece:
                    reversed_piece += contour.dup().reverseDirection()
                piece = reversed_piece
            accumulated += piece
            scratch.clear()
            scratch.foreground = accumulated
            scratch.removeOverlap()
            accumulated = drop_stray_cuts(scratch.foreground)
    glyph.foreground = accumulated
    glyph.width = int(view[2])
    glyph.round()
    glyph.addExtrema()
    glyph.simplify(0.5, ("mergelines",))
    glyph.round()
    glyph.correctDirection()


def codepoint_of(name):
    if len(name) == 1:
        return ord(name)
    if len(name) == 2 and name.endswith("_") and name[0].isupper():
        return ord(name[0])
    cp = fontforge.unicodeFromName(name)
    return cp if cp >= 0 else None


def main():
    font = fontforge.font()
    font.encoding = "UnicodeBmp"
    font.em = EM
    font.ascent = ASCENT
    font.descent = DESCENT
    font.familyname = FAMILY
    font.fontname = PS_NAME
    font.fullname = FAMILY
    font.weight = "Regular"
    font.version = VERSION
    font.sfntRevision = float(VERSION)
    font.copyright = "Tavolex. Pictograms drawn for the Tavolex poster program."
    font.appendSFNTName("English (US)", "Preferred Family", FAMILY)
    font.appendSFNTName("English (US)", "SubFamily", "Regular")
    font.appendSFNTName("English (US)", "UniqueID", "%s %s" % (PS_NAME, VERSION))
    font.os2_vendor = "TVLX"
    font.os2_fstype = 0
    font.os2_weight = 400
    font.os2_version = 4
    # One line box for every platform: what Windows and Linux measure must agree.
    font.os2_winascent_add = font.os2_windescent_add = False
    font.os2_typoascent_add = font.os2_typodescent_add = False
    font.hhea_ascent_add = font.hhea_descent_add = False
    font.os2_winascent, font.os2_windescent = ASCENT, DESCENT
    font.os2_typoascent, font.os2_typodescent, font.os2_typolinegap = ASCENT, -DESCENT, 0
    font.hhea_ascent, font.hhea_descent, font.hhea_linegap = ASCENT, -DESCENT, 0
    font.os2_use_typo_metrics = True

    scratch = font.createChar(-1, "scratch")
    files = sorted(f for f in os.listdir(GLYPH_DIR) if f.endswith(".svg"))
    mapped = set()
    neutral = None
    for file_name in files:
        name = file_name[:-4]
        path = os.path.join(GLYPH_DIR, file_name)
        if name == "neutral":
            glyph = font.createChar(-1, "neutral")
            neutral = glyph
        else:
            cp = codepoint_of(name)
            if cp is None:
                sys.exit("%s: cannot tell which character this glyph is for" % file_name)
            if cp in mapped:
                sys.exit("%s: a second glyph for U+%04X" % (file_name, cp))
            mapped.add(cp)
            glyph = font.createChar(cp, fontforge.nameFromUnicode(cp))
        build_glyph(font, glyph, path, scratch)
    font.removeGlyph(scratch)
    if neutral is None:
        sys.exit("neutral.svg is missing")

    # The no-break space is blank like the space; every other printable
    # character draws the neutral glyph, so that no fallback font's letter
    # ever shows in a pictogram line.
    if 0x20 in mapped and 0xA0 not in mapped:
        font[0x20].altuni = ((0xA0, -1, 0),)
        mapped.add(0xA0)
    others = [cp for cp in COVERED if cp not in mapped]
    neutral.altuni = tuple((cp, -1, 0) for cp in others)

    notdef = font.createChar(-1, ".notdef")
    notdef.width = 500

    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    font.generate(OUTPUT, flags=("opentype", "omit-instructions"))
    print("%s: %d drawn glyphs, %d characters on the neutral glyph"
          % (os.path.relpath(OUTPUT, ROOT), len(mapped), len(others)))


if __name__ == "__main__":
    main()
