// The stop display of the trip, with no window: the fares and the late-night
// fare, the information digits, sections above the last cell, the ticket
// preview and the date printed on it.
#include "TripTest.h"

#include "core/ticket/TicketPluginCalls.h"

#include <QGuiApplication>
#include <QSignalSpy>

namespace {

QString standardPlugin()
{
    return QStringLiteral(KESTROVA_SOURCE_DIR "/assets/plugins/standard.4SP");
}

// A white picture of the preview's size.
QImage blankTicket(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

bool anythingDrawn(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white))
                return true;
    return false;
}

} // namespace

using TripStopDisplayTest = TripTest;

TEST_F(TripStopDisplayTest, LateNightDoublesFaresButNotTheMarker)
{
    writeRoute(5, {{QStringLiteral("駅前"), 1, {230, -1, 0, 20000, -20000, 32767}}, {QStringLiteral("二"), 2, {}}});
    trip().setLateNight(true);
    EXPECT_TRUE(settings().panel().lateNight);
    setRouteByKeypad("5", "1");
    const struct
    {
        int cell;
        int lateNight;
        int normal;
    } cases[] = {
        {1, 460, 230},
        {2, -1, -1},
        {3, 0, 0},
        // Beyond the 16-bit range the doubled fare is shown in full, not wrapped.
        {4, 40000, 20000},
        {5, -40000, -20000},
        {6, 65534, 32767},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fare(c.cell).toInt(), c.lateNight) << c.cell;
    // The box changes the fares at the next display.
    trip().setLateNight(false);
    EXPECT_EQ(fare(1).toInt(), 460);
    trip().showStop(1);
    for (const auto &c : cases)
        EXPECT_EQ(fare(c.cell).toInt(), c.normal) << c.cell;
}

TEST_F(TripStopDisplayTest, WithASectionAboveFiftyNoFareIsWrittenButInformationDigitsAre)
{
    QList<testfiles::TestStop> stops;
    for (int row = 1; row <= 60; ++row)
        stops.append({QStringLiteral("停%1").arg(row), qint16(100 + row), {7, 7, 7}});
    writeRoute(9, stops);
    setOptions([](Options &o) { o.ticketNumberDigit = {true, 2}; }); // cell 3
    setRouteByKeypad("9", "55");
    ASSERT_TRUE(m_refusals.isEmpty());
    EXPECT_EQ(fare(1), QVariant(0));
    EXPECT_EQ(fare(2), QVariant(0));
    EXPECT_EQ(fare(3).toInt(), 155);
    EXPECT_EQ(trip().stopName(), QStringLiteral("停55"));
}

TEST_F(TripStopDisplayTest, InformationDigitsOverwriteFaresInTheirOrder)
{
    writeRoute(12, {{QStringLiteral("一"), 41, {100, 200, 300, 400, 500, 600, 700, 800}},
                    {QStringLiteral("二"), 42, {110, 210, 310, 410, 510, 610, 710, 810, 0, 0, 0, 0, 0, 0, 0, 3}}});
    setOptions([](Options &o) {
        // Stop order and ticket number on the same cell: the ticket number remains.
        o.stopOrderDigit = {true, 0};
        o.ticketNumberDigit = {true, 0};
        // The route number as entered, in cell 2; data column 16 in cell 3, never doubled.
        o.routeNumberDigit = {true, 1};
        o.dataColumnDigit = {true, 2};
        o.dataColumnIndex = 15;
    });
    trip().setLateNight(true);
    setRouteByKeypad("00012", "1");
    EXPECT_EQ(fare(1).toInt(), 41);
    EXPECT_EQ(fare(2).toString(), QStringLiteral("00012"));
    EXPECT_EQ(fare(3), QVariant(0)); // row 1 holds 0 in column 16
    EXPECT_EQ(fare(4).toInt(), 800);
    trip().forward();
    EXPECT_EQ(fare(1).toInt(), 42);
    EXPECT_EQ(fare(3).toInt(), 3);
    // Stop order alone, counted from 1 or from 0.
    setOptions([](Options &o) { o.ticketNumberDigit.shown = false; });
    trip().showStop(2);
    EXPECT_EQ(fare(1).toInt(), 2);
    setOptions([](Options &o) { o.stopOrderFromZero = true; });
    trip().showStop(2);
    EXPECT_EQ(fare(1).toInt(), 1);
    trip().showStop(1);
    EXPECT_EQ(fare(1), QVariant(0));
    // A digit whose list has no choice, or a data column outside the record, shows nothing over the fare.
    setOptions([](Options &o) {
        o.stopOrderDigit = {true, -1};
        o.dataColumnIndex = 150;
    });
    trip().showStop(1);
    EXPECT_EQ(fare(1).toInt(), 200); // the late-night fare of column 1
    EXPECT_EQ(fare(3).toInt(), 600);
}

