// Reading ticket plugins: strict validation with file and line, the reported
// PluginInfo of the shipped samples, bounds on hostile files, the cache.
#include "PluginTestSupport.h"

#include "core/ticket/TicketPlugin.h"
#include "core/ticket/TicketPluginCalls.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace plugintest;
using ticket::PluginLoad;

namespace {

// Parses from memory under the fixed name t.4SP, which then stands at the front of each message;
// the tests below match on that prefix.
PluginLoad parse(const QByteArray &text)
{
    return ticket::parseTicketPlugin(text, QStringLiteral("t.4SP"));
}

// The 1-based line of the first line of text that contains needle.
int lineOf(const QByteArray &text, const QByteArray &needle)
{
    const qsizetype at = text.indexOf(needle);
    return at < 0 ? -1 : static_cast<int>(text.left(at).count('\n')) + 1;
}

// One row of the fault table. The from text must occur in goodPlugin(), and want needs to be only
// a part of the message. When to is empty because a line is removed, at has to name the line,
// since no replacement text is left to look for: dropping size = 16 is reported at the [text]
// header.
struct BadCase
{
    // Printed with each failed check, and also compared by value in the test loop to pick out two
    // special rows, so renaming those rows disables their replacement bytes.
    const char *name;
    const char *from; // text of the good plugin to replace ...
    const char *to;   // ... by this
    const char *want; // what the first error says
    const char *at;   // text on the line the error names ("" = the line of 'to')
};

// Each fault the reader must refuse, as one change of the good plugin.
const BadCase kBadCases[] = {
    // unknown keys and sections
    {"unknown key", "size = 16\n", "size = 16\ncolour = #000000\n", "unknown key 'colour' in [text]", "colour"},
    {"unknown section", "[line]\n", "[logo]\nfile = a.png\n[line]\n", "unknown section [logo]", "[logo]"},
    {"key before any section", "# test plugin\n", "width = 3\n", "key 'width' before the first section", "width = 3"},
    {"neither section nor key", "[box]\n", "[box]\njust words\n", "expected '[section]' or 'key = value'",
     "just words"},
    {"unclosed section header", "[line]\n", "[line\n", "a section header ends with ']'", "[line"},
    {"second plugin section", "[print]\n", "[plugin]\n[print]\n", "second [plugin] section (the first is on line 2)",
     "[plugin]\n[print]"},
    {"key twice", "size = 16\n", "size = 16\nsize = 17\n", "'size' given twice in [text]", "size = 17"},
    // wrong types
    {"text for a number", "size = 16", "size = big", "'size' must be a whole number, not 'big'", ""},
    {"word for a flag", "date = 1", "date = yes", "'date' must be a whole number, not 'yes'", ""},
    {"fraction for a number", "size = 16", "size = 16.5", "'size' must be a whole number", ""},
    {"colour by name", "background = #FFFFF0", "background = white", "'background' must be a colour #RRGGBB", ""},
    {"short colour", "background = #FFFFF0", "background = #FFF", "'background' must be a colour #RRGGBB", ""},
    {"fill neither colour nor none", "fill = none", "fill = empty", "'fill' must be a colour #RRGGBB or none", ""},
    {"number for a yes/no", "symbology = nw7\n", "symbology = nw7\ncheck-digit = 1\n",
     "'check-digit' must be yes or no", "check-digit"},
    {"unknown alignment", "align = center", "align = middle", "'align' must be one of left, center, right", ""},
    {"unknown symbology", "symbology = nw7", "symbology = qr", "'symbology' must be one of nw7, codabar, code39", ""},
    {"flag beyond 32 bits", "date = 1", "date = 2147483648", "'date' must be -2147483648 to 2147483647", ""},
    // sizes out of range
    {"ticket too wide", "width = 220\n", "width = 5000\n", "'width' must be 16 to 800, not 5000", ""},
    {"ticket too small", "height = 93\n", "height = 10\n", "'height' must be 16 to 600, not 10", ""},
    {"font too large", "size = 16", "size = 500", "'size' must be 6 to 200, not 500", ""},
    {"line too thick", "style = dash\n", "style = dash\nline-width = 50\n", "'line-width' must be 1 to 20",
     "line-width"},
    {"barcode module too wide", "symbology = nw7\n", "symbology = nw7\nmodule = 9\n", "'module' must be 1 to 8",
     "module"},
    {"too many barcodes declared", "barcodes = 1", "barcodes = 5", "'barcodes' must be 0 to 4", ""},
    {"unknown format", "format = 1", "format = 2", "'format' must be 1 to 1, not 2", ""},
    {"box beyond the ticket", "[box]\nx = 0\n", "[box]\nx = 10\n",
     "[box] at 10,0 size 220 × 93 reaches beyond the ticket (220 × 93)", "[box]"},
    {"line beyond the ticket", "x2 = 219", "x2 = 221", "[line] reaches beyond the ticket", "[line]"},
    {"text too long", "text = {stop}",
     "text = {stop}"
     "0123456789012345678901234567890123456789012345678901234567890123456789"
     "0123456789012345678901234567890123456789012345678901234567890123456789"
     "0123456789012345678901234567890123456789012345678901234567890123456789",
     "'text' is longer than 200 characters", "text = "},
    // missing required fields
    {"text without size", "size = 16\n", "", "[text] needs 'size'", "[text]"},
    {"ticket without height", "height = 93\n", "", "[plugin] needs 'height'", "[plugin]"},
    {"print without company switching", "company-switch = 2\n", "", "[print] needs 'company-switch'", "[print]"},
    {"no print section",
     "[print]\ndate = 1\ntime = 0\nroute = 1\nstop-name = 1\nbarcode = 1\nbarcodes = 1\n"
     "barcode-route-method = 1\nmax-route = 999\nstop-first = 1\nstop-last = 99\ncompany-switch = 2\n",
     "", "no [print] section", "data = A"},
    {"barcodes without a route range", "max-route = 999\n", "", "[print] needs 'max-route' when barcode = 1",
     "[print]"},
    {"empty company", "company = 第二交通", "company = ", "'company' must not be empty", "company = \n"},
    // what the print section says must match the layout
    {"barcode count off", "barcodes = 1", "barcodes = 2", "barcodes = 2 but the file has 1 [barcode] sections", ""},
    {"barcode without barcode printing", "barcode = 1\nbarcodes = 1\n", "barcode = 0\n",
     "[barcode] needs barcode = 1 in [print]", "[barcode]"},
    {"company switching without names", "company = 第一交通\ncompany = 第二交通\n", "",
     "company-switch = 2 needs at least one 'company'", "company-switch"},
    {"names without company switching", "company-switch = 2", "company-switch = 0",
     "'company' given but company-switch is below 1", "company = 第一"},
    {"stop range reversed", "stop-last = 99", "stop-last = 0", "stop-last (0) is below stop-first (1)", ""},
    // templates
    {"unknown placeholder", "text = {stop}", "text = {stopname}", "unknown placeholder {stopname}", ""},
    {"width on a text placeholder", "text = {stop}", "text = {stop:3}", "placeholder {stop} takes no width", ""},
    {"width too large", "text = {stop}", "text = {route:11}", "width of {route:11} must be 1 to 10", ""},
    {"lone closing brace", "text = {stop}", "text = {stop}}", "'}' without '{'", ""},
    {"unclosed placeholder", "text = {stop}", "text = {stop", "'{' without '}'", ""},
    // barcodes their symbology cannot encode
    {"nw7 without start letter", "data = A{route:3}{ticket:2}B", "data = {route:3}{ticket:2}B",
     "nw7 data must start with a start/stop letter A-D", ""},
    {"nw7 without stop letter", "data = A{route:3}{ticket:2}B", "data = A{route:3}{ticket:2}",
     "nw7 data must end with a start/stop letter A-D", ""},
    {"nw7 with a letter inside", "data = A{route:3}{ticket:2}B", "data = A{route:3}E{ticket:2}B",
     "nw7 cannot encode 'E'", ""},
    {"nw7 with kanji", "data = A{route:3}{ticket:2}B", "data = A駅{route:3}B", "nw7 cannot encode '駅'", ""},
    {"stop name in a barcode", "data = A{route:3}{ticket:2}B", "data = A{stop}B", "{stop} is not one", ""},
    {"number without width in a barcode", "data = A{route:3}{ticket:2}B", "data = A{route}B", "{route} is not one", ""},
    {"itf with letters", "symbology = nw7\ndata = A{route:3}{ticket:2}B", "symbology = itf\ndata = {route:3}X",
     "itf cannot encode 'X'", "data ="},
    {"code39 lower case", "symbology = nw7\ndata = A{route:3}{ticket:2}B", "symbology = code39\ndata = r{route:3}",
     "code39 cannot encode 'r'", "data ="},
    {"code128 control check digit", "symbology = nw7\n", "symbology = code128\ncheck-digit = yes\n",
     "code128 always carries its own check character", "check-digit"},
    {"nw7 longer than zint allows", "data = A{route:3}{ticket:2}B",
     "data = A{route:10}{route:10}{route:10}{route:10}{route:10}{route:10}B", "Input too long", ""},
    {"barcode wider than its box", "data = A{route:3}{ticket:2}B", "data = A{route:10}{ticket:10}B",
     "barcode needs at least", "[barcode]"},
    {"barcode module too wide for its box", "symbology = nw7\n", "symbology = nw7\nmodule = 3\n",
     "barcode needs 273 pixels (91 modules of 3) but its box is 216 wide", "[barcode]"},
    // the file's bytes
    {"not UTF-8", "comment = 一行目", "comment = \x88\xea\x8d\x73\x96\xda", "not UTF-8 text", ""},
    {"NUL byte", "comment = 一行目", "comment = a\0b", "control character U+0000", "comment = a"},
    {"line too long", "comment = 一行目", "comment = (1100 dots)", "line is longer than 1024 bytes", "comment = ...."},
};

} // namespace

