// The values a ticket prints, the barcode character rules, and the texts the
// options dialog shows for a plugin.
#include "PluginTestSupport.h"

#include "core/ticket/Barcode.h"
#include "core/ticket/TicketPluginCalls.h"
#include "core/ticket/TicketTemplate.h"

using namespace ticket;

namespace {

// Parses a template and expands it in one step. parseTemplate() returns an empty string on success
// and a reason otherwise. The check is an EXPECT because ASSERT cannot be used in a function that
// returns a value.
QString fill(const char16_t *text, const DrawValues &v, const QStringList &companies = {})
{
    Template t;
    const QString why = parseTemplate(QString::fromUtf16(text), t);
    EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    return expand(t, v, companies);
}

// The common starting point, from which tests change single fields. Day, month, hour, minute,
// second and the numbers have one significant digit where possible, so missing zero padding shows.
// The company is a zero-based index, so 1 means the second name in a list.
DrawValues values()
{
    DrawValues v;
    v.stopName = QStringLiteral("市役所前");
    v.date = QStringLiteral("04-01-2026");
    v.time = QStringLiteral("09:05:07");
    v.route = 12;
    v.ticket = 5;
    v.row = 3;
    v.company = 1;
    return v;
}

} // namespace

TEST(TicketValues, PlaceholdersTakeTheDrawingsValues)
{
    const QStringList companies{QStringLiteral("甲交通"), QStringLiteral("乙交通")};
    struct Case
    {
        const char16_t *text;
        const char16_t *want;
    };
    // A number after the colon is a width filled with zeros: route 12, ticket 5 and row 3 give
    // 0012, 005 and 03. Company index 1 prints the second name, and its number counts from one,
    // hence 2. A doubled brace prints one brace, so {{{route}}} is a brace, the route and a brace:
    // {12}.
    const Case cases[] = {
        {u"{stop}から乗車", u"市役所前から乗車"},
        {u"{date} {time}", u"04-01-2026 09:05:07"},
        {u"{year}年{month}月{day}日", u"2026年04月01日"},
        {u"{hour}{minute}{second}", u"090507"},
        {u"系統{route} 券{ticket} 順{row}", u"系統12 券5 順3"},
        {u"{route:4}{ticket:3}{row:2}", u"001200503"},
        {u"{company}/{companyno}/{companyno:2}", u"乙交通/2/02"},
        {u"{{route}} {{{route}}}", u"{route} {12}"},
        {u"", u""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fill(c.text, values(), companies), QString::fromUtf16(c.want))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(TicketValues, NumbersOfAFixedWidthKeepTheirWidth)
{
    DrawValues v = values();
    struct Case
    {
        qint32 route;
        const char16_t *plain;
        const char16_t *wide;
    };
    // Without a width a number prints as it is, sign included. With width 3 the result has exactly
    // three digits: 7 is filled up to 007, and 12345 loses its upper digits and leaves 345. A
    // barcode relies on this constant length.
    const Case cases[] = {
        {0, u"0", u"000"},
        {7, u"7", u"007"},
        {12345, u"12345", u"345"}, // only the lowest digits fit the field
        {-4, u"-4", u"000"},       // a printed field carries no sign
        {2147483647, u"2147483647", u"647"},
    };
    for (const Case &c : cases) {
        v.route = c.route;
        EXPECT_EQ(fill(u"{route}", v), QString::fromUtf16(c.plain)) << c.route;
        EXPECT_EQ(fill(u"{route:3}", v), QString::fromUtf16(c.wide)) << c.route;
    }
    v.route = 12;
    // Ten digits are enough for the largest route, 2147483647, so at this width nothing is cut
    // off.
    EXPECT_EQ(fill(u"{route:10}", v), QStringLiteral("0000000012"));
}

TEST(TicketValues, DateAndTimeAreReadInBothFormsTheProgramPasses)
{
    struct Case
    {
        const char16_t *date;
        const char16_t *time;
        const char16_t *want;
    };
    // The separator decides the order: dashes mean month, day, year, and slashes mean year, month,
    // day. Single digits are accepted and filled up, so 4-1-2026 gives 20260401. 2026-04-01 mixes
    // the two forms and counts as unreadable, and a time needs all three parts, so 09:05 gives
    // zeros as well.
    const Case cases[] = {
        {u"04-01-2026", u"09:05:07", u"20260401 090507"}, // the system date form
        {u"2026/04/01", u"23:59:59", u"20260401 235959"}, // the fixed date as the options dialog shows it
        {u"4-1-2026", u"9:5:7", u"20260401 090507"},
        {u"2026/4/1", u"00:00:00", u"20260401 000000"},
        {u"令和8年4月1日", u"9時5分", u"00000000 000000"}, // anything else prints zeros
        {u"", u"", u"00000000 000000"},
        {u"2026-04-01", u"09:05", u"00000000 000000"},
    };
    DrawValues v = values();
    for (const Case &c : cases) {
        v.date = QString::fromUtf16(c.date);
        v.time = QString::fromUtf16(c.time);
        // Zeros keep the full width of each part, so the length is the same for readable and
        // unreadable input: eight digits, a space and six digits.
        EXPECT_EQ(fill(u"{year}{month}{day} {hour}{minute}{second}", v), QString::fromUtf16(c.want))
            << v.date.toStdString();
        EXPECT_EQ(fill(u"{date}", v), v.date) << "the date text itself prints as passed";
    }
}

TEST(TicketValues, CompanyOutsideTheListPrintsNothing)
{
    const QStringList companies{QStringLiteral("甲交通")};
    DrawValues v = values();
    // With one company only index 0 is valid. The values are just below the list, just past its
    // end, and both ends of qint16. Simply adding one to 32767 would give 32768 and print its last
    // digit, 8, where 0 is wanted.
    for (const qint16 company : {qint16(-1), qint16(1), qint16(-32768), qint16(32767)}) {
        v.company = company;
        EXPECT_EQ(fill(u"[{company}]{companyno:1}", v, companies), QStringLiteral("[]0")) << company;
    }
    // The valid index is checked with the same template, so the empty results above cannot come
    // from a template that never prints a company.
    v.company = 0;
    EXPECT_EQ(fill(u"[{company}]{companyno:1}", v, companies), QStringLiteral("[甲交通]1"));
}

TEST(TicketValues, AnExpansionStopsAtItsLimitWithoutMakingTheRest)
{
    DrawValues v = values();
    v.stopName = QString(32767, u'霞');
    // This character takes two UTF-16 units, and limits and sizes are counted in units, not in
    // characters.
    const QString kanjiOfTwoUnits = QString::fromUcs4(U"\U00020BB7"); // 𠮷, a surrogate pair
    const struct
    {
        const char16_t *text;
        QString stopName;
        // The limit is handed to expand(), and size is the length expected back.
        qsizetype limit;
        qsizetype size;
        bool cut;
    } cases[] = {
        {u"{stop}", QStringLiteral("市役所前"), kMaxElementChars, 4, false},
        {u"{stop}{stop}{stop}", v.stopName, kMaxElementChars, kMaxElementChars, true},
        {u"前{stop}後", QString(254, u'a'), kMaxElementChars, 256, false}, // exactly the limit
        {u"前{stop}後", QString(255, u'a'), kMaxElementChars, 256, true},
        {u"{stop}", QString(255, u'a') + kanjiOfTwoUnits, kMaxElementChars, 255, true}, // never half a pair
        {u"{route:3}-{stop}", QStringLiteral("駅"), 3, 3, true},
        {u"{stop}", QStringLiteral("駅"), 0, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        Template t;
        ASSERT_TRUE(parseTemplate(QString::fromUtf16(c.text), t).isEmpty());
        DrawValues w = v;
        w.stopName = c.stopName;
        // Starts as the opposite of the expected value, so the check below fails if expand() never
        // sets it.
        bool cut = !c.cut;
        const QString out = expand(t, w, {}, c.limit, &cut);
        EXPECT_EQ(out.size(), c.size);
        EXPECT_EQ(cut, c.cut);
        EXPECT_TRUE(out.isEmpty() || !out.back().isHighSurrogate());
        // The limit of 1048576 is above the longest text here, 3 * 32767 = 98301 units, so this
        // expansion is whole and the limited one must be its beginning.
        EXPECT_EQ(out, expand(t, w, {}, 1 << 20).left(c.size)) << "the beginning of the whole text";
    }
}

TEST(TicketValues, BarcodeDataKnowsWhichPlaceholdersGiveFixedDigits)
{
    struct Case
    {
        // For a null unfixed, every placeholder has a fixed number of digits and probe is
        // compared. Otherwise unfixed is the placeholder to be reported, and probe is not used.
        const char16_t *text;
        const char16_t *unfixed;
        const char16_t *probe;
    };
    // A route or ticket has a fixed length only with a width, while the parts of date and time
    // have one by themselves. The probe puts zeros in place of the digits: widths 4 and 3 give
    // seven zeros, and year, month, day and hour give 4 + 2 + 2 + 2 = 10. Data can so be checked
    // before real values are known.
    const Case cases[] = {
        {u"A{route:4}{ticket:3}B", nullptr, u"A0000000B"},
        {u"C{year}{month}{day}{hour}D", nullptr, u"C0000000000D"},
        {u"A{route}B", u"{route}", nullptr},
        {u"A{stop}B", u"{stop}", nullptr},
        {u"A{date}B", u"{date}", nullptr},
        {u"A{time}B", u"{time}", nullptr},
        {u"A{company}B", u"{company}", nullptr},
    };
    for (const Case &c : cases) {
        Template t;
        ASSERT_TRUE(parseTemplate(QString::fromUtf16(c.text), t).isEmpty());
        // The result is the placeholder as written in the template, braces included, or nothing
        // when all are fixed.
        const auto unfixed = firstUnfixedField(t);
        if (c.unfixed) {
            ASSERT_TRUE(unfixed.has_value()) << QString::fromUtf16(c.text).toStdString();
            EXPECT_EQ(*unfixed, QString::fromUtf16(c.unfixed));
        } else {
            EXPECT_FALSE(unfixed.has_value());
            EXPECT_EQ(probe(t), QString::fromUtf16(c.probe));
        }
    }
}

TEST(Barcode, CharacterRulesOfEachSymbology)
{
    struct Case
    {
        Symbology s;
        const char *data;
        // A part of the expected message, or an empty string for data that is accepted.
        const char *problem;
    };
    // NW-7 needs one of the letters A to D at each end and at least one character between them, so
    // C1D passes and AB does not. The same letters are refused in the middle, and lower case is
    // refused throughout. Empty data is refused with its own message.
    const Case cases[] = {
        {Symbology::Nw7, "A0123456789-$:/.+D", ""},
        {Symbology::Nw7, "C1D", ""},
        {Symbology::Nw7, "AB", "nw7 data needs a start letter"},
        {Symbology::Nw7, "0123B", "must start with a start/stop letter A-D, not '0'"},
        {Symbology::Nw7, "A0123", "must end with a start/stop letter A-D, not '3'"},
        {Symbology::Nw7, "A01C23B", "nw7 cannot encode 'C'"},
        {Symbology::Nw7, "a0b", "must start with a start/stop letter A-D, not 'a'"},
        {Symbology::Code39, "KESTROVA 12-3.$/+%", ""},
        {Symbology::Code39, "abc", "code39 cannot encode 'a'"},
        {Symbology::Code128, "Kestrova {12}~", ""},
        {Symbology::Code128, "tab\there", "code128 cannot encode byte 0x09"},
        {Symbology::Itf, "0123456789", ""},
        {Symbology::Itf, "12-34", "itf cannot encode '-'"},
        {Symbology::Itf, "", "barcode data is empty"},
    };
    for (const Case &c : cases) {
        const QString problem = barcodeCharacterProblem(c.s, QByteArray(c.data));
        if (*c.problem == 0)
            EXPECT_TRUE(problem.isEmpty()) << c.data << ": " << problem.toStdString();
        else
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.problem))) << c.data << ": " << problem.toStdString();
        // zint is asked only for data the rules accept, and then encodes it.
        EXPECT_EQ(encodeBarcode(c.s, QByteArray(c.data), false).ok(), problem.isEmpty()) << c.data;
    }
}

