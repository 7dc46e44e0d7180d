#pragma once

// Helpers of the runs of an installed program: tools run to their end, a
// program started through a wrapper script, and an ordinary user (nobody)
// with a home of their own.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace install {

struct ToolResult
{
    int code = -1;  // -1: it did not end normally
    QString output; // standard output and error together
};

inline ToolResult runTool(const QString &program, const QStringList &args, int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
    }
    ToolResult r;
    r.code = p.exitStatus() == QProcess::NormalExit && p.error() != QProcess::FailedToStart ? p.exitCode() : -1;
    r.output = QString::fromLocal8Bit(p.readAll());
    return r;
}

// Writes an executable shell script: "exec " + command "$@".
inline bool writeWrapper(const QString &path, const QString &command)
{
    QFile w(path);
    if (!w.open(QIODevice::WriteOnly))
        return false;
    w.write(QStringLiteral("#!/bin/sh\nexec %1 \"$@\"\n").arg(command).toLocal8Bit());
    w.close();
    return QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                           QFileDevice::ExeOther);
}

// The ordinary user of the runs: nobody, when this test may become them.
struct User
{
    uid_t uid = 0;
    gid_t gid = 0;
    bool ok = false;
};

inline User nobody()
{
    User u;
    const passwd *pw = ::getpwnam("nobody");
    if (::geteuid() != 0 || !pw || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        return u;
    u.uid = pw->pw_uid;
    u.gid = pw->pw_gid;
    u.ok = true;
    return u;
}

// Lets other users through folder (a temporary folder is its owner's alone),
// so that the user reaches what lies in it.
inline bool letOthersThrough(const QString &folder)
{
    return QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::ReadOther | QFileDevice::ExeOther);
}

// A folder of the user's own (mode 0700), made if need be.
inline bool makeOwnFolder(const QString &path, const User &user)
{
    return QDir().mkpath(path) && ::chown(QFile::encodeName(path).constData(), user.uid, user.gid) == 0 &&
           QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The command that starts program as user, with HOME and XDG_RUNTIME_DIR of
// their own and no XDG_CONFIG_HOME: the settings go where a desktop's would.
inline QString asUser(const User &user, const QString &home, const QString &runtime, const QString &program)
{
    return QStringLiteral("setpriv --reuid=%1 --regid=%2 --clear-groups env -u XDG_CONFIG_HOME HOME='%3' "
                          "XDG_RUNTIME_DIR='%4' '%5'")
        .arg(user.uid)
        .arg(user.gid)
        .arg(home, runtime, program);
}

// Whether the file's owner is the user.
inline bool ownedBy(const QString &path, const User &user)
{
    const QFileInfo fi(path);
    return fi.exists() && fi.ownerId() == user.uid;
}

} // namespace install
