#!/usr/bin/python3
"""ReportLab drawing the items of laid-out pages from the engine's dump, the same items the
plain QPdfWriter peer draws: a third program to set the engine's PDF writing against (a bench
tool only; ReportLab is Debian's python3-reportlab, not a dependency of the project).

    reportlab_peer.py ITEMS OUT.pdf [--rounds N] [--embed]

Prints the process CPU time of each drawing (draw_cpu_ms=...). Texts use Helvetica, which has
Liberation Sans's metrics and is not embedded; --embed draws them in Liberation Sans embedded
(as the engine and the QPdfWriter peer do).
"""
import sys
import time

from reportlab.lib.colors import HexColor
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

MM = 72.0 / 25.4
ALIGN_RIGHT = 0x2
ALIGN_HCENTER = 0x4
LIBERATION = "/usr/share/fonts/truetype/liberation/LiberationSans-%s.ttf"
FACES = {(False, False): "Regular", (True, False): "Bold", (False, True): "Italic",
         (True, True): "BoldItalic"}
STANDARD = {(False, False): "Helvetica", (True, False): "Helvetica-Bold",
            (False, True): "Helvetica-Oblique", (True, True): "Helvetica-BoldOblique"}


def unescaped(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            i += 1
            c = {"t": "\t", "n": "\n", "r": "\r"}.get(text[i], text[i])
        out.append(c)
        i += 1
    return "".join(out)


def read(path):
    fonts, pages = [], []
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            tag = fields[0]
            if tag == "font":
                fonts.append((float(fields[2]), fields[3] == "1", fields[4] == "1"))
            elif tag == "page":
                pages.append(((float(fields[1]), float(fields[2])), []))
            else:
                pages[-1][1].append(fields)
    return fonts, pages


def draw(fonts, pages, out, items_path, embed):
    names = {}
    for key in FACES:
        if embed:
            name = "LiberationSans-" + FACES[key]
            if name not in pdfmetrics.getRegisteredFontNames():
                pdfmetrics.registerFont(TTFont(name, LIBERATION % FACES[key]))
            names[key] = name
        else:
            names[key] = STANDARD[key]
    c = canvas.Canvas(out, pageCompression=1)
    colours = {}

    def colour(name):
        if name not in colours:
            colours[name] = HexColor(name)
        return colours[name]

    for (width, height), items in pages:
        c.setPageSize((width * MM, height * MM))
        top = height * MM
        for f in items:
            tag = f[0]
            x, y, w, h = (float(v) * MM for v in f[1:5])
            if tag == "text":
                size, bold, italic = fonts[int(f[5])]
                name = names[(bold, italic)]
                text = unescaped(f[8]) if len(f) > 8 else ""
                if not text:
                    continue
                c.setFont(name, size)
                c.setFillColor(colour(f[7]))
                baseline = top - y - pdfmetrics.getAscent(name, size)
                align = int(f[6])
                if align & ALIGN_RIGHT:
                    c.drawRightString(x + w, baseline, text)
                elif align & ALIGN_HCENTER:
                    c.drawCentredString(x + w / 2, baseline, text)
                else:
                    c.drawString(x, baseline, text)
            elif tag == "line":
                c.setStrokeColor(colour(f[5]))
                c.setLineWidth(float(f[6]) * MM)
                c.line(x, top - y, x + w, top - y - h)
            elif tag in ("rect", "ellipse"):
                pen = float(f[6]) * MM
                filled = f[7] != "-"
                if pen > 0:
                    c.setStrokeColor(colour(f[5]))
                    c.setLineWidth(pen)
                if filled:
                    c.setFillColor(colour(f[7]))
                if tag == "rect":
                    c.rect(x, top - y - h, w, h, stroke=int(pen > 0), fill=int(filled))
                else:
                    c.ellipse(x, top - y - h, x + w, top - y, stroke=int(pen > 0),
                              fill=int(filled))
            elif tag == "image":
                # One image object however many pages show it: ReportLab keeps drawn images
                # by their content.
                c.drawImage("%s.%s.png" % (items_path, f[5]), x, top - y - h, w, h)
        c.showPage()
    c.save()


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        sys.stderr.write("usage: reportlab_peer.py ITEMS OUT.pdf [--rounds N] [--embed]\n")
        return 2
    rounds = int(args[args.index("--rounds") + 1]) if "--rounds" in args else 3
    embed = "--embed" in args
    fonts, pages = read(args[0])
    for _ in range(rounds):
        start = time.process_time()
        draw(fonts, pages, args[1], args[0], embed)
        print("draw_cpu_ms=%.1f pages=%d" % ((time.process_time() - start) * 1000, len(pages)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
