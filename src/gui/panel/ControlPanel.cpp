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
#include "gui/panel/PanelKeys.h"
#include "gui/panel/PanelWidgets.h"
#include "gui/platform/Modal.h"
#include "gui/platform/TaskBar.h"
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
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// The entry panels, as the settings name the one sent to the back.
constexpr int kKeypadPanel = 1;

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
    taskbar::keepOutOfTaskBar(this);
    setFont(faces::font(faces::Face::PGothic, 9));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setFixedSize(clientWidthForOuterTwips(kClosedWidthTwips), kClientHeight);

    createControls();
    setUpControls();
    connectCommands();
    followState();

    m_quitSequence = [] { QCoreApplication::exit(0); };
}

ControlPanel::~ControlPanel() = default;

// The digit lists are list widgets of their own kind.
QListWidget *ControlPanel::routeDigitList(int index) const
{
    return listPanel().m_routeDigitLists.at(index);
}
QListWidget *ControlPanel::sectionDigitList(int index) const
{
    return listPanel().m_sectionDigitLists.at(index);
}

const ControlPanel &ControlPanel::listPanel() const
{
    // Made on demand: the controls exist from then on, as if made with the rest.
    if (!m_listPanelMade)
        const_cast<ControlPanel *>(this)->makeListPanel();
    return *this;
}

void ControlPanel::makeListPanel()
{
    if (m_listPanelMade)
        return;
    m_listPanelMade = true;
    // Eight digit lists, their captions and "リセット": about a third of the
    // panel's making, and two faces of their own, that nothing at the first
    // start shows while the keypad panel covers them.
    makeControls(Part::ListPanel);
    for (DigitList *list : m_routeDigitLists)
        connect(list, &DigitList::chosen, this, [this] { m_trip.chooseRouteListDigit(); });
    for (DigitList *list : m_sectionDigitLists)
        connect(list, &DigitList::chosen, this, [this] { m_trip.chooseSectionListDigit(); });
    connect(m_listResetButton, &QPushButton::clicked, this, &ControlPanel::setRouteFromLists);
}

const ControlPanel &ControlPanel::previewPane() const
{
    if (!m_previewPaneMade)
        const_cast<ControlPanel *>(this)->makePreviewPane();
    return *this;
}

void ControlPanel::makePreviewPane()
{
    if (m_previewPaneMade)
        return;
    m_previewPaneMade = true;
    // Its caption, the ticket's picture and the company list lie beyond the
    // closed panel's width: nothing shows them before ">>" is pressed.
    makeControls(Part::PreviewPane);
    setUpPreviewPane();
    connect(m_ticketPreview, &PictureBox::mouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                if (button == Qt::RightButton)
                    m_previewMenu->popup(m_ticketPreview->mapToGlobal(QPoint(x, y)));
            });
    connect(m_copyPreviewAction, &QAction::triggered, this, &ControlPanel::copyPreview);
    connect(m_companyList, &QComboBox::currentIndexChanged, this, [this](int i) { m_preview.chooseCompany(i); });
    m_ticketPreview->resize(m_preview.size());
    showPreviewPicture();
    showCompanies();
}

int ControlPanel::hiddenEntryPanel() const
{
    return m_settings.panel().hiddenEntryPanel;
}

// ---- commands: every control sends its own

