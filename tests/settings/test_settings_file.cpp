/*
 * Pins down the settings file from three sides: its byte layout, its behaviour when read damaged
 * or short, and what a save does to the file system. Most tests fill a record, write it into a
 * temporary folder and compare either the raw bytes or the record read back. The field table
 * drives both the filling and the comparing, so a new field is picked up by the round trip but
 * needs its own offset in the layout test. Failures are compared by runtime error number, and a
 * refused operation is also checked for having left everything as it was.
 */
#include "TestSupport.h"
#include "core/platform/Clock.h"
#include "core/platform/RtError.h"
#include "core/platform/ShiftJis.h"
#include "core/settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

using testsupport::errorNumberOf;
using testsupport::readBytes;
using testsupport::u;
using testsupport::writeBytes;

// Reads at any offset, aligned or not, but does not check the length. The size of the array has to
// be asserted before.
qint16 i16At(const QByteArray &b, int offset)
{
    return qFromLittleEndian<qint16>(b.constData() + offset);
}
qint32 i32At(const QByteArray &b, int offset)
{
    return qFromLittleEndian<qint32>(b.constData() + offset);
}

// A record in which every field holds a value of its own, different from the start-up value.
SettingsRecord distinctRecord()
{
    SettingsRecord r;
    // Values are derived from the field number so that two swapped fields cannot compare equal:
    // field 7 gets -107, field 4 gets 0x04000102. Field 72 is the exception and stays 50, because
    // the writer always stores 50 there and any other value would break the round trip.
    for (const SettingsField &f : settingsFields()) {
        if (f.type == FieldType::Text)
            setSettingsFieldValue(r, f.number, u(u"フォルダ") + QString::number(f.number));
        else if (f.type == FieldType::Int16 || f.type == FieldType::Check || f.type == FieldType::Option ||
                 f.type == FieldType::List)
            setSettingsFieldValue(r, f.number, f.number == 72 ? 50 : -100 - f.number);
        else if (f.type == FieldType::Colour || f.type == FieldType::Int32)
            setSettingsFieldValue(r, f.number, 0x01000000 * f.number + 0x0102);
    }
    for (int i = 0; i < SettingsRecord::kCustomColors; ++i)
        r.customColors[static_cast<size_t>(i)] = 0x10203 * (i + 1);
    // The remainders by 4, 3 and 5 repeat together only after 60 cells, so no two of the 50 cells
    // hold the same three values and a shifted cell is noticed.
    for (int n = 1; n <= SettingsRecord::kCells; ++n)
        r.cell(n) = CellDigitSettings{qint16(n % 4), qint16(n % 3), qint16(n % 5)};
    return r;
}

class SettingsFileTest : public ::testing::Test
{
protected:
    // A failed assertion here skips the test body, so no test runs without its folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Clock::setInstance(&m_clock);
    }
    // The clock is a member of the fixture and has to be uninstalled before it is destroyed.
    void TearDown() override { Clock::setInstance(nullptr); }
    QString path(const char *name = "K100.in4") const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
    ManualClock m_clock;
};

