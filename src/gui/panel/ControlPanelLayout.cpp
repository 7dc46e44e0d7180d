// The control panel's controls, at their places in pixels, with their
// colours and fonts.
#include "gui/panel/ControlPanel.h"
#include "gui/panel/PanelWidgets.h"

#include "core/platform/FaceTable.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>

namespace {

QString indexed(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// Sets a colour for the active and inactive states; a disabled control keeps
// the style's greyed colour.
void setEnabledColor(QWidget *w, QPalette::ColorRole role, const QColor &color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Active, role, color);
    pal.setColor(QPalette::Inactive, role, color);
    w->setPalette(pal);
}

// Sets a colour for every state.
void setColor(QWidget *w, QPalette::ColorRole role, const QColor &color)
{
    QPalette pal = w->palette();
    pal.setColor(role, color);
    w->setPalette(pal);
}

void setBackground(QWidget *w, const QColor &color)
{
    setColor(w, w->backgroundRole(), color);
    w->setAutoFillBackground(true);
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QColor &color)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    setColor(label, QPalette::WindowText, color);
    return label;
}

// A label that sizes itself to its text at (x, y), as an auto-sized label does.
QLabel *makeAutoLabel(QWidget *parent, const QString &name, const QString &text, const QColor &color, int x, int y)
{
    QLabel *label = makeLabel(parent, name, text, color);
    label->adjustSize();
    label->move(x, y);
    return label;
}

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &text, const QRect &place)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kOrange(255, 128, 0);
const QColor kLightGrey(224, 224, 224);
const QColor kYellow(255, 255, 0);
const QColor kTapeGrey(150, 150, 150);
const QColor kGreen(0, 192, 0);
const QColor kLightOrange(255, 192, 128);
const QColor kNavy(0, 0, 128);
const QColor kLightYellow(255, 255, 192);
// The keypad's face: dark, so that its light grey digits read.
const QColor kKeyFace(64, 64, 64);

} // namespace

