#pragma once

#include <QFont>
#include <QString>

#include <functional>

// The one table that maps the font faces the program names onto faces
// installed on a Linux desktop. Every window and control asks here.
namespace faces {

enum class Face {
    Gothic,          // "ＭＳ ゴシック": Japanese fixed-pitch Gothic (IPAGothic)
    Mincho,          // "ＭＳ 明朝": Japanese fixed-pitch Mincho (IPAMincho)
    PGothic,         // "ＭＳ Ｐゴシック": Japanese proportional Gothic (IPAPGothic)
    SegmentFontA,    // seven-segment face of style 0 (DSEG7 Classic)
    SegmentFontB,    // seven-segment face of style 1 (DSEG7 Modern)
    SegmentFontC,    // seven-segment face of style 2 (DSEG7 Classic Mini)
    TicketNumberFont // ticket-number face: a bold, legible Gothic
};

// The start-up's font work, on a thread of its own so that it overlaps the
// rest of the start-up. startLoadingInBackground(), first thing in main,
// loads fontconfig's configuration and font cache (several milliseconds)
// while the application connects to the display, and finds the family of
// every face. fillFontDatabaseInBackground(), once the QGuiApplication is
// made, lets the thread fill Qt's font database next (several milliseconds
// more), while the windows are built. Whatever asks for a family or a font
// meanwhile waits for what it needs. waitLoaded() ends the thread (a database
// not yet filled fills itself when first used); call it before the
// application is destroyed. Each is harmless when repeated or never started.
// afterwards, when given, is a short task the thread runs once the database is
// filled; it is not run when the thread has ended first or is never started.
void startLoadingInBackground();
void fillFontDatabaseInBackground(std::function<void()> afterwards = {});
void waitLoaded();

// Maps the names used in the program's designs ("ＭＳ ゴシック", "ＭＳ 明朝",
// "ＭＳ Ｐゴシック", "DegitFontA" …) onto a Face; unknown names give Gothic.
Face fromName(const QString &name);

// The installed family that stands for the face: the first of its families
// that is installed. The start-up's font thread finds it in fontconfig's list
// of fonts; otherwise Qt's font database answers, or fontconfig without a GUI
// application.
QString family(Face face);

// The face's outline font file (for FreeType), or "" when none is installed.
QString outlineFile(Face face);

// A QFont of the face at a size in points, converted at 96 dpi to a pixel
// size so that layouts in pixels hold on any screen.
QFont font(Face face, qreal pointSize, bool bold = false);

// Pixel size of a point size at 96 dpi, rounded to the nearest pixel.
int pixelsForPoints(qreal pointSize);

// The seven-segment faces are drawn at a fixed pitch: the digit cells have
// four size rows (0 to 3) whose digit positions are 13, 17, 19 and 11 px wide.
// This gives, per face and size row, the pixel size at which the face's "8",
// "-" and "!" (all segments off) advance by exactly that width, so that a
// glyph fills its position as the designed faces did. Rows outside 0..3 use row 0.
int segmentPixelSize(Face face, int sizeRow);
// A QFont of a seven-segment face (SegmentFontA/B/C) at the size row's pixel size.
QFont segmentFont(Face face, int sizeRow, bool bold);

// The 16-dot bitmap faces of the stop-name display (Shinonome, PCF files
// opened with FreeType directly, since fontconfig hides bitmap fonts).
struct DotFaceFiles
{
    QString kanji;   // JIS X 0208 16 × 16 face (charmap FT_ENCODING_NONE, raw JIS codes)
    QString latin;   // 8 × 16 ISO 8859-1 half-width face
    QString kana;    // 8 × 16 JIS X 0201 half-width face (katakana at 0xA1..0xDF)
    QString outline; // the IPA outline face of the same style, for what the bitmaps lack
};
DotFaceFiles dotFaceFiles(bool mincho, bool bold);

} // namespace faces
