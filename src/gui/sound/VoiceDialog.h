#pragma once

#include "core/sound/Voice.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSlider;

// The adjustment dialog of the speech: speed, pitch and volume, with a
// button that speaks a sample sentence with the values as they stand. The
// caller runs it modally and then applies (OK) or reverts (cancel) the
// values; applied values are kept for the next run.
class VoiceDialog final : public QDialog
{
    Q_OBJECT

public:
    VoiceDialog(Voice &voice, QWidget *parent, const QString &title);

    QSlider *sldSpeed() const { return m_speed; }
    QSlider *sldPitch() const { return m_pitch; }
    QSlider *sldVolume() const { return m_volume; }
    QPushButton *cmdSample() const { return m_sample; }
    QPushButton *cmdOK() const { return m_ok; }
    QPushButton *cmdCancel() const { return m_cancel; }

    // The values the sliders show.
    VoiceParams chosen() const;
    // Gives the voice the chosen values and keeps them.
    void apply();
    // Gives the voice back the values it had when the dialog opened.
    void revert();

    static QString sampleText();

private:
    void speakSample();

    Voice &m_voice;
    VoiceParams m_original;
    QSlider *m_speed;
    QSlider *m_pitch;
    QSlider *m_volume;
    QPushButton *m_sample;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
