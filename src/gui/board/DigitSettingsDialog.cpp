/*
 * Lets the user set how a digit cell treats zeros and blanks, how far it shifts its digits and how
 * many it fills with zeros, with a sample cell that follows the choices. The constructor creates
 * the widgets, connects them and then loads the values given. Changes lead to updatePreview, which
 * reads the widgets through the same getters that deliver the result, so the sample shows what OK
 * would return. The calling function writes its arguments back on OK and leaves them alone
 * otherwise.
 */
#include "gui/board/DigitSettingsDialog.h"

#include "gui/board/SevenSegmentCell.h"
#include "gui/dialogs/DialogButtons.h"
#include "gui/platform/Modal.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

struct ZeroModeText
{
    const char16_t *word;
    const char16_t *meaning;
};
// The index is the zero mode itself and also the radio button's id, so the order of the rows must
// not change.
const ZeroModeText kZeroModes[4] = {
    {u"消灯", u"0 と空欄は何も点けない"},
    {u"ゼロ", u"0 と空欄は 0 を点ける"},
    {u"−1をゼロ", u"−1 は 0 を点け、0 は何も点けない"},
    {u"すべてゼロ", u"−1、0、空欄は 0 を点ける"},
};

// Sample values for the preview: a fare, a single digit, the three values the
// zero modes treat specially.
QVariant sampleValue(int index)
{
    // The cases follow the order of the entries in the sample list, so both must be changed
    // together. The blank entry, index 4, falls to the default and gives an empty text rather than
    // a number.
    switch (index) {
    case 0:
        return QVariant::fromValue<qint16>(120);
    case 1:
        return QVariant::fromValue<qint16>(5);
    case 2:
        return QVariant::fromValue<qint16>(0);
    case 3:
        return QVariant::fromValue<qint16>(-1);
    default:
        return QVariant(QString());
    }
}

} // namespace

DigitSettingsDialog::DigitSettingsDialog(QWidget *owner, qint16 digitCount, qint16 zeroMode, qint16 shift,
                                         qint16 fillZero)
    : QDialog(owner), m_givenZeroMode(zeroMode)
{
    setObjectName(QStringLiteral("DigitSettingsDialog"));
    setWindowTitle(QStringLiteral("桁の設定"));
    // A digit count outside 1..15 is replaced by 4: both 0 and 20 give a preview of 4 positions, a
    // shift of 0..3 and a zero fill of 0..4.
    const int positions = digitCount >= 1 && digitCount <= 15 ? digitCount : 4;

    // Create the widgets.
    auto *zeroBox = new QGroupBox(QStringLiteral("0 と −1 と空欄の表示"), this);
    auto *zeroLayout = new QVBoxLayout(zeroBox);
    auto *zeroGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        m_zeroModeOptions[i] = new QRadioButton(
            QStringLiteral("%1: %2（%3）")
                .arg(i)
                .arg(QString::fromUtf16(kZeroModes[i].word), QString::fromUtf16(kZeroModes[i].meaning)),
            zeroBox);
        m_zeroModeOptions[i]->setObjectName(QStringLiteral("optZeroMode(%1)").arg(i));
        zeroGroup->addButton(m_zeroModeOptions[i], i);
        zeroLayout->addWidget(m_zeroModeOptions[i]);
    }

    m_shiftBox = new QSpinBox(this);
    m_shiftBox->setObjectName(QStringLiteral("spnShift"));
    m_shiftBox->setRange(0, positions - 1);
    m_shiftBox->setSuffix(QStringLiteral(" 桁"));
    m_fillZeroBox = new QSpinBox(this);
    m_fillZeroBox->setObjectName(QStringLiteral("spnFillZero"));
    m_fillZeroBox->setRange(0, positions);
    m_fillZeroBox->setSuffix(QStringLiteral(" 桁"));
    // A spin box shows its special text at its minimum, so a zero fill of 0 reads しない instead of 0
    // 桁.
    m_fillZeroBox->setSpecialValueText(QStringLiteral("しない"));

    m_sampleList = new QComboBox(this);
    m_sampleList->setObjectName(QStringLiteral("cboSample"));
    m_sampleList->addItems({QStringLiteral("120"), QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("-1"),
                            QStringLiteral("（空欄）")});
    m_preview = new SevenSegmentCell(this);
    m_preview->setObjectName(QStringLiteral("DegitPreview"));
    m_preview->setFaceStyle(1);
    m_preview->setDigitCount(static_cast<qint16>(positions));
    m_preview->setUserSettable(false);

    QDialogButtonBox *buttons = okCancelButtons(this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("左へずらす桁数:"), m_shiftBox);
    form->addRow(QStringLiteral("0 で埋める桁数:"), m_fillZeroBox);
    auto *previewRow = new QHBoxLayout;
    previewRow->addWidget(m_sampleList);
    previewRow->addWidget(m_preview);
    previewRow->addStretch();
    form->addRow(QStringLiteral("見本:"), previewRow);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(zeroBox);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Connect them.
    connect(zeroGroup, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            updatePreview();
    });
    connect(m_shiftBox, &QSpinBox::valueChanged, this, &DigitSettingsDialog::updatePreview);
    connect(m_fillZeroBox, &QSpinBox::valueChanged, this, &DigitSettingsDialog::updatePreview);
    connect(m_sampleList, &QComboBox::currentIndexChanged, this, &DigitSettingsDialog::updatePreview);

    // Load the values given.
    if (zeroMode >= 0 && zeroMode <= 3)
        m_zeroModeOptions[zeroMode]->setChecked(true);
    // The spin box clamps to its range: a shift of 7 with 4 positions becomes 3, and 3 is what the
    // dialog then returns, even if the user changes nothing.
    m_shiftBox->setValue(shift);
    m_fillZeroBox->setValue(fillZero);
    // Needed because a value equal to the widget's own start value emits no signal: with shift 0,
    // zero fill 0 and a zero mode outside 0..3, the preview would otherwise not be set up.
    updatePreview();
}

