// The typed store of the settings: start-up values, the options as the file
// holds them and back, and the load's steps and refusals.
#include "core/platform/AppInfo.h"
#include "core/platform/Clock.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A settings record in which every field differs from its start-up value,
// with consistent option groups.
SettingsRecord everyFieldChanged()
{
    // The later tests rely on two properties of this record. Its values differ from the start-up
    // ones, so a field that was applied can be told from one that was not. They are also in the
    // form the save writes, so a load followed by a save gives back an equal record.
    SettingsRecord r;
    OptionsBlock &o = r.options;
    o.fareFolder = QStringLiteral("/運賃");
    o.tapeFolder = QStringLiteral("/放送");
    o.ticketLabelsShown = 0;
    // The four label colours and the style get different numbers, so two fields swapped on the way
    // would show up in a comparison.
    o.ticketLabelColorOff = 1;
    o.ticketLabelColorOn1 = 2;
    o.ticketLabelColorOn2 = 3;
    o.ticketLabelStyle = 11;
    o.ticketLabelLeadingZero = 1;
    // Option buttons are stored as -1 for the chosen one and 0 for the others, with exactly one
    // chosen in each group here. Another non-zero value would load too, but the save would write
    // it back as -1 and the round trip would no longer be equal.
    o.panelAutomatic = 0;
    o.panelIndividual = -1;
    o.panelOffBuiltIn = 0;
    o.panelOffUser = -1;
    o.panelOn1BuiltIn = 0;
    o.panelOn1User = -1;
    o.panelOn2BuiltIn = 0;
    o.panelOn2User = -1;
    o.panelOffFile = QStringLiteral("off.bmp");
    o.panelOn1File = QStringLiteral("on1.bmp");
    o.panelOn2File = QStringLiteral("on2.bmp");
    o.cellBackColor = 4;
    o.unlitColor = 5;
    o.litColor = 6;
    o.infoStopOrder = 1;
    // Cell and column positions are stored counting from zero, so 49 is the last of the 50 cells
    // and 149 the last of the 150 columns.
    o.infoStopOrderCell = 49;
    o.infoStopOrderFromZero = 1;
    o.infoTicketNumber = 1;
    o.infoTicketNumberCell = 48;
    o.infoRoute = 1;
    o.infoRouteCell = 47;
    o.infoColumn = 1;
    o.infoColumnColumn = 149;
    o.infoColumnCell = 46;
    o.stopNameBackColor = 7;
    o.stopNameDotColor = 8;
    o.stopNameFontMode = 4;
    o.stopNameBold = 1;
    o.routeSettingSound = QStringLiteral("a.wav");
    o.resetSound = QStringLiteral("b.wav");
    o.stepSoundAlways = 0;
    o.stepSoundByColumn = -1;
    o.stepSoundToEnd = -1;
    o.stepSoundMeanwhile = 0;
    o.stepSound = QStringLiteral("c.wav");
    o.stepSoundColumn = 149;
    o.stepSound1 = QStringLiteral("d.mp3");
    o.stepSound2 = QStringLiteral("e.mp3");
    o.stepSound3 = QStringLiteral("f.mid");
    o.preSoundAlways = 0;
    o.preSoundByFlag = -1;
    o.preSoundToEnd = 0;
    o.preSoundMeanwhile = -1;
    o.preSound = QStringLiteral("g.wav");
    o.preSound1 = QStringLiteral("h.wav");
    o.preSound2 = QStringLiteral("i.wav");
    o.preSound3 = QStringLiteral("j.wav");
    // A flag like this one is stored as 0 or 1, unlike the option buttons; -1 here is refused by
    // the load.
    o.ticketPreviewUsed = 1;
    o.ticketPluginPath = QStringLiteral("/p/standard.4SP");
    o.ticketDateEachDrawing = 0;
    o.ticketDateKept = 0;
    o.ticketDateFixed = -1;
    o.fixedDate = QStringLiteral("2001/02/03");
    // In order: entry panel 1, speed 2000, rest 3000, the two flags, left 4500, top 3000. Speed
    // and rest sit on their upper limits, since 2001 and 3001 are refused.
    r.panel = {1, 2000, 3000, 1, 1, 4500, 3000};
    r.board = {600, 450};
    // Gives each custom colour its own value, so a shifted entry is noticed; entry 16 becomes
    // 0x101010.
    for (int i = 0; i < SettingsRecord::kCustomColors; ++i)
        r.customColors[static_cast<size_t>(i)] = 0x010101 * i;
    // Cells are numbered from 1. The remainders stay within what a cell keeps unchanged (shift up
    // to 3, zero mode up to 2, zero fill up to 4), which the round trip needs. Cell 7 gets 3, 1,
    // 2.
    for (int n = 1; n <= SettingsRecord::kCells; ++n)
        r.cell(n) = {qint16(n % 4), qint16(n % 3), qint16(n % 5)};
    return r;
}

