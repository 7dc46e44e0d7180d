// The control panel's own handlers: entry panel order, scroll bars, the
// preview pane, options, version, the copy menu and the saved fields.
#include "gui/panel/ControlPanel.h"
#include "gui/panel/PanelWidgets.h"

#include "app/Windows.h"
#include "core/platform/AppInfo.h"
#include "core/platform/Clock.h"
#include "core/platform/RtError.h"
#include "core/platform/Twips.h"
#include "core/route/RouteData.h"
#include "gui/board/FareBoard.h"
#include "gui/dialogs/MessageDialog.h"
#include "gui/platform/Modal.h"
#include "gui/stopname/StopNameDisplay.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>

void ControlPanel::Frame1_DblClick(int index)
{
    if (index < 0 || index > 1)
        return;
    m_hiddenPanel = static_cast<qint16>(index);
    m_Frame1[index]->lower();
}

void ControlPanel::HScroll1_Change(int index)
{
    if (index < 0 || index > 1)
        return;
    m_Label1[index]->setText(QString::number(m_HScroll1[index]->value()));
    applyScrollSettings();
}

void ControlPanel::applyScrollSettings()
{
    // Both properties follow every change of either bar.
    FareBoard *board = windows::board();
    if (!board || !board->stopNameDisplay())
        return;
    board->stopNameDisplay()->setSpeed(static_cast<qint16>(m_HScroll1[0]->value()));
    board->stopNameDisplay()->setScrollStartWait(m_HScroll1[1]->value());
}

void ControlPanel::Check4_Click()
{
    const bool open = m_Check4->isChecked();
    setFixedSize(clientWidthForOuterTwips(open ? kOpenWidthTwips : kClosedWidthTwips), kClientHeight);
    m_Check4->setText(open ? QStringLiteral("<<") : QStringLiteral(">>"));
    m_Check4->setToolTip(open ? QStringLiteral("整理券プレビューを隠します")
                              : QStringLiteral("整理券プレビューを開きます"));
}

QString ControlPanel::versionText(const QString &model, int major, int minor, int revision, int year)
{
    QString text;
    text += QStringLiteral("型番：") + model + u'\n';
    text += QStringLiteral("バージョン：%1.%2.%3").arg(major).arg(minor).arg(revision) + u'\n';
    text += u'\n';
    text += QStringLiteral("配布：Kestrova プロジェクト") + u'\n';
    text += QStringLiteral("開発：Kestrova の開発者一同 Copyright (C) %1").arg(year) + u'\n';
    return text;
}

void ControlPanel::Command8_Click()
{
    const QString text = versionText(appinfo::modelName(), appinfo::versionMajor(), appinfo::versionMinor(),
                                     appinfo::versionRevision(), Clock::instance().now().date().year());
    QWidget *board = windows::boardWidget();
    if (board)
        board->setEnabled(false);
    showMessageDialog(this, 1, text);
    if (board)
        board->setEnabled(true);
}

void ControlPanel::picSeirikenPrev_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    Q_UNUSED(shift);
    if (button != Qt::RightButton)
        return;
    m_MnuHide->popup(m_picSeirikenPrev->mapToGlobal(QPoint(x, y)));
}

void ControlPanel::MnuHideCopy_Click()
{
    QClipboard *clipboard = QApplication::clipboard();
    if (!clipboard)
        return;
    clipboard->clear();
    clipboard->setImage(m_picSeirikenPrev->image());
}

ControlPanel::CtrlDataInfo ControlPanel::GetCtrlDataInfo() const
{
    CtrlDataInfo info;
    info.hiddenEntryPanel = m_hiddenPanel;
    info.scrollSpeed = m_HScroll1[0]->value();
    info.scrollRest = m_HScroll1[1]->value();
    info.lateNight = m_Check2->isChecked() ? 1 : 0;
    info.previewOpen = m_Check4->isChecked() ? 1 : 0;
    info.left = twips::fromPixels(pos().x());
    info.top = twips::fromPixels(pos().y());
    return info;
}

void ControlPanel::SetCtrlDataInfo(const CtrlDataInfo &info)
{
    // The order of the assignments is the order of the saved panel's
    // restoration; a value a control cannot take stops it there (error 380).
    auto checkRange = [](qint64 value, qint64 low, qint64 high) {
        if (value < low || value > high)
            throw RtError(RtError::InvalidPropertyValue);
    };
    // A place where no part of the panel would be on any screen (a monitor
    // since unplugged, a damaged file) would leave it out of reach: the panel
    // then stays where it is.
    const QPoint saved(twips::toPixels(info.left), twips::toPixels(info.top));
    const QRect wanted(saved, frameGeometry().size());
    bool onScreen = QGuiApplication::screens().isEmpty();
    for (const QScreen *screen : QGuiApplication::screens())
        onScreen = onScreen || screen->geometry().intersects(wanted);
    if (onScreen)
        move(saved);
    for (int i = 0; i < 2; ++i) {
        const qint32 value = i == 0 ? info.scrollSpeed : info.scrollRest;
        checkRange(value, m_HScroll1[i]->minimum(), m_HScroll1[i]->maximum());
        m_HScroll1[i]->setValue(value); // runs HScroll1_Change when the value differs
    }
    checkRange(info.hiddenEntryPanel, 0, 1);
    m_hiddenPanel = info.hiddenEntryPanel;
    checkRange(info.previewOpen, 0, 1);
    m_Check4->setChecked(info.previewOpen == 1); // runs Check4_Click when the state differs
    checkRange(info.lateNight, 0, 1);
    m_Check2->setChecked(info.lateNight == 1);
    Frame1_DblClick(m_hiddenPanel);
}

void ControlPanel::Command4_Click()
{
    QWidget *board = windows::boardWidget();
    auto *options = qobject_cast<QDialog *>(windows::optionWidget());
    if (board)
        board->setEnabled(false);
    setEnabled(false);
    if (options)
        modal::exec(*options);
    if (board)
        board->setEnabled(true);
    setEnabled(true);
    // New stop-name settings take effect at once; a cleared display stays
    // blank until it is released.
    if (FareBoard *form = windows::board()) {
        const int row = routedata::cursor().index + 1;
        form->stopNameDisplay()->setStopName(QString());
        if (row >= 1 && row <= RouteTable::kRows && !m_Check1->isChecked())
            form->stopNameDisplay()->setStopName(routedata::routeTable()(row).name);
    }
}