TEST(TicketPluginRead, GoodPluginGivesEverythingItSays)
{
    const PluginLoad load = parse(goodPlugin());
    // Stops the test here on failure, because the lines below dereference load.plugin.
    ASSERT_TRUE(load.ok()) << load.errors.join(u'\n').toStdString();
    const PluginInfo &i = load.plugin->info;
    EXPECT_EQ(i.reserved, 0);
    EXPECT_EQ(i.width, 220);
    EXPECT_EQ(i.height, 93);
    EXPECT_EQ(i.datePrint, 1);
    EXPECT_EQ(i.timePrint, 0);
    EXPECT_EQ(i.barcodeCount, 1);
    EXPECT_EQ(i.maxRoute, 999);
    EXPECT_EQ(i.barcodeRouteMethod, 1);
    EXPECT_EQ(i.stopRangeFirst, 1);
    EXPECT_EQ(i.stopRangeLast, 99);
    EXPECT_EQ(i.companySwitch, 2);
    EXPECT_EQ(load.plugin->background, QColor(0xFF, 0xFF, 0xF0));
    EXPECT_EQ(load.plugin->comment, (QStringList{QStringLiteral("一行目"), QStringLiteral("二行目")}));
    EXPECT_EQ(load.plugin->companies, (QStringList{QStringLiteral("第一交通"), QStringLiteral("第二交通")}));
    // Elements keep the order of their sections in the file: box, line, text, barcode. The size is
    // asserted first because the fixed indexes 0 to 3 below rely on it.
    ASSERT_EQ(load.plugin->elements.size(), 4);
    EXPECT_TRUE(std::holds_alternative<ticket::BoxElement>(load.plugin->elements[0]));
    EXPECT_TRUE(std::holds_alternative<ticket::LineElement>(load.plugin->elements[1]));
    // std::get throws if the element holds another type, so a wrong type at this index fails the
    // test as well.
    const auto &text = std::get<ticket::TextElement>(load.plugin->elements[2]);
    EXPECT_EQ(text.rect, QRect(2, 2, 216, 28));
    // The file says only align = center; the vertical centring is expected in addition to the
    // horizontal one the key asks for.
    EXPECT_EQ(text.align, Qt::AlignHCenter | Qt::AlignVCenter);
    const auto &bar = std::get<ticket::BarcodeElement>(load.plugin->elements[3]);
    EXPECT_EQ(bar.symbology, ticket::Symbology::Nw7);
}

