// The page of the ticket-number labels (shown or not, their colours and
// style) and the panel pictures (built in, or chosen for each backlight state).
#include "gui/options/OptionsDialog.h"

#include "core/platform/Color.h"
#include "core/settings/Options.h"
#include "gui/options/ColorButton.h"
#include "gui/options/ControlTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace controltable;

namespace {

// The label styles: prefix and highest number shown, in index order.
struct LabelStyle
{
    // Points at a UTF-16 literal, which lives as long as the program, so nothing has to be freed.
    const char16_t *prefix;
    int highest;
};
// The position of a row is the list index of its style, so moving rows changes what an index
// means. Each style covers 50 labels: 1 to 50, 0 to 49, one worded or blank label and then 1 to
// 49, or such a label and then 2 to 50. The array takes its length from kTicketLabelStyles, so a
// missing row would compile as a null prefix with 0.
const LabelStyle kLabelStyles[optionlists::kTicketLabelStyles] = {
    {u"1,2,3...", 50},           {u"0,1,2...", 49},           {u"「なし」、1,2...", 49},   {u"「なし」、2,3...", 50},
    {u"「無券」、1,2...", 49},   {u"「無券」、2,3...", 50},   {u"「券なし」、1,2...", 49}, {u"「券なし」、2,3...", 50},
    {u"「券無し」、1,2...", 49}, {u"「券無し」、2,3...", 50}, {u"(無地)、1,2...", 49},     {u"(無地)、2,3...", 50},
};

} // namespace

