#pragma once

#include <QString>

// Where the trip and the tape send their sounds: named channels ("S1" to
// "S4"), each playing one sound at a time. Tests put a recorder in its place.
class SoundOutput
{
public:
    virtual ~SoundOutput() = default;

    // Plays the file at path on a channel. With toTheEnd, returns once the
    // sound has ended (windows keep repainting meanwhile), then waits pauseMs
    // more. An empty path plays nothing and changes nothing.
    virtual void play(const QString &path, const QString &channel, bool toTheEnd, int pauseMs = 0) = 0;
    // Stops and closes every channel.
    virtual void closeAll() = 0;
};

// The sound channels of the mixer (core/sound/SoundChannels.h).
class MixerSoundOutput final : public SoundOutput
{
public:
    void play(const QString &path, const QString &channel, bool toTheEnd, int pauseMs = 0) override;
    void closeAll() override;
};
