#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a later start sends, and what the run that holds the lock answers
// ("front <process id>").
const QByteArray kRequest = QByteArrayLiteral("front\n");
const QByteArray kAnswer = QByteArrayLiteral("front ");

// How long a later start waits for the run that holds the lock: it may be
// starting itself, between taking the lock and listening.
constexpr int kAnswerWaitMs = 3000;

QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The user of the process at the other end of a local socket.
bool sameUser(const QLocalSocket &socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

} // namespace

SingleInstance::SingleInstance(const QString &settingsPath, QObject *parent)
    : QObject(parent), m_lockPath(settingsPath + QStringLiteral(".lock"))
{
}

SingleInstance::~SingleInstance()
{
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
        const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
        if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.constData(), size_t(pid.size()), 0) != pid.size()) {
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
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
    // Should the name be taken (a run of these files in another session of the
    // same user that holds no lock), later starts are still refused by the lock.
    m_server->listen(socketName(m_lockPath));
}

void SingleInstance::answer()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!sameUser(*socket)) {
            socket->abort();
            continue;
        }
        const auto read = [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray request = socket->readLine(64);
            if (request == kRequest) {
                emit frontRequested();
                socket->write(kAnswer + QByteArray::number(qint64(::getpid())) + '\n');
                socket->flush();
            }
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        read();
    }
}

void SingleInstance::askToComeForward(int waitMs)
{
    QElapsedTimer waited;
    waited.start();
    do {
        QLocalSocket socket;
        socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
        socket.connectToServer(socketName(m_lockPath));
        if (socket.waitForConnected(500)) {
            // Any user may take a name in the abstract namespace: only a
            // run of our own user is asked.
            if (!sameUser(socket))
                break;
            socket.write(kRequest);
            socket.waitForBytesWritten(500);
            while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState &&
                   socket.waitForReadyRead(int(std::max<qint64>(1, kAnswerWaitMs - waited.elapsed())))) {
            }
            const QByteArray reply = socket.readLine(64).trimmed();
            if (reply.startsWith(kAnswer.trimmed())) {
                m_broughtForward = true;
                m_otherProcess = reply.mid(kAnswer.size()).toLongLong();
                return;
            }
            break;
        }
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
