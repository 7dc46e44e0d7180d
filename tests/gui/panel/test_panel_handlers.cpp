// The control panel's own controls: entry panel order, scroll bars, the
// preview pane toggle, the version box, the preview's copy menu, the panel's
// state in the settings and its saved place, and the close question.
#include "PanelTest.h"

#include "core/platform/AppInfo.h"
#include "gui/dialogs/MessageDialog.h"
#include "gui/platform/QtTranslations.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTranslator>

#include <limits>

namespace {

// Which entry panel a click at a point of the panels' area would reach.
int frontPanel(ControlPanel &panel)
{
    const QPoint inside = panel.entryPanel(0)->mapTo(&panel, QPoint(4, 140));
    QWidget *w = panel.childAt(inside);
    for (int i = 0; i < 2; ++i)
        if (w == panel.entryPanel(i) || panel.entryPanel(i)->isAncestorOf(w))
            return i;
    return -1;
}

// A point on one of a scroll bar's arrow buttons, at its left or right end.
QPoint arrowPoint(QScrollBar *bar, bool right)
{
    return QPoint(right ? bar->width() - 3 : 2, bar->height() / 2);
}

// Where a scroll bar's thumb is drawn.
QRect thumbRect(QScrollBar *bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
}

// The panel's part of a settings file: everything else as it is now.
SettingsRecord withPanel(const Settings &settings, const PanelBlock &panel)
{
    SettingsRecord r = settings.record();
    r.panel = panel;
    return r;
}

} // namespace

using ControlPanelTest = PanelTest;

TEST_F(ControlPanelTest, DoubleClickOnAPanelsBackgroundSendsItToTheBack)
{
    ASSERT_EQ(frontPanel(panel()), 1);
    // On the keypad panel: the list panel comes to the front, and 1 is recorded.
    QTest::mouseDClick(panel().entryPanel(1), Qt::LeftButton, {}, QPoint(5, 100));
    EXPECT_EQ(frontPanel(panel()), 0);
    EXPECT_EQ(panel().hiddenEntryPanel(), 1);
    EXPECT_EQ(settings().record().panel.hiddenEntryPanel, 1);
    // On the list panel: the keypad panel is back in front, 0 recorded.
    QTest::mouseDClick(panel().entryPanel(0), Qt::LeftButton, {}, QPoint(60, 140));
    EXPECT_EQ(frontPanel(panel()), 1);
    EXPECT_EQ(settings().record().panel.hiddenEntryPanel, 0);
}

