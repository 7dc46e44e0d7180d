// The sounds' page: the sounds at route setting and reset, and in two frames
// the sounds at stepping and before an announcement.
#include "gui/options/OptionsDialog.h"

#include "gui/options/ControlTable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace controltable;

namespace {
// A sound's path box and its picker.
constexpr int kBoxH = 285;
// The picker is 45 twips taller than the path box, which is why its rows start a little higher
// than most of the boxes beside them.
constexpr int kPickW = 435;
constexpr int kPickH = 330;
} // namespace

// Builds the sounds page. Two sounds stand directly on it, and the rest are in two frames that
// fill the same area, so that the page buttons decide which one is seen.
void OptionsDialog::buildSoundsPage()
{
    using enum Kind;
    // Sound indexes: 0 is route setting, 1 is reset, 3 to 6 come before an announcement and 7 to
    // 10 belong to stepping; 2 is not used. In both frames the first index, 3 or 7, is the sound
    // that always plays, and the next three are for the values 1, 2 and 3. Frame and page button 0
    // are the announcement's, 1 the stepping's. Rule options 0 and 1 belong to stepping, 2 and 3
    // to the announcement. Stepping starts with playback alongside the fare change, the
    // announcement with playback that finishes first.
    const Control rows[] = {
        {Label, "Label1(0)", u"系統設定時のサウンド：", inTwips(225, 315), nullptr, &m_soundCaptions[0]},
        {TextBox, "txtSelectSound(0)", nullptr, inTwips(2070, 285, 5385, kBoxH), nullptr, &m_soundFileBoxes[0]},
        {Button, "cmdSelectSound(0)", u"...", inTwips(7500, 270, kPickW, kPickH), nullptr, &m_soundFileButtons[0]},
        {Label, "Label1(1)", u"リセット時のサウンド：", inTwips(255, 720), nullptr, &m_soundCaptions[1]},
        {TextBox, "txtSelectSound(1)", nullptr, inTwips(2070, 675, 5385, kBoxH), nullptr, &m_soundFileBoxes[1]},
        {Button, "cmdSelectSound(1)", u"...", inTwips(7500, 660, kPickW, kPickH), nullptr, &m_soundFileButtons[1]},
        {PageButton, "Option5(1)", u"送り・戻し時のサウンド...", inTwips(210, 1080, 2655, 375), nullptr,
         &m_soundFrameButtons[1]},
        {PageButton, "Option5(0)", u"放送前のサウンド...", inTwips(2865, 1080, 2655, 375), nullptr,
         &m_soundFrameButtons[0]},

        // The sounds at data forward and back.
        {Frame, "Frame2(1)", u"送り・戻し時のサウンド", inTwips(180, 1530, 7725, 2925), nullptr, &m_soundFrames[1]},
        {Frame, "Frame8", u"再生方法", inTwips(165, 225, 7380, 660), "Frame2(1)", &m_stepPlaybackFrame},
        {OptionButton, "Option6(0)", u"同期再生(サウンドが完全に再生された後で運賃切り替え)",
         inTwips(180, 210, 3690, 405), "Frame8", &m_stepPlaybackOptions[0]},
        {OptionButton, "Option6(1)", u"非同期再生(サウンドを再生しながら運賃切り替え)", inTwips(4065, 210, 3120, 390),
         "Frame8", &m_stepPlaybackOptions[1], chosen()},
        {OptionButton, "Option2(0)", u"常に右記のサウンドを鳴らす", inTwips(165, 1020, 2520, 210), "Frame2(1)",
         &m_soundRuleOptions[0], chosen()},
        {TextBox, "txtSelectSound(7)", nullptr, inTwips(2625, 945, 4575, kBoxH), "Frame2(1)", &m_soundFileBoxes[7]},
        {Button, "cmdSelectSound(7)", u"...", inTwips(7230, 930, kPickW, kPickH), "Frame2(1)", &m_soundFileButtons[7]},
        {OptionButton, "Option2(1)",
         u"運賃データ(*.hy3)の特定の列のデータから判断して、以下の指定したサウンドを鳴らす"
         u"（指定した列のデータの内容が1～3以外の場合はサウンドは鳴りません）",
         inTwips(165, 1275, 7335, 450), "Frame2(1)", &m_soundRuleOptions[1]},
        // "運賃データの [list] 列目 / のデータが、" on three lines, the list in the first gap.
        {Label, "Label1(2)", u"運賃データの", inTwips(165, 1800, 1320, 975), "Frame2(1)", &m_soundCaptions[2]},
        {List, "Combo1", nullptr, inTwips(240, 2115, 840, 300), "Frame2(1)", &m_stepSoundColumnList},
        {CaptionPart, "Label1(2).caption1", u"列目", inTwips(240 + 840 + 30, 2115, 0, 300), "Frame2(1)", nullptr,
         continuing("Label1(2)")},
        {CaptionPart, "Label1(2).caption2", u"のデータが、", inTwips(165, 2460, 0, 300), "Frame2(1)", nullptr,
         continuing("Label1(2)")},
        {Label, "Label1(3)", u"「1」の場合", inTwips(1605, 1815), "Frame2(1)", &m_soundCaptions[3]},
        {TextBox, "txtSelectSound(8)", nullptr, inTwips(2505, 1770, 4635, kBoxH), "Frame2(1)", &m_soundFileBoxes[8]},
        {Button, "cmdSelectSound(8)", u"...", inTwips(7185, 1755, kPickW, kPickH), "Frame2(1)", &m_soundFileButtons[8]},
        {Label, "Label1(4)", u"「2」の場合", inTwips(1605, 2190), "Frame2(1)", &m_soundCaptions[4]},
        {TextBox, "txtSelectSound(9)", nullptr, inTwips(2505, 2145, 4635, kBoxH), "Frame2(1)", &m_soundFileBoxes[9]},
        {Button, "cmdSelectSound(9)", u"...", inTwips(7185, 2145, kPickW, kPickH), "Frame2(1)", &m_soundFileButtons[9]},
        {Label, "Label1(5)", u"「3」の場合", inTwips(1605, 2550), "Frame2(1)", &m_soundCaptions[5]},
        {TextBox, "txtSelectSound(10)", nullptr, inTwips(2520, 2520, 4635, kBoxH), "Frame2(1)", &m_soundFileBoxes[10]},
        {Button, "cmdSelectSound(10)", u"...", inTwips(7185, 2520, kPickW, kPickH), "Frame2(1)",
         &m_soundFileButtons[10]},

        // The sounds before an announcement.
        {Frame, "Frame2(0)", u"放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。",
         inTwips(180, 1530, 7725, 2925), nullptr, &m_soundFrames[0]},
        {Frame, "Frame9", u"再生方法", inTwips(255, 240, 7290, 720), "Frame2(0)", &m_prePlaybackFrame},
        {OptionButton, "Option7(0)", u"同期再生(サウンドが完全に再生された後で放送開始)", inTwips(195, 225, 3600, 405),
         "Frame9", &m_prePlaybackOptions[0], chosen()},
        {OptionButton, "Option7(1)", u"非同期再生(サウンドを再生しながら放送開始)", inTwips(4005, 225, 3135, 420),
         "Frame9", &m_prePlaybackOptions[1]},
        {OptionButton, "Option2(2)", u"常に右記のサウンドを鳴らす", inTwips(120, 1095, 2520, 210), "Frame2(0)",
         &m_soundRuleOptions[2], chosen()},
        {TextBox, "txtSelectSound(3)", nullptr, inTwips(2580, 1020, 4575, kBoxH), "Frame2(0)", &m_soundFileBoxes[3]},
        {Button, "cmdSelectSound(3)", u"...", inTwips(7185, 1005, kPickW, kPickH), "Frame2(0)", &m_soundFileButtons[3]},
        {OptionButton, "Option2(3)",
         u"放送データ(*.Tp.csv)内のフラグから判断して、以下の指定したサウンドを鳴らす"
         u"（フラグの内容が1～3以外の場合はサウンドは鳴りません）",
         inTwips(120, 1395, 7410, 375), "Frame2(0)", &m_soundRuleOptions[3]},
        {Label, "Label1(9)", u"「1」の場合", inTwips(105, 1905), "Frame2(0)", &m_soundCaptions[9]},
        {TextBox, "txtSelectSound(4)", nullptr, inTwips(1005, 1845, 6135, kBoxH), "Frame2(0)", &m_soundFileBoxes[4]},
        {Button, "cmdSelectSound(4)", u"...", inTwips(7185, 1800, kPickW, kPickH), "Frame2(0)", &m_soundFileButtons[4]},
        {Label, "Label1(10)", u"「2」の場合", inTwips(105, 2235), "Frame2(0)", &m_soundCaptions[10]},
        {TextBox, "txtSelectSound(5)", nullptr, inTwips(1005, 2175, 6135, kBoxH), "Frame2(0)", &m_soundFileBoxes[5]},
        {Button, "cmdSelectSound(5)", u"...", inTwips(7185, 2145, kPickW, kPickH), "Frame2(0)", &m_soundFileButtons[5]},
        {Label, "Label1(11)", u"「3」の場合", inTwips(105, 2565), "Frame2(0)", &m_soundCaptions[11]},
        {TextBox, "txtSelectSound(6)", nullptr, inTwips(1005, 2520, 6135, kBoxH), "Frame2(0)", &m_soundFileBoxes[6]},
        {Button, "cmdSelectSound(6)", u"...", inTwips(7185, 2490, kPickW, kPickH), "Frame2(0)", &m_soundFileButtons[6]},

        {Label, "Label1(7)",
         u"「放送前のサウンド」再生時は、停名のスクロールが停止することがありますので、"
         u"あらかじめご了承ください。",
         inTwips(255, 4500, 6240, 450), nullptr, &m_soundCaptions[7]},
    };
    // The dialog is the group's parent and deletes it. Exclusive means that checking one page
    // button releases the other.
    auto *frames = new QButtonGroup(this);
    frames->setExclusive(true);
    // The group above is still empty at this point, because the buttons it is to hold are made by
    // this call.
    make(m_pages[4], rows);

    // The same index serves as the button's id in the group, as its place in m_soundFrameButtons
    // and as the frame to show, so these have to stay in step.
    for (int i = 0; i < 2; ++i) {
        frames->addButton(m_soundFrameButtons[i], i);
        connect(m_soundFrameButtons[i], &QPushButton::clicked, this, [this, i] { showSoundFrame(i); });
    }
    // The loop follows the size of the array rather than a fixed count, so a further sound needs
    // only its table rows and a larger array. The null test skips the gap at index 2, which no row
    // fills.
    for (int i = 0; i < static_cast<int>(m_soundFileButtons.size()); ++i) {
        if (m_soundFileButtons[i]) // there is no sound 2
            connect(m_soundFileButtons[i], &QPushButton::clicked, this, [this, i] { pickSoundFile(i); });
    }
    // The page opens on the stepping sounds, whose button is also the left one. Until this call
    // nothing has decided which of the two overlapping frames is on top.
    showSoundFrame(1);
}

