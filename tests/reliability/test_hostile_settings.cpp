// Hostile settings files met by the start-up, and what the user sees of each.
// The load never writes the file; the quit then saves the values in force as
// a whole file, whatever the old one was.
#include "panel/ProgramFixture.h"

#include "core/platform/RtError.h"
#include "gui/options/SettingsLoadSave.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using HostileSettings = ProgramFixture;

QString loadMessage(int number)
{
    return QStringLiteral("エラー Code:%1\r\n内容:%2\r\nモジュール:mdlIniIo.LoadIni()")
        .arg(number)
        .arg(RtError(number).description());
}

// The start-up record with every list position of the options past the end of its list.
QByteArray everyListOutOfRange()
{
    SettingsRecord r = SettingsRecord::startup();
    for (const SettingsField &f : settingsFields())
        if (f.type == FieldType::List)
            setSettingsFieldValue(r, f.number, 32000);
    return encodeSettings(r);
}

TEST_F(HostileSettings, EachFileGivesItsMessageOrNoneAndTheQuitSavesAWholeFile)
{
    const QByteArray good = encodeSettings(SettingsRecord::startup());
    QByteArray textPastEnd = good.left(4);
    textPastEnd[2] = '\xff';
    textPastEnd[3] = '\xff';
    textPastEnd += "only a few bytes of the 65535 announced";
    QByteArray fixed538 = encodeSettings([] {
        SettingsRecord r = SettingsRecord::startup();
        r.options.fixedDate.clear();
        return r;
    }());

    const struct
    {
        const char *what;
        QByteArray bytes;
        int error; // 0: no message
    } cases[] = {
        {"0 bytes", QByteArray(), RtError::InvalidPropertyValue},
        {"100 bytes", good.left(100), RtError::InvalidPropertyValue},
        {"538 bytes, every text empty", fixed538, 0},
        {"every list position out of range", everyListOutOfRange(), RtError::InvalidPropertyValue},
        {"a text count running past the end", textPastEnd, RtError::InvalidPropertyValue},
        {"538 bytes of 0xFF", QByteArray(538, '\xff'), RtError::InvalidPropertyValue},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeSettingsBytes(c.bytes);
        restart();
        if (c.error == 0)
            EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
        else
            EXPECT_EQ(messages(), QStringList{loadMessage(c.error)});
        EXPECT_EQ(settingsBytes(), c.bytes) << "the load never writes the file";
        // The program runs on: a window is usable and the quit saves.
        modal::clearRecords();
        ASSERT_TRUE(closePanel(modal::Yes));
        EXPECT_EQ(messages().size(), 1) << "the quit's question only";
        const QByteArray saved = settingsBytes();
        EXPECT_GE(saved.size(), kSettingsFixedBytes);
        SettingsRecord back;
        decodeSettings(saved, back);
        EXPECT_EQ(encodeSettings(back), saved) << "a whole file, read back as it was written";
    }
}

TEST_F(HostileSettings, WhatALoadAppliedBeforeARefusedValueIsWhatTheQuitSaves)
{
    // The folders come first in the file; the first list position is field 7.
    SettingsRecord r = SettingsRecord::startup();
    r.options.fareFolder = QStringLiteral("/srv/bus/運賃");
    r.options.tapeFolder = QStringLiteral("/srv/bus/放送");
    r.options.ticketLabelStyle = 99;
    writeSettings(r);
    restart();
    EXPECT_EQ(messages(), QStringList{loadMessage(RtError::InvalidPropertyValue)});
    EXPECT_EQ(options().Text2(0)->text(), r.options.fareFolder);
    EXPECT_EQ(options().Text2(1)->text(), r.options.tapeFolder);
    modal::clearRecords();
    ASSERT_TRUE(closePanel(modal::Yes));
    const SettingsRecord saved = savedRecord();
    EXPECT_EQ(saved.options.fareFolder, r.options.fareFolder);
    EXPECT_EQ(saved.options.tapeFolder, r.options.tapeFolder);
    EXPECT_GE(saved.options.ticketLabelStyle, 0) << "the refused value is not saved again";
}

} // namespace
