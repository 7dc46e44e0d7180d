// One run at a time for each settings file: the lock beside it, what a later
// start is told, a lock left by a run that was killed, places where no lock
// can be made, and the program's windows brought to the front. The real
// program started twice is in tests/e2e/test_e2e_second_start.cpp.
#include "app/SingleInstance.h"
#include "support/ProgramTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs body in a child process and waits until the child says it is ready
// (ready(fd) in the child). Only system calls in the child: the fork leaves
// the test's threads behind. The child's process id, or -1.
pid_t startChild(const std::function<void(int readyFd)> &body)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        body(ready[1]);
        ::_exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    const bool started = child > 0 && ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    return started ? child : -1;
}

void ready(int readyFd)
{
    const char c = 1;
    if (::write(readyFd, &c, 1) != 1)
        ::_exit(1);
}

// In a child: holds the lock as a run does, the file saying text.
void holdLock(const QByteArray &lockName, const char *text)
{
    const int fd = ::open(lockName.constData(), O_RDWR | O_CREAT, 0644);
    const auto n = ssize_t(std::strlen(text));
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(fd, text, size_t(n)) != n)
        ::_exit(1);
}

// A run that holds the lock, answering on a thread of its own while the test
// starts later runs on the main thread (whose claim waits for the answer).
class RunningInstance
{
public:
    explicit RunningInstance(const QString &settingsPath)
    {
        // The context lives on the run's thread, so that its server answers there.
        m_context.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_context,
            [this, settingsPath] {
                m_instance = std::make_unique<SingleInstance>(settingsPath);
                QObject::connect(m_instance.get(), &SingleInstance::frontRequested, m_instance.get(),
                                 [this] { ++m_requests; });
                m_claim = m_instance->claim();
            },
            Qt::BlockingQueuedConnection);
    }
    ~RunningInstance() { end(); }
    RunningInstance(const RunningInstance &) = delete;
    RunningInstance &operator=(const RunningInstance &) = delete;

    // Ends the run as the program ends: the lock given up.
    void end()
    {
        if (!m_thread.isRunning())
            return;
        QMetaObject::invokeMethod(
            &m_context, [this] { m_instance.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    SingleInstance::Claim claim() const { return m_claim; }
    int requests() const { return m_requests; }

private:
    struct Thread final : QThread
    {
        ~Thread() override
        {
            quit();
            wait();
        }
    } m_thread;
    QObject m_context;
    std::unique_ptr<SingleInstance> m_instance;
    SingleInstance::Claim m_claim = SingleInstance::Claim::Unavailable;
    std::atomic<int> m_requests{0};
};

class SingleInstanceTest : public FolderTest
{
protected:
    QString settings(const QString &model) const { return path(model + QStringLiteral(".in4")); }
};

TEST_F(SingleInstanceTest, ALaterStartOfTheSameSettingsIsToldAndTheRunningOneIsAskedToComeForward)
{
    RunningInstance first(settings(QStringLiteral("K100")));
    ASSERT_EQ(first.claim(), SingleInstance::Claim::Taken);
    EXPECT_EQ(fileBytes(settings(QStringLiteral("K100")) + QStringLiteral(".lock")),
              QByteArray::number(qint64(::getpid())) + '\n')
        << "the lock file names the run that holds it";

    for (int start = 1; start <= 2; ++start) {
        SingleInstance later(settings(QStringLiteral("K100")));
        EXPECT_EQ(later.claim(), SingleInstance::Claim::HeldElsewhere);
        EXPECT_TRUE(later.broughtForward());
        EXPECT_EQ(later.otherProcess(), qint64(::getpid()));
        EXPECT_EQ(first.requests(), start);
    }
    // Another model's settings, and the same file by another path, in the same folder.
    SingleInstance other(settings(QStringLiteral("K200")));
    EXPECT_EQ(other.claim(), SingleInstance::Claim::Taken);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    SingleInstance sameByAnotherPath(path(QStringLiteral("sub/../K100.in4")));
    EXPECT_EQ(sameByAnotherPath.claim(), SingleInstance::Claim::HeldElsewhere);
    EXPECT_EQ(first.requests(), 3);

    // The run that ends gives the lock up and takes its file away.
    first.end();
    EXPECT_FALSE(QFile::exists(settings(QStringLiteral("K100")) + QStringLiteral(".lock")));
    SingleInstance next(settings(QStringLiteral("K100")));
    EXPECT_EQ(next.claim(), SingleInstance::Claim::Taken);
}

TEST_F(SingleInstanceTest, ALockOfARunThatWasKilledDoesNotStopTheNextStart)
{
    const QString lock = settings(QStringLiteral("K100")) + QStringLiteral(".lock");
    // A process that holds the lock as a run does, but never answers (only
    // system calls after the fork).
    const QByteArray lockName = QFile::encodeName(lock);
    const pid_t holder = startChild([&lockName](int readyFd) {
        char pid[32];
        std::snprintf(pid, sizeof pid, "%d\n", int(::getpid()));
        holdLock(lockName, pid);
        ready(readyFd);
        for (;;)
            ::pause();
    });
    ASSERT_GT(holder, 0);

    {
        // Held and silent: refused, after waiting a few seconds for an answer.
        SingleInstance later(settings(QStringLiteral("K100")));
        QElapsedTimer took;
        took.start();
        EXPECT_EQ(later.claim(), SingleInstance::Claim::HeldElsewhere);
        EXPECT_FALSE(later.broughtForward());
        EXPECT_EQ(later.otherProcess(), qint64(holder)) << "named by the lock file";
        EXPECT_LT(took.elapsed(), 10000);
    }

    // Killed: its file is left, and the next start takes it over.
    ::kill(holder, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    ASSERT_TRUE(QFile::exists(lock));
    {
        SingleInstance next(settings(QStringLiteral("K100")));
        EXPECT_EQ(next.claim(), SingleInstance::Claim::Taken);
        EXPECT_EQ(fileBytes(lock), QByteArray::number(qint64(::getpid())) + '\n');
    }
    // A number left longer than this run's (or anything else) is replaced
    // whole, not only over its first bytes.
    for (const QByteArray &left : {QByteArray("123456789012345\n"), QByteArray("4\n"), QByteArray()}) {
        SCOPED_TRACE(left.toStdString());
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(left);
        f.close();
        SingleInstance next(settings(QStringLiteral("K100")));
        EXPECT_EQ(next.claim(), SingleInstance::Claim::Taken);
        EXPECT_EQ(fileBytes(lock), QByteArray::number(qint64(::getpid())) + '\n');
    }
}

// Whether a child can become the user nobody (65534): not without root, nor
// in a user namespace that maps no such user.
bool canRunAsNobody()
{
    if (::geteuid() != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(::setgid(65534) == 0 && ::setuid(65534) == 0 ? 0 : 3);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A socket in the abstract namespace, as the program names them.
int abstractSocket(const QByteArray &name, sockaddr_un &address, socklen_t &length)
{
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    const size_t n = std::min(size_t(name.size()), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.constData(), n);
    length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n);
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

TEST_F(SingleInstanceTest, AnotherUsersProcessIsNeitherAskedNorAnswered)
{
    if (!canRunAsNobody())
        GTEST_SKIP() << "needs to run a process as another user (root, outside a user namespace of one user)";
    const QString lock = settings(QStringLiteral("K100")) + QStringLiteral(".lock");
    const QByteArray lockName = QFile::encodeName(lock);
    const QByteArray name = QFile::encodeName(SingleInstance::socketName(lock));

    // Another user's process holds the socket's name and answers as a run
    // would, while the lock is held by a run that does not answer.
    const pid_t squatter = startChild([&lockName, &name](int readyFd) {
        holdLock(lockName, "777\n");
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        sockaddr_un address;
        socklen_t length;
        const int server = abstractSocket(name, address, length);
        if (server < 0 || ::bind(server, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::listen(server, 4) != 0)
            ::_exit(2);
        ready(readyFd);
        for (;;) {
            const int client = ::accept(server, nullptr, nullptr);
            if (client < 0)
                continue;
            char request[64];
            if (::read(client, request, sizeof request) > 0 && ::write(client, "front 4242\n", 11) != 11)
                ::_exit(1);
            ::close(client);
        }
    });
    ASSERT_GT(squatter, 0) << "the other user's process did not start";
    {
        SingleInstance later(settings(QStringLiteral("K100")));
        EXPECT_EQ(later.claim(), SingleInstance::Claim::HeldElsewhere);
        EXPECT_FALSE(later.broughtForward()) << "the other user's answer was taken";
        EXPECT_EQ(later.otherProcess(), 777) << "named by the lock file, not by the other user";
    }
    ::kill(squatter, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(squatter, &status, 0), squatter);

    // And a run asked by another user's process does not come forward.
    RunningInstance first(settings(QStringLiteral("K200")));
    ASSERT_EQ(first.claim(), SingleInstance::Claim::Taken);
    const QByteArray runName =
        QFile::encodeName(SingleInstance::socketName(settings(QStringLiteral("K200")) + QStringLiteral(".lock")));
    const pid_t asker = ::fork();
    ASSERT_GE(asker, 0);
    if (asker == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        sockaddr_un address;
        socklen_t length;
        const int fd = abstractSocket(runName, address, length);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), length) != 0)
            ::_exit(2);
        if (::write(fd, "front\n", 6) != 6)
            ::_exit(1);
        char answer[64];
        // The run hangs up without an answer.
        ::_exit(::read(fd, answer, sizeof answer) > 0 ? 4 : 0);
    }
    ASSERT_EQ(::waitpid(asker, &status, 0), asker);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not written, 2: not connected, 3: no other user, 4: answered";
    EXPECT_EQ(first.requests(), 0);
}

// A client of the run of a settings file, connected as a later start would be; or -1.
int connectToRun(const QString &settingsPath)
{
    sockaddr_un address;
    socklen_t length;
    const int fd = abstractSocket(QFile::encodeName(SingleInstance::socketName(settingsPath + QStringLiteral(".lock"))),
                                  address, length);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What the run sends on fd until it hangs up, waiting at most ms; hungUp tells whether it did.
QByteArray readUntilHungUp(int fd, int ms, bool &hungUp)
{
    QByteArray received;
    hungUp = false;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, int(ms - waited.elapsed())) <= 0)
            continue;
        char buffer[64];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            received.append(buffer, n);
            continue;
        }
        // A run that hangs up on bytes it did not read resets the connection.
        hungUp = n == 0 || errno == ECONNRESET;
        break;
    }
    return received;
}

