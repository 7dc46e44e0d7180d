// The options dialog's window, its pages and every control at its place with its caption.
#include "OptionsDialogTest.h"

#include "core/platform/Color.h"
#include "core/platform/FaceTable.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/options/ColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>

namespace {

// Converts twips, of which 1440 make an inch, to pixels at 96 dpi, so 15 twips are one pixel: 1250
// gives 83.33 and so 83, 833 gives 55.53 and so 56.
int px(int tw)
{
    // The divisor is a double to keep the fraction for rounding; an integer division would turn
    // 833 into 55 instead of 56. A tie cannot occur, since no whole number of twips divided by 15
    // ends in one half.
    return qRound(tw / 15.0);
}

// Places in twips within the container; a width or height of 0 is not checked.
struct Place
{
    const char *name;
    // Object name of the direct parent widget. x and y count from that parent's corner, so moving
    // a control into another frame means new coordinates here as well as a new container.
    const char *container;
    int x, y, w, h;
};

// One row per control, walked by EveryControlLiesAtItsPlace. The page frames listed here share one
// rectangle, and so do Frame2(0) and Frame2(1), because they lie on top of each other and take
// turns being visible. Labels with a 0 size, such as Label4(2), are held to their parent and
// position alone.
const Place kPlaces[] = {
    {"Option1(0)", "frmOption", 90, 45, 1250, 833},
    {"Option1(1)", "frmOption", 90, 900, 1250, 833},
    {"Option1(2)", "frmOption", 90, 1740, 1250, 833},
    {"Option1(3)", "frmOption", 90, 2580, 1250, 833},
    {"Option1(4)", "frmOption", 90, 3420, 1250, 833},
    {"Option1(5)", "frmOption", 90, 4260, 1250, 833},
    {"Frame1(0)", "frmOption", 1455, 75, 8000, 5000},
    {"Frame1(3)", "frmOption", 1455, 75, 8000, 5000},
    {"Frame1(5)", "frmOption", 1455, 75, 8000, 5000},
    {"alternationPageButton", "frmOption", 90, 5145, 1250, 375},
    {"alternationPage", "frmOption", 1455, 75, 8000, 5000},
    {"Command4", "frmOption", 7995, 5145, 1380, 375},
    // page 0
    {"Label3(0)", "Frame1(0)", 270, 495, 2850, 300},
    {"Text2(0)", "Frame1(0)", 465, 795, 6645, 315},
    {"Command3(0)", "Frame1(0)", 7140, 780, 735, 360},
    {"Command10(0)", "Frame1(0)", 495, 1200, 4425, 390},
    {"Label3(1)", "Frame1(0)", 285, 1875, 3765, 300},
    {"Text2(1)", "Frame1(0)", 480, 2130, 6645, 315},
    {"Command3(1)", "Frame1(0)", 7155, 2115, 735, 360},
    {"Command10(1)", "Frame1(0)", 525, 2535, 4425, 390},
    // page 1
    {"Check1", "Frame1(1)", 285, 315, 2835, 210},
    {"Frame3", "Frame1(1)", 135, 300, 3495, 3885},
    {"Label15", "Frame3", 105, 300, 3255, 0},
    {"Label4(1)", "Frame3", 150, 990, 3150, 0},
    {"Label4(2)", "Frame3", 255, 1260, 0, 0},
    {"Command5(0)", "Frame3", 165, 1455, 960, 270},
    {"Label4(3)", "Frame3", 1245, 1275, 0, 0},
    {"Command5(1)", "Frame3", 1215, 1455, 960, 270},
    {"Label4(4)", "Frame3", 2310, 1275, 0, 0},
    {"Command5(2)", "Frame3", 2250, 1455, 960, 270},
    {"Label4(5)", "Frame3", 105, 1845, 1965, 0},
    {"Combo2", "Frame3", 135, 2130, 3270, 300},
    {"Check2", "Frame3", 165, 2670, 3210, 210},
    {"Frame4", "Frame1(1)", 3720, 285, 4185, 3900},
    {"Option3(0)", "Frame4", 210, 225, 3420, 195},
    {"Option3(1)", "Frame4", 210, 510, 1560, 195},
    {"Frame6(0)", "Frame4", 150, 840, 3915, 885},
    {"Option3(7)", "Frame6(0)", 225, 225, 0, 0},
    {"Option3(6)", "Frame6(0)", 1635, 225, 0, 0},
    {"txtSelectPanel(0)", "Frame6(0)", 105, 480, 3225, 285},
    {"Command6(0)", "Frame6(0)", 3405, 465, 420, 300},
    {"Frame6(1)", "Frame4", 150, 1815, 3915, 945},
    {"Option3(3)", "Frame6(1)", 240, 270, 0, 0},
    {"Option3(2)", "Frame6(1)", 1650, 270, 0, 0},
    {"txtSelectPanel(1)", "Frame6(1)", 105, 510, 3255, 285},
    {"Command6(1)", "Frame6(1)", 3420, 495, 420, 300},
    {"Frame6(2)", "Frame4", 150, 2880, 3930, 900},
    {"Option3(4)", "Frame6(2)", 255, 240, 0, 0},
    {"Option3(5)", "Frame6(2)", 1650, 225, 0, 0},
    {"txtSelectPanel(2)", "Frame6(2)", 105, 480, 3240, 285},
    {"Command6(2)", "Frame6(2)", 3405, 480, 420, 300},
    {"Label5(1)", "Frame1(1)", 270, 4320, 7470, 0},
    {"Label12", "Frame1(1)", 420, 4305, 5040, 195},
    // page 2
    {"Frame5(0)", "Frame1(2)", 150, 285, 7710, 825},
    {"Label6(0)", "Frame5(0)", 75, 450, 0, 0},
    {"Command8(0)", "Frame5(0)", 705, 390, 975, 285},
    {"Label6(1)", "Frame5(0)", 1740, 465, 0, 0},
    {"Command8(1)", "Frame5(0)", 3270, 375, 975, 285},
    {"Label6(2)", "Frame5(0)", 4335, 465, 0, 0},
    {"Command8(2)", "Frame5(0)", 5700, 405, 975, 285},
    {"Label6(3)", "Frame5(0)", 6780, 165, 0, 0},
    {"DegitPreview", "Frame5(0)", 6795, 390, 780, 300},
    {"Frame5(1)", "Frame1(2)", 150, 1245, 7755, 3060},
    {"Check3(0)", "Frame5(1)", 285, 435, 5100, 285},
    {"Combo4(0)", "Frame5(1)", 2865, 405, 825, 300},
    {"Check3(4)", "Frame5(1)", 5595, 450, 1245, 285},
    {"Check3(1)", "Frame5(1)", 285, 915, 4410, 285},
    {"Combo4(1)", "Frame5(1)", 1695, 900, 825, 300},
    {"Check3(2)", "Frame5(1)", 285, 1380, 4410, 285},
    {"Combo4(2)", "Frame5(1)", 1530, 1380, 825, 300},
    {"Check3(3)", "Frame5(1)", 285, 1890, 5415, 285},
    {"Combo4(4)", "Frame5(1)", 1410, 1875, 825, 300},
    {"Combo4(3)", "Frame5(1)", 3270, 1860, 825, 300},
    {"Label7", "Frame5(1)", 270, 2505, 6825, 0},
    // page 3
    {"Label8(0)", "Frame1(3)", 345, 405, 0, 0},
    {"Command9(0)", "Frame1(3)", 1005, 345, 1275, 300},
    {"Label8(1)", "Frame1(3)", 2460, 390, 0, 0},
    {"Command9(1)", "Frame1(3)", 3135, 330, 1275, 300},
    {"Label9", "Frame1(3)", 375, 1005, 0, 0},
    {"Combo3", "Frame1(3)", 1905, 960, 3765, 300},
    {"Check4", "Frame1(3)", 2025, 1395, 3600, 210},
    // page 4
    {"Label1(0)", "Frame1(4)", 225, 315, 0, 0},
    {"txtSelectSound(0)", "Frame1(4)", 2070, 285, 5385, 285},
    {"cmdSelectSound(0)", "Frame1(4)", 7500, 270, 435, 330},
    {"Label1(1)", "Frame1(4)", 255, 720, 0, 0},
    {"txtSelectSound(1)", "Frame1(4)", 2070, 675, 5385, 285},
    {"cmdSelectSound(1)", "Frame1(4)", 7500, 660, 435, 330},
    {"Option5(1)", "Frame1(4)", 210, 1080, 2655, 375},
    {"Option5(0)", "Frame1(4)", 2865, 1080, 2655, 375},
    {"Frame2(1)", "Frame1(4)", 180, 1530, 7725, 2925},
    {"Frame2(0)", "Frame1(4)", 180, 1530, 7725, 2925},
    {"Label1(7)", "Frame1(4)", 255, 4500, 6240, 0},
    {"Frame8", "Frame2(1)", 165, 225, 7380, 660},
    {"Option6(0)", "Frame8", 180, 210, 3690, 405},
    {"Option6(1)", "Frame8", 4065, 210, 3120, 390},
    {"Option2(0)", "Frame2(1)", 165, 1020, 2520, 210},
    {"txtSelectSound(7)", "Frame2(1)", 2625, 945, 4575, 285},
    {"cmdSelectSound(7)", "Frame2(1)", 7230, 930, 435, 330},
    {"Option2(1)", "Frame2(1)", 165, 1275, 7335, 450},
    {"Label1(2)", "Frame2(1)", 165, 1800, 1320, 975},
    {"Combo1", "Frame2(1)", 240, 2115, 840, 300},
    {"Label1(3)", "Frame2(1)", 1605, 1815, 0, 0},
    {"txtSelectSound(8)", "Frame2(1)", 2505, 1770, 4635, 285},
    {"cmdSelectSound(8)", "Frame2(1)", 7185, 1755, 435, 330},
    {"Label1(4)", "Frame2(1)", 1605, 2190, 0, 0},
    {"txtSelectSound(9)", "Frame2(1)", 2505, 2145, 4635, 285},
    {"cmdSelectSound(9)", "Frame2(1)", 7185, 2145, 435, 330},
    {"Label1(5)", "Frame2(1)", 1605, 2550, 0, 0},
    {"txtSelectSound(10)", "Frame2(1)", 2520, 2520, 4635, 285},
    {"cmdSelectSound(10)", "Frame2(1)", 7185, 2520, 435, 330},
    {"Frame9", "Frame2(0)", 255, 240, 7290, 720},
    {"Option7(0)", "Frame9", 195, 225, 3600, 405},
    {"Option7(1)", "Frame9", 4005, 225, 3135, 420},
    {"Option2(2)", "Frame2(0)", 120, 1095, 2520, 210},
    {"txtSelectSound(3)", "Frame2(0)", 2580, 1020, 4575, 285},
    {"cmdSelectSound(3)", "Frame2(0)", 7185, 1005, 435, 330},
    {"Option2(3)", "Frame2(0)", 120, 1395, 7410, 375},
    {"Label1(9)", "Frame2(0)", 105, 1905, 0, 0},
    {"txtSelectSound(4)", "Frame2(0)", 1005, 1845, 6135, 285},
    {"cmdSelectSound(4)", "Frame2(0)", 7185, 1800, 435, 330},
    {"Label1(10)", "Frame2(0)", 105, 2235, 0, 0},
    {"txtSelectSound(5)", "Frame2(0)", 1005, 2175, 6135, 285},
    {"cmdSelectSound(5)", "Frame2(0)", 7185, 2145, 435, 330},
    {"Label1(11)", "Frame2(0)", 105, 2565, 0, 0},
    {"txtSelectSound(6)", "Frame2(0)", 1005, 2520, 6135, 285},
    {"cmdSelectSound(6)", "Frame2(0)", 7185, 2490, 435, 330},
    // page 5
    {"chkUseSeiriPrev", "Frame1(5)", 330, 225, 3210, 285},
    {"Frame10", "Frame1(5)", 150, 540, 7740, 2640},
    {"Label2", "Frame10", 210, 270, 6345, 0},
    {"txtSeiriPlgDir", "Frame10", 225, 465, 6225, 300},
    {"Command1", "Frame10", 6465, 465, 525, 300},
    {"Command11", "Frame10", 7035, 465, 525, 300},
    {"Label11", "Frame10", 195, 810, 0, 0},
    {"List1", "Frame10", 90, 1020, 4515, 1500},
    {"Label13", "Frame10", 4665, 810, 0, 0},
    {"txtPlginComment", "Frame10", 4665, 1005, 2955, 1515},
    {"Frame7", "Frame1(5)", 150, 3285, 7740, 1635},
    {"Option4(0)", "Frame7", 240, 240, 5850, 240},
    {"Option4(1)", "Frame7", 240, 555, 5655, 240},
    {"Label14", "Frame7", 540, 810, 6945, 0},
    {"Option4(2)", "Frame7", 240, 1275, 1995, 240},
    {"Label10", "Frame7", 2235, 1260, 1335, 285},
    {"Command7", "Frame7", 3630, 1245, 1170, 315},
};

struct Caption
{
    const char *name;
    // UTF-16 text ended by a zero, as QString::fromUtf16 reads it when no length is given. Long
    // captions are written as adjacent literals that the compiler joins, so a space or line break
    // between the pieces does not become part of the text.
    const char16_t *text;
};

// The text must match exactly, including full-width spaces and punctuation. An empty string is a
// real expectation too: Frame3 and Label12 must exist and show nothing at start-up.
const Caption kCaptions[] = {
    {"Option1(0)", u"運賃データと　放送用データ"},
    {"Option1(1)", u"パネルと整理券番号表示"},
    {"Option1(2)", u"デジタル部品と情報用数字"},
    {"Option1(3)", u"停名の設定"},
    {"Option1(4)", u"サウンド"},
    {"Option1(5)", u"　　整理券　　　プレビュー"},
    {"Frame1(0)", u"運賃データと放送用データ"},
    {"Frame1(1)", u"パネルと整理券番号表示"},
    {"Frame1(2)", u"デジタル部品と情報用数字"},
    {"Frame1(3)", u"停名の設定"},
    {"Frame1(4)", u"サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）"},
    {"Frame1(5)", u"整理券プレビュー"},
    {"Command4", u"OK"},
    {"Label3(0)", u"運賃データ(*.hy3)のあるフォルダー："},
    {"Command3(0)", u"..."},
    {"Command10(0)", u"上記運賃データの場所をエクスプローラで開く"},
    {"Label3(1)", u"放送用データ(*****Tp.csv)のあるフォルダー："},
    {"Command10(1)", u"上記放送用データの場所をエクスプローラで開く"},
    {"Check1", u"整理券番号自動表示機能を使用"},
    {"Frame3", u""},
    {"Label15", u"※ユーザーパネルに直接番号をデザインしている場合には上記チェックをOFFにしてください。"},
    {"Label4(1)", u"整理券番号のバックライトカラー(文字色)"},
    {"Label4(2)", u"OFF："},
    {"Label4(3)", u"ON1："},
    {"Label4(4)", u"ON2："},
    {"Label4(5)", u"整理券番号表示設定"},
    {"Check2", u"数字が1桁の番号は頭に0を付け足す"},
    {"Frame4", u"本体パネル"},
    {"Option3(0)", u"内蔵しているパネルを自動で割り当てる"},
    {"Option3(1)", u"個別に設定する"},
    {"Frame6(0)", u"バックライトOFF時の画像："},
    {"Frame6(1)", u"ON1の画像："},
    {"Frame6(2)", u"ON2の画像："},
    {"Option3(7)", u"内蔵"},
    {"Option3(6)", u"ユーザーパネル"},
    {"Option3(3)", u"内蔵"},
    {"Option3(2)", u"ユーザーパネル"},
    {"Option3(4)", u"内蔵"},
    {"Option3(5)", u"ユーザーパネル"},
    {"Command6(1)", u"..."},
    {"Label5(1)",
     u"※ユーザーパネルには、現在の機種に対応の画像をご使用ください。大きいパネルの場合、はみ出た部分（右・下）"
     u"が切り取られます。逆に小さいパネルの場合は左上から表示され、余白部分はグレーになりますのでご注意くだ"
     u"さい。"},
    {"Label12", u""},
    {"Frame5(0)", u"デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）"},
    {"Frame5(1)", u"情報用数字の設定"},
    {"Label6(0)", u"背景色："},
    {"Label6(1)", u"未発光時の文字色："},
    {"Label6(2)", u"発光時の文字色："},
    {"Label6(3)", u"プレビュー"},
    {"Check3(4)", u"0から数える"},
    {"Label7", u"デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックして設定してください。また、これら情報用"
               u"数字は運賃の表示よりも優先されます。"},
    {"Label8(0)", u"背景色："},
    {"Label8(1)", u"文字色："},
    {"Label9", u"フォントオプション："},
    {"Check4", u"太字（表示の不具合はサポート対象外）"},
    {"Label1(0)", u"系統設定時のサウンド："},
    {"Label1(1)", u"リセット時のサウンド："},
    {"Option5(1)", u"送り・戻し時のサウンド..."},
    {"Option5(0)", u"放送前のサウンド..."},
    {"Frame2(1)", u"送り・戻し時のサウンド"},
    {"Frame2(0)", u"放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。"},
    {"Label1(7)",
     u"「放送前のサウンド」再生時は、停名のスクロールが停止することがありますので、あらかじめご了承ください。"},
    {"Frame8", u"再生方法"},
    {"Option6(0)", u"同期再生(サウンドが完全に再生された後で運賃切り替え)"},
    {"Option6(1)", u"非同期再生(サウンドを再生しながら運賃切り替え)"},
    {"Option2(0)", u"常に右記のサウンドを鳴らす"},
    {"Option2(1)",
     u"運賃データ(*.hy3)の特定の列のデータから判断して、以下の指定したサウンドを鳴らす（指定した列のデータ"
     u"の内容が1～3以外の場合はサウンドは鳴りません）"},
    {"Label1(3)", u"「1」の場合"},
    {"Label1(4)", u"「2」の場合"},
    {"Label1(5)", u"「3」の場合"},
    {"Frame9", u"再生方法"},
    {"Option7(0)", u"同期再生(サウンドが完全に再生された後で放送開始)"},
    {"Option7(1)", u"非同期再生(サウンドを再生しながら放送開始)"},
    {"Option2(2)", u"常に右記のサウンドを鳴らす"},
    {"Option2(3)", u"放送データ(*.Tp.csv)内のフラグから判断して、以下の指定したサウンドを鳴らす（フラグの内容が1～3以外"
                   u"の場合はサウンドは鳴りません）"},
    {"Label1(9)", u"「1」の場合"},
    {"Label1(10)", u"「2」の場合"},
    {"Label1(11)", u"「3」の場合"},
    {"cmdSelectSound(10)", u"..."},
    {"chkUseSeiriPrev", u"整理券プレビュー機能を使用する"},
    {"Frame10", u"整理券プラグイン設定"},
    {"Label2", u"整理券プラグイン（整理券プレビューを使用しない場合は、何も入れないでください）："},
    {"Command1", u"..."},
    {"Label11", u"上記プラグインのプロパティ："},
    {"Label13", u"上記プラグインの特記事項："},
    {"Frame7", u"日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）"},
    {"Option4(0)", u"システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）"},
    {"Option4(1)", u"システムの日付を使用（系統設定した時点の日付を保持）"},
    {"Label14",
     u"系統設定した際の日付が保持され、日付が途中で変わっても次回系統設定するまで整理券の日付変更を行いません。"},
    {"Option4(2)", u"右記の日付に固定"},
    {"Command7", u"日付選択..."},
};

// Reads the caption through the widget's base type, because title and text have no common accessor
// in QWidget. QAbstractButton covers push buttons, check boxes and radio buttons in one case.
QString captionOf(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    // A visible marker rather than an empty string, so that a widget of some other kind cannot
    // pass for one whose expected caption is empty, as with Frame3.
    return QStringLiteral("<no caption>");
}

// Collects the item texts in list order, so comparing the result checks the number of items, their
// wording and their order at once. An empty list gives an empty result.
QStringList itemsOf(QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Builds the decimal texts from first to last with both ends included: numbers(1, 50) gives 50
// entries, "1" to "50". If first is greater than last the result is empty.
QStringList numbers(int first, int last)
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << QString::number(i);
    return out;
}

using OptionsDialogLayoutTest = OptionsDialogTest;

} // namespace

