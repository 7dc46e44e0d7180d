// Page 5 of the options dialog driving the plugin calls: choosing, describing
// and clearing a plugin, the control panel's preview size and company list,
// and the fixed date.
#include "PluginTestSupport.h"
#include "settings/OptionDialogFixture.h"

#include "app/Windows.h"
#include "gui/panel/ControlPanel.h"
#include "gui/panel/PanelWidgets.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace plugintest;

namespace {

QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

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
    // The handler runs later, when the dialog opens. It keeps a copy of the path but only the
    // pointers to the two outputs, so those strings must live until the click is done.
    modal::pushHandler([=](QDialog &d) {
        auto *fd = qobject_cast<QFileDialog *>(&d);
        if (!fd)
            return int(QDialog::Rejected);
        if (filterSeen)
            *filterSeen = fd->nameFilters().join(u';');
        if (titleSeen)
            *titleSeen = fd->windowTitle();
        // Filters and title are noted before this, so they can be checked for a cancelled dialog
        // too.
        if (path.isEmpty())
            return int(QDialog::Rejected);
        fd->selectFile(path);
        return int(QDialog::Accepted);
    });
}

// What the control panel offers page 5: a preview picture and a company list,
// by their names. The panel window itself is never touched through its class.
class PanelStandIn : public QWidget
{
public:
    PanelStandIn()
    {
        // The page finds this child by its object name, so the name has to match the real panel's.
        picture->setObjectName(QStringLiteral("picSeirikenPrev"));
        picture->setGeometry(361 / 15, 26 / 15, 220, 93);
        companies->setObjectName(QStringLiteral("Combo1"));
        windows::registerCtl(reinterpret_cast<ControlPanel *>(this), this); // only its widget is asked for
    }
    ~PanelStandIn() override { windows::unregister(this); }

    // Both children belong to this widget and are deleted with it. They exist before the
    // constructor's body names them.
    QWidget *picture = new QWidget(this);
    QComboBox *companies = new QComboBox(this);
};

class OptionPage5 : public OptionDialogTest
{
protected:
    void SetUp() override
    {
        OptionDialogTest::SetUp();
        dlg().Option1_Click(5);
        dlg().chkUseSeiriPrev()->setChecked(true);
        QApplication::processEvents();
        m_plain = sharedPlugin(QStringLiteral("standard.4SP"));
        m_bars = sharedPlugin(QStringLiteral("barcode-company.4SP"));
    }

    void click(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

    // A copy of the good test plugin with one change, as a file.
    QString pluginFile(const char *from, const char *to)
    {
        // The running number gives each call its own file, so one test can use several altered
        // plugins.
        const QString path = m_dir.filePath(QStringLiteral("p%1.4SP").arg(++m_files));
        // If the text to replace is not in the good plugin, nothing changes and no error appears,
        // so it must match exactly.
        writeFile(path, QByteArray(goodPlugin()).replace(from, to));
        return path;
    }

    PanelStandIn m_panel;
    QTemporaryDir m_dir;
    int m_files = 0;
    QString m_plain, m_bars;
};

} // namespace

TEST_F(OptionPage5, PropertyListHasSixLinesWithoutBarcodesAndTenWithThem)
{
    EXPECT_NE(dlg().SetPlgin(m_plain), 0);
    EXPECT_EQ(items(dlg().List1()), (QStringList{
                                        QStringLiteral("日付の印字 ---> 可能"),
                                        QStringLiteral("時刻の印字 ---> 可能"),
                                        QStringLiteral("系統番号の印字 ---> 可能"),
                                        QStringLiteral("停名の印字 ---> 可能"),
                                        QStringLiteral("バーコード印字 ---> 不可"),
                                        QStringLiteral("社名切り替え:---> 不可"),
                                    }));
    EXPECT_EQ(m_panel.picture->size(), QSize(220, 93));
    EXPECT_EQ(dlg().txtPlginComment()->toPlainText().split(u'\n').size(), 3);

    EXPECT_NE(dlg().SetPlgin(m_bars), 0);
    const QStringList lines = items(dlg().List1());
    // The barcode plugin adds four detail lines between the barcode line and the company line, so
    // six become ten.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[5], QStringLiteral("バーコード本数 ---> 2"));
    EXPECT_EQ(lines[6], QStringLiteral("バーコード系統方式 ---> 系統番号＋往復フラグ"));
    EXPECT_EQ(lines[7], QStringLiteral("設定可能な系統範囲 ---> 1 ～ 9999"));
    EXPECT_EQ(lines[8], QStringLiteral("停留所認識範囲 ---> 1 ～ 99"));
    EXPECT_EQ(lines[9], QStringLiteral("社名切り替え:---> 可能"));
    EXPECT_EQ(m_panel.picture->size(), QSize(230, 116)) << "the preview takes the ticket's size";
    // SetPlgin itself adds the names after what the list holds.
    EXPECT_EQ(items(m_panel.companies).size(), 3);
    // Loading the same plugin again gives 3 + 3 = 6 names. Emptying the list is left to the
    // button's handler.
    EXPECT_NE(dlg().SetPlgin(m_bars), 0);
    EXPECT_EQ(items(m_panel.companies).size(), 6);
}