void ControlPanel::createEntryPanels()
{
    // The list panel first, so that the keypad panel lies in front at the
    // first start, which is what HiddenPanel 0 records.
    for (int i = 0; i < 2; ++i) {
        auto *frame = new PanelFrame(QString(), this);
        frame->setObjectName(indexed("Frame1", i));
        frame->setGeometry(2, -4, 133, 175);
        setBackground(frame, kBlack);
        m_Frame1[i] = frame;
    }

    // ---- list panel
    PanelFrame *lists = m_Frame1[0];
    m_Label5 = makeAutoLabel(lists, QStringLiteral("Label5"), QStringLiteral("系統設定"), kWhite, 0, 0);
    m_Label5->setFont(faces::font(faces::Face::PGothic, 14));
    m_Label5->adjustSize();
    m_Label5->move((133 - m_Label5->width()) / 2, 14);
    m_Label6 = makeAutoLabel(lists, QStringLiteral("Label6"), QStringLiteral("系　統"), kWhite, 20, 44);
    m_Label7 = makeAutoLabel(lists, QStringLiteral("Label7"), QStringLiteral("区間"), kWhite, 90, 44);
    const QFont listFont = faces::font(faces::Face::Gothic, 13);
    auto fillDigits = [&listFont](DigitList *list) {
        list->setFont(listFont);
        for (int d = 0; d <= 9; ++d)
            list->addItem(QString::number(d));
    };
    const int routeX[5] = {6, 19, 32, 45, 58};
    for (int i = 0; i < 5; ++i) {
        auto *list = new DigitList(lists);
        list->setObjectName(indexed("List2", i));
        list->setGeometry(routeX[i], 61, 31, 21);
        fillDigits(list);
        m_List2[i] = list;
    }
    m_Picture1 = new QWidget(lists);
    m_Picture1->setObjectName(QStringLiteral("Picture1"));
    m_Picture1->setGeometry(71, 55, 11, 31);
    setBackground(m_Picture1, kBlack);
    const int sectionX[3] = {82, 98, 114};
    for (int i = 0; i < 3; ++i) {
        auto *list = new DigitList(lists);
        list->setObjectName(indexed("List3", i));
        list->setGeometry(sectionX[i], 61, 15, 21);
        fillDigits(list);
        m_List3[i] = list;
    }
    m_Command1[0] = makeButton(lists, indexed("Command1", 0), QStringLiteral("リセット"), QRect(7, 97, 123, 21));

    // ---- keypad panel
    PanelFrame *keypad = m_Frame1[1];
    m_Label9 = new QLabel(keypad);
    m_Label9->setObjectName(QStringLiteral("Label9"));
    m_Label9->setGeometry(17, 11, 103, 22);
    m_Label9->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_Label9->setLineWidth(1);
    setBackground(m_Label9, kBlack);
    const QFont displayFont = faces::font(faces::Face::Gothic, 14);
    const QRect displayPlace[3] = {QRect(15, 12, 54, 21), QRect(69, 12, 17, 21), QRect(86, 12, 31, 18)};
    for (int i = 0; i < 3; ++i) {
        QLabel *label = makeLabel(keypad, indexed("Label2", i), i == 1 ? QStringLiteral("-") : QString(), kOrange);
        label->setGeometry(displayPlace[i]);
        label->setFont(displayFont);
        label->setAlignment((i == 1 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
        m_Label2[i] = label;
    }
    // Rows 7 8 9 / 4 5 6 / 1 2 3 / 0 系統 区間.
    const int keyAt[12][2] = {{0, 3}, {0, 2}, {1, 2}, {2, 2}, {0, 1}, {1, 1},
                              {2, 1}, {0, 0}, {1, 0}, {2, 0}, {1, 3}, {2, 3}};
    const int columnX[3] = {22, 54, 86};
    const int rowY[4] = {38, 65, 93, 121};
    const QFont digitFont = faces::font(faces::Face::PGothic, 16, true);
    const QFont wordFont = faces::font(faces::Face::PGothic, 8);
    for (int i = 0; i < 12; ++i) {
        const QString caption =
            i < 10 ? QString::number(i) : (i == 10 ? QStringLiteral("系統") : QStringLiteral("区間"));
        QPushButton *key = makeButton(keypad, indexed("CommandButton1", i), caption,
                                      QRect(columnX[keyAt[i][0]], rowY[keyAt[i][1]], 30, 26));
        key->setFont(i < 10 ? digitFont : wordFont);
        setColor(key, QPalette::Button, kKeyFace);
        setEnabledColor(key, QPalette::ButtonText, i < 10 ? kLightGrey : kYellow);
        m_CommandButton1[i] = key;
    }
    m_Command1[1] = makeButton(keypad, indexed("Command1", 1), QStringLiteral("リセット"), QRect(22, 150, 92, 21));
}

void ControlPanel::createTripControls()
{
    m_Check1 = makeButton(this, QStringLiteral("Check1"), QStringLiteral("表示消去"), QRect(142, 5, 85, 25));
    m_Check1->setCheckable(true);
    m_Check1->setEnabled(false);

    const QString stepText[2] = {QStringLiteral("データ戻し"), QStringLiteral("データ送り")};
    const QRect stepPlace[2] = {QRect(138, 33, 43, 50), QRect(182, 33, 46, 50)};
    for (int i = 0; i < 2; ++i) {
        auto *button = new WrapButton(stepText[i], this);
        button->setObjectName(indexed("Command2", i));
        button->setGeometry(stepPlace[i]);
        button->setFocusPolicy(Qt::TabFocus);
        setColor(button, QPalette::Button, kYellow);
        button->setEnabled(false);
        m_Command2[i] = button;
    }

    m_grpTape = new QGroupBox(QStringLiteral("音合使用不可"), this);
    m_grpTape->setObjectName(QStringLiteral("grpTape"));
    m_grpTape->setGeometry(139, 84, 86, 85);
    setBackground(m_grpTape, kTapeGrey);
    setEnabledColor(m_grpTape, QPalette::WindowText, kYellow);
    setEnabledColor(m_grpTape, QPalette::Text, kYellow);
    m_grpTape->setEnabled(false);
    auto tapeButton = [this](const char *name, const QString &text, const QRect &place, bool green) {
        QPushButton *button = makeButton(m_grpTape, QLatin1String(name), text, place);
        if (green)
            setColor(button, QPalette::Button, kGreen);
        button->setEnabled(false);
        return button;
    };
    m_cmdTapeBack = tapeButton("cmdTapeBack", QStringLiteral("戻し"), QRect(4, 16, 39, 46), true);
    m_cmdTapeNext = tapeButton("cmdTapeNext", QStringLiteral("送り"), QRect(43, 16, 39, 46), true);
    m_cmdTapeStop = tapeButton("cmdTapeStop", QStringLiteral("■"), QRect(4, 62, 39, 20), false);
    m_cmdTapeSet = tapeButton("cmdTapeSet", QStringLiteral("調整"), QRect(43, 62, 39, 20), false);
}

void ControlPanel::createBacklight()
{
    m_Frame2 = new QGroupBox(QStringLiteral("バックライト"), this);
    m_Frame2->setObjectName(QStringLiteral("Frame2"));
    m_Frame2->setGeometry(231, 4, 113, 48);
    setBackground(m_Frame2, kBlack);
    setEnabledColor(m_Frame2, QPalette::WindowText, kWhite);
    setEnabledColor(m_Frame2, QPalette::Text, kWhite);
    m_backlightGroup = new QButtonGroup(this);
    m_backlightGroup->setExclusive(true);
    const QString caption[3] = {QStringLiteral("OFF"), QStringLiteral("ON1"), QStringLiteral("ON2")};
    const QColor text[3] = {kBlack, QColor(255, 0, 0), QColor(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        QPushButton *button = makeButton(m_Frame2, indexed("Option4", i), caption[i], QRect(4 + 36 * i, 20, 34, 22));
        button->setCheckable(true);
        setEnabledColor(button, QPalette::ButtonText, text[i]);
        m_backlightGroup->addButton(button, i);
        m_Option4[i] = button;
    }
    m_Option4[0]->setChecked(true);
}

void ControlPanel::createScrollFrame()
{
    m_Frame6 = new PanelFrame(QString(), this);
    m_Frame6->setObjectName(QStringLiteral("Frame6"));
    m_Frame6->setGeometry(230, 52, 115, 94);
    setBackground(m_Frame6, kBlack);
    m_Label3 = makeAutoLabel(m_Frame6, QStringLiteral("Label3"), QStringLiteral("ｽｸﾛｰﾙ速度"), kWhite, 5, 8);
    m_Label8 = makeAutoLabel(m_Frame6, QStringLiteral("Label8"), QStringLiteral("ｽｸﾛｰﾙ間隔"), kWhite, 5, 42);
    // Speed: 2000 at the left end to 1 at the right. The useful speeds are the
    // small ones, so an arrow moves by 1 and a click in the trough by 10.
    // Rest: 3000 ms at the left end to 0 at the right, by 100 ms and 500 ms.
    const int maximum[2] = {2000, 3000};
    const int minimum[2] = {1, 0};
    const int single[2] = {1, 100};
    const int page[2] = {10, 500};
    const int barY[2] = {24, 58};
    const int boxY[2] = {6, 40};
    for (int i = 0; i < 2; ++i) {
        auto *bar = new QScrollBar(Qt::Horizontal, m_Frame6);
        bar->setObjectName(indexed("HScroll1", i));
        bar->setGeometry(5, barY[i], 105, 14);
        bar->setRange(minimum[i], maximum[i]);
        bar->setLayoutDirection(Qt::RightToLeft); // the smallest value at the right end
        bar->setSingleStep(single[i]);
        bar->setPageStep(page[i]);
        bar->setValue(minimum[i]);
        m_HScroll1[i] = bar;

        QLabel *box = makeLabel(m_Frame6, indexed("Label1", i), QString::number(minimum[i]), kLightOrange);
        box->setGeometry(66, boxY[i], 44, 16);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        box->setLineWidth(1);
        setBackground(box, kBlack);
        m_Label1[i] = box;
    }
    m_Check2 = new QCheckBox(QStringLiteral("深夜料金"), m_Frame6);
    m_Check2->setObjectName(QStringLiteral("Check2"));
    m_Check2->setGeometry(5, 75, 105, 16);
    setBackground(m_Check2, kNavy);
    setEnabledColor(m_Check2, QPalette::WindowText, kLightYellow);
}

void ControlPanel::createPreviewPane()
{
    m_Command4 = makeButton(this, QStringLiteral("Command4"), QStringLiteral("設定..."), QRect(230, 150, 56, 20));
    m_Command8 = makeButton(this, QStringLiteral("Command8"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), QRect(286, 150, 58, 20));
    m_Check4 = makeButton(this, QStringLiteral("Check4"), QStringLiteral(">>"), QRect(329, 3, 22, 20));
    m_Check4->setCheckable(true);
    m_Check4->setToolTip(QStringLiteral("整理券プレビューを開きます"));

    m_Label4 = makeAutoLabel(this, QStringLiteral("Label4"), QStringLiteral("整理券プレビュー"), kWhite, 358, 9);
    m_Label4->setAttribute(Qt::WA_TranslucentBackground);

    m_picSeirikenPrev = new PictureBox(this);
    m_picSeirikenPrev->setObjectName(QStringLiteral("picSeirikenPrev"));
    m_picSeirikenPrev->setGeometry(361, 26, 220, 93);
    m_picSeirikenPrev->setContextMenuPolicy(Qt::PreventContextMenu);

    m_Combo1 = new QComboBox(this);
    m_Combo1->setObjectName(QStringLiteral("Combo1"));
    m_Combo1->setGeometry(362, 144, 200, 20);

    m_MnuHide = new QMenu(this);
    m_MnuHide->setObjectName(QStringLiteral("MnuHide"));
    m_MnuHideCopy = m_MnuHide->addAction(QStringLiteral("コピー(&C)"));
    m_MnuHideCopy->setObjectName(QStringLiteral("MnuHideCopy"));
}