// Gives each test its own temporary folder, a stopped clock and redirected paths, so results
// depend neither on the day nor on the user's real settings. Settings objects are created in the
// test bodies, after SetUp has put all this in place.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running without a usable folder.
        ASSERT_TRUE(m_dir.isValid());
        // The start-up fixed ticket date is today's date, so this value is what makes it
        // 2026/03/07.
        m_clock.setWall(QDateTime(QDate(2026, 3, 7), QTime(8, 15)));
        Clock::setInstance(&m_clock);
        // The old value has to be read before the next line overwrites it; TearDown puts it back.
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
        // The settings file is looked for beside the executable, so its path alone moves the file
        // into the temporary folder. No executable needs to exist there.
        appinfo::setExecutablePath(m_dir.filePath(QStringLiteral("K100")));
    }
    void TearDown() override
    {
        // The clock is a member of the fixture and dies with it; without this reset the global
        // instance would point at a destroyed object.
        Clock::setInstance(nullptr);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    // Where save() writes under the executable path set in SetUp: the executable's folder, with
    // the extension in4.
    QString settingsPath() const { return m_dir.filePath(QStringLiteral("K100.in4")); }

    // Removes the folder and whatever a test saved in it when the fixture is destroyed.
    QTemporaryDir m_dir;
    ManualClock m_clock;
    QByteArray m_oldConfig;
};

// Both sides of the record comparison take the date from the stopped clock, so they cannot fall on
// different days. The ten extra bytes are the characters of 2026/03/07, which leaves no room for
// any other text: the folders, file names and sounds must be empty at start-up.
TEST_F(SettingsTest, StartUpValuesAreTheRecordsStartUpValuesWithTodaysFixedDate)
{
    const Settings settings;
    EXPECT_EQ(settings.options().fixedTicketDate, QStringLiteral("2026/03/07"));
    EXPECT_EQ(settings.record(), SettingsRecord::startup());
    EXPECT_EQ(encodeSettings(settings.record()).size(), kSettingsFixedBytes + 10) << "538 bytes and the date";
}

// Sends one record through apply() and record() and compares both the structures and their encoded
// bytes.
TEST_F(SettingsTest, EveryFieldGoesThroughTheTypedOptionsAndBackUnchanged)
{
    const SettingsRecord file = everyFieldChanged();
    Settings settings;
    const Settings::LoadResult result = settings.apply(file);
    ASSERT_EQ(result.outcome, Settings::LoadResult::Outcome::Loaded);
    EXPECT_EQ(settings.record(), file);
    EXPECT_EQ(encodeSettings(settings.record()), encodeSettings(file));

    // The round trip alone would also pass if loading and saving mixed up the same two fields, so
    // some typed values are checked against the numbers put into the record.
    const Options &o = settings.options();
    EXPECT_EQ(o.panelPictureRule, PanelPictureRule::Individual);
    // The sources are indexed off, on 1, on 2, so index 2 belongs to the panelOn2 pair.
    EXPECT_EQ(o.panelPictureSources[2], PictureSource::UserFile);
    EXPECT_EQ(o.stepSoundRule, StepSoundRule::ByDataColumn);
    EXPECT_EQ(o.stepSoundPlayback, Playback::ToTheEnd);
    EXPECT_EQ(o.preAnnouncementRule, PreAnnouncementRule::ByFlag);
    EXPECT_EQ(o.preAnnouncementPlayback, Playback::Meanwhile);
    EXPECT_EQ(o.ticketDateRule, TicketDateRule::Fixed);
    // cell() counts from one while the file counts from zero: the stored 46 is cell 47. The column
    // index below stays zero-based at 149.
    EXPECT_EQ(o.dataColumnDigit.cell(), 47);
    EXPECT_EQ(o.dataColumnIndex, 149);
    EXPECT_EQ(settings.panel().scrollSpeed, 2000);
    EXPECT_EQ(settings.panel().scrollRest, 3000);
    EXPECT_TRUE(settings.panel().lateNight);
    EXPECT_EQ(settings.cellDigits(7), (CellDigitSettings{3, 1, 2}));
    EXPECT_EQ(settings.customColors()[16], 0x101010);
}

