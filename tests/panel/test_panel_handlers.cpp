// The control panel's own handlers: entry panel order, scroll bars, the
// preview pane toggle, the version box, the copy menu, the saved fields and
// the close question.
#include "PanelFixture.h"

#include "core/platform/AppInfo.h"
#include "core/platform/RtError.h"
#include "gui/dialogs/MessageDialog.h"
#include "gui/panel/PanelWidgets.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <limits>

namespace {

// Which entry panel a click at a point of the panels' area would reach.
int frontPanel(ControlPanel &ctl)
{
    // childAt returns the topmost visible child, so the answer follows the stacking order of the
    // two panels. The point is given relative to Frame1(0) and has to lie where both panels
    // overlap.
    const QPoint inside = ctl.Frame1(0)->mapTo(&ctl, QPoint(4, 140));
    QWidget *w = ctl.childAt(inside);
    // The hit may be a control inside a panel, so ancestors count too. If nothing is hit, w is
    // null, neither panel matches and the result is -1.
    for (int i = 0; i < 2; ++i)
        if (w == ctl.Frame1(i) || ctl.Frame1(i)->isAncestorOf(w))
            return i;
    return -1;
}

// A point on one of a scroll bar's arrow buttons, at its left or right end.
QPoint arrowPoint(QScrollBar *bar, bool right)
{
    // Both points lie two pixels in from the edge: in a bar 100 pixels wide the last column is 99
    // and the right point is at 97.
    return QPoint(right ? bar->width() - 3 : 2, bar->height() / 2);
}

// Where a scroll bar's thumb is drawn.
QRect thumbRect(QScrollBar *bar)
{
    // QScrollBar's own initStyleOption is protected, so the option is filled by hand. The style
    // computes the thumb from the range, position and page step, so these must match the bar.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    // These bars run backwards, with large values on the left. Without this flag the style would
    // return the thumb's mirrored position.
    option.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
}

} // namespace

using PanelHandlers = PanelFixture;

TEST_F(PanelHandlers, DoubleClickOnAPanelsBackgroundSendsItToTheBack)
{
    // The keypad panel, Frame1(1), starts in front. The double-clicks below must land on bare
    // background, which is why the two panels use different points.
    ASSERT_EQ(frontPanel(ctl()), 1);
    // On the keypad panel: the list panel comes to the front, and 1 is recorded.
    QTest::mouseDClick(ctl().Frame1(1), Qt::LeftButton, {}, QPoint(5, 100));
    EXPECT_EQ(frontPanel(ctl()), 0);
    // The recorded number is the panel that was sent back, not the one in front: with panel 1
    // hidden, frontPanel gives 0.
    EXPECT_EQ(ctl().hiddenEntryPanel(), 1);
    EXPECT_EQ(ctl().GetCtrlDataInfo().hiddenEntryPanel, 1);
    // On the list panel: the keypad panel is back in front, 0 recorded.
    QTest::mouseDClick(ctl().Frame1(0), Qt::LeftButton, {}, QPoint(60, 140));
    EXPECT_EQ(frontPanel(ctl()), 1);
    EXPECT_EQ(ctl().GetCtrlDataInfo().hiddenEntryPanel, 0);
}