// The descriptors this process has open.
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

TEST_F(SingleInstanceTest, ClientsThatSayNothingHoldUpNoLaterStartNorKeepTheirDescriptors)
{
    RunningInstance first(settings(QStringLiteral("K100")));
    ASSERT_EQ(first.claim(), SingleInstance::Claim::Taken);
    const int before = openDescriptors();
    // A flood of them, in this process, as the run is.
    constexpr int kClients = 100;
    std::vector<int> silent;
    for (int i = 0; i < kClients; ++i) {
        silent.push_back(connectToRun(settings(QStringLiteral("K100"))));
        ASSERT_GE(silent.back(), 0);
    }

    // Answered once the run has taken every one before it.
    SingleInstance later(settings(QStringLiteral("K100")));
    EXPECT_EQ(later.claim(), SingleInstance::Claim::HeldElsewhere);
    EXPECT_TRUE(later.broughtForward()) << "the silent clients held the run up";
    EXPECT_EQ(first.requests(), 1);
    EXPECT_LE(openDescriptors() - before - kClients, kClients / 2) << "the run keeps a descriptor for every client";

    // Some seconds later the run has let every one go.
    QElapsedTimer waited;
    waited.start();
    for (const int fd : silent) {
        bool hungUp = false;
        EXPECT_EQ(readUntilHungUp(fd, int(std::max<qint64>(0, 30000 - waited.elapsed())), hungUp), QByteArray());
        EXPECT_TRUE(hungUp) << "a silent client is still connected";
        ::close(fd);
    }
}

