/*
 * Builds a modal speech adjustment window and moves values between its sliders and a live voice.
 * The constructor copies the voice's parameters, which both set the sliders and serve as the state
 * to return to. Playing a sample puts the slider values into the voice itself, so closing the
 * window settles nothing. The caller must follow with either apply or revert.
 */
#include "gui/sound/VoiceDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The range has to be set before the value, because a new slider spans 0 to 99 and would clamp a
// larger value. The parent owns the slider.
QSlider *makeSlider(QWidget *parent, const char *name, int min, int max, int value)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(min, max);
    s->setValue(value);
    s->setMinimumWidth(200);
    return s;
}

} // namespace

VoiceDialog::VoiceDialog(Voice &voice, QWidget *parent, const QString &title)
    : QDialog(parent), m_voice(voice), m_original(voice.params())
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("VoiceDialog"));

    // Create the controls.
    const VoiceParams p = m_original;
    m_speedSlider = makeSlider(this, "sldSpeed", VoiceParams::kMinSpeed, VoiceParams::kMaxSpeed, p.speed);
    m_pitchSlider = makeSlider(this, "sldPitch", 0, VoiceParams::kMaxPitch, p.pitch);
    m_volumeSlider = makeSlider(this, "sldVolume", 0, VoiceParams::kMaxVolume, p.volume);
    m_sampleButton = new QPushButton(QStringLiteral("試聴"), this);
    m_sampleButton->setObjectName(QStringLiteral("cmdSample"));
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("cmdOK"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    m_cancelButton->setObjectName(QStringLiteral("cmdCancel"));

    // The rows copy the slider pointers, so the sliders must exist by this point.
    auto *grid = new QGridLayout;
    const struct
    {
        const char16_t *label;
        QSlider *slider;
        const char16_t *low, *high;
    } rows[] = {
        {u"速さ", m_speedSlider, u"遅い", u"速い"},
        {u"高さ", m_pitchSlider, u"低い", u"高い"},
        {u"音量", m_volumeSlider, u"小さい", u"大きい"},
    };
    int r = 0;
    for (const auto &row : rows) {
        grid->addWidget(new QLabel(QString::fromUtf16(row.label), this), r, 0);
        grid->addWidget(new QLabel(QString::fromUtf16(row.low), this), r, 1);
        grid->addWidget(row.slider, r, 2);
        grid->addWidget(new QLabel(QString::fromUtf16(row.high), this), r, 3);
        ++r;
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_sampleButton);
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Connect them.
    connect(m_sampleButton, &QPushButton::clicked, this, &VoiceDialog::speakSample);
    // Accept and reject only end the dialog with a result; neither touches the voice.
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

VoiceParams VoiceDialog::chosen() const
{
    VoiceParams p;
    p.speed = m_speedSlider->value();
    p.pitch = m_pitchSlider->value();
    p.volume = m_volumeSlider->value();
    return p.clamped();
}

// Speech is stopped first, so a sample still playing does not run on after the dialog. Only this
// path saves the values.
void VoiceDialog::apply()
{
    m_voice.stop();
    m_voice.setParams(chosen());
    m_voice.saveParams(chosen());
}

// Needed even if no slider was left moved, since an earlier sample may have changed the voice.
// Nothing is saved here.
void VoiceDialog::revert()
{
    m_voice.stop();
    m_voice.setParams(m_original);
}

QString VoiceDialog::sampleText()
{
    return QStringLiteral("次は、市役所前です。お降りの方は、お知らせください。");
}

void VoiceDialog::speakSample()
{
    // Set without saving, so a cancelled trial never reaches the stored values.
    m_voice.setParams(chosen());
    m_voice.speak(sampleText());
}
