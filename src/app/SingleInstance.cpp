#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What a later start sends, and what the run that holds the lock answers
// ("front <process id>").
const QByteArray kRequest = QByteArrayLiteral("front\n");
const QByteArray kAnswer = QByteArrayLiteral("front ");
// The longest request or answer read, its newline included.
constexpr qsizetype kLineMax = 64;

// How long a later start waits for the run that holds the lock: it may be
// starting itself, between taking the lock and listening.
constexpr int kAnswerWaitMs = 3000;
// How long a later start may take to connect, and to send its request.
constexpr int kConnectWaitMs = 500;
// A later start asks as soon as it is connected; a client that stays silent
// longer is stuck, and is hung up on so that it cannot keep a descriptor.
constexpr int kSilentClientMs = 5000;
// Listening again after accepting failed for want of descriptors or memory:
// the queue stays readable, and the run would otherwise spin on it.
constexpr int kAcceptAgainMs = 200;
constexpr int kListenQueue = 16;
constexpr std::size_t kMostConnections = 32;

QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// A socket in the abstract namespace (nothing on disk) in the form Qt's local
// sockets give it: a zero byte, then the name, the length counting no zero
// after it; so that runs of this and of earlier builds find each other.
socklen_t abstractAddress(const QString &name, sockaddr_un &address)
{
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(name);
    const size_t n = std::min(size_t(bytes.size()), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, bytes.constData(), n);
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n);
}

// The user of the process at the other end of a local socket.
bool sameUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

// Waits up to ms (none for 0 or less) until fd is ready for events, or has an
// error or its end, which the next call on it tells.
bool waitFor(int fd, short events, qint64 ms)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        pollfd ready{fd, events, 0};
        const int n = ::poll(&ready, 1, int(std::max<qint64>(0, ms - waited.elapsed())));
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

// Sends all of data, waiting up to waitMs while the socket is full (not at
// all for 0). A peer that has gone is a failure, not the signal that would end
// the program.
bool sendAll(int fd, const QByteArray &data, qint64 waitMs)
{
    QElapsedTimer waited;
    waited.start();
    qsizetype sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
            sent += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLOUT, waitMs - waited.elapsed()))
            continue;
        else
            return false;
    }
    return true;
}

enum class Reading {
    Line,    // up to its newline, or kLineMax bytes without one
    Waiting, // more is to come
    Ended,   // the peer hung up, or the connection failed
};

// Reads what has arrived of a line into line, never past kLineMax bytes.
Reading readLineSoFar(int fd, QByteArray &line)
{
    char buffer[kLineMax];
    for (;;) {
        if (const qsizetype end = line.indexOf('\n'); end >= 0) {
            line.truncate(end + 1);
            return Reading::Line;
        }
        if (line.size() >= kLineMax)
            return Reading::Line;
        const ssize_t n = ::recv(fd, buffer, size_t(kLineMax - line.size()), 0);
        if (n > 0)
            line.append(buffer, n);
        else if (n == 0)
            return Reading::Ended;
        else if (errno != EINTR)
            return errno == EAGAIN || errno == EWOULDBLOCK ? Reading::Waiting : Reading::Ended;
    }
}

// Connects a non-blocking socket, within kConnectWaitMs: a run whose queue of
// connections is full is tried again until then.
bool connectTo(int fd, const sockaddr_un &address, socklen_t length)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0)
            return true;
        if (errno == EINPROGRESS || errno == EINTR) {
            // Completing on its own: done once the socket can be written to.
            int error = 0;
            socklen_t size = sizeof error;
            return waitFor(fd, POLLOUT, kConnectWaitMs - waited.elapsed()) &&
                   ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
        if (errno != EAGAIN || waited.elapsed() >= kConnectWaitMs)
            return false;
        QThread::msleep(10);
    }
}

} // namespace

SingleInstance::SingleInstance(const QString &settingsPath, QObject *parent)
    : QObject(parent), m_lockPath(settingsPath + QStringLiteral(".lock"))
{
}

SingleInstance::~SingleInstance()
{
    // The sockets first, so that a start that takes the lock once it is given
    // up finds the name free to listen on.
    for (auto &[id, connection] : m_connections) {
        delete connection.readable;
        delete connection.deadline;
        ::close(connection.fd);
    }
    delete m_listening;
    if (m_listener >= 0)
        ::close(m_listener);
    if (m_fd < 0)
        return;
    // Removed while still held, so that no later start can lock the file
    // that is going (claim() checks that the file it locked is still there).
    ::unlink(QFile::encodeName(m_lockPath).constData());
    ::close(m_fd);
}

QString SingleInstance::socketName(const QString &lockPath)
{
    // The lock file's folder without its links, so that every path to the file names the same socket.
    const QFileInfo lock(lockPath);
    QString folder = QFileInfo(lock.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        folder = lock.absolutePath();
    const QByteArray key = QFile::encodeName(QDir(folder).filePath(lock.fileName()));
    return QStringLiteral("kestrova-%1-%2")
        .arg(::getuid())
        .arg(QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24)));
}

