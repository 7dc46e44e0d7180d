#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One-dimensional barcodes of the ticket plugins, encoded with the zint
// library. Only the bar pattern comes from zint; the ticket drawing paints it.
namespace ticket {

enum class Symbology {
    Nw7,     // NW-7 (Codabar): 0-9 - $ : / . +, between start and stop letters A-D
    Code39,  // Code 39: 0-9 A-Z space - . $ / + %
    Code128, // Code 128: printable ASCII
    Itf,     // Interleaved 2 of 5: digits (an odd count gets a leading 0)
};

// "nw7" and "codabar", "code39", "code128", "itf"; nullopt for anything else.
std::optional<Symbology> symbologyFromName(const QString &name);
QString symbologyName(Symbology symbology);
// Whether the symbology can carry an added check character.
bool symbologyHasOptionalCheck(Symbology symbology);

// Light modules kept clear on each side of the bars.
constexpr int kQuietModules = 10;

// Why the symbology cannot carry data, judged by its character rules ("" when
// it can). Used before zint is asked, for messages that name the character.
QString barcodeCharacterProblem(Symbology symbology, const QByteArray &data);

struct BarcodeModules
{
    QList<bool> bars; // one entry per module, true = dark; no quiet zones
    QString error;    // why it could not be encoded ("" on success)
    bool ok() const { return error.isEmpty(); }
};

// Encodes data; the modules of the single row, or the reason for failing.
BarcodeModules encodeBarcode(Symbology symbology, const QByteArray &data, bool checkDigit);

} // namespace ticket
