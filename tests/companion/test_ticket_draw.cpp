// Drawing a ticket: the stop name shows where the plugin places it, and the
// barcodes decode, read by an independent reader (zbarimg), to the values drawn.
#include "PluginTestSupport.h"

#include "core/ticket/TicketDraw.h"
#include "core/ticket/TicketPlugin.h"
#include "core/ticket/TicketPluginCalls.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace plugintest;

namespace {

// Grey runs from 0 to 255, so a smoothed edge pixel counts as ink only when it is nearer to black
// than to white.
bool dark(QRgb p)
{
    return qGray(p) < 128;
}

// The stop name's text box of a plugin.
QRect stopBox(const QString &path)
{
    // Picks the first text element whose template is a single piece, the stop name. A box that
    // mixes the name with other words does not match. An unloadable plugin or one without such a
    // box gives an empty rectangle, which a caller has to check before measuring in it.
    const ticket::PluginLoad load = ticket::loadTicketPlugin(path);
    if (!load.ok())
        return {};
    for (const ticket::Element &e : load.plugin->elements)
        if (const auto *t = std::get_if<ticket::TextElement>(&e))
            if (t->text.size() == 1 && t->text.first().field == ticket::Field::StopName)
                return t->rect;
    return {};
}

// The start values let the first dark pixel win both comparisons. Without ink they stay as they
// are, with right below left, so the edges mean something only when count is above zero.
struct Ink
{
    int count = 0;
    int left = INT_MAX, right = -1;
};

// The rectangle must lie inside the picture, because pixel() has no valid answer outside it.
// QRect's right() and bottom() are the last column and row that belong to it, hence the <= in both
// loops.
Ink inkIn(const QImage &img, const QRect &r)
{
    Ink ink;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (dark(img.pixel(x, y))) {
                ++ink.count;
                ink.left = qMin(ink.left, x);
                ink.right = qMax(ink.right, x);
            }
    return ink;
}

// Loads the plugin only to make the picture as large as the ticket, then draws through the call
// that takes a path. If loading fails, a 220 by 93 picture is used. The time is fixed and the
// other values have defaults, so two drawings differ just by what a test passes. Company -1 prints
// no company name.
QImage draw(const QString &path, const QString &stop, const QString &date = QStringLiteral("04-01-2026"),
            qint32 route = 12, qint16 ticketNo = 5, qint16 row = 3, qint16 company = -1)
{
    const ticket::PluginLoad load = ticket::loadTicketPlugin(path);
    QImage img(load.ok() ? load.plugin->info.width : 220, load.ok() ? load.plugin->info.height : 93,
               QImage::Format_RGB32);
    // A new QImage has undefined pixels. White makes everything the ticket leaves untouched count
    // as no ink.
    img.fill(Qt::white);
    drawTicket(path, img, stop, date, QStringLiteral("09:30:00"), route, ticketNo, row, company);
    return img;
}

// What zbarimg reads from the picture, one symbol per entry.
QStringList decode(const QImage &img)
{
    // A missing reader is reported as a failure, not skipped, so the barcode test cannot pass
    // without having read a barcode.
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbar.isEmpty()) {
        ADD_FAILURE() << "zbarimg (Debian zbar-tools) is not installed; scripts/setup installs it";
        return {};
    }
    // The folder and the picture in it vanish when this function returns, so zbarimg has to be
    // finished by then.
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("ticket.png"));
    if (!img.save(png)) {
        ADD_FAILURE() << "cannot save " << png.toStdString();
        return {};
    }
    QProcess p;
    // NW-7 is known to zbar as Codabar and is switched on by name here. With --raw the output is
    // just the data, without the symbology in front, so a line can be compared directly.
    p.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Scodabar.enable"), png});
    if (!p.waitForFinished(20000)) {
        p.kill();
        ADD_FAILURE() << "zbarimg did not finish";
        return {};
    }
    // The order in which symbols are found is not part of the test, so the lines are sorted.
    // Expected lists must be written in sorted order too, as A... before C... below.
    QStringList out = QString::fromLatin1(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    out.sort();
    return out;
}

} // namespace