// Buttons are taken in file order and each non-zero value selects its own, so the last one set
// decides. The save then writes the resulting rule, not the values read: -1 and -1 come back as 0
// and -1, and 5 and 0 come back as -1 and 0.
TEST_F(SettingsTest, OptionGroupsEndWithTheLastSelectedButtonOrWithNone)
{
    struct Case
    {
        qint16 automatic, individual;
        PanelPictureRule rule;
        qint16 savedAutomatic, savedIndividual;
    };
    const Case cases[] = {
        {-1, 0, PanelPictureRule::Automatic, -1, 0},   {0, -1, PanelPictureRule::Individual, 0, -1},
        {0, 0, PanelPictureRule::None, 0, 0},          // a group left without a choice
        {-1, -1, PanelPictureRule::Individual, 0, -1}, // the later button wins
        {5, 0, PanelPictureRule::Automatic, -1, 0},    // any value but 0 selects
    };
    // A new Settings for each row keeps the previous row's rule from passing as this row's result.
    for (const Case &c : cases) {
        SettingsRecord file = SettingsRecord::startup();
        file.options.panelAutomatic = c.automatic;
        file.options.panelIndividual = c.individual;
        Settings settings;
        ASSERT_EQ(settings.apply(file).outcome, Settings::LoadResult::Outcome::Loaded);
        EXPECT_EQ(settings.options().panelPictureRule, c.rule) << c.automatic << "," << c.individual;
        EXPECT_EQ(settings.record().options.panelAutomatic, c.savedAutomatic);
        EXPECT_EQ(settings.record().options.panelIndividual, c.savedIndividual);
    }
    // The three date buttons: none chosen.
    SettingsRecord file = SettingsRecord::startup();
    // This is the date button chosen at start-up, so clearing it leaves the group with none.
    file.options.ticketDateEachDrawing = 0;
    Settings settings;
    settings.apply(file);
    EXPECT_EQ(settings.options().ticketDateRule, TicketDateRule::None);
    const SettingsRecord saved = settings.record();
    // Saved buttons are 0 or -1 and cannot cancel out, so a sum of 0 means that all three are 0.
    EXPECT_EQ(saved.options.ticketDateEachDrawing + saved.options.ticketDateKept + saved.options.ticketDateFixed, 0);
}

