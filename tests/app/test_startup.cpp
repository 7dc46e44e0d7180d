// The start-up (the board's load) and the quit, run as the program runs them.
#include "support/ProgramTest.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace {

// Records the order in which top-level widgets are first shown.
class ShowOrder final : public QObject
{
public:
    // Widgets in order of first show. The pointers are not owned and serve only for comparing
    // addresses.
    QList<QObject *> shown;

protected:
    // Installed on the application object, the filter sees an event before its receiver does, so
    // no widget needs to know it is watched.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The widget check comes first because a QWindow gets Show events too, and the cast is
        // valid only for widgets. Child widgets are dropped, and a repeated show is ignored: A, B,
        // A is recorded as A, B.
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow() &&
            !shown.contains(watched))
            shown << watched;
        // Returning true would swallow the event and keep it from its receiver.
        return false;
    }
};

// Cells are numbered from 1. A space stands for an unlit position, so a cell whose string is empty
// passes as well.
bool allCellsUnlit(FareBoard &b)
{
    for (int n = 1; n <= 50; ++n)
        for (QChar c : b.cell(n)->litPositions())
            if (c != u' ')
                return false;
    return true;
}

bool stripIsBlank(const StopNameDisplay &c)
{
    const QImage &s = c.strip();
    // The top-left pixel is the reference, so a strip of one uniform colour counts as blank
    // whatever that colour is. The strip must hold at least one pixel.
    const QRgb back = s.pixel(0, 0);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) != back)
                return false;
    return true;
}

// A name of more than six cells: it scrolls.
const QString kLongName = QStringLiteral("「ひばり」公園前");

using Startup = ProgramTest;

TEST_F(Startup, FirstStartPlacesTheWindowsAndShowsNothingLit)
{
    ShowOrder order;
    // The filter has to be in place before start(), because the windows are shown during that
    // call.
    qApp->installEventFilter(&order);
    start();
    qApp->removeEventFilter(&order);

    // The options dialog is made only when it is first opened.
    EXPECT_EQ(program().optionsDialog(), nullptr);

    // The panel comes first, the board after it; the options stay hidden.
    ASSERT_GE(order.shown.size(), 2);
    // Only the first two places are fixed; a further window shown later would not fail the test.
    EXPECT_EQ(order.shown[0], &panel());
    EXPECT_EQ(order.shown[1], &board());
    EXPECT_TRUE(board().isVisible());
    EXPECT_TRUE(panel().isVisible());

    EXPECT_EQ(board().pos(), QPoint(0, 0));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Both sides use QRect's inclusive corner, so no off-by-one arises: a 1920 by 1080 screen at
    // the origin gives (1919, 1079). The frame is counted as part of the panel.
    EXPECT_EQ(panel().frameGeometry().bottomRight(), screen.bottomRight());

    EXPECT_EQ(board().windowTitle(), QStringLiteral("Kestrova - 型番:K100"));
    EXPECT_TRUE(panel().backlightButton(0)->isChecked());
    EXPECT_FALSE(panel().backlightButton(1)->isChecked());
    EXPECT_FALSE(panel().backlightButton(2)->isChecked());
    EXPECT_TRUE(allCellsUnlit(board()));
    EXPECT_TRUE(stripIsBlank(*board().stopNameDisplay()));
    // No route: nothing to step through or clear.
    EXPECT_EQ(routedata::cursor().count, 0);
    EXPECT_FALSE(panel().dataBackButton()->isEnabled());
    EXPECT_FALSE(panel().dataForwardButton()->isEnabled());
    EXPECT_FALSE(panel().displayClearButton()->isEnabled());
    EXPECT_TRUE(modal::records().isEmpty());
    EXPECT_FALSE(settingsExist()) << "the start-up writes nothing";
}

TEST_F(Startup, BoardIsShapedOverItsWholeClientArea)
{
    start();
    const QRegion shape = board().mask();
    // An empty region would mean that no mask is set at all.
    ASSERT_FALSE(shape.isEmpty());
    EXPECT_EQ(shape.boundingRect(), board().rect());
    // A shape with its corners cut off can still have the full bounding rectangle, so the corners
    // are tried separately.
    for (QPoint corner : {board().rect().topLeft(), board().rect().topRight(), board().rect().bottomLeft(),
                          board().rect().bottomRight()})
        EXPECT_TRUE(shape.contains(corner)) << corner.x() << "," << corner.y();
}