// Checks the window as a whole: title, fixed size, missing title bar buttons and background. The
// object name matters beyond this test, since kPlaces uses frmOption as the container of the page
// buttons and page frames.
TEST_F(OptionsDialogLayoutTest, WindowIsAFixedGreyDialogWithoutCloseButton)
{
    EXPECT_EQ(dlg().windowTitle(), QStringLiteral("オプション"));
    EXPECT_EQ(dlg().size(), QSize(638, 374));
    // Equal minimum and maximum sizes are what keep the user from resizing the window; the size
    // check before it would also pass for a resizable dialog.
    EXPECT_EQ(dlg().minimumSize(), dlg().maximumSize());
    const Qt::WindowFlags flags = dlg().windowFlags();
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(dlg().objectName(), QStringLiteral("frmOption"));
    // The dialog's background below the page buttons and left of the OK button.
    const QImage shot = dlg().grab().toImage();
    // The lowest page button starts at y 343 and is 25 high, so it ends above y 371, while the
    // window is 374 high. The point is therefore bare background. Moving the buttons down or
    // changing the window's height means choosing a new point.
    EXPECT_EQ(shot.pixelColor(40, 371), QColor(192, 192, 192));
    // This point lies under the page frames, which end at 5 + 333 = 338, and between the page
    // buttons, which end at x 89, and the OK button, which starts at x 533.
    EXPECT_EQ(shot.pixelColor(300, 360), QColor(192, 192, 192));
}