// A value the program cannot show stops the load at its field: the fields
// before it are applied, it and the fields after it keep their start-up values.
TEST_F(SettingsTest, ARefusedValueStopsTheLoadThereKeepingWhatCameBefore)
{
    // A row spoils one field and then looks on both sides of it: one check finds the file's value
    // in a field before it, the other finds the start-up value in a field after it.
    struct Case
    {
        const char *what;
        std::function<void(SettingsRecord &)> spoil;
        std::function<bool(const Settings &)> earlierApplied;
        std::function<bool(const Settings &)> laterUnchanged;
    };
    // The reference for start-up values. The predicates built below hold a reference to it, so it
    // must outlive the cases.
    const Settings fresh;
    // Turns a getter into a predicate that compares the loaded settings with the fresh ones. The
    // getter is copied into the predicate, as the temporary passed in is gone by the time the row
    // is used.
    const auto same = [&fresh](auto get) { return [&fresh, get](const Settings &s) { return get(s) == get(fresh); }; };
    // The rows follow the load's field order. The names count cells and columns from one, the
    // values from zero, so "cell 51" is index 50. The stop is exact to the field, even inside one
    // digit: a refused route cell leaves that digit's shown flag already applied, and a refused
    // data column leaves the same digit's cell index at its start-up value.
    const Case cases[] = {
        {"label style 12 of 0..11", [](SettingsRecord &r) { r.options.ticketLabelStyle = 12; },
         [](const Settings &s) { return s.options().ticketLabelColors[2] == 3; },
         same([](const Settings &s) { return s.options().ticketLabelLeadingZero; })},
        {"label style -2", [](SettingsRecord &r) { r.options.ticketLabelStyle = -2; },
         [](const Settings &s) { return s.options().ticketLabelColors[0] == 1; },
         same([](const Settings &s) { return s.options().panelPictureRule; })},
        {"labels shown 2", [](SettingsRecord &r) { r.options.ticketLabelsShown = 2; },
         [](const Settings &s) { return s.options().tapeFolder == QStringLiteral("/放送"); },
         same([](const Settings &s) { return s.options().ticketLabelColors; })},
        {"cell 51 of 50", [](SettingsRecord &r) { r.options.infoRouteCell = 50; },
         [](const Settings &s) { return s.options().routeNumberDigit.shown; },
         same([](const Settings &s) { return s.options().dataColumnDigit; })},
        {"column 151 of 150", [](SettingsRecord &r) { r.options.infoColumnColumn = 150; },
         [](const Settings &s) { return s.options().dataColumnDigit.shown; },
         same([](const Settings &s) { return s.options().dataColumnDigit.cellIndex; })},
        {"font rule 5 of 0..4", [](SettingsRecord &r) { r.options.stopNameFontMode = 5; },
         [](const Settings &s) { return s.options().stopNameDotColor == 8; },
         same([](const Settings &s) { return s.options().stopNameBold; })},
        {"step column 150", [](SettingsRecord &r) { r.options.stepSoundColumn = 150; },
         [](const Settings &s) { return s.options().stepSound == QStringLiteral("c.wav"); },
         same([](const Settings &s) { return s.options().stepSoundsByColumnValue; })},
        {"preview used -1", [](SettingsRecord &r) { r.options.ticketPreviewUsed = -1; },
         [](const Settings &s) { return s.options().preAnnouncementSoundsByFlag[2] == QStringLiteral("j.wav"); },
         same([](const Settings &s) { return s.options().fixedTicketDate; })},
        {"scroll speed 0", [](SettingsRecord &r) { r.panel.scrollSpeed = 0; },
         [](const Settings &s) { return s.options().fixedTicketDate == QStringLiteral("2001/02/03"); },
         same([](const Settings &s) { return s.panel(); })},
        {"scroll rest 3001", [](SettingsRecord &r) { r.panel.scrollRest = 3001; },
         [](const Settings &s) { return s.panel().scrollSpeed == 2000; },
         same([](const Settings &s) { return s.panel().scrollRest; })},
        {"entry panel 2", [](SettingsRecord &r) { r.panel.hiddenEntryPanel = 2; },
         [](const Settings &s) { return s.panel().scrollRest == 3000; },
         same([](const Settings &s) { return s.panel().lateNight; })},
        {"preview open 2", [](SettingsRecord &r) { r.panel.previewOpen = 2; },
         [](const Settings &s) { return s.panel().hiddenEntryPanel == 1; },
         same([](const Settings &s) { return s.panel().previewOpen; })},
        {"late night -1", [](SettingsRecord &r) { r.panel.lateNight = -1; },
         [](const Settings &s) { return s.panel().previewOpen; },
         same([](const Settings &s) { return s.panel().lateNight; })},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from the fully changed record matters: with start-up values, an applied field
        // and a skipped one would look the same.
        SettingsRecord file = everyFieldChanged();
        c.spoil(file);
        Settings settings;
        // The spies must be attached before apply(), which sends its signals while it runs.
        QSignalSpy applied(&settings, &Settings::displayOptionsApplied);
        QSignalSpy boardPlaced(&settings, &Settings::boardPlaceRestored);
        const Settings::LoadResult result = settings.apply(file);
        ASSERT_EQ(result.outcome, Settings::LoadResult::Outcome::Failed);
        // Must be a fatal check, because the next line reads the error out of the optional.
        ASSERT_TRUE(result.error.has_value());
        EXPECT_EQ(result.error->number(), RtError::InvalidPropertyValue);
        EXPECT_TRUE(c.earlierApplied(settings));
        EXPECT_TRUE(c.laterUnchanged(settings));
        // The board's place and the display signal are the last two steps of a complete load, so a
        // refusal at any of these fields must leave both out.
        EXPECT_EQ(applied.count(), 0) << "the steps after the refusal are not taken";
        EXPECT_EQ(boardPlaced.count(), 0);
        // The cells' settings and the custom colours came before the options.
        EXPECT_EQ(settings.cellDigits(50), file.cell(50));
        EXPECT_EQ(settings.customColors(), file.customColors);
    }
}

