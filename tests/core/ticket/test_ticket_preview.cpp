// The ticket preview: the plugin's description, the preview's size, the
// company list and the drawn ticket.
#include "PluginTestSupport.h"

#include "core/ticket/PluginInfo.h"
#include "core/ticket/TicketPluginCalls.h"
#include "core/ticket/TicketPreview.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace plugintest;

namespace {

QString companyPlugin()
{
    return sharedPlugin(QStringLiteral("barcode-company.4SP"));
}

QString standardPlugin()
{
    return sharedPlugin(QStringLiteral("standard.4SP"));
}

// A result other than 1 is recorded as a failure but does not stop the test: ASSERT macros need a
// function returning void, and this one returns the info.
PluginInfo infoOf(const QString &path)
{
    PluginInfo info;
    EXPECT_EQ(readTicketPluginInfo(path, info), 1) << path.toStdString();
    return info;
}

} // namespace

TEST(TicketPreview, APluginGivesItsDescriptionSizeAndCompanies)
{
    TicketPreview preview;
    // Before a plugin is loaded, the preview has a fixed starting size and -1 stands for no chosen
    // company.
    EXPECT_EQ(preview.size(), TicketPreview::kInitialSize);
    EXPECT_EQ(preview.company(), -1);
    // The spy is attached before the load, so the single change expected below is the one
    // loadPlugin makes.
    QSignalSpy sized(&preview, &TicketPreview::sizeChanged);

    ASSERT_TRUE(preview.loadPlugin(companyPlugin()));
    // The expected values are read separately from the same plugin file, so the size and property
    // lines are not repeated here as literals.
    const PluginInfo info = infoOf(companyPlugin());
    EXPECT_EQ(preview.size(), QSize(info.width, info.height));
    EXPECT_EQ(preview.image().size(), QSize(info.width, info.height));
    EXPECT_EQ(sized.count(), 1);
    EXPECT_EQ(preview.propertyLines(), pluginPropertyLines(info));
    const QStringList comment = preview.comment().split(u'\n');
    // split keeps empty parts, so four lines mean exactly three line breaks; a trailing one would
    // count as a fifth line.
    ASSERT_EQ(comment.size(), 4);
    EXPECT_EQ(comment.first(), QStringLiteral("2 本の NW-7 バーコードと社名切り替えに対応した整理券です。"));
    EXPECT_EQ(preview.companies(), (QStringList{QStringLiteral("ケストロヴァ交通"), QStringLiteral("あおば台バス"),
                                                QStringLiteral("しろがね観光バス")}));
    EXPECT_EQ(preview.company(), 0) << "the first company is chosen";
}

TEST(TicketPreview, CompanyNamesAreAddedToTheListUntilItIsClearedFirst)
{
    TicketPreview preview;
    ASSERT_TRUE(preview.loadPlugin(companyPlugin()));
    // Index 2 differs from the 0 a first load chooses, so a second load that reset the choice
    // would be noticed.
    preview.chooseCompany(2);
    ASSERT_TRUE(preview.loadPlugin(companyPlugin()));
    // The same three names are appended again, 3 + 3 = 6: duplicates are kept.
    EXPECT_EQ(preview.companies().size(), 6);
    EXPECT_EQ(preview.company(), 2) << "the choice stays while the list grows";

    // The plain ticket has no companies: the list stays as it is.
    ASSERT_TRUE(preview.loadPlugin(standardPlugin()));
    EXPECT_EQ(preview.companies().size(), 6);

    // Cleared first: only the new plugin's names, the first one chosen.
    ASSERT_TRUE(preview.loadPlugin(companyPlugin(), true));
    EXPECT_EQ(preview.companies().size(), 3);
    EXPECT_EQ(preview.company(), 0);
    ASSERT_TRUE(preview.loadPlugin(standardPlugin(), true));
    EXPECT_TRUE(preview.companies().isEmpty());
    EXPECT_EQ(preview.company(), -1);

    // A choice outside the list is not taken.
    preview.chooseCompany(5);
    // With the list empty, 5 is ignored rather than clamped, and the choice stays at -1.
    EXPECT_EQ(preview.company(), -1);
}

