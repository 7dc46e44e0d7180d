// The control panel acting on the fare board: the scroll bars on the
// stop-name display, the options and version buttons, and the backlight
// buttons switching the board's picture and label colour.
#include "PanelTest.h"

#include "core/board/BacklightPicture.h"
#include "core/stopname/StopNameScroll.h"
#include "gui/board/LabelColor.h"

#include <QBuffer>
#include <QtEndian>

namespace {

// The default size is the one PanelTest uses for the board's stored pictures. With a single
// colour, one pixel is enough to recognise the picture.
QImage solid(const QColor &color, QSize size = QSize(691, 249))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Encodes in memory: the buffer writes straight into bytes, which is declared first and so
// outlives it.
QByteArray bmp(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

using ControlPanelOnBoardTest = PanelTest;

TEST_F(ControlPanelOnBoardTest, TheBoardIsCaptionedAndTheTapeSetUp)
{
    EXPECT_EQ(board().windowTitle(), QStringLiteral("Kestrova - 型番:") + appinfo::modelName());
    // The tape frame says whether speech can be used, and is usable only then.
    for (bool available : {true, false}) {
        SCOPED_TRACE(available);
        // The first round takes the tape as the fixture left it. The second sets it up again with
        // a factory that gives no voice, which makes it unavailable, so the order true, false
        // matters.
        if (!available)
            tape().init([]() -> std::unique_ptr<Voice> { return nullptr; });
        ASSERT_EQ(tape().available(), available);
        EXPECT_EQ(panel().tapeFrame()->title(),
                  available ? QStringLiteral("音合使用可") : QStringLiteral("音合使用不可"));
        EXPECT_EQ(panel().tapeFrame()->isEnabled(), available);
        // Disabled in both rounds: speech being available isn't enough to enable this button.
        EXPECT_FALSE(panel().tapeNextButton()->isEnabled());
    }
}

TEST_F(ControlPanelOnBoardTest, EitherScrollBarSetsBothScrollProperties)
{
    StopNameDisplay *stopName = board().stopNameDisplay();
    panel().scrollRestBar()->setValue(1200);
    EXPECT_EQ(stopName->scrollStartWait(), 1200);
    // Only the rest bar was moved, yet the speed now matches bar position 1, so a change of either
    // bar sends both values to the display.
    EXPECT_EQ(stopName->speedThousandths(), stopname::speedForBar(1));
    panel().scrollSpeedBar()->setValue(40);
    EXPECT_EQ(stopName->speedThousandths(), stopname::speedForBar(40));
    EXPECT_EQ(stopName->scrollStartWait(), 1200);
    // The ends of both bars.
    panel().scrollSpeedBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    // triggerAction() goes to the end of the slider's own range, so the test needs no limits of
    // its own. The low end of the speed bar is the slow one.
    EXPECT_EQ(stopName->speedThousandths(), stopname::kSlowestBarSpeed);
    panel().scrollRestBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(stopName->scrollStartWait(), 0);
    panel().scrollSpeedBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(stopName->speedThousandths(), stopname::kFastestBarSpeed);
    // The saved values reach the display as a user's change would.
    SettingsRecord saved = settings().record();
    // Both values differ from where the bars stand now, at their two ends, so the display can show
    // them only if the loaded settings reached it.
    saved.panel.scrollSpeed = 7;
    saved.panel.scrollRest = 900;
    ASSERT_EQ(settings().apply(saved).outcome, Settings::LoadResult::Outcome::Loaded);
    EXPECT_EQ(stopName->speedThousandths(), stopname::speedForBar(7));
    EXPECT_EQ(stopName->scrollStartWait(), 900);
}

TEST_F(ControlPanelOnBoardTest, OptionsAreShownModallyWithBoardAndPanelDisabledThenTheStopNameIsSetAgain)
{
    useTestFolders();
    writeNumberedRoute(12, 3);
    // Presses R, 1, 2, S, 2 and then the reset button: route 12, section 2, whose stop name is 停2.
    setRouteByKeypad("12", "2");
    ASSERT_TRUE(showsStopName(QStringLiteral("停2")));
    ASSERT_EQ(program().optionsDialog(), nullptr) << "made on first use";
    // Each flag starts at the value that would fail the checks, so the test can't pass unless the
    // handler ran.
    bool shown = false;
    bool boardEnabled = true;
    bool panelEnabled = true;
    modal::pushHandler([&](QDialog &d) {
        shown = &d == program().optionsDialog();
        boardEnabled = board().isEnabled();
        panelEnabled = panel().isEnabled();
        // A new background colour blanks the display until the name is set again.
        board().stopNameDisplay()->setBackColor(colors::rgb(0, 0, 90));
        return int(QDialog::Accepted);
    });
    click(panel().optionsButton());
    EXPECT_TRUE(shown);
    EXPECT_FALSE(boardEnabled);
    EXPECT_FALSE(panelEnabled);
    EXPECT_TRUE(board().isEnabled());
    EXPECT_TRUE(panel().isEnabled());
    // The handler blanked the display, so the name can be showing only because it was set again
    // after the dialog closed.
    EXPECT_TRUE(showsStopName(QStringLiteral("停2")));
}

TEST_F(ControlPanelOnBoardTest, VersionBoxDisablesTheBoardWhileItIsOpen)
{
    // Starts as true, so the check below fails if no box opens and the handler isn't run.
    bool boardEnabled = true;
    modal::pushHandler([&](QDialog &) {
        boardEnabled = board().isEnabled();
        return int(QDialog::Accepted);
    });
    click(panel().versionButton());
    EXPECT_FALSE(boardEnabled);
    EXPECT_TRUE(board().isEnabled());
}

// Gives each backlight state its own picture and label colour, and writes three files for the user
// pictures: a good one, a text and a header with no pixels.
class BacklightButtonsTest : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        if (HasFatalFailure())
            return;
        paintStoredPictures(kBuiltIn);
        setOptions([this](Options &o) {
            for (size_t i = 0; i < 3; ++i)
                o.ticketLabelColors[i] = kLabel[i];
        });
        m_userPanel = path(QStringLiteral("user.bmp"));
        // (1, 2, 3) is none of the built-in colours, so the pixel read by picture() tells the
        // user's picture from the board's own.
        writeFile(QStringLiteral("user.bmp"), bmp(solid(QColor(1, 2, 3), QSize(100, 50))));
        writeFile(QStringLiteral("text.bmp"), QByteArray("this is no picture\n"));
        writeFile(QStringLiteral("huge.bmp"), hugeBmpHeader());
    }

