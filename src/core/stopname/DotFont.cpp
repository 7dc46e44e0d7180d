#include "core/stopname/DotFont.h"

#include "core/platform/FaceTable.h"
#include "core/platform/ShiftJis.h"

#include <QFile>
#include <QHash>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

namespace stopname {
namespace {

// One character as a face draws it: a one-bit bitmap placed relative to the
// pen position on the baseline.
struct Glyph
{
    GlyphSource source = GlyphSource::None;
    int left = 0; // columns from the pen position to the bitmap's first column
    int top = 0;  // rows from the bitmap's first row down to the baseline
    int width = 0;
    int rows = 0;
    int advance = 16;
    std::vector<bool> bits; // rows × width, row by row
};

// Where a character lives in the bitmap faces.
struct DotCode
{
    enum Kind { Latin, Kana, Kanji, NoDotFace } kind = NoDotFace;
    quint32 code = 0;
    int cellWidth = 16; // 8 for single-byte characters
};

DotCode dotCodeOf(char32_t ch)
{
    DotCode c;
    const QString text = QString::fromUcs4(&ch, 1);
    const QByteArray bytes = sjis::fromUnicode(text);
    if (bytes == "?" && ch != U'?')
        return c; // not in code page 932: only the outline face may have it
    if (bytes.size() == 1) {
        const auto b = static_cast<quint8>(bytes[0]);
        c.cellWidth = 8;
        if (b < 0x80) {
            c.kind = DotCode::Latin; // ISO 8859-1 agrees with ASCII here
            c.code = b;
        } else if (b >= 0xA1 && b <= 0xDF) {
            c.kind = DotCode::Kana; // JIS X 0201 half-width katakana
            c.code = b;
        }
    } else if (bytes.size() == 2) {
        const quint16 jis = jisFromShiftJis(static_cast<quint8>(bytes[0]), static_cast<quint8>(bytes[1]));
        if (jis) {
            c.kind = DotCode::Kanji;
            c.code = jis;
        }
    }
    return c;
}

// Copies the rendered bitmap of a face's glyph slot; false when it is no usable bitmap.
bool copyBitmap(FT_GlyphSlot slot, Glyph &g)
{
    const FT_Bitmap &bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO && bm.pixel_mode != FT_PIXEL_MODE_GRAY)
        return false;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.advance = static_cast<int>(slot->advance.x >> 6);
    g.bits.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows), false);
    const int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
    for (int r = 0; r < g.rows; ++r) {
        // A negative pitch stores the bottom row first.
        const unsigned char *row = bm.buffer + static_cast<ptrdiff_t>(bm.pitch < 0 ? g.rows - 1 - r : r) * pitch;
        for (int col = 0; col < g.width; ++col) {
            const bool on =
                bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[col / 8] >> (7 - col % 8)) & 1) != 0 : row[col] >= 128;
            g.bits[static_cast<size_t>(r * g.width + col)] = on;
        }
    }
    return true;
}

// Widens every stroke by one dot to the right, as a bold cut the outline face lacks.
void embolden(Glyph &g)
{
    if (g.width <= 0)
        return;
    const int w = g.width + 1;
    std::vector<bool> out(static_cast<size_t>(w) * static_cast<size_t>(g.rows), false);
    for (int r = 0; r < g.rows; ++r)
        for (int col = 0; col < g.width; ++col)
            if (g.bits[static_cast<size_t>(r * g.width + col)]) {
                out[static_cast<size_t>(r * w + col)] = true;
                out[static_cast<size_t>(r * w + col + 1)] = true;
            }
    g.width = w;
    g.bits.swap(out);
}

// The FreeType library and every face opened so far, kept for the program's
// life so that a stop name costs no file opening; each character is resolved
// once per face and bold flag.
class FaceCache
{
public:
    static FaceCache &instance()
    {
        static FaceCache cache;
        return cache;
    }

    FaceCache(const FaceCache &) = delete;
    FaceCache &operator=(const FaceCache &) = delete;

    const Glyph &glyph(char32_t ch, DotFace face, bool bold)
    {
        const quint64 key = (quint64(ch) << 2) | (face == DotFace::Mincho ? 2u : 0u) | (bold ? 1u : 0u);
        auto it = m_glyphs.find(key);
        if (it == m_glyphs.end())
            it = m_glyphs.insert(key, resolve(ch, face, bold));
        return *it;
    }

private:
    FaceCache()
    {
        if (FT_Init_FreeType(&m_lib) != 0)
            m_lib = nullptr;
    }
    ~FaceCache()
    {
        for (FT_Face f : std::as_const(m_faces))
            if (f)
                FT_Done_Face(f);
        if (m_lib)
            FT_Done_FreeType(m_lib);
    }