TEST(Barcode, ModulesStartAndEndDarkAndACheckDigitAddsACharacter)
{
    const BarcodeModules plain = encodeBarcode(Symbology::Nw7, "A12345B", false);
    // Ends the test before first() and last() are called, since both need a list that is not
    // empty.
    ASSERT_TRUE(plain.ok());
    // A dark module is true. Dark ends mean that the list holds the symbol alone, without a light
    // margin, so whoever draws it has to leave that space.
    EXPECT_TRUE(plain.bars.first());
    EXPECT_TRUE(plain.bars.last());
    const BarcodeModules checked = encodeBarcode(Symbology::Nw7, "A12345B", true);
    ASSERT_TRUE(checked.ok());
    // Only growth is checked, not an exact number of modules.
    EXPECT_GT(checked.bars.size(), plain.bars.size());
    // Same data, same bars; other data, other bars.
    EXPECT_EQ(encodeBarcode(Symbology::Nw7, "A12345B", false).bars, plain.bars);
    EXPECT_NE(encodeBarcode(Symbology::Nw7, "A12346B", false).bars, plain.bars);
    // What zint refuses comes back as a reason, not a crash.
    const BarcodeModules tooLong = encodeBarcode(Symbology::Nw7, "A" + QByteArray(100, '1') + "B", false);
    EXPECT_FALSE(tooLong.ok());
    EXPECT_TRUE(tooLong.bars.isEmpty());
}