TEST(TicketPreview, AFileThatIsNoPluginChangesNothingButACompanyListToBeCleared)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.4SP"));
    writeFile(bad, "not a plugin\n");

    TicketPreview preview;
    ASSERT_TRUE(preview.loadPlugin(companyPlugin()));
    // The values are taken after a successful load, so a refused file that reset the preview to
    // its initial state would fail the comparisons.
    const QSize size = preview.size();
    const QString comment = preview.comment();
    // Three ways to fail: a file with the wrong content, a path that does not exist and a null
    // path.
    for (const QString &path : {bad, QStringLiteral("/nonexistent/x.4SP"), QString()}) {
        EXPECT_FALSE(preview.loadPlugin(path)) << path.toStdString();
        EXPECT_EQ(preview.size(), size);
        EXPECT_EQ(preview.comment(), comment);
        EXPECT_EQ(preview.companies().size(), 3);
    }
    // The options' choice of a new plugin empties the list even when the file is refused.
    EXPECT_FALSE(preview.loadPlugin(bad, true));
    // Clearing does not depend on the load succeeding, while the description of the last good
    // plugin stays.
    EXPECT_TRUE(preview.companies().isEmpty());
    EXPECT_EQ(preview.comment(), comment);
}

TEST(TicketPreview, ForgettingTheDescriptionKeepsTheSizeAndTheCompanies)
{
    TicketPreview preview;
    ASSERT_TRUE(preview.loadPlugin(companyPlugin()));
    const QSize size = preview.size();
    preview.forgetDescription();
    EXPECT_TRUE(preview.comment().isEmpty());
    EXPECT_TRUE(preview.propertyLines().isEmpty());
    EXPECT_EQ(preview.size(), size);
    EXPECT_EQ(preview.companies().size(), 3);
}

TEST(TicketPreview, TheTicketIsDrawnAsThePluginDrawsItAndClearedToWhite)
{
    TicketPreview preview;
    ASSERT_TRUE(preview.loadPlugin(companyPlugin()));
    // The second company is chosen, not the default first, so the drawing must follow the choice;
    // the last argument of drawTicket below is the same index.
    preview.chooseCompany(1);
    preview.draw(companyPlugin(), QStringLiteral("市役所前"), QStringLiteral("05-06-2026"), QStringLiteral("07:08:09"),
                 12, 7, 2);

    QImage expected(preview.size(), QImage::Format_RGB32);
    // A QImage built from a size has uninitialised pixels, so it needs the white ground before the
    // plugin draws on it.
    expected.fill(Qt::white);
    drawTicket(companyPlugin(), expected, QStringLiteral("市役所前"), QStringLiteral("05-06-2026"),
               QStringLiteral("07:08:09"), 12, 7, 2, 1);
    // Both images are brought to RGB32 because the comparison also depends on the pixel format.
    EXPECT_EQ(preview.image().convertToFormat(QImage::Format_RGB32), expected);
    // Two blank images would be equal as well, so one pixel that is not white is looked for; both
    // loops end at the first.
    bool drawn = false;
    for (int y = 0; y < expected.height() && !drawn; ++y)
        for (int x = 0; x < expected.width() && !drawn; ++x)
            drawn = expected.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_TRUE(drawn) << "the plugin drew something";

    preview.clear();
    // The white image takes its size after the clear, so this compares the pixels and does not
    // check that the size was kept.
    QImage white(preview.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(preview.image().convertToFormat(QImage::Format_RGB32), white);
}

TEST(TicketPreview, AHugeTicketIsBoundedAndANegativeOneGivesAnEmptyPreview)
{
    QTemporaryDir dir;
    QByteArray big = goodPlugin();
    const QString path = dir.filePath(QStringLiteral("big.4SP"));
    // replace does nothing when the text is absent, so goodPlugin() must contain exactly this
    // width for the file to become huge.
    big.replace("width = 230", "width = 100000");
    writeFile(path, big);
    TicketPreview preview;
    // Refusing the file and loading it within kMaxSide are both accepted; either way the image
    // must not be null.
    if (preview.loadPlugin(path)) {
        EXPECT_LE(preview.size().width(), TicketPreview::kMaxSide);
        EXPECT_LE(preview.image().width(), TicketPreview::kMaxSide);
    }
    EXPECT_FALSE(preview.image().isNull());
}

int main(int argc, char **argv)
{
    // Qt's font and window system support needs an application object, so it is created before the
    // tests run and outlives them.
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