TEST(TicketDraw, StopNameShowsInItsBoxAndNowhereElse)
{
    const QString path = sharedPlugin(QStringLiteral("standard.4SP"));
    const QRect box = stopBox(path);
    ASSERT_FALSE(box.isEmpty());
    // The two drawings differ only in the stop name. The blank one shows that nothing else prints
    // in the box, so all ink found there later belongs to the name.
    const QImage blank = draw(path, QString());
    const QImage named = draw(path, QStringLiteral("市役所前"));
    ASSERT_EQ(named.size(), QSize(220, 93));

    EXPECT_EQ(inkIn(blank, box).count, 0) << "no name, no ink in the stop name's box";
    const Ink ink = inkIn(named, box);
    EXPECT_GT(ink.count, 60) << "four characters of 18 pixels leave ink";
    // Centred: the ink's middle lies at the box's middle.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, box.center().x(), 3.0);
    // Outside the stop name's box both drawings are the same.
    for (int y = 0; y < named.height(); ++y)
        for (int x = 0; x < named.width(); ++x)
            if (!box.contains(x, y)) {
                // ASSERT ends the test at the first differing pixel. EXPECT could report up to 220
                // * 93 = 20460 of them.
                ASSERT_EQ(named.pixel(x, y), blank.pixel(x, y)) << x << "," << y;
            }
    // Another name draws other pixels.
    EXPECT_NE(draw(path, QStringLiteral("中央橋")).copy(box), named.copy(box));
}

TEST(TicketDraw, LongStopNameIsSqueezedIntoItsBox)
{
    const QString path = sharedPlugin(QStringLiteral("standard.4SP"));
    const QRect box = stopBox(path);
    // A name too wide for the box and one of a single character are drawn with the same plugin, to
    // show that the width is reduced when needed and not stretched otherwise.
    const Ink longName = inkIn(draw(path, QStringLiteral("ケストロヴァ中央バスターミナル東口")), box);
    // Seventeen characters of 18 pixels would need 306 pixels; squeezed, they fill the box's width.
    EXPECT_LE(longName.left, box.left() + 4);
    // Ink near both edges rules out a name that was shrunk too far. The 4 pixels leave room for
    // the blank margin within a character.
    EXPECT_GE(longName.right, box.right() - 4);
    const Ink shortName = inkIn(draw(path, QStringLiteral("駅")), box);
    // One 18 pixel character stays below 24 pixels, so a short name is not widened to fill the
    // box.
    EXPECT_LT(shortName.right - shortName.left, 24);
}

TEST(TicketDraw, FrameAndRulesAreWholePixels)
{
    // The probes depend on the 220 by 93 size of this ticket: columns 218 and 219 are the right
    // side of the frame and row 92 is its last row.
    const QImage img = draw(sharedPlugin(QStringLiteral("standard.4SP")), QStringLiteral("駅前"));
    // The frame is two pixels wide on every side; the rule under the heading is one pixel.
    for (const QPoint p :
         {QPoint(0, 40), QPoint(1, 40), QPoint(218, 40), QPoint(219, 40), QPoint(110, 0), QPoint(110, 92)})
        EXPECT_TRUE(dark(img.pixel(p))) << p.x() << "," << p.y();
    // Column 2 is the first one inside the frame. With columns 0 and 1 dark, this pins the left
    // side at exactly two pixels.
    EXPECT_FALSE(dark(img.pixel(2, 40)));
    EXPECT_TRUE(dark(img.pixel(150, 21)));
    // Light rows above and below row 21 show that the rule is not smeared over two rows, as a line
    // drawn between pixels would be.
    EXPECT_FALSE(dark(img.pixel(150, 20)));
    EXPECT_FALSE(dark(img.pixel(150, 22)));
}

