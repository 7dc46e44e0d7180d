// A whole trip without a window: the shipped sample route 12 set from the
// keypad, driven by its announcement tape to the last stop and stepped back to
// the first, with every fare cell, stop name, sound and announcement checked
// against the route's own source files.
#include "TripTest.h"

#include "core/platform/FileIo.h"
#include "core/platform/ShiftJis.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// Where the build puts the sample routes (<route>.hy3) and announcements.
QString samplesDir()
{
    return QString::fromLocal8Bit(qgetenv("KESTROVA_BUILD_DIR")) + QStringLiteral("/share/kestrova/samples");
}

// One stop of the route's source: the route tool's CSV ("stop,ticket,1,…,150").
struct SourceStop
{
    QString name;
    int ticket = 0;
    QList<int> columns; // columns[k - 1] is data column k
};

QList<SourceStop> sourceStops(const QString &csvPath)
{
    QList<SourceStop> stops;
    const QStringList lines = QString::fromUtf8(fileio::readAll(csvPath, 1 << 20)).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) { // the first line names the columns
        const QStringList fields = lines[i].trimmed().split(u',');
        SourceStop s{fields.value(0), fields.value(1).toInt(), {}};
        for (qsizetype k = 2; k < fields.size(); ++k)
            s.columns << fields[k].toInt();
        stops << s;
    }
    return stops;
}

struct Announcement
{
    QString text;
    int stepFlag = 0;
    int soundFlag = 0;
};

// The announcement file, one quoted text and its two flags a line.
QList<Announcement> announcements(const QString &path)
{
    QList<Announcement> out;
    const QString text = sjis::toUnicode(fileio::readAll(path, 1 << 20));
    const QRegularExpression line(QStringLiteral("^\"([^\"]+)\",(-?\\d+),(-?\\d+)$"));
    for (const QString &l : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = line.match(l);
        EXPECT_TRUE(m.hasMatch()) << l.toStdString();
        out << Announcement{m.captured(1), m.captured(2).toInt(), m.captured(3).toInt()};
    }
    return out;
}

} // namespace

using TripRouteTwelveTest = TripTest;