TEST(SettingsFields, OneListInFileOrder)
{
    const QVector<SettingsField> &fields = settingsFields();
    ASSERT_EQ(fields.size(), kSettingsFieldCount);
    int fixed = 0;
    int texts = 0;
    // Number and position are tied together: field n sits at index n - 1. The address comparison
    // shows that settingsField() hands out the entry of this list and not a copy.
    for (int i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].number, i + 1);
        EXPECT_EQ(&settingsField(i + 1), &fields[i]);
        fixed += fields[i].fixedBytes;
        texts += fields[i].type == FieldType::Text;
    }
    EXPECT_EQ(fixed, kSettingsFixedBytes);
    EXPECT_EQ(texts, 17);
    struct Case
    {
        int number;
        FieldType type;
    };
    const Case cases[] = {
        {1, FieldType::Text},       {3, FieldType::Check},  {4, FieldType::Colour},       {7, FieldType::List},
        {9, FieldType::Option},     {19, FieldType::Text},  {31, FieldType::List},        {35, FieldType::List},
        {44, FieldType::List},      {61, FieldType::Text},  {62, FieldType::Int16},       {63, FieldType::Int32},
        {65, FieldType::Check},     {70, FieldType::Int32}, {71, FieldType::ColourArray}, {72, FieldType::Int16},
        {73, FieldType::CellArray},
    };
    for (const Case &c : cases)
        EXPECT_EQ(settingsField(c.number).type, c.type) << c.number;
    // Valid numbers run from 1 to 73, so both neighbours of the range are tried.
    EXPECT_EQ(errorNumberOf([] { settingsField(0); }), RtError::SubscriptOutOfRange);
    EXPECT_EQ(errorNumberOf([] { settingsField(74); }), RtError::SubscriptOutOfRange);
}

TEST_F(SettingsFileTest, StartUpValues)
{
    const SettingsRecord r = SettingsRecord::startup();
    struct Case
    {
        int number;
        QVariant value;
    };
    // Colours hold red in the low byte: field 6, 0x80C0FF, is red 255, green 192, blue 128. Field
    // 61 is the one text listed here that does not start empty, which matters wherever a file size
    // is checked.
    const Case cases[] = {
        {1, QString()}, {3, 1},
        {4, 0xFFFFFF},  {5, 0xC0FFC0},
        {6, 0x80C0FF},  {7, 0},
        {9, -1},        {10, 0},
        {11, -1},       {12, 0},
        {13, -1},       {14, 0},
        {15, -1},       {16, 0},
        {20, 0x808080}, {21, 0x969696},
        {22, 0x72D2F8}, {33, 0x808080},
        {34, 0x00FFFF}, {35, -1},
        {36, 0},        {39, -1},
        {40, 0},        {41, 0},
        {42, -1},       {48, -1},
        {49, 0},        {50, -1},
        {51, 0},        {56, 0},
        {58, -1},       {59, 0},
        {60, 0},        {61, QStringLiteral("2026/04/01")},
        {63, 1},        {64, 0},
        {72, 50},
    };
    for (const Case &c : cases)
        EXPECT_EQ(settingsFieldValue(r, c.number), c.value) << "field " << c.number;
    for (qint32 c : r.customColors)
        EXPECT_EQ(c, 0);
    for (const CellDigitSettings &c : r.cells)
        EXPECT_EQ(c, CellDigitSettings{});
}

