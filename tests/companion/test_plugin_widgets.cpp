// The plugin calls that fill window controls.
#include "PluginTestSupport.h"

#include "core/platform/Clock.h"
#include "core/ticket/TicketPluginCalls.h"
#include "gui/dialogs/TicketPluginWidgets.h"
#include "gui/platform/Modal.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace plugintest;

// Before each call the box holds a sentence, so the test can tell replacing from leaving alone.
// The four lines show that the old text is gone, and the unusable file must leave it in place. The
// null box in the last call only has to be survived.
TEST(PluginWidgets, CommentFillsTheBoxLineByLine)
{
    QPlainTextEdit box;
    box.setPlainText(QStringLiteral("前のプラグイン"));
    showPluginComment(sharedPlugin(QStringLiteral("barcode-company.4SP")), &box);
    const QStringList lines = box.toPlainText().split(u'\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.first(), QStringLiteral("2 本の NW-7 バーコードと社名切り替えに対応した整理券です。"));

    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.4SP"));
    writeFile(bad, "not a plugin\n");
    box.setPlainText(QStringLiteral("前のプラグイン"));
    showPluginComment(bad, &box);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("前のプラグイン")) << "no usable plugin leaves the box alone";
    showPluginComment(bad, nullptr);
}

TEST(PluginWidgets, CompanyNamesAreAddedAfterWhatTheListHolds)
{
    // One entry is there beforehand, so a call that cleared the list or inserted in front would
    // show. The count is 1 held entry plus 3 company names, which makes 4.
    QComboBox list;
    list.addItem(QStringLiteral("既存"));
    fillCompanyList(sharedPlugin(QStringLiteral("barcode-company.4SP")), &list);
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.itemText(0), QStringLiteral("既存"));
    EXPECT_EQ(list.itemText(1), QStringLiteral("ケストロヴァ交通"));
    EXPECT_EQ(list.itemText(2), QStringLiteral("あおば台バス"));
    EXPECT_EQ(list.itemText(3), QStringLiteral("しろがね観光バス"));

    // The plain ticket has no companies; a missing file adds nothing either.
    fillCompanyList(sharedPlugin(QStringLiteral("standard.4SP")), &list);
    fillCompanyList(QStringLiteral("/nonexistent/x.4SP"), &list);
    fillCompanyList(QStringLiteral("/nonexistent/x.4SP"), nullptr);
    EXPECT_EQ(list.count(), 4);
}

int main(int argc, char **argv)
{
    // No widget may be built before the application object exists. It also takes Qt's own
    // arguments out of argv before GoogleTest reads what is left.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