TEST(TicketDraw, BarcodesDecodeToTheDrawnValues)
{
    const QString path = sharedPlugin(QStringLiteral("barcode-company.4SP"));
    struct Case
    {
        QString date;
        qint32 route;
        qint16 ticketNo, row, company;
        // What decode() must return, sorted.
        QStringList want;
    };
    // In the first case route 12 becomes 0012 and ticket 5 becomes 005, giving A0012005B. The
    // second code takes month and day 0401, row 3 as 03 and company index 1 as number 2, giving
    // C0401032D. In the last case company -1 becomes the digit 0 after row 42.
    const Case cases[] = {
        {QStringLiteral("04-01-2026"), 12, 5, 3, 1, {QStringLiteral("A0012005B"), QStringLiteral("C0401032D")}},
        // the fixed date form of the options dialog gives the same date digits
        {QStringLiteral("2026/04/01"), 12, 5, 3, 1, {QStringLiteral("A0012005B"), QStringLiteral("C0401032D")}},
        {QStringLiteral("12-31-2027"), 9999, 150, 42, -1, {QStringLiteral("A9999150B"), QStringLiteral("C1231420D")}},
    };
    for (const Case &c : cases) {
        const QImage img = draw(path, QStringLiteral("市役所前"), c.date, c.route, c.ticketNo, c.row, c.company);
        EXPECT_EQ(decode(img), c.want) << c.date.toStdString();
    }
}

TEST(TicketDraw, CompanyNameFollowsTheChosenCompany)
{
    const QString path = sharedPlugin(QStringLiteral("barcode-company.4SP"));
    // This is a fixed area, not looked up in the plugin as stopBox() does, so it must be kept in
    // step with the place where the plugin prints the company name.
    const QRect nameBox(5, 3, 160, 15);
    // Company -1 is the baseline: the area is empty without a name, so ink in the next drawings
    // comes from the company.
    EXPECT_EQ(inkIn(draw(path, QString(), QStringLiteral("04-01-2026"), 1, 1, 1, -1), nameBox).count, 0);
    const QImage first = draw(path, QString(), QStringLiteral("04-01-2026"), 1, 1, 1, 0);
    const QImage third = draw(path, QString(), QStringLiteral("04-01-2026"), 1, 1, 1, 2);
    EXPECT_GT(inkIn(first, nameBox).count, 0);
    EXPECT_NE(first.copy(nameBox), third.copy(nameBox));
    // The plugin lists three companies, with indexes 0 to 2, so 3 is the first index past the end.
    EXPECT_EQ(inkIn(draw(path, QString(), QStringLiteral("04-01-2026"), 1, 1, 1, 3), nameBox).count, 0)
        << "an index beyond the list prints no name";
}

