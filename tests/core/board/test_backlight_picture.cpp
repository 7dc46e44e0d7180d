// Which panel picture each backlight state shows under the options, and the
// texts of the message shown when a picture cannot be.
#include "core/board/BacklightPicture.h"

#include "core/platform/RtError.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Source = backlight::PictureChoice::Source;

// Each test gets its own folder holding three files that are created empty. The tests therefore
// turn on whether a path names a file, and never on whether its contents are a picture.
class BacklightPictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its folder and files.
        ASSERT_TRUE(m_dir.isValid());
        for (const char *name : {"off.bmp", "on1.bmp", "on2.bmp"}) {
            // The file closes when f leaves scope at the end of each turn, leaving a file of zero
            // bytes on disk.
            QFile f(m_dir.filePath(QLatin1String(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    QString file(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    // A user's picture chosen for every state, each in its own file.
    Options userPictures(PanelPictureRule rule) const
    {
        Options o;
        o.panelPictureRule = rule;
        // Sources and files are both in the order off, on1, on2. A state's place in that order is
        // its index in both arrays, which is why the next test but one reaches On1 through index
        // 1.
        o.panelPictureSources = {PictureSource::UserFile, PictureSource::UserFile, PictureSource::UserFile};
        o.panelPictureFiles = {file("off.bmp"), file("on1.bmp"), file("on2.bmp")};
        return o;
    }

    // The folder and its files are deleted with the fixture, so nothing is left over for the next
    // test.
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(BacklightPictureTest, OnlyAnIndividualChoiceOfAUserFileShowsTheFile)
{
    // The loop over kBacklightStates below indexes this array and files together. Both need an
    // entry for each state, in the same order.
    const Backlight states[] = {Backlight::Off, Backlight::On1, Backlight::On2};
    // Automatic (or no rule chosen) shows the built-in pictures whatever the paths say.
    for (PanelPictureRule rule : {PanelPictureRule::Automatic, PanelPictureRule::None}) {
        const Options o = userPictures(rule);
        for (Backlight state : states) {
            SCOPED_TRACE(static_cast<int>(state));
            EXPECT_EQ(backlight::pictureFor(o, state).source, Source::BuiltIn);
        }
    }
    // Individual: each state its own choice and its own file.
    const Options individual = userPictures(PanelPictureRule::Individual);
    const char *files[] = {"off.bmp", "on1.bmp", "on2.bmp"};
    for (int i = 0; i < kBacklightStates; ++i) {
        SCOPED_TRACE(i);
        const backlight::PictureChoice choice = backlight::pictureFor(individual, states[i]);
        EXPECT_EQ(choice.source, Source::UserFile);
        EXPECT_EQ(choice.path, file(files[i]));
    }
    Options mixed = individual;
    // The rule is still Individual and all three paths still name existing files, so a built-in
    // result here can only come from the state's own source.
    mixed.panelPictureSources = {PictureSource::BuiltIn, PictureSource::UserFile, PictureSource::None};
    EXPECT_EQ(backlight::pictureFor(mixed, Backlight::Off).source, Source::BuiltIn);
    EXPECT_EQ(backlight::pictureFor(mixed, Backlight::On1).path, file("on1.bmp"));
    EXPECT_EQ(backlight::pictureFor(mixed, Backlight::On2).source, Source::BuiltIn) << "no choice: built-in";
}

TEST_F(BacklightPictureTest, AUserFileThatIsNotThereKeepsThePictureShown)
{
    // The folder and the device do exist, so existence alone is not enough: the path has to lead
    // to an ordinary file.
    const struct
    {
        const char *what;
        QString path;
        Source source;
    } cases[] = {
        {"an existing file", file("on1.bmp"), Source::UserFile},
        {"a missing file", file("missing.bmp"), Source::Unchanged},
        {"an empty path", QString(), Source::Unchanged},
        {"a folder", m_dir.path(), Source::Unchanged},
        {"a device", QStringLiteral("/dev/null"), Source::Unchanged},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Options o = userPictures(PanelPictureRule::Individual);
        o.panelPictureFiles[1] = c.path;
        const backlight::PictureChoice choice = backlight::pictureFor(o, Backlight::On1);
        EXPECT_EQ(choice.source, c.source);
        // A path that cannot be used is not handed back. For missing.bmp the source is Unchanged
        // and the path is empty.
        EXPECT_EQ(choice.path, c.source == Source::UserFile ? c.path : QString());
        // fileExists has to agree with pictureFor on the same path, row by row.
        EXPECT_EQ(backlight::fileExists(c.path), c.source == Source::UserFile);
    }
}

TEST(BacklightErrorText, TextsByNumber)
{
    // The message is this head, the number in plain digits, then the tail. Numbers 5 and 380 have
    // an empty tail, so their message ends with the number itself.
    const QString head = QStringLiteral("エラーです。\n\nエラーコード：");
    const QString internal =
        QStringLiteral("　内部的なエラーです。Talvenkoへ報告してください。エラー場所：frmCtl.Option4_Click()");
    const QString notFound = QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
    const QString device = QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
    const struct
    {
        int number;
        QString tail;
    } cases[] = {
        {7, internal},
        {28, internal},
        {51, internal},
        {53, notFound},
        {75, notFound},
        {76, notFound},
        {57, device},
        {68, device},
        {481, QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。")},
        {5, QString()},
        {380, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(backlight::errorText(c.number), head + QString::number(c.number) + c.tail);
    }
}
