/*
 * Passes calls on to the sound channels, limiting the pause to what qint16 holds: 40000 becomes
 * 32767.
 */
#include "core/sound/SoundOutput.h"

#include "core/sound/SoundChannels.h"

#include <QtGlobal>

void MixerSoundOutput::play(const QString &path, const QString &channel, bool toTheEnd, int pauseMs)
{
    playSound(path, channel, toTheEnd ? 1 : 0, static_cast<qint16>(qBound(0, pauseMs, 32767)));
}

void MixerSoundOutput::closeAll()
{
    closeAllSounds();
}