TEST_F(SettingsFileTest, EmptyTextsGive538BytesInTheFileLayout)
{
    // Every text is emptied, as the start-up record has ten characters in field 61 that would
    // lengthen the file. With empty texts each text field shrinks to its two-byte count, and the
    // offsets below become fixed.
    SettingsRecord r = SettingsRecord::startup();
    for (const SettingsField &f : settingsFields())
        if (f.type == FieldType::Text)
            setSettingsFieldValue(r, f.number, QString());
    // The values reach the edges of the layout: a negative number for the sign, one too large for
    // 16 bits, the last custom colour, and the first and last cell.
    r.panel.left = -15;
    r.board.top = 123456;
    r.customColors[16] = 0x00ABCDEF;
    r.cell(1) = {1, 2, 3};
    r.cell(50) = {-1, 3, 4};
    writeSettingsFile(path(), r);
    const QByteArray b = readBytes(path());
    ASSERT_EQ(b.size(), 538);
    // Offsets counted by hand from the field tables.
    EXPECT_EQ(i16At(b, 0), 0);                 // field 1, empty text
    // Fields 1 and 2 are two empty counts, so field 3 starts at byte 4.
    EXPECT_EQ(i16At(b, 4), 1);                 // field 3
    EXPECT_EQ(i32At(b, 6), 0xFFFFFF);          // field 4
    EXPECT_EQ(i32At(b, 10), 0xC0FFC0);         // field 5: red 192 in the low byte
    EXPECT_EQ(i32At(b, 14), 0x80C0FF);         // field 6
    EXPECT_EQ(i16At(b, 22), -1);               // field 9
    EXPECT_EQ(i32At(b, 44), 0x808080);         // field 20
    EXPECT_EQ(i16At(b, 84), -1);               // field 35
    EXPECT_EQ(i16At(b, 98), -1);               // field 42
    EXPECT_EQ(i16At(b, 130), -1);              // field 58
    EXPECT_EQ(i16At(b, 136), 0);               // field 61's count: the empty text
    EXPECT_EQ(i32At(b, 140), 1);               // field 63
    EXPECT_EQ(i32At(b, 152), -15);             // field 67
    EXPECT_EQ(i32At(b, 164), 123456);          // field 70
    // Seventeen colours of four bytes start at 168, so number 16 is at 232 and field 72 follows at
    // 236.
    EXPECT_EQ(i32At(b, 168 + 64), 0x00ABCDEF); // field 71, colour 16
    EXPECT_EQ(i16At(b, 236), 50);              // field 72
    EXPECT_EQ(i16At(b, 238), 1);               // cell(1).shift
    EXPECT_EQ(i16At(b, 240), 2);               // cell(1).zeroMode
    EXPECT_EQ(i16At(b, 242), 3);               // cell(1).fillZero
    // A cell takes six bytes from 238 on, so cell 50 starts at 238 + 49 * 6 = 532 and the file
    // ends at 538.
    EXPECT_EQ(i16At(b, 532), -1);              // cell(50).shift
    EXPECT_EQ(i16At(b, 536), 4);               // cell(50).fillZero
}

TEST_F(SettingsFileTest, TextsAreStoredWithTheirByteCount)
{
    SettingsRecord r = SettingsRecord::startup();
    // Cleared so that the folder text is the only one adding bytes to the 538.
    r.options.fixedDate.clear();
    r.options.fareFolder = u(u"abcデタ"); // three ASCII, two full-width characters
    writeSettingsFile(path(), r);
    const QByteArray b = readBytes(path());
    EXPECT_EQ(b.size(), 538 + 7);
    // The count is in bytes, not characters: three of one byte and two of two bytes make 7,
    // although the text has five characters.
    EXPECT_EQ(i16At(b, 0), 7);
    EXPECT_EQ(b.mid(2, 7), QByteArray("abc") + QByteArray::fromHex("8366835e"));
    EXPECT_EQ(readSettingsFile(path()).options.fareFolder, r.options.fareFolder);
}

TEST_F(SettingsFileTest, RoundTripIsByteIdentical)
{
    const SettingsRecord r = distinctRecord();
    writeSettingsFile(path(), r);
    const QByteArray first = readBytes(path());
    // The second save goes over the first one, so leftovers of the old contents or anything that
    // varies between saves would show.
    writeSettingsFile(path(), r);
    EXPECT_EQ(readBytes(path()), first);

    const SettingsRecord back = readSettingsFile(path());
    EXPECT_TRUE(back == r);
    for (const SettingsField &f : settingsFields()) {
        // The two array fields cannot be fetched as a single value and would raise an error here;
        // the comparison of whole records above covers them.
        if (f.type != FieldType::ColourArray && f.type != FieldType::CellArray) {
            EXPECT_EQ(settingsFieldValue(back, f.number), settingsFieldValue(r, f.number)) << f.name;
        }
    }
    writeSettingsFile(path("again.in4"), back);
    EXPECT_EQ(readBytes(path("again.in4")), first);
}