TEST_F(ControlPanelTest, DoubleClickOnAControlOfThePanelChangesNothing)
{
    QTest::mouseDClick(panel().keypadDisplayBox(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseDClick(panel().routeDisplay(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(frontPanel(panel()), 1);
    EXPECT_EQ(panel().hiddenEntryPanel(), 0);
}

TEST_F(ControlPanelTest, ScrollBarsSetTheScrollAndShowTheirValues)
{
    QScrollBar *speed = panel().scrollSpeedBar();
    QScrollBar *rest = panel().scrollRestBar();
    // The right arrow moves towards the right end: smaller values.
    speed->setValue(1500);
    EXPECT_EQ(panel().scrollSpeedBox()->text(), QStringLiteral("1500"));
    QTest::mouseClick(speed, Qt::LeftButton, {}, arrowPoint(speed, true));
    EXPECT_EQ(speed->value(), 1500 - speed->singleStep());
    EXPECT_EQ(panel().scrollSpeedBox()->text(), QString::number(1500 - speed->singleStep()));
    QTest::mouseClick(speed, Qt::LeftButton, {}, arrowPoint(speed, false));
    EXPECT_EQ(speed->value(), 1500);
    // A click in the trough left of the thumb moves it left by a page.
    QTest::mouseClick(speed, Qt::LeftButton, {}, QPoint(thumbRect(speed).left() - 3, speed->height() / 2));
    EXPECT_EQ(speed->value(), 1500 + speed->pageStep());
    // The left end is the fastest, the right end the slowest.
    speed->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_LT(thumbRect(speed).center().x(), speed->width() / 3);
    EXPECT_EQ(panel().scrollSpeedBox()->text(), QStringLiteral("2000"));
    speed->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(speed->value(), 1);
    EXPECT_GT(thumbRect(speed).center().x(), speed->width() * 2 / 3);
    EXPECT_EQ(panel().scrollSpeedBox()->text(), QStringLiteral("1"));
    rest->setValue(1500);
    EXPECT_EQ(panel().scrollRestBox()->text(), QStringLiteral("1500"));
    rest->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(rest->value(), 0);
    EXPECT_EQ(panel().scrollRestBox()->text(), QStringLiteral("0"));
    // What the bars show is the settings' scroll, which they set.
    speed->setValue(37);
    rest->setValue(1200);
    EXPECT_EQ(settings().panel().scrollSpeed, 37);
    EXPECT_EQ(settings().panel().scrollRest, 1200);
    settings().setScrollSpeed(12);
    settings().setScrollRest(300);
    EXPECT_EQ(speed->value(), 12);
    EXPECT_EQ(panel().scrollSpeedBox()->text(), QStringLiteral("12"));
    EXPECT_EQ(rest->value(), 300);
    EXPECT_EQ(panel().scrollRestBox()->text(), QStringLiteral("300"));
    // Steps that reach the useful values: single units of speed, tenths of a second of rest.
    EXPECT_EQ(speed->singleStep(), 1);
    EXPECT_EQ(rest->singleStep(), 100);
    EXPECT_GT(speed->pageStep(), speed->singleStep());
    EXPECT_GT(rest->pageStep(), rest->singleStep());
}

TEST_F(ControlPanelTest, PreviewToggleWidensTheWindow)
{
    QTest::mouseClick(panel().previewToggle(), Qt::LeftButton);
    EXPECT_TRUE(panel().previewToggle()->isChecked());
    EXPECT_EQ(panel().width(), 9000 / 15 - 6);
    EXPECT_EQ(panel().height(), 173);
    EXPECT_EQ(panel().previewToggle()->text(), QStringLiteral("<<"));
    EXPECT_EQ(panel().previewToggle()->toolTip(), QStringLiteral("整理券プレビューを隠します"));
    // The pane is inside the window now.
    const QRect pane = panel().ticketPreview()->geometry();
    EXPECT_LE(pane.right(), panel().width() - 1);
    EXPECT_TRUE(settings().panel().previewOpen);
    QTest::mouseClick(panel().previewToggle(), Qt::LeftButton);
    EXPECT_FALSE(panel().previewToggle()->isChecked());
    EXPECT_EQ(panel().width(), 353);
    EXPECT_EQ(panel().previewToggle()->text(), QStringLiteral(">>"));
    EXPECT_EQ(panel().previewToggle()->toolTip(), QStringLiteral("整理券プレビューを開きます"));
    EXPECT_FALSE(settings().panel().previewOpen);
    // The settings open it as the toggle does.
    settings().setPreviewOpen(true);
    EXPECT_TRUE(panel().previewToggle()->isChecked());
    EXPECT_EQ(panel().width(), 594);
    EXPECT_EQ(panel().previewToggle()->text(), QStringLiteral("<<"));
}

// The panel widened by its toggle stays on its screen: in the start-up
// corner, or with its right edge past the screen's, it grows to the left,
// and narrowed again it goes back; where there is room it grows to the right.
TEST_F(ControlPanelTest, TheWidenedPanelStaysOnItsScreen)
{
    const QRect screen = panel().screen()->geometry();
    const int closed = panel().frameGeometry().width();
    const int grows = ControlPanel::clientWidthForOuterTwips(ControlPanel::kOpenWidthTwips) - panel().width();
    const struct
    {
        const char *where;
        QPoint at;    // the closed panel's frame
        int openLeft; // the open panel's frame
    } cases[] = {
        {"the start-up corner",
         {screen.right() + 1 - closed, screen.bottom() - 200},
         screen.right() + 1 - closed - grows},
        {"room to the right", {screen.left() + 10, screen.top() + 20}, screen.left() + 10},
        {"a few pixels short", {screen.right() + 1 - closed - grows + 5, 40}, screen.right() + 1 - closed - grows},
        {"partly off the right edge", {screen.right() - 100, 40}, screen.right() + 1 - closed - grows},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        panel().move(c.at);
        ASSERT_EQ(panel().frameGeometry().topLeft(), c.at);
        click(panel().previewToggle());
        ASSERT_TRUE(settings().panel().previewOpen);
        EXPECT_EQ(panel().frameGeometry().left(), c.openLeft);
        EXPECT_EQ(panel().frameGeometry().top(), c.at.y());
        EXPECT_LE(panel().frameGeometry().right(), qMax(screen.right(), c.at.x() + closed - 1));
        EXPECT_TRUE(screen.contains(panel().ticketPreview()->mapToGlobal(QPoint(0, 0)))) << "the preview is seen";
        click(panel().previewToggle());
        ASSERT_FALSE(settings().panel().previewOpen);
        EXPECT_EQ(panel().frameGeometry().right(), qMax(c.at.x() + closed - 1, c.openLeft + closed - 1))
            << "narrowed, its right edge stays";
    }
    // A settings load opens the pane at the place it restored, where the
    // user last had the open panel.
    panel().move(screen.right() + 1 - closed, 30);
    settings().setPreviewOpen(true);
    EXPECT_EQ(panel().frameGeometry().left(), screen.right() + 1 - closed);
    click(panel().previewToggle());
    EXPECT_EQ(panel().frameGeometry().left(), screen.right() + 1 - closed) << "narrowed, it keeps its left edge";
}

TEST(ControlPanelVersionText, FirstLinesForModelK100)
{
    const QString text = ControlPanel::versionText(QStringLiteral("K100"), 4, 0, 2, 2031);
    EXPECT_TRUE(text.startsWith(QStringLiteral("型番：K100\nバージョン：4.0.2\n\n"))) << text.toStdString();
    const QStringList lines = text.split(u'\n');
    ASSERT_EQ(lines.size(), 6); // five lines, each ended by a line break
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("2031")));
    EXPECT_FALSE(lines[3].isEmpty());
    EXPECT_TRUE(lines[5].isEmpty());
}

TEST_F(ControlPanelTest, VersionButtonShowsTheVersionOfTheProgramAsLaunched)
{
    appinfo::setExecutablePath(QStringLiteral("/opt/bus/K100"));
    m_clock.setWall(QDateTime(QDate(2033, 12, 31), QTime(23, 0)));
    QString shown;
    modal::pushHandler([&](QDialog &d) {
        if (auto *box = qobject_cast<MessageDialog *>(&d))
            shown = box->textLabel()->text();
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(panel().versionButton(), Qt::LeftButton);
    EXPECT_EQ(modal::pendingCount(), 0);
    const QString head = QStringLiteral("型番：K100\nバージョン：%1.%2.%3\n\n")
                             .arg(appinfo::versionMajor())
                             .arg(appinfo::versionMinor())
                             .arg(appinfo::versionRevision());
    EXPECT_TRUE(shown.startsWith(head)) << shown.toStdString();
    // The credits end with the year; the keys follow after an empty line.
    const QStringList lines = shown.split(u'\n');
    ASSERT_GE(lines.size(), 7);
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("2033"))) << shown.toStdString();
    EXPECT_TRUE(lines[5].isEmpty());
}

TEST_F(ControlPanelTest, RightClickOnThePreviewOffersCopyWhichPutsItsDrawingOnTheClipboard)
{
    panel().previewToggle()->setChecked(true);
    QApplication::clipboard()->clear();
    QTest::mouseClick(panel().ticketPreview(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(panel().previewMenu()->isVisible());
    QTest::mouseClick(panel().ticketPreview(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(panel().previewMenu()->isVisible());
    panel().copyPreviewAction()->trigger();
    panel().previewMenu()->hide();
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(220, 93));
    EXPECT_EQ(copied.pixelColor(0, 0), QColor(Qt::white)); // the blank preview
    // What is drawn is what is copied: a ticket drawn at a stop.
    useTestFolders();
    setOptions([](Options &o) {
        o.ticketPreviewUsed = true;
        o.ticketPluginFile = sharedPlugin(QStringLiteral("standard.4SP"));
    });
    ASSERT_TRUE(preview().loadPlugin(sharedPlugin(QStringLiteral("standard.4SP"))));
    writeNumberedRoute(12, 3);
    setRouteByKeypad("12", "1");
    const QImage drawn = panel().ticketPreview()->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_NE(drawn, copied) << "no ticket was drawn";
    panel().copyPreviewAction()->trigger();
    EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), drawn);
}

TEST_F(ControlPanelTest, ThePanelsStateGoesIntoTheSettingsAndComesBack)
{
    panel().move(40, 50);
    panel().scrollSpeedBar()->setValue(37);
    panel().scrollRestBar()->setValue(1200);
    panel().lateNightBox()->setChecked(true);
    QTest::mouseDClick(panel().entryPanel(1), Qt::LeftButton, {}, QPoint(5, 100));
    panel().storePlace();
    const PanelBlock out = settings().record().panel;
    EXPECT_EQ(out.hiddenEntryPanel, 1);
    EXPECT_EQ(out.scrollSpeed, 37);
    EXPECT_EQ(out.scrollRest, 1200);
    EXPECT_EQ(out.lateNight, 1);
    EXPECT_EQ(out.previewOpen, 0);
    EXPECT_EQ(out.left, panel().pos().x() * 15);
    EXPECT_EQ(out.top, panel().pos().y() * 15);

    PanelBlock in;
    in.hiddenEntryPanel = 0;
    in.scrollSpeed = 5;
    in.scrollRest = 1500;
    in.lateNight = 0;
    in.previewOpen = 1;
    in.left = 1500;
    in.top = 3000;
    ASSERT_EQ(settings().apply(withPanel(settings(), in)).outcome, Settings::LoadResult::Outcome::Loaded);
    EXPECT_EQ(panel().pos(), QPoint(100, 200));
    EXPECT_EQ(panel().scrollSpeedBar()->value(), 5);
    EXPECT_EQ(panel().scrollSpeedBox()->text(), QStringLiteral("5"));
    EXPECT_EQ(panel().scrollRestBox()->text(), QStringLiteral("1500"));
    EXPECT_FALSE(panel().lateNightBox()->isChecked());
    EXPECT_TRUE(panel().previewToggle()->isChecked());
    EXPECT_EQ(panel().width(), 594); // the preview pane opened
    EXPECT_EQ(frontPanel(panel()), 1);
    panel().storePlace();
    EXPECT_EQ(settings().record().panel, in);
}

// A position saved on a screen that is no longer there (a second monitor
// unplugged, a damaged file) would put the panel where nobody can reach it:
// the panel then stays where it is. Any position that keeps part of it on a
// screen is taken as saved.
TEST_F(ControlPanelTest, ASavedPositionOffEveryScreenLeavesThePanelWhereItIs)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint start(screen.left() + 30, screen.top() + 40);
    const QSize outer = panel().frameGeometry().size();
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
    int speed = 9;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        panel().move(start);
        PanelBlock saved = settings().record().panel;
        saved.left = c.saved.x() * 15;
        saved.top = c.saved.y() * 15;
        saved.scrollSpeed = ++speed;
        ASSERT_EQ(settings().apply(withPanel(settings(), saved)).outcome, Settings::LoadResult::Outcome::Loaded);
        EXPECT_EQ(panel().pos(), c.taken ? c.saved : start);
        EXPECT_EQ(panel().scrollSpeedBar()->value(), speed); // the rest is restored all the same
    }
}

TEST_F(ControlPanelTest, ClosingAsksAndNoKeepsEverythingRunning)
{
    modal::setNextAnswer(modal::No);
    panel().close();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(m_quits, 0);
    ASSERT_EQ(modal::records().size(), 1);
    const modal::Record &r = modal::records().first();
    EXPECT_EQ(r.text, QStringLiteral("Kestrovaを終了しますか？"));
    EXPECT_EQ(r.title, QStringLiteral("Kestrovaの終了確認"));
    EXPECT_EQ(r.icon, modal::Icon::Question);
    EXPECT_EQ(r.buttons, modal::Buttons::YesNo);

    modal::setNextAnswer(modal::Yes);
    panel().close();
    EXPECT_EQ(m_quits, 1);
}

// With Qt's own Japanese words installed, as the program installs them, the
// quit question's buttons read in Japanese like the question; without them
// (no translations on the machine) Qt's English stays and nothing fails.
TEST_F(ControlPanelTest, TheCloseQuestionsButtonsAreJapaneseWithQtsTranslations)
{
    const auto buttonsOfTheQuestion = [this] {
        QStringList texts;
        modal::pushHandler([&](QDialog &d) {
            if (auto *box = qobject_cast<QMessageBox *>(&d))
                for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No})
                    texts << (box->button(b) ? box->button(b)->text() : QString());
            return int(modal::No);
        });
        bool cancel = false;
        panel().askToQuit(cancel);
        return texts;
    };
    {
        const auto japanese = qttranslations::installJapanese();
        ASSERT_TRUE(japanese) << "Qt's translations in " << qttranslations::defaultFolder().toStdString()
                              << " (qt6-translations-l10n)";
        EXPECT_EQ(buttonsOfTheQuestion(), (QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}));
        // Qt's dialogs too: the pickers' and the colour picker's words.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
        EXPECT_EQ(QCoreApplication::translate("QColorDialog", "Select Color"), QStringLiteral("色を選択"));
    }
    EXPECT_EQ(buttonsOfTheQuestion(), (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}))
        << "removed with its translator";
    const QTemporaryDir none;
    EXPECT_EQ(qttranslations::installJapanese(none.path()), nullptr);
    EXPECT_EQ(buttonsOfTheQuestion(), (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
}

TEST_F(ControlPanelTest, YesIsTheDefaultAnswerOfTheCloseQuestion)
{
    bool defaultIsYes = false;
    modal::pushHandler([&](QDialog &d) {
        auto *box = qobject_cast<QMessageBox *>(&d);
        defaultIsYes = box && box->defaultButton() == box->button(QMessageBox::Yes);
        return int(modal::No);
    });
    bool cancel = false;
    panel().askToQuit(cancel);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(defaultIsYes);
}
