// Page 4: the sounds at route setting, reset, stepping and before announcements.
#include "gui/options/OptionsDialog.h"

#include "gui/options/OptionLayout.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace optlayout;

namespace {
constexpr int kSoundTextH = 285;
constexpr int kPickW = 435;
constexpr int kPickH = 330;
} // namespace

// Builds two sound rows that stay in view and, below them, two frames in the same place, swapped
// by the Option5 buttons. Within a frame one choice plays a fixed sound and the other picks a
// sound by a value of 1 to 3. The sound number given to row ties the path box, its picker and
// cmdSelectSound_Click together. The rows use 0, 1 and 3 to 10; 2 has no row.
void OptionsDialog::buildPage4(QGroupBox *page)
{
    // A sound row: caption, path box and its picker.
    auto row = [this](QWidget *parent, int labelIndex, const QString &caption, int lx, int ly, int sound, int tx,
                      int ty, int tw, int px, int py) {
        // A labelIndex of -1 means that a radio button beside the row serves as its caption.
        if (labelIndex >= 0)
            m_Label1[labelIndex] = label(parent, indexed("Label1", labelIndex), caption, lx, ly);
        m_txtSelectSound[sound] = text(parent, indexed("txtSelectSound", sound), tx, ty, tw, kSoundTextH);
        m_cmdSelectSound[sound] =
            button(parent, indexed("cmdSelectSound", sound), QStringLiteral("..."), px, py, kPickW, kPickH);
        connect(m_cmdSelectSound[sound], &QPushButton::clicked, this, [this, sound] { cmdSelectSound_Click(sound); });
    };

    row(page, 0, QStringLiteral("系統設定時のサウンド："), 225, 315, 0, 2070, 285, 5385, 7500, 270);
    row(page, 1, QStringLiteral("リセット時のサウンド："), 255, 720, 1, 2070, 675, 5385, 7500, 660);

    auto *frames = new QButtonGroup(this);
    frames->setExclusive(true);
    // The index must match that of Frame2, not the place on the page: button 1 stands on the left
    // and brings up Frame2(1).
    m_Option5[1] =
        pageButton(page, indexed("Option5", 1), QStringLiteral("送り・戻し時のサウンド..."), 210, 1080, 2655, 375);
    m_Option5[0] =
        pageButton(page, indexed("Option5", 0), QStringLiteral("放送前のサウンド..."), 2865, 1080, 2655, 375);
    for (int i = 0; i < 2; ++i) {
        frames->addButton(m_Option5[i], i);
        // clicked is sent for the user's click but not for setChecked, so the setChecked in
        // Option5_Click does not call the handler again.
        connect(m_Option5[i], &QPushButton::clicked, this, [this, i] { Option5_Click(i); });
    }

    // Sounds at data forward and back.
    m_Frame2[1] = frame(page, indexed("Frame2", 1), QStringLiteral("送り・戻し時のサウンド"), 180, 1530, 7725, 2925);
    QGroupBox *step = m_Frame2[1];
    // The playing method gets a frame of its own so that its two radio buttons form a group apart
    // from Option2(0) and (1) in the outer frame.
    m_Frame8 = frame(step, QStringLiteral("Frame8"), QStringLiteral("再生方法"), 165, 225, 7380, 660);
    m_Option6[0] = option(m_Frame8, indexed("Option6", 0),
                          QStringLiteral("同期再生(サウンドが完全に再生された後で運賃切り替え)"), 180, 210, 3690, 405);
    m_Option6[1] = option(m_Frame8, indexed("Option6", 1),
                          QStringLiteral("非同期再生(サウンドを再生しながら運賃切り替え)"), 4065, 210, 3120, 390);
    m_Option6[1]->setChecked(true);
    m_Option2[0] =
        option(step, indexed("Option2", 0), QStringLiteral("常に右記のサウンドを鳴らす"), 165, 1020, 2520, 210);
    m_Option2[0]->setChecked(true);
    row(step, -1, QString(), 0, 0, 7, 2625, 945, 4575, 7230, 930);
    m_Option2[1] =
        option(step, indexed("Option2", 1),
               QStringLiteral("運賃データ(*.hy3)の特定の列のデータから判断して、以下の指定したサウンドを鳴らす"
                              "（指定した列のデータの内容が1～3以外の場合はサウンドは鳴りません）"),
               165, 1275, 7335, 450);
    // "運賃データの [list] 列目 / のデータが、" on three lines, the list in the first gap.
    m_Label1[2] = label(step, indexed("Label1", 2), QStringLiteral("運賃データの"), 165, 1800, 1320, 975);
    m_Combo1 = list(step, QStringLiteral("Combo1"), 240, 2115, 840, 300);
    captionPart(step, m_Label1[2], 1, QStringLiteral("列目"), 240 + 840 + 30, 2115, 300);
    captionPart(step, m_Label1[2], 2, QStringLiteral("のデータが、"), 165, 2460, 300);
    // Labels 3 to 5 go with sounds 8 to 10, so the value 2 belongs to sound 9.
    row(step, 3, QStringLiteral("「1」の場合"), 1605, 1815, 8, 2505, 1770, 4635, 7185, 1755);
    row(step, 4, QStringLiteral("「2」の場合"), 1605, 2190, 9, 2505, 2145, 4635, 7185, 2145);
    row(step, 5, QStringLiteral("「3」の場合"), 1605, 2550, 10, 2520, 2520, 4635, 7185, 2520);

    // Sounds before an announcement.
    m_Frame2[0] =
        frame(page, indexed("Frame2", 0),
              QStringLiteral("放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。"),
              180, 1530, 7725, 2925);
    QGroupBox *tape = m_Frame2[0];
    m_Frame9 = frame(tape, QStringLiteral("Frame9"), QStringLiteral("再生方法"), 255, 240, 7290, 720);
    m_Option7[0] = option(m_Frame9, indexed("Option7", 0),
                          QStringLiteral("同期再生(サウンドが完全に再生された後で放送開始)"), 195, 225, 3600, 405);
    m_Option7[1] = option(m_Frame9, indexed("Option7", 1), QStringLiteral("非同期再生(サウンドを再生しながら放送開始)"),
                          4005, 225, 3135, 420);
    m_Option7[0]->setChecked(true);
    m_Option2[2] =
        option(tape, indexed("Option2", 2), QStringLiteral("常に右記のサウンドを鳴らす"), 120, 1095, 2520, 210);
    // Option2(2) and (3) lie in this frame and Option2(0) and (1) in the other, so the array holds
    // two independent choices.
    m_Option2[2]->setChecked(true);
    row(tape, -1, QString(), 0, 0, 3, 2580, 1020, 4575, 7185, 1005);
    m_Option2[3] = option(tape, indexed("Option2", 3),
                          QStringLiteral("放送データ(*.Tp.csv)内のフラグから判断して、以下の指定したサウンドを鳴らす"
                                         "（フラグの内容が1～3以外の場合はサウンドは鳴りません）"),
                          120, 1395, 7410, 375);
    // Here the labels are 9 to 11 and the sounds 4 to 6, so flag 2 belongs to sound 5.
    row(tape, 9, QStringLiteral("「1」の場合"), 105, 1905, 4, 1005, 1845, 6135, 7185, 1800);
    row(tape, 10, QStringLiteral("「2」の場合"), 105, 2235, 5, 1005, 2175, 6135, 7185, 2145);
    row(tape, 11, QStringLiteral("「3」の場合"), 105, 2565, 6, 1005, 2520, 6135, 7185, 2490);

    // The note is a child of the page and starts at 4500, below the frames' end at 1530 + 2925 =
    // 4455, so it stays in view with either frame.
    m_Label1[7] = label(page, indexed("Label1", 7),
                        QStringLiteral("「放送前のサウンド」再生時は、停名のスクロールが停止することがありますので、"
                                       "あらかじめご了承ください。"),
                        255, 4500, 6240, 450);

    // Both frames exist by now, which Option5_Click needs, as it sets the visibility of both.
    Option5_Click(1);
}

void OptionsDialog::Option5_Click(int index)
{
    // The index is used on arrays of two, so other values are dropped before a state changes.
    if (index < 0 || index >= 2)
        return;
    // A click has already checked the button; this serves calls from code such as the one at the
    // end of buildPage4.
    m_Option5[index]->setChecked(true);
    m_frontSoundFrame = index;
    // The frames share one rectangle, so just one may be visible.
    for (int i = 0; i < 2; ++i)
        m_Frame2[i]->setVisible(i == index);
    m_Frame2[index]->raise();
}

void OptionsDialog::cmdSelectSound_Click(int index)
{
    QLineEdit *target = txtSelectSound(index);
    if (!target)
        return;
    const QString p =
        pickFile(QStringLiteral("サウンドの選択"),
                 {QStringLiteral("Waveサウンド(*.wav)"), QStringLiteral("*.wav"), QStringLiteral("MP3サウンド(*.mp3)"),
                  QStringLiteral("*.mp3"), QStringLiteral("MIDIシーケンス(*.mid)"), QStringLiteral("*.mid")});
    if (!p.isEmpty())
        target->setText(p);
}
