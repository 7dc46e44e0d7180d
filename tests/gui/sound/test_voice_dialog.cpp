// The voice's adjustment dialog, opened by the control panel's "調整" button:
// its sliders try the values out loud, OK keeps them, cancel takes them back.
#include "gui/sound/VoiceDialog.h"
#include "support/ProgramTest.h"

#include <QPushButton>
#include <QSlider>

namespace {

// Opens the adjustment dialog through the control panel, with a queued modal handler acting as the
// user. A test queues its handler first and then presses the button, because the handler runs
// within that press and its return value ends the dialog as OK or cancel. What the handler records
// is checked afterwards against the voice's current and saved values.
class VoiceDialogTest : public ProgramTest
{
protected:
    // Presses the tape frame's adjustment button (whether or not a tape is loaded).
    void pressAdjust()
    {
        // Emitting the signal directly works even while the button is disabled, when a simulated
        // mouse click would be ignored.
        auto *button = panel().findChild<QPushButton *>(QStringLiteral("cmdTapeSet"));
        ASSERT_NE(button, nullptr);
        emit button->clicked();
    }
};

TEST_F(VoiceDialogTest, TheSlidersTryTheVoiceOkKeepsItAndCancelTakesItBack)
{
    ASSERT_NE(tape().voice(), nullptr);
    const VoiceParams before = voice()->params();
    QString title;
    QWidget *parent = nullptr;
    QString sample;
    VoiceParams tried;
    modal::pushHandler([&](QDialog &d) {
        title = d.windowTitle();
        parent = d.parentWidget();
        d.show();
        // The reference cast throws if another kind of dialog opened, so the handler never goes on
        // with the wrong one.
        auto &dialog = dynamic_cast<VoiceDialog &>(d);
        EXPECT_EQ(dialog.speedSlider(), d.findChild<QSlider *>(QStringLiteral("sldSpeed")));
        EXPECT_EQ(dialog.pitchSlider(), d.findChild<QSlider *>(QStringLiteral("sldPitch")));
        EXPECT_EQ(dialog.volumeSlider(), d.findChild<QSlider *>(QStringLiteral("sldVolume")));
        EXPECT_EQ(dialog.okButton(), d.findChild<QPushButton *>(QStringLiteral("cmdOK")));
        EXPECT_EQ(dialog.cancelButton(), d.findChild<QPushButton *>(QStringLiteral("cmdCancel")));
        dialog.speedSlider()->setValue(250);
        dialog.pitchSlider()->setValue(70);
        dialog.volumeSlider()->setValue(120);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdSample")), Qt::LeftButton);
        // Calling last() on an empty list is invalid; an empty sample fails the later comparison
        // instead.
        sample = voice()->spoken().isEmpty() ? QString() : voice()->spoken().last();
        tried = voice()->params();
        return int(QDialog::Accepted);
    });
    pressAdjust();
    EXPECT_EQ(modal::pendingCount(), 0) << "the dialog was opened";
    EXPECT_EQ(title, QStringLiteral("音声の調節"));
    EXPECT_EQ(parent, &panel());
    EXPECT_EQ(sample, VoiceDialog::sampleText()) << "the sample button speaks";
    // Speed, pitch and volume get three different values, so crossed sliders would show up.
    const VoiceParams chosen{250, 70, 120};
    EXPECT_EQ(tried, chosen) << "the sample speaks with the values as they stand";
    EXPECT_EQ(voice()->params(), chosen);
    EXPECT_EQ(voice()->saved(), chosen) << "kept for the next run";
    EXPECT_NE(before, chosen);

    // Cancel: the values tried in the dialog are taken back, and nothing is kept.
    modal::pushHandler([this](QDialog &d) {
        d.show();
        d.findChild<QSlider *>(QStringLiteral("sldSpeed"))->setValue(90);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdSample")), Qt::LeftButton);
        // Proves 90 had reached the voice, so finding 250 again after the cancel means it was
        // really restored.
        EXPECT_EQ(voice()->params().speed, 90);
        return int(QDialog::Rejected);
    });
    pressAdjust();
    EXPECT_EQ(modal::pendingCount(), 0);
    // Cancel goes back to the values this dialog opened with, not to those from the start of the
    // test.
    EXPECT_EQ(voice()->params(), chosen);
    EXPECT_EQ(voice()->saved(), chosen);
}

TEST_F(VoiceDialogTest, WithoutAVoiceNothingOpens)
{
    tape().init([]() -> std::unique_ptr<Voice> { return nullptr; });
    ASSERT_EQ(tape().voice(), nullptr);
    bool opened = false;
    modal::pushHandler([&opened](QDialog &) {
        opened = true;
        return int(QDialog::Accepted);
    });
    pressAdjust();
    EXPECT_FALSE(opened);
    // The handler is still queued because no dialog used it; it's cleared so it can't answer a
    // later one.
    EXPECT_EQ(modal::pendingCount(), 1);
    modal::clearPending();
}

} // namespace