// Each signal adds a word to one list, which is then compared as a whole, so a missing, repeated
// or misplaced signal fails the test.
TEST_F(SettingsTest, TheLoadsStepsComeInTheFilesOrder)
{
    const SettingsRecord file = everyFieldChanged();
    Settings settings;
    QStringList steps;
    // Copied when the signal arrives and checked after the load has ended.
    RestoredLook look;
    // The slots run directly inside apply(), so what they read from the settings is the state at
    // that very step. The changed cells are announced once for all 50, not once for each.
    QObject::connect(&settings, &Settings::cellDigitsChanged, [&] { steps << QStringLiteral("digits"); });
    // This signal must carry the colours itself, since the options do not have them yet. If the
    // back colour had already been applied, the word would be "cells late" and the list would not
    // match.
    QObject::connect(&settings, &Settings::cellsRestored, [&](const RestoredLook &l) {
        look = l;
        // The look is the file's, while the options still hold their start-up values.
        steps << (settings.options().cellBackColor == Options().cellBackColor ? QStringLiteral("cells")
                                                                              : QStringLiteral("cells late"));
    });
    // Pins the signal between two fields: the last picture file name is already applied, the cell
    // back colour after it is not.
    QObject::connect(&settings, &Settings::panelPicturesRestored, [&] {
        const Options &o = settings.options();
        steps << (o.panelPictureFiles[2] == QStringLiteral("on2.bmp") && o.cellBackColor == Options().cellBackColor
                      ? QStringLiteral("pictures")
                      : QStringLiteral("pictures at the wrong field"));
    });
    QObject::connect(&settings, &Settings::ticketPluginRestored,
                     [&](const QString &path) { steps << QStringLiteral("plugin ") + path; });
    QObject::connect(&settings, &Settings::panelPlaceRestored,
                     [&](WindowPlace p) { steps << QStringLiteral("panel %1,%2").arg(p.left).arg(p.top); });
    // Expected twice, once for the speed and once for the rest, because both differ from their
    // start-up values.
    QObject::connect(&settings, &Settings::scrollChanged, [&] { steps << QStringLiteral("scroll"); });
    QObject::connect(&settings, &Settings::previewOpenChanged, [&] { steps << QStringLiteral("preview"); });
    QObject::connect(&settings, &Settings::lateNightChanged, [&] { steps << QStringLiteral("late night"); });
    // Comes after preview and late night although the value is taken earlier: in the refusal test
    // the entry panel is already 1 when the preview flag is refused.
    QObject::connect(&settings, &Settings::hiddenEntryPanelChanged,
                     [&](int p) { steps << QStringLiteral("entry panel %1").arg(p); });
    QObject::connect(&settings, &Settings::boardPlaceRestored,
                     [&](WindowPlace p) { steps << QStringLiteral("board %1,%2").arg(p.left).arg(p.top); });
    QObject::connect(&settings, &Settings::displayOptionsApplied, [&] { steps << QStringLiteral("display"); });
    ASSERT_EQ(settings.apply(file).outcome, Settings::LoadResult::Outcome::Loaded);

    const QStringList expected{QStringLiteral("digits"),          QStringLiteral("cells"),
                               QStringLiteral("pictures"),        QStringLiteral("plugin /p/standard.4SP"),
                               QStringLiteral("panel 4500,3000"), QStringLiteral("scroll"),
                               QStringLiteral("scroll"),          QStringLiteral("preview"),
                               QStringLiteral("late night"),      QStringLiteral("entry panel 1"),
                               QStringLiteral("board 600,450"),   QStringLiteral("display")};
    EXPECT_EQ(steps, expected);
    // These are the file's colours, 4 to 8, passed along before the options were set.
    EXPECT_EQ(look.cellBackColor, 4);
    EXPECT_EQ(look.unlitSegmentColor, 5);
    EXPECT_EQ(look.litSegmentColor, 6);
    EXPECT_EQ(look.stopNameBackColor, 7);
    EXPECT_EQ(look.stopNameDotColor, 8);
}

