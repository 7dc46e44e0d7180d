#include "gui/options/OptionsDialog.h"

#include "app/Windows.h"
#include "core/platform/Clock.h"
#include "core/platform/Color.h"
#include "core/platform/FaceTable.h"
#include "core/platform/Twips.h"
#include "core/settings/SettingsRecord.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/dialogs/Pickers.h"
#include "gui/options/ColorButton.h"
#include "gui/options/OptionLayout.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

using namespace optlayout;

namespace {

constexpr int kClientWidth = 9570;  // twips
constexpr int kClientHeight = 5610; // twips
constexpr int kPageButtonTops[6] = {45, 900, 1740, 2580, 3420, 4260};

const char16_t *const kPageButtonCaptions[6] = {
    u"運賃データと　放送用データ", u"パネルと整理券番号表示", u"デジタル部品と情報用数字", u"停名の設定", u"サウンド",
    u"　　整理券　　　プレビュー",
};
const char16_t *const kPageCaptions[6] = {
    u"運賃データと放送用データ",
    u"パネルと整理券番号表示",
    u"デジタル部品と情報用数字",
    u"停名の設定",
    u"サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）",
    u"整理券プレビュー",
};

} // namespace

OptionsDialog::OptionsDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmOption"));
    setWindowTitle(QStringLiteral("オプション"));
    setModal(true);
    setFont(faces::font(faces::Face::PGothic, 9));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colors::toQColor(colors::rgb(192, 192, 192)));
    // Barred captions in dark grey: the usual light grey would vanish on this background.
    const QColor barred = colors::toQColor(colors::rgb(128, 128, 128));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, barred);
    setPalette(pal);
    setAutoFillBackground(true);
    setFixedSize(twips::toPixels(kClientWidth), twips::toPixels(kClientHeight));

    auto *pages = new QButtonGroup(this);
    pages->setExclusive(true);
    for (int i = 0; i < 6; ++i) {
        m_Frame1[i] = frame(this, indexed("Frame1", i), QString::fromUtf16(kPageCaptions[i]), 1455, 75, 8000, 5000);
        m_Option1[i] = pageButton(this, indexed("Option1", i), QString::fromUtf16(kPageButtonCaptions[i]), 90,
                                  kPageButtonTops[i], 1250, 833);
        pages->addButton(m_Option1[i], i);
        connect(m_Option1[i], &QPushButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    m_Command4 = button(this, QStringLiteral("Command4"), QStringLiteral("OK"), 7995, 5145, 1380, 375);
    connect(m_Command4, &QPushButton::clicked, this, &OptionsDialog::Command4_Click);

    buildPage0(m_Frame1[0]);
    buildPage1(m_Frame1[1]);
    buildPage2(m_Frame1[2]);
    buildPage3(m_Frame1[3]);
    buildPage4(m_Frame1[4]);
    buildPage5(m_Frame1[5]);
    groupOptionButtons();
    buildFieldTable();

    windows::registerOption(this, this);
    Form_Load();
    Option1_Click(0);
}

OptionsDialog::~OptionsDialog()
{
    windows::unregister(this);
}

// Each option group gets a button group of its own. Qt's automatic
// exclusivity counts every radio button below the parent, frames inside it
// included, so a group that shares its frame with an inner frame's buttons
// (the sound pages, the panel pictures) would otherwise never let a second
// button be chosen.
void OptionsDialog::groupOptionButtons()
{
    const auto group = [this](std::initializer_list<QRadioButton *> buttons) {
        auto *g = new QButtonGroup(this);
        g->setExclusive(true);
        for (QRadioButton *b : buttons)
            g->addButton(b);
    };
    group({m_Option3[0], m_Option3[1]});
    group({m_Option3[7], m_Option3[6]});
    group({m_Option3[3], m_Option3[2]});
    group({m_Option3[4], m_Option3[5]});
    group({m_Option2[0], m_Option2[1]});
    group({m_Option6[0], m_Option6[1]});
    group({m_Option2[2], m_Option2[3]});
    group({m_Option7[0], m_Option7[1]});
    group({m_Option4[0], m_Option4[1], m_Option4[2]});
}

const OptionField *OptionsDialog::optionField(int number) const
{
    for (const OptionField &f : m_fields)
        if (f.number == number)
            return &f;
    return nullptr;
}

void OptionsDialog::Form_Load()
{
    m_DegitPreview->setDigitSize(0);
    for (int i = 0; i < 4; ++i) {
        m_Combo4[i]->clear();
        for (int n = 1; n <= 50; ++n)
            m_Combo4[i]->addItem(QString::number(n));
        m_Combo4[i]->setCurrentIndex(0);
    }
    for (QComboBox *columns : {m_Combo1, m_Combo4[4]}) {
        columns->clear();
        for (int n = 1; n <= 150; ++n)
            columns->addItem(QString::number(n));
        columns->setCurrentIndex(0);
    }
    AddComboItem();
    m_Label10->setText(Clock::instance().now().date().toString(QStringLiteral("yyyy/MM/dd")));
}

void OptionsDialog::Option1_Click(int index)
{
    if (index < 0 || index >= 6)
        return;
    m_Option1[index]->setChecked(true);
    m_frontPage = index;
    for (int i = 0; i < 6; ++i)
        m_Frame1[i]->setVisible(i == index);
    m_Frame1[index]->raise();
}

void OptionsDialog::Command4_Click()
{
    SetProp();
    accept();
}

void OptionsDialog::reject()
{
    // There is no cancel: the options are live, and "OK" applies them.
}

void OptionsDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

void OptionsDialog::showEvent(QShowEvent *event)
{
    // Shown over the control panel, as its dialog, so that it stays out of the task bar.
    if (!parentWidget() && windowHandle()) {
        if (QWidget *ctl = windows::ctlWidget(); ctl && ctl->windowHandle() && ctl->window() != this)
            windowHandle()->setTransientParent(ctl->windowHandle());
    }
    QDialog::showEvent(event);
}

QString OptionsDialog::GetPathString(const QString &strDefPath)
{
    return chooseFolder(this, QStringLiteral("フォルダーを選択してください"), strDefPath);
}

void OptionsDialog::GetBtnColor(ColorButton *objBtn)
{
    if (!objBtn)
        return;
    // The custom colours of the settings record are live for the whole run.
    static_assert(SettingsRecord::kCustomColors == kCustomColorCount);
    qint32 c = objBtn->color();
    if (chooseColor(this, c, settingsio::settingsRecord().customColors.data()) != 0)
        objBtn->setColor(c);
}

QString OptionsDialog::pickFile(const QString &title, const QStringList &filterPairs, const QString &initial)
{
    QString filter;
    for (const QString &item : filterPairs)
        filter += item + QChar(0);
    filter += QChar(0);
    return chooseFile(this, 0, filter, initial, title);
}
