/*
 * Moves the settings between the settings file and the windows, with the record from
 * settingsRecord() as the meeting point of both directions. A load fills the record from the file,
 * then pushes it to the cells, the options fields, the control panel and the board's place. A save
 * pulls the same parts back into the record and writes the file last. A missing board or options
 * dialog raises an error, while a missing control panel is passed over. Failures travel up as
 * RtError to LoadIni or SaveIni, which catch them.
 */
#include "gui/options/SettingsLoadSave.h"

#include "app/Windows.h"
#include "core/platform/RtError.h"
#include "core/settings/FirstStart.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsRecord.h"
#include "gui/board/FareBoard.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/options/OptionFields.h"
#include "gui/options/OptionsDialog.h"
#include "gui/panel/ControlPanel.h"
#include "gui/platform/Modal.h"
#include "gui/stopname/StopNameDisplay.h"

#include <QLineEdit>

#include <new>

namespace settingsio {
namespace {

constexpr int kCellCount = SettingsRecord::kCells;
// Fields after which the options' load does more than assign.
constexpr int kLastPanelPictureField = 19;
constexpr int kLastDigitField = 32;

const QString kCrLf = QStringLiteral("\r\n");

OptionsDialog &options()
{
    OptionsDialog *dlg = windows::option();
    if (!dlg)
        throw RtError(RtError::InternalError);
    return *dlg;
}

FareBoard &board()
{
    FareBoard *b = windows::board();
    if (!b)
        throw RtError(RtError::InternalError);
    return *b;
}

ControlPanel::CtrlDataInfo toPanel(const PanelBlock &b)
{
    // Values go by position, not by name, so this list must keep the order CtrlDataInfo expects.
    return {b.hiddenEntryPanel, b.scrollSpeed, b.scrollRest, b.lateNight, b.previewOpen, b.left, b.top};
}

PanelBlock fromPanel(const ControlPanel::CtrlDataInfo &c)
{
    return {c.hiddenEntryPanel, c.scrollSpeed, c.scrollRest, c.lateNight, c.previewOpen, c.left, c.top};
}

// Runs f; a failure comes back as the run-time error it is, or would be.
template <class F> void asRunTimeError(F &&f)
{
    // Handler order matters: an RtError passes through first with its number intact, and bad_alloc
    // must stand before std::exception, its base, or running out of memory would be reported as
    // InternalError.
    try {
        f();
    } catch (const RtError &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw RtError(RtError::OutOfMemory);
    } catch (const std::exception &) {
        throw RtError(RtError::InternalError);
    }
}

void applyToCells(const SettingsRecord &r)
{
    FareBoard &b = board();
    const OptionsBlock &o = r.options;
    // Digit cells are numbered 1 to kCellCount, on the board and in the record alike; each gets
    // its own digit settings and the shared colours.
    for (int n = 1; n <= kCellCount; ++n) {
        SevenSegmentCell *cell = b.cell(n);
        const CellDigitSettings &info = r.cell(n);
        cell->setZeroMode(info.zeroMode);
        cell->setShift(info.shift);
        cell->setFillZero(info.fillZero);
        cell->setBackColor(o.cellBackColor);
        cell->setUnlitColor(o.unlitColor);
        cell->setLitColor(o.litColor);
        // One space: the cell redraws blank under its restored settings.
        cell->setValue(QStringLiteral(" "));
    }
    // The two clock cells count from 0 and take colours only.
    for (int i = 0; i < 2; ++i) {
        SevenSegmentCell *clock = b.clockCell(i);
        clock->setBackColor(o.cellBackColor);
        clock->setUnlitColor(o.unlitColor);
        clock->setLitColor(o.litColor);
    }
    b.stopNameDisplay()->setBackColor(o.stopNameBackColor);
    b.stopNameDisplay()->setForeColor(o.stopNameDotColor);
}

// A start without a settings file: the options' folders are the shipped samples.
void showFirstStartFolders()
{
    OptionsBlock &o = settingsRecord().options;
    firststart::setFolders(o);
    options().Text2(0)->setText(o.fareFolder);
    options().Text2(1)->setText(o.tapeFolder);
}

} // namespace

QString loadErrorText(const RtError &error)
{
    // Three lines with no break after the last: error 7 gives "エラー Code:7", then the description,
    // then the module.
    return QStringLiteral("エラー Code:") + QString::number(error.number()) + kCrLf + QStringLiteral("内容:") +
           error.description() + kCrLf + QStringLiteral("モジュール:mdlIniIo.LoadIni()");
}

QString saveErrorText(const RtError &error)
{
    return QStringLiteral("エラー Code:") + QString::number(error.number()) + kCrLf + QStringLiteral("内容:") +
           error.description();
}

void GetOptionInfo()
{
    SettingsRecord &r = settingsRecord();
    // The field's number is the key into the record and its type picks the accessor. SetOptionInfo
    // walks the same table, so both directions stay matched.
    for (const OptionField &field : options().optionFields()) {
        if (field.type == OptionType::Text)
            setSettingsFieldValue(r, field.number, optionfield::text(field));
        else
            setSettingsFieldValue(r, field.number, optionfield::value(field));
    }
}

void SetOptionInfo()
{
    OptionsDialog &dlg = options();
    const SettingsRecord &r = settingsRecord();
    for (const OptionField &field : dlg.optionFields()) {
        // For a field that is not text, toInt() yields 0 when the value cannot be converted, so
        // the control is then given 0 rather than skipped.
        const QVariant value = settingsFieldValue(r, field.number);
        if (field.type == OptionType::Text)
            optionfield::setText(field, value.toString());
        else
            optionfield::setValue(field, value.toInt());

        // Option4_Click reads the dialog's own option buttons and path boxes, so it must wait
        // until they are restored. An RtError while it picks the picture ends in its own message
        // box, and the loop goes on.
        if (field.number == kLastPanelPictureField) {
            // The panel picture of the current backlight state, from the restored choices.
            if (ControlPanel *ctl = windows::ctl())
                ctl->Option4_Click(ctl->BacklightMode());
        } else if (field.number == kLastDigitField) {
            dlg.updateDegitPreview();
        }
    }
    // Whether the file names a usable plugin is not reported here.
    dlg.SetPlgin(dlg.txtSeiriPlgDir()->text());
}

void SaveIni()
{
    try {
        asRunTimeError([] {
            SettingsRecord &r = settingsRecord();
            FareBoard &b = board();
            for (int n = 1; n <= kCellCount; ++n) {
                const SevenSegmentCell *cell = b.cell(n);
                CellDigitSettings &info = r.cell(n);
                info.zeroMode = cell->zeroMode();
                info.shift = cell->shift();
                info.fillZero = cell->fillZero();
            }
            GetOptionInfo();
            // Without a control panel the record keeps the panel values it already had.
            if (const ControlPanel *ctl = windows::ctl())
                r.panel = fromPanel(ctl->GetCtrlDataInfo());
            const QPoint place = b.place();
            r.board.left = place.x();
            r.board.top = place.y();
            r.cellCount = kCellCount;
            // Written last, so a failure while gathering the values never reaches the file.
            writeSettingsFile(r);
        });
    } catch (const RtError &e) {
        modal::messageBox(windows::ctlWidget(), saveErrorText(e));
    }
}

void LoadIni()
{
    try {
        asRunTimeError([] {
            // A false result ends the load here, with the cells, the control panel and the board's
            // place left untouched.
            if (!readSettingsFileIfAny(settingsRecord()))
                return showFirstStartFolders();
            const SettingsRecord &r = settingsRecord();
            applyToCells(r);
            SetOptionInfo();
            ControlPanel *ctl = windows::ctl();
            if (ctl)
                ctl->SetCtrlDataInfo(toPanel(r.panel));
            board().moveToPlace(r.board.left, r.board.top);
            options().SetProp();
        });
    } catch (const RtError &e) {
        // No settings file yet: the start-up values stay, without a word.
        if (e.number() == RtError::FileNotFound || e.number() == RtError::BadFileNameOrNumber)
            return;
        modal::messageBox(windows::ctlWidget(), loadErrorText(e));
    }
}

} // namespace settingsio
