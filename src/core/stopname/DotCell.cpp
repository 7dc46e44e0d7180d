#include "core/stopname/DotCell.h"

#include "core/platform/ShiftJis.h"

namespace stopname {
namespace {

// Punctuation and brackets written horizontally, which a vertical column
// shows mirrored about the diagonal (the arrow points down, the brackets arch).
constexpr const char16_t *kTransposed[] = {
    u"（", u"）", u"『", u"』", u"〔", u"〕", u"「", u"」", u"［", u"］", u"＜", u"＞", u"｛",
    u"｝", u"〈", u"〉", u"《", u"》", u"【", u"】", u"～", u"＝", u"→",  u"←",  u"⇒",  u"⇔",
};

bool equals(const QString &text, const char16_t *literal)
{
    return text == QStringView(literal);
}

// A glyph as the face draws it, at the surface's top-left corner.
GlyphSurface faceGlyph(const QString &text, DotFace face, bool bold)
{
    GlyphSurface surface;
    drawText(surface, text, 0, 0, face, bold);
    return surface;
}
GlyphSurface faceGlyph(const char16_t *text, DotFace face, bool bold)
{
    return faceGlyph(QString::fromUtf16(text), face, bold);
}

} // namespace

qint32 characterCode(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const qsizetype len = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    QByteArray bytes = sjis::fromUnicode(text.left(len));
    if (bytes.isEmpty())
        bytes = "?";
    const auto lead = static_cast<quint8>(bytes[0]);
    if (bytes.size() == 1)
        return lead;
    const auto trail = static_cast<quint8>(bytes[1]);
    return lead * 256 + trail - 65536;
}

DotFace faceFor(qint16 fontMode, qint32 v)
{
    switch (fontMode) {
    case 1:
        return DotFace::Mincho;
    case 2:
        return v >= kFirstKanji ? DotFace::Gothic : DotFace::Mincho;
    case 3:
        return v >= kFirstKanji ? DotFace::Mincho : DotFace::Gothic;
    case 4:
        return v >= kFirstFullWidthAlnum && v <= kLastFullWidthAlnum ? DotFace::Gothic : DotFace::Mincho;
    default: // 0, and -1 when no rule was chosen
        return DotFace::Gothic;
    }
}

CellPlan planCell(const QString &text, qint16 fontMode, bool bold)
{
    CellPlan p;
    p.drawn = text;
    if (equals(text, u"ー")) {
        p.drawn = QString::fromUtf16(u"丨"); // the long vowel mark stands upright
    } else if (equals(text, u"申") || equals(text, u"山")) {
        // Gothic faces may draw these two a dot left of the column's axis,
        // which 中 marks: their cells are then moved back onto it. A face that
        // centres them (Shinonome) keeps them where they are, lined up with 中.
        if (fontMode == 0 || fontMode == 2)
            p.dx = shiftOntoAxis(faceGlyph(text, DotFace::Gothic, bold), faceGlyph(u"中", DotFace::Gothic, bold));
    } else if (equals(text, u"。") || equals(text, u"、")) {
        p.dx = 10; // from the lower left of the box to the upper right
        p.dy = -10;
    } else {
        for (const char16_t *t : kTransposed)
            if (equals(text, t)) {
                p.transposed = true;
                break;
            }
    }
    return p;
}

int axisColumn(const GlyphSurface &glyph)
{
    int axis = -1;
    int most = 0;
    for (int gx = 0; gx < GlyphSurface::kSize; ++gx) {
        int ink = 0;
        for (int gy = 0; gy < GlyphSurface::kSize; ++gy)
            ink += glyph.ink(gx, gy) ? 1 : 0;
        if (ink > most) {
            most = ink;
            axis = gx;
        }
    }
    return axis;
}

int shiftOntoAxis(const GlyphSurface &glyph, const GlyphSurface &reference)
{
    const int axis = axisColumn(glyph);
    const int wanted = axisColumn(reference);
    return axis >= 0 && wanted >= 0 && axis + 1 == wanted ? 1 : 0;
}

GlyphSurface renderCell(const QString &text, qint16 fontMode, bool bold)
{
    GlyphSurface surface;
    if (text.isEmpty())
        return surface;
    const CellPlan plan = planCell(text, fontMode, bold);
    drawText(surface, plan.drawn, plan.dx, plan.dy, faceFor(fontMode, characterCode(plan.drawn)), bold);
    return surface;
}

void plotCell(QImage &strip, int x, int y, const GlyphSurface &surface, bool transposed, QRgb color)
{
    for (int gy = 0; gy < GlyphSurface::kSize; ++gy)
        for (int gx = 0; gx < GlyphSurface::kSize; ++gx) {
            if (!surface.ink(gx, gy))
                continue;
            const qint64 px = qint64(x) + 2 * (transposed ? gy : gx);
            const qint64 py = qint64(y) + 2 * (transposed ? gx : gy);
            if (px >= 0 && py >= 0 && px < strip.width() && py < strip.height())
                strip.setPixel(static_cast<int>(px), static_cast<int>(py), color);
        }
}

void drawGlyphCell(QImage &strip, int x, int y, const QString &text, qint16 fontMode, bool bold, QRgb color)
{
    if (text.isEmpty())
        return;
    const CellPlan plan = planCell(text, fontMode, bold);
    GlyphSurface surface;
    drawText(surface, plan.drawn, plan.dx, plan.dy, faceFor(fontMode, characterCode(plan.drawn)), bold);
    plotCell(strip, x, y, surface, plan.transposed, color);
}

} // namespace stopname