TEST_F(SettingsTest, NoFileOrNoFolderOfItIsNoErrorAndChangesNothing)
{
    Settings settings;
    // The folder exists here but nothing has been saved in it.
    EXPECT_EQ(settings.load().outcome, Settings::LoadResult::Outcome::NoFile);
    EXPECT_EQ(settings.record(), SettingsRecord::startup());

    // Not even the folder: an executable whose folder is gone, no user folder.
    appinfo::setExecutablePath(m_dir.filePath(QStringLiteral("gone/K100")));
    // Both places, the executable's folder and the user's configuration folder, now lead to
    // folders that do not exist.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("no/such/config"))));
    EXPECT_EQ(settings.load().outcome, Settings::LoadResult::Outcome::NoFile);
    EXPECT_EQ(settings.record(), SettingsRecord::startup());
}

TEST_F(SettingsTest, SaveThenLoadGivesTheSameBytesAndASaveErrorIsReturned)
{
    Settings settings;
    ASSERT_EQ(settings.apply(everyFieldChanged()).outcome, Settings::LoadResult::Outcome::Loaded);
    // save() returns an error only when it fails; an empty result means the file was written.
    ASSERT_FALSE(settings.save().has_value());
    const QByteArray first = testsupport::readBytes(settingsPath());
    EXPECT_EQ(first, encodeSettings(everyFieldChanged()));

    // A second object, so the values can only have come from the file and not from the first
    // object's memory.
    Settings again;
    ASSERT_EQ(again.load().outcome, Settings::LoadResult::Outcome::Loaded);
    ASSERT_FALSE(again.save().has_value());
    EXPECT_EQ(testsupport::readBytes(settingsPath()), first) << "a second save without changes";

    // A settings file that is a folder can be neither read nor replaced.
    ASSERT_TRUE(QFile::remove(settingsPath()));
    // The file had to be removed first, as the folder takes its name. Reading then ends as Failed,
    // not as NoFile, because something does exist at that path.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("K100.in4")));
    const Settings::LoadResult refused = again.load();
    EXPECT_EQ(refused.outcome, Settings::LoadResult::Outcome::Failed);
    const std::optional<RtError> error = again.save();
    ASSERT_TRUE(error.has_value());
    // The number itself is left open; it just may not be 0.
    EXPECT_NE(error->number(), 0);
    EXPECT_TRUE(Settings::saveErrorText(*error).startsWith(QStringLiteral("エラー Code:")));
}

TEST_F(SettingsTest, ErrorBoxTextsNameTheNumberTheDescriptionAndForTheLoadTheModule)
{
    // Error 380 gives "Code:380". The description is taken from the error object, so its wording
    // is not fixed here, while the line breaks and the load's extra module line are.
    const RtError error(RtError::InvalidPropertyValue);
    EXPECT_EQ(Settings::loadErrorText(error), QStringLiteral("エラー Code:380\r\n内容:") + error.description() +
                                                  QStringLiteral("\r\nモジュール:mdlIniIo.LoadIni()"));
    EXPECT_EQ(Settings::saveErrorText(error), QStringLiteral("エラー Code:380\r\n内容:") + error.description());
}