TEST(TicketPluginRead, AcceptsByteOrderMarkCrLfCommentsAndOtherGoodForms)
{
    // Every line end becomes CR LF, so a reader that kept the CR would see values such as "220\r"
    // and refuse the numbers.
    QByteArray crlf = goodPlugin();
    crlf.replace("\n", "\r\n");
    struct Case
    {
        // Identifies the variant in the failure output, since all of them run through the same
        // check.
        const char *name;
        QByteArray text;
    };
    // Each variant edits its own copy of the good plugin. For barcode printing 2, the [barcode]
    // section turns into a plain [box] and loses its symbology and data, while barcodes = 1 stays,
    // so the declared count is accepted with no barcode section present. In the last row the outer
    // pairs of braces are literal characters around the placeholder {stop}.
    const Case cases[] = {
        {"BOM", QByteArray("\xEF\xBB\xBF") + goodPlugin()},
        {"CR LF", crlf},
        {"no final line end", goodPlugin().chopped(1)},
        {"spaces and tabs", QByteArray(goodPlugin()).replace("size = 16", "\t size\t=   16  ")},
        {"codabar is nw7", QByteArray(goodPlugin()).replace("symbology = nw7", "symbology = codabar")},
        {"code128", QByteArray(goodPlugin())
                        .replace("symbology = nw7\ndata = A{route:3}{ticket:2}B",
                                 "symbology = code128\ndata = R{route:3}-{ticket:2}")},
        {"itf with check digit", QByteArray(goodPlugin())
                                     .replace("symbology = nw7\ndata = A{route:3}{ticket:2}B",
                                              "symbology = itf\ncheck-digit = yes\ndata = {year}{month}{day}")},
        {"barcode printing 2 with no barcode", QByteArray(goodPlugin())
                                                   .replace("barcode = 1", "barcode = 2")
                                                   .replace("[barcode]", "[box]")
                                                   .replace("symbology = nw7\ndata = A{route:3}{ticket:2}B\n", "")},
        {"braces doubled", QByteArray(goodPlugin()).replace("text = {stop}", "text = {{{stop}}}")},
    };
    for (const Case &c : cases) {
        // EXPECT rather than ASSERT lets the remaining variants run after one is refused.
        const PluginLoad load = parse(c.text);
        EXPECT_TRUE(load.ok()) << c.name << ": " << load.errors.join(u'\n').toStdString();
    }
}