void ControlPanel::connectCommands()
{
    for (int i = 0; i < 12; ++i) {
        connect(m_keypadKeys[i], &QPushButton::clicked, this, [this, i] {
            if (i == kRouteKey)
                m_trip.pressRouteKey();
            else if (i == kSectionKey)
                m_trip.pressSectionKey();
            else
                m_trip.pressDigit(i);
        });
    }
    connect(m_keypadResetButton, &QPushButton::clicked, this, [this] { m_trip.setRouteFromKeypad(); });
    connect(m_dataBackButton, &QPushButton::clicked, this, [this] { m_trip.back(); });
    connect(m_dataForwardButton, &QPushButton::clicked, this, [this] { m_trip.forward(); });
    connect(m_tapeNextButton, &QPushButton::clicked, this, [this] { m_trip.tapeNext(); });
    connect(m_tapeBackButton, &QPushButton::clicked, this, [this] { m_trip.tapeBack(); });
    connect(m_tapeStopButton, &QPushButton::clicked, this, [this] { m_trip.tapeStop(); });
    connect(m_tapeAdjustButton, &QPushButton::clicked, this, &ControlPanel::adjustVoice);
    // A change of state sends the command, whether the user or the trip made it:
    // the trip ignores a state it already has.
    connect(m_displayClearButton, &QPushButton::toggled, this, [this](bool on) {
        if (on != m_trip.displayCleared())
            m_trip.setDisplayCleared(on);
    });
    for (int i = 0; i < kBacklightStates; ++i)
        connect(m_backlightButtons[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [this, i] { m_trip.setBacklight(Backlight(i)); });
    connect(m_scrollSpeedBar, &QScrollBar::valueChanged, this, [this](int v) { m_settings.setScrollSpeed(v); });
    connect(m_scrollRestBar, &QScrollBar::valueChanged, this, [this](int v) { m_settings.setScrollRest(v); });
    connect(m_lateNightBox, &QCheckBox::toggled, this, [this](bool on) { m_trip.setLateNight(on); });
    connect(m_previewToggle, &QPushButton::toggled, this, [this](bool open) {
        showPreviewPane(open, true);
        m_settings.setPreviewOpen(open);
    });
    for (int i = 0; i < 2; ++i)
        connect(m_entryPanels[i], &PanelFrame::doubleClicked, this, [this, i] { m_settings.setHiddenEntryPanel(i); });
    connect(m_optionsButton, &QPushButton::clicked, this, &ControlPanel::openOptions);
    connect(m_versionButton, &QPushButton::clicked, this, &ControlPanel::showVersion);
}

void ControlPanel::setRouteFromLists()
{
    m_trip.setRoute(chosenDigits(m_routeDigitLists), chosenDigits(m_sectionDigitLists));
}

// ---- what the panel shows

void ControlPanel::followState()
{
    connect(&m_trip, &Trip::keypadChanged, this, &ControlPanel::showKeypadDisplays);
    connect(&m_trip, &Trip::refused, this, [this](const QString &message) { modal::messageBox(this, message); });
    connect(&m_trip, &Trip::steppingEnabledChanged, this, &ControlPanel::enableTripControls);
    connect(&m_trip, &Trip::displayClearedChanged, this, &ControlPanel::enableTripControls);
    connect(&m_trip, &Trip::backlightChanged, this, &ControlPanel::showBacklight);
    connect(&m_tape, &AnnouncementTape::stateChanged, this, &ControlPanel::showTapeState);
    connect(&m_settings, &Settings::scrollChanged, this, &ControlPanel::showScrollValues);
    connect(&m_settings, &Settings::lateNightChanged, m_lateNightBox, &QCheckBox::setChecked);
    connect(&m_settings, &Settings::previewOpenChanged, this, [this](bool open) {
        {
            const QSignalBlocker block(m_previewToggle); // shown, not pressed
            m_previewToggle->setChecked(open);
        }
        showPreviewPane(open);
    });
    connect(&m_settings, &Settings::hiddenEntryPanelChanged, this, &ControlPanel::sendEntryPanelBack);
    connect(&m_settings, &Settings::panelPlaceRestored, this,
            [this](WindowPlace place) { moveToPlace(place.left, place.top); });
    connect(&m_preview, &TicketPreview::sizeChanged, this, [this](QSize size) {
        if (!m_previewPaneMade)
            return;
        m_ticketPreview->resize(size);
        showPreviewPicture();
    });
    connect(&m_preview, &TicketPreview::imageChanged, this, &ControlPanel::showPreviewPicture);
    connect(&m_preview, &TicketPreview::companiesChanged, this, &ControlPanel::showCompanies);

    showKeypadDisplays();
    enableTripControls();
    showBacklight(m_trip.backlight());
    showTapeState();
    showScrollValues();
    m_lateNightBox->setChecked(m_settings.panel().lateNight);
    m_previewToggle->setChecked(m_settings.panel().previewOpen);
    showPreviewPane(m_settings.panel().previewOpen);
}

void ControlPanel::showKeypadDisplays()
{
    m_routeDisplay->setText(m_trip.routeDisplay());
    m_sectionDisplay->setText(m_trip.sectionDisplay());
}

// Stepping and the display clear wait for the first route setting; while the
// display is cleared, the entry panels, the step buttons and the scroll frame
// wait for it to be released.
void ControlPanel::enableTripControls()
{
    const bool cleared = m_trip.displayCleared();
    const bool stepping = m_trip.steppingEnabled();
    {
        const QSignalBlocker block(m_displayClearButton);
        m_displayClearButton->setChecked(cleared);
    }
    m_displayClearButton->setEnabled(stepping);
    for (QPushButton *step : {m_dataBackButton, m_dataForwardButton})
        step->setEnabled(stepping && !cleared);
    for (QWidget *w : {static_cast<QWidget *>(m_entryPanels[0]), static_cast<QWidget *>(m_entryPanels[1]),
                       static_cast<QWidget *>(m_scrollFrame)})
        w->setEnabled(!cleared);
}

void ControlPanel::showBacklight(Backlight state)
{
    m_backlightButtons[static_cast<size_t>(state)]->setChecked(true);
}

void ControlPanel::showTapeState()
{
    m_tapeFrame->setTitle(m_tape.title());
    m_tapeFrame->setEnabled(m_tape.frameEnabled());
    for (QPushButton *b : {m_tapeBackButton, m_tapeNextButton, m_tapeStopButton, m_tapeAdjustButton})
        b->setEnabled(m_tape.buttonsEnabled());
}

void ControlPanel::showScrollValues()
{
    const PanelState &panel = m_settings.panel();
    m_scrollSpeedBar->setValue(panel.scrollSpeed);
    m_scrollSpeedBox->setText(QString::number(panel.scrollSpeed));
    m_scrollRestBar->setValue(panel.scrollRest);
    m_scrollRestBox->setText(QString::number(panel.scrollRest));
}

// The window widens to show the preview pane; the toggle's caption and tip
// say what it does next. Widened by the toggle where its right edge would
// leave its screen (the panel starts in the screen's bottom-right corner), it
// grows to the left instead, no further than the screen's left edge;
// narrowed again by the toggle, it gives that back, its right edge staying
// where it is. A settings load keeps the place it restored.
void ControlPanel::showPreviewPane(bool open, bool keepOnScreen)
{
    if (open)
        makePreviewPane();
    const int width = clientWidthForOuterTwips(open ? kOpenWidthTwips : kClosedWidthTwips);
    const int widens = width - this->width();
    int moveLeft = 0;
    if (keepOnScreen && widens > 0 && screen()) {
        const QRect area = screen()->geometry();
        const QRect frame = frameGeometry();
        moveLeft = qBound(0, frame.right() + widens - area.right(), qMax(0, frame.left() - area.left()));
    } else if (keepOnScreen && widens < 0) {
        moveLeft = -m_grownLeftBy;
    }
    if (widens != 0)
        m_grownLeftBy = qMax(0, moveLeft);
    setFixedSize(width, kClientHeight);
    if (moveLeft != 0)
        move(pos() - QPoint(moveLeft, 0));
    m_previewToggle->setText(open ? QStringLiteral("<<") : QStringLiteral(">>"));
    m_previewToggle->setToolTip(open ? QStringLiteral("整理券プレビューを隠します")
                                     : QStringLiteral("整理券プレビューを開きます"));
}

void ControlPanel::showPreviewPicture()
{
    if (m_previewPaneMade)
        m_ticketPreview->setImage(m_preview.image());
}

void ControlPanel::showCompanies()
{
    if (!m_previewPaneMade)
        return;
    const QSignalBlocker block(m_companyList);
    m_companyList->clear();
    m_companyList->addItems(m_preview.companies());
    m_companyList->setCurrentIndex(m_preview.company());
}

void ControlPanel::sendEntryPanelBack(int index)
{
    if (index < 0 || index > 1)
        return;
    if (index == kKeypadPanel)
        makeListPanel(); // the list panel comes to the front
    m_entryPanels[static_cast<size_t>(index)]->lower();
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
    // The keys are listed where a user looks for what the program can do.
    showMessageDialog(this, 1, text + u'\n' + PanelKeys::keyList());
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
