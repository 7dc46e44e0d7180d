// The board as a view of the trip and the settings: what each change of them
// shows, and what a settings load restores on the board.
#include "CellProbe.h"

#include "core/board/BoardLayout.h"
#include "core/platform/Twips.h"
#include "core/stopname/StopNameScroll.h"
#include "gui/board/LabelColor.h"
#include "support/ProgramTest.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace {

using BoardViewTest = ProgramTest;

TEST_F(BoardViewTest, ACellShowsBlankAllLitOrAValueUnderItsOwnZeroRules)
{
    board().cell(2)->setZeroMode(1);
    struct Case
    {
        int cell;
        CellContent content;
        const char16_t *shown;
    };
    const Case cases[] = {
        {1, CellContent::of(QVariant::fromValue<qint16>(230)), u" 230"},
        {1, CellContent::allLit(), u"8888"},
        {1, CellContent::blank(), u"    "},
        {1, CellContent::of(QVariant::fromValue<qint16>(0)), u"    "}, // zero mode 0: a 0 lights nothing
        {2, CellContent::of(QVariant::fromValue<qint16>(0)), u"   0"}, // zero mode 1: it lights 0
        {2, CellContent::blank(), u"    "},                            // blank whatever the zero mode
        {3, CellContent::of(QStringLiteral("12")), u"  12"},
    };
    for (const Case &c : cases) {
        board().showCell(c.cell, c.content);
        QString lit;
        for (QChar ch : board().cell(c.cell)->litPositions())
            lit += ch;
        EXPECT_EQ(lit, QString::fromUtf16(c.shown)) << c.cell << " " << lit.toStdString();
    }
    EXPECT_EQ(board().cell(2)->zeroMode(), 1) << "a blank keeps the cell's zero mode";
}

TEST_F(BoardViewTest, TheBoardShowsTheTripsLampTestFaresAndStopName)
{
    useTestFolders();
    writeNumberedRoute(12, 3);
    showWindows();
    board().prepareCells();
    bool lampTestSeen = false;
    m_clock.m_onWait = [&](int) {
        if (!trip().lampTestRunning() || lampTestSeen)
            return;
        lampTestSeen = true;
        for (int n = 1; n <= 50; ++n)
            EXPECT_TRUE(cellAllLit(n)) << n;
        EXPECT_TRUE(showsStopName(Trip::lampTestText()));
    };
    trip().setRoute(QStringLiteral("12"), QStringLiteral("1"));
    m_clock.m_onWait = nullptr;
    EXPECT_TRUE(lampTestSeen);
    ASSERT_GT(trip().shownRow(), 0);
    for (int n = 1; n <= 50; ++n) {
        const CellContent &content = trip().cell(n);
        if (content.kind == CellContent::Kind::Value)
            EXPECT_EQ(fare(n), content.value) << n;
        else
            EXPECT_TRUE(cellBlank(n)) << n;
    }
    EXPECT_FALSE(trip().stopName().isEmpty());
    EXPECT_TRUE(showsStopName(trip().stopName()));

    trip().setDisplayCleared(true);
    for (int n = 1; n <= 50; ++n)
        EXPECT_TRUE(cellBlank(n)) << n;
    EXPECT_TRUE(showsStopName(QString()));
}

TEST_F(BoardViewTest, TheDisplayClearStopsTheClockAndItsEndRestartsAShownClock)
{
    // The display clear is used only once a route is set.
    useTestFolders();
    writeNumberedRoute(12, 3);
    trip().setRoute(QStringLiteral("12"), QStringLiteral("1"));
    ASSERT_TRUE(trip().steppingEnabled());
    board().clockCell(0)->setValue(9.0);
    board().clockCell(1)->setValue(30.0);
    board().clockTimer()->start();
    trip().setDisplayCleared(true);
    EXPECT_FALSE(board().clockTimer()->isActive());
    EXPECT_EQ(board().clockCell(0)->value(), QVariant(QString()));
    EXPECT_EQ(board().clockCell(1)->value(), QVariant(QString()));

    // The clock cells are hidden as designed: the clock stays stopped.
    trip().setDisplayCleared(false);
    EXPECT_FALSE(board().clockTimer()->isActive());

    board().clockCell(0)->show();
    trip().setDisplayCleared(true);
    trip().setDisplayCleared(false);
    EXPECT_TRUE(board().clockTimer()->isActive());
    board().clockTimer()->stop();
}

TEST_F(BoardViewTest, TheBacklightChoosesThePictureAndTheLabelColour)
{
    board().preparePictures();
    QImage on2(board().storedPicture(2));
    on2.fill(QColor(0, 0, 90));
    board().setStoredPicture(2, on2);
    trip().setBacklight(Backlight::On2);
    EXPECT_EQ(board().picture(), on2);
    for (int n = 1; n <= 50; ++n)
        ASSERT_EQ(labelcolor::get(board().ticketLabel(n)), settings().options().ticketLabelColors[2]) << n;
    trip().setBacklight(Backlight::On1);
    EXPECT_EQ(board().picture(), board().storedPicture(1));
    EXPECT_EQ(labelcolor::get(board().ticketLabel(50)), colors::rgb(192, 255, 192));
}