TEST_F(SingleInstanceTest, OnlyTheRequestIsAnsweredAndAnAskerThatLeavesAtOnceDoesNotEndTheRun)
{
    RunningInstance first(settings(QStringLiteral("K100")));
    ASSERT_EQ(first.claim(), SingleInstance::Claim::Taken);
    const QByteArray answer = "front " + QByteArray::number(qint64(::getpid())) + '\n';
    const struct
    {
        const char *what;
        std::vector<QByteArray> pieces;
        bool thenEnds;
        bool answered;
    } clients[] = {
        {"the request in two pieces", {"fr", "ont\n"}, false, true},
        {"another line", {"hello\n"}, false, false},
        {"the request with a carriage return", {"front\r\n"}, false, false},
        {"the request without its newline, then the end", {"front"}, true, false},
        {"more than a line's length without a newline", {QByteArray(100, 'f')}, false, false},
    };
    int requests = 0;
    for (const auto &client : clients) {
        SCOPED_TRACE(client.what);
        const int fd = connectToRun(settings(QStringLiteral("K100")));
        ASSERT_GE(fd, 0);
        for (const QByteArray &piece : client.pieces) {
            ASSERT_EQ(::send(fd, piece.constData(), size_t(piece.size()), MSG_NOSIGNAL), piece.size());
            QThread::msleep(20);
        }
        if (client.thenEnds)
            ::shutdown(fd, SHUT_WR);
        bool hungUp = false;
        EXPECT_EQ(readUntilHungUp(fd, 10000, hungUp), client.answered ? answer : QByteArray());
        EXPECT_TRUE(hungUp);
        ::close(fd);
        requests += client.answered;
        EXPECT_EQ(first.requests(), requests);
    }

    // One that asks and is gone before the answer: the answer must not end
    // the run with a broken pipe; the run still comes forward, and answers the next.
    const int gone = connectToRun(settings(QStringLiteral("K100")));
    ASSERT_GE(gone, 0);
    ASSERT_EQ(::send(gone, "front\n", 6, MSG_NOSIGNAL), 6);
    ::close(gone);
    SingleInstance later(settings(QStringLiteral("K100")));
    EXPECT_EQ(later.claim(), SingleInstance::Claim::HeldElsewhere);
    EXPECT_TRUE(later.broughtForward());
    QElapsedTimer waited;
    waited.start();
    while (first.requests() < requests + 2 && waited.elapsed() < 10000)
        QThread::msleep(10);
    EXPECT_EQ(first.requests(), requests + 2);
}

