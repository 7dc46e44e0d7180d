// The control panel's controls: one table gives each its kind, its object
// name, where it lies, its caption and its look; setUpControls gives them
// what a row cannot say (the keys' shape, the bars' ranges, the menu).
#include "gui/panel/ControlPanel.h"
#include "gui/panel/PanelWidgets.h"

#include "core/platform/FaceTable.h"
#include "core/settings/Settings.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QRegion>
#include <QScrollBar>
#include <QStringView>

#include <cmath>
#include <variant>

namespace {

// What a row makes.
enum class Kind {
    Frame,           // a frame without a title, double-clicks reported
    TitledFrame,     // a frame with the caption as its title
    Label,           // a label of the row's size
    FitLabel,        // a label sized to its caption, at the row's left and top
    CentredFitLabel, // a label sized to its caption, centred across its frame, at the row's top
    Box,             // a sunken box, with the caption inside
    Button,          // a push button
    Toggle,          // a push button that stays down until pressed again
    WrappedButton,   // a push button whose caption wraps onto more lines
    CheckBox,
    Digits,    // a list of the digits 0 to 9 that shows one at a time
    ScrollBar, // horizontal
    Picture,   // a picture box that keeps its drawing
    ComboBox,
    Plain, // a bare area, only its ground drawn
};

// Where a control lies: on the window itself or in one of its frames. The
// frame's own row comes first.
enum class In { Window, ListPanel, KeypadPanel, TapeFrame, BacklightFrame, ScrollFrame, PreviewPane };

struct Font
{
    faces::Face face = faces::Face::PGothic;
    int points = 0; // 0: the window's font
    bool bold = false;
};

// A control's colours: an invalid colour leaves the style's.
//
// The caption's colour is that of a label in every state: a label keeps its
// colour on a disabled frame. On a button, a frame's title and a check box it
// is the colour of the enabled control; disabled, the style greys it, and a
// button with a face of its own (the keypad's) dims its caption towards that
// face as far as the style dims a disabled button's.
struct Look
{
    QColor text{};
    QColor ground{}; // filled behind the control
    QColor face{};   // a button's face
    Font font{};
    Qt::Alignment align = {};
};

// The member that keeps the control a row makes.
using Member = std::variant<PanelFrame **, QGroupBox **, QLabel **, QPushButton **, QCheckBox **, DigitList **,
                            QScrollBar **, PictureBox **, QComboBox **, QWidget **>;

struct ControlRow
{
    Kind kind;
    Member member;
    In in;
    const char *name; // the object name
    QStringView caption;
    QRect place; // in the frame; a fit label's size comes from its caption
    Look look;
};

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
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

const Look kOnBlack{.ground = kBlack};
const Look kWhiteText{.text = kWhite};
const Look kDigitList{.font = {faces::Face::Gothic, 13}};
const Look kKeypadDisplay{
    .text = kOrange, .font = {faces::Face::Gothic, 14}, .align = Qt::AlignRight | Qt::AlignVCenter};
const Look kDigitKey{.text = kLightGrey, .face = kKeyFace, .font = {faces::Face::PGothic, 16, true}};
const Look kWordKey{.text = kYellow, .face = kKeyFace, .font = {faces::Face::PGothic, 8}};
const Look kListTitle{.text = kWhite, .font = {faces::Face::PGothic, 14}};
const Look kDash{.text = kOrange, .font = {faces::Face::Gothic, 14}, .align = Qt::AlignHCenter | Qt::AlignVCenter};
const Look kYellowFace{.face = kYellow};
const Look kGreenFace{.face = kGreen};
const Look kTapeFrame{.text = kYellow, .ground = kTapeGrey};
const Look kWhiteOnBlack{.text = kWhite, .ground = kBlack};
const Look kLateNight{.text = kLightYellow, .ground = kNavy};
const Look kValueBox{.text = kLightOrange, .ground = kBlack, .align = Qt::AlignRight | Qt::AlignVCenter};

// Sets a colour for the active and inactive states; a disabled control keeps
// the style's greyed colour.
void setEnabledColor(QWidget *w, QPalette::ColorRole role, const QColor &color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Active, role, color);
    pal.setColor(QPalette::Inactive, role, color);
    w->setPalette(pal);
}