TEST_F(TripRouteTwelveTest, RunsFromTheKeypadToTheLastStopAndBack)
{
    const QList<SourceStop> stops = sourceStops(QStringLiteral(KESTROVA_SOURCE_DIR "/samples/12.csv"));
    const QList<Announcement> tapeLines = announcements(QDir(samplesDir()).filePath(QStringLiteral("12tp.csv")));
    ASSERT_EQ(stops.size(), 20);
    ASSERT_EQ(tapeLines.size(), 24);

    // The sample's data column 51 chooses the step sound; the announcements'
    // sound flags choose theirs. The stop's place in the route goes to cell
    // 49 and the route number to cell 50, over fares that are 0 there.
    const QString key = path(QStringLiteral("key.wav"));
    const QString setting = path(QStringLiteral("setting.wav"));
    const QStringList stepSounds{path(QStringLiteral("step1.wav")), path(QStringLiteral("step2.wav")),
                                 path(QStringLiteral("step3.wav"))};
    const QStringList preSounds{path(QStringLiteral("pre1.wav")), path(QStringLiteral("pre2.wav")),
                                path(QStringLiteral("pre3.wav"))};
    setOptions([&](Options &o) {
        o.fareFolder = samplesDir();
        o.tapeFolder = samplesDir();
        o.resetSound = key;
        o.routeSettingSound = setting;
        o.stepSoundRule = StepSoundRule::ByDataColumn;
        o.stepSoundColumnIndex = 50;
        o.stepSoundPlayback = Playback::ToTheEnd;
        o.stepSoundsByColumnValue = {stepSounds[0], stepSounds[1], stepSounds[2]};
        o.preAnnouncementRule = PreAnnouncementRule::ByFlag;
        o.preAnnouncementPlayback = Playback::ToTheEnd;
        o.preAnnouncementSoundsByFlag = {preSounds[0], preSounds[1], preSounds[2]};
        o.stopOrderDigit = {true, 48};
        o.routeNumberDigit = {true, 49};
    });
    const auto sound = [](const QString &file, const char *channel, bool toTheEnd) {
        return PlayedSound{file, QString::fromLatin1(channel), toTheEnd};
    };
    // What the board shows at stop row (1-based) of the route.
    const auto expectStop = [&](int row) {
        SCOPED_TRACE(row);
        const SourceStop &s = stops[row - 1];
        ASSERT_EQ(s.ticket, row);
        EXPECT_EQ(cursor().index, row - 1);
        EXPECT_EQ(trip().shownRow(), row);
        EXPECT_EQ(trip().stopName(), s.name);
        for (int cell = 1; cell <= 48; ++cell)
            EXPECT_EQ(fare(cell), QVariant(s.columns[cell - 1])) << "cell " << cell;
        EXPECT_EQ(fare(49), QVariant(row));
        EXPECT_EQ(fare(50), QVariant(QStringLiteral("12")));
    };

    // 系統 1 2, 区間 1, "リセット": every key sounds, then the route setting,
    // and the lamp test runs before the starting stop.
    int lampTestCellsLit = 0;
    QString lampTestName;
    m_clock.m_onWait = [&](int) {
        for (int cell = 1; cell <= 50; ++cell)
            lampTestCellsLit += cellAllLit(cell);
        lampTestName = trip().stopName();
    };
    keypad("R12S1");
    EXPECT_EQ(trip().routeDisplay(), QStringLiteral("12"));
    EXPECT_EQ(trip().sectionDisplay(), QStringLiteral("1"));
    trip().setRouteFromKeypad();
    m_clock.m_onWait = nullptr;
    ASSERT_TRUE(m_refusals.isEmpty()) << m_refusals.join(u'|').toStdString();
    EXPECT_EQ(lampTestCellsLit, 50);
    EXPECT_EQ(lampTestName, QStringLiteral("系統選別中"));
    EXPECT_EQ(m_sound.played(), QList<PlayedSound>(5, sound(key, "S1", false)) << sound(setting, "S1", false));
    EXPECT_EQ(cursor().count, 20);
    EXPECT_EQ(tape().count(), tapeLines.size());
    EXPECT_TRUE(tape().buttonsEnabled());
    expectStop(1);

    // The tape's next button through every announcement: its sound, its
    // text, and at a step flag the next stop with its step sound.
    int row = 1;
    for (const Announcement &a : tapeLines) {
        SCOPED_TRACE(a.text.toStdString());
        m_sound.clear();
        tape().clearSpokenLog();
        trip().tapeNext();
        QList<PlayedSound> expected;
        if (a.soundFlag >= 1 && a.soundFlag <= 3)
            expected << sound(preSounds[a.soundFlag - 1], "S3", true);
        if (a.stepFlag == 1) {
            ++row;
            expected << sound(stepSounds[stops[row - 1].columns[50] - 1], "S2", true);
        }
        EXPECT_EQ(m_sound.played(), expected);
        EXPECT_EQ(tape().spokenLog(), QStringList{a.text});
        expectStop(row);
    }
    EXPECT_EQ(row, 20) << "the tape steps through the whole route";
    EXPECT_EQ(m_voice->spoken().size(), tapeLines.size());

    // At the last stop data forward does nothing.
    m_sound.clear();
    trip().forward();
    EXPECT_TRUE(m_sound.played().isEmpty());
    expectStop(20);

    // Data back to the first stop, each step with the sound of the stop moved to.
    for (row = 19; row >= 1; --row) {
        m_sound.clear();
        trip().back();
        EXPECT_EQ(m_sound.played(), QList<PlayedSound>{sound(stepSounds[stops[row - 1].columns[50] - 1], "S2", true)})
            << row;
        expectStop(row);
    }
    m_sound.clear();
    trip().back();
    EXPECT_TRUE(m_sound.played().isEmpty());
    expectStop(1);
}