TEST_F(SettingsFileTest, ShortFileReadsZerosAndEmptyTexts)
{
    const SettingsRecord full = distinctRecord();
    const QByteArray bytes = encodeSettings(full);
    // Field 1 is nine bytes of text after its two-byte count, so 11 in all. Field 2 has a text of
    // the same length, which is why twice this value is the start of field 3.
    const int textOne = 2 + sjis::fromUnicode(full.options.fareFolder).size();
    struct Case
    {
        const char *what;
        int length;
    };
    // The fourth length is 11 * 2 for both texts, 2 for field 3 and 2 of the four bytes of field
    // 4, so 26. The last one cuts off FillZero and one byte of the value before it.
    const Case cases[] = {
        {"empty file", 0},
        {"one byte", 1},
        {"inside the first text", 5},
        {"after the first text", textOne},
        {"half of field 4", textOne * 2 + 2 + 2},
        {"before the cell records", int(bytes.size()) - 300},
        {"inside the last cell record", int(bytes.size()) - 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path(), bytes.left(c.length));
        const SettingsRecord r = readSettingsFile(path());
        // Each field is what the file holds of it: the value when whole, else zeros or a cut text.
        SettingsRecord expect;
        // The expected record comes from the decoder itself, so this comparison only shows that
        // reading a file equals decoding its bytes. The actual values are checked separately for
        // the empty file and after the loop.
        decodeSettings(bytes.left(c.length), expect);
        EXPECT_TRUE(r == expect);
        if (c.length == 0) {
            // An empty file gives zeros and not the start-up values: field 3 would otherwise be 1
            // and field 4 0xFFFFFF.
            EXPECT_TRUE(r.options.fareFolder.isEmpty());
            EXPECT_EQ(r.options.ticketLabelsShown, 0);
            EXPECT_EQ(r.options.ticketLabelColorOff, 0);
            EXPECT_EQ(r.options.panelAutomatic, 0);
            EXPECT_TRUE(r.options.fixedDate.isEmpty());
        }
    }
    // A text whose count runs past the end is cut there.
    writeBytes(path(), bytes.left(5));
    // Five bytes are the count and three bytes of text: one whole two-byte character and the first
    // half of the next, which decodes to the replacement character.
    EXPECT_EQ(readSettingsFile(path()).options.fareFolder, full.options.fareFolder.left(1) + QChar(0xFFFD));
    // Half of field 4 is its low bytes, the rest zeros.
    writeBytes(path(), bytes.left(textOne * 2 + 2 + 2));
    // Field 4 holds 0x04000102, and its two low bytes alone give 0x0102.
    EXPECT_EQ(readSettingsFile(path()).options.ticketLabelColorOff, full.options.ticketLabelColorOff & 0xFFFF);
    // The last cell record misses its FillZero.
    writeBytes(path(), bytes.left(bytes.size() - 2));
    const SettingsRecord r = readSettingsFile(path());
    EXPECT_EQ(r.cell(50).zeroMode, full.cell(50).zeroMode);
    EXPECT_EQ(r.cell(50).fillZero, 0);
    EXPECT_EQ(r.customColors, full.customColors);
}

TEST_F(SettingsFileTest, CellCountIsIgnoredAndFiftyCellsAreRead)
{
    SettingsRecord r = distinctRecord();
    r.cellCount = 7;
    QByteArray bytes = encodeSettings(r);
    // The count lies in front of the cells at the end of the file: 50 * 6 bytes of cells and 2 of
    // its own make 302.
    const int countOffset = int(bytes.size()) - 302;
    EXPECT_EQ(i16At(bytes, countOffset), 50) << "the count is always written as 50";
    for (qint16 stored : {qint16(0), qint16(3), qint16(-1), qint16(999)}) {
        // The bytes are patched directly because the encoder never writes a count other than 50.
        // Zero, too few, negative and too many are all tried.
        qToLittleEndian(stored, bytes.data() + countOffset);
        writeBytes(path(), bytes + QByteArray("trailing bytes are ignored"));
        const SettingsRecord back = readSettingsFile(path());
        EXPECT_EQ(back.cellCount, 50);
        EXPECT_EQ(back.cells, r.cells) << stored;
    }
}