// Creates both halves of the page, connects them, and then sets the enabled and visible states
// once by hand, as no signal has yet done so. The style list is left empty here;
// fillTicketLabelStyles fills it.
void OptionsDialog::buildLabelsAndPicturesPage()
{
    using enum Kind;
    // Check1 lies over the title of Frame3 but is not its child, so it can still be clicked when
    // the frame is disabled. Among the picture options, 0 and 1 choose between automatic and
    // individual. The pairs for each state are numbered unevenly, built in first: 7 and 6 for OFF,
    // 3 and 2 for ON1, 4 and 5 for ON2. Each pair has a frame of its own, so that choosing in one
    // state leaves the other states alone.
    const Control rows[] = {
        // The labels' frame; its title is the check box that enables it.
        {Frame, "Frame3", nullptr, inTwips(135, 300, 3495, 3885), nullptr, &m_ticketLabelFrame},
        {CheckBox, "Check1", u"整理券番号自動表示機能を使用", inTwips(285, 315, 2835, 210), nullptr, &m_ticketLabelsBox,
         opaque()},
        {Label, "Label15", u"※ユーザーパネルに直接番号をデザインしている場合には上記チェックをOFFにしてください。",
         inTwips(105, 300, 3255, 570), "Frame3", &m_ticketLabelNote},
        {Label, "Label4(1)", u"整理券番号のバックライトカラー(文字色)", inTwips(150, 990, 3150, 255), "Frame3",
         &m_ticketLabelCaptions[1]},
        {Label, "Label4(2)", u"OFF：", inTwips(255, 1260), "Frame3", &m_ticketLabelCaptions[2]},
        {ColorSwatch, "Command5(0)", nullptr, inTwips(165, 1455, 960, 270), "Frame3", &m_ticketLabelColorButtons[0],
         colored(colors::rgb(255, 255, 255))},
        {Label, "Label4(3)", u"ON1：", inTwips(1245, 1275), "Frame3", &m_ticketLabelCaptions[3]},
        {ColorSwatch, "Command5(1)", nullptr, inTwips(1215, 1455, 960, 270), "Frame3", &m_ticketLabelColorButtons[1],
         colored(colors::rgb(192, 255, 192))},
        {Label, "Label4(4)", u"ON2：", inTwips(2310, 1275), "Frame3", &m_ticketLabelCaptions[4]},
        {ColorSwatch, "Command5(2)", nullptr, inTwips(2250, 1455, 960, 270), "Frame3", &m_ticketLabelColorButtons[2],
         colored(colors::rgb(255, 192, 128))},
        {Label, "Label4(5)", u"整理券番号表示設定", inTwips(105, 1845, 1965, 225), "Frame3", &m_ticketLabelCaptions[5]},
        {List, "Combo2", nullptr, inTwips(135, 2130, 3270, 300), "Frame3", &m_ticketLabelStyleList},
        {CheckBox, "Check2", u"数字が1桁の番号は頭に0を付け足す", inTwips(165, 2670, 3210, 210), "Frame3",
         &m_leadingZeroBox},

        // The panel pictures: the built-in ones, or one chosen for each backlight state.
        {Frame, "Frame4", u"本体パネル", inTwips(3720, 285, 4185, 3900), nullptr, &m_panelPictureFrame},
        {OptionButton, "Option3(0)", u"内蔵しているパネルを自動で割り当てる", inTwips(210, 225, 3420, 195), "Frame4",
         &m_panelPictureOptions[0], chosen()},
        {OptionButton, "Option3(1)", u"個別に設定する", inTwips(210, 510, 1560, 195), "Frame4",
         &m_panelPictureOptions[1]},
        {Frame, "Frame6(0)", u"バックライトOFF時の画像：", inTwips(150, 840, 3915, 885), "Frame4",
         &m_pictureStateFrames[0]},
        {OptionButton, "Option3(7)", u"内蔵", inTwips(225, 225), "Frame6(0)", &m_panelPictureOptions[7], chosen()},
        {OptionButton, "Option3(6)", u"ユーザーパネル", inTwips(1635, 225), "Frame6(0)", &m_panelPictureOptions[6]},
        {TextBox, "txtSelectPanel(0)", nullptr, inTwips(105, 480, 3225, 285), "Frame6(0)", &m_pictureFileBoxes[0]},
        {Button, "Command6(0)", u"...", inTwips(3405, 465, 420, 300), "Frame6(0)", &m_pictureFileButtons[0]},
        {Frame, "Frame6(1)", u"ON1の画像：", inTwips(150, 1815, 3915, 945), "Frame4", &m_pictureStateFrames[1]},
        {OptionButton, "Option3(3)", u"内蔵", inTwips(240, 270), "Frame6(1)", &m_panelPictureOptions[3], chosen()},
        {OptionButton, "Option3(2)", u"ユーザーパネル", inTwips(1650, 270), "Frame6(1)", &m_panelPictureOptions[2]},
        {TextBox, "txtSelectPanel(1)", nullptr, inTwips(105, 510, 3255, 285), "Frame6(1)", &m_pictureFileBoxes[1]},
        {Button, "Command6(1)", u"...", inTwips(3420, 495, 420, 300), "Frame6(1)", &m_pictureFileButtons[1]},
        {Frame, "Frame6(2)", u"ON2の画像：", inTwips(150, 2880, 3930, 900), "Frame4", &m_pictureStateFrames[2]},
        {OptionButton, "Option3(4)", u"内蔵", inTwips(255, 240), "Frame6(2)", &m_panelPictureOptions[4], chosen()},
        {OptionButton, "Option3(5)", u"ユーザーパネル", inTwips(1650, 225), "Frame6(2)", &m_panelPictureOptions[5]},
        {TextBox, "txtSelectPanel(2)", nullptr, inTwips(105, 480, 3240, 285), "Frame6(2)", &m_pictureFileBoxes[2]},
        {Button, "Command6(2)", u"...", inTwips(3405, 480, 420, 300), "Frame6(2)", &m_pictureFileButtons[2]},

        // The yellow strip lies behind the first line of the note.
        {Label, "Label12", nullptr, inTwips(420, 4305, 5040, 195), nullptr, &m_pictureNoteHighlight,
         onStrip(colors::rgb(255, 255, 0))},
        {Label, "Label5(1)",
         u"※ユーザーパネルには、現在の機種に対応の画像をご使用ください。大きいパネルの場合、"
         u"はみ出た部分（右・下）が切り取られます。逆に小さいパネルの場合は左上から表示され、"
         u"余白部分はグレーになりますのでご注意ください。",
         inTwips(270, 4320, 7470, 525), nullptr, &m_pictureNotes[1], seeThrough()},
    };
    // The connections and updates below need the pointers this call fills in.
    make(m_pages[1], rows);

    // The toggled signal also comes when code sets the tick, so the frame follows a loaded setting
    // as well as a click.
    connect(m_ticketLabelsBox, &QCheckBox::toggled, this, &OptionsDialog::updateTicketLabelFrame);
    // Colour buttons and picture pickers share one loop because both come in threes, in the order
    // OFF, ON1, ON2.
    for (int i = 0; i < 3; ++i) {
        connect(m_ticketLabelColorButtons[i], &QPushButton::clicked, this, [this, i] { pickTicketLabelColor(i); });
        connect(m_pictureFileButtons[i], &QPushButton::clicked, this, [this, i] { pickPictureFile(i); });
    }
    // A change of choice toggles two options, one off and one on, so the slot may run twice. It
    // reads only the present state of option 0, and a repeated run does no harm. The options for
    // the separate states are connected too, though they do not alter the result.
    for (QRadioButton *option : m_panelPictureOptions)
        connect(option, &QRadioButton::toggled, this, &OptionsDialog::updatePictureFrames);

    // The label box starts without a tick and the automatic choice is set, so the page opens with
    // the label frame disabled and the picture frames hidden.
    updateTicketLabelFrame();
    updatePictureFrames();
}

