// Applying the display options to the board: at OK, at start-up and after a
// load, reaching the labels, every cell, the stop-name display and the backlight.
#include "board/DegitCtl.h"
#include "board/Form1.h"
#include "board/LabelColor.h"
#include "board/SeirikenLabels.h"
#include "board/mdlPanel.h"
#include "chimei/ChimeiCtl_B.h"
#include "companion/Pickers.h"
#include "panel/frmCtl.h"
#include "platform/Clock.h"
#include "platform/Color.h"
#include "platform/Modal.h"
#include "settings/ColorButton.h"
#include "settings/SettingsRecord.h"
#include "settings/frmOption.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The three windows made as the start-up makes them, with the panel set-up's
// start-up values applied.
class SetPropTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Clock::setInstance(&m_clock);
        modal::clearPending();
        modal::clearRecords();
        mdlIniIo::settingsRecord() = SettingsRecord::startup();
        m_board = std::make_unique<Form1>();
        m_options = std::make_unique<frmOption>();
        m_ctl = std::make_unique<frmCtl>();
        mdlPanel::InitDegit();
        mdlPanel::InitPanel();
        m_board->show();
        m_ctl->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        m_ctl.reset();
        m_options.reset();
        m_board.reset();
        EXPECT_EQ(modal::pendingCount(), 0);
        modal::clearPending();
        Clock::setInstance(nullptr);
    }

    Form1 &board() { return *m_board; }
    frmOption &opt() { return *m_options; }
    frmCtl &ctl() { return *m_ctl; }

    // Shows the options and presses OK, as the control panel's "設定..." then the user do.
    void pressOk()
    {
        opt().show();
        QTest::mouseClick(opt().Command4(), Qt::LeftButton);
        ASSERT_FALSE(opt().isVisible());
    }

    void pickColour(ColorButton *button, const QColor &c)
    {
        modal::pushHandler([c](QDialog &d) {
            static_cast<QColorDialog &>(d).setCurrentColor(c);
            return int(QDialog::Accepted);
        });
        button->click();
        ASSERT_EQ(button->color(), vbcolor::fromQColor(c));
    }

    static int count(const QImage &img, qint32 colour)
    {
        const QRgb want = vbcolor::toQRgb(colour);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += (img.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF);
        return n;
    }

    QList<DegitCtl *> allCells()
    {
        QList<DegitCtl *> cells;
        for (int n = 1; n <= 50; ++n)
            cells << board().Degit(n);
        cells << board().TimeDegit(0) << board().TimeDegit(1);
        return cells;
    }

    ManualClock m_clock;
    std::unique_ptr<Form1> m_board;
    std::unique_ptr<frmOption> m_options;
    std::unique_ptr<frmCtl> m_ctl;
};

} // namespace

TEST_F(SetPropTest, UntickingTheLabelsHidesAllFiftyAtOkWithTextsAndColourStillWritten)
{
    opt().SetProp(); // the start-up applies the options once
    for (int n = 1; n <= 50; ++n)
        ASSERT_FALSE(board().lblSeiriNum(n)->isHidden()) << n;

    opt().Check1()->setChecked(false);
    opt().Combo2()->setCurrentIndex(1); // "0,1,2... 49"
    opt().Check2()->setChecked(true);
    opt().Command5(0)->setColor(vbcolor::rgb(10, 200, 30));
    EXPECT_FALSE(board().lblSeiriNum(1)->isHidden()) << "the board follows only at OK";
    pressOk();

    for (int n = 1; n <= 50; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(board().lblSeiriNum(n)->isHidden());
        EXPECT_EQ(labelcolor::get(board().lblSeiriNum(n)), vbcolor::rgb(10, 200, 30));
    }
    for (const auto &[label, text] : seiriken::numberLabels(1, true))
        EXPECT_EQ(board().lblSeiriNum(label)->text(), text) << label;
    EXPECT_EQ(board().lblSeiriNum(7)->text(), QStringLiteral("０６"));
    EXPECT_TRUE(board().lblSeiriNum(0)->isHidden());

    opt().Check1()->setChecked(true);
    opt().Combo2()->setCurrentIndex(0);
    opt().Check2()->setChecked(false);
    pressOk();
    for (int n = 1; n <= 50; ++n)
        EXPECT_FALSE(board().lblSeiriNum(n)->isHidden()) << n;
    EXPECT_EQ(board().lblSeiriNum(7)->text(), QStringLiteral("７"));
    EXPECT_TRUE(board().lblSeiriNum(0)->isHidden()) << "label 0 is never shown";
}