TEST_F(SettingsFileTest, AnOverlongTextIsCutAtAWholeCharacter)
{
    SettingsRecord r = SettingsRecord::startup();
    // The single leading byte makes the length odd, so the limit falls exactly at the end of a
    // character.
    r.options.ticketPluginPath = QStringLiteral("a") + QString(40000, QChar(u'森')); // 80001 bytes
    writeSettingsFile(path(), r);
    const SettingsRecord back = readSettingsFile(path());
    // The count has 16 bits and is read as unsigned: 1 + 32767 * 2 = 65535, its largest value.
    // Taken as signed it would be -1.
    EXPECT_EQ(back.options.ticketPluginPath, QStringLiteral("a") + QString(32767, QChar(u'森')));
    EXPECT_EQ(back.options.fixedDate, r.options.fixedDate) << "the fields after it are still in place";
    EXPECT_EQ(back.cells, r.cells);
}

TEST_F(SettingsFileTest, ReadingFailures)
{
    EXPECT_EQ(errorNumberOf([&] { readSettingsFile(path("missing.in4")); }), RtError::FileNotFound);
    // A failed read must not create the file it was looking for.
    EXPECT_FALSE(QFile::exists(path("missing.in4")));
    EXPECT_EQ(errorNumberOf([&] { readSettingsFile(m_dir.filePath(QStringLiteral("no/K.in4"))); }),
              RtError::PathNotFound);
    // An empty name is an error of its own, apart from a file or a folder that is missing.
    EXPECT_EQ(errorNumberOf([&] { readSettingsFile(QString()); }), RtError::BadFileNameOrNumber);
    EXPECT_EQ(errorNumberOf([&] { readSettingsFile(m_dir.path()); }), RtError::PathFileAccessError);
}

TEST_F(SettingsFileTest, SavingReplacesTheFileAtomically)
{
    writeBytes(path(), "old contents");
    ::chmod(QFile::encodeName(path()).constData(), 0640);
    const SettingsRecord r = distinctRecord();
    writeSettingsFile(path(), r);
    EXPECT_EQ(readBytes(path()), encodeSettings(r));
    // Mode 0640 has neither of these two bits. A replacement made with the usual 0644 would show
    // up through the read bit for others.
    EXPECT_EQ(QFile::permissions(path()) & (QFile::ReadOther | QFile::WriteGroup), QFile::Permissions())
        << "the existing file keeps its permissions";
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("K100.in4")})
        << "no temporary file is left behind";

    // A new file is readable as any file the user creates, not private like a temporary file.
    const mode_t mask = ::umask(022);
    // The mask is set for this one save so that the result does not depend on the user's own, and
    // is put back at once because it belongs to the whole process.
    writeSettingsFile(path("new.in4"), r);
    ::umask(mask);
    // The keyword is needed because stat is also the name of the function called below.
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path("new.in4")).constData(), &st), 0);
    // A new file gets 0666 less the mask 022, so 0644; a temporary file merely renamed into place
    // would still be 0600.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // Removed so that the last listing of the folder can expect the single settings file again.
    QFile::remove(path("new.in4"));

    // A save that cannot happen leaves what was there.
    EXPECT_EQ(errorNumberOf([&] { writeSettingsFile(m_dir.filePath(QStringLiteral("no/K.in4")), r); }),
              RtError::PathNotFound);
    QDir(m_dir.path()).mkdir(QStringLiteral("dir.in4"));
    // A folder in the place of the file is refused and stays; it does not appear in the listing
    // below, which asks for files alone.
    EXPECT_EQ(errorNumberOf([&] { writeSettingsFile(path("dir.in4"), r); }), RtError::PathFileAccessError);
    EXPECT_TRUE(QFileInfo(path("dir.in4")).isDir());
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("K100.in4")});
}

