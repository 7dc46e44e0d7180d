#include "gui/panel/ControlPanel.h"

#include "core/platform/AppInfo.h"
#include "core/platform/Clock.h"
#include "core/platform/FaceTable.h"
#include "core/platform/Twips.h"
#include "core/settings/Settings.h"
#include "core/sound/AnnouncementTape.h"
#include "core/sound/Voice.h"
#include "core/ticket/TicketPreview.h"
#include "core/trip/Trip.h"
#include "gui/dialogs/MessageDialog.h"
#include "gui/panel/PanelWidgets.h"
#include "gui/platform/Modal.h"
#include "gui/sound/VoiceDialog.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// The keypad buttons' shape in a 30 × 26 button: the rectangle from (2, 2) to
// (28, 25), right and bottom edges excluded, so that the button's own border
// is cut away, with each corner cut by a 2 × 2 ellipse, which takes the
// corner pixel.
QRegion keypadRegion()
{
    const QRect r(2, 2, 26, 23);
    QRegion region(r);
    region -= QRegion(r.left(), r.top(), 1, 1);
    region -= QRegion(r.right(), r.top(), 1, 1);
    region -= QRegion(r.left(), r.bottom(), 1, 1);
    region -= QRegion(r.right(), r.bottom(), 1, 1);
    return region;
}

// The digits chosen in a row of digit lists; a list with no choice gives none.
template <typename Lists> QString chosenDigits(const Lists &lists)
{
    QString text;
    for (QListWidget *list : lists) {
        const QList<QListWidgetItem *> chosen = list->selectedItems();
        if (!chosen.isEmpty())
            text += chosen.first()->text();
    }
    return text;
}

constexpr int kRouteKey = 10;
constexpr int kSectionKey = 11;

} // namespace

int ControlPanel::clientWidthForOuterTwips(int twips)
{
    return twips::toPixels(twips) - kFramePixels;
}

ControlPanel::ControlPanel(Trip &trip, Settings &settings, AnnouncementTape &tape, TicketPreview &preview,
                           QWidget *parent)
    : QWidget(parent), m_trip(trip), m_settings(settings), m_tape(tape), m_preview(preview)
{
    setObjectName(QStringLiteral("frmCtl"));
    setWindowTitle(QStringLiteral("集中操作盤"));
    // A fixed dialog frame with only a close box, kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(faces::font(faces::Face::PGothic, 9));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setFixedSize(clientWidthForOuterTwips(kClosedWidthTwips), kClientHeight);

    createEntryPanels();
    createTripControls();
    createBacklight();
    createScrollFrame();
    createPreviewPane();
    const QRegion shape = keypadRegion();
    for (QPushButton *key : m_CommandButton1)
        key->setMask(shape);
    connectControls();
    followTrip();

    m_quitSequence = [] { QCoreApplication::exit(0); };
}

ControlPanel::~ControlPanel() = default;

// The digit lists are list widgets of their own kind.
QListWidget *ControlPanel::List2(int index) const
{
    return m_List2.at(index);
}
QListWidget *ControlPanel::List3(int index) const
{
    return m_List3.at(index);
}

int ControlPanel::hiddenEntryPanel() const
{
    return m_settings.panel().hiddenEntryPanel;
}

// ---- commands: every control sends its own

