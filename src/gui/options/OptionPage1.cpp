// Page 1: the panel pictures and the ticket-number labels.
#include "gui/options/OptionsDialog.h"

#include "core/platform/Color.h"
#include "gui/options/ColorButton.h"
#include "gui/options/OptionLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace optlayout;

namespace {

// The label styles of Combo2: prefix and highest number shown, in index order.
struct LabelStyle
{
    const char16_t *prefix;
    int highest;
};
// The position is the Combo2 index, so reordering rows changes what a chosen index means. Each
// style covers 50 labels: "0,1,2..." runs from 0 to 49, while a blank or worded first label
// followed by 2 ends at 50.
const LabelStyle kLabelStyles[12] = {
    {u"1,2,3...", 50},           {u"0,1,2...", 49},           {u"「なし」、1,2...", 49},   {u"「なし」、2,3...", 50},
    {u"「無券」、1,2...", 49},   {u"「無券」、2,3...", 50},   {u"「券なし」、1,2...", 49}, {u"「券なし」、2,3...", 50},
    {u"「券無し」、1,2...", 49}, {u"「券無し」、2,3...", 50}, {u"(無地)、1,2...", 49},     {u"(無地)、2,3...", 50},
};

// A picture frame of the individual panel setting: OFF, ON1, ON2.
struct PictureFrame
{
    const char16_t *caption;
    int y, w, h;
    // The pairs follow no common order (7 and 6, 3 and 2, 4 and 5), so the numbers must be looked
    // up, not computed. Together with 0 and 1 they fill Option3(0) to Option3(7) once.
    int builtIn, user; // indices of the two Option3 buttons
    int builtInX, builtInY, userX, userY;
    int textW, textY, pickX, pickY;
};
const PictureFrame kPictureFrames[3] = {
    {u"バックライトOFF時の画像：", 840, 3915, 885, 7, 6, 225, 225, 1635, 225, 3225, 480, 3405, 465},
    {u"ON1の画像：", 1815, 3915, 945, 3, 2, 240, 270, 1650, 270, 3255, 510, 3420, 495},
    {u"ON2の画像：", 2880, 3930, 900, 4, 5, 255, 240, 1650, 225, 3240, 480, 3405, 480},
};

} // namespace

