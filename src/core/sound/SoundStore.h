#pragma once

#include "core/sound/SoundDecoder.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The decoded sounds, kept under one memory budget and decoded on a thread of
// their own. A sound is known by its file's identity: a key press plays the
// sound decoded at the last press, and a file changed on disk is decoded
// afresh. The least recently used sounds make room for new ones; a file that
// gave no sound is remembered as such, so it is not tried again until it
// changes.
namespace soundstore {

// All kept sounds together: three sounds of the longest kind, or hundreds of chimes.
constexpr qint64 kBudgetBytes = qint64(96) << 20;

// What tells one file's contents from another's without reading them.
struct FileIdentity
{
    QString path;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileIdentity &) const = default;
};

// The identity of the regular file at path; nothing for anything else.
std::optional<FileIdentity> identify(const QString &path);

using Ready = std::function<void(const std::shared_ptr<const DecodedSound> &)>;

enum class Found { Kept, NoSound, Decoding };

// The sound of file in the output format. Found::Kept: it is in sound, ready.
// Found::NoSound: the file gave no sound the last time. Found::Decoding: it is
// being decoded, and ready is called on the decoding thread once that has
// ended (with nullptr when the file gave no sound); a second request for the
// same file meanwhile waits for the same decoding.
Found request(const FileIdentity &file, AudioFormat format, std::shared_ptr<const DecodedSound> &sound, Ready ready);

// ---- observation ----------------------------------------------------------
// Decodings started since the program started.
qint64 decodings();
// The bytes of the sounds kept now.
qint64 keptBytes();

// Cancels the decodings queued and running (their ready calls get nullptr),
// waits for the decoding thread to stop and drops every kept sound: the
// output closes, and sounds are decoded for the format of its next opening.
void clear();

} // namespace soundstore