// Compares against the dialog's own font, which is itself checked first; otherwise all controls
// could agree on a wrong font and still pass.
TEST_F(OptionsDialogLayoutTest, EveryControlIsSetInTheDialogsFont)
{
    EXPECT_EQ(dlg().font(), faces::font(faces::Face::PGothic, 9));
    // findChildren searches the whole tree by default, so controls nested in frames are covered,
    // and so are the inner widgets that Qt creates for lists and text boxes. A font set on one
    // frame would show up here through its children.
    for (QWidget *w : dlg().findChildren<QWidget *>()) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(w->font(), dlg().font());
    }
}

// Looks up each row of kPlaces by object name and compares parent, position and size in whole
// pixels. Position and size are rounded separately, just as the expected values are, with no
// tolerance of a pixel either way.
TEST_F(OptionsDialogLayoutTest, EveryControlLiesAtItsPlace)
{
    for (const Place &p : kPlaces) {
        SCOPED_TRACE(p.name);
        QWidget *w = find(QString::fromLatin1(p.name));
        // An ASSERT ends the test at the first missing control, because the lines below
        // dereference the pointer. The EXPECT checks let the loop go on, so one run reports all
        // misplaced controls up to that point.
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->parentWidget(), nullptr);
        // The parent is checked along with the position because pos() is relative to it: the same
        // numbers in the wrong frame would put the control somewhere else on the screen.
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(p.container));
        EXPECT_EQ(w->pos(), QPoint(px(p.x), px(p.y)));
        if (p.w > 0) {
            EXPECT_EQ(w->width(), px(p.w));
        }
        if (p.h > 0) {
            EXPECT_EQ(w->height(), px(p.h));
        }
    }
}

