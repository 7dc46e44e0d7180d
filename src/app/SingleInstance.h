#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <map>

class QSocketNotifier;
class QTimer;

// One run at a time for each settings file. A second start of the same model
// would open its windows exactly over the first's, and whichever quit last
// would overwrite what the other saved; so a start first takes the lock
// beside the settings file, and a start that finds it held asks the run that
// holds it to come to the front, says so, and ends.
//
// The lock is an flock() on <settings file>.lock: the system releases it with
// the process, so a run that crashed or was killed leaves at most a lock file
// that the next start takes over. The request to come to the front goes over
// a local socket in the abstract namespace (nothing on disk to go stale),
// named after the lock file and the user, so it needs no session bus; only
// the same user's requests are heard.
class SingleInstance final : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &settingsPath, QObject *parent = nullptr);
    // Gives the lock up and removes its file.
    ~SingleInstance() override;
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    enum class Claim {
        Taken,         // this is the only run of its settings file: it goes on
        HeldElsewhere, // another run holds the lock; it has been asked to come to the front
        Unavailable,   // no lock can be taken (why() tells): the run goes on unchecked
    };
    // Takes the lock, and listens for later starts; or asks the run that holds it to come forward.
    Claim claim();

    QString lockPath() const { return m_lockPath; }
    // HeldElsewhere: whether the other run answered that it came to the front, and its process id (0 unknown).
    bool broughtForward() const { return m_broughtForward; }
    qint64 otherProcess() const { return m_otherProcess; }
    // Unavailable: why.
    QString why() const { return m_why; }

    // The name of the local socket for a lock file (the same for every path of it).
    static QString socketName(const QString &lockPath);

signals:
    // A later start of the same model asked this run to come to the front.
    void frontRequested();

private:
    // A later start's connection, from its acceptance until it has asked or has taken too long.
    struct Connection
    {
        int fd = -1;
        QSocketNotifier *readable = nullptr;
        QTimer *deadline = nullptr;
        QByteArray received;
    };

    void listen();
    void acceptConnections();
    void readRequest(quint64 id);
    void hangUp(quint64 id);
    // Asks the run that listens to come to the front, trying for waitMs (once for 0).
    void askToComeForward(int waitMs);

    QString m_lockPath;
    int m_fd = -1;
    int m_listener = -1;
    QSocketNotifier *m_listening = nullptr;
    // By a number of their own, never reused: a descriptor number is, once closed.
    std::map<quint64, Connection> m_connections;
    quint64 m_nextConnection = 0;
    bool m_broughtForward = false;
    qint64 m_otherProcess = 0;
    QString m_why;
};
