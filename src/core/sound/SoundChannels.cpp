#include "core/sound/SoundChannels.h"

#include "core/platform/AppInfo.h"
#include "core/platform/Clock.h"
#include "core/sound/SoundMixer.h"
#include "core/sound/SoundStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

constexpr int kLogSize = 256;
constexpr int kWaitSliceMs = 10;
constexpr auto kDecodingSlice = std::chrono::milliseconds(5);

// An open alias. Its sound may still be decoding: the decoding thread then
// finishes the opening (and starts a play that does not wait).
struct Alias
{
    QString path;
    quint64 generation = 0; // changes at every open and close
    int channel = -1;
    bool decoding = false;
    bool startWhenDecoded = false;
    std::shared_ptr<const DecodedSound> sound;
    Mix_Chunk *chunk = nullptr; // plays sound's samples
};

// The aliases are shared with the decoding thread.
std::mutex g_mutex;
std::condition_variable g_decoded;
QHash<QString, Alias> g_aliases;
quint64 g_generation = 0;
// The user-interface thread's alone.
QStringList g_log;

enum class Opened { Failed, Ready, Decoding };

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

// With g_mutex held: gives the alias its sound, or closes it when there is none.
bool settle(QHash<QString, Alias>::iterator it, const std::shared_ptr<const DecodedSound> &sound)
{
    it->decoding = false;
    it->chunk = sound ? mixer::chunkOf(*sound) : nullptr;
    if (!it->chunk) {
        g_aliases.erase(it); // the open failed: the alias stays closed
        return false;
    }
    it->sound = sound;
    return true;
}

// On the decoding thread, when the sound of an opening is there.
void decoded(const QString &alias, quint64 generation, const std::shared_ptr<const DecodedSound> &sound)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_aliases.find(alias);
    if (it == g_aliases.end() || it->generation != generation)
        return; // closed or opened again meanwhile
    const bool start = it->startWhenDecoded;
    if (settle(it, sound) && start)
        mixer::play(it->channel, it->chunk);
    g_decoded.notify_all();
}

void closeAlias(const QString &alias)
{
    send(QStringLiteral("close ") + alias);
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_aliases.find(alias);
    if (it == g_aliases.end())
        return;
    mixer::halt(it->channel);
    mixer::freeChunk(it->chunk); // before the samples it plays can go
    g_aliases.erase(it);
}

Opened openAlias(const QString &path, const QString &type, const QString &alias, bool startWhenDecoded,
                 quint64 &generation)
{
    send(QStringLiteral("open \"") + path + QStringLiteral("\" type ") + type + QStringLiteral(" alias ") + alias +
         QStringLiteral(" wait"));
    if (!mixer::ensureOpen())
        return Opened::Failed;
    const std::optional<soundstore::FileIdentity> file = soundstore::identify(path);
    if (!file)
        return Opened::Failed;
    const int channel = mixer::aliasChannel(alias);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Alias &a = g_aliases[alias];
        a = Alias{};
        a.path = path;
        a.generation = generation = ++g_generation;
        a.channel = channel;
        a.decoding = true;
        a.startWhenDecoded = startWhenDecoded;
    }
    std::shared_ptr<const DecodedSound> sound;
    const soundstore::Found found = soundstore::request(
        *file, mixer::format(), sound,
        [alias, generation](const std::shared_ptr<const DecodedSound> &s) { decoded(alias, generation, s); });
    if (found == soundstore::Found::Decoding)
        return Opened::Decoding;
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_aliases.find(alias);
    return it != g_aliases.end() && settle(it, sound) ? Opened::Ready : Opened::Failed;
}

// Waits until the sound of the opening has been decoded, with the windows
// repainting and timers running meanwhile (user input waits, as in the
// waiting play itself). False when the alias got no sound.
bool waitForDecoding(const QString &alias, quint64 generation)
{
    QCoreApplication *app = QCoreApplication::instance();
    const bool ownThread = app && QThread::currentThread() == app->thread();
    std::unique_lock<std::mutex> lock(g_mutex);
    for (;;) {
        const auto it = g_aliases.constFind(alias);
        if (it == g_aliases.constEnd() || it->generation != generation)
            return false;
        if (!it->decoding)
            return true;
        g_decoded.wait_for(lock, kDecodingSlice);
        if (ownThread) {
            lock.unlock();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            lock.lock();
        }
    }
}

// Waits until the sound on alias has ended: the mixer says so, the alias is
// closed or replaced meanwhile, or the sound's length (plus the device's
// delay) has passed by the program's clock.
void waitForEnd(const QString &alias, quint64 generation, int channel, qint64 lengthMs)
{
    Clock &clock = Clock::instance();
    const qint64 limit = lengthMs + 2 * mixer::latencyMs();
    const qint64 start = clock.monotonicMs();
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            const auto it = g_aliases.constFind(alias);
            if (it == g_aliases.constEnd() || it->generation != generation || !mixer::playing(channel))
                return;
        }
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
    quint64 generation = 0;
    const Opened opened = openAlias(path, type, alias, !wait, generation);
    if (opened == Opened::Failed)
        return;
    const int channel = mixer::aliasChannel(alias);
    if (wait) {
        // Only the decoding runs elsewhere: the play itself waits for the sound's end.
        if (opened == Opened::Decoding && !waitForDecoding(alias, generation))
            return;
        send(QStringLiteral("play ") + alias + QStringLiteral(" from 0 wait"));
        qint64 lengthMs = 0;
        bool started = false;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            const auto it = g_aliases.constFind(alias);
            if (it != g_aliases.constEnd() && it->generation == generation) {
                lengthMs = it->sound->ms();
                started = mixer::play(channel, it->chunk);
            }
        }
        if (started)
            waitForEnd(alias, generation, channel, lengthMs);
        if (pause > 0)
            Clock::instance().waitExcludingInput(pause);
    } else {
        // Nothing plays on the alias since it was closed: the stop is the
        // command's alone (halting here could cut a sound just decoded).
        send(QStringLiteral("stop ") + alias);
        send(QStringLiteral("play ") + alias + QStringLiteral(" from 0"));
        // A sound still decoding is started by the decoding thread once it is there.
        if (opened == Opened::Ready) {
            std::lock_guard<std::mutex> lock(g_mutex);
            const auto it = g_aliases.constFind(alias);
            if (it != g_aliases.constEnd() && it->generation == generation)
                mixer::play(channel, it->chunk);
        }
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
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_aliases.value(aliasOf(suffix)).path;
}

bool soundIsPlaying(const QString &suffix)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_aliases.constFind(aliasOf(suffix));
    if (it == g_aliases.constEnd())
        return false;
    return it->decoding ? it->startWhenDecoded : mixer::playing(it->channel);
}

int soundChannel(const QString &suffix)
{
    return mixer::aliasChannel(aliasOf(suffix));
}