// Builds the labels' frame on the left, the panel pictures' frame on the right and the note below
// them. The closing calls to Check1_Click and Option3_Click bring the frames into line with the
// starting state of the buttons. Combo2 stays empty here; AddComboItem fills it.
void OptionsDialog::buildPage1(QGroupBox *page)
{
    // The labels' frame; its title is the check box that enables it.
    m_Frame3 = frame(page, QStringLiteral("Frame3"), QString(), 135, 300, 3495, 3885);
    m_Frame3->setEnabled(false);
    // The box is a child of the page, not of Frame3: a disabled parent disables its children in
    // Qt, and the box could then no longer be ticked to enable the frame.
    m_Check1 =
        check(page, QStringLiteral("Check1"), QStringLiteral("整理券番号自動表示機能を使用"), 285, 315, 2835, 210);
    // The box lies over the top edge of Frame3, so it paints its own background and is raised to
    // keep the frame's border from showing through the caption.
    m_Check1->setAutoFillBackground(true);
    m_Check1->raise();
    connect(m_Check1, &QCheckBox::toggled, this, &OptionsDialog::Check1_Click);

    m_Label15 =
        label(m_Frame3, QStringLiteral("Label15"),
              QStringLiteral("※ユーザーパネルに直接番号をデザインしている場合には上記チェックをOFFにしてください。"),
              105, 300, 3255, 570);
    m_Label4[1] = label(m_Frame3, indexed("Label4", 1), QStringLiteral("整理券番号のバックライトカラー(文字色)"), 150,
                        990, 3150, 255);
    const char16_t *const kStateCaptions[3] = {u"OFF：", u"ON1：", u"ON2："};
    const int kStateLabel[3][2] = {{255, 1260}, {1245, 1275}, {2310, 1275}};
    const int kStateButtonX[3] = {165, 1215, 2250};
    // Designed colours; the panel set-up replaces them at start-up.
    const qint32 kDesigned[3] = {colors::rgb(255, 255, 255), colors::rgb(192, 255, 192), colors::rgb(255, 192, 128)};
    for (int i = 0; i < 3; ++i) {
        // Label4(1) is the heading, so the state labels start at 2: i = 1 pairs Label4(3), "ON1：",
        // with Command5(1).
        m_Label4[i + 2] = label(m_Frame3, indexed("Label4", i + 2), QString::fromUtf16(kStateCaptions[i]),
                                kStateLabel[i][0], kStateLabel[i][1]);
        m_Command5[i] = colour(m_Frame3, indexed("Command5", i), kDesigned[i], kStateButtonX[i], 1455, 960, 270);
        connect(m_Command5[i], &QPushButton::clicked, this, [this, i] { Command5_Click(i); });
    }
    m_Label4[5] = label(m_Frame3, indexed("Label4", 5), QStringLiteral("整理券番号表示設定"), 105, 1845, 1965, 225);
    m_Combo2 = list(m_Frame3, QStringLiteral("Combo2"), 135, 2130, 3270, 300);
    m_Check2 = check(m_Frame3, QStringLiteral("Check2"), QStringLiteral("数字が1桁の番号は頭に0を付け足す"), 165, 2670,
                     3210, 210);

    m_Frame4 = frame(page, QStringLiteral("Frame4"), QStringLiteral("本体パネル"), 3720, 285, 4185, 3900);
    m_Option3[0] = option(m_Frame4, indexed("Option3", 0), QStringLiteral("内蔵しているパネルを自動で割り当てる"), 210,
                          225, 3420, 195);
    m_Option3[1] = option(m_Frame4, indexed("Option3", 1), QStringLiteral("個別に設定する"), 210, 510, 1560, 195);
    m_Option3[0]->setChecked(true);
    for (int i = 0; i < 3; ++i) {
        const PictureFrame &f = kPictureFrames[i];
        m_Frame6[i] = frame(m_Frame4, indexed("Frame6", i), QString::fromUtf16(f.caption), 150, f.y, f.w, f.h);
        m_Option3[f.builtIn] =
            option(m_Frame6[i], indexed("Option3", f.builtIn), QStringLiteral("内蔵"), f.builtInX, f.builtInY);
        m_Option3[f.user] =
            option(m_Frame6[i], indexed("Option3", f.user), QStringLiteral("ユーザーパネル"), f.userX, f.userY);
        // Radio buttons exclude each other within one parent, so a choice in this frame leaves the
        // other frames and Option3(0) and (1) alone.
        m_Option3[f.builtIn]->setChecked(true);
        m_txtSelectPanel[i] = text(m_Frame6[i], indexed("txtSelectPanel", i), 105, f.textY, f.textW, 285);
        m_Command6[i] = button(m_Frame6[i], indexed("Command6", i), QStringLiteral("..."), f.pickX, f.pickY, 420, 300);
        connect(m_Command6[i], &QPushButton::clicked, this, [this, i] { Command6_Click(i); });
    }
    // Connected after the loop above because the pairs fill the array out of order; here all eight
    // exist.
    for (int i = 0; i < 8; ++i)
        connect(m_Option3[i], &QRadioButton::toggled, this, [this, i] { Option3_Click(i); });

    // The yellow strip lies behind the first line of the note.
    m_Label12 = label(page, QStringLiteral("Label12"), QString(), 420, 4305, 5040, 195);
    m_Label12->setAutoFillBackground(true);
    QPalette yellow = m_Label12->palette();
    yellow.setColor(QPalette::Window, colors::toQColor(colors::rgb(255, 255, 0)));
    m_Label12->setPalette(yellow);
    m_Label5[1] =
        label(page, indexed("Label5", 1),
              QStringLiteral("※ユーザーパネルには、現在の機種に対応の画像をご使用ください。大きいパネルの場合、"
                             "はみ出た部分（右・下）が切り取られます。逆に小さいパネルの場合は左上から表示され、"
                             "余白部分はグレーになりますのでご注意ください。"),
              270, 4320, 7470, 525);
    // A see-through label lets the yellow strip, which starts 15 twips (1 pixel) higher, show
    // behind the text.
    m_Label5[1]->setAttribute(Qt::WA_TranslucentBackground);

    // Setting up the buttons ran no handler, so both states are applied by hand.
    Check1_Click();
    Option3_Click(0);
}

void OptionsDialog::AddComboItem()
{
    // Clearing first lets the list be rebuilt without doubled items. The choice then falls back to
    // index 0, so a stored choice has to be set after this call.
    m_Combo2->clear();
    for (int i = 0; i < 12; ++i) {
        QString item =
            QString::fromUtf16(kLabelStyles[i].prefix) + QLatin1Char(' ') + QString::number(kLabelStyles[i].highest);
        if (i == 0)
            item += QStringLiteral(" （既定の表示）");
        m_Combo2->addItem(item);
    }
    m_Combo2->setCurrentIndex(0);
}

void OptionsDialog::Check1_Click()
{
    // The values inside the frame are kept; only their editing is barred.
    m_Frame3->setEnabled(m_Check1->isChecked());
}

void OptionsDialog::Option3_Click(int index)
{
    // toggled fires for the button switched off as well as the one switched on, so the state is
    // read from Option3(0) and not from the index. Option3(1) is its opposite, being the other
    // button of the pair.
    Q_UNUSED(index);
    const bool individual = !m_Option3[0]->isChecked();
    for (QGroupBox *f : m_Frame6) {
        f->setVisible(individual);
        f->setEnabled(individual);
    }
}

void OptionsDialog::Command5_Click(int index)
{
    GetBtnColor(Command5(index));
}

void OptionsDialog::Command6_Click(int index)
{
    QLineEdit *target = txtSelectPanel(index);
    if (!target)
        return;
    // The filter list alternates a description with its pattern, so entries must be added in
    // pairs.
    const QString p =
        pickFile(QStringLiteral("パネル画像の選択"),
                 {QStringLiteral("ビットマップ(*.bmp)"), QStringLiteral("*.bmp"), QStringLiteral("GIF画像(*.gif)"),
                  QStringLiteral("*.gif"), QStringLiteral("JPEG画像(*.jpg)"), QStringLiteral("*.jpg")});
    if (!p.isEmpty())
        target->setText(p);
}