// Measures how many lines each note needs at its real width and compares that with the label's
// height. These are the notes whose height is 0 in kPlaces, so their height is checked here
// instead.
TEST_F(OptionsDialogLayoutTest, NotesAreTallEnoughForTheirText)
{
    // Wrapped notes may grow below their designed height but never cut a line.
    for (const char *name : {"Label15", "Label5(1)", "Label7", "Label14", "Label1(7)", "Label2"}) {
        SCOPED_TRACE(name);
        auto *l = find<QLabel>(QString::fromLatin1(name));
        ASSERT_NE(l, nullptr);
        // The height of 1000 is just ample room; the width is what forces the wrapping.
        // WrapAnywhere is included because Japanese text has few spaces at which a line could
        // break.
        const QRect needed = l->fontMetrics().boundingRect(QRect(0, 0, l->width(), 1000),
                                                           Qt::TextWordWrap | Qt::TextWrapAnywhere, l->text());
        // Turns the measured height into a line count, at least 1. With a line spacing of 15, for
        // example, a height of 30 gives 2 lines.
        const int lines = qMax(1, qRound(needed.height() / double(l->fontMetrics().lineSpacing())));
        // Each line is counted with the font's pixel size rather than its line spacing, so the gap
        // between lines may be squeezed but the characters may not. This relies on a font sized in
        // pixels, since pixelSize() returns -1 for one sized in points.
        EXPECT_GE(l->height(), lines * l->font().pixelSize()) << lines << " lines";
        // A note that grows must still end inside its container, where the rest would be clipped.
        EXPECT_LE(l->geometry().bottom(), l->parentWidget()->height());
    }
}