// The caption of a disabled button on a face of its own: as near the face,
// in proportion, as the style draws a disabled button's caption to its face
// (the style's grey was for its own light face, and on a dark face it hardly
// differs from an enabled light caption).
QColor disabledCaption(const QColor &face, const QColor &text)
{
    const QPalette style = QApplication::palette();
    const auto lightness = [](const QColor &c) { return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF(); };
    const double enabled = lightness(style.color(QPalette::Active, QPalette::ButtonText)) -
                           lightness(style.color(QPalette::Active, QPalette::Button));
    const double disabled = lightness(style.color(QPalette::Disabled, QPalette::ButtonText)) -
                            lightness(style.color(QPalette::Disabled, QPalette::Button));
    const double share = std::abs(enabled) > 0.01 ? qBound(0.0, disabled / enabled, 1.0) : 0.5;
    const auto mix = [share](int from, int to) { return static_cast<int>(std::lround(from + share * (to - from))); };
    return {mix(face.red(), text.red()), mix(face.green(), text.green()), mix(face.blue(), text.blue())};
}

// Sets a colour for every state.
void setColor(QWidget *w, QPalette::ColorRole role, const QColor &color)
{
    QPalette pal = w->palette();
    pal.setColor(role, color);
    w->setPalette(pal);
}

QWidget *makeControl(Kind kind, const QString &caption, QWidget *parent)
{
    switch (kind) {
    case Kind::Frame:
        return new PanelFrame(QString(), parent);
    case Kind::TitledFrame:
        return new QGroupBox(caption, parent);
    case Kind::Label:
    case Kind::FitLabel:
    case Kind::CentredFitLabel:
        return new QLabel(caption, parent);
    case Kind::Box: {
        auto *box = new QLabel(caption, parent);
        box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        box->setLineWidth(1);
        return box;
    }
    case Kind::Button:
    case Kind::Toggle: {
        auto *button = new QPushButton(caption, parent);
        button->setCheckable(kind == Kind::Toggle);
        return button;
    }
    case Kind::WrappedButton:
        return new WrapButton(caption, parent);
    case Kind::CheckBox:
        return new QCheckBox(caption, parent);
    case Kind::Digits: {
        auto *list = new DigitList(parent);
        for (int d = 0; d <= 9; ++d)
            list->addItem(QString::number(d));
        return list;
    }
    case Kind::ScrollBar:
        return new QScrollBar(Qt::Horizontal, parent);
    case Kind::Picture:
        return new PictureBox(parent);
    case Kind::ComboBox:
        return new QComboBox(parent);
    case Kind::Plain:
        break;
    }
    return new QWidget(parent);
}

void applyLook(QWidget *w, Kind kind, const Look &look)
{
    if (look.font.points > 0)
        w->setFont(faces::font(look.font.face, look.font.points, look.font.bold));
    if (look.ground.isValid()) {
        setColor(w, w->backgroundRole(), look.ground);
        w->setAutoFillBackground(true);
    }
    if (look.face.isValid())
        setColor(w, QPalette::Button, look.face);
    if (look.text.isValid()) {
        switch (kind) {
        case Kind::Button:
        case Kind::Toggle:
        case Kind::WrappedButton:
            setEnabledColor(w, QPalette::ButtonText, look.text);
            if (look.face.isValid()) {
                QPalette pal = w->palette();
                pal.setColor(QPalette::Disabled, QPalette::ButtonText, disabledCaption(look.face, look.text));
                w->setPalette(pal);
            }
            break;
        case Kind::TitledFrame:
            setEnabledColor(w, QPalette::WindowText, look.text);
            setEnabledColor(w, QPalette::Text, look.text);
            break;
        case Kind::CheckBox:
            setEnabledColor(w, QPalette::WindowText, look.text);
            break;
        default:
            setColor(w, QPalette::WindowText, look.text);
            break;
        }
    }
    if (look.align)
        if (auto *label = qobject_cast<QLabel *>(w))
            label->setAlignment(look.align);
}

void place(QWidget *w, Kind kind, const QRect &place)
{
    switch (kind) {
    case Kind::FitLabel:
        w->adjustSize();
        w->move(place.topLeft());
        return;
    case Kind::CentredFitLabel:
        w->adjustSize();
        w->move((w->parentWidget()->width() - w->width()) / 2, place.top());
        return;
    default:
        w->setGeometry(place);
        return;
    }
}

// The keypad keys' shape in a 30 × 26 key: the rectangle from (2, 2) to
// (28, 25), right and bottom edges excluded, so that the button's own border
// is cut away, with each corner cut by a 2 × 2 ellipse, which takes the
// corner pixel.
QRegion keypadKeyShape()
{
    const QRect r(2, 2, 26, 23);
    QRegion region(r);
    region -= QRegion(r.left(), r.top(), 1, 1);
    region -= QRegion(r.right(), r.top(), 1, 1);
    region -= QRegion(r.left(), r.bottom(), 1, 1);
    region -= QRegion(r.right(), r.bottom(), 1, 1);
    return region;
}