// 200 texts, each of {stop} 33 times, over a name of 32767 characters: a
// million characters an element, which took minutes to shape and draw.
TEST(TicketDraw, PlaceholdersMakeNoMoreTextThanATicketShows)
{
    QByteArray bytes("[plugin]\nformat = 1\nwidth = 800\nheight = 600\n\n"
                     "[print]\ndate = 0\ntime = 0\nroute = 0\nstop-name = 1\nbarcode = 0\ncompany-switch = 0\n");
    // The elements fill 30 rows of 20 pixels and then start again at the top: element 29 lies at y
    // = 580 and element 30 at y = 0, so all stay within the height of 600. Odd elements shrink
    // their text and even ones do not, so both ways of fitting meet the huge text.
    for (int i = 0; i < ticket::kMaxElements; ++i) {
        bytes += "\n[text]\nx = 0\ny = " + QByteArray::number(i % 30 * 20) + "\nwidth = 800\nheight = 20\nsize = 12\n";
        bytes += i % 2 ? "fit = shrink\n" : "";
        bytes += "text = " + QByteArray("{stop}").repeated(33) + "\n";
    }
    const ticket::PluginLoad load = ticket::parseTicketPlugin(bytes, QStringLiteral("many.4SP"));
    ASSERT_TRUE(load.ok()) << load.errors.join(u'|').toStdString();
    ticket::DrawValues values;
    values.stopName = QString(32767, u'霞');

    const QStringList texts = ticket::elementTexts(*load.plugin, values);
    ASSERT_EQ(texts.size(), ticket::kMaxElements);
    // Two limits hold together, one for each element and one for the sum over the ticket. Elements
    // use up the sum in order, so the first gets its full share and the last gets nothing.
    qsizetype total = 0;
    for (const QString &t : texts) {
        EXPECT_LE(t.size(), ticket::kMaxElementChars);
        total += t.size();
    }
    EXPECT_LE(total, ticket::kMaxTicketChars);
    EXPECT_EQ(texts.first(), values.stopName.left(ticket::kMaxElementChars)) << "the name's beginning";
    EXPECT_TRUE(texts.last().isEmpty()) << "the ticket's text was spent by then";

    QImage img(800, 600, QImage::Format_RGB32);
    img.fill(Qt::white);
    ticket::drawTicket(*load.plugin, img, values);
    EXPECT_GT(inkIn(img, QRect(0, 0, 800, 20)).count, 1000) << "the first text shows, clipped to its box";
    EXPECT_GT(inkIn(img, QRect(0, 20, 800, 20)).count, 1000) << "so does the second, squeezed";

    // A plugin of ordinary texts shows them whole.
    const ticket::PluginLoad standard = ticket::loadTicketPlugin(sharedPlugin(QStringLiteral("standard.4SP")));
    ASSERT_TRUE(standard.ok());
    // This name has 17 characters, far below the limit of an element, so it must come back uncut.
    values.stopName = QStringLiteral("ケストロヴァ中央バスターミナル東口");
    EXPECT_TRUE(ticket::elementTexts(*standard.plugin, values).contains(values.stopName));
}

TEST(TicketDraw, NoUsablePluginDrawsNothingAndOddTargetsAreSafe)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.4SP"));
    writeFile(bad, "[plugin]\nformat = 1\n");
    QImage img(50, 20, QImage::Format_RGB32);
    img.fill(Qt::green);
    // The copy shares its pixels with img until one of them is written to, so it keeps the green
    // picture even if the call draws.
    const QImage before = img;
    drawTicket(bad, img, QStringLiteral("駅"), QString(), QString(), 1, 1, 1, -1);
    EXPECT_EQ(img, before);

    // A null picture, a picture smaller than the ticket, and an indexed one.
    const QString good = sharedPlugin(QStringLiteral("barcode-company.4SP"));
    // A null picture has no size to draw on and must stay null, not be replaced by a new one.
    QImage none;
    drawTicket(good, none, QStringLiteral("駅"), QString(), QString(), 1, 1, 1, 0);
    EXPECT_TRUE(none.isNull());
    QImage small(40, 30, QImage::Format_ARGB32);
    small.fill(Qt::green);
    drawTicket(good, small, QStringLiteral("駅"), QString(), QString(), 1, 1, 1, 0);
    // The mask drops the alpha byte, so only the colour is compared. White in place of the green
    // fill shows that the part that fits was drawn.
    EXPECT_EQ(small.pixel(20, 15) & 0xFFFFFF, 0xFFFFFFu) << "the ticket's white background, clipped";
    QImage indexed(30, 30, QImage::Format_Indexed8);
    // The colour table holds only black and QPainter cannot paint on an indexed picture. White can
    // therefore appear only if the call changes the picture to a form that can hold it.
    indexed.setColorTable({qRgb(0, 0, 0)});
    indexed.fill(0);
    drawTicket(good, indexed, QStringLiteral("駅"), QString(), QString(), 1, 1, 1, 0);
    EXPECT_EQ(indexed.pixel(15, 15) & 0xFFFFFF, 0xFFFFFFu);
}

int main(int argc, char **argv)
{
    // Fonts need a Qt GUI application even when drawing to a picture. No widgets are used here, so
    // QGuiApplication is enough.
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