// Looks up each row of kCaptions and compares the whole text, so a changed wording in the dialog
// has to be changed in the table too.
TEST_F(OptionsDialogLayoutTest, CaptionsAreTheSystemsOwn)
{
    for (const Caption &c : kCaptions) {
        SCOPED_TRACE(c.name);
        QWidget *w = find(QString::fromLatin1(c.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(captionOf(w), QString::fromUtf16(c.text));
    }
}

// Walks each sentence from left to right and keeps the end of the last piece in one variable, so
// that every next piece must start at or after it. This catches overlaps which the places alone do
// not show, since they depend on the width of the text.
TEST_F(OptionsDialogLayoutTest, SentenceCaptionsReadAroundTheirLists)
{
    // Each information-digit caption reads as a sentence: the check box's text,
    // then the list, then the rest of the sentence beside the list.
    struct Sentence
    {
        const char *check;
        // Object names in reading order, with lists at even positions and caption labels at odd
        // ones.
        QList<const char *> parts; // list, caption part, list, caption part …
        // The first entry is the check box's text and the others belong to the caption labels in
        // order, so there is one entry more than there are labels.
        QList<const char16_t *> words;
    };
    // The last sentence has two lists, and Combo4(4) comes before Combo4(3): the first picks the
    // data column, the second the display position. The index order is not the reading order here.
    const Sentence kSentences[] = {
        {"Check3(0)", {"Combo4(0)", "Check3(0).caption1"}, {u"停留所の順番（区間・個数）を、", u"コマ目に表示する。"}},
        {"Check3(1)", {"Combo4(1)", "Check3(1).caption1"}, {u"整理券番号を、", u"コマ目に表示する。"}},
        {"Check3(2)", {"Combo4(2)", "Check3(2).caption1"}, {u"系統番号を、", u"コマ目に表示する。"}},
        {"Check3(3)",
         {"Combo4(4)", "Check3(3).caption1", "Combo4(3)", "Check3(3).caption2"},
         {u"データの", u"列目の値を、", u"コマ目に表示する。"}},
    };
    // The page must be in front first, because isVisible() is false for a control whose page is
    // hidden, whatever its own state.
    dlg().showPage(2);
    for (const Sentence &s : kSentences) {
        SCOPED_TRACE(s.check);
        auto *box = find<QCheckBox>(QString::fromLatin1(s.check));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromUtf16(s.words[0]));
        // The ink of the box's own text ends before the first list begins.
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        // The check box's rectangle is of no use for this: Check3(0) starts at x 19 and is 340
        // wide, so it runs beneath Combo4(0) at x 191. The style is asked where the text starts
        // after the tick mark instead.
        const int textLeft = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box).left();
        // Adding box->x() turns the position inside the box into one in the frame, which is also
        // the parent of the lists, so both can be compared. The tight rectangle measures the drawn
        // ink and leaves out the blank part of a closing full-width comma.
        const int textEnd = box->x() + textLeft + box->fontMetrics().tightBoundingRect(box->text()).right();
        int left = textEnd;
        for (qsizetype i = 0; i < s.parts.size(); ++i) {
            QWidget *w = find(QString::fromLatin1(s.parts[i]));
            ASSERT_NE(w, nullptr) << s.parts[i];
            EXPECT_GE(w->x(), left) << s.parts[i] << " overlaps what comes before it";
            EXPECT_TRUE(w->isVisible());
            if (auto *l = qobject_cast<QLabel *>(w)) {
                // Labels sit at odd positions, so i / 2 + 1 finds their text: position 1 gives
                // words[1] and position 3 gives words[2], words[0] being the check box's own.
                EXPECT_EQ(l->text(), QString::fromUtf16(s.words[i / 2 + 1]));
                left = w->x() + l->fontMetrics().tightBoundingRect(l->text()).right();
            } else {
                left = w->geometry().right();
            }
            // Even the last piece has to end inside the frame, or the sentence would be cut off at
            // the edge.
            EXPECT_LE(left, w->parentWidget()->width());
        }
    }
    // Clicking the end of a sentence ticks its box.
    auto *tail = find<QLabel>(QStringLiteral("Check3(1).caption1"));
    ASSERT_NE(tail, nullptr);
    // Confirms the box starts unticked, so the tick below can come from nothing but the click.
    EXPECT_FALSE(dlg().infoDigitBox(1)->isChecked());
    // The click goes to the label itself, near its left edge, so the label has to pass it on to
    // its check box; the box's own mouse handling is not reached this way.
    QTest::mouseClick(tail, Qt::LeftButton, {}, QPoint(5, tail->height() / 2));
    EXPECT_TRUE(dlg().infoDigitBox(1)->isChecked());
}