// With no option checked, the mode given to the constructor comes back: a mode of 7 checks no
// button and is returned as 7 until the user picks one.
qint16 DigitSettingsDialog::zeroMode() const
{
    for (int i = 0; i < 4; ++i)
        if (m_zeroModeOptions[i]->isChecked())
            return static_cast<qint16>(i);
    return m_givenZeroMode;
}

qint16 DigitSettingsDialog::shift() const
{
    return static_cast<qint16>(m_shiftBox->value());
}

qint16 DigitSettingsDialog::fillZero() const
{
    return static_cast<qint16>(m_fillZeroBox->value());
}

// An index outside 0..3 gives null, so callers have to check the result.
QRadioButton *DigitSettingsDialog::zeroModeOption(int index) const
{
    return index >= 0 && index < 4 ? m_zeroModeOptions[index] : nullptr;
}

// Sets the whole state afresh, whichever widget changed, so it can be called at any time once the
// widgets exist. While the constructor loads the values it may run with some of them still at
// their start values; the last call there settles the sample.
void DigitSettingsDialog::updatePreview()
{
    m_preview->setShift(shift());
    m_preview->setFillZero(fillZero());
    m_preview->setZeroMode(zeroMode());
    m_preview->setValue(sampleValue(m_sampleList->currentIndex()));
}

qint32 showDigitSettingsDialog(QWidget *owner, qint16 digitCount, qint16 &zeroMode, qint16 &shift, qint16 &fillZero)
{
    DigitSettingsDialog dialog(owner, digitCount, zeroMode, shift, fillZero);
    // Cancelling or closing the dialog returns here, before the references are written, so the
    // caller's three values stay as they were.
    if (modal::exec(dialog) != QDialog::Accepted)
        return 0;
    zeroMode = dialog.zeroMode();
    shift = dialog.shift();
    fillZero = dialog.fillZero();
    return 1;
}