TEST_F(TripStopDisplayTest, ThePreviewIsClearedAtEveryDisplayAndDrawnOnlyWhenUsed)
{
    ASSERT_TRUE(QFile::exists(standardPlugin()));
    writeRoute(12, {{QStringLiteral("駅前"), 3, {100}}, {QStringLiteral("市役所前"), 7, {120}}});
    m_clock.setWall(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)));
    setOptions([](Options &o) {
        o.ticketPreviewUsed = true;
        o.ticketPluginFile = standardPlugin();
    });
    setRouteByKeypad("0012", "1");
    trip().forward();
    // What the plugin draws for row 2 with these values, drawn apart from the trip.
    QImage expected = blankTicket(preview().image().size());
    const QDateTime now = m_clock.now();
    drawTicket(standardPlugin(), expected, QStringLiteral("市役所前"), QStringLiteral("05-06-2026"),
               now.time().toString(QStringLiteral("HH:mm:ss")), 12, 7, 2, -1);
    ASSERT_TRUE(anythingDrawn(expected));
    EXPECT_EQ(preview().image(), expected);

    // Turned off: cleared at the next display, and nothing drawn.
    setOptions([](Options &o) { o.ticketPreviewUsed = false; });
    QSignalSpy changed(&preview(), &TicketPreview::imageChanged);
    trip().showStop(2);
    EXPECT_EQ(preview().image(), blankTicket(preview().image().size()));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(trip().stopName(), QStringLiteral("市役所前"));
    trip().showStop(1);
    EXPECT_EQ(changed.count(), 2) << "cleared again at every display";
}

TEST_F(TripStopDisplayTest, TheTicketDateFollowsItsRuleAndTheKeptDateStaysPastMidnight)
{
    writeRoute(
        12,
        {{QStringLiteral("駅前"), 3, {100}}, {QStringLiteral("市役所前"), 7, {120}}, {QStringLiteral("終点"), 9, {}}});
    setOptions([](Options &o) {
        o.ticketPreviewUsed = true;
        o.ticketPluginFile = standardPlugin();
        o.fixedTicketDate = QStringLiteral("2020/02/29");
    });
    m_clock.setWall(QDateTime(QDate(2026, 5, 6), QTime(23, 59, 0)));
    const auto ticket = [&](const QString &name, const QString &date, qint16 ticketNumber, qint16 row) {
        QImage image = blankTicket(preview().image().size());
        drawTicket(standardPlugin(), image, name, date, m_clock.now().time().toString(QStringLiteral("HH:mm:ss")), 12,
                   ticketNumber, row, -1);
        return image;
    };
    // Kept: the date of the route setting, also after midnight.
    setOptions([](Options &o) { o.ticketDateRule = TicketDateRule::KeptAtRouteSetting; });
    setRouteByKeypad("12", "1");
    m_clock.advance(2 * 60 * 1000);
    trip().forward();
    EXPECT_EQ(preview().image(), ticket(QStringLiteral("市役所前"), QStringLiteral("05-06-2026"), 7, 2));
    EXPECT_NE(preview().image(), ticket(QStringLiteral("市役所前"), QStringLiteral("05-07-2026"), 7, 2));
    // The default: the date of each drawing.
    setOptions([](Options &o) { o.ticketDateRule = TicketDateRule::EachDrawing; });
    trip().forward();
    EXPECT_EQ(preview().image(), ticket(QStringLiteral("終点"), QStringLiteral("05-07-2026"), 9, 3));
    // Fixed, or no rule chosen: the fixed date.
    for (TicketDateRule rule : {TicketDateRule::Fixed, TicketDateRule::None}) {
        setOptions([&](Options &o) { o.ticketDateRule = rule; });
        trip().showStop(3);
        EXPECT_EQ(preview().image(), ticket(QStringLiteral("終点"), QStringLiteral("2020/02/29"), 9, 3)) << int(rule);
    }
}

// The ticket preview draws text: its fonts need a QGuiApplication.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