TEST(TicketPluginRead, RefusesEveryFaultWithFileAndLine)
{
    const QByteArray good = goodPlugin();
    for (const BadCase &c : kBadCases) {
        // A fresh copy for each row, so that faults do not add up from one row to the next.
        QByteArray text = good;
        const QByteArray from(c.from);
        // Building from a C string stops at the first NUL, so the NUL row arrives here as "comment
        // = a". The explicit length 13 below restores it: 11 characters, the NUL and the b.
        QByteArray to(c.to);
        // Two changes that a C string cannot hold.
        if (QByteArrayView(c.name) == "NUL byte")
            to = QByteArray("comment = a\0b", 13);
        // The table holds only a placeholder for this row. The real value is 10 + 1100 = 1110
        // bytes long, above the limit of 1024.
        if (QByteArrayView(c.name) == "line too long")
            to = "comment = " + QByteArray(1100, '.');
        // Guards the table against edits of goodPlugin(): if from were no longer there, replace()
        // would change nothing and the row would test the unchanged plugin.
        ASSERT_TRUE(text.contains(from)) << c.name;
        // Replaces every occurrence. width = 220 stands in both [plugin] and [box], so both
        // change; the first message and lineOf() then both refer to the one in [plugin].
        text.replace(from, to);
        const PluginLoad load = parse(text);
        EXPECT_FALSE(load.ok()) << c.name;
        // first() below needs a non-empty list, hence ASSERT.
        ASSERT_FALSE(load.errors.isEmpty()) << c.name;
        // Only the first message is compared, as one change may lead to further errors after it.
        const QString first = load.errors.first();
        EXPECT_TRUE(first.contains(QString::fromUtf8(c.want))) << c.name << ": " << first.toStdString();
        const QByteArray at = *c.at ? QByteArray(c.at) : to.left(to.indexOf('\n') < 0 ? to.size() : to.indexOf('\n'));
        const int line = at.isEmpty() ? 0 : lineOf(text, at);
        EXPECT_TRUE(first.startsWith(QStringLiteral("t.4SP:%1: ").arg(line))) << c.name << ": " << first.toStdString();
    }
}