TEST_F(SetPropTest, LabelColourIsThatOfTheCurrentBacklight)
{
    struct Case {
        int backlight;
        qint32 expected;
    };
    const qint32 colours[3] = {vbcolor::rgb(1, 2, 3), vbcolor::rgb(40, 50, 60), vbcolor::rgb(200, 100, 0)};
    for (int i = 0; i < 3; ++i)
        opt().Command5(i)->setColor(colours[i]);
    for (const Case &c : {Case{2, colours[2]}, Case{0, colours[0]}, Case{1, colours[1]}}) {
        SCOPED_TRACE(c.backlight);
        QTest::mouseClick(ctl().Option4(c.backlight), Qt::LeftButton);
        ASSERT_TRUE(ctl().Option4(c.backlight)->isChecked());
        for (int n = 1; n <= 50; ++n)
            labelcolor::set(board().lblSeiriNum(n), vbcolor::rgb(9, 9, 9));
        pressOk();
        for (int n = 1; n <= 50; ++n)
            ASSERT_EQ(labelcolor::get(board().lblSeiriNum(n)), c.expected) << n;
    }
}

TEST_F(SetPropTest, DigitColoursReachEveryCellAtOkAndNotBefore)
{
    const QColor back(20, 30, 40), unlit(60, 70, 80), lit(250, 10, 10);
    QList<QImage> before;
    for (DegitCtl *cell : allCells())
        before << cell->face();

    opt().Option1_Click(2);
    pickColour(opt().Command8(0), back);
    pickColour(opt().Command8(1), unlit);
    pickColour(opt().Command8(2), lit);

    // The preview follows at once.
    DegitCtl *preview = opt().DegitPreview();
    EXPECT_EQ(preview->BackColor(), vbcolor::fromQColor(back));
    EXPECT_EQ(preview->BaseForeColor(), vbcolor::fromQColor(unlit));
    EXPECT_EQ(preview->DegitForeColor(), vbcolor::fromQColor(lit));
    const QImage shown = preview->grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, shown.height() - 1), back);
    EXPECT_GT(count(shown, vbcolor::fromQColor(lit)), 10) << "the lit \"123\"";
    EXPECT_GT(count(shown, vbcolor::fromQColor(unlit)), 5) << "the unlit segments";

    // The board does not follow before OK.
    const QList<DegitCtl *> cells = allCells();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        EXPECT_NE(cells[i]->BackColor(), vbcolor::fromQColor(back)) << i;
        EXPECT_EQ(cells[i]->face(), before[i]) << i;
    }

    pressOk();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(cells[i]->objectName().toStdString() + " #" + std::to_string(i));
        EXPECT_EQ(cells[i]->BackColor(), vbcolor::fromQColor(back));
        EXPECT_EQ(cells[i]->BaseForeColor(), vbcolor::fromQColor(unlit));
        EXPECT_EQ(cells[i]->DegitForeColor(), vbcolor::fromQColor(lit));
        const QImage face = cells[i]->face();
        EXPECT_EQ(face.pixelColor(0, face.height() - 1), back);
    }
}

