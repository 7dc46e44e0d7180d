/*
 * Paints a ticket plugin's elements onto an image. The texts of all elements are expanded first,
 * into a list that runs parallel to the elements; then each element is drawn by the helper for its
 * type, in list order, so later ones cover earlier ones. One painter serves them all, so whatever
 * state a helper leaves behind is met by the next.
 */
#include "core/ticket/TicketDraw.h"

#include <QFontMetricsF>
#include <QPainter>

namespace ticket {
namespace {

// Without antialiasing the line keeps hard pixel edges, and the flat cap stops a wide line from
// running past its end points.
void drawLine(QPainter &painter, const LineElement &e)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(e.color, e.lineWidth, e.style, Qt::FlatCap));
    painter.drawLine(e.line);
}

void drawBox(QPainter &painter, const BoxElement &e)
{
    const QRect &r = e.rect;
    if (e.fill)
        painter.fillRect(r, *e.fill);
    const int t = e.lineWidth;
    if (t <= 0)
        return;
    // Opposite borders would meet or overlap, so the box becomes solid: a width of 10 with borders
    // of 5 leaves no inside.
    if (2 * t >= r.width() || 2 * t >= r.height()) {
        painter.fillRect(r, e.color);
        return;
    }
    // Borders lie inside the box, as whole pixels.
    painter.fillRect(QRect(r.x(), r.y(), r.width(), t), e.color);
    painter.fillRect(QRect(r.x(), r.y() + r.height() - t, r.width(), t), e.color);
    // The side borders leave out the corners already painted, so a translucent colour is not laid
    // on twice: height 20 and border 3 give sides of 14.
    painter.fillRect(QRect(r.x(), r.y() + t, t, r.height() - 2 * t), e.color);
    painter.fillRect(QRect(r.x() + r.width() - t, r.y() + t, t, r.height() - 2 * t), e.color);
}

void drawText(QPainter &painter, const TextElement &e, const QString &text)
{
    if (text.isEmpty())
        return;
    QFont font(faces::family(e.face));
    font.setPixelSize(e.pixelSize);
    font.setBold(e.bold);
    // Keeps the clip, font, pen and scaling of this text away from the elements that follow.
    painter.save();
    // Set before any scaling, so that the clip is the box in ticket pixels.
    painter.setClipRect(e.rect);
    painter.setFont(font);
    painter.setPen(e.color);
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
    if (e.shrink && advance > e.rect.width()) {
        // Squeezed sideways to the box's width, as ticket printers condense long names.
        painter.translate(e.rect.x(), 0);
        // Only the width is scaled: an advance of 200 in a box of 100 gives 0.5, and the 200-wide
        // rectangle below lands exactly on the box.
        painter.scale(e.rect.width() / advance, 1.0);
        const QRectF r(0, e.rect.y(), advance, e.rect.height());
        painter.drawText(r, Qt::TextSingleLine | Qt::AlignLeft | (e.align & Qt::AlignVertical_Mask), text);
    } else {
        painter.drawText(e.rect, Qt::TextSingleLine | e.align, text);
    }
    painter.restore();
}

// The background goes down first, so data that cannot be encoded or does not fit leaves a plain
// box with no bars.
void drawBarcode(QPainter &painter, const BarcodeElement &e, const QString &data)
{
    const QRect &r = e.rect;
    painter.fillRect(r, e.background);
    // Tested before toLatin1, which may replace characters outside Latin-1, so that altered data
    // would be encoded.
    for (const QChar c : data)
        if (c.unicode() < 0x20 || c.unicode() >= 0x7F)
            return;
    const BarcodeModules modules = encodeBarcode(e.symbology, data.toLatin1(), e.checkDigit);
    if (!modules.ok())
        return;
    const int count = static_cast<int>(modules.bars.size());
    const int total = count + 2 * kQuietModules;
    // The automatic module is the largest whole number of pixels that fits, quiet zones included:
    // 95 modules make 115 in all, and a box of 300 gives 2.
    const int module = e.module > 0 ? e.module : r.width() / total;
    if (module < 1 || total * module > r.width())
        return;
    // The spare width is split evenly: for that box (300 - 230) / 2 + 20 puts the first bar 55
    // pixels in.
    const int left = r.x() + (r.width() - total * module) / 2 + kQuietModules * module;
    for (int i = 0; i < count;) {
        if (!modules.bars[i]) {
            ++i;
            continue;
        }
        // Neighbouring dark modules are painted as one rectangle.
        int run = 1;
        while (i + run < count && modules.bars[i + run])
            ++run;
        painter.fillRect(QRect(left + i * module, r.y(), run * module, r.height()), e.color);
        i += run;
    }
}

} // namespace

// Gives one entry per element, empty for lines and boxes, so that an index fits both lists.
QStringList elementTexts(const TicketPlugin &plugin, const DrawValues &values)
{
    QStringList texts;
    texts.reserve(plugin.elements.size());
    qsizetype room = kMaxTicketChars;
    for (const Element &element : plugin.elements) {
        if (const auto *text = std::get_if<TextElement>(&element)) {
            // Text elements share one allowance for the whole ticket; barcode data does not draw
            // on it.
            texts << expand(text->text, values, plugin.companies, qMin(kMaxElementChars, room));
            room -= texts.last().size();
        } else if (const auto *barcode = std::get_if<BarcodeElement>(&element)) {
            bool cut = false;
            const QString data = expand(barcode->data, values, plugin.companies, kMaxElementChars, &cut);
            // Shortened data would encode a different value, so it is dropped, and the empty
            // string draws no bars.
            texts << (cut ? QString() : data);
        } else {
            texts << QString();
        }
    }
    return texts;
}

void drawTicket(const TicketPlugin &plugin, QImage &target, const DrawValues &values)
{
    if (target.isNull())
        return;
    // QPainter cannot paint on Indexed8, and mono images hold just two colours. The conversion
    // replaces the caller's image, and must come before the painter is opened on it.
    if (target.format() == QImage::Format_Indexed8 || target.format() == QImage::Format_Mono ||
        target.format() == QImage::Format_MonoLSB || target.format() == QImage::Format_Invalid)
        target = target.convertToFormat(QImage::Format_RGB32);

    QPainter painter(&target);
    // Covers the plugin's own size from the top-left corner; a larger image keeps its other
    // pixels.
    painter.fillRect(QRect(0, 0, plugin.info.width, plugin.info.height), plugin.background);
    const QStringList texts = elementTexts(plugin, values);
    for (qsizetype i = 0; i < plugin.elements.size(); ++i) {
        const Element &element = plugin.elements[i];
        if (const auto *line = std::get_if<LineElement>(&element))
            drawLine(painter, *line);
        else if (const auto *box = std::get_if<BoxElement>(&element))
            drawBox(painter, *box);
        else if (const auto *text = std::get_if<TextElement>(&element))
            drawText(painter, *text, texts[i]);
        else if (const auto *barcode = std::get_if<BarcodeElement>(&element))
            drawBarcode(painter, *barcode, texts[i]);
    }
}

} // namespace ticket
