#include "gui/panel/ControlPanel.h"

#include "gui/panel/PanelWidgets.h"

#include "app/Windows.h"
#include "core/platform/AppInfo.h"
#include "core/platform/FaceTable.h"
#include "core/platform/Twips.h"
#include "gui/options/OptionsDialog.h"
#include "gui/platform/Modal.h"
#include "gui/platform/TaskBar.h"
#include "gui/sound/AnnouncementTape.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegion>
#include <QScrollBar>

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

} // namespace

int ControlPanel::clientWidthForOuterTwips(int twips)
{
    return twips::toPixels(twips) - kFramePixels;
}

ControlPanel::ControlPanel(QWidget *parent) : QWidget(parent)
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

    createEntryPanels();
    createTripControls();
    createBacklight();
    createScrollFrame();
    createPreviewPane();
    connectControls();

    m_quitSequence = [] { QCoreApplication::exit(0); };
    windows::registerCtl(this, this);
    Form_Load();
}

ControlPanel::~ControlPanel()
{
    // The tape must not drive controls that are gone.
    TapeSetControls(TapeControls{});
    windows::unregister(this);
}

// The digit lists are list widgets of their own kind.
QListWidget *ControlPanel::List2(int index) const
{
    return m_List2.at(index);
}
QListWidget *ControlPanel::List3(int index) const
{
    return m_List3.at(index);
}

// ---- wiring

void ControlPanel::connectControls()
{
    for (int i = 0; i < 2; ++i)
        connect(m_Frame1[i], &PanelFrame::doubleClicked, this, [this, i] { Frame1_DblClick(i); });
    for (int i = 0; i < 2; ++i)
        connect(m_HScroll1[i], &QScrollBar::valueChanged, this, [this, i] { HScroll1_Change(i); });
    // A change of state runs the handler, whether the user or the settings made it.
    connect(m_Check4, &QPushButton::toggled, this, [this] { Check4_Click(); });
    connect(m_Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(m_Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(
        m_picSeirikenPrev, &PictureBox::mouseDown, this,
        [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) { picSeirikenPrev_MouseDown(b, m, x, y); });
    connect(m_MnuHideCopy, &QAction::triggered, this, [this] { MnuHideCopy_Click(); });
    for (int i = 0; i < 3; ++i)
        connect(m_Option4[i], &QPushButton::clicked, this, [this, i] { Option4_Click(i); });
    connectRouteControls();
}

// ---- window handlers

void ControlPanel::Form_Load()
{
    if (QWidget *board = windows::boardWidget())
        board->setWindowTitle(QStringLiteral("Kestrova - 型番:") + appinfo::modelName());
    const QRegion shape = keypadRegion();
    for (QPushButton *key : m_CommandButton1)
        key->setMask(shape);
    handTapeControls();
    TapeInit();
}

void ControlPanel::handTapeControls()
{
    TapeControls controls;
    controls.grpTape = m_grpTape;
    controls.cmdTapeBack = m_cmdTapeBack;
    controls.cmdTapeNext = m_cmdTapeNext;
    controls.cmdTapeStop = m_cmdTapeStop;
    controls.cmdTapeSet = m_cmdTapeSet;
    controls.owner = this;
    TapeSetControls(controls);
    // A tape step reads the options as the options dialog shows them then.
    TapeSetOptionsSource([] {
        TapeOptions o;
        OptionsDialog *options = windows::option();
        if (!options)
            return o;
        for (int i = 0; i < int(o.txtSelectSound.size()); ++i)
            if (const QLineEdit *file = options->txtSelectSound(i)) // there is no box 2
                o.txtSelectSound[i] = file->text();
        o.Option2_2 = options->Option2(2)->isChecked();
        o.Option7_0 = options->Option7(0)->isChecked();
        return o;
    });
}

void ControlPanel::closeEvent(QCloseEvent *event)
{
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void ControlPanel::Form_QueryUnload(bool &cancel)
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