TEST_F(SingleInstanceTest, WhereNoLockCanBeMadeTheRunGoesOnAndSaysWhy)
{
    const QString lock = settings(QStringLiteral("K100")) + QStringLiteral(".lock");
    const struct
    {
        const char *what;
        std::function<bool()> make;
    } places[] = {
        {"a folder", [&] { return QDir().mkpath(lock); }},
        {"a named pipe, which must not block the start", [&] { return ::mkfifo(QFile::encodeName(lock), 0644) == 0; }},
        {"a link, which is not followed",
         [&] {
             return QFile::link(path(QStringLiteral("elsewhere")), lock) &&
                    !QFile::exists(path(QStringLiteral("elsewhere")));
         }},
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.what);
        QFile::remove(lock);
        QDir(lock).removeRecursively();
        ASSERT_TRUE(place.make());
        SingleInstance run(settings(QStringLiteral("K100")));
        QElapsedTimer took;
        took.start();
        EXPECT_EQ(run.claim(), SingleInstance::Claim::Unavailable);
        EXPECT_TRUE(run.why().startsWith(lock + QStringLiteral(": "))) << run.why().toStdString();
        EXPECT_LT(took.elapsed(), 2000);
    }
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("elsewhere"))));
}

class BringToFront : public ProgramTest
{
};

TEST_F(BringToFront, MinimisedWindowsAreShownAgain)
{
    start();
    QWidget &board = program().board();
    QWidget &panel = program().panel();
    board.showMinimized();
    panel.showMinimized();
    ASSERT_TRUE(board.isMinimized() && panel.isMinimized());
    program().bringToFront();
    EXPECT_FALSE(board.isMinimized());
    EXPECT_FALSE(panel.isMinimized());
    EXPECT_TRUE(board.isVisible() && panel.isVisible());
}

} // namespace