    // Individual panels: for each state (OFF, ON1, ON2) a user file, or a
    // null string for the built-in picture.
    void individual(const QString (&files)[3])
    {
        setOptions([&files](Options &o) {
            o.panelPictureRule = PanelPictureRule::Individual;
            for (size_t i = 0; i < 3; ++i) {
                // Null and empty differ here: QString() is null and selects the built-in picture,
                // while QStringLiteral("") is empty but not null and gives a user file with an
                // empty path. isEmpty() would lose that case from the table below.
                o.panelPictureSources[i] = files[i].isNull() ? PictureSource::BuiltIn : PictureSource::UserFile;
                o.panelPictureFiles[i] = files[i];
            }
        });
    }

    QColor picture() { return board().picture().pixelColor(5, 5); }
    qint32 labelColor(int n) { return labelcolor::get(board().ticketLabel(n)); }
    bool allLabels(qint32 color)
    {
        // The labels are numbered from 1, so the loop runs from 1 to 50 inclusive.
        for (int n = 1; n <= 50; ++n)
            if (labelColor(n) != color)
                return false;
        return true;
    }

    // A BMP header of 54 bytes with no pixels after it, claiming 60000 x 60000 at 24 bits. A row
    // would take 180000 bytes and the whole picture 10.8 billion, so it starts like a real BMP but
    // can't be loaded.
    static QByteArray hugeBmpHeader()
    {
        QByteArray b(54, '\0');
        // BMP numbers are little-endian; this writes four bytes in that order whatever the
        // machine's own order is.
        auto put = [&b](int at, quint32 v) { qToLittleEndian(v, b.data() + at); };
        b[0] = 'B';
        b[1] = 'M';
        put(2, 54);
        put(10, 54);
        put(14, 40);
        put(18, 60000);
        put(22, 60000);
        // The planes and the bits per pixel are 16-bit fields. Their high bytes are already zero,
        // so setting the low byte is enough.
        b[26] = 1;
        b[28] = 24;
        return b;
    }

