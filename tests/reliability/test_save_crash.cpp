// The settings file survives a crash during the save: a process killed at any
// moment of writing leaves the old file or the new one, never a damaged one.
//
// The save runs in a child process. To kill it at the moments that matter,
// this test binary stands in for fsync() and rename(): when the child asks, it
// reports where it is on a pipe and waits there for the kill. Otherwise they
// do what the system calls do.
#include "TestSupport.h"
#include "core/platform/RtError.h"
#include "core/settings/SettingsFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testsupport::readBytes;
using testsupport::writeBytes;

enum class StopAt { Nowhere, BeforeFlush, BeforeRename };

StopAt g_stopAt = StopAt::Nowhere;
int g_reportFd = -1;

void stopHere(StopAt where)
{
    if (g_stopAt != where)
        return;
    const char c = 's';
    (void)!::write(g_reportFd, &c, 1);
    for (;;)
        ::pause(); // until the parent kills us
}

} // namespace

extern "C" int fsync(int fd)
{
    stopHere(StopAt::BeforeFlush);
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char *from, const char *to)
{
    stopHere(StopAt::BeforeRename);
    return static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

namespace {

// Two records that differ in every block, the new one large enough that
// writing it takes many system calls.
SettingsRecord oldRecord()
{
    SettingsRecord r;
    r.options.fareFolder = QStringLiteral("/srv/bus/古い");
    r.panel.left = 1500;
    r.board.top = 300;
    r.customColors.fill(0x112233);
    r.cell(7).zeroMode = 2;
    return r;
}

SettingsRecord newRecord()
{
    SettingsRecord r;
    r.options.fareFolder = QString(30000, QChar(u'新'));
    r.options.tapeFolder = QString(60000, QLatin1Char('t'));
    r.options.ticketPluginPath = QString(60000, QLatin1Char('p'));
    r.panel.left = 9000;
    r.board.top = 4500;
    r.customColors.fill(0x445566);
    r.cell(7).zeroMode = 1;
    return r;
}

// Reads a byte from fd within timeoutMs; false when none came.
bool waitForByte(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) != 1)
        return false;
    char c;
    return ::read(fd, &c, 1) == 1;
}

class SaveCrashTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path() const { return m_dir.filePath(QStringLiteral("K100.in4")); }

    // Saves record in a child process that is killed once it reports having
    // reached where (or, for Nowhere, once it has saved `reports` times).
    // Returns true when the kill came before the child ended by itself.
    bool saveAndKill(StopAt where, const SettingsRecord &record, int reports = 1)
    {
        int fds[2];
        EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            g_reportFd = fds[1];
            g_stopAt = where;
            try {
                if (where != StopAt::Nowhere) {
                    writeSettingsFile(path(), record);
                } else {
                    // Save over and over, reporting each start, until killed.
                    for (bool flip = false;; flip = !flip) {
                        const char c = 'x';
                        (void)!::write(g_reportFd, &c, 1);
                        writeSettingsFile(path(), flip ? oldRecord() : record);
                    }
                }
            } catch (...) {
                ::_exit(2);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        bool reached = child > 0;
        for (int i = 0; reached && i < reports; ++i)
            reached = waitForByte(fds[0], 20000);
        if (child > 0)
            ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(fds[0]);
        return reached && WIFSIGNALED(status);
    }

    // Whatever the settings folder holds after a crash, reading it gives one of the records.
    void expectOldOrNew(const QByteArray &oldBytes, const QByteArray &newBytes)
    {
        const QByteArray now = readBytes(path());
        EXPECT_TRUE(now == oldBytes || now == newBytes)
            << "the settings file is damaged: " << now.size() << " bytes, neither the old " << oldBytes.size()
            << " nor the new " << newBytes.size();
    }

    QTemporaryDir m_dir;
};

TEST_F(SaveCrashTest, KilledBeforeTheNewBytesReachTheDiskLeavesTheOldFile)
{
    writeSettingsFile(path(), oldRecord());
    const QByteArray oldBytes = readBytes(path());
    ASSERT_TRUE(saveAndKill(StopAt::BeforeFlush, newRecord())) << "the save never reached its flush";
    EXPECT_EQ(readBytes(path()), oldBytes);
    EXPECT_EQ(readSettingsFile(path()), oldRecord());
}

TEST_F(SaveCrashTest, KilledWithTheNewFileWrittenButNotInPlaceLeavesTheOldFile)
{
    writeSettingsFile(path(), oldRecord());
    const QByteArray oldBytes = readBytes(path());
    ASSERT_TRUE(saveAndKill(StopAt::BeforeRename, newRecord())) << "the save never reached its rename";
    EXPECT_EQ(readBytes(path()), oldBytes);

    // The killed save left its temporary file beside the settings.
    const QString prefix = QStringLiteral(".") + QFileInfo(path()).fileName() + QStringLiteral(".");
    const QDir folder = QFileInfo(path()).dir();
    const QStringList left = folder.entryList({prefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(left.size(), 1);

    // The next save after the crash works and gives the new file.
    writeSettingsFile(path(), newRecord());
    EXPECT_EQ(readBytes(path()), encodeSettings(newRecord()));
    EXPECT_EQ(readSettingsFile(path()), newRecord());
    // A leftover as fresh as a save still running is kept …
    EXPECT_TRUE(folder.exists(left[0]));

    // … one of an earlier day goes with the next save; look-alikes of other
    // names stay.
    const QDateTime old = QDateTime::currentDateTime().addDays(-1);
    const QStringList others = {prefix + QStringLiteral("notes"), prefix + QStringLiteral("bak-01"),
                                QStringLiteral(".other.in4.abc123"),
                                QFileInfo(path()).fileName() + QStringLiteral(".abc123")};
    for (const QString &name : others)
        writeBytes(folder.filePath(name), "x");
    const QStringList backdated = QStringList(others) << left[0];
    for (const QString &name : backdated) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime)) << name.toStdString();
    }
    writeSettingsFile(path(), oldRecord());
    EXPECT_EQ(readSettingsFile(path()), oldRecord());
    EXPECT_FALSE(folder.exists(left[0]));
    for (const QString &name : others)
        EXPECT_TRUE(folder.exists(name)) << name.toStdString();
}

TEST_F(SaveCrashTest, KilledDuringTheFirstSaveLeavesNoFileRatherThanAPartOfOne)
{
    ASSERT_TRUE(saveAndKill(StopAt::BeforeRename, newRecord()));
    EXPECT_FALSE(QFile::exists(path()));
    // With no file the load is silent and keeps the start-up values.
    try {
        readSettingsFile(path());
        ADD_FAILURE() << "a missing file reads";
    } catch (const RtError &e) {
        EXPECT_EQ(e.number(), RtError::FileNotFound);
    }
}

TEST_F(SaveCrashTest, KilledAtAnyMomentOfRepeatedSavesLeavesAWholeFile)
{
    writeSettingsFile(path(), oldRecord());
    const QByteArray oldBytes = readBytes(path());
    const QByteArray newBytes = encodeSettings(newRecord());
    // Each round kills the saving child after a different number of saves
    // has begun, so that the kills fall at varying moments of a save.
    for (int round = 0; round < 24; ++round) {
        ASSERT_TRUE(saveAndKill(StopAt::Nowhere, newRecord(), 1 + round % 6)) << "round " << round;
        expectOldOrNew(oldBytes, newBytes);
        const SettingsRecord back = readSettingsFile(path());
        EXPECT_TRUE(back == oldRecord() || back == newRecord()) << "round " << round;
    }
}

} // namespace
