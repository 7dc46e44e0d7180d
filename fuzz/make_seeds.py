#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/.

Run by hand when a format changes (make_seeds.py [TARGET…] for some targets
only); the seeds are committed. Each seed is one
case a reader must handle: sound files, the shortest and longest forms, and
each way a file can be short, cut or lie about its sizes.
"""
import base64
import io
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent


def sjis(text):
    return text.encode("cp932")


def write(folder, name, data):
    path = HERE / "corpus" / folder / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


# ---- fare data files: count (i16), then records of name length (u16), name,
# ticket number (i16) and 150 data columns (i16).

def record(name, ticket, columns=()):
    cols = list(columns) + [0] * (150 - len(columns))
    return struct.pack("<H", len(name)) + name + struct.pack("<h", ticket) + struct.pack("<150h", *cols)


def fare(count, records):
    return struct.pack("<h", count) + b"".join(records)


def fare_seeds():
    stops = ["霞野車庫", "中央公園", "図書館前", "汐見台駅", "市役所前", "本町３丁目"]
    recs = [record(sjis(s), i + 1, [(-1 if k == i else (170 + 20 * (i - k) if k < i else 0)) for k in range(50)] +
                   [0] * 49 + [i % 4]) for i, s in enumerate(stops)]
    write("farefile", "empty", b"")
    write("farefile", "one-byte", b"\x01")
    write("farefile", "no-stops", fare(0, []))
    write("farefile", "one-stop", fare(1, recs[:1]))
    write("farefile", "six-stops", fare(6, recs))
    write("farefile", "empty-names", fare(3, [record(b"", 1), record(sjis("森"), 2), record(b"", 3)]))
    write("farefile", "negative-count", fare(-1, recs[:2]))
    write("farefile", "count-32767-two-present", fare(32767, recs[:2]))
    write("farefile", "count-302-cut", fare(302, recs[:3]))
    write("farefile", "name-past-end", struct.pack("<hH", 1, 0xFFFF) + sjis("長い名前"))
    write("farefile", "record-cut-in-columns", fare(2, recs[:2])[:-77])
    write("farefile", "trailing-bytes", fare(2, recs[:2]) + b"\xff" * 40)
    write("farefile", "broken-shift-jis", fare(1, [record(b"\x81\xff\x82", 1)]))
    write("farefile", "halfwidth-kana", fare(1, [record(sjis("ｼﾔｸｼﾖﾏｴ"), 1)]))
    write("farefile", "301-stops", fare(301, [record(sjis("停%d" % i), i % 100, [i]) for i in range(301)]))
    # The sample routes as the route tool builds them (from any build folder).
    for name in ("12.hy3", "7.hy3"):
        for built in sorted(ROOT.glob("build*/share/kestrova/samples/" + name))[:1]:
            write("farefile", "sample-" + name, built.read_bytes())


# ---- settings files: every field in order, see src/settings/SettingsRecord.h.
TEXT, I16, I32 = "t", "h", "i"
FIELDS = (
    [TEXT, TEXT, I16, I32, I32, I32, I16, I16] + [I16] * 8 + [TEXT] * 3 +  # 1-19
    [I32] * 3 + [I16] * 10 +                                              # 20-32
    [I32, I32, I16, I16] +                                                # 33-36
    [TEXT, TEXT, I16, I16, I16, I16, TEXT, I16, TEXT, TEXT, TEXT,         # 37-47
     I16, I16, I16, I16, TEXT, TEXT, TEXT, TEXT] +                        # 48-55
    [I16, TEXT, I16, I16, I16, TEXT] +                                    # 56-61
    [I16, I32, I32, I16, I16, I32, I32] + [I32, I32]                      # 62-70
)
assert len(FIELDS) == 70


def settings(values, colours=(0,) * 17, cell_count=50, cells=((0, 0, 0),) * 50):
    out = b""
    for kind, v in zip(FIELDS, values):
        if kind == TEXT:
            b = sjis(v) if isinstance(v, str) else v
            out += struct.pack("<H", len(b)) + b
        else:
            out += struct.pack("<" + kind, v)
    out += struct.pack("<17i", *colours) + struct.pack("<h", cell_count)
    for c in cells:
        out += struct.pack("<3h", *c)
    return out


def startup_values():
    v = []
    for kind in FIELDS:
        v.append("" if kind == TEXT else 0)
    v[2] = 1                                       # 3 labels shown
    v[3], v[4], v[5] = 0xFFFFFF, 0xC0FFC0, 0x80C0FF
    v[8], v[10], v[12], v[14] = -1, -1, -1, -1     # 9, 11, 13, 15
    v[19], v[20], v[21] = 0x808080, 0x969696, 0x72D2F8
    v[32], v[33], v[34] = 0x808080, 0x00FFFF, -1
    v[38], v[41], v[47], v[49], v[57] = -1, -1, -1, -1, -1
    v[60] = "2026/04/01"
    v[62] = 1
    return v


def settings_seeds():
    start = settings(startup_values())
    assert len(start) == 538 + 10
    write("settings", "empty", b"")
    write("settings", "100-bytes", start[:100])
    write("settings", "startup", start)
    write("settings", "538-zero-bytes", b"\0" * 538)
    full = startup_values()
    for i, kind in enumerate(FIELDS):
        if kind == TEXT:
            full[i] = "C:\\バス\\データ%d" % (i + 1)
    full[69], full[68] = 15 * 400, 15 * 10
    write("settings", "texts", settings(full, colours=tuple(range(0, 17 * 0x10101, 0x10101)),
                                        cells=tuple((i % 3, i % 4, i % 2) for i in range(50))))
    out_of_range = [(v if k == TEXT else (32767 if k == I16 else -2147483648)) for k, v in zip(FIELDS, startup_values())]
    write("settings", "every-number-out-of-range", settings(out_of_range, cell_count=-1,
                                                          cells=((-32768, 32767, -1),) * 50))
    write("settings", "text-count-past-end", start[:2] + struct.pack("<H", 0xFFFF) + b"abc")
    write("settings", "broken-shift-jis", settings(["\x81\xff".encode("latin-1") if k == TEXT else v
                                                    for k, v in zip(FIELDS, startup_values())]))
    write("settings", "trailing-bytes", start + b"\xff" * 64)


# ---- <model>.ini: the board's view and the alternating fares, as QSettings writes them.

def extrasettings_seeds():
    whole = ("[board]\nzoom=2\nfullScreen=true\nscreen=HDMI-1\nfullScreenColor=#000000\n\n"
             "[alternation]\nfares=child\nperiodSeconds=3\nchildRounding=10\nicFirstColumn=101\n")
    write("extrasettings", "whole.ini", whole.encode())
    write("extrasettings", "crlf-bom.ini", ("\ufeff" + whole).replace("\n", "\r\n").encode())
    write("extrasettings", "empty.ini", b"")
    write("extrasettings", "every-value-wrong.ini",
          b"[board]\nzoom=5\nfullScreen=yes\nscreen=" + b"M" * 300 + b"\nfullScreenColor=black\n"
          b"[alternation]\nfares=adult\nperiodSeconds=0\nchildRounding=5\nicFirstColumn=102\n")
    write("extrasettings", "unknown-keys-kept.ini",
          "[board]\nzoom=3\nmirror=true\n[other]\nkey=a, b, c\nquoted=\"x;y\"\n%U4E00=漢\n".encode())
    write("extrasettings", "lists-and-escapes.ini",
          b'[board]\nscreen="DP-1, left"\nzoom=" 4 "\nfullScreenColor=@Variant(\\0\\0\\0\\x7f)\n'
          b'[alternation]\nfares=IC\nperiodSeconds=10\nicFirstColumn=1\nchildRounding=1\n')
    write("extrasettings", "not-ini.ini", "zoom: 2\n".encode())
    write("extrasettings", "section-left-open.ini", b"[board]\r\nzoom=2\r\n[alter=true\r\n[alternation]\r\nfares=child\r\n")
    write("extrasettings", "cr-only.ini", b"[board]\rzoom=2\r[alternation]\rfares=ic\r")
    write("extrasettings", "semicolon-in-a-key.ini", b"[board]\nzoom=2\n[mine]\nzo;m=3\nnote=kept\n")
    # A variant whose stream claims 61 GB (a fuzzer's find).
    write("extrasettings", "variant-claims-61-gb.ini", base64.b64decode(
        "W2JvYXJkXQpzY3JlZW49IkRyZWVuPSJEUHNjcmVlbj0tMSwgbApmdWxsU2NyZWVuQ29sb3I9QFZhcmlhbnQoXDBcMFwwXHg3ZikKW2FsdG"
        "VybmF0aW9uXQpmcmU9c2FJQwpwZXJpb2RTZWNvbmRzPTA1CmljRmlyc3RDZnVsbFNjcmVlbkNvbkNvbG9yPUBWYXJpYW50KFwwXDBcMFx0"
        "cnVleDdmKQpbYWx0ZXJuYXRpb25dCmZyZT1zYUlDCnBlcmlvZFNlY29uZHM9MDUKaWNGaXJzdENmdWxsU2NyZWVuQ29sb3I9QFZhcmlhbn"
        "QoXDBcMFwwXHg3ZikKW3Rsb3JudGlvbl0KZnJlPXNhSUNsbFNjcmVlbkNvbG9yPUBWYXJpYW50KFwwXDBcMFx4N2YpClthbHRlcm5hdGlv"
        "bl1bYm9hcmRdCnpvb209NQoKZnVsbFNjcmVlbmY9"))
    write("extrasettings", "control-and-binary.ini", b"[board]\nzoom=2\x01\n\xff\xfe")
    # A "#" line is a key to QSettings, and its value an object form (a
    # fuzzer's find); the forms QSettings makes of escapes and joined lines.
    write("extrasettings", "hash-key-with-form.ini", b"#[boardboard]om=2@ByteArray(M\r[aon]\rfarces=ioc\r\n")
    write("extrasettings", "escaped-forms.ini",
          b"[board]\nzoom=2\n[mine]\na=\\100ByteArray(ab)\nb=\\\n@ByteArray(ab)\nc=\"@Byte\"Array(ab)\n"
          b"mail=me@example.com\nquoted=a = @b\n")
    # What the save wrote and the next start refused (fuzzers' finds): an
    # empty key, a monitor name with an "@", a "/" in a key, a quote open
    # over the next lines.
    write("extrasettings", "empty-key.ini", b"[boardful,Screen=]\nzo;m=6\n=ote=kept\n")
    write("extrasettings", "screen-with-at.ini", b"[board]\nzoom=2\nscreen=M=M@ByteArra=i\n")
    write("extrasettings", "slash-in-a-key.ini", b"[alternation]\nchild\t/\t/X\tperiodSeconds=umn=102\n")
    write("extrasettings", "quote-over-lines.ini", b"[board]\nquoted=\"x;d]\nzoom=3\n%U4\\00=y\"\n")
    # A list whose item is a lone "@", read as a list of variants.
    write("extrasettings", "list-with-at.ini", b"[mine]\nk=c\t\t\t, \t@\t\nz=a\t, b\n[board]\nzoom=3\n")
    # Escaped quotes, which QSettings writes itself, close nothing.
    write("extrasettings", "escaped-quotes.ini", b"[board]\n[bfull@=x]\nf\\\"=bo\\\"=board%U\n")


# ---- ticket plugins: the shipped ones, the documented example, and a few
# small forms of each element.

def plugin_seeds():
    for p in sorted((ROOT / "assets" / "plugins").glob("*.4SP")):
        write("plugin", p.name, p.read_bytes())
    head = ("[plugin]\nformat = 1\nwidth = 120\nheight = 60\n\n[print]\ndate = 1\ntime = 0\nroute = 1\n"
            "stop-name = 1\nbarcode = 0\n\n")
    write("plugin", "text-only.4SP", (head + "[text]\nx = 2\ny = 2\nwidth = 100\nheight = 20\n"
                                      "text = {stop} {route:3} {{x}}\n").encode())
    write("plugin", "crlf-bom.4SP", ("\ufeff" + head + "[line]\nx1 = 0\ny1 = 0\nx2 = 119\ny2 = 59\n")
          .replace("\n", "\r\n").encode())
    write("plugin", "empty.4SP", b"")
    write("plugin", "not-text.4SP", bytes(range(256)))


# ---- announcement files: Shift-JIS lines of text, step flag, sound flag.

def tape_seeds():
    write("tape", "sample-12tp.csv", (ROOT / "samples" / "12tp.csv").read_bytes())
    lines = ['"次は、市役所前です。",1,1', "整理券をお取りください。,0,0", '"A, B",0,3']
    write("tape", "crlf.csv", sjis("\r\n".join(lines) + "\r\n"))
    write("tape", "lf-no-last-end.csv", sjis("\n".join(lines)))
    write("tape", "cr-only.csv", sjis("\r".join(lines)))
    write("tape", "empty.csv", b"")
    write("tape", "blank-lines.csv", sjis("\r\n\r\n  \r\n" + lines[0] + "\r\n\r\n"))
    write("tape", "lone-quote.csv", sjis('"次は、駅前です。,1,1\r\n終点です。,0,0\r\n'))
    write("tape", "quote-inside.csv", sjis('次は"駅"前,1,1\r\n"a"b,0,0\r\n'))
    write("tape", "flags.csv", sjis("a,40000,1\r\nb,-32768,32767\r\nc,1.5,2.5\r\nd,1e3,x\r\ne,,\r\n"))
    write("tape", "missing-field.csv", sjis("a,1\r\nb\r\n"))
    write("tape", "more-records-than-lines.csv", sjis("a,1,2,b,1,2,c,0,0\r\n"))
    write("tape", "huge-line.csv", sjis('"' + "長" * 30000 + '",0,0\r\n'))
    write("tape", "binary.csv", bytes(range(256)) * 4)
    write("tape", "nul-bytes.csv", b"a\0b,1,1\r\n\0\0\0,0,0\r\n")


# ---- MIDI files: header chunk, then tracks of delta-timed events.

def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def track(events):
    body = b"".join(vlq(d) + e for d, e in events) + b"\x00\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + body


def smf(fmt, division, tracks):
    return b"MThd" + struct.pack(">IHHH", 6, fmt, len(tracks), division) + b"".join(tracks)


def midi_seeds():
    notes = track([(0, b"\x90\x3c\x40"), (96, b"\x80\x3c\x40"), (0, b"\x90\x40\x40"), (96, b"\x40\x00")])
    tempo = track([(0, b"\xff\x51\x03\x07\xa1\x20"), (96, b"\xff\x51\x03\x0f\x42\x40"),
                   (0, b"\xf0\x05\x7e\x7f\x09\x01\xf7"), (48, b"\xc0\x05"), (48, b"\xe0\x00\x40")])
    one = smf(0, 96, [notes])
    write("midi", "format0.mid", one)
    write("midi", "format1-tempo.mid", smf(1, 96, [tempo, notes]))
    write("midi", "smpte-division.mid", smf(0, 0xE728, [notes]))
    write("midi", "rmid.rmi", b"RIFF" + struct.pack("<I", len(one) + 12) + b"RMIDdata" + struct.pack("<I", len(one)) + one)
    write("midi", "long-delta.mid", smf(0, 1, [track([(0x0FFFFFFF, b"\x90\x3c\x40")] * 4)]))
    write("midi", "cut.mid", one[:30])
    write("midi", "empty.mid", b"")
    write("midi", "wav.mid", b"RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00")


# ---- panel pictures: BMP, GIF and JPEG, whole, cut, and claiming 20000 x 20000.

def bmp(w, h, bits=24):
    row = (w * bits // 8 + 3) & ~3
    pixels = bytes((x * 7 + y * 13) & 0xFF for y in range(h) for x in range(row))
    palette = b"".join(struct.pack("<4B", i, 255 - i, i // 2, 0) for i in range(256)) if bits == 8 else b""
    offset = 54 + len(palette)
    head = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, 0, len(pixels), 2835, 2835, 256 if bits == 8 else 0, 0)
    return head + info + palette + pixels


RED_GIF = bytes([0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0x00, 0x00,
                 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44,
                 0x01, 0x00, 0x3B])


def converted(args, suffix):
    """A picture made by ImageMagick, or None without it."""
    if not shutil.which("convert"):
        return None
    with tempfile.TemporaryDirectory() as d:
        out = pathlib.Path(d) / ("p" + suffix)
        subprocess.run(["convert"] + args + [str(out)], check=True, capture_output=True)
        return out.read_bytes()


def picture_seeds():
    write("panelpicture", "rgb24.bmp", bmp(16, 9))
    write("panelpicture", "pal8.bmp", bmp(12, 5, 8))
    write("panelpicture", "cut-pixels.bmp", bmp(64, 64)[:300])
    write("panelpicture", "claims-20000.bmp", bmp(1, 1)[:18] + struct.pack("<ii", 20000, 20000) + bmp(1, 1)[26:])
    write("panelpicture", "red.gif", RED_GIF)
    write("panelpicture", "claims-20000.gif", RED_GIF[:6] + struct.pack("<HH", 20000, 20000) + RED_GIF[10:])
    write("panelpicture", "cut.gif", RED_GIF[:20])
    write("panelpicture", "not-a-picture.bmp", b"BM this is text, not a picture\n")
    write("panelpicture", "empty.jpg", b"")
    # The header forms the cut check reads: OS/2, rows top down, run-length coded, bit fields.
    os2 = bmp(8, 4)
    core = struct.pack("<IHHHH", 12, 8, 4, 1, 24)
    write("panelpicture", "os2.bmp", b"BM" + struct.pack("<IHHI", 26 + 8 * 3 * 4 + 32, 0, 0, 26) + core + os2[54:])
    top_down = bytearray(bmp(10, 6))
    top_down[22:26] = struct.pack("<i", -6)
    write("panelpicture", "top-down.bmp", bytes(top_down))
    rle = bytes([2, 5, 0, 0, 0, 1])  # two pixels of colour 5, end of line, end of picture
    rle_bmp = bytearray(bmp(4, 2, 8)[:54 + 1024])
    rle_bmp[30:34] = struct.pack("<I", 1)
    write("panelpicture", "rle8.bmp", bytes(rle_bmp) + rle)
    fields = bytearray(bmp(6, 3, 16))
    fields[30:34] = struct.pack("<I", 3)
    write("panelpicture", "bitfields.bmp", bytes(fields[:54]) + struct.pack("<III", 0xF800, 0x07E0, 0x001F) +
          bytes(fields[54:]))
    write("panelpicture", "limit-8192-cut.bmp", bmp(1, 1)[:18] + struct.pack("<ii", 8192, 2048) + bmp(1, 1)[26:])
    jpeg = converted(["-size", "24x16", "gradient:red-blue", "-quality", "70"], ".jpg")
    if jpeg:
        write("panelpicture", "gradient.jpg", jpeg)
        write("panelpicture", "cut.jpg", jpeg[: len(jpeg) // 2])
        sof = jpeg.find(b"\xff\xc0")
        if sof > 0:
            write("panelpicture", "claims-20000.jpg", jpeg[: sof + 5] + struct.pack(">HH", 20000, 20000) + jpeg[sof + 9:])
            # A camera's photo in size only: decoded scaled to the board, its missing scan grey.
            write("panelpicture", "claims-6000x4000.jpg", jpeg[: sof + 5] + struct.pack(">HH", 4000, 6000) + jpeg[sof + 9:])
            # A strip that covers the board's width only past the side limit: scaled to the limit.
            write("panelpicture", "strip-1312x20223.jpg", jpeg[: sof + 5] + struct.pack(">HH", 20223, 1312) + jpeg[sof + 9:])
    progressive = converted(["-seed", "1", "-size", "20x20", "plasma:", "-interlace", "JPEG"], ".jpg")
    if progressive:
        write("panelpicture", "progressive.jpg", progressive)
    # A progressive JPEG of 37 bytes claiming 1312 x 57087: its decoder would hold 150 MB of coefficients.
    write("panelpicture", "progressive-claims-1312x57087.jpg",
          base64.b64decode("/9g7O//CABEI3v8FIAMBIwACEQEDEQBi/9oADAMBAAIRAxEBAA=="))
    animated = converted(["-delay", "10", "-size", "6x6", "xc:red", "xc:blue", "-loop", "0"], ".gif")
    if animated:
        write("panelpicture", "animated.gif", animated)


# ---- GTFS-JP feeds and triangular fare tables: files of one input, each after
# a line "@@ <name>" (see FuzzSupport.h); the target imports route "R" unless a
# part "@@ route" names another.

def parts(files):
    return b"".join(b"@@ " + name.encode() + b"\n" + data for name, data in files)


def feed_files(folder):
    return [(p.name, p.read_bytes()) for p in sorted(folder.glob("*.txt"))]


def gtfs_seeds():
    feeds = ROOT / "tests" / "tools" / "feeds"
    for name, route in (("loop", "C3"), ("shared-zones", "S1"), ("readings", "R8")):
        write("gtfs", name, parts([("route", route.encode() + b"\n")] + feed_files(feeds / name)))
    write("gtfs", "sample-12", parts([("route", b"12\n")] + feed_files(ROOT / "samples" / "gtfs")))
    loop = [(n, d.replace(b"C3", b"R")) for n, d in feed_files(feeds / "loop")]
    write("gtfs", "wave-dash", parts([("route", b"R\n")] + [(n, d.replace("病院".encode(), "〜病院".encode())) for n, d in loop]))
    write("gtfs", "one-table", parts(loop[:1]))
    write("gtfs", "no-parts", b"route_id\nR\n")
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
        for n, d in loop:
            # A fixed time, so that the archive is the same at every run.
            z.writestr(zipfile.ZipInfo("feed/" + n, date_time=(2026, 4, 1, 0, 0, 0)), d, zipfile.ZIP_DEFLATED)
    write("gtfs", "loop.zip", buf.getvalue())
    write("gtfs", "cut.zip", buf.getvalue()[: len(buf.getvalue()) // 2])


def faretable_seeds():
    tables = ROOT / "tests" / "tools" / "tables"
    write("faretable", "route-12", parts([("table", (tables / "12-table.csv").read_bytes()),
                                          ("stops", (tables / "12-stops.csv").read_bytes())]))
    write("faretable", "shared-sections", parts([("table", "北,,\n中,200\n南,250,200,\n東,300,250,200\n".encode()),
                                                 ("stops", "北口,北\n北町,北,ほくまち\n南口,南\n東口,東,,2,15\n".encode())]))
    write("faretable", "ragged", parts([("table", sjis("北\r\n中,200\r\n南,250\r\n")),
                                        ("stops", sjis("stop,section\r\n北口,北\r\n南口,南\r\n"))]))
    write("faretable", "quoted", parts([("table", '"北, 一",\n"中""",１７０\n'.encode()),
                                        ("stops", 'reading,section,stop\n"き\nた",\"北, 一",a\nな,"中""",b\n'.encode())]))