TEST_F(PanelHandlers, DoubleClickOnAControlOfThePanelChangesNothing)
{
    // Qt passes a mouse event that a label does not accept on to its parent. These double-clicks
    // must therefore not be taken by the frame as clicks on its own background.
    QTest::mouseDClick(ctl().Label9(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseDClick(ctl().Label2(0), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(frontPanel(ctl()), 1);
    EXPECT_EQ(ctl().hiddenEntryPanel(), 0);
}

TEST_F(PanelHandlers, ScrollBarsShowTheirValues)
{
    QScrollBar *speed = ctl().HScroll1(0);
    QScrollBar *rest = ctl().HScroll1(1);
    // The right arrow moves towards the right end: smaller values.
    speed->setValue(1500);
    EXPECT_EQ(ctl().Label1(0)->text(), QStringLiteral("1500"));
    QTest::mouseClick(speed, Qt::LeftButton, {}, arrowPoint(speed, true));
    // The right arrow subtracts one step because the bar is inverted: with a step of 1, 1500
    // becomes 1499, and the left arrow below brings it back.
    EXPECT_EQ(speed->value(), 1500 - speed->singleStep());
    EXPECT_EQ(ctl().Label1(0)->text(), QString::number(1500 - speed->singleStep()));
    QTest::mouseClick(speed, Qt::LeftButton, {}, arrowPoint(speed, false));
    EXPECT_EQ(speed->value(), 1500);
    // A click in the trough left of the thumb moves it left by a page.
    QTest::mouseClick(speed, Qt::LeftButton, {}, QPoint(thumbRect(speed).left() - 3, speed->height() / 2));
    EXPECT_EQ(speed->value(), 1500 + speed->pageStep());
    // The left end is the fastest, the right end the slowest.
    speed->triggerAction(QAbstractSlider::SliderToMaximum);
    // Checks the drawn direction as well as the value: the maximum, 2000, must appear in the left
    // third of the bar and the minimum, 1, in the right third.
    EXPECT_LT(thumbRect(speed).center().x(), speed->width() / 3);
    EXPECT_EQ(ctl().Label1(0)->text(), QStringLiteral("2000"));
    speed->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(speed->value(), 1);
    EXPECT_GT(thumbRect(speed).center().x(), speed->width() * 2 / 3);
    EXPECT_EQ(ctl().Label1(0)->text(), QStringLiteral("1"));
    rest->setValue(1500);
    EXPECT_EQ(ctl().Label1(1)->text(), QStringLiteral("1500"));
    rest->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(rest->value(), 0);
    EXPECT_EQ(ctl().Label1(1)->text(), QStringLiteral("0"));
    // Steps that reach the useful values: single units of speed, tenths of a second of rest.
    EXPECT_EQ(speed->singleStep(), 1);
    EXPECT_EQ(rest->singleStep(), 100);
    EXPECT_GT(speed->pageStep(), speed->singleStep());
    EXPECT_GT(rest->pageStep(), rest->singleStep());
}

TEST_F(PanelHandlers, PreviewToggleWidensTheWindow)
{
    QTest::mouseClick(ctl().Check4(), Qt::LeftButton);
    EXPECT_TRUE(ctl().Check4()->isChecked());
    // 9000 / 15 - 6 is 594 pixels, the same width that SavedFieldsGoOutAndComeBack expects after
    // restoring an open preview.
    EXPECT_EQ(ctl().width(), 9000 / 15 - 6);
    EXPECT_EQ(ctl().height(), 173);
    EXPECT_EQ(ctl().Check4()->text(), QStringLiteral("<<"));
    EXPECT_EQ(ctl().Check4()->toolTip(), QStringLiteral("整理券プレビューを隠します"));
    // The pane is inside the window now.
    const QRect pane = ctl().picSeirikenPrev()->geometry();
    // QRect::right() is the last column inside the rectangle, so the limit is the window's last
    // column, width() - 1.
    EXPECT_LE(pane.right(), ctl().width() - 1);
    QTest::mouseClick(ctl().Check4(), Qt::LeftButton);
    EXPECT_FALSE(ctl().Check4()->isChecked());
    EXPECT_EQ(ctl().width(), 353);
    EXPECT_EQ(ctl().Check4()->text(), QStringLiteral(">>"));
    EXPECT_EQ(ctl().Check4()->toolTip(), QStringLiteral("整理券プレビューを開きます"));
}

TEST(PanelVersionText, FirstLinesForModelK100)
{
    // Splitting at the line breaks gives the model, the version 4.0.2 joined from the three
    // numbers, a blank line, a line that must not be empty, a line ending in the year, and an
    // empty piece after the final break.
    const QString text = ControlPanel::versionText(QStringLiteral("K100"), 4, 0, 2, 2031);
    EXPECT_TRUE(text.startsWith(QStringLiteral("型番：K100\nバージョン：4.0.2\n\n"))) << text.toStdString();
    const QStringList lines = text.split(u'\n');
    ASSERT_EQ(lines.size(), 6); // five lines, each ended by a line break
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("2031")));
    EXPECT_FALSE(lines[3].isEmpty());
    EXPECT_TRUE(lines[5].isEmpty());
}

TEST_F(PanelHandlers, VersionButtonShowsTheVersionOfTheProgramAsLaunched)
{
    // The button takes no arguments, so the model has to come from the executable's file name and
    // the year from the clock. Both are set to known values before the click.
    appinfo::setExecutablePath(QStringLiteral("/opt/bus/K100"));
    m_clock.setWall(QDateTime(QDate(2033, 12, 31), QTime(23, 0)));
    QString shown;
    modal::pushHandler([&](QDialog &d) {
        // Any other kind of dialog leaves shown empty, and the check of its beginning then fails.
        if (auto *box = qobject_cast<MessageDialog *>(&d))
            shown = box->textLabel()->text();
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(ctl().Command8(), Qt::LeftButton);
    EXPECT_EQ(modal::pendingCount(), 0);
    const QString head = QStringLiteral("型番：K100\nバージョン：%1.%2.%3\n\n")
                             .arg(appinfo::versionMajor())
                             .arg(appinfo::versionMinor())
                             .arg(appinfo::versionRevision());
    EXPECT_TRUE(shown.startsWith(head)) << shown.toStdString();
    // The text ends with a line break, which is trimmed so that the year is the last thing left.
    EXPECT_TRUE(shown.trimmed().endsWith(QStringLiteral("2033"))) << shown.toStdString();
    // The executable path set above is shared by the whole process and the fixture's TearDown does
    // not touch it, so appinfo is initialised again before the next test.
    appinfo::init(nullptr);
}

TEST_F(PanelHandlers, RightClickOnThePreviewOffersCopyWhichPutsItsDrawingOnTheClipboard)
{
    ctl().Check4()->setChecked(true);
    // Emptied so that an image left by an earlier copy cannot satisfy the checks below.
    QApplication::clipboard()->clear();
    QTest::mouseClick(ctl().picSeirikenPrev(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(ctl().MnuHide()->isVisible());
    QTest::mouseClick(ctl().picSeirikenPrev(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(ctl().MnuHide()->isVisible());
    ctl().MnuHideCopy()->trigger();
    // Triggering the action from code does not close the popup menu as a user's choice would, so
    // it is hidden here.
    ctl().MnuHide()->hide();
    const QImage copied = QApplication::clipboard()->image();
    // Asserted rather than expected, because the pixel checks below need an image of this size.
    ASSERT_EQ(copied.size(), QSize(220, 93));
    EXPECT_EQ(copied.pixelColor(0, 0), QColor(Qt::white)); // the blank preview
    // What is drawn is what is copied.
    ctl().picSeirikenPrev()->image().setPixelColor(7, 8, QColor(0, 0, 255));
    ctl().MnuHideCopy_Click();
    EXPECT_EQ(QApplication::clipboard()->image().pixelColor(7, 8), QColor(0, 0, 255));
}

TEST_F(PanelHandlers, SavedFieldsGoOutAndComeBack)
{
    ctl().move(40, 50);
    ctl().HScroll1(0)->setValue(37);
    ctl().HScroll1(1)->setValue(1200);
    ctl().Check2()->setChecked(true);
    ctl().Frame1_DblClick(1);
    const ControlPanel::CtrlDataInfo out = ctl().GetCtrlDataInfo();
    EXPECT_EQ(out.hiddenEntryPanel, 1);
    EXPECT_EQ(out.scrollSpeed, 37);
    EXPECT_EQ(out.scrollRest, 1200);
    EXPECT_EQ(out.lateNight, 1);
    EXPECT_EQ(out.previewOpen, 0);
    // Saved positions are pixels times 15. They are compared with the position the window actually
    // has, since the window system need not place it exactly at (40, 50).
    EXPECT_EQ(out.left, ctl().pos().x() * 15);
    EXPECT_EQ(out.top, ctl().pos().y() * 15);

    // Every field set here differs from the state saved above, so a field that the restore skipped
    // would show up in the final comparison.
    ControlPanel::CtrlDataInfo in;
    in.hiddenEntryPanel = 0;
    in.scrollSpeed = 5;
    in.scrollRest = 1500;
    in.lateNight = 0;
    in.previewOpen = 1;
    in.left = 1500;
    in.top = 3000;
    ctl().SetCtrlDataInfo(in);
    // 1500 / 15 is 100 and 3000 / 15 is 200.
    EXPECT_EQ(ctl().pos(), QPoint(100, 200));
    EXPECT_EQ(ctl().HScroll1(0)->value(), 5);
    EXPECT_EQ(ctl().Label1(0)->text(), QStringLiteral("5"));
    EXPECT_EQ(ctl().Label1(1)->text(), QStringLiteral("1500"));
    EXPECT_FALSE(ctl().Check2()->isChecked());
    EXPECT_TRUE(ctl().Check4()->isChecked());
    EXPECT_EQ(ctl().width(), 594); // the preview toggle's handler ran
    EXPECT_EQ(frontPanel(ctl()), 1);
    // Comparing the whole record confirms the round trip: what the panel was given is what it
    // would save again.
    EXPECT_EQ(ctl().GetCtrlDataInfo(), in);
}

// A position saved on a screen that is no longer there (a second monitor
// unplugged, a damaged file) would put the panel where nobody can reach it:
// the panel then stays where it is. Any position that keeps part of it on a
// screen is taken as saved.
TEST_F(PanelHandlers, ASavedPositionOffEveryScreenLeavesThePanelWhereItIs)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint start(screen.left() + 30, screen.top() + 40);
    // The frame is included because the window's position refers to its outer corner, which the
    // case above the screen's top depends on.
    const QSize outer = ctl().frameGeometry().size();
    // The partly visible cases leave only a narrow strip on the screen: 11 columns at the right
    // edge and 10 rows at the top. The case below the screen begins at bottom() + 1, the first row
    // outside it. The largest position is 143165576 pixels, and 15 times that is 2147483640, which
    // still fits in 32 bits.
    const struct
    {
        const char *what;
        QPoint saved; // pixels
        bool taken;
    } cases[] = {
        {"inside", screen.topLeft() + QPoint(100, 200), true},
        {"partly beyond the right edge", QPoint(screen.right() - 10, screen.top() + 20), true},
        {"partly above the top", QPoint(screen.left() + 20, screen.top() - outer.height() + 10), true},
        {"right of every screen", QPoint(screen.right() + 500, screen.top()), false},
        {"below every screen", QPoint(screen.left(), screen.bottom() + 1), false},
        {"far left and up", QPoint(-100000, -100000), false},
        {"the largest position",
         QPoint(std::numeric_limits<qint32>::max() / 15, std::numeric_limits<qint32>::max() / 15), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Returns to the same start before each case, so a rejected position can be told from one
        // accepted in an earlier case.
        ctl().move(start);
        ControlPanel::CtrlDataInfo info = ctl().GetCtrlDataInfo();
        info.left = c.saved.x() * 15;
        info.top = c.saved.y() * 15;
        info.scrollSpeed = 9;
        ctl().SetCtrlDataInfo(info);
        EXPECT_EQ(ctl().pos(), c.taken ? c.saved : start);
        EXPECT_EQ(ctl().HScroll1(0)->value(), 9); // the rest is restored all the same
    }
}

TEST_F(PanelHandlers, SavedValuesAControlCannotTakeStopTheRestore)
{
    struct Case
    {
        const char *what;
        ControlPanel::CtrlDataInfo info;
    };
    ControlPanel::CtrlDataInfo base;
    base.scrollSpeed = 10;
    std::vector<Case> cases;
    // Each case changes one field in its own copy of base, so changes do not add up from case to
    // case. The speed values 0 and 2001 lie just outside the bar's range of 1 to 2000, and a rest
    // of -1 lies just below its minimum of 0.
    auto add = [&](const char *what, auto change) {
        ControlPanel::CtrlDataInfo i = base;
        change(i);
        cases.push_back({what, i});
    };
    add("speed 0", [](auto &i) { i.scrollSpeed = 0; });
    add("speed 2001", [](auto &i) { i.scrollSpeed = 2001; });
    add("rest -1", [](auto &i) { i.scrollRest = -1; });
    add("rest 3001", [](auto &i) { i.scrollRest = 3001; });
    add("panel 2", [](auto &i) { i.hiddenEntryPanel = 2; });
    add("preview 5", [](auto &i) { i.previewOpen = 5; });
    add("late night -1", [](auto &i) { i.lateNight = -1; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ctl().SetCtrlDataInfo(c.info);
            // Reached only if no error was thrown. It records a failure without throwing, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const RtError &e) {
            EXPECT_EQ(e.number(), 380);
        }
        // After the error, the rejected value must not have reached the control: the speed bar is
        // still at 1 or more and the hidden panel is still 0 or 1.
        EXPECT_GE(ctl().HScroll1(0)->value(), 1);
        EXPECT_LE(ctl().hiddenEntryPanel(), 1);
    }
}

TEST_F(PanelHandlers, ClosingAsksAndNoKeepsEverythingRunning)
{
    // The answer is queued before close(), because the question is asked and answered inside that
    // call.
    modal::setNextAnswer(modal::No);
    ctl().close();
    EXPECT_TRUE(ctl().isVisible());
    EXPECT_EQ(m_quits, 0);
    // Asserted because first() must not be called on an empty list.
    ASSERT_EQ(modal::records().size(), 1);
    const modal::Record &r = modal::records().first();
    EXPECT_EQ(r.text, QStringLiteral("Kestrovaを終了しますか？"));
    EXPECT_EQ(r.title, QStringLiteral("Kestrovaの終了確認"));
    EXPECT_EQ(r.icon, modal::Icon::Question);
    EXPECT_EQ(r.buttons, modal::Buttons::YesNo);

    modal::setNextAnswer(modal::Yes);
    ctl().close();
    // The count covers both attempts, so it also confirms that the refused one did not start the
    // quit sequence.
    EXPECT_EQ(m_quits, 1);
}

TEST_F(PanelHandlers, YesIsTheDefaultAnswerOfTheCloseQuestion)
{
    bool defaultIsYes = false;
    modal::pushHandler([&](QDialog &d) {
        auto *box = qobject_cast<QMessageBox *>(&d);
        // The default button has to be read while the box is open. If the dialog is not a
        // QMessageBox, the cast gives null and the flag stays false.
        defaultIsYes = box && box->defaultButton() == box->button(QMessageBox::Yes);
        return int(modal::No);
    });
    bool cancel = false;
    // Calls the handler directly instead of closing the window, to see its output argument:
    // answering No must turn cancel from false to true.
    ctl().Form_QueryUnload(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(defaultIsYes);
}

TEST(CompanionMessageDialog, ShowsItsTextModallyWithOk)
{
    QWidget owner;
    QString text;
    bool modalToOwner = false;
    bool hasOk = false;
    // The values are copied out inside the handler, while the dialog is open, and checked after
    // the call returns. A dialog of another type leaves the flags false and the text empty.
    modal::pushHandler([&](QDialog &d) {
        auto *box = qobject_cast<MessageDialog *>(&d);
        if (box) {
            text = box->textLabel()->text();
            modalToOwner = box->parentWidget() == &owner;
            // Looks for OK within the button's text, so extra characters such as a keyboard
            // shortcut mark do not matter.
            hasOk = box->okButton() && box->okButton()->text().contains(QStringLiteral("OK"));
        }
        return int(QDialog::Accepted);
    });
    showMessageDialog(&owner, 1, QStringLiteral("一行目\n二行目"));
    EXPECT_EQ(text, QStringLiteral("一行目\n二行目"));
    EXPECT_TRUE(modalToOwner);
    EXPECT_TRUE(hasOk);
    // Confirms that the queued handler was used and cannot answer a dialog in a later test.
    EXPECT_EQ(modal::pendingCount(), 0);
}