TEST_F(OptionPage5, OnlyOneCountsAsSupportedAndCompanySwitchingCountsFromOne)
{
    // For the date flag 2 does not mean supported, whereas a company-switch value of 3 further
    // down does.
    const QString two = pluginFile("date = 1", "date = 2");
    EXPECT_NE(dlg().SetPlgin(two), 0);
    EXPECT_EQ(dlg().List1()->item(0)->text(), QStringLiteral("日付の印字 ---> 不可"));

    const QString three = pluginFile("company-switch = 2", "company-switch = 3");
    EXPECT_NE(dlg().SetPlgin(three), 0);
    EXPECT_EQ(dlg().List1()->item(dlg().List1()->count() - 1)->text(), QStringLiteral("社名切り替え:---> 可能"));
    // Looks at the last two names only, because SetPlgin appends and another plugin was loaded
    // just before.
    EXPECT_EQ(items(m_panel.companies).mid(items(m_panel.companies).size() - 2),
              (QStringList{QStringLiteral("第一交通"), QStringLiteral("第二交通")}));
}

TEST_F(OptionPage5, ChoosingAPluginFillsThePageAndRefillsTheCompanyList)
{
    // A leftover name, to show that choosing a file empties the list first.
    m_panel.companies->addItems({QStringLiteral("前の会社")});
    QString filter, title;
    answerFile(m_bars, &filter, &title);
    click(dlg().Command1());
    EXPECT_EQ(title, QStringLiteral("プラグインの選択"));
    EXPECT_TRUE(filter.startsWith(QStringLiteral("整理券プラグイン(*.4SP) (*.4SP"))) << filter.toStdString();
    EXPECT_EQ(dlg().txtSeiriPlgDir()->text(), m_bars);
    EXPECT_EQ(dlg().List1()->count(), 10);
    EXPECT_EQ(items(m_panel.companies), (QStringList{QStringLiteral("ケストロヴァ交通"), QStringLiteral("あおば台バス"),
                                                     QStringLiteral("しろがね観光バス")}))
        << "emptied, then filled by the plugin";
    EXPECT_TRUE(modal::records().isEmpty());

    // A plugin without company switching leaves the list empty.
    answerFile(m_plain);
    click(dlg().Command1());
    EXPECT_EQ(m_panel.companies->count(), 0);
    EXPECT_EQ(m_panel.picture->size(), QSize(220, 93));
}

TEST_F(OptionPage5, CancelledFileDialogChangesNothing)
{
    // Fills the page first, so that there is something a cancelled dialog could wrongly change.
    ASSERT_NE(dlg().SetPlgin(m_bars), 0);
    dlg().txtSeiriPlgDir()->setText(m_bars);
    const QStringList list = items(dlg().List1());
    const QString comment = dlg().txtPlginComment()->toPlainText();
    const QStringList companies = items(m_panel.companies);
    answerFile(QString());
    click(dlg().Command1());
    EXPECT_TRUE(modal::records().isEmpty()) << "no message";
    EXPECT_EQ(dlg().txtSeiriPlgDir()->text(), m_bars);
    EXPECT_EQ(items(dlg().List1()), list);
    EXPECT_EQ(dlg().txtPlginComment()->toPlainText(), comment);
    // The names are still there, so the list may be emptied only after a file has been accepted.
    EXPECT_EQ(items(m_panel.companies), companies);
}

TEST_F(OptionPage5, AFileThatIsNoPluginIsReportedAndKeepsThePreviousOne)
{
    ASSERT_NE(dlg().SetPlgin(m_bars), 0);
    dlg().txtSeiriPlgDir()->setText(m_bars);
    const QStringList list = items(dlg().List1());
    const QString comment = dlg().txtPlginComment()->toPlainText();
    // The size is no number, so loading fails after the file dialog has already been accepted.
    answerFile(pluginFile("size = 16", "size = big"));
    click(dlg().Command1());
    ASSERT_EQ(modal::records().size(), 1);
    EXPECT_EQ(modal::records()[0].text, QStringLiteral("指定したファイルはプラグインでないか、内容が不正です"));
    EXPECT_EQ(modal::records()[0].title, QStringLiteral("プラグインロードエラー"));
    EXPECT_EQ(modal::records()[0].icon, modal::Icon::Critical);
    EXPECT_EQ(modal::records()[0].buttons, modal::Buttons::Ok);
    EXPECT_EQ(dlg().txtSeiriPlgDir()->text(), m_bars);
    EXPECT_EQ(items(dlg().List1()), list);
    EXPECT_EQ(dlg().txtPlginComment()->toPlainText(), comment);
    // The button empties the list before it loads the plugin, so a failed load loses the names
    // although the rest of the page is kept.
    EXPECT_EQ(m_panel.companies->count(), 0) << "the company list stays empty";
    EXPECT_EQ(m_panel.picture->size(), QSize(230, 116));
}