TEST_F(SetPropTest, StopNameDisplayTakesColoursFontRuleAndBoldness)
{
    ChimeiCtl_B *chimei = board().ChimeiCtl();
    ASSERT_NE(chimei, nullptr);
    chimei->setFontMode(3);
    // No rule chosen: -1.
    pressOk();
    EXPECT_EQ(chimei->FontMode(), -1);
    EXPECT_FALSE(chimei->FontBold());
    EXPECT_EQ(chimei->BackColor(), vbcolor::rgb(128, 128, 128));
    EXPECT_EQ(chimei->ForeColor(), vbcolor::rgb(255, 255, 0));

    opt().Option1_Click(3);
    opt().Combo3()->setCurrentIndex(2);
    QTest::mouseClick(opt().Check4(), Qt::LeftButton, {}, QPoint(6, opt().Check4()->height() / 2));
    pickColour(opt().Command9(0), QColor(0, 0, 64));
    pickColour(opt().Command9(1), QColor(255, 128, 0));
    EXPECT_EQ(chimei->FontMode(), -1) << "only at OK";
    pressOk();
    EXPECT_EQ(chimei->FontMode(), 2);
    EXPECT_TRUE(chimei->FontBold());
    EXPECT_EQ(chimei->BackColor(), vbcolor::rgb(0, 0, 64));
    EXPECT_EQ(chimei->ForeColor(), vbcolor::rgb(255, 128, 0));
}

TEST_F(SetPropTest, EveryOkReappliesTheBacklightPicture)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage user(40, 30, QImage::Format_RGB32);
    user.fill(QColor(0, 200, 0));
    const QString file = dir.filePath(QStringLiteral("on1.bmp"));
    ASSERT_TRUE(user.save(file, "BMP"));

    QTest::mouseClick(ctl().Option4(1), Qt::LeftButton);
    const QImage builtIn = board().picture();
    EXPECT_EQ(builtIn, board().imgRes(1));

    opt().Option3(1)->click();
    opt().Option3(2)->click(); // ON1 from a user file
    opt().txtSelectPanel(1)->setText(file);
    EXPECT_EQ(board().picture(), builtIn) << "only at OK";
    pressOk();
    EXPECT_EQ(board().picture().size(), QSize(40, 30));
    EXPECT_EQ(board().picture().pixelColor(5, 5), QColor(0, 200, 0));

    // Back to the automatic assignment: the built-in picture of ON1 again.
    opt().Option3(0)->click();
    pressOk();
    EXPECT_EQ(board().picture(), board().imgRes(1));
    EXPECT_TRUE(modal::records().isEmpty());
}

TEST_F(SetPropTest, NoBacklightButtonSelectedMeansOn2AndBlackLabels)
{
    // The panel's buttons are exclusive, so no selection only happens when
    // something unselects them all from code.
    for (int i = 0; i < 3; ++i) {
        QPushButton *b = ctl().Option4(i);
        if (b->group())
            b->group()->setExclusive(false);
        b->setChecked(false);
    }
    opt().Command5(2)->setColor(vbcolor::rgb(255, 0, 255));
    opt().SetProp();
    // Step 3 chose black, then step 9 applied ON2, whose colour the labels end with.
    EXPECT_EQ(labelcolor::get(board().lblSeiriNum(1)), vbcolor::rgb(255, 0, 255));
    EXPECT_EQ(board().picture(), board().imgRes(2));
}

TEST_F(SetPropTest, LabelsHaveTheirColourBeforeTheBacklightIsApplied)
{
    // The backlight step reports a bad picture before it recolours the labels,
    // so the box sees the colour the labels got from the options themselves.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("on2.jpg"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is no picture");
    }
    QTest::mouseClick(ctl().Option4(2), Qt::LeftButton);
    opt().Command5(0)->setColor(vbcolor::rgb(1, 1, 1));
    opt().Command5(2)->setColor(vbcolor::rgb(0, 90, 180));
    opt().Option3(1)->click();
    opt().Option3(5)->click();
    opt().txtSelectPanel(2)->setText(file);

    qint32 seenByTheBox = -1;
    modal::pushHandler([&](QDialog &) {
        seenByTheBox = labelcolor::get(board().lblSeiriNum(50));
        return int(modal::Ok);
    });
    pressOk();
    ASSERT_EQ(modal::records().size(), 1);
    EXPECT_TRUE(modal::records().first().text.contains(QStringLiteral("481")));
    EXPECT_EQ(seenByTheBox, vbcolor::rgb(0, 90, 180));
    EXPECT_EQ(labelcolor::get(board().lblSeiriNum(1)), vbcolor::rgb(0, 90, 180));
}