TEST(PluginListing, SixLinesWithoutBarcodesTenWithThem)
{
    // One info object is changed step by step through the whole test, so each later check builds
    // on the values set before it.
    PluginInfo info;
    info.datePrint = 1;
    info.timePrint = 2; // only 1 counts as supported
    info.routePrint = 0;
    info.stopNamePrint = 1;
    info.barcodePrint = 0;
    info.barcodeCount = 2; // not listed without barcode printing
    info.companySwitch = 0;
    EXPECT_EQ(pluginPropertyLines(info), (QStringList{
                                             QStringLiteral("日付の印字 ---> 可能"),
                                             QStringLiteral("時刻の印字 ---> 不可"),
                                             QStringLiteral("系統番号の印字 ---> 不可"),
                                             QStringLiteral("停名の印字 ---> 可能"),
                                             QStringLiteral("バーコード印字 ---> 不可"),
                                             QStringLiteral("社名切り替え:---> 不可"),
                                         }));
    // For the barcode only 1 means supported. With 2 the four detail lines stay away and the list
    // keeps its 6 lines.
    info.barcodePrint = 2;
    EXPECT_EQ(pluginPropertyLines(info).size(), 6);
    EXPECT_EQ(pluginPropertyLines(info)[4], QStringLiteral("バーコード印字 ---> 不可"));

    info.barcodePrint = 1;
    info.barcodeRouteMethod = 1;
    info.maxRoute = 999;
    info.stopRangeFirst = 1;
    info.stopRangeLast = 50;
    info.companySwitch = 3; // any value from 1 up switches companies
    EXPECT_EQ(pluginPropertyLines(info), (QStringList{
                                             QStringLiteral("日付の印字 ---> 可能"),
                                             QStringLiteral("時刻の印字 ---> 不可"),
                                             QStringLiteral("系統番号の印字 ---> 不可"),
                                             QStringLiteral("停名の印字 ---> 可能"),
                                             QStringLiteral("バーコード印字 ---> 可能"),
                                             QStringLiteral("バーコード本数 ---> 2"),
                                             QStringLiteral("バーコード系統方式 ---> 連番式"),
                                             QStringLiteral("設定可能な系統範囲 ---> 1 ～ 999"),
                                             QStringLiteral("停留所認識範囲 ---> 1 ～ 50"),
                                             QStringLiteral("社名切り替え:---> 可能"),
                                         }));
    // Only 1 selects the serial-number wording. Zero, a larger value and a negative one all fall
    // back to route number plus direction flag.
    for (const qint32 method : {0, 2, -1}) {
        info.barcodeRouteMethod = method;
        EXPECT_EQ(pluginPropertyLines(info)[6], QStringLiteral("バーコード系統方式 ---> 系統番号＋往復フラグ"))
            << method;
    }
    // Unlike the print flags, this value is tested as a range, so 2 counts as yes here but as no
    // for the time.
    for (const qint32 sw : {1, 2, 2147483647}) {
        info.companySwitch = sw;
        EXPECT_EQ(pluginPropertyLines(info).last(), QStringLiteral("社名切り替え:---> 可能")) << sw;
    }
    // Zero and below mean no switching, which fixes the lower edge of that range.
    for (const qint32 sw : {0, -1}) {
        info.companySwitch = sw;
        EXPECT_EQ(pluginPropertyLines(info).last(), QStringLiteral("社名切り替え:---> 不可")) << sw;
    }
}

TEST(PluginListing, DateLabelIsYearSlashTwoDigitMonthSlashTwoDigitDay)
{
    struct Case
    {
        // The only parts of the time that the label depends on.
        quint16 y, m, d;
        const char *want;
    };
    // Month and day are filled to two digits, so April 1 becomes 04/01, while 12/31 shows that
    // two-digit values pass unchanged.
    const Case cases[] = {
        {2026, 4, 1, "2026/04/01"},
        {2026, 12, 31, "2026/12/31"},
        {1999, 10, 9, "1999/10/09"},
        {987, 1, 2, "987/01/02"}, // the year as a plain decimal number
    };
    for (const Case &c : cases) {
        SystemTime t;
        t.wYear = c.y;
        t.wMonth = c.m;
        t.wDay = c.d;
        EXPECT_EQ(dateLabelText(t), QString::fromLatin1(c.want));
    }
}