void ControlPanel::connectControls()
{
    for (int i = 0; i < 12; ++i) {
        connect(m_CommandButton1[i], &QPushButton::clicked, this, [this, i] {
            if (i == kRouteKey)
                m_trip.pressRouteKey();
            else if (i == kSectionKey)
                m_trip.pressSectionKey();
            else
                m_trip.pressDigit(i);
        });
    }
    for (DigitList *list : m_List2)
        connect(list, &DigitList::chosen, this, [this] { m_trip.chooseRouteListDigit(); });
    for (DigitList *list : m_List3)
        connect(list, &DigitList::chosen, this, [this] { m_trip.chooseSectionListDigit(); });
    connect(m_Command1[0], &QPushButton::clicked, this, &ControlPanel::resetFromLists);
    connect(m_Command1[1], &QPushButton::clicked, this, [this] { m_trip.setRouteFromKeypad(); });
    connect(m_Command2[0], &QPushButton::clicked, this, [this] { m_trip.back(); });
    connect(m_Command2[1], &QPushButton::clicked, this, [this] { m_trip.forward(); });
    connect(m_cmdTapeNext, &QPushButton::clicked, this, [this] { m_trip.tapeNext(); });
    connect(m_cmdTapeBack, &QPushButton::clicked, this, [this] { m_trip.tapeBack(); });
    connect(m_cmdTapeStop, &QPushButton::clicked, this, [this] { m_trip.tapeStop(); });
    connect(m_cmdTapeSet, &QPushButton::clicked, this, &ControlPanel::adjustVoice);
    // A change of state sends the command, whether the user or the trip made it:
    // the trip ignores a state it already has.
    connect(m_Check1, &QPushButton::toggled, this, [this](bool on) {
        if (on != m_trip.displayCleared())
            m_trip.setDisplayCleared(on);
    });
    for (int i = 0; i < 3; ++i)
        connect(m_Option4[i], &QPushButton::clicked, this, [this, i] { m_trip.setBacklight(Backlight(i)); });
    connect(m_HScroll1[0], &QScrollBar::valueChanged, this, [this](int v) { m_settings.setScrollSpeed(v); });
    connect(m_HScroll1[1], &QScrollBar::valueChanged, this, [this](int v) { m_settings.setScrollRest(v); });
    connect(m_Check2, &QCheckBox::toggled, this, [this](bool on) { m_trip.setLateNight(on); });
    connect(m_Check4, &QPushButton::toggled, this, [this](bool open) {
        m_settings.setPreviewOpen(open);
        showPreviewOpen(open);
    });
    for (int i = 0; i < 2; ++i)
        connect(m_Frame1[i], &PanelFrame::doubleClicked, this, [this, i] { m_settings.setHiddenEntryPanel(i); });
    connect(m_Command4, &QPushButton::clicked, this, &ControlPanel::openOptions);
    connect(m_Command8, &QPushButton::clicked, this, &ControlPanel::showVersion);
    connect(m_picSeirikenPrev, &PictureBox::mouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                if (button == Qt::RightButton)
                    m_MnuHide->popup(m_picSeirikenPrev->mapToGlobal(QPoint(x, y)));
            });
    connect(m_MnuHideCopy, &QAction::triggered, this, &ControlPanel::copyPreview);
    connect(m_Combo1, &QComboBox::currentIndexChanged, this, [this](int i) { m_preview.chooseCompany(i); });
}

void ControlPanel::resetFromLists()
{
    m_trip.setRoute(chosenDigits(m_List2), chosenDigits(m_List3));
}

// ---- what the panel shows

void ControlPanel::followTrip()
{
    connect(&m_trip, &Trip::keypadChanged, this, &ControlPanel::showKeypad);
    connect(&m_trip, &Trip::refused, this, [this](const QString &message) { modal::messageBox(this, message); });
    connect(&m_trip, &Trip::steppingEnabledChanged, this, &ControlPanel::showEnabling);
    connect(&m_trip, &Trip::displayClearedChanged, this, &ControlPanel::showEnabling);
    connect(&m_trip, &Trip::backlightChanged, this, [this](Backlight state) {
        m_Option4[static_cast<size_t>(state)]->setChecked(true);
    });
    connect(&m_tape, &AnnouncementTape::stateChanged, this, &ControlPanel::showTape);
    connect(&m_settings, &Settings::scrollChanged, this, &ControlPanel::showScroll);
    connect(&m_settings, &Settings::lateNightChanged, m_Check2, &QCheckBox::setChecked);
    connect(&m_settings, &Settings::previewOpenChanged, this, [this](bool open) {
        m_Check4->setChecked(open);
        showPreviewOpen(open);
    });
    connect(&m_settings, &Settings::hiddenEntryPanelChanged, this, &ControlPanel::sendEntryPanelBack);
    connect(&m_settings, &Settings::panelPlaceRestored, this,
            [this](WindowPlace place) { moveToPlace(place.left, place.top); });
    connect(&m_preview, &TicketPreview::sizeChanged, this, [this](QSize size) {
        m_picSeirikenPrev->resize(size);
        showPreviewPicture();
    });
    connect(&m_preview, &TicketPreview::imageChanged, this, &ControlPanel::showPreviewPicture);
    connect(&m_preview, &TicketPreview::companiesChanged, this, &ControlPanel::showCompanies);

    showKeypad();
    showEnabling();
    showTape();
    showScroll();
    m_Check2->setChecked(m_settings.panel().lateNight);
    m_Check4->setChecked(m_settings.panel().previewOpen);
    m_picSeirikenPrev->resize(m_preview.size());
    showPreviewPicture();
    showCompanies();
}

void ControlPanel::showKeypad()
{
    m_Label2[0]->setText(m_trip.routeDisplay());
    m_Label2[2]->setText(m_trip.sectionDisplay());
}

