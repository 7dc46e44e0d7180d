#include "gui/options/OptionsDialog.h"

#include "core/platform/Color.h"
#include "core/platform/FaceTable.h"
#include "core/platform/Twips.h"
#include "core/settings/Settings.h"
#include "core/ticket/TicketPreview.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/dialogs/Pickers.h"
#include "gui/options/ColorButton.h"
#include "gui/options/ControlTable.h"
#include "gui/platform/Modal.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

namespace {

constexpr int kClientWidth = 9570;  // twips
constexpr int kClientHeight = 5610; // twips

} // namespace

using namespace controltable;

OptionsDialog::OptionsDialog(Settings &settings, TicketPreview &preview, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_settings(settings),
      m_preview(preview)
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

    buildPages();
    buildFoldersPage();
    buildLabelsAndPicturesPage();
    buildDigitsPage();
    buildStopNamePage();
    buildSoundsPage();
    buildTicketPreviewPage();
    buildAlternationPage();
    groupOptionButtons();
    buildFieldTable();

    fillLists();
    showPage(0);
    connect(&m_preview, &TicketPreview::descriptionChanged, this, &OptionsDialog::showPluginDescription);
    showPluginDescription();
    showOptions(m_settings.options());
}

void OptionsDialog::buildPages()
{
    // All seven pages lie at the same place; the one in front is shown.
    using enum Kind;
    const Control rows[] = {
        {Frame, "Frame1(0)", u"運賃データと放送用データ", inTwips(1455, 75, 8000, 5000), nullptr, &m_pages[0]},
        {PageButton, "Option1(0)", u"運賃データと　放送用データ", inTwips(90, 45, 1250, 833), nullptr,
         &m_pageButtons[0]},
        {Frame, "Frame1(1)", u"パネルと整理券番号表示", inTwips(1455, 75, 8000, 5000), nullptr, &m_pages[1]},
        {PageButton, "Option1(1)", u"パネルと整理券番号表示", inTwips(90, 900, 1250, 833), nullptr, &m_pageButtons[1]},
        {Frame, "Frame1(2)", u"デジタル部品と情報用数字", inTwips(1455, 75, 8000, 5000), nullptr, &m_pages[2]},
        {PageButton, "Option1(2)", u"デジタル部品と情報用数字", inTwips(90, 1740, 1250, 833), nullptr,
         &m_pageButtons[2]},
        {Frame, "Frame1(3)", u"停名の設定", inTwips(1455, 75, 8000, 5000), nullptr, &m_pages[3]},
        {PageButton, "Option1(3)", u"停名の設定", inTwips(90, 2580, 1250, 833), nullptr, &m_pageButtons[3]},
        {Frame, "Frame1(4)", u"サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）",
         inTwips(1455, 75, 8000, 5000), nullptr, &m_pages[4]},
        {PageButton, "Option1(4)", u"サウンド", inTwips(90, 3420, 1250, 833), nullptr, &m_pageButtons[4]},
        {Frame, "Frame1(5)", u"整理券プレビュー", inTwips(1455, 75, 8000, 5000), nullptr, &m_pages[5]},
        {PageButton, "Option1(5)", u"　　整理券　　　プレビュー", inTwips(90, 4260, 1250, 833), nullptr,
         &m_pageButtons[5]},
        // Below the six, in the room the column has left.
        {Frame, "alternationPage", u"運賃の交互表示（小児運賃・IC運賃）", inTwips(1455, 75, 8000, 5000), nullptr,
         &m_pages[6]},
        {PageButton, "alternationPageButton", u"交互表示", inTwips(90, 5145, 1250, 375), nullptr, &m_pageButtons[6]},
        {Button, "Command4", u"OK", inTwips(7995, 5145, 1380, 375), nullptr, &m_okButton},
    };
    auto *pages = new QButtonGroup(this);
    pages->setExclusive(true);
    make(this, rows);
    for (int i = 0; i < 7; ++i) {
        pages->addButton(m_pageButtons[i], i);
        connect(m_pageButtons[i], &QPushButton::clicked, this, [this, i] { showPage(i); });
    }
    connect(m_okButton, &QPushButton::clicked, this, &OptionsDialog::acceptOptions);
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::open(QWidget *owner)
{
    m_owner = owner;
    showOptions(m_settings.options());
    modal::exec(*this);
}

void OptionsDialog::showOptions(const Options &options)
{
    SettingsRecord record;
    record.options = toBlock(options);
    for (const OptionField &field : m_fields)
        optionfield::show(field, settingsFieldValue(record, field.number));
    updateDigitPreview();
    showAlternation(options.alternation);
}

Options OptionsDialog::chosenOptions() const
{
    SettingsRecord record;
    for (const OptionField &field : m_fields)
        setSettingsFieldValue(record, field.number, optionfield::shown(field));
    // The fields in file order, as the settings load takes them: an option
    // group none of whose buttons is chosen stays without a choice.
    Options options;
    for (int number = kFirstOptionField; number <= kLastOptionField; ++number)
        applyOptionsBlockField(options, record.options, number);
    options.alternation = chosenAlternation();
    return options;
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
    group({m_panelPictureOptions[0], m_panelPictureOptions[1]});
    group({m_panelPictureOptions[7], m_panelPictureOptions[6]});
    group({m_panelPictureOptions[3], m_panelPictureOptions[2]});
    group({m_panelPictureOptions[4], m_panelPictureOptions[5]});
    group({m_soundRuleOptions[0], m_soundRuleOptions[1]});
    group({m_stepPlaybackOptions[0], m_stepPlaybackOptions[1]});
    group({m_soundRuleOptions[2], m_soundRuleOptions[3]});
    group({m_prePlaybackOptions[0], m_prePlaybackOptions[1]});
    group({m_ticketDateOptions[0], m_ticketDateOptions[1], m_ticketDateOptions[2]});
    group({m_alternationOptions[0], m_alternationOptions[1], m_alternationOptions[2]});
    group({m_childRoundingOptions[0], m_childRoundingOptions[1]});
}

const OptionField *OptionsDialog::optionField(int number) const
{
    for (const OptionField &f : m_fields)
        if (f.number == number)
            return &f;
    return nullptr;
}

void OptionsDialog::fillLists()
{
    for (int i = 0; i < 4; ++i) {
        m_infoDigitLists[i]->clear();
        for (int n = 1; n <= optionlists::kCells; ++n)
            m_infoDigitLists[i]->addItem(QString::number(n));
        m_infoDigitLists[i]->setCurrentIndex(0);
    }
    for (QComboBox *columns : {m_stepSoundColumnList, m_infoDigitLists[4]}) {
        columns->clear();
        for (int n = 1; n <= optionlists::kDataColumns; ++n)
            columns->addItem(QString::number(n));
        columns->setCurrentIndex(0);
    }
    fillTicketLabelStyles();
}

void OptionsDialog::showPage(int index)
{
    if (bringToFront(m_pageButtons, m_pages, index))
        m_frontPage = index;
}

void OptionsDialog::acceptOptions()
{
    m_settings.setOptions(chosenOptions());
    m_settings.applyDisplayOptions();
    accept();
}

void OptionsDialog::reject()
{
    // There is no cancel: "OK" is the way out, and it applies the options.
}

void OptionsDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

void OptionsDialog::showEvent(QShowEvent *event)
{
    // Shown over the control panel, as its dialog, so that it stays out of the task bar.
    if (!parentWidget() && windowHandle()) {
        if (m_owner && m_owner->windowHandle() && m_owner->window() != this)
            windowHandle()->setTransientParent(m_owner->windowHandle());
    }
    QDialog::showEvent(event);
}

QString OptionsDialog::askFolder(const QString &start)
{
    return chooseFolder(this, QStringLiteral("フォルダーを選択してください"), start);
}

void OptionsDialog::pickButtonColor(ColorButton *button)
{
    if (!button)
        return;
    // The colour picker's custom colours are kept in the settings for the whole run.
    static_assert(Settings::kCustomColors == kCustomColorCount);
    qint32 c = button->color();
    if (chooseColor(this, c, m_settings.customColors().data()) != 0)
        button->setColor(c);
}

QString OptionsDialog::pickFile(const QString &title, const QStringList &filterPairs, const QString &initial)
{
    QString filter;
    for (const QString &item : filterPairs)
        filter += item + QChar(0);
    filter += QChar(0);
    return chooseFile(this, 0, filter, initial, title);
}
