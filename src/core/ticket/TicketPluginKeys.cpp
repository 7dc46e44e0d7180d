/*
 * Holds one constant table per section kind, listing each key with its value kind, range, repeat
 * count and whether it must appear. specsOf picks a table by kind and hands out a reference, so
 * callers share the tables and copy nothing. The place macro puts the same four geometry keys at
 * the head of box, text and barcode, which differ there only in their smallest width and height.
 */
#include "core/ticket/TicketPluginKeys.h"

namespace ticket::keys {

// Keys every element with a place carries.
#define KESTROVA_PLACE(minW, minH)                                                                                     \
    {u"x", Kind::Int, 0, kMaxTicketWidth, true}, {u"y", Kind::Int, 0, kMaxTicketHeight, true},                         \
        {u"width", Kind::Int, minW, kMaxTicketWidth, true},                                                            \
    {                                                                                                                  \
        u"height", Kind::Int, minH, kMaxTicketHeight, true                                                             \
    }

// The tables are function statics: the first call builds all six, whichever kind it asks for, and
// later calls only select. Entries are positional, so their values must follow the order of the
// KeySpec fields, and a new field in the middle would shift every longer entry.
const QList<KeySpec> &specsOf(SectionKind kind)
{
    // A format of 1 is the one value accepted, since both ends of its range are 1. The last number
    // of comment and company is the repeat count, which lets these keys appear on several lines.
    static const QList<KeySpec> plugin = {
        {u"format", Kind::Int, 1, 1, true},
        {u"width", Kind::Int, kMinTicketWidth, kMaxTicketWidth, true},
        {u"height", Kind::Int, kMinTicketHeight, kMaxTicketHeight, true},
        {u"background", Kind::Color},
        {u"comment", Kind::Text, 0, kMaxTextChars, false, kMaxCommentLines},
        {u"company", Kind::Text, 1, 40, false, kMaxCompanies},
    };
    static const QList<KeySpec> print = {
        {u"date", Kind::Int, kI32Min, kI32Max, true},
        {u"time", Kind::Int, kI32Min, kI32Max, true},
        {u"route", Kind::Int, kI32Min, kI32Max, true},
        {u"stop-name", Kind::Int, kI32Min, kI32Max, true},
        {u"barcode", Kind::Int, kI32Min, kI32Max, true},
        {u"barcodes", Kind::Int, 0, kMaxBarcodes},
        {u"barcode-route-method", Kind::Int, kI32Min, kI32Max},
        {u"max-route", Kind::Int, 0, kI32Max},
        {u"stop-first", Kind::Int, 0, 32767},
        {u"stop-last", Kind::Int, 0, 32767},
        {u"company-switch", Kind::Int, kI32Min, kI32Max, true},
    };
    // Each end point has its own range, so x1 may be larger than x2 and a line may run in any
    // direction. For style, the zeros, false and 1 only fill the positions before the word list.
    static const QList<KeySpec> line = {
        {u"x1", Kind::Int, 0, kMaxTicketWidth, true},
        {u"y1", Kind::Int, 0, kMaxTicketHeight, true},
        {u"x2", Kind::Int, 0, kMaxTicketWidth, true},
        {u"y2", Kind::Int, 0, kMaxTicketHeight, true},
        {u"color", Kind::Color},
        {u"line-width", Kind::Int, 1, 20},
        {u"style", Kind::Word, 0, 0, false, 1, u"solid dash dot"},
    };
    // The outline may have width 0 here, while a line needs at least 1.
    static const QList<KeySpec> box = {
        KESTROVA_PLACE(1, 1),
        {u"color", Kind::Color},
        {u"line-width", Kind::Int, 0, 20},
        {u"fill", Kind::ColorOrNone},
    };
    static const QList<KeySpec> text = {
        KESTROVA_PLACE(1, 1),
        {u"text", Kind::Text, 0, kMaxTextChars, true},
        {u"size", Kind::Int, 6, 200, true},
        {u"face", Kind::Word, 0, 0, false, 1, u"gothic mincho pgothic seirinum degit-a degit-b degit-c"},
        {u"weight", Kind::Word, 0, 0, false, 1, u"normal bold"},
        {u"align", Kind::Word, 0, 0, false, 1, u"left center right"},
        {u"valign", Kind::Word, 0, 0, false, 1, u"top middle bottom"},
        {u"color", Kind::Color},
        {u"fit", Kind::Word, 0, 0, false, 1, u"clip shrink"},
    };
    static const QList<KeySpec> barcode = {
        KESTROVA_PLACE(1, 8),
        {u"symbology", Kind::Word, 0, 0, true, 1, u"nw7 codabar code39 code128 itf"},
        {u"data", Kind::Text, 1, kMaxTextChars, true},
        {u"color", Kind::Color},
        {u"background", Kind::Color},
        {u"module", Kind::Int, 1, 8},
        {u"check-digit", Kind::Bool},
    };
    // With no default label, a compiler can warn when a new SectionKind has no case.
    switch (kind) {
    case SectionKind::Plugin:
        return plugin;
    case SectionKind::Print:
        return print;
    case SectionKind::Line:
        return line;
    case SectionKind::Box:
        return box;
    case SectionKind::Text:
        return text;
    case SectionKind::Barcode:
        return barcode;
    }
    // Reached only when kind holds a value outside the enumerators, such as a cast integer; a
    // reference must still be returned.
    return plugin;
}
#undef KESTROVA_PLACE

} // namespace ticket::keys