// Fills the style list from kLabelStyles. It empties the list first, so it can be called again
// without doubling the items, and it ends on item 0, so a stored style has to be selected after
// this call, not before.
void OptionsDialog::fillTicketLabelStyles()
{
    m_ticketLabelStyleList->clear();
    for (int i = 0; i < optionlists::kTicketLabelStyles; ++i) {
        // Index 2, for example, gives the prefix 「なし」、1,2... then a space and 49.
        QString item =
            QString::fromUtf16(kLabelStyles[i].prefix) + QLatin1Char(' ') + QString::number(kLabelStyles[i].highest);
        // Only the first style carries the remark that it is the default.
        if (i == 0)
            item += QStringLiteral(" （既定の表示）");
        m_ticketLabelStyleList->addItem(item);
    }
    // Clearing the list dropped any earlier selection, so the default style is chosen explicitly.
    m_ticketLabelStyleList->setCurrentIndex(0);
}

// Disabling a group box disables its children too, so one call covers the colour buttons, the
// style list and the leading-zero box.
void OptionsDialog::updateTicketLabelFrame()
{
    // The values inside the frame are kept; only their editing is barred.
    m_ticketLabelFrame->setEnabled(m_ticketLabelsBox->isChecked());
}

// Shows or hides the three state frames together. With neither option 0 nor option 1 chosen, the
// test of option 0 gives false, individual becomes true and the frames are shown.
void OptionsDialog::updatePictureFrames()
{
    // Only the automatic choice hides the frames: a settings file may choose neither.
    const bool individual = !m_panelPictureOptions[0]->isChecked();
    // The choice between built-in and user picture inside a frame plays no part here: the path box
    // and its picker stay usable even while the built-in picture is chosen.
    for (QGroupBox *f : m_pictureStateFrames) {
        f->setVisible(individual);
        f->setEnabled(individual);
    }
}

// Changes only the button's own colour; this page has no preview to refresh, unlike the digits
// page.
void OptionsDialog::pickTicketLabelColor(int index)
{
    pickButtonColor(ticketLabelColorButton(index));
}

// Puts a chosen picture's path in the box for one backlight state. It does not switch that state
// to the user picture; the option buttons are left as they are.
void OptionsDialog::pickPictureFile(int index)
{
    QLineEdit *target = pictureFileBox(index);
    if (!target)
        return;
    // The strings go in pairs, a description and then its pattern, so these six make three
    // filters. An addition must keep the pairs whole.
    const QString p =
        pickFile(QStringLiteral("パネル画像の選択"),
                 {QStringLiteral("ビットマップ(*.bmp)"), QStringLiteral("*.bmp"), QStringLiteral("GIF画像(*.gif)"),
                  QStringLiteral("*.gif"), QStringLiteral("JPEG画像(*.jpg)"), QStringLiteral("*.jpg")});
    // With no file chosen the path already in the box is kept.
    if (!p.isEmpty())
        target->setText(p);
}