# ---- the plugin file loader: steps on a few files (see fuzz_pluginfile.cpp),
# each "@@ <step> <file>" and the bytes it writes.

def steps(*items):
    return b"".join(b"@@ " + step.encode() + b"\n" + data for step, data in items)


def pluginfile_seeds():
    shipped = {p.name: p.read_bytes() for p in sorted((ROOT / "assets" / "plugins").glob("*.4SP"))}
    standard, company = shipped["standard.4SP"], shipped["barcode-company.4SP"]
    small = (HERE / "corpus" / "plugin" / "text-only.4SP").read_bytes()
    write("pluginfile", "load-change-reload", steps(("write 0", standard), ("write 0", company), ("touch 0", b""),
                                                   ("write 0", standard)))
    write("pluginfile", "gone-and-back", steps(("write 1", company), ("remove 1", b""), ("folder 1", b""),
                                              ("write 1", company)))
    write("pluginfile", "too-large", steps(("write 2", small), ("big 2", small), ("write 2", small)))
    # More files than the cache holds, then the first again.
    write("pluginfile", "past-the-cache", steps(*[("write %d" % n, small) for n in range(10)], ("write 0", standard)))
    write("pluginfile", "broken-then-whole", steps(("write 3", standard[: len(standard) // 2]), ("write 3", standard)))


# ---- sound files: WAV in the codings libsndfile reads, MP3, MIDI, and files
# that only claim to be sounds. The sounds are made by sox (repeatable dither).

def sox(options, effect, suffix):
    """A sound of the output options made by sox's effect, or None without sox."""
    if not shutil.which("sox"):
        return None
    with tempfile.TemporaryDirectory() as d:
        out = pathlib.Path(d) / ("s" + suffix)
        subprocess.run(["sox", "-R", "-n"] + options + [str(out)] + effect.split(), check=True, capture_output=True)
        return out.read_bytes()


def wav_header(rate, channels, bits, data_bytes, fmt_tag=1):
    block = channels * bits // 8
    fmt = struct.pack("<HHIIHH", fmt_tag, channels, rate, rate * block, block, bits)
    return (b"RIFF" + struct.pack("<I", min(36 + data_bytes, 0xFFFFFFFF)) + b"WAVEfmt " + struct.pack("<I", 16) + fmt + b"data" +
            struct.pack("<I", data_bytes))


def sound_seeds():
    tone = b"".join(struct.pack("<h", 600 * ((i % 40) - 20)) for i in range(800))
    write("sound", "pcm16-8k-mono.wav", wav_header(8000, 1, 16, len(tone)) + tone)
    write("sound", "pcm8-stereo.wav", wav_header(11025, 2, 8, 400) + bytes((i * 7) & 0xFF for i in range(400)))
    write("sound", "claims-4gb.wav", wav_header(44100, 2, 16, 0xFFFFFFF0) + tone[:64])
    write("sound", "rate-4-hz.wav", wav_header(4, 1, 16, len(tone)) + tone)
    write("sound", "cut-header.wav", wav_header(8000, 1, 16, len(tone))[:30])
    write("sound", "six-channels.wav", wav_header(8000, 6, 16, 1200) + tone[:1200])
    for name, options, effect in (
            ("ima-adpcm.wav", ["-r", "8000", "-c", "1", "-e", "ima-adpcm"], "synth 0.2 sine 440"),
            ("ms-adpcm.wav", ["-r", "8000", "-c", "1", "-e", "ms-adpcm"], "synth 0.2 sine 440"),
            ("a-law.wav", ["-r", "8000", "-c", "1", "-e", "a-law"], "synth 0.2 sine 440"),
            ("float32.wav", ["-r", "22050", "-c", "2", "-e", "floating-point", "-b", "32"], "synth 0.05 sine 440"),
            ("mono-8k.mp3", ["-r", "8000", "-c", "1"], "synth 0.3 sine 440"),
            ("stereo.mp3", ["-r", "44100", "-c", "2"], "synth 0.1 sine 440"),
            ("tone.aiff", ["-r", "8000", "-c", "1"], "synth 0.05 sine 440")):
        made = sox(options, effect, pathlib.Path(name).suffix)
        if made:
            write("sound", name, made)
    notes = track([(0, b"\x90\x3c\x40"), (96, b"\x80\x3c\x40"), (0, b"\x90\x40\x40"), (96, b"\x40\x00")])
    one = smf(0, 96, [notes])
    write("sound", "format0.mid", one)
    write("sound", "rmid.rmi", b"RIFF" + struct.pack("<I", len(one) + 12) + b"RMIDdata" + struct.pack("<I", len(one)) + one)
    write("sound", "cut.mid", one[:30])
    write("sound", "text.wav", b"not a sound at all\n")
    write("sound", "empty.wav", b"")


# ---- the route CSV: the samples, and the forms the tool reads and refuses.

def routecsv_seeds():
    for name in ("12.csv", "7.csv"):
        write("routecsv", "sample-" + name, (ROOT / "samples" / name).read_bytes())
    write("routecsv", "no-header.csv", "北口,1,-1\n南口,2,170,-1\n".encode())
    write("routecsv", "header-any-order.csv", "reading,2,stop,ticket,1\nきた,,北口,1,-1\nみなみ,-1,南口,2,170\n".encode())
    write("routecsv", "quoted-line-break.csv", 'stop,ticket,1,2\n"北\n口",1,-1\n"南, ""口""",2,170,-1\n'.encode())
    write("routecsv", "shift-jis-crlf.csv", sjis("stop,ticket,1,2\r\n市役所前,1,-1\r\n本町３丁目,２,１７０,-1\r\n"))
    write("routecsv", "bom-full-width.csv", "\ufeffstop,ticket,1\n北口,１,-1\n南口,2,１７０\n".encode())
    write("routecsv", "tabs.csv", "北口\t1\t-1\n南口\t2\t170\n".encode())
    write("routecsv", "names-only.csv", "北口\n南口\n".encode())
    write("routecsv", "mixed-encodings.csv", "stop,ticket\n北口,1\n".encode() + sjis("南口,2\n"))
    write("routecsv", "out-of-range.csv", "北口,1,40000\n南口,2,-1\n".encode())


# ---- the speech's front end: parts "@@ text" (announcements), "@@ table"
# (the user's readings) and "@@ places" (ENAMDICT lines, EUC-JP).

def parts_of(*items):
    return b"".join(b"@@ " + name.encode() + b"\n" + data for name, data in items)


def reading_seeds():
    texts = "\n".join([
        "次は、市役所前です。お降りの方はボタンでお知らせください。",
        "次は、曳舟《ひきふね》です。｜京成曳舟《けいせいひきふね》行き。",
        "３丁目、1丁目、123番、1,234円、3.5km、0120、2026年4月1日、午前8時15分",
        "JR線、NTT前、Shinjuku、Kyoto Station、No.1",
        "次は、三島二日町です。塩山、上川、西町、東京駅前",
        "〜～%&+= ヽゞ 々 ヶ丘 ・「」『』",
    ])
    write("reading", "announcements", parts_of(("text", texts.encode())))
    table = "# phrase\treading\nお降り\tオオリ\nShinjuku\tシンジュク\n壊れた行\n空\t\n重複\tア\n重複\tイ\n漢字\t漢字\n"
    write("reading", "user-table", parts_of(("table", table.encode()), ("text", "お降りの方、shinjuku、重複".encode())))
    places = ["曳舟 [ひきふね] /(s) Hikifune/", "曳舟駅 [ひきふねえき] /(st) Hikifune Station/",
              "上川 [かみかわ] /(p,s) Kamikawa/", "壊れ [こわれ /(p) Koware/", "あいう /(g) Aiu/(p) Aiu (place)/",
              "東京 [とうきょう] /(p) Tokyo/", "東京駅 [とうきょうえき] /(st) Tokyo Station/"]
    write("reading", "places", parts_of(("places", "\n".join(places).encode("euc_jp") + b"\n"),
                                        ("text", "曳舟、東京駅、上川、あいう".encode())))
    write("reading", "no-parts", "次は、終点です。".encode())
    write("reading", "control-and-halves", "\x01\x7f\ud800".encode("utf-8", "surrogatepass") + "《》《ア》|《い》".encode())


SEEDS = {
    "farefile": fare_seeds,
    "settings": settings_seeds,
    "extrasettings": extrasettings_seeds,
    "plugin": plugin_seeds,
    "pluginfile": pluginfile_seeds,
    "tape": tape_seeds,
    "midi": midi_seeds,
    "sound": sound_seeds,
    "panelpicture": picture_seeds,
    "gtfs": gtfs_seeds,
    "faretable": faretable_seeds,
    "routecsv": routecsv_seeds,
    "reading": reading_seeds,
}


def main():
    """make_seeds.py [TARGET…]: the seeds of the targets named (without fuzz_), or of every target."""
    names = sys.argv[1:] or list(SEEDS)
    for name in names:
        if name not in SEEDS:
            sys.exit("make_seeds.py: no target " + name)
    for name in names:
        shutil.rmtree(HERE / "corpus" / name, ignore_errors=True)
        SEEDS[name]()


if __name__ == "__main__":
    main()