// Every file in folder, hidden ones included (a temporary file left behind shows here).
QStringList filesIn(const QString &folder)
{
    // The System flag adds pipes, devices and broken links on Unix, which a plain file listing
    // leaves out. Sorting by name makes two listings comparable.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

TEST_F(SettingsFileTest, ASaveWritesThroughALinkAndTheLinkStays)
{
    // A dotfiles folder holds the real file; the settings file beside the
    // program is a link to it, relative or absolute, or a link to a link.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("dotfiles/kestrova")));
    const QString real = m_dir.filePath(QStringLiteral("dotfiles/kestrova/K100.in4"));
    const QString chained = m_dir.filePath(QStringLiteral("dotfiles/current.in4"));
    const struct
    {
        const char *what;
        QString linkTo; // as written in the link
        bool realExists;
    } cases[] = {
        {"absolute link", real, true},
        {"relative link", QStringLiteral("dotfiles/kestrova/K100.in4"), true},
        {"link to a link", chained, true},
        {"link to a file not there yet", real, false},
    };
    // A relative target counts from the folder of the link itself, here dotfiles, and not from the
    // working folder.
    ASSERT_TRUE(QFile::link(QStringLiteral("kestrova/K100.in4"), chained));
    const SettingsRecord r = distinctRecord();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Removing a link removes the link and not its target, so both paths are cleared for each
        // case. A link left over would make symlink() fail.
        QFile::remove(path());
        QFile::remove(real);
        if (c.realExists) {
            writeBytes(real, "old contents");
            ::chmod(QFile::encodeName(real).constData(), 0640);
        }
        // The system call stores the text exactly as given, so the relative case really is a
        // relative link.
        ASSERT_EQ(::symlink(QFile::encodeName(c.linkTo).constData(), QFile::encodeName(path()).constData()), 0);

        writeSettingsFile(path(), r);
        EXPECT_TRUE(QFileInfo(path()).isSymLink()) << "the link was replaced by a file";
        // The target is resolved by one step, so for the link to a link this is the middle link
        // and not the real file.
        EXPECT_EQ(QFileInfo(path()).symLinkTarget(),
                  QFileInfo(c.linkTo.startsWith(u'/') ? c.linkTo : m_dir.filePath(c.linkTo)).absoluteFilePath());
        EXPECT_EQ(readBytes(real), encodeSettings(r)) << "the linked file holds the save";
        EXPECT_TRUE(QFileInfo(real).isFile() && !QFileInfo(real).isSymLink());
        // Where the linked file did not exist, there are no earlier permissions to keep.
        if (c.realExists) {
            EXPECT_EQ(QFile::permissions(real) & (QFile::ReadOther | QFile::WriteGroup), QFile::Permissions())
                << "the linked file keeps its permissions";
        }
        EXPECT_EQ(readSettingsFile(path()).options, r.options) << "and reads back through the link";
        // Both folders are looked at, since a temporary file could be left beside the real file or
        // beside the link.
        EXPECT_EQ(filesIn(m_dir.filePath(QStringLiteral("dotfiles/kestrova"))), QStringList{QStringLiteral("K100.in4")})
            << "no temporary file is left in the linked file's folder";
        EXPECT_EQ(filesIn(m_dir.path()), QStringList{QStringLiteral("K100.in4")});
    }
}