void setUpScrollBar(QScrollBar *bar, int minimum, int maximum, int singleStep, int pageStep)
{
    bar->setRange(minimum, maximum);
    bar->setLayoutDirection(Qt::RightToLeft); // the smallest value at the right end
    bar->setSingleStep(singleStep);
    bar->setPageStep(pageStep);
}

} // namespace

void ControlPanel::createControls()
{
    makeControls(Part::Rest);
}

void ControlPanel::makeControls(Part part)
{
    using enum Kind;
    using enum In;
    // The rows in the order the controls are made, which is the order they
    // lie on each other (a later one in front) and the order of the Tab key.
    // The list panel comes before the keypad panel, so that the keypad panel
    // lies in front at the first start, as a hidden entry panel of 0 records.
    const ControlRow rows[] = {
        // kind, member, where it lies, object name, caption, place, look
        {Frame, &m_entryPanels[0], Window, "Frame1(0)", u"", {2, -4, 133, 175}, kOnBlack},
        {Frame, &m_entryPanels[1], Window, "Frame1(1)", u"", {2, -4, 133, 175}, kOnBlack},

        // ---- the list panel
        {CentredFitLabel, &m_listPanelTitle, ListPanel, "Label5", u"系統設定", {0, 14, 0, 0}, kListTitle},
        {FitLabel, &m_routeListCaption, ListPanel, "Label6", u"系　統", {20, 44, 0, 0}, kWhiteText},
        {FitLabel, &m_sectionListCaption, ListPanel, "Label7", u"区間", {90, 44, 0, 0}, kWhiteText},
        {Digits, &m_routeDigitLists[0], ListPanel, "List2(0)", u"", {6, 61, 31, 21}, kDigitList},
        {Digits, &m_routeDigitLists[1], ListPanel, "List2(1)", u"", {19, 61, 31, 21}, kDigitList},
        {Digits, &m_routeDigitLists[2], ListPanel, "List2(2)", u"", {32, 61, 31, 21}, kDigitList},
        {Digits, &m_routeDigitLists[3], ListPanel, "List2(3)", u"", {45, 61, 31, 21}, kDigitList},
        {Digits, &m_routeDigitLists[4], ListPanel, "List2(4)", u"", {58, 61, 31, 21}, kDigitList},
        {Plain, &m_listDash, ListPanel, "Picture1", u"", {71, 55, 11, 31}, kOnBlack},
        {Digits, &m_sectionDigitLists[0], ListPanel, "List3(0)", u"", {82, 61, 15, 21}, kDigitList},
        {Digits, &m_sectionDigitLists[1], ListPanel, "List3(1)", u"", {98, 61, 15, 21}, kDigitList},
        {Digits, &m_sectionDigitLists[2], ListPanel, "List3(2)", u"", {114, 61, 15, 21}, kDigitList},
        {Button, &m_listResetButton, ListPanel, "Command1(0)", u"リセット", {7, 97, 123, 21}, {}},

        // ---- the keypad panel: the displays, then the keys in rows 7 8 9 / 4 5 6 / 1 2 3 / 0 系統 区間
        {Box, &m_keypadDisplayBox, KeypadPanel, "Label9", u"", {17, 11, 103, 22}, kOnBlack},
        {Label, &m_routeDisplay, KeypadPanel, "Label2(0)", u"", {15, 12, 54, 21}, kKeypadDisplay},
        {Label, &m_displayDash, KeypadPanel, "Label2(1)", u"-", {69, 12, 17, 21}, kDash},
        {Label, &m_sectionDisplay, KeypadPanel, "Label2(2)", u"", {86, 12, 31, 18}, kKeypadDisplay},
        {Button, &m_keypadKeys[0], KeypadPanel, "CommandButton1(0)", u"0", {22, 121, 30, 26}, kDigitKey},
        {Button, &m_keypadKeys[1], KeypadPanel, "CommandButton1(1)", u"1", {22, 93, 30, 26}, kDigitKey},
        {Button, &m_keypadKeys[2], KeypadPanel, "CommandButton1(2)", u"2", {54, 93, 30, 26}, kDigitKey},
        {Button, &m_keypadKeys[3], KeypadPanel, "CommandButton1(3)", u"3", {86, 93, 30, 26}, kDigitKey},
        {Button, &m_keypadKeys[4], KeypadPanel, "CommandButton1(4)", u"4", {22, 65, 30, 26}, kDigitKey},
        {Button, &m_keypadKeys[5], KeypadPanel, "CommandButton1(5)", u"5", {54, 65, 30, 26}, kDigitKey},
        {Button, &m_keypadKeys[6], KeypadPanel, "CommandButton1(6)", u"6", {86, 65, 30, 26}, kDigitKey},
        {Button, &m_keypadKeys[7], KeypadPanel, "CommandButton1(7)", u"7", {22, 38, 30, 26}, kDigitKey},
        {Button, &m_keypadKeys[8], KeypadPanel, "CommandButton1(8)", u"8", {54, 38, 30, 26}, kDigitKey},
        {Button, &m_keypadKeys[9], KeypadPanel, "CommandButton1(9)", u"9", {86, 38, 30, 26}, kDigitKey},
        {Button, &m_keypadKeys[10], KeypadPanel, "CommandButton1(10)", u"系統", {54, 121, 30, 26}, kWordKey},
        {Button, &m_keypadKeys[11], KeypadPanel, "CommandButton1(11)", u"区間", {86, 121, 30, 26}, kWordKey},
        {Button, &m_keypadResetButton, KeypadPanel, "Command1(1)", u"リセット", {22, 150, 92, 21}, {}},

        // ---- the trip's controls
        {Toggle, &m_displayClearButton, Window, "Check1", u"表示消去", {142, 5, 85, 25}, {}},
        {WrappedButton, &m_dataBackButton, Window, "Command2(0)", u"データ戻し", {138, 33, 43, 50}, kYellowFace},
        {WrappedButton, &m_dataForwardButton, Window, "Command2(1)", u"データ送り", {182, 33, 46, 50}, kYellowFace},
        // Its title says whether speech can be used: the tape gives it.
        {TitledFrame, &m_tapeFrame, Window, "grpTape", u"", {139, 84, 86, 85}, kTapeFrame},
        {Button, &m_tapeBackButton, TapeFrame, "cmdTapeBack", u"戻し", {4, 16, 39, 46}, kGreenFace},
        {Button, &m_tapeNextButton, TapeFrame, "cmdTapeNext", u"送り", {43, 16, 39, 46}, kGreenFace},
        {Button, &m_tapeStopButton, TapeFrame, "cmdTapeStop", u"■", {4, 62, 39, 20}, {}},
        {Button, &m_tapeAdjustButton, TapeFrame, "cmdTapeSet", u"調整", {43, 62, 39, 20}, {}},

        // ---- the backlight
        {TitledFrame, &m_backlightFrame, Window, "Frame2", u"バックライト", {231, 4, 113, 48}, kWhiteOnBlack},
        {Toggle, &m_backlightButtons[0], BacklightFrame, "Option4(0)", u"OFF", {4, 20, 34, 22}, {.text = kBlack}},
        {Toggle, &m_backlightButtons[1], BacklightFrame, "Option4(1)", u"ON1", {40, 20, 34, 22}, {.text = kRed}},
        {Toggle, &m_backlightButtons[2], BacklightFrame, "Option4(2)", u"ON2", {76, 20, 34, 22}, {.text = kBlue}},

        // ---- the scroll of the stop name, the late-night fare; the value boxes show the settings
        {Frame, &m_scrollFrame, Window, "Frame6", u"", {230, 52, 115, 94}, kOnBlack},
        {FitLabel, &m_scrollSpeedCaption, ScrollFrame, "Label3", u"ｽｸﾛｰﾙ速度", {5, 8, 0, 0}, kWhiteText},
        {FitLabel, &m_scrollRestCaption, ScrollFrame, "Label8", u"ｽｸﾛｰﾙ間隔", {5, 42, 0, 0}, kWhiteText},
        {ScrollBar, &m_scrollSpeedBar, ScrollFrame, "HScroll1(0)", u"", {5, 24, 105, 14}, {}},
        {Box, &m_scrollSpeedBox, ScrollFrame, "Label1(0)", u"", {66, 6, 44, 16}, kValueBox},
        {ScrollBar, &m_scrollRestBar, ScrollFrame, "HScroll1(1)", u"", {5, 58, 105, 14}, {}},
        {Box, &m_scrollRestBox, ScrollFrame, "Label1(1)", u"", {66, 40, 44, 16}, kValueBox},
        {CheckBox, &m_lateNightBox, ScrollFrame, "Check2", u"深夜料金", {5, 75, 105, 16}, kLateNight},

        // ---- the buttons, and the preview pane beyond the closed window's width
        {Button, &m_optionsButton, Window, "Command4", u"設定...", {230, 150, 56, 20}, {}},
        {Button, &m_versionButton, Window, "Command8", u"ﾊﾞｰｼﾞｮﾝ", {286, 150, 58, 20}, {}},
        {Toggle, &m_previewToggle, Window, "Check4", u">>", {329, 3, 22, 20}, {}},
        {FitLabel, &m_previewCaption, PreviewPane, "Label4", u"整理券プレビュー", {358, 9, 0, 0}, kWhiteText},
        {Picture, &m_ticketPreview, PreviewPane, "picSeirikenPrev", u"", {361, 26, 220, 93}, {}},
        {ComboBox, &m_companyList, PreviewPane, "Combo1", u"", {362, 144, 200, 20}, {}},
    };

    const auto frame = [this](In in) -> QWidget * {
        switch (in) {
        case In::ListPanel:
            return m_entryPanels[0];
        case In::KeypadPanel:
            return m_entryPanels[1];
        case In::TapeFrame:
            return m_tapeFrame;
        case In::BacklightFrame:
            return m_backlightFrame;
        case In::ScrollFrame:
            return m_scrollFrame;
        case In::Window:
        case In::PreviewPane:
            break;
        }
        return this;
    };
    const auto partOf = [](In in) {
        return in == ListPanel ? Part::ListPanel : in == PreviewPane ? Part::PreviewPane : Part::Rest;
    };
    // The list panel's and the preview pane's controls are made apart (see
    // makeListPanel() and makePreviewPane()), each part in the rows' order.
    for (const ControlRow &row : rows) {
        if (partOf(row.in) != part)
            continue;
        QWidget *w = makeControl(row.kind, row.caption.toString(), frame(row.in));
        w->setObjectName(QLatin1String(row.name));
        if (qobject_cast<QPushButton *>(w))
            w->setFocusPolicy(Qt::TabFocus);
        applyLook(w, row.kind, row.look);
        place(w, row.kind, row.place);
        std::visit(
            [w](auto member) {
                using Control = std::remove_pointer_t<std::remove_pointer_t<decltype(member)>>;
                *member = qobject_cast<Control *>(w);
                Q_ASSERT(*member);
            },
            row.member);
        // A control made in a frame already shown stays hidden until shown itself.
        if (part != Part::Rest && frame(row.in)->isVisible())
            w->show();
    }
    // Made last, the preview pane's controls are where the Tab key meets them
    // had they been made with the rest: at the end.
    if (part != Part::ListPanel)
        return;
    // Made later than the rest, the list panel's controls are put back where
    // the Tab key would meet them had they been made with the rest: right
    // after the keypad panel's frame (which takes no focus itself, so it
    // takes tab focus only while the chain is mended).
    QWidget *previous = m_entryPanels[1];
    const Qt::FocusPolicy framePolicy = previous->focusPolicy();
    previous->setFocusPolicy(Qt::TabFocus);
    for (const ControlRow &row : rows) {
        if (row.in != ListPanel)
            continue;
        QWidget *w = std::visit([](auto member) -> QWidget * { return *member; }, row.member);
        if (!(w->focusPolicy() & Qt::TabFocus))
            continue;
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    m_entryPanels[1]->setFocusPolicy(framePolicy);
}

void ControlPanel::setUpControls()
{
    const QRegion shape = keypadKeyShape();
    for (QPushButton *key : m_keypadKeys)
        key->setMask(shape);

    m_backlightGroup = new QButtonGroup(this);
    m_backlightGroup->setExclusive(true);
    for (int i = 0; i < kBacklightStates; ++i)
        m_backlightGroup->addButton(m_backlightButtons[static_cast<size_t>(i)], i);

    // Speed: 2000 at the left end to 1 at the right. Every step of the bar is
    // the same ratio faster (about 0.16 %): an arrow moves by 1, the finest
    // step, and a click in the trough by 100, a sixth faster, which the eye sees.
    // Rest: 3000 ms at the left end to 0 at the right, by 100 ms and 500 ms.
    setUpScrollBar(m_scrollSpeedBar, PanelState::kMinScrollSpeed, PanelState::kMaxScrollSpeed, 1, 100);
    setUpScrollBar(m_scrollRestBar, PanelState::kMinScrollRest, PanelState::kMaxScrollRest, 100, 500);
}

void ControlPanel::setUpPreviewPane()
{
    m_previewCaption->setAttribute(Qt::WA_TranslucentBackground);
    // A right click opens the preview's own menu, on the mouse press.
    m_ticketPreview->setContextMenuPolicy(Qt::PreventContextMenu);
    m_previewMenu = new QMenu(this);
    m_previewMenu->setObjectName(QStringLiteral("MnuHide"));
    m_copyPreviewAction = m_previewMenu->addAction(QStringLiteral("コピー(&C)"));
    m_copyPreviewAction->setObjectName(QStringLiteral("MnuHideCopy"));
}