// Brings one of the two frames to the front and remembers which. The index is stored only when
// bringToFront reports success, so after a refused index m_frontSoundFrame still names the frame
// shown before.
void OptionsDialog::showSoundFrame(int index)
{
    if (bringToFront(m_soundFrameButtons, m_soundFrames, index))
        m_frontSoundFrame = index;
}

// One method serves the pickers of both frames and of the two sounds above them, since the index
// alone leads to the right path box. For an index without a box, such as 2, it returns before a
// dialog opens.
void OptionsDialog::pickSoundFile(int index)
{
    QLineEdit *target = soundFileBox(index);
    if (!target)
        return;
    // Descriptions and patterns alternate, giving three filters: wave, MP3 and MIDI files. Only
    // the path is taken; the sound is not played or checked here.
    const QString p =
        pickFile(QStringLiteral("サウンドの選択"),
                 {QStringLiteral("Waveサウンド(*.wav)"), QStringLiteral("*.wav"), QStringLiteral("MP3サウンド(*.mp3)"),
                  QStringLiteral("*.mp3"), QStringLiteral("MIDIシーケンス(*.mid)"), QStringLiteral("*.mid")});
    // An empty path means that nothing was chosen. It must not reach the box, or cancelling would
    // wipe the sound set earlier.
    if (!p.isEmpty())
        target->setText(p);
}
