#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// The 16 × 16-dot faces of the stop-name display: the Shinonome bitmap faces
// read with FreeType (kanji face for double-byte codes, the 8 × 16 faces for
// single bytes), and the IPA outline face of the same style, rendered
// monochrome at 16 pixels per em, for every character the bitmaps lack.
namespace stopname {

enum class DotFace { Gothic, Mincho };

// The hidden 16 × 16 glyph surface: every pixel is ink or background.
class GlyphSurface
{
public:
    static constexpr int kSize = 16;

    void clear() { m_rows.fill(0); }
    bool ink(int gx, int gy) const
    {
        return gx >= 0 && gx < kSize && gy >= 0 && gy < kSize && ((m_rows[gy] >> gx) & 1u) != 0;
    }
    // Ink outside the surface is lost.
    void setInk(int gx, int gy)
    {
        if (gx >= 0 && gx < kSize && gy >= 0 && gy < kSize)
            m_rows[gy] = static_cast<quint16>(m_rows[gy] | (1u << gx));
    }
    bool isEmpty() const
    {
        for (quint16 r : m_rows)
            if (r)
                return false;
        return true;
    }
    int inkCount() const;
    bool operator==(const GlyphSurface &other) const = default;

    // Rows of '#' and '.', for test messages.
    QString toText() const;

private:
    std::array<quint16, kSize> m_rows{};
};

// The baseline row of a character cell: the Shinonome cells have their
// baseline there, and the outline face is placed to match.
constexpr int kBaselineRow = 14;

// Draws text on the surface without painting a background, the top-left
// corner of its first character's cell at (x, y): characters side by side,
// full-width ones 16 dots wide and half-width ones 8. A character that no face
// holds lights nothing and still takes its place.
void drawText(GlyphSurface &surface, const QString &text, int x, int y, DotFace face, bool bold);

// Where a character's dots come from (for tests and diagnostics).
enum class GlyphSource { DotFace, Outline, None };
GlyphSource glyphSource(char32_t ch, DotFace face, bool bold);

// The JIS X 0208 code (row and cell, each 0x21..0x7E) of a double-byte
// Shift-JIS code, derived arithmetically; 0 when the bytes lie outside the
// JIS X 0208 rows (user-defined and IBM extension areas, bad bytes).
quint16 jisFromShiftJis(quint8 lead, quint8 trail);

} // namespace stopname
