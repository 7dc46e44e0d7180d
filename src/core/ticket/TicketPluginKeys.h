#pragma once

#include "core/ticket/TicketPlugin.h"

#include <QList>

#include <limits>

// The sections of a ticket plugin file and the keys each one takes, with the
// kind and range of their values: the one table the reader checks against.
namespace ticket::keys {

enum class Kind { Int, Color, ColorOrNone, Bool, Word, Text };
enum class SectionKind { Plugin, Print, Line, Box, Text, Barcode };

struct KeySpec
{
    const char16_t *name;
    Kind kind;
    qint64 min = 0;
    qint64 max = 0; // for Text: the longest text in characters
    bool required = false;
    int repeat = 1;                  // how often the key may appear
    const char16_t *words = nullptr; // for Word: the allowed words, space-separated
};

constexpr qint64 kI32Min = std::numeric_limits<qint32>::min();
constexpr qint64 kI32Max = std::numeric_limits<qint32>::max();
constexpr int kMaxTextChars = 200;

const QList<KeySpec> &specsOf(SectionKind kind);

} // namespace ticket::keys