TEST_F(Startup, NoToTheQuestionChangesNothing)
{
    start();
    board().stopNameDisplay()->setStopName(kLongName);
    // The scrolling must be running before the question, or finding it running afterwards would
    // prove nothing.
    ASSERT_TRUE(board().stopNameDisplay()->frameTimerActive());
    const RouteCursor before = routedata::cursor();

    EXPECT_FALSE(closePanel(modal::No));

    ASSERT_EQ(modal::records().size(), 1);
    const modal::Record &q = modal::records().first();
    EXPECT_EQ(q.text, QStringLiteral("Kestrovaを終了しますか？"));
    EXPECT_EQ(q.title, QStringLiteral("Kestrovaの終了確認"));
    EXPECT_EQ(q.icon, modal::Icon::Question);
    EXPECT_EQ(q.buttons, modal::Buttons::YesNo);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_TRUE(board().isVisible());
    EXPECT_EQ(m_ends, 0);
    EXPECT_FALSE(settingsExist());
    // The long name goes on scrolling.
    EXPECT_TRUE(board().stopNameDisplay()->frameTimerActive());
    EXPECT_FALSE(board().stopNameDisplay()->scrollStopped());
    EXPECT_EQ(routedata::cursor().index, before.index);
    EXPECT_EQ(routedata::cursor().count, before.count);
}

TEST_F(Startup, YesBlanksTheNameClosesTheSoundSavesAndEnds)
{
    start();
    board().stopNameDisplay()->setStopName(kLongName);
    // Emptied after the start, so that the close commands found below can only come from the quit.
    clearSoundLog();

    EXPECT_TRUE(closePanel(modal::Yes));

    EXPECT_EQ(m_ends, 1);
    EXPECT_TRUE(stripIsBlank(*board().stopNameDisplay()));
    for (const char *alias : {"K100S1", "K100S2", "K100S3", "K100S4"})
        EXPECT_TRUE(soundCommandLog().contains(QStringLiteral("close ") + QLatin1String(alias))) << alias;
    EXPECT_EQ(tape().voice(), nullptr) << "the speech is released";
    // Quitting writes the file even when no route was ever set.
    EXPECT_TRUE(settingsExist());
    // Comparing the whole list checks both that the question was asked once and that nothing
    // followed it.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Kestrovaを終了しますか？")}) << "no other message";
}

// Closing the board is closing the panel: the same question, the same answers.
TEST_F(Startup, ClosingTheBoardAsksTheSameQuestion)
{
    start();
    // A widget has a window handle only once its native window exists, hence the check after
    // start().
    QWindow *window = board().windowHandle();
    ASSERT_NE(window, nullptr);

    modal::setNextAnswer(modal::No);
    EXPECT_FALSE(board().close());
    ASSERT_EQ(modal::records().size(), 1);
    EXPECT_EQ(modal::records().first().title, QStringLiteral("Kestrovaの終了確認"));
    EXPECT_TRUE(board().isVisible());
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(m_ends, 0);
    EXPECT_FALSE(settingsExist());

    modal::setNextAnswer(modal::No);
    // This path returns no result to test here, so the record count and the visible board show
    // that the close was refused.
    window->close(); // as the window system asks
    EXPECT_EQ(modal::records().size(), 2);
    EXPECT_TRUE(board().isVisible());
    EXPECT_EQ(m_ends, 0);

    modal::setNextAnswer(modal::Yes);
    window->close();
    // The records add up over the three closes, 1, 2, 3: one question for each, even though two
    // windows are involved.
    EXPECT_EQ(modal::records().size(), 3);
    EXPECT_EQ(m_ends, 1);
    EXPECT_TRUE(settingsExist());
}

TEST_F(Startup, ASecondStartRestoresThePlacesOfBothWindows)
{
    start();
    // Both places differ from those of a first start, so defaults cannot pass for restored values.
    board().move(40, 30);
    panel().move(300, 200);
    ASSERT_TRUE(closePanel(modal::Yes));

    restart();
    EXPECT_EQ(board().pos(), QPoint(40, 30));
    EXPECT_EQ(panel().pos(), QPoint(300, 200));
    EXPECT_TRUE(panel().backlightButton(0)->isChecked()) << "the backlight is not saved";
    EXPECT_TRUE(allCellsUnlit(board()));
    // The first run's question left a record, so this also relies on restart() beginning with an
    // empty list.
    EXPECT_TRUE(modal::records().isEmpty()) << messages().join(u'|').toStdString();
}

} // namespace
