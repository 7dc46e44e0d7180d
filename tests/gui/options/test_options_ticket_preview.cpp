// The ticket preview's page of the options dialog: choosing, describing and
// clearing a plugin through the ticket preview, the control panel's preview
// size and company list following it, and the fixed date.
#include "OptionsDialogTest.h"

#include "core/ticket/PluginTestSupport.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace plugintest;

namespace {

// Returns the rows' texts from top to bottom, so a test can compare a whole list at once or keep
// it to compare later.
QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The same for a combo box, which gives its texts by index through itemText() and not through item
// objects.
QStringList items(const QComboBox *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

// The next file dialog chooses path (or is cancelled when path is empty).
void answerFile(const QString &path, QString *filterSeen = nullptr, QString *titleSeen = nullptr)
{
    // The handler runs after this function has returned, so path and the two pointers are captured
    // by value. The strings pointed to must live until the click that opens the dialog is over.
    modal::pushHandler([=](QDialog &d) {
        // The handler may be given another kind of dialog; that one is rejected and the caller's
        // strings stay empty, so its checks fail.
        auto *fd = qobject_cast<QFileDialog *>(&d);
        if (!fd)
            return int(QDialog::Rejected);
        if (filterSeen)
            *filterSeen = fd->nameFilters().join(u';');
        if (titleSeen)
            *titleSeen = fd->windowTitle();
        // Comes after the filter and title are noted, so that they are reported for a cancelled
        // dialog too.
        if (path.isEmpty())
            return int(QDialog::Rejected);
        fd->selectFile(path);
        return int(QDialog::Accepted);
    });
}

// Starts each test on page 5 with the preview switched on and two plugins at hand: m_plain,
// without barcodes or company switching, and m_bars, with two barcodes and three company names.
class TicketPreviewPageTest : public OptionsDialogTest
{
protected:
    void SetUp() override
    {
        OptionsDialogTest::SetUp();
        dlg().showPage(5);
        dlg().previewUsedBox()->setChecked(true);
        // Lets the events caused by showing the page and ticking the box be handled before the
        // test looks at anything.
        QApplication::processEvents();
        m_plain = sharedPlugin(QStringLiteral("standard.4SP"));
        m_bars = sharedPlugin(QStringLiteral("barcode-company.4SP"));
    }

    void click(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

    // The good test plugin as a file, or a copy of it with one change.
    QString pluginFile() { return pluginFile(QByteArray(goodPlugin())); }
    // Replaces every occurrence of from in the good plugin. If from isn't found the bytes stay as
    // they were and the plugin is still a good one, so the text must match the plugin's exactly.
    QString pluginFile(const char *from, const char *to)
    {
        return pluginFile(QByteArray(goodPlugin()).replace(from, to));
    }
    QString pluginFile(const QByteArray &bytes)
    {
        // The counter is raised before use, giving p1.4SP, p2.4SP and so on, so a test can make
        // several plugins without overwriting an earlier one.
        const QString name = QStringLiteral("p%1.4SP").arg(++m_files);
        writeFile(name, bytes);
        return path(name);
    }

    // What the control panel shows of the ticket preview, by the controls' names.
    // (The preview pane is made the first time one of its controls is asked for.)
    QWidget *panelPicture()
    {
        // Called for its side effect: findChild() would return null while the pane hasn't been
        // made.
        panel().ticketPreview();
        return panel().findChild<QWidget *>(QStringLiteral("picSeirikenPrev"));
    }
    QComboBox *panelCompanies()
    {
        panel().companyList();
        return panel().findChild<QComboBox *>(QStringLiteral("Combo1"));
    }

    int m_files = 0;
    QString m_plain, m_bars;
};

} // namespace

TEST_F(TicketPreviewPageTest, PropertyListHasSixLinesWithoutBarcodesAndTenWithThem)
{
    // Asking for both controls first makes the pane before any plugin is loaded, so the sizes and
    // names checked below come from the loads.
    ASSERT_NE(panelPicture(), nullptr);
    ASSERT_NE(panelCompanies(), nullptr);
    ASSERT_TRUE(preview().loadPlugin(m_plain));
    EXPECT_EQ(items(dlg().pluginPropertyList()), (QStringList{
                                                     QStringLiteral("日付の印字 ---> 可能"),
                                                     QStringLiteral("時刻の印字 ---> 可能"),
                                                     QStringLiteral("系統番号の印字 ---> 可能"),
                                                     QStringLiteral("停名の印字 ---> 可能"),
                                                     QStringLiteral("バーコード印字 ---> 不可"),
                                                     QStringLiteral("社名切り替え:---> 不可"),
                                                 }));
    EXPECT_EQ(panelPicture()->size(), QSize(220, 93));
    // Splitting at the line breaks shows that the comment arrives as three separate lines.
    EXPECT_EQ(dlg().pluginCommentBox()->toPlainText().split(u'\n').size(), 3);

    ASSERT_TRUE(preview().loadPlugin(m_bars));
    const QStringList lines = items(dlg().pluginPropertyList());
    // Stops the test if the count is wrong, as the indexes up to 9 would then be out of range. The
    // four lines more than for the plain plugin are the barcode details at 5 to 8, which push the
    // company line from 5 to 9.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[5], QStringLiteral("バーコード本数 ---> 2"));
    EXPECT_EQ(lines[6], QStringLiteral("バーコード系統方式 ---> 系統番号＋往復フラグ"));
    EXPECT_EQ(lines[7], QStringLiteral("設定可能な系統範囲 ---> 1 ～ 9999"));
    EXPECT_EQ(lines[8], QStringLiteral("停留所認識範囲 ---> 1 ～ 99"));
    EXPECT_EQ(lines[9], QStringLiteral("社名切り替え:---> 可能"));
    EXPECT_EQ(panelPicture()->size(), QSize(230, 116)) << "the preview takes the ticket's size";
    // Loading a plugin adds its names after what the list holds.
    EXPECT_EQ(items(panelCompanies()).size(), 3);
    // Loading the same plugin again gives 3 + 3 = 6 entries, so a load by itself doesn't empty the
    // list. The dialog's pick button does, as the test of choosing a plugin shows.
    ASSERT_TRUE(preview().loadPlugin(m_bars));
    EXPECT_EQ(items(panelCompanies()).size(), 6);
}

TEST_F(TicketPreviewPageTest, OnlyOneCountsAsSupportedAndCompanySwitchingCountsFromOne)
{
    // The date line comes first. With the value 2 it must read as not possible, though 2 isn't
    // zero.
    const QString two = pluginFile("date = 1", "date = 2");
    ASSERT_TRUE(preview().loadPlugin(two));
    EXPECT_EQ(dlg().pluginPropertyList()->item(0)->text(), QStringLiteral("日付の印字 ---> 不可"));

    // Here 3 still counts as possible, unlike the date's 2, so the two kinds of value can't share
    // one test for support.
    const QString three = pluginFile("company-switch = 2", "company-switch = 3");
    ASSERT_TRUE(preview().loadPlugin(three));
    // The company line is the last one whether the list has six lines or ten, so it is found from
    // the end.
    EXPECT_EQ(dlg().pluginPropertyList()->item(dlg().pluginPropertyList()->count() - 1)->text(),
              QStringLiteral("社名切り替え:---> 可能"));
    // Loads append, so names from the earlier plugin may stand in front; just the last two are
    // compared.
    EXPECT_EQ(items(panelCompanies()).mid(items(panelCompanies()).size() - 2),
              (QStringList{QStringLiteral("第一交通"), QStringLiteral("第二交通")}));
}

TEST_F(TicketPreviewPageTest, ChoosingAPluginFillsThePageAndRefillsTheCompanyList)
{
    // The list holds another plugin's names first.
    ASSERT_TRUE(preview().loadPlugin(pluginFile()));
    // Pins the starting state: without emptying, the pick below would leave 2 + 3 = 5 names where
    // three are expected.
    ASSERT_EQ(items(panelCompanies()), (QStringList{QStringLiteral("第一交通"), QStringLiteral("第二交通")}));
    QString filter, title;
    answerFile(m_bars, &filter, &title);
    click(dlg().pluginPickButton());
    EXPECT_EQ(title, QStringLiteral("プラグインの選択"));
    // Compares only the beginning, since the handler joins the filters into one string and more
    // text may follow.
    EXPECT_TRUE(filter.startsWith(QStringLiteral("整理券プラグイン(*.4SP) (*.4SP"))) << filter.toStdString();
    EXPECT_EQ(dlg().pluginFileBox()->text(), m_bars);
    EXPECT_EQ(dlg().pluginPropertyList()->count(), 10);
    EXPECT_EQ(items(panelCompanies()), (QStringList{QStringLiteral("ケストロヴァ交通"), QStringLiteral("あおば台バス"),
                                                    QStringLiteral("しろがね観光バス")}))
        << "emptied, then filled by the plugin";
    EXPECT_TRUE(modal::records().isEmpty());

    // A plugin without company switching leaves the list empty.
    answerFile(m_plain);
    click(dlg().pluginPickButton());
    // The three names from the pick before must be gone: the list is emptied for this plugin as
    // well, and nothing is added.
    EXPECT_EQ(panelCompanies()->count(), 0);
    EXPECT_EQ(panelPicture()->size(), QSize(220, 93));
}

TEST_F(TicketPreviewPageTest, CancelledFileDialogChangesNothing)
{
    ASSERT_TRUE(preview().loadPlugin(m_bars));
    // The plugin was loaded through the preview and not picked on the page, so the box is set by
    // hand to have something that could be lost.
    dlg().pluginFileBox()->setText(m_bars);
    const QStringList list = items(dlg().pluginPropertyList());
    const QString comment = dlg().pluginCommentBox()->toPlainText();
    const QStringList companies = items(panelCompanies());
    answerFile(QString());
    click(dlg().pluginPickButton());
    EXPECT_TRUE(modal::records().isEmpty()) << "no message";
    EXPECT_EQ(dlg().pluginFileBox()->text(), m_bars);
    EXPECT_EQ(items(dlg().pluginPropertyList()), list);
    EXPECT_EQ(dlg().pluginCommentBox()->toPlainText(), comment);
    // Cancelling must leave the names alone, so the list may be emptied only once a file has been
    // chosen.
    EXPECT_EQ(items(panelCompanies()), companies);
}

TEST_F(TicketPreviewPageTest, AFileThatIsNoPluginIsReportedAndKeepsThePreviousOne)
{
    ASSERT_TRUE(preview().loadPlugin(m_bars));
    dlg().pluginFileBox()->setText(m_bars);
    const QStringList list = items(dlg().pluginPropertyList());
    const QString comment = dlg().pluginCommentBox()->toPlainText();
    // The file exists and differs from the good plugin just in a size that is no number, so it is
    // the contents that get refused.
    answerFile(pluginFile("size = 16", "size = big"));
    click(dlg().pluginPickButton());
    // Exactly one message is expected, and the checks below index it, so a wrong count ends the
    // test here.
    ASSERT_EQ(modal::records().size(), 1);
    EXPECT_EQ(modal::records()[0].text, QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"));
    EXPECT_EQ(modal::records()[0].title, QStringLiteral("プラグインロードエラー"));
    EXPECT_EQ(modal::records()[0].icon, modal::Icon::Critical);
    EXPECT_EQ(modal::records()[0].buttons, modal::Buttons::Ok);
    EXPECT_EQ(dlg().pluginFileBox()->text(), m_bars);
    EXPECT_EQ(items(dlg().pluginPropertyList()), list);
    EXPECT_EQ(dlg().pluginCommentBox()->toPlainText(), comment);
    // The list is emptied before the chosen file is loaded, and a failed load adds no names. The
    // page and the picture size still show the earlier plugin, so the two sides differ on purpose
    // after an error.
    EXPECT_EQ(panelCompanies()->count(), 0) << "the company list stays empty";
    EXPECT_EQ(panelPicture()->size(), QSize(230, 116));
}

TEST_F(TicketPreviewPageTest, NothingOrNoPluginLoadedChangesNothingShown)
{
    ASSERT_TRUE(preview().loadPlugin(m_plain));
    const QStringList list = items(dlg().pluginPropertyList());
    // Three ways to fail: no path, a path with no file, and a file whose format value is refused.
    // After each one the plain plugin's lines and size must still be shown.
    for (const QString &file :
         {QString(), path(QStringLiteral("missing.4SP")), pluginFile("format = 1", "format = 9")}) {
        // The false result is the caller's only sign of failure; the message seen after a bad pick
        // comes from the dialog's side.
        EXPECT_FALSE(preview().loadPlugin(file)) << file.toStdString();
        EXPECT_EQ(items(dlg().pluginPropertyList()), list);
        EXPECT_EQ(panelPicture()->size(), QSize(220, 93));
    }
    EXPECT_TRUE(modal::records().isEmpty()) << "loading reports nothing itself";
}

TEST_F(TicketPreviewPageTest, ClearButtonEmptiesThePageButKeepsTheCompanyListAndPreviewSize)
{
    answerFile(m_bars);
    click(dlg().pluginPickButton());
    ASSERT_EQ(panelCompanies()->count(), 3);
    // The plugin is picked first, so that the box, the property list and the comment all have
    // something to clear.
    click(dlg().pluginClearButton());
    EXPECT_TRUE(dlg().pluginFileBox()->text().isEmpty());
    EXPECT_EQ(dlg().pluginPropertyList()->count(), 0);
    EXPECT_TRUE(dlg().pluginCommentBox()->toPlainText().isEmpty());
    EXPECT_EQ(panelCompanies()->count(), 3);
    EXPECT_EQ(panelPicture()->size(), QSize(230, 116));
}

TEST_F(TicketPreviewPageTest, DatePickerSetsTheFixedDateLabel)
{
    EXPECT_EQ(dlg().fixedDateLabel()->text(), QStringLiteral("2026/03/07"));
    modal::pushHandler([](QDialog &d) {
        // Found by object name inside the dialog. If it is missing the dialog is rejected, and the
        // label check after the click fails.
        auto *calendar = d.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"));
        if (!calendar)
            return int(QDialog::Rejected);
        // A one-digit month and day are used on purpose: the label must pad them to 01 and 05.
        calendar->setSelectedDate(QDate(2027, 1, 5));
        return int(QDialog::Accepted);
    });
    click(dlg().fixedDateButton());
    EXPECT_EQ(dlg().fixedDateLabel()->text(), QStringLiteral("2027/01/05"));

    modal::pushHandler([](QDialog &d) {
        // A date is selected here and the dialog then rejected, so a selection alone must not
        // reach the label.
        if (auto *calendar = d.findChild<QCalendarWidget *>(QStringLiteral("Calendar1")))
            calendar->setSelectedDate(QDate(2030, 12, 24));
        return int(QDialog::Rejected);
    });
    click(dlg().fixedDateButton());
    EXPECT_EQ(dlg().fixedDateLabel()->text(), QStringLiteral("2027/01/05")) << "a cancelled picker changes nothing";
    // The options the dialog gives out must carry the same text as the label.
    EXPECT_EQ(dlg().chosenOptions().fixedTicketDate, QStringLiteral("2027/01/05"));
}

// The dialog needs no other window: over the settings and a ticket preview
// alone it chooses and describes a plugin.
TEST_F(TicketPreviewPageTest, WorksWithoutTheOtherWindows)
{
    // Settings and preview are declared before the dialog built over them. Locals are destroyed in
    // reverse order, so the dialog goes first.
    Settings alone;
    TicketPreview ownPreview;
    OptionsDialog d(alone, ownPreview);
    d.show();
    d.showPage(5);
    d.previewUsedBox()->setChecked(true);
    // Loaded through the preview and not the button: the dialog must follow its preview's plugin
    // by itself.
    ASSERT_TRUE(ownPreview.loadPlugin(m_bars));
    EXPECT_EQ(d.pluginPropertyList()->count(), 10);
    answerFile(m_bars);
    click(d.pluginPickButton());
    EXPECT_EQ(d.pluginFileBox()->text(), m_bars);
    // Still three names after loading the plugin twice: the preview holds those of the present
    // plugin, while the control panel's list would grow.
    EXPECT_EQ(ownPreview.companies().size(), 3);
}

// The control panel shows the ticket in its preview pane, above the company
// list; a shipped plugin must be seen there whole.
TEST_F(TicketPreviewPageTest, EveryShippedTicketFitsThePreviewPaneOfTheControlPanel)
{
    auto *paneToggle = panel().findChild<QAbstractButton *>(QStringLiteral("Check4"));
    ASSERT_NE(paneToggle, nullptr);
    paneToggle->click(); // the pane open
    // Opening the pane may leave layout work waiting; it is handled here, before positions are
    // read.
    QApplication::processEvents();
    const QStringList shipped = QDir(sourcePluginDir()).entryList({QStringLiteral("*.4SP")});
    // With an empty list the loop would check nothing and the test would pass, for instance after
    // a wrong folder name.
    ASSERT_FALSE(shipped.isEmpty());
    for (const QString &name : shipped) {
        ASSERT_TRUE(preview().loadPlugin(sharedPlugin(name))) << name.toStdString();
        const QRect ticket = panelPicture()->geometry();
        EXPECT_TRUE(panel().rect().contains(ticket)) << name.toStdString() << ": the window cuts the ticket off";
        // QRect::bottom() is the last row inside the rectangle, top + height - 1. A ticket at 10
        // with height 116 ends at 125, so a list starting at 126 passes and one at 125 fails.
        EXPECT_LT(ticket.bottom(), panelCompanies()->geometry().top())
            << name.toStdString() << ": the company list covers it";
    }
}