// The setters limit a value where the load refuses it: a rest of 5000 becomes the maximum, while
// 3001 in a file ends the load with error 380.
TEST_F(SettingsTest, PanelStateSettersKeepToTheBarsRangesAndSignalOnlyChanges)
{
    Settings settings;
    QSignalSpy scroll(&settings, &Settings::scrollChanged);
    settings.setScrollSpeed(0);
    EXPECT_EQ(settings.panel().scrollSpeed, PanelState::kMinScrollSpeed);
    EXPECT_EQ(scroll.count(), 0) << "already at the lowest speed";
    settings.setScrollSpeed(99999);
    EXPECT_EQ(settings.panel().scrollSpeed, PanelState::kMaxScrollSpeed);
    settings.setScrollRest(-5);
    EXPECT_EQ(settings.panel().scrollRest, 0);
    settings.setScrollRest(5000);
    EXPECT_EQ(settings.panel().scrollRest, PanelState::kMaxScrollRest);
    // The two signals are from speed 99999 and rest 5000. The rest of -5 became 0, which it
    // already was, and so sent none.
    EXPECT_EQ(scroll.count(), 2);

    QSignalSpy hidden(&settings, &Settings::hiddenEntryPanelChanged);
    // An entry panel out of range is ignored, not limited: had 3 been turned into 1, a signal
    // would have been counted here.
    settings.setHiddenEntryPanel(3);
    EXPECT_EQ(hidden.count(), 0);
    settings.setHiddenEntryPanel(1);
    EXPECT_EQ(settings.panel().hiddenEntryPanel, 1);
    EXPECT_EQ(hidden.count(), 1);

    QSignalSpy digits(&settings, &Settings::cellDigitsChanged);
    // Changing all cells sends one signal, not fifty.
    settings.setAllCellDigits({2, 1, 3});
    EXPECT_EQ(digits.count(), 1);
    for (int n = 1; n <= Settings::kCells; ++n)
        EXPECT_EQ(settings.cellDigits(n), (CellDigitSettings{2, 1, 3}));
    // Cell numbers run from 1 to 50, and the numbers just outside raise the subscript error.
    EXPECT_EQ(testsupport::errorNumberOf([&] { settings.cellDigits(0); }), RtError::SubscriptOutOfRange);
    EXPECT_EQ(testsupport::errorNumberOf([&] { settings.cellDigits(51); }), RtError::SubscriptOutOfRange);
}

} // namespace

namespace {

// Unlike the other fields, odd cell digits do not stop the load; they are corrected and the
// outcome stays Loaded.
TEST_F(SettingsTest, CellDigitSettingsAreKeptAsAFareCellKeepsThem)
{
    SettingsRecord file = SettingsRecord::startup();
    // Shift 7 is limited to 3, zero mode 9 falls back to 0 and zero fill 9 is limited to 4.
    file.cell(1) = {7, 9, 9}; // shift, zero mode, zero fill
    // Shift -2 is raised to 0 and zero mode 4 falls back to 0, while zero fill 3 is in range and
    // stays.
    file.cell(2) = {-2, 4, 3};
    // Negative zero mode and zero fill pass unchanged; the lower limit applies to the shift alone.
    file.cell(3) = {2, -1, -5}; // what a cell keeps as given
    Settings settings;
    ASSERT_EQ(settings.apply(file).outcome, Settings::LoadResult::Outcome::Loaded);
    EXPECT_EQ(settings.cellDigits(1), (CellDigitSettings{3, 0, 4}));
    EXPECT_EQ(settings.cellDigits(2), (CellDigitSettings{0, 0, 3}));
    EXPECT_EQ(settings.cellDigits(3), (CellDigitSettings{2, -1, -5}));
    EXPECT_EQ(settings.record().cell(1), (CellDigitSettings{3, 0, 4})) << "the save writes what the cells kept";

    // The setter corrects by the same rules as the load: 9, 5, 8 become 3, 0, 4.
    settings.setAllCellDigits({9, 5, 8});
    EXPECT_EQ(settings.cellDigits(50), (CellDigitSettings{3, 0, 4}));
}

} // namespace