TEST(TicketPluginRead, BoundsCountsAndSize)
{
    // The good plugin already has 4 elements, so 250 more lines make 254, past the limit of 200.
    // The message is looked for at the end of the list.
    QByteArray many = goodPlugin();
    for (int i = 0; i < 250; ++i)
        many += "[line]\nx1 = 0\ny1 = 0\nx2 = 1\ny2 = 1\n";
    PluginLoad load = parse(many);
    EXPECT_FALSE(load.ok());
    EXPECT_TRUE(load.errors.last().contains(QStringLiteral("more than 200 lines, boxes, texts and barcodes")))
        << load.errors.last().toStdString();

    // One barcode is there already, so four more make five, one above the limit.
    QByteArray barcodes = goodPlugin();
    for (int i = 0; i < 4; ++i)
        barcodes += "[barcode]\nx = 2\ny = 40\nwidth = 216\nheight = 40\nsymbology = nw7\ndata = A1B\n";
    load = parse(barcodes);
    EXPECT_FALSE(load.ok());
    EXPECT_TRUE(load.errors.first().contains(QStringLiteral("more than 4 barcodes")))
        << load.errors.first().toStdString();

    // Each pass puts one comment line before [print] and keeps the header for the next pass, so
    // all of them land at the end of the [plugin] section. With the two already there that makes
    // 102, above the limit of 100.
    QByteArray comments = goodPlugin();
    for (int i = 0; i < 100; ++i)
        comments.replace("[print]\n", "comment = x\n[print]\n");
    load = parse(comments);
    EXPECT_FALSE(load.ok());
    EXPECT_TRUE(load.errors.first().contains(QStringLiteral("more than 100 'comment' lines")));

    QByteArray big = goodPlugin();
    big += QByteArray(ticket::kMaxFileBytes, '#');
    load = parse(big);
    EXPECT_FALSE(load.ok());
    EXPECT_EQ(load.errors, QStringList{QStringLiteral("t.4SP:1: file is larger than 65536 bytes")});

    // A file of nothing but faults stops after a bounded number of messages.
    load = parse(QByteArray(2000, '\n').replace("\n", "junk\n"));
    // Each of the 2000 line ends became a faulty "junk" line, yet only kMaxErrors messages may be
    // kept, plus the closing one that says reading stopped.
    EXPECT_EQ(load.errors.size(), ticket::kMaxErrors + 1);
    EXPECT_TRUE(load.errors.last().endsWith(QStringLiteral("too many errors, reading stopped")));
}