    // Opens a file once; nullptr when it is missing or no font.
    FT_Face open(const QString &file, bool bitmap)
    {
        if (file.isEmpty() || !m_lib)
            return nullptr;
        auto it = m_faces.constFind(file);
        if (it != m_faces.constEnd())
            return *it;
        FT_Face f = nullptr;
        const QByteArray path = QFile::encodeName(file);
        if (FT_New_Face(m_lib, path.constData(), 0, &f) != 0)
            f = nullptr;
        if (f && !prepare(f, bitmap)) {
            FT_Done_Face(f);
            f = nullptr;
        }
        m_faces.insert(file, f);
        return f;
    }

    static bool prepare(FT_Face f, bool bitmap)
    {
        if (bitmap) {
            // The bitmap faces have one charmap (FT_ENCODING_NONE for the JIS
            // faces) that FreeType does not select by itself; its codes are the
            // font's own encoding.
            if (f->num_fixed_sizes < 1 || f->num_charmaps < 1)
                return false;
            int best = 0;
            for (int i = 0; i < f->num_fixed_sizes; ++i)
                if (f->available_sizes[i].height == 16)
                    best = i;
            return FT_Select_Size(f, best) == 0 && FT_Set_Charmap(f, f->charmaps[0]) == 0;
        }
        return FT_Select_Charmap(f, FT_ENCODING_UNICODE) == 0 && FT_Set_Pixel_Sizes(f, 0, 16) == 0;
    }

    static bool load(FT_Face f, FT_ULong code, Glyph &g)
    {
        const FT_UInt index = FT_Get_Char_Index(f, code);
        if (index == 0)
            return false;
        if (FT_Load_Glyph(f, index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) != 0)
            return false;
        return copyBitmap(f->glyph, g);
    }

    Glyph resolve(char32_t ch, DotFace face, bool bold)
    {
        Glyph g;
        const DotCode dc = dotCodeOf(ch);
        const faces::DotFaceFiles files = faces::dotFaceFiles(face == DotFace::Mincho, bold);
        const QString &bitmapFile = dc.kind == DotCode::Kanji   ? files.kanji
                                    : dc.kind == DotCode::Latin ? files.latin
                                    : dc.kind == DotCode::Kana  ? files.kana
                                                                : QString();
        if (FT_Face f = open(bitmapFile, true); f && load(f, dc.code, g)) {
            g.source = GlyphSource::DotFace;
            g.advance = dc.cellWidth; // the cell widths of the code page, whatever the face says
            return g;
        }
        g = Glyph();
        if (FT_Face f = open(files.outline, false); f && load(f, ch, g)) {
            g.source = GlyphSource::Outline;
            if (bold)
                embolden(g);
            if (dc.kind != DotCode::NoDotFace)
                g.advance = dc.cellWidth;
            return g;
        }
        g = Glyph();
        g.advance = dc.cellWidth;
        return g;
    }

    FT_Library m_lib = nullptr;
    QHash<QString, FT_Face> m_faces;
    QHash<quint64, Glyph> m_glyphs;
};

} // namespace

int GlyphSurface::inkCount() const
{
    int n = 0;
    for (quint16 r : m_rows)
        n += qPopulationCount(r);
    return n;
}

QString GlyphSurface::toText() const
{
    QString out;
    for (int gy = 0; gy < kSize; ++gy) {
        for (int gx = 0; gx < kSize; ++gx)
            out += ink(gx, gy) ? QLatin1Char('#') : QLatin1Char('.');
        out += QLatin1Char('\n');
    }
    return out;
}

quint16 jisFromShiftJis(quint8 lead, quint8 trail)
{
    int row;
    if (lead >= 0x81 && lead <= 0x9F)
        row = (lead - 0x81) * 2 + 0x21;
    else if (lead >= 0xE0 && lead <= 0xEF)
        row = (lead - 0xE0) * 2 + 0x5F;
    else
        return 0;
    int cell;
    if (trail >= 0x40 && trail <= 0x7E)
        cell = trail - 0x1F;
    else if (trail >= 0x80 && trail <= 0x9E)
        cell = trail - 0x20;
    else if (trail >= 0x9F && trail <= 0xFC) {
        ++row;
        cell = trail - 0x7E;
    } else
        return 0;
    return static_cast<quint16>((row << 8) | cell);
}

GlyphSource glyphSource(char32_t ch, DotFace face, bool bold)
{
    return FaceCache::instance().glyph(ch, face, bold).source;
}

void drawText(GlyphSurface &surface, const QString &text, int x, int y, DotFace face, bool bold)
{
    int pen = x;
    const int baseline = y + kBaselineRow;
    for (char32_t ch : text.toUcs4()) {
        if (pen >= GlyphSurface::kSize)
            break; // nothing further can land on the surface
        const Glyph &g = FaceCache::instance().glyph(ch, face, bold);
        for (int r = 0; r < g.rows; ++r)
            for (int col = 0; col < g.width; ++col)
                if (g.bits[static_cast<size_t>(r * g.width + col)])
                    surface.setInk(pen + g.left + col, baseline - g.top + r);
        pen += g.advance;
    }
}

} // namespace stopname