// The display scrolls as the panel's bars say from the start (speed 1 and no
// rest at a first start), and follows every change and every settings load.
TEST_F(BoardViewTest, TheStopNameDisplayScrollsAsTheScrollSettingsSayFromTheStart)
{
    const auto display = [this] { return board().stopNameDisplay(); }; // the program's of the moment
    const auto showsTheSettings = [&] {
        EXPECT_EQ(display()->speedThousandths(), stopname::speedForBar(settings().panel().scrollSpeed));
        EXPECT_EQ(display()->scrollStartWait(), settings().panel().scrollRest);
    };
    EXPECT_EQ(settings().panel().scrollSpeed, 1);
    EXPECT_EQ(settings().panel().scrollRest, 0);
    EXPECT_EQ(display()->speedThousandths(), stopname::kSlowestBarSpeed) << "Speed 1, not the display's own 5";
    showsTheSettings();

    // A settings file with the same values, and one with others.
    SettingsRecord r = settings().record();
    writeSettings(r);
    start();
    showsTheSettings();
    r.panel.scrollSpeed = 1449;
    r.panel.scrollRest = 700;
    writeSettings(r);
    restart();
    EXPECT_EQ(display()->speedThousandths(), 9995);
    EXPECT_EQ(display()->scrollStartWait(), 700);

    // Either change sets both.
    settings().setScrollRest(1200);
    showsTheSettings();
    settings().setScrollSpeed(2);
    showsTheSettings();
    EXPECT_GT(display()->speedThousandths(), stopname::kSlowestBarSpeed) << "one step faster is faster";
}

TEST_F(BoardViewTest, ASettingsLoadRestoresTheCellsLookAndTheBoardsPlaceOrRefusesAPlaceOffScreen)
{
    SettingsRecord r = settings().record();
    for (int n = 1; n <= 50; ++n) {
        r.cell(n).zeroMode = qint16(n % 4);
        r.cell(n).shift = qint16(n % 3);
        r.cell(n).fillZero = qint16(n % 5);
    }
    r.options.cellBackColor = colors::rgb(10, 20, 30);
    r.options.unlitColor = colors::rgb(40, 50, 60);
    r.options.litColor = colors::rgb(250, 0, 0);
    r.options.stopNameBackColor = colors::rgb(0, 0, 80);
    r.options.stopNameDotColor = colors::rgb(0, 250, 0);
    r.board.left = 1500;
    r.board.top = 3000;
    writeSettings(r);
    for (int n = 1; n <= 50; ++n)
        board().cell(n)->setValue(QVariant::fromValue<qint16>(77));
    start();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    for (int n = 1; n <= 50; ++n) {
        SCOPED_TRACE(n);
        SevenSegmentCell *cell = board().cell(n);
        EXPECT_EQ(cell->zeroMode(), n % 4);
        EXPECT_EQ(cell->shift(), n % 3);
        EXPECT_EQ(cell->fillZero(), n % 5);
        EXPECT_EQ(cell->value(), QVariant(QStringLiteral(" "))) << "redrawn blank under its settings";
        EXPECT_TRUE(cellBlank(n));
        EXPECT_EQ(cell->backColor(), colors::rgb(10, 20, 30));
        EXPECT_EQ(cell->unlitColor(), colors::rgb(40, 50, 60));
        EXPECT_EQ(cell->litColor(), colors::rgb(250, 0, 0));
    }
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(board().clockCell(i)->litColor(), colors::rgb(250, 0, 0)) << i;
    EXPECT_EQ(board().stopNameDisplay()->backColor(), colors::rgb(0, 0, 80));
    EXPECT_EQ(board().stopNameDisplay()->foreColor(), colors::rgb(0, 250, 0));
    EXPECT_EQ(board().pos(), QPoint(twips::toPixels(1500), twips::toPixels(3000)));
    EXPECT_EQ(board().place(), QPoint(1500, 3000));

    // A place on no screen brings the board to the primary screen's corner.
    r.board.left = 150000000;
    r.board.top = -90000000;
    writeSettings(r);
    restart();
    EXPECT_EQ(board().pos(), QGuiApplication::primaryScreen()->geometry().topLeft());
}

// The digit settings a cell cannot take are corrected by the cell (a zero
// mode of 4 or more becomes 0, the shift and the zero fill are bounded by the
// digit count). The settings saved at quit are those the cells hold.
// Disabled: the settings keep the file's values uncorrected and save them
// again (reported to the lead; the fix belongs in the core's settings).
TEST_F(BoardViewTest, TheSavedDigitSettingsAreThoseTheCellsCorrectedThemTo)
{
    SettingsRecord r = settings().record();
    r.cell(1) = CellDigitSettings{7, 9, 9}; // shift, zero mode, zero fill
    r.cell(2) = CellDigitSettings{-2, 4, 3};
    writeSettings(r);
    start();
    EXPECT_EQ(board().cell(1)->shift(), 3);
    EXPECT_EQ(board().cell(1)->zeroMode(), 0);
    EXPECT_EQ(board().cell(1)->fillZero(), 4);
    program().quit();
    const SettingsRecord saved = savedRecord();
    EXPECT_TRUE(saved.cell(1) == (CellDigitSettings{3, 0, 4}));
    EXPECT_TRUE(saved.cell(2) == (CellDigitSettings{0, 0, 3}));
}

} // namespace
