// The control panel's state that the settings keep from one run to the next:
// what goes into the settings file's record, what a record gives back, and
// the values a record may not hold.
#include "core/platform/RtError.h"
#include "core/settings/Settings.h"

#include <gtest/gtest.h>

#include <functional>

TEST(PanelStateTest, ThePanelsStateGoesIntoTheRecordAndComesBack)
{
    Settings settings;
    settings.setScrollSpeed(37);
    settings.setScrollRest(1200);
    settings.setLateNight(true);
    settings.setHiddenEntryPanel(1);
    settings.setPanelPlace({600, 750});
    const PanelBlock out = settings.record().panel;
    EXPECT_EQ(out.hiddenEntryPanel, 1);
    EXPECT_EQ(out.scrollSpeed, 37);
    EXPECT_EQ(out.scrollRest, 1200);
    EXPECT_EQ(out.lateNight, 1);
    EXPECT_EQ(out.previewOpen, 0);
    EXPECT_EQ(out.left, 600);
    EXPECT_EQ(out.top, 750);

    SettingsRecord file = settings.record();
    file.panel.hiddenEntryPanel = 0;
    file.panel.scrollSpeed = 5;
    file.panel.scrollRest = 1500;
    file.panel.lateNight = 0;
    file.panel.previewOpen = 1;
    file.panel.left = 1500;
    file.panel.top = 3000;
    ASSERT_EQ(settings.apply(file).outcome, Settings::LoadResult::Outcome::Loaded);
    const PanelState &in = settings.panel();
    EXPECT_EQ(in.hiddenEntryPanel, 0);
    EXPECT_EQ(in.scrollSpeed, 5);
    EXPECT_EQ(in.scrollRest, 1500);
    EXPECT_FALSE(in.lateNight);
    EXPECT_TRUE(in.previewOpen);
    EXPECT_EQ(settings.panelPlace(), (WindowPlace{1500, 3000}));
    EXPECT_EQ(settings.record().panel, file.panel);
}

// The panel's fields are restored in the order speed, rest, entry panel,
// preview, late-night fare; a value the panel's controls cannot show stops
// the restore there with error 380.
TEST(PanelStateTest, AValueThePanelCannotShowStopsTheRestore)
{
    const struct
    {
        const char *what;
        std::function<void(PanelBlock &)> spoil;
        bool speedRestored; // the speed comes first: restored unless it is the refused value
    } cases[] = {
        {"speed 0", [](PanelBlock &p) { p.scrollSpeed = 0; }, false},
        {"speed 2001", [](PanelBlock &p) { p.scrollSpeed = 2001; }, false},
        {"rest -1", [](PanelBlock &p) { p.scrollRest = -1; }, true},
        {"rest 3001", [](PanelBlock &p) { p.scrollRest = 3001; }, true},
        {"entry panel 2", [](PanelBlock &p) { p.hiddenEntryPanel = 2; }, true},
        {"preview 5", [](PanelBlock &p) { p.previewOpen = 5; }, true},
        {"late night -1", [](PanelBlock &p) { p.lateNight = -1; }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Settings settings;
        SettingsRecord file = settings.record();
        file.panel.scrollSpeed = 10;
        c.spoil(file.panel);
        const Settings::LoadResult result = settings.apply(file);
        ASSERT_EQ(result.outcome, Settings::LoadResult::Outcome::Failed);
        ASSERT_TRUE(result.error.has_value());
        EXPECT_EQ(result.error->number(), RtError::InvalidPropertyValue);
        EXPECT_GE(settings.panel().scrollSpeed, PanelState::kMinScrollSpeed);
        EXPECT_LE(settings.panel().scrollSpeed, PanelState::kMaxScrollSpeed);
        EXPECT_LE(settings.panel().hiddenEntryPanel, 1);
        EXPECT_EQ(settings.panel().scrollSpeed == 10, c.speedRestored);
    }
}