// Checks the fixed contents of the lists and their starting choice, before any of them has been
// used.
TEST_F(OptionsDialogLayoutTest, ListsHoldTheirItemsAtStartUp)
{
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(itemsOf(dlg().infoDigitList(i)), numbers(1, 50));
        EXPECT_EQ(dlg().infoDigitList(i)->currentIndex(), 0);
        EXPECT_FALSE(dlg().infoDigitList(i)->isEditable());
    }
    // These two lists choose a column of the data and not a display position, so they run to 150
    // instead of 50.
    for (QComboBox *c : {dlg().infoDigitList(4), dlg().stepSoundColumnList()}) {
        EXPECT_EQ(itemsOf(c), numbers(1, 150));
        EXPECT_EQ(c->currentIndex(), 0);
    }
    // The order counts as well as the wording. After the first two entries they come in pairs: one
    // special label followed by either 1 to 49 or 2 to 50, which makes 50 labels in both cases.
    const QStringList styles = {
        QStringLiteral("1,2,3... 50 （既定の表示）"), QStringLiteral("0,1,2... 49"),
        QStringLiteral("「なし」、1,2... 49"),        QStringLiteral("「なし」、2,3... 50"),
        QStringLiteral("「無券」、1,2... 49"),        QStringLiteral("「無券」、2,3... 50"),
        QStringLiteral("「券なし」、1,2... 49"),      QStringLiteral("「券なし」、2,3... 50"),
        QStringLiteral("「券無し」、1,2... 49"),      QStringLiteral("「券無し」、2,3... 50"),
        QStringLiteral("(無地)、1,2... 49"),          QStringLiteral("(無地)、2,3... 50"),
    };
    EXPECT_EQ(itemsOf(dlg().ticketLabelStyleList()), styles);
    EXPECT_EQ(dlg().ticketLabelStyleList()->currentIndex(), 0);
    EXPECT_EQ(itemsOf(dlg().fontList()), (QStringList{QStringLiteral("ゴシック体"), QStringLiteral("明朝体"),
                                                      QStringLiteral("漢字はゴシック、それ以外は明朝"),
                                                      QStringLiteral("漢字は明朝、それ以外はゴシック"),
                                                      QStringLiteral("英数字はゴシック、それ以外は明朝")}));
    // The font rule starts with no item chosen.
    EXPECT_EQ(dlg().fontList()->currentIndex(), -1);
    EXPECT_TRUE(dlg().fontList()->currentText().isEmpty());
}

