#include "core/sound/SoundChannels.h"

#include "core/platform/AppInfo.h"
#include "core/platform/Clock.h"
#include "core/sound/SoundMixer.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

constexpr int kLogSize = 256;
constexpr int kWaitSliceMs = 10;

struct Alias
{
    Mix_Chunk *chunk = nullptr;
    QString path;
    quint64 generation = 0; // changes at every open and close
};

QHash<QString, Alias> g_aliases;
QStringList g_log;
quint64 g_generation = 0;

QString aliasOf(const QString &suffix)
{
    return appinfo::modelName() + suffix;
}

void send(const QString &command)
{
    g_log.append(command);
    if (g_log.size() > kLogSize)
        g_log.remove(0, g_log.size() - kLogSize);
}

// A normal file: hidden entries and folders do not count.
bool isNormalFile(const QString &path)
{
    const QFileInfo fi(path);
    return fi.isFile() && !fi.isHidden();
}

void closeAlias(const QString &alias)
{
    send(QStringLiteral("close ") + alias);
    const auto it = g_aliases.find(alias);
    if (it == g_aliases.end())
        return;
    mixer::halt(mixer::aliasChannel(alias));
    mixer::freeChunk(it->chunk);
    g_aliases.erase(it);
}

int openAlias(const QString &path, const QString &type, const QString &alias)
{
    send(QStringLiteral("open \"") + path + QStringLiteral("\" type ") + type + QStringLiteral(" alias ") + alias +
         QStringLiteral(" wait"));
    Mix_Chunk *chunk = mixer::loadFile(path);
    if (!chunk)
        return 1;
    Alias &a = g_aliases[alias];
    a.chunk = chunk;
    a.path = path;
    a.generation = ++g_generation;
    return 0;
}

// Waits until the sound on alias has ended: the mixer says so, the alias is
// closed or replaced meanwhile, or the sound's length (plus the device's
// delay) has passed by the program's clock.
void waitForEnd(const QString &alias, quint64 generation, qint64 lengthMs)
{
    Clock &clock = Clock::instance();
    const int channel = mixer::aliasChannel(alias);
    const qint64 limit = lengthMs + 2 * mixer::latencyMs();
    const qint64 start = clock.monotonicMs();
    for (;;) {
        const auto it = g_aliases.constFind(alias);
        if (it == g_aliases.constEnd() || it->generation != generation || !mixer::playing(channel))
            return;
        const qint64 elapsed = clock.monotonicMs() - start;
        if (elapsed >= limit)
            return;
        clock.waitExcludingInput(int(std::min<qint64>(limit - elapsed, kWaitSliceMs)));
    }
}

} // namespace

QString soundDeviceType(const QString &path)
{
    // The last three characters, taken before the spaces are trimmed: "a.wav "
    // ends in "av " and is not played.
    const QString ext = path.right(3).toUpper().trimmed();
    if (ext == QLatin1String("WAV"))
        return QStringLiteral("waveaudio");
    if (ext == QLatin1String("MP3"))
        return QStringLiteral("mpegvideo");
    if (ext == QLatin1String("MID"))
        return QStringLiteral("sequencer");
    return QString();
}

void playSound(const QString &path, const QString &suffix, qint16 wait, qint16 pause)
{
    const QString alias = aliasOf(suffix);
    if (path.isEmpty() || !isNormalFile(path))
        return;
    closeAlias(alias);
    const QString type = soundDeviceType(path);
    if (type.isEmpty())
        return;
    if (openAlias(path, type, alias) != 0)
        return;
    const Alias a = g_aliases.value(alias);
    const int channel = mixer::aliasChannel(alias);
    if (wait) {
        send(QStringLiteral("play ") + alias + QStringLiteral(" from 0 wait"));
        if (mixer::play(channel, a.chunk))
            waitForEnd(alias, a.generation, mixer::chunkMs(a.chunk));
        if (pause > 0)
            Clock::instance().waitExcludingInput(pause);
    } else {
        send(QStringLiteral("stop ") + alias);
        mixer::halt(channel);
        send(QStringLiteral("play ") + alias + QStringLiteral(" from 0"));
        mixer::play(channel, a.chunk);
    }
}

void closeAllSounds()
{
    for (const char *suffix : {"S1", "S2", "S3", "S4"})
        closeAlias(aliasOf(QLatin1String(suffix)));
}

QStringList soundCommandLog()
{
    return g_log;
}

void clearSoundLog()
{
    g_log.clear();
}

QString soundOpenPath(const QString &suffix)
{
    return g_aliases.value(aliasOf(suffix)).path;
}

bool soundIsPlaying(const QString &suffix)
{
    const QString alias = aliasOf(suffix);
    return g_aliases.contains(alias) && mixer::playing(mixer::aliasChannel(alias));
}

int soundChannel(const QString &suffix)
{
    return mixer::aliasChannel(aliasOf(suffix));
}