TEST_F(OptionPage5, SetPlginOfNothingOrNoPluginChangesNothing)
{
    ASSERT_NE(dlg().SetPlgin(m_plain), 0);
    const QStringList list = items(dlg().List1());
    // Three ways to fail: an empty path, a file that does not exist, and a format number that is
    // not accepted. Each returns 0 and leaves the list and the preview size alone.
    for (const QString &path :
         {QString(), m_dir.filePath(QStringLiteral("missing.4SP")), pluginFile("format = 1", "format = 9")}) {
        EXPECT_EQ(dlg().SetPlgin(path), 0) << path.toStdString();
        EXPECT_EQ(items(dlg().List1()), list);
        EXPECT_EQ(m_panel.picture->size(), QSize(220, 93));
    }
    EXPECT_TRUE(modal::records().isEmpty()) << "SetPlgin reports nothing itself";
}

TEST_F(OptionPage5, ClearButtonEmptiesThePageButKeepsTheCompanyListAndPreviewSize)
{
    answerFile(m_bars);
    click(dlg().Command1());
    ASSERT_EQ(m_panel.companies->count(), 3);
    click(dlg().Command11());
    EXPECT_TRUE(dlg().txtSeiriPlgDir()->text().isEmpty());
    EXPECT_EQ(dlg().List1()->count(), 0);
    EXPECT_TRUE(dlg().txtPlginComment()->toPlainText().isEmpty());
    // Clearing affects only the page itself. The panel keeps the three names and the ticket size
    // of the plugin that was removed.
    EXPECT_EQ(m_panel.companies->count(), 3);
    EXPECT_EQ(m_panel.picture->size(), QSize(230, 116));
}

TEST_F(OptionPage5, DatePickerSetsTheFixedDateLabel)
{
    EXPECT_EQ(dlg().Label10()->text(), QStringLiteral("2026/03/07"));
    modal::pushHandler([](QDialog &d) {
        auto *calendar = d.findChild<QCalendarWidget *>(QStringLiteral("Calendar1"));
        // Without the calendar the picker is cancelled, and the label check below then fails
        // instead of the test crashing.
        if (!calendar)
            return int(QDialog::Rejected);
        calendar->setSelectedDate(QDate(2027, 1, 5));
        return int(QDialog::Accepted);
    });
    click(dlg().Command7());
    // Month and day are padded to two digits, so the fifth of January reads 01/05.
    EXPECT_EQ(dlg().Label10()->text(), QStringLiteral("2027/01/05"));

    // Picks another day and then cancels, to show that the label takes the date only when the
    // picker is accepted.
    modal::pushHandler([](QDialog &d) {
        if (auto *calendar = d.findChild<QCalendarWidget *>(QStringLiteral("Calendar1")))
            calendar->setSelectedDate(QDate(2030, 12, 24));
        return int(QDialog::Rejected);
    });
    click(dlg().Command7());
    EXPECT_EQ(dlg().Label10()->text(), QStringLiteral("2027/01/05")) << "a cancelled picker changes nothing";
}

TEST_F(OptionPage5, WorksWithoutAControlPanel)
{
    // Leaves the page with no panel to pass a size or names to. Both the direct call and the
    // button must still fill the page.
    windows::unregister(&m_panel);
    EXPECT_NE(dlg().SetPlgin(m_bars), 0);
    EXPECT_EQ(dlg().List1()->count(), 10);
    answerFile(m_bars);
    click(dlg().Command1());
    EXPECT_EQ(dlg().txtSeiriPlgDir()->text(), m_bars);
}

// The control panel shows the ticket in its preview pane, above the company
// list; a shipped plugin must be seen there whole.
TEST_F(OptionPage5, EveryShippedTicketFitsThePreviewPaneOfTheControlPanel)
{
    windows::unregister(&m_panel);
    ControlPanel ctl;
    ctl.Check4()->click(); // the pane open
    QApplication::processEvents();
    const QStringList shipped = QDir(sourcePluginDir()).entryList({QStringLiteral("*.4SP")});
    // With no plugins found the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(shipped.isEmpty());
    for (const QString &name : shipped) {
        ASSERT_NE(dlg().SetPlgin(sharedPlugin(name)), 0) << name.toStdString();
        // Read after each SetPlgin, because loading a plugin resizes the picture to its ticket.
        const QRect ticket = ctl.picSeirikenPrev()->geometry();
        EXPECT_TRUE(ctl.rect().contains(ticket)) << name.toStdString() << ": the window cuts the ticket off";
        // QRect::bottom() is the last row inside the ticket, so it must be strictly above the
        // list's first row for the two not to overlap.
        EXPECT_LT(ticket.bottom(), ctl.Combo1()->geometry().top())
            << name.toStdString() << ": the company list covers it";
    }
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Lets a message box that has no queued handler close by itself. The test of the invalid file
    // relies on this, as it queues an answer for the file dialog only.
    modal::setAutoAnswer(true);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