// Ties the preview to the three colour buttons, so a change of a default colour has to reach both.
// The buttons 0, 1 and 2 stand for background, unlit and lit colour in that order.
TEST_F(OptionsDialogLayoutTest, PreviewDigitShows123InTheDesignedColours)
{
    SevenSegmentCell *preview = dlg().digitPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->value().toString(), QStringLiteral("123"));
    EXPECT_FALSE(preview->userSettable());
    EXPECT_EQ(preview->digitSize(), 0);
    EXPECT_EQ(preview->digitCount(), 4);
    // The same 780 by 300 twips as the DegitPreview row in kPlaces: 780 / 15 = 52 and 300 / 15 =
    // 20.
    EXPECT_EQ(preview->size(), QSize(52, 20));
    // Four positions for three digits: the value is set to the right and the spare position on the
    // left stays blank instead of showing a zero.
    EXPECT_EQ(preview->litPositions(),
              (QList<QChar>{QLatin1Char(' '), QLatin1Char('1'), QLatin1Char('2'), QLatin1Char('3')}));
    EXPECT_EQ(preview->backColor(), dlg().digitColorButton(0)->color());
    EXPECT_EQ(preview->unlitColor(), dlg().digitColorButton(1)->color());
    EXPECT_EQ(preview->litColor(), dlg().digitColorButton(2)->color());
}

TEST_F(OptionsDialogLayoutTest, FixedDateIsTheDayOfTheStartUp)
{
    // The expected day is a constant, so the dialog has to see this same day as its start-up day
    // no matter when the test runs.
    EXPECT_EQ(dlg().fixedDateLabel()->text(), QStringLiteral("2026/03/07"));
    // Masked rather than compared, because alignment() also carries the vertical alignment.
    EXPECT_TRUE(dlg().fixedDateLabel()->alignment() & Qt::AlignRight);
    EXPECT_NE(dlg().fixedDateLabel()->frameShape(), QFrame::NoFrame);
}

TEST_F(OptionsDialogLayoutTest, PluginCommentBoxIsReadOnlyAndGrey)
{
    EXPECT_TRUE(dlg().pluginCommentBox()->isReadOnly());
    // Base is the palette role that fills the inside of a text box; the Window role would not
    // change the area behind the text.
    EXPECT_EQ(dlg().pluginCommentBox()->palette().color(QPalette::Base), QColor(192, 192, 192));
}

// Reads the colour actually painted by grabbing each button and taking the pixel at its centre,
// away from the border. Page 1 also compares the stored value, so a button that stores one colour
// and paints another is noticed.
TEST_F(OptionsDialogLayoutTest, ColourButtonsShowTheirDesignedColours)
{
    struct Designed
    {
        ColorButton *button;
        QColor colour;
    };
    dlg().showPage(1);
    // Ticked before the buttons are read, so that they are grabbed with the number display
    // switched on.
    dlg().ticketLabelsBox()->setChecked(true);
    const Designed page1[] = {{dlg().ticketLabelColorButton(0), QColor(255, 255, 255)},
                              {dlg().ticketLabelColorButton(1), QColor(192, 255, 192)},
                              {dlg().ticketLabelColorButton(2), QColor(255, 192, 128)}};
    for (const Designed &d : page1) {
        SCOPED_TRACE(d.button->objectName().toStdString());
        // The button's value is in the program's own colour form, so the expected QColor is
        // converted before comparing; the pixel below is compared as a QColor directly.
        EXPECT_EQ(d.button->color(), colors::fromQColor(d.colour));
        EXPECT_EQ(d.button->grab().toImage().pixelColor(d.button->rect().center()), d.colour);
    }
    dlg().showPage(2);
    const Designed page2[] = {{dlg().digitColorButton(0), QColor(128, 128, 128)},
                              {dlg().digitColorButton(1), QColor(150, 150, 150)},
                              {dlg().digitColorButton(2), QColor(248, 210, 114)}};
    for (const Designed &d : page2) {
        SCOPED_TRACE(d.button->objectName().toStdString());
        EXPECT_EQ(d.button->grab().toImage().pixelColor(d.button->rect().center()), d.colour);
    }
    dlg().showPage(3);
    EXPECT_EQ(dlg().stopNameColorButton(0)->grab().toImage().pixelColor(dlg().stopNameColorButton(0)->rect().center()),
              QColor(128, 128, 128));
    EXPECT_EQ(dlg().stopNameColorButton(1)->grab().toImage().pixelColor(dlg().stopNameColorButton(1)->rect().center()),
              QColor(255, 255, 0));
}

// Goes through all seven pages by clicking their buttons and checks after each click that one page
// is visible and one button is down. Two texts are entered first and read at the end, to show that
// changing pages neither rebuilds nor resets them.
TEST_F(OptionsDialogLayoutTest, EveryPageIsReachableAndKeepsTheOthersValues)
{
    // Page 0 is in front at first.
    EXPECT_EQ(dlg().frontPage(), 0);
    EXPECT_TRUE(dlg().page(0)->isVisible());
    EXPECT_TRUE(dlg().pageButton(0)->isChecked());

    dlg().folderBox(0)->setText(QStringLiteral("/srv/fares"));
    dlg().soundFileBox(7)->setText(QStringLiteral("/srv/step.wav"));
    // Each page comes up once, in mixed order with jumps both ways, and page 0 last because it is
    // already in front at the start. That way every click is a real change of page.
    for (int page : {3, 1, 6, 5, 2, 4, 0}) {
        SCOPED_TRACE(page);
        QTest::mouseClick(dlg().pageButton(page), Qt::LeftButton);
        EXPECT_EQ(dlg().frontPage(), page);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(dlg().page(i)->isVisible(), i == page) << "frame " << i;
            EXPECT_EQ(dlg().pageButton(i)->isChecked(), i == page) << "button " << i;
        }
        // The page in front is what a click in its area reaches.
        const QPoint inside = dlg().page(page)->geometry().center();
        EXPECT_EQ(dlg().childAt(inside)->window(), &dlg());
        QWidget *hit = dlg().childAt(inside);
        // childAt returns the innermost control at the point, such as a text box, so the loop
        // climbs until it holds a direct child of the dialog. As the pages share one rectangle,
        // this shows which of them is really on top.
        while (hit && hit->parentWidget() != &dlg())
            hit = hit->parentWidget();
        EXPECT_EQ(hit, dlg().page(page));
    }
    EXPECT_EQ(dlg().folderBox(0)->text(), QStringLiteral("/srv/fares"));
    EXPECT_EQ(dlg().soundFileBox(7)->text(), QStringLiteral("/srv/step.wav"));
}

