#pragma once

#include <QDialog>

#include <array>

class SevenSegmentCell;
class QComboBox;
class QRadioButton;
class QSpinBox;

// The digit settings dialog of a fare cell: zero mode, shift and zero fill for
// a cell of digitCount positions, with a preview cell that follows every change.
// showDigitSettingsDialog runs it modally through the program's modal layer.
//
// Controls by object name: "optZeroMode(0)".."optZeroMode(3)", "spnShift",
// "spnFillZero", "cboSample" (the preview's value), "DegitPreview", and the
// buttons "cmdOK", "cmdCancel".
class DigitSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    DigitSettingsDialog(QWidget *owner, qint16 digitCount, qint16 zeroMode, qint16 shift, qint16 fillZero);

    // The values as the controls hold them; a zero mode the dialog was given
    // outside 0..3 stays as given until a choice is made.
    qint16 zeroMode() const;
    qint16 shift() const;
    qint16 fillZero() const;

    QRadioButton *zeroModeOption(int index) const;
    QSpinBox *shiftBox() const { return m_shiftBox; }
    QSpinBox *fillZeroBox() const { return m_fillZeroBox; }
    QComboBox *sampleList() const { return m_sampleList; }
    SevenSegmentCell *preview() const { return m_preview; }

private:
    void updatePreview();

    qint16 m_givenZeroMode;
    std::array<QRadioButton *, 4> m_zeroModeOptions{};
    QSpinBox *m_shiftBox = nullptr;
    QSpinBox *m_fillZeroBox = nullptr;
    QComboBox *m_sampleList = nullptr;
    SevenSegmentCell *m_preview = nullptr;
};

// Shows the digit settings of a cell with digitCount positions, owned by owner.
// On OK the three values are written back and the result is 1; on Cancel they
// are handed back as they were given and the result is 0.
qint32 showDigitSettingsDialog(QWidget *owner, qint16 digitCount, qint16 &zeroMode, qint16 &shift, qint16 &fillZero);
