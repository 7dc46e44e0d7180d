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

    QSlider *speedSlider() const { return m_speedSlider; }
    QSlider *pitchSlider() const { return m_pitchSlider; }
    QSlider *volumeSlider() const { return m_volumeSlider; }
    QPushButton *sampleButton() const { return m_sampleButton; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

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
    QSlider *m_speedSlider;
    QSlider *m_pitchSlider;
    QSlider *m_volumeSlider;
    QPushButton *m_sampleButton;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};
