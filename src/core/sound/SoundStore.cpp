/*
 * Keeps decoded sounds in a list ordered by last use and decodes the others one at a time on a
 * worker thread. A request is answered from the list when it can be; otherwise its callback joins
 * the job for the same key, or a new job is queued. The worker decodes without the lock, stores
 * the result under it and then calls back. One mutex guards the list, the queue and the running
 * job, while the cancel flag and the decoding count are atomic, since they are used without it.
 */
#include "core/sound/SoundStore.h"

#include <QFile>
#include <QFileInfo>

#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace soundstore {
namespace {

// Files remembered at most, with or without a sound: a folder of hostile
// files must not grow the list of those that gave none.
constexpr size_t kMaxRemembered = 256;

// The format is part of the key, so one file asked for in two formats has two entries.
struct Key
{
    FileIdentity file;
    AudioFormat format;
    bool operator==(const Key &) const = default;
};

struct Entry
{
    Key key;
    std::shared_ptr<const DecodedSound> sound; // nullptr: the file gave no sound
};

struct Job
{
    Key key;
    std::vector<Ready> waiting;
};

class Store
{
public:
    // At program end the callbacks still waiting are dropped without being called.
    ~Store() { stop(false); }

    Found request(const Key &key, std::shared_ptr<const DecodedSound> &sound, Ready ready)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (!(it->key == key))
                continue;
            // splice relinks the node without copying it, so the iterator stays valid and the next
            // lines still read the same entry.
            m_entries.splice(m_entries.begin(), m_entries, it); // the most recently used comes first
            sound = it->sound;
            return sound ? Found::Kept : Found::NoSound;
        }
        // The running job has already left the queue, so it must be looked for here, or the file
        // would be decoded a second time.
        if (m_running && m_running->key == key) {
            m_running->waiting.push_back(std::move(ready));
            return Found::Decoding;
        }
        for (const std::shared_ptr<Job> &job : m_queue) {
            if (job->key == key) {
                job->waiting.push_back(std::move(ready));
                return Found::Decoding;
            }
        }
        auto job = std::make_shared<Job>();
        job->key = key;
        job->waiting.push_back(std::move(ready));
        m_queue.push_back(std::move(job));
        // True on the first request and again after stop, which leaves an empty thread object
        // behind.
        if (!m_worker.joinable())
            m_worker = std::thread([this] { run(); });
        m_wake.notify_one();
        return Found::Decoding;
    }

    // Cancels everything and waits for the thread; with deliver, the callers
    // still waiting hear that no sound came.
    void stop(bool deliver)
    {
        std::vector<Ready> waiting;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
            m_deliver = deliver;
            // decodeFile holds the address of this flag, so a decoding under way can end early and
            // the join below is short.
            m_cancel = true;
            for (const std::shared_ptr<Job> &job : m_queue)
                for (Ready &r : job->waiting)
                    waiting.push_back(std::move(r));
            m_queue.clear();
            m_entries.clear();
            m_bytes = 0;
        }
        m_wake.notify_all();
        // Joined without the mutex, which run needs to finish. The caller must not be the worker
        // itself, as a thread cannot join itself.
        if (m_worker.joinable())
            m_worker.join();
        m_worker = std::thread();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = false;
            m_cancel = false;
        }
        // Only the callbacks of jobs that never started are called here, on the caller's thread;
        // the worker has already served those of the running job.
        if (deliver)
            for (Ready &r : waiting)
                r(nullptr);
    }

    qint64 decodings() const { return m_decodings; }
    qint64 keptBytes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bytes;
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            std::shared_ptr<Job> job = m_queue.front();
            m_queue.pop_front();
            m_running = job;
            lock.unlock();

            ++m_decodings;
            std::shared_ptr<const DecodedSound> sound =
                sounddecoder::decodeFile(job->key.file.path, job->key.format, &m_cancel);

            lock.lock();
            // Cleared under the same lock that stores the result, so a request finds either the
            // running job or its entry.
            m_running.reset();
            const bool deliver = !m_stopping || m_deliver;
            // A sound that finished just as the store stops is dropped too: its callers get
            // nullptr and the emptied list stays empty.
            if (m_stopping)
                sound.reset();
            else
                keep(job->key, sound);
            std::vector<Ready> waiting = std::move(job->waiting);
            lock.unlock();
            // Without the lock: a caller's callback may start the sound on the mixer.
            if (deliver)
                for (Ready &r : waiting)
                    r(sound);
            lock.lock();
        }
    }

    // With the lock held.
    void keep(const Key &key, const std::shared_ptr<const DecodedSound> &sound)
    {
        m_entries.push_front({key, sound});
        m_bytes += sound ? sound->bytes() : 0;
        // Drops from the least recently used end. With 60 MiB kept, a new sound of 50 MiB makes
        // 110, over the 96 allowed, so the old one goes. The newest entry stays even when it alone
        // exceeds the budget.
        while (m_entries.size() > 1 && (m_bytes > kBudgetBytes || m_entries.size() > kMaxRemembered)) {
            const Entry &last = m_entries.back();
            m_bytes -= last.sound ? last.sound->bytes() : 0;
            m_entries.pop_back(); // a sound still playing lives on with its alias
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::list<Entry> m_entries; // the most recently used first
    qint64 m_bytes = 0;
    std::deque<std::shared_ptr<Job>> m_queue;
    std::shared_ptr<Job> m_running;
    std::thread m_worker;
    bool m_stopping = false;
    bool m_deliver = false;
    std::atomic<bool> m_cancel{false};
    std::atomic<qint64> m_decodings{0};
};

Store &store()
{
    static Store s;
    return s;
}

} // namespace

std::optional<FileIdentity> identify(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(absolute).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005. Two writes within
    // the same second can thus still be told apart.
    return FileIdentity{absolute, qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

Found request(const FileIdentity &file, AudioFormat format, std::shared_ptr<const DecodedSound> &sound, Ready ready)
{
    // Emptied first, so that a caller's old sound is not taken for the answer when the result is
    // NoSound or Decoding.
    sound.reset();
    return store().request(Key{file, format}, sound, std::move(ready));
}

qint64 decodings()
{
    return store().decodings();
}

qint64 keptBytes()
{
    return store().keptBytes();
}

void clear()
{
    store().stop(true);
}

} // namespace soundstore
