#pragma once

#include "core/platform/FaceTable.h"
#include "core/ticket/Barcode.h"
#include "core/ticket/PluginInfo.h"
#include "core/ticket/TicketTemplate.h"

#include <QByteArray>
#include <QColor>
#include <QLine>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>

// A ticket plugin ("*.4SP"): a declarative UTF-8 text file that says what the
// ticket can print and how it is laid out. Nothing in it runs; this reader
// checks it strictly and the ticket drawing paints it.
namespace ticket {

// Bounds of a plugin file.
constexpr qint64 kMaxFileBytes = 64 * 1024;
constexpr int kMaxLineBytes = 1024;
constexpr int kMaxElements = 200;
constexpr int kMaxBarcodes = 4;
constexpr int kMaxCompanies = 16;
constexpr int kMaxCommentLines = 100;
constexpr int kMaxErrors = 50;
constexpr int kMinTicketWidth = 16, kMaxTicketWidth = 800;
constexpr int kMinTicketHeight = 16, kMaxTicketHeight = 600;

struct LineElement
{
    QLine line;
    QColor color;
    int lineWidth = 1;
    Qt::PenStyle style = Qt::SolidLine;
};

struct BoxElement
{
    QRect rect;
    QColor color;
    int lineWidth = 1; // 0 draws no border
    std::optional<QColor> fill;
};

struct TextElement
{
    QRect rect;
    Template text;
    faces::Face face = faces::Face::Gothic;
    int pixelSize = 12;
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    QColor color;
    bool shrink = false; // squeeze a too-wide text sideways to fit its box
};

struct BarcodeElement
{
    QRect rect;
    Symbology symbology = Symbology::Nw7;
    Template data;
    QColor color;
    QColor background;
    int module = 0; // pixels per module; 0 = the widest that fits
    bool checkDigit = false;
};

using Element = std::variant<LineElement, BoxElement, TextElement, BarcodeElement>;

struct TicketPlugin
{
    PluginInfo info;
    QColor background;
    QStringList comment;     // lines of the comment
    QStringList companies;   // names offered when company switching is supported
    QList<Element> elements; // drawn in file order
};

struct PluginLoad
{
    std::shared_ptr<const TicketPlugin> plugin; // null when the file is no usable plugin
    QStringList errors;                         // "file:line: what is wrong"
    bool ok() const { return plugin != nullptr; }
};

// Reads a plugin from its bytes; fileName only names it in the errors.
PluginLoad parseTicketPlugin(const QByteArray &bytes, const QString &fileName);

// Reads a plugin file. A plugin is read once per path, size and modification
// time: the ticket is drawn at every stop display.
PluginLoad loadTicketPlugin(const QString &path);
void clearTicketPluginCache();

} // namespace ticket