SingleInstance::Claim SingleInstance::claim()
{
    const QByteArray path = QFile::encodeName(m_lockPath);
    // A lock file removed by the run that ends, between our opening and our
    // locking it, is locked in vain: the next try opens the file now there.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Never following a link, and not blocking on a pipe put in its place.
        const int fd =
            ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
        if (fd < 0) {
            m_why = QStringLiteral("%1: cannot be opened: %2").arg(m_lockPath, systemError(errno));
            // Still, a run of the same files may be listening.
            askToComeForward(0);
            return m_broughtForward ? Claim::HeldElsewhere : Claim::Unavailable;
        }
        struct stat opened
        {
        };
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            m_why = QStringLiteral("%1: not a regular file").arg(m_lockPath);
            return Claim::Unavailable;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            if (err != EWOULDBLOCK) {
                m_why = QStringLiteral("%1: cannot be locked: %2").arg(m_lockPath, systemError(err));
                return Claim::Unavailable;
            }
            askToComeForward(kAnswerWaitMs);
            return Claim::HeldElsewhere;
        }
        struct stat now
        {
        };
        if (::stat(path.constData(), &now) != 0 || now.st_dev != opened.st_dev || now.st_ino != opened.st_ino) {
            ::close(fd);
            continue;
        }
        // The file says who holds it, for the message of a later start. A
        // file left by a run that crashed holds that run's number until now.
        // The number is written over the old one and the file cut only when
        // the old one was longer: cutting a file costs the file system a
        // journal entry, about a tenth of a millisecond at every start.
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        if (::pwrite(fd, pid.constData(), size_t(pid.size()), 0) != pid.size() ||
            (now.st_size > pid.size() && ::ftruncate(fd, pid.size()) != 0)) {
            // The lock holds all the same; only the number is missing.
        }
        m_fd = fd;
        listen();
        return Claim::Taken;
    }
    m_why = QStringLiteral("%1: removed and made again at every try").arg(m_lockPath);
    return Claim::Unavailable;
}

void SingleInstance::listen()
{
    sockaddr_un address;
    const socklen_t length = abstractAddress(socketName(m_lockPath), address);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    // Should the name be taken (a run of these files in another session of the
    // same user that holds no lock), later starts are still refused by the lock.
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), length) != 0 || ::listen(fd, kListenQueue) != 0) {
        ::close(fd);
        return;
    }
    m_listener = fd;
    m_listening = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_listening, &QSocketNotifier::activated, this, &SingleInstance::acceptConnections);
}

void SingleInstance::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                m_listening->setEnabled(false);
                QTimer::singleShot(kAcceptAgainMs, m_listening,
                                   [listening = m_listening] { listening->setEnabled(true); });
            }
            return;
        }
        // So many connections at once are a flood, not later starts: the
        // oldest goes, so that the descriptors stay few and the newest is heard.
        if (m_connections.size() >= kMostConnections)
            hangUp(m_connections.begin()->first);
        // Each connection is read when it has something to say, so that no
        // client holds up the program or the clients after it.
        const quint64 id = m_nextConnection++;
        Connection &connection = m_connections[id];
        connection.fd = fd;
        connection.readable = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(connection.readable, &QSocketNotifier::activated, this, [this, id] { readRequest(id); });
        connection.deadline = new QTimer(this);
        connection.deadline->setSingleShot(true);
        connect(connection.deadline, &QTimer::timeout, this, [this, id] { hangUp(id); });
        connection.deadline->start(kSilentClientMs);
    }
}

void SingleInstance::readRequest(quint64 id)
{
    const auto found = m_connections.find(id);
    if (found == m_connections.end())
        return;
    Connection &connection = found->second;
    const Reading reading = readLineSoFar(connection.fd, connection.received);
    if (reading == Reading::Waiting)
        return;
    // Another user's request is read all the same, so that its sender is not
    // left writing into a closed connection; it is neither heard nor answered.
    if (reading == Reading::Line && connection.received == kRequest && sameUser(connection.fd)) {
        // Nothing else touches the connection while the program comes forward.
        connection.readable->setEnabled(false);
        connection.deadline->stop();
        // Before the answer: the later start that has it may count on the run being at the front.
        emit frontRequested();
        // A few bytes into a socket that has sent nothing yet: they go at once
        // or not at all, for the run never waits on a client.
        sendAll(connection.fd, kAnswer + QByteArray::number(qint64(::getpid())) + '\n', 0);
    }
    hangUp(id);
}

void SingleInstance::hangUp(quint64 id)
{
    const auto found = m_connections.find(id);
    if (found == m_connections.end())
        return;
    Connection &connection = found->second;
    // Called from their own signals: they go once back in the event loop.
    connection.readable->setEnabled(false);
    connection.readable->deleteLater();
    connection.deadline->stop();
    connection.deadline->deleteLater();
    ::close(connection.fd);
    m_connections.erase(found);
}

void SingleInstance::askToComeForward(int waitMs)
{
    sockaddr_un address;
    const socklen_t length = abstractAddress(socketName(m_lockPath), address);
    QElapsedTimer waited;
    waited.start();
    do {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd >= 0 && connectTo(fd, address, length)) {
            QByteArray reply;
            // Any user may take a name in the abstract namespace: only a
            // run of our own user is asked.
            if (sameUser(fd) && sendAll(fd, kRequest, kConnectWaitMs)) {
                while (readLineSoFar(fd, reply) == Reading::Waiting &&
                       waitFor(fd, POLLIN, std::max<qint64>(1, kAnswerWaitMs - waited.elapsed()))) {
                }
            }
            ::close(fd);
            reply = reply.trimmed();
            if (reply.startsWith(kAnswer.trimmed())) {
                m_broughtForward = true;
                m_otherProcess = reply.mid(kAnswer.size()).toLongLong();
                return;
            }
            break;
        }
        if (fd >= 0)
            ::close(fd);
        QThread::msleep(50);
    } while (waited.elapsed() < waitMs);
    // No answer: the number in the lock file tells which run holds it.
    const int fd = ::open(QFile::encodeName(m_lockPath).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat st
    {
    };
    char number[32] = {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::pread(fd, number, sizeof number - 1, 0) > 0)
        m_otherProcess = QByteArray(number).trimmed().toLongLong();
    ::close(fd);
}