void ControlPanel::showEnabling()
{
    const bool cleared = m_trip.displayCleared();
    const bool stepping = m_trip.steppingEnabled();
    {
        const QSignalBlocker block(m_Check1);
        m_Check1->setChecked(cleared);
    }
    m_Check1->setEnabled(stepping);
    for (QPushButton *step : m_Command2)
        step->setEnabled(stepping && !cleared);
    for (QWidget *w : {static_cast<QWidget *>(m_Frame1[0]), static_cast<QWidget *>(m_Frame1[1]),
                       static_cast<QWidget *>(m_Frame6)})
        w->setEnabled(!cleared);
}

void ControlPanel::showTape()
{
    m_grpTape->setTitle(m_tape.title());
    m_grpTape->setEnabled(m_tape.frameEnabled());
    for (QPushButton *b : {m_cmdTapeBack, m_cmdTapeNext, m_cmdTapeStop, m_cmdTapeSet})
        b->setEnabled(m_tape.buttonsEnabled());
}

void ControlPanel::showScroll()
{
    const qint32 values[2] = {m_settings.panel().scrollSpeed, m_settings.panel().scrollRest};
    for (int i = 0; i < 2; ++i) {
        m_HScroll1[i]->setValue(values[i]);
        m_Label1[i]->setText(QString::number(values[i]));
    }
}

void ControlPanel::showPreviewOpen(bool open)
{
    setFixedSize(clientWidthForOuterTwips(open ? kOpenWidthTwips : kClosedWidthTwips), kClientHeight);
    m_Check4->setText(open ? QStringLiteral("<<") : QStringLiteral(">>"));
    m_Check4->setToolTip(open ? QStringLiteral("整理券プレビューを隠します")
                              : QStringLiteral("整理券プレビューを開きます"));
}

void ControlPanel::showPreviewPicture()
{
    m_picSeirikenPrev->setImage(m_preview.image());
}

void ControlPanel::showCompanies()
{
    const QSignalBlocker block(m_Combo1);
    m_Combo1->clear();
    m_Combo1->addItems(m_preview.companies());
    m_Combo1->setCurrentIndex(m_preview.company());
}

void ControlPanel::sendEntryPanelBack(int index)
{
    if (index < 0 || index > 1)
        return;
    m_Frame1[static_cast<size_t>(index)]->lower();
}

// ---- the panel's own dialogs

void ControlPanel::openOptions()
{
    emit dialogOpen(true);
    setEnabled(false);
    if (m_openOptions)
        m_openOptions();
    setEnabled(true);
    emit dialogOpen(false);
    // New stop-name settings take effect at once; a cleared display stays
    // blank until it is released.
    m_trip.redrawStopName();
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

void ControlPanel::showVersion()
{
    const QString text = versionText(appinfo::modelName(), appinfo::versionMajor(), appinfo::versionMinor(),
                                     appinfo::versionRevision(), Clock::instance().now().date().year());
    emit dialogOpen(true);
    showMessageDialog(this, 1, text);
    emit dialogOpen(false);
}

void ControlPanel::adjustVoice()
{
    Voice *voice = m_tape.voice();
    if (!voice)
        return;
    VoiceDialog dialog(*voice, this, QStringLiteral("音声の調節"));
    if (modal::exec(dialog) == QDialog::Accepted)
        dialog.apply();
    else
        dialog.revert();
}

void ControlPanel::copyPreview()
{
    QClipboard *clipboard = QApplication::clipboard();
    if (!clipboard)
        return;
    clipboard->clear();
    clipboard->setImage(m_preview.image());
}

// ---- place and quit

void ControlPanel::moveToPlace(qint32 left, qint32 top)
{
    // A place where no part of the panel would be on any screen (a monitor
    // since unplugged, a damaged file) would leave it out of reach: the panel
    // then stays where it is.
    const QPoint saved(twips::toPixels(left), twips::toPixels(top));
    const QRect wanted(saved, frameGeometry().size());
    bool onScreen = QGuiApplication::screens().isEmpty();
    for (const QScreen *screen : QGuiApplication::screens())
        onScreen = onScreen || screen->geometry().intersects(wanted);
    if (onScreen)
        move(saved);
}

void ControlPanel::storePlace()
{
    m_settings.setPanelPlace({twips::fromPixels(pos().x()), twips::fromPixels(pos().y())});
}

void ControlPanel::closeEvent(QCloseEvent *event)
{
    bool cancel = false;
    askToQuit(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void ControlPanel::askToQuit(bool &cancel)
{
    const int answer = modal::messageBox(this, QStringLiteral("Kestrovaを終了しますか？"), modal::Buttons::YesNo,
                                         modal::Icon::Question, QStringLiteral("Kestrovaの終了確認"), true);
    if (answer != modal::Yes) {
        cancel = true;
        return;
    }
    if (m_quitSequence)
        m_quitSequence();
}
