/*
 * Carries the settings between the file, one shared SettingsRecord and the live windows. A load
 * replaces the record from the file and then pushes it outwards: cells, options dialog, panel,
 * board position, and last the display options. A save collects the same values back into the
 * record and writes it. Both run inside asRunTimeError, so a standard exception becomes an RtError
 * and ends as a message box, not as an exception in the caller.
 */
#include "settings/mdlIniIo.h"

#include "app/Windows.h"
#include "board/DegitCtl.h"
#include "board/Form1.h"
#include "chimei/ChimeiCtl_B.h"
#include "panel/frmCtl.h"
#include "platform/Modal.h"
#include "platform/RtError.h"
#include "settings/OptionFields.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsRecord.h"
#include "settings/frmOption.h"

#include <QLineEdit>

#include <new>

namespace mdlIniIo {
namespace {

constexpr int kCellCount = SettingsRecord::kCells;
// Fields after which the options' load does more than assign.
constexpr int kLastPanelPictureField = 19;
constexpr int kLastDigitField = 32;

const QString kCrLf = QStringLiteral("\r\n");

// Turns an absent dialog into a run-time error, so callers can work with a reference and need no
// check of their own.
frmOption &options()
{
    frmOption *dlg = windows::option();
    if (!dlg)
        throw RtError(RtError::InternalError);
    return *dlg;
}

Form1 &board()
{
    Form1 *b = windows::board();
    if (!b)
        throw RtError(RtError::InternalError);
    return *b;
}

frmCtl::CtrlDataInfo toPanel(const CtrlDataInfoBlock &b)
{
    // The values are matched by position, so the order here has to follow the declaration of
    // CtrlDataInfo.
    return {b.HiddenPanel, b.ScrollSpeed, b.ScrollStartWait, b.LateNight, b.PreviewOpen, b.Left, b.Top};
}

CtrlDataInfoBlock fromPanel(const frmCtl::CtrlDataInfo &c)
{
    return {c.HiddenPanel, c.ScrollSpeed, c.ScrollStartWait, c.LateNight, c.PreviewOpen, c.Left, c.Top};
}

// Runs f; a failure comes back as the run-time error it is, or would be.
template <class F>
void asRunTimeError(F &&f)
{
    try {
        f();
    } catch (const RtError &) {
        // Caught first so that the original error number survives; bad_alloc has to precede
        // std::exception, its base class, or it would be reported as an internal error.
        throw;
    } catch (const std::bad_alloc &) {
        throw RtError(RtError::OutOfMemory);
    } catch (const std::exception &) {
        throw RtError(RtError::InternalError);
    }
}

void applyToCells(const SettingsRecord &r)
{
    Form1 &b = board();
    const OptionInfoBlock &o = r.OptionInfo;
    // Cells are numbered from 1 to kCellCount, while the two clock cells below count from 0.
    for (int n = 1; n <= kCellCount; ++n) {
        DegitCtl *cell = b.Degit(n);
        const DegitCellInfo &info = r.cell(n);
        cell->setZeroMode(info.ZeroMode);
        cell->setShift(info.Shift);
        cell->setFillZero(info.FillZero);
        cell->setBackColor(o.DegitBackColor);
        cell->setBaseForeColor(o.BaseForeColor);
        cell->setDegitForeColor(o.DegitForeColor);
        // One space: the cell redraws blank under its restored settings.
        cell->setValue(QStringLiteral(" "));
    }
    for (int i = 0; i < 2; ++i) {
        DegitCtl *clock = b.TimeDegit(i);
        clock->setBackColor(o.DegitBackColor);
        clock->setBaseForeColor(o.BaseForeColor);
        clock->setDegitForeColor(o.DegitForeColor);
    }
    b.ChimeiCtl()->setBackColor(o.ChimeiBackColor);
    b.ChimeiCtl()->setForeColor(o.ChimeiForeColor);
}

} // namespace

QString loadErrorText(const RtError &error)
{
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
    // Fills only the record in memory; the file changes when SaveIni writes it.
    SettingsRecord &r = settingsRecord();
    for (const OptionField &field : options().optionFields()) {
        if (field.type == OptionType::Text)
            setSettingsFieldValue(r, field.number, optionfield::text(field));
        else
            setSettingsFieldValue(r, field.number, optionfield::value(field));
    }
}

void SetOptionInfo()
{
    frmOption &dlg = options();
    const SettingsRecord &r = settingsRecord();
    for (const OptionField &field : dlg.optionFields()) {
        const QVariant value = settingsFieldValue(r, field.number);
        if (field.type == OptionType::Text)
            optionfield::setText(field, value.toString());
        else
            optionfield::setValue(field, value.toInt());

        // These two steps sit inside the loop, so they see the fields up to this one restored and
        // the later ones not yet. A later field that throws leaves the panel picture already
        // updated.
        if (field.number == kLastPanelPictureField) {
            // The panel picture of the current backlight state, from the restored choices.
            if (frmCtl *ctl = windows::ctl())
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
            Form1 &b = board();
            // The digit settings are read back from the cells themselves, which hold the current
            // values.
            for (int n = 1; n <= kCellCount; ++n) {
                const DegitCtl *cell = b.Degit(n);
                DegitCellInfo &info = r.cell(n);
                info.ZeroMode = cell->ZeroMode();
                info.Shift = cell->Shift();
                info.FillZero = cell->FillZero();
            }
            GetOptionInfo();
            // Without a panel the record keeps the panel values it already had.
            if (const frmCtl *ctl = windows::ctl())
                r.CtrlDataInfo = fromPanel(ctl->GetCtrlDataInfo());
            const QPoint place = b.GetFormInfo();
            r.FormInfo.Left = place.x();
            r.FormInfo.Top = place.y();
            r.CellCount = kCellCount;
            writeSettingsFile(r);
        });
    } catch (const RtError &e) {
        // The error stops here, so the caller carries on after a failed save.
        modal::messageBox(windows::ctlWidget(), saveErrorText(e));
    }
}

void LoadIni()
{
    try {
        asRunTimeError([] {
            // When reading throws, the assignment does not happen and the record keeps its former
            // values. An error in a later step finds the record already replaced, and nothing done
            // up to then is rolled back.
            settingsRecord() = readSettingsFile();
            const SettingsRecord &r = settingsRecord();
            applyToCells(r);
            SetOptionInfo();
            frmCtl *ctl = windows::ctl();
            if (ctl)
                ctl->SetCtrlDataInfo(toPanel(r.CtrlDataInfo));
            board().SetFormInfo(r.FormInfo.Left, r.FormInfo.Top);
            // SetProp reads the dialog's controls, so it has to follow SetOptionInfo, which
            // restores them.
            options().SetProp();
        });
    } catch (const RtError &e) {
        // No settings file yet: the start-up values stay, without a word.
        if (e.number() == RtError::FileNotFound || e.number() == RtError::BadFileNameOrNumber)
            return;
        modal::messageBox(windows::ctlWidget(), loadErrorText(e));
    }
}

} // namespace mdlIniIo