TEST(TicketPluginRead, DamagedFilesNeverCrashAndAlwaysExplain)
{
    // Every cut of the good plugin and of the shipped ones, and random byte
    // changes, must give either a plugin or errors in file:line form.
    static const QRegularExpression form(QStringLiteral("^t\\.4SP:[0-9]+: .+"));
    // Starts with the built-in text and adds the shipped files, so new .4SP files in the source
    // directory are covered without a change here.
    QList<QByteArray> sources{goodPlugin()};
    for (const QString &name : QDir(sourcePluginDir()).entryList({QStringLiteral("*.4SP")})) {
        QFile f(sourcePluginDir() + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        sources << f.readAll();
    }
    // The fixed seed repeats the same byte changes on each run with the same sources, so a failure
    // can be reproduced.
    QRandomGenerator random(4711);
    // An ASSERT inside the lambda leaves only the lambda; the loops below go on with the next
    // input.
    const auto check = [&](const QByteArray &bytes) {
        const PluginLoad load = parse(bytes);
        // Requires exactly one of the two results: a usable plugin without errors, or no plugin
        // and at least one error. Both together or neither fails.
        ASSERT_NE(load.ok(), !load.errors.isEmpty());
        for (const QString &e : load.errors)
            ASSERT_TRUE(form.match(e).hasMatch()) << e.toStdString();
    };
    for (const QByteArray &src : sources) {
        // Tries lengths 0, 7, 14 and so on, beginning with empty input. The steps of 7 also end
        // inside keys, numbers and multi-byte characters.
        for (qsizetype cut = 0; cut < src.size(); cut += 7)
            check(src.left(cut));
        // Every round starts from the undamaged source again, so at most four bytes differ from
        // it; fewer if an index repeats or the random value equals the old one.
        for (int n = 0; n < 300; ++n) {
            QByteArray bytes = src;
            // bounded() excludes its upper limit, so the index stays inside the array as long as
            // the source is not empty.
            for (int k = 0; k < 4; ++k)
                bytes[random.bounded(static_cast<int>(bytes.size()))] = static_cast<char>(random.bounded(256));
            check(bytes);
        }
    }
}

TEST(TicketPluginFile, RefusesWhatIsNoRegularReadableFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe.4SP"));
    // mkfifo() is a POSIX call that takes a path in the file system's encoding, hence
    // encodeName().
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString big = dir.filePath(QStringLiteral("big.4SP"));
    {
        // The inner scope closes the file before it is read. Its size is 1 << 20 = 1048576 bytes,
        // 16 times the limit.
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(1 << 20));
    }
    struct Case
    {
        QString path;
        const char *want;
    };
    // A directory, a pipe and a device all have to be refused by their file type. /dev/zero would
    // never reach an end if it were read.
    const Case cases[] = {
        {QString(), "no file named"},
        {dir.filePath(QStringLiteral("missing.4SP")), "no such file"},
        {dir.path(), "not a regular file"},
        {fifo, "not a regular file"}, // opening a pipe would wait for a writer
        {QStringLiteral("/dev/zero"), "not a regular file"},
        {big, "file is larger than 65536 bytes"},
    };
    for (const Case &c : cases) {
        PluginInfo info;
        // A marker value: if a refused read wrote to the record, 77 would be lost.
        info.width = 77;
        EXPECT_EQ(readTicketPluginInfo(c.path, info), 0) << c.want;
        EXPECT_EQ(info.width, 77) << "a refused plugin leaves the record alone";
        const PluginLoad load = ticket::loadTicketPlugin(c.path);
        ASSERT_EQ(load.errors.size(), 1);
        EXPECT_EQ(load.errors.first(), c.path + QStringLiteral(": ") + QString::fromUtf8(c.want));
    }
}

TEST(TicketPluginFile, ShippedSamplesReportWhatTheyPrint)
{
    // Both samples are copied beside the program, unchanged.
    const QStringList shipped = QDir(sourcePluginDir()).entryList({QStringLiteral("*.4SP")});
    // entryList() sorts by name by default, so the order is stable. A new sample has to be added
    // to this list.
    EXPECT_EQ(shipped, (QStringList{QStringLiteral("barcode-company.4SP"), QStringLiteral("standard.4SP")}));
    for (const QString &name : shipped) {
        QFile a(sourcePluginDir() + u'/' + name), b(sharedPlugin(name));
        // Both files must be open before comparing, as two failed reads would give equal empty
        // arrays.
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(a.readAll(), b.readAll()) << name.toStdString();
        const PluginLoad load = ticket::loadTicketPlugin(sharedPlugin(name));
        EXPECT_TRUE(load.ok()) << load.errors.join(u'\n').toStdString();
    }

    PluginInfo plain;
    ASSERT_NE(readTicketPluginInfo(sharedPlugin(QStringLiteral("standard.4SP")), plain), 0);
    // The raw comparison covers 14 × 4 = 56 bytes, so it fixes the order and width of the fields
    // in PluginInfo as well as their values. Reordering, inserting or widening a field breaks it.
    const qint32 wantPlain[14] = {0, 220, 93, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&plain, wantPlain, sizeof wantPlain), 0);
    // The number of property lines depends on the plugin: 6 for this one without barcodes, 10 for
    // the barcode sample below.
    EXPECT_EQ(pluginPropertyLines(plain).size(), 6);

    PluginInfo bars;
    ASSERT_NE(readTicketPluginInfo(sharedPlugin(QStringLiteral("barcode-company.4SP")), bars), 0);
    const qint32 wantBars[14] = {0, 230, 116, 1, 1, 1, 1, 1, 2, 9999, 0, 1, 99, 1};
    EXPECT_EQ(std::memcmp(&bars, wantBars, sizeof wantBars), 0);
    EXPECT_EQ(pluginPropertyLines(bars).size(), 10);
    EXPECT_EQ(ticket::loadTicketPlugin(sharedPlugin(QStringLiteral("barcode-company.4SP"))).plugin->companies.size(),
              3);
}

