// The control panel acting on the fare board: its load, the scroll bars on
// the stop-name display, the options button, and the backlight switching.
#include "ThreeWindows.h"

#include "gui/board/LabelColor.h"
#include "gui/options/ColorButton.h"

#include <QBuffer>

namespace {

// The picture has one colour throughout, so a test can tell which picture is shown from a single
// pixel, as picture() does at (5, 5).
QImage solid(const QColor &color, QSize size = QSize(691, 249))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Encodes in memory, with the buffer writing into bytes as the image is saved. BMP at this depth
// loses nothing, so a colour such as (1, 2, 3) reads back exactly and can be compared with ==.
QByteArray bmp(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

using PanelOnBoard = ThreeWindows;

TEST_F(PanelOnBoard, LoadCaptionsTheBoardAndSetsUpTheTape)
{
    EXPECT_EQ(board().windowTitle(), QStringLiteral("Kestrova - 型番:") + appinfo::modelName());
    // The tape frame says whether speech can be used, and is usable only then.
    EXPECT_EQ(ctl().grpTape()->title(),
              TapeAvailable() ? QStringLiteral("音合使用可") : QStringLiteral("音合使用不可"));
    EXPECT_EQ(ctl().grpTape()->isEnabled(), TapeAvailable());
    // Expected whether or not speech is available: right after the load the button is disabled in
    // both cases.
    EXPECT_FALSE(ctl().cmdTapeNext()->isEnabled());
}

TEST_F(PanelOnBoard, EitherScrollBarSetsBothScrollProperties)
{
    StopNameDisplay *chimei = board().stopNameDisplay();
    // Only the rest bar moves here, yet the speed is checked as well: the display must also take 1
    // from the speed bar, which is that bar's lowest value.
    ctl().HScroll1(1)->setValue(1200);
    EXPECT_EQ(chimei->scrollStartWait(), 1200);
    EXPECT_EQ(chimei->speed(), 1);
    ctl().HScroll1(0)->setValue(40);
    EXPECT_EQ(chimei->speed(), 40);
    // The rest set two steps earlier must survive a move of the speed bar.
    EXPECT_EQ(chimei->scrollStartWait(), 1200);
    // The ends of both bars.
    ctl().HScroll1(0)->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(chimei->speed(), 1);
    ctl().HScroll1(1)->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(chimei->scrollStartWait(), 0);
    ctl().HScroll1(0)->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(chimei->speed(), 2000);
    // The saved values reach the display as a user's change would.
    ControlPanel::CtrlDataInfo info = ctl().GetCtrlDataInfo();
    // The record starts from the panel's current state, so only the two scroll fields differ when
    // it is restored.
    info.scrollSpeed = 7;
    info.scrollRest = 900;
    ctl().SetCtrlDataInfo(info);
    EXPECT_EQ(chimei->speed(), 7);
    EXPECT_EQ(chimei->scrollStartWait(), 900);
}

TEST_F(PanelOnBoard, OptionsAreShownModallyWithBoardAndPanelDisabledThenTheStopNameIsSetAgain)
{
    // The route has stops 停1 to 停3. The keypad enters R12S2 and then the reset button is clicked,
    // so section 2 selects the second stop, 停2.
    writeNumberedRoute(12, 3);
    setRouteByKeypad("12", "2");
    ASSERT_TRUE(showsStopName(QStringLiteral("停2")));
    bool shown = false;
    bool boardEnabled = true;
    bool panelEnabled = true;
    // The handler runs while the dialog counts as open, which is the only moment the disabled
    // windows can be seen. Both enabled flags start as true, so a handler that never ran would
    // fail the checks below.
    modal::pushHandler([&](QDialog &d) {
        shown = &d == &options();
        boardEnabled = board().isEnabled();
        panelEnabled = ctl().isEnabled();
        // A new background colour blanks the display until the name is set again.
        board().stopNameDisplay()->setBackColor(colors::rgb(0, 0, 90));
        return int(QDialog::Accepted);
    });
    click(ctl().Command4());
    EXPECT_TRUE(shown);
    EXPECT_FALSE(boardEnabled);
    EXPECT_FALSE(panelEnabled);
    EXPECT_TRUE(board().isEnabled());
    EXPECT_TRUE(ctl().isEnabled());
    // The handler changed the background colour, which blanked the display, so this passes only if
    // the panel sets the name again after the dialog closes. showsStopName copies the current
    // colours into its reference, so the new background is part of the comparison.
    EXPECT_TRUE(showsStopName(QStringLiteral("停2")));
}

TEST_F(PanelOnBoard, VersionBoxDisablesTheBoardWhileItIsOpen)
{
    // Starts as true so that the check fails if the handler is never called.
    bool boardEnabled = true;
    modal::pushHandler([&](QDialog &) {
        boardEnabled = board().isEnabled();
        return int(QDialog::Accepted);
    });
    click(ctl().Command8());
    EXPECT_FALSE(boardEnabled);
    EXPECT_TRUE(board().isEnabled());
}

// Gives the three backlight states (0 OFF, 1 ON1, 2 ON2) different built-in pictures and label
// colours, so one pixel and the label colours show which state was applied. It also writes a
// readable user picture, a text file with a picture's name and a bitmap too large to load.
class Backlight : public ThreeWindows
{
protected:
    void SetUp() override
    {
        // Must come first: it creates the windows used below and checks the temporary folder that
        // path() and writeFile() rely on.
        ThreeWindows::SetUp();
        for (int i = 0; i < 3; ++i)
            board().setStoredPicture(i, solid(kBuiltIn[i]));
        options().Command5(0)->setColor(kLabel[0]);
        options().Command5(1)->setColor(kLabel[1]);
        options().Command5(2)->setColor(kLabel[2]);
        m_userPanel = path(QStringLiteral("user.bmp"));
        writeFile(QStringLiteral("user.bmp"), bmp(solid(QColor(1, 2, 3), QSize(100, 50))));
        writeFile(QStringLiteral("text.bmp"), QByteArray("this is no picture\n"));
        writeFile(QStringLiteral("huge.bmp"), hugeBmpHeader());
    }

    // Individual panels: for each state (OFF, ON1, ON2) a user file or "" for built-in.
    void individual(const QString (&files)[3])
    {
        // The option indexes do not follow the order of the states: the user and built-in choices
        // are 6 and 7 for OFF, 2 and 3 for ON1, but 5 and 4 for ON2.
        const int userOption[3] = {6, 2, 5};
        const int builtInOption[3] = {7, 3, 4};
        // Option3(1) selects individual panels, while Option3(0) selects automatic assignment.
        options().Option3(1)->setChecked(true);
        for (int i = 0; i < 3; ++i) {
            // The test is for a null string, not an empty one. QString() selects the built-in
            // panel, while QStringLiteral("") selects the user file with an empty path. For
            // example, {QString(), "", QString()} checks options 7, 2 and 4.
            options().Option3(files[i].isNull() ? builtInOption[i] : userOption[i])->setChecked(true);
            options().txtSelectPanel(i)->setText(files[i]);
        }
    }

    QColor picture() { return board().picture().pixelColor(5, 5); }
    qint32 labelColor(int n) { return labelcolor::get(board().ticketLabel(n)); }
    bool allLabels(qint32 color)
    {
        for (int n = 1; n <= 50; ++n)
            if (labelColor(n) != color)
                return false;
        return true;
    }

    // Builds only the 54 header bytes of a BMP, with no pixels after them. The header announces
    // 60000 by 60000 pixels of 24 bits, which is 10.8 billion bytes, so the file looks like a
    // bitmap but its picture cannot be held.
    static QByteArray hugeBmpHeader()
    {
        QByteArray b(54, '\0');
        auto put = [&b](int at, quint32 v) { qToLittleEndian(v, b.data() + at); };
        b[0] = 'B';
        b[1] = 'M';
        put(2, 54);
        put(10, 54);
        put(14, 40);
        put(18, 60000);
        put(22, 60000);
        // Planes and bit depth are 16-bit little-endian fields. Setting the low byte is enough
        // because the array starts out as zeros.
        b[26] = 1;
        b[28] = 24;
        return b;
    }

    const QColor kBuiltIn[3] = {QColor(40, 40, 40), QColor(0, 90, 0), QColor(0, 0, 120)};
    const qint32 kLabel[3] = {colors::rgb(255, 255, 255), colors::rgb(192, 255, 192), colors::rgb(255, 192, 128)};
    QString m_userPanel;
};

TEST_F(Backlight, AutomaticAssignmentShowsTheBuiltInPanelsWhateverThePathsSay)
{
    options().Option3(0)->setChecked(true);
    for (int i = 0; i < 3; ++i)
        options().txtSelectPanel(i)->setText(m_userPanel);
    // State 0 comes last, so each later click leaves the state just checked, and OFF is tested as
    // a switch back from ON2.
    for (int i : {1, 2, 0}) {
        SCOPED_TRACE(i);
        click(ctl().Option4(i));
        EXPECT_TRUE(ctl().Option4(i)->isChecked());
        EXPECT_EQ(ctl().BacklightMode(), i);
        EXPECT_EQ(picture(), kBuiltIn[i]);
        EXPECT_TRUE(allLabels(kLabel[i]));
    }
    EXPECT_TRUE(modal::records().isEmpty());
}

TEST_F(Backlight, TableOfIndividualSettings)
{
    const QString missing = path(QStringLiteral("missing.bmp"));
    const QString text = path(QStringLiteral("text.bmp"));
    const QString huge = path(QStringLiteral("huge.bmp"));
    const QString folder = m_dir.path();
    // The picture column is what the panel shows after switching from OFF to ON1, so kBuiltIn[0]
    // means the switch left the picture alone. Paths that are not existing files fail silently; a
    // file that exists but cannot be loaded gives error 481.
    const struct
    {
        const char *what;
        QString file; // for ON1; QString() is built-in
        QColor picture;
        int error; // 0: no message
    } cases[] = {
        {"built-in", QString(), kBuiltIn[1], 0},
        {"user picture", m_userPanel, QColor(1, 2, 3), 0},
        {"missing user file keeps the picture", missing, kBuiltIn[0], 0},
        {"empty path keeps the picture", QStringLiteral(""), kBuiltIn[0], 0},
        {"a folder keeps the picture", folder, kBuiltIn[0], 0},
        {"no picture", text, kBuiltIn[0], 481},
        {"a picture too large to hold", huge, kBuiltIn[0], 481},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        modal::clearRecords();
        individual({QString(), c.file, QString()});
        // Going through OFF first puts a known picture on the board. Without it, a picture left by
        // the previous case could pass for one that was kept.
        click(ctl().Option4(0));
        ASSERT_EQ(picture(), kBuiltIn[0]);
        click(ctl().Option4(1));
        EXPECT_EQ(picture(), c.picture);
        EXPECT_TRUE(allLabels(kLabel[1])); // also after an error
        if (c.error == 0) {
            EXPECT_TRUE(modal::records().isEmpty());
            continue;
        }
        ASSERT_EQ(modal::records().size(), 1);
        const modal::Record &r = modal::records().first();
        EXPECT_EQ(r.text, ControlPanel::backlightErrorText(c.error));
        EXPECT_EQ(r.title, QStringLiteral("エラー"));
        EXPECT_EQ(r.icon, modal::Icon::Critical);
        EXPECT_EQ(r.buttons, modal::Buttons::Ok);
    }
}

TEST_F(Backlight, BuiltInOnTwoShowsItsOwnPicture)
{
    // OFF and ON1 use the user file here, so reading the wrong state's option for ON2 would show
    // (1, 2, 3) instead of the built-in picture.
    individual({m_userPanel, m_userPanel, QString()});
    click(ctl().Option4(2));
    EXPECT_EQ(picture(), kBuiltIn[2]);
    click(ctl().Option4(0));
    EXPECT_EQ(picture(), QColor(1, 2, 3));
    // The label colour follows the state even when the picture comes from a user file.
    EXPECT_TRUE(allLabels(kLabel[0]));
}

TEST(BacklightError, TextsByNumber)
{
    const QString head = QStringLiteral("エラーです。\n\nエラーコード：");
    // The expected text is the head, the number and then the tail. Numbers with an empty tail, 5
    // and 380, end right after the number, so 5 gives a text ending in "エラーコード：5".
    const struct
    {
        int number;
        QString tail;
    } cases[] = {
        {7, QStringLiteral("　内部的なエラーです。Talvenkoへ報告してください。エラー場所：frmCtl.Option4_Click()")},
        {28, QStringLiteral("　内部的なエラーです。Talvenkoへ報告してください。エラー場所：frmCtl.Option4_Click()")},
        {51, QStringLiteral("　内部的なエラーです。Talvenkoへ報告してください。エラー場所：frmCtl.Option4_Click()")},
        {53, QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。")},
        {75, QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。")},
        {76, QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。")},
        {57, QStringLiteral("　デバイスエラーもしくは準備が出来ていません。")},
        {68, QStringLiteral("　デバイスエラーもしくは準備が出来ていません。")},
        {481, QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。")},
        {5, QString()},
        {380, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(ControlPanel::backlightErrorText(c.number), head + QString::number(c.number) + c.tail);
    }
}

TEST(BacklightFileExists, OnlyExistingFiles)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("a.gif")));
    // Opening for writing creates the file. It stays empty, since only its existence matters here.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(ControlPanel::FileExists(f.fileName()));
    EXPECT_FALSE(ControlPanel::FileExists(dir.path()));
    EXPECT_FALSE(ControlPanel::FileExists(dir.filePath(QStringLiteral("b.gif"))));
    EXPECT_FALSE(ControlPanel::FileExists(QString()));
    // The path exists but is a device, so like the folder above it does not count as a file.
    EXPECT_FALSE(ControlPanel::FileExists(QStringLiteral("/dev/null")));
}