    // Both arrays are indexed by backlight state, 0 for OFF, 1 for ON1 and 2 for ON2, and hold
    // three different colours, so a mixed-up index shows.
    const QColor kBuiltIn[3] = {QColor(40, 40, 40), QColor(0, 90, 0), QColor(0, 0, 120)};
    const qint32 kLabel[3] = {colors::rgb(255, 255, 255), colors::rgb(192, 255, 192), colors::rgb(255, 192, 128)};
    QString m_userPanel;
};

TEST_F(BacklightButtonsTest, AutomaticAssignmentShowsTheBuiltInPanelsWhateverThePathsSay)
{
    setOptions([this](Options &o) {
        o.panelPictureRule = PanelPictureRule::Automatic;
        // The three paths name a picture that does load, so (1, 2, 3) would appear if the
        // automatic rule looked at them.
        o.panelPictureSources = {PictureSource::UserFile, PictureSource::UserFile, PictureSource::UserFile};
        o.panelPictureFiles = {m_userPanel, m_userPanel, m_userPanel};
    });
    // Ending with 0 means that OFF, too, is reached by a click from another state.
    for (int i : {1, 2, 0}) {
        SCOPED_TRACE(i);
        click(panel().backlightButton(i));
        EXPECT_TRUE(panel().backlightButton(i)->isChecked());
        EXPECT_EQ(trip().backlight(), Backlight(i));
        EXPECT_EQ(picture(), kBuiltIn[i]);
        EXPECT_TRUE(allLabels(kLabel[i]));
    }
    EXPECT_TRUE(modal::records().isEmpty());
}

TEST_F(BacklightButtonsTest, TableOfIndividualSettings)
{
    const QString missing = path(QStringLiteral("missing.bmp"));
    const QString text = path(QStringLiteral("text.bmp"));
    const QString huge = path(QStringLiteral("huge.bmp"));
    const QString folder = m_dir.path();
    const struct
    {
        // One row per case; what goes into the trace so that a failure names its row.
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
        // Messages from an earlier row would spoil the count of one below.
        modal::clearRecords();
        // Only ON1 takes the row's file. OFF stays built-in, so clicking it first puts a known
        // picture on the board, and "keeps the picture" then means that ON1 still shows
        // kBuiltIn[0].
        individual({QString(), c.file, QString()});
        click(panel().backlightButton(0));
        ASSERT_EQ(picture(), kBuiltIn[0]);
        click(panel().backlightButton(1));
        EXPECT_EQ(picture(), c.picture);
        EXPECT_TRUE(allLabels(kLabel[1])); // also after an error
        if (c.error == 0) {
            EXPECT_TRUE(modal::records().isEmpty());
            continue;
        }
        // Must hold before first() is used. One click gives one message, even though the labels
        // have changed as well.
        ASSERT_EQ(modal::records().size(), 1);
        const modal::Record &r = modal::records().first();
        EXPECT_EQ(r.text, backlight::errorText(c.error));
        EXPECT_EQ(r.title, QStringLiteral("エラー"));
        EXPECT_EQ(r.icon, modal::Icon::Critical);
        EXPECT_EQ(r.buttons, modal::Buttons::Ok);
    }
}

TEST_F(BacklightButtonsTest, BuiltInOnTwoShowsItsOwnPicture)
{
    // The other two states have user files, so a source taken from the wrong state would show (1,
    // 2, 3) here.
    individual({m_userPanel, m_userPanel, QString()});
    click(panel().backlightButton(2));
    EXPECT_EQ(picture(), kBuiltIn[2]);
    // Going back to OFF must load the user's file in place of the built-in picture, with OFF's
    // label colour.
    click(panel().backlightButton(0));
    EXPECT_EQ(picture(), QColor(1, 2, 3));
    EXPECT_TRUE(allLabels(kLabel[0]));
}
