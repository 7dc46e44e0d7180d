/*
 * Checks ticket data against the character rules of its symbology, has zint encode it, and unpacks
 * the resulting row into one bool per module. Failure travels as text through each stage: an empty
 * string means success, and a result that carries an error has no bars. The zint symbol lives only
 * within one encoding call, and nothing is kept between calls.
 */
#include "core/ticket/Barcode.h"

#include <zint.h>

#include <memory>

namespace ticket {
namespace {

// Lets the unique_ptr in encodeBarcode free the symbol on every way out, the error returns
// included.
struct SymbolDeleter
{
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

// Longest data handed to zint; every symbology here has a lower limit of its own.
constexpr int kMaxData = 256;

// The view over the literal ends before its terminating zero, so a NUL byte is not taken for a
// member of the set.
bool isNw7Body(char c)
{
    return (c >= '0' && c <= '9') || QByteArrayView("-$:/.+").contains(c);
}
bool isNw7Guard(char c)
{
    return c >= 'A' && c <= 'D';
}
bool isCode39(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || QByteArrayView(" -.$/+%").contains(c);
}

// Printable ASCII is shown quoted, other bytes in hexadecimal, so a newline reads as byte 0x0a.
// The unsigned cast keeps bytes from 0x80 up from turning negative where char is signed.
QString describe(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F)
        return QStringLiteral("'%1'").arg(QLatin1Char(c));
    return QStringLiteral("byte 0x%1").arg(u, 2, 16, QLatin1Char('0'));
}

} // namespace

std::optional<Symbology> symbologyFromName(const QString &name)
{
    if (name == u"nw7" || name == u"codabar")
        return Symbology::Nw7;
    if (name == u"code39")
        return Symbology::Code39;
    if (name == u"code128")
        return Symbology::Code128;
    if (name == u"itf")
        return Symbology::Itf;
    return std::nullopt;
}

QString symbologyName(Symbology symbology)
{
    switch (symbology) {
    case Symbology::Nw7:
        return QStringLiteral("nw7");
    case Symbology::Code39:
        return QStringLiteral("code39");
    case Symbology::Code128:
        return QStringLiteral("code128");
    case Symbology::Itf:
        return QStringLiteral("itf");
    }
    return QString();
}

// Code 128 is left out because its check character is a fixed part of the symbol, not a choice.
bool symbologyHasOptionalCheck(Symbology symbology)
{
    return symbology != Symbology::Code128;
}

// Reports the first problem found, scanning from the left. The limits on size count bytes.
QString barcodeCharacterProblem(Symbology symbology, const QByteArray &data)
{
    if (data.isEmpty())
        return QStringLiteral("barcode data is empty");
    if (data.size() > kMaxData)
        return QStringLiteral("barcode data is longer than %1 characters").arg(kMaxData);
    const QString name = symbologyName(symbology);
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char c = data[i];
        bool good = false;
        switch (symbology) {
        case Symbology::Nw7:
            // Guards are accepted only at the two ends: in A1B2C the inner B is refused as a body
            // character.
            good = (i == 0 || i == data.size() - 1) ? isNw7Guard(c) : isNw7Body(c);
            if (!good && (i == 0 || i == data.size() - 1))
                return QStringLiteral("%1 data must %2 with a start/stop letter A-D, not %3")
                    .arg(name, i == 0 ? QStringLiteral("start") : QStringLiteral("end"), describe(c));
            break;
        case Symbology::Code39:
            good = isCode39(c);
            break;
        case Symbology::Code128:
            // Bytes from 0x80 up fail whether char is signed (negative) or unsigned (above 0x7E).
            good = c >= 0x20 && c < 0x7F;
            break;
        case Symbology::Itf:
            good = c >= '0' && c <= '9';
            break;
        }
        if (!good)
            return QStringLiteral("%1 cannot encode %2").arg(name, describe(c));
    }
    // The loop lets a lone A through, as it is first and last at once, and also AB, which has no
    // body; the length test catches both.
    if (symbology == Symbology::Nw7 && data.size() < 3)
        return QStringLiteral("nw7 data needs a start letter, at least one character and a stop letter");
    return QString();
}

// Stops at the first stage that fails and returns its reason; the bars are filled in only after
// zint has succeeded.
BarcodeModules encodeBarcode(Symbology symbology, const QByteArray &data, bool checkDigit)
{
    BarcodeModules out;
    out.error = barcodeCharacterProblem(symbology, data);
    if (!out.ok())
        return out;

    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        out.error = QStringLiteral("the barcode library (libzint) cannot be opened, or is out of memory");
        return out;
    }
    switch (symbology) {
    case Symbology::Nw7:
        symbol->symbology = BARCODE_CODABAR;
        break;
    case Symbology::Code39:
        symbol->symbology = BARCODE_CODE39;
        break;
    case Symbology::Code128:
        symbol->symbology = BARCODE_CODE128;
        break;
    case Symbology::Itf:
        symbol->symbology = BARCODE_C25INTER;
        break;
    }
    symbol->show_hrt = 0;
    // The bytes go to zint as they are, without being read as UTF-8.
    symbol->input_mode = DATA_MODE;
    // An option_2 of 1 asks zint to add the check character; otherwise the field keeps its
    // default.
    if (checkDigit && symbologyHasOptionalCheck(symbology))
        symbol->option_2 = 1;

    const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                                   static_cast<int>(data.size()));
    // Codes below ZINT_ERROR are warnings, with which zint still delivers a symbol.
    if (rc >= ZINT_ERROR) {
        out.error = QStringLiteral("%1 cannot encode \"%2\": %3")
                        .arg(symbologyName(symbology), QString::fromLatin1(data), QString::fromLatin1(symbol->errtxt));
        return out;
    }
    // A linear symbol is one row; zint keeps the modules bit-packed, eight to a byte.
    const int width = symbol->width;
    // The upper bound is the number of bits in one row of encoded_data, so the loop below cannot
    // read past that row.
    if (symbol->rows < 1 || width < 1 || width > 8 * static_cast<int>(sizeof symbol->encoded_data[0])) {
        out.error = QStringLiteral("%1 gave no usable symbol").arg(symbologyName(symbology));
        return out;
    }
    out.bars.reserve(width);
    // The lowest bit of each byte comes first: module 11 is bit 3 of byte 1.
    for (int x = 0; x < width; ++x)
        out.bars.append(((symbol->encoded_data[0][x >> 3] >> (x & 7)) & 1) != 0);
    // zint ends some symbologies with an inter-character gap; the quiet zone is added by the drawing.
    while (!out.bars.isEmpty() && !out.bars.last())
        out.bars.removeLast();
    // With both ends trimmed, the pattern starts and ends with a dark module, so the quiet zones
    // added in drawing are measured from real bars.
    while (!out.bars.isEmpty() && !out.bars.first())
        out.bars.removeFirst();
    // A row of light modules only has been trimmed away entirely by now.
    if (out.bars.isEmpty())
        out.error = QStringLiteral("%1 gave no bars").arg(symbologyName(symbology));
    return out;
}

} // namespace ticket