// The two frames occupy the same place, so exactly one may be visible. The page is opened first,
// since neither frame counts as visible while its page is hidden.
TEST_F(OptionsDialogLayoutTest, SoundPageSwitchesBetweenItsTwoFrames)
{
    QTest::mouseClick(dlg().pageButton(4), Qt::LeftButton);
    EXPECT_TRUE(dlg().soundFrameButton(1)->isChecked());
    EXPECT_TRUE(dlg().soundFrame(1)->isVisible());
    EXPECT_FALSE(dlg().soundFrame(0)->isVisible());
    QTest::mouseClick(dlg().soundFrameButton(0), Qt::LeftButton);
    EXPECT_TRUE(dlg().soundFrameButton(0)->isChecked());
    EXPECT_FALSE(dlg().soundFrameButton(1)->isChecked());
    EXPECT_TRUE(dlg().soundFrame(0)->isVisible());
    EXPECT_FALSE(dlg().soundFrame(1)->isVisible());
    // Switching back is tested as well, because the first state came from start-up and not from a
    // click on this button.
    QTest::mouseClick(dlg().soundFrameButton(1), Qt::LeftButton);
    EXPECT_TRUE(dlg().soundFrame(1)->isVisible());
    EXPECT_EQ(dlg().frontSoundFrame(), 1);
}

// Radio buttons exclude each other within their group, so a control moved to another parent or
// group would clear a choice it has nothing to do with. Each click here is followed by checks on
// groups that must not react.
TEST_F(OptionsDialogLayoutTest, OptionGroupsAreSeparate)
{
    dlg().showPage(4);
    // Choosing in one group leaves the neighbouring group's choice alone.
    QTest::mouseClick(dlg().soundRuleOption(1), Qt::LeftButton);
    EXPECT_TRUE(dlg().soundRuleOption(1)->isChecked());
    // Not clicked so far, so this also fixes the start-up choice; the same goes for options 2 and
    // 0 in the last two checks on this page.
    EXPECT_TRUE(dlg().stepPlaybackOption(1)->isChecked());
    QTest::mouseClick(dlg().stepPlaybackOption(0), Qt::LeftButton);
    EXPECT_TRUE(dlg().stepPlaybackOption(0)->isChecked());
    EXPECT_TRUE(dlg().soundRuleOption(1)->isChecked());
    EXPECT_TRUE(dlg().soundRuleOption(2)->isChecked()); // the other frame's group
    EXPECT_TRUE(dlg().prePlaybackOption(0)->isChecked());

    dlg().showPage(1);
    // click() does nothing on a disabled button, so options 6 and 2 must be enabled when their
    // turn comes. Option 1, the choice to set the pictures one by one, is therefore made first.
    dlg().panelPictureOption(1)->click();
    dlg().panelPictureOption(6)->click();
    EXPECT_TRUE(dlg().panelPictureOption(1)->isChecked());
    EXPECT_TRUE(dlg().panelPictureOption(6)->isChecked());
    EXPECT_TRUE(dlg().panelPictureOption(3)->isChecked());
    EXPECT_TRUE(dlg().panelPictureOption(4)->isChecked());
    // Options 2 and 3 form one group: choosing 2 has to clear 3, while 6, chosen earlier in
    // another group, stays.
    dlg().panelPictureOption(2)->click();
    EXPECT_TRUE(dlg().panelPictureOption(6)->isChecked());
    EXPECT_FALSE(dlg().panelPictureOption(3)->isChecked());
}

// Tries the ways in which a QDialog normally closes and expects each to leave it open. The OK
// button comes last, because it hides the dialog and ends the sequence.
TEST_F(OptionsDialogLayoutTest, OkIsTheOnlyWayOut)
{
    // Without this the final check for a hidden dialog could pass on one that was never shown.
    ASSERT_TRUE(dlg().isVisible());
    // QDialog turns Escape into reject(), and its close handling leads there too; all three are
    // tried because each can be handled in a different place.
    QTest::keyClick(&dlg(), Qt::Key_Escape);
    EXPECT_TRUE(dlg().isVisible());
    dlg().close();
    EXPECT_TRUE(dlg().isVisible());
    dlg().reject();
    EXPECT_TRUE(dlg().isVisible());
    // Enter in a path box does not leave either.
    dlg().folderBox(0)->setFocus();
    // A QDialog answers Return by clicking its default button, and push buttons in a dialog can
    // become that default by themselves, so a path box needs this to be prevented.
    QTest::keyClick(dlg().folderBox(0), Qt::Key_Return);
    EXPECT_TRUE(dlg().isVisible());

    QTest::mouseClick(dlg().okButton(), Qt::LeftButton);
    EXPECT_FALSE(dlg().isVisible());
    // Being hidden is not enough: the result tells the caller of the dialog that it was left
    // through OK.
    EXPECT_EQ(dlg().result(), QDialog::Accepted);
}