TEST_F(SettingsFileTest, ASaveRefusesAFileItMayNotWriteAndWhatIsNoFile)
{
    const SettingsRecord r = distinctRecord();
    // A file locked against writing (chmod 444 in a writable folder), directly or through a link.
    writeBytes(path("locked.in4"), "locked contents");
    ::chmod(QFile::encodeName(path("locked.in4")).constData(), 0444);
    // Replacing a file by renaming needs write permission on its folder only, so a locked file
    // would be replaced without complaint unless its own permissions are looked at.
    ASSERT_TRUE(QFile::link(path("locked.in4"), path("link to locked.in4")));
    // What is no regular file: a pipe, a device, a loop of links.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.in4")).constData(), 0600), 0);
    // A plain open of a pipe for writing waits for a reader, so a save that tried it would hang
    // here. A rename over the device link would succeed and destroy the link.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path("device.in4")));
    // The first link points at a name that does not exist yet; the second closes the loop.
    ASSERT_TRUE(QFile::link(path("loop b.in4"), path("loop a.in4")));
    ASSERT_TRUE(QFile::link(path("loop a.in4"), path("loop b.in4")));
    const struct
    {
        const char *name;
        int error;
    } cases[] = {
        {"locked.in4", RtError::PermissionDenied},    {"link to locked.in4", RtError::PermissionDenied},
        {"pipe.in4", RtError::PathFileAccessError},   {"device.in4", RtError::PathFileAccessError},
        {"loop a.in4", RtError::PathFileAccessError},
    };
    // Taken after all the set-up, so any later difference comes from the refused saves.
    const QStringList before = filesIn(m_dir.path());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorNumberOf([&] { writeSettingsFile(path(c.name), r); }), c.error);
    }
    EXPECT_EQ(readBytes(path("locked.in4")), QByteArray("locked contents"));
    // Contents and mode are both checked, because the lock must not be lifted for the attempt
    // either.
    EXPECT_EQ(QFile::permissions(path("locked.in4")) & QFile::WriteOwner, QFile::Permissions());
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path("pipe.in4")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is still a pipe";
    EXPECT_TRUE(QFileInfo(path("device.in4")).isSymLink());
    EXPECT_EQ(filesIn(m_dir.path()), before) << "nothing was added or replaced";
    // The helper gives 0 when nothing is thrown; write protection has no bearing on reading.
    EXPECT_EQ(errorNumberOf([&] { readSettingsFile(path("locked.in4")); }), 0) << "a locked file still loads";
}

TEST(SettingsFieldAccess, ConvertsAndRefuses)
{
    SettingsRecord r;
    // Values are converted to the type of the field: a text holding a number becomes that number,
    // and false becomes 0. Fields from 62 on live outside the options, such as 64 in the panel's
    // part.
    setSettingsFieldValue(r, 7, QStringLiteral("3"));
    EXPECT_EQ(r.options.ticketLabelStyle, 3);
    setSettingsFieldValue(r, 9, false);
    EXPECT_EQ(r.options.panelAutomatic, 0);
    setSettingsFieldValue(r, 4, 0x00112233);
    EXPECT_EQ(r.options.ticketLabelColorOff, 0x00112233);
    setSettingsFieldValue(r, 64, 3000);
    EXPECT_EQ(r.panel.scrollRest, 3000);
    setSettingsFieldValue(r, 2, u(u"放送"));
    EXPECT_EQ(r.options.tapeFolder, u(u"放送"));

    // One record is used for all the refused calls, so a single comparison after the loop shows
    // that none of them wrote anything.
    const SettingsRecord before = r;
    struct Case
    {
        int number;
        QVariant value;
        int error;
    };
    // Field 3 has 16 bits and ends at 32767, field 63 has 32 bits and ends at 2147483647, so 40000
    // and 5e9 overflow instead of wrapping round. Fields 71 and 73 exist but are arrays, and are
    // refused with the same error as a number outside the list.
    const Case cases[] = {
        {3, 40000, RtError::Overflow},         {63, 5e9, RtError::Overflow},
        {7, QStringLiteral("x"), 13},          {71, 0, RtError::SubscriptOutOfRange},
        {73, 0, RtError::SubscriptOutOfRange}, {0, 0, RtError::SubscriptOutOfRange},
        {74, 0, RtError::SubscriptOutOfRange},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errorNumberOf([&] { setSettingsFieldValue(r, c.number, c.value); }), c.error) << c.number;
    EXPECT_TRUE(r == before) << "a refused value changes nothing";
    EXPECT_EQ(errorNumberOf([&] { settingsFieldValue(r, 71); }), RtError::SubscriptOutOfRange);
}

} // namespace