TEST(TicketPluginFile, ReadsOncePerModificationAndRereadsAChangedFile)
{
    // The cache outlives a single test, so it is emptied to start from a known state.
    ticket::clearTicketPluginCache();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.4SP"));
    writeFile(path, goodPlugin());
    const PluginLoad first = ticket::loadTicketPlugin(path);
    ASSERT_TRUE(first.ok());
    // Compares addresses, not contents: a second parse would give an equal plugin in another
    // object. Holding first keeps the object alive, so its address cannot be reused meanwhile.
    EXPECT_EQ(ticket::loadTicketPlugin(path).plugin.get(), first.plugin.get()) << "the same file is parsed once";

    // A changed file (same size, later time) is read again.
    writeFile(path, QByteArray(goodPlugin()).replace("max-route = 999", "max-route = 998"));
    // 999 and 998 have the same length, so the size cannot reveal the change. The time is moved 5
    // seconds ahead because two quick writes may otherwise get the same timestamp. setFileTime()
    // needs the file to be open.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QFileInfo(path).lastModified().addSecs(5), QFileDevice::FileModificationTime));
    f.close();
    PluginInfo info;
    // Goes through the other entry point, which has to notice the change too and return 1.
    ASSERT_EQ(readTicketPluginInfo(path, info), 1);
    EXPECT_EQ(info.maxRoute, 998);

    // A file turned bad is refused at once, and a good one again accepted.
    writeFile(path, QByteArray(goodPlugin()).replace("size = 16", "size = 1600"));
    // size = 1600 is above the font limit of 200 and makes the file two bytes longer. The earlier
    // good result must not be served in its place.
    EXPECT_EQ(readTicketPluginInfo(path, info), 0);
    writeFile(path, goodPlugin());
    EXPECT_EQ(readTicketPluginInfo(path, info), 1);
    // The record still held 998 from before, so 999 can only come from this last read.
    EXPECT_EQ(info.maxRoute, 999);
}

TEST(TicketPluginFile, TheDocumentedExampleIsAUsablePlugin)
{
    QFile doc(QStringLiteral(KESTROVA_SOURCE_DIR "/docs/plugin-format.md"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QByteArray text = doc.readAll();
    // The heading anchors the search, so code blocks earlier in the document are passed over.
    // Renaming the heading fails the test.
    const qsizetype section = text.indexOf("## An example");
    ASSERT_GE(section, 0);
    // Skips the three backticks and the line end, 4 bytes. The opening fence has to be bare: with
    // a language name after the backticks it would not match.
    const qsizetype start = text.indexOf("```\n", section) + 4;
    const qsizetype end = text.indexOf("```", start);
    ASSERT_GT(end, start);
    // Only the text between the fences is parsed, so line numbers in a failure count from the
    // start of the example, not of the document.
    const PluginLoad load = parse(text.mid(start, end - start));
    ASSERT_TRUE(load.ok()) << load.errors.join(u'\n').toStdString();
    EXPECT_EQ(load.plugin->info.stopNamePrint, 1);
    // Ties the test to the documented example: adding or removing an element there means changing
    // this count.
    EXPECT_EQ(load.plugin->elements.size(), 3);
}
