/*
 * Prints announcement texts beside their readings, separated by tabs, for an announcement CSV, for
 * one text on the command line or for the lines of standard input. runReadings() checks the
 * arguments, prepares one KanaReader and hands it to the branch that fits. Texts and readings go
 * to stdout in UTF-8, complaints to stderr. The reader has to be prepared before the first read,
 * and the executable path set before that.
 */
#include "Readings.h"

#include "core/platform/AppInfo.h"
#include "core/sound/KanaReader.h"
#include "core/sound/SpeechEngine.h"
#include "core/sound/TapeFile.h"

#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

constexpr int kOk = 0;
constexpr int kFault = 1;
constexpr int kUsage = 2;

const char kUsageLine[] = "usage: kestrova-route readings ANNOUNCEMENTS.csv | --text TEXT | -\n";

void print(std::FILE *to, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to);
}

// "text<TAB>reading", and "<TAB>unread: …" when something of the text is not spoken.
QString line(const QString &text, const KanaReader::Reading &r)
{
    QString out = text + u'\t' + r.kana;
    if (!r.unread.isEmpty())
        out += QStringLiteral("\tunread: ") + r.unread.join(u' ');
    return out + u'\n';
}

int readFile(const KanaReader &reader, const QString &path)
{
    const TapeRead tape = readTapeFile(path);
    if (tape.result == TapeRead::Result::NotOpened) {
        print(stderr, QStringLiteral("kestrova-route: %1: cannot read the file\n").arg(path));
        return kFault;
    }
    for (qsizetype n = 0; n < tape.entries.size(); ++n) {
        // Records before a broken one are still printed. failedRecord counts from 1: with
        // failedRecord 3 the loop prints n = 0 and n = 1 and stops at n = 2, and the message
        // follows on stderr.
        if (tape.result == TapeRead::Result::Failed && n + 1 >= tape.failedRecord)
            break;
        const QString &text = tape.entries[n].text;
        print(stdout, QString::number(n + 1) + u'\t' + line(text, reader.read(text)));
    }
    if (tape.result == TapeRead::Result::Failed) {
        print(stderr, QStringLiteral("kestrova-route: %1\n").arg(tape.message));
        return kFault;
    }
    return kOk;
}

int readInput(const KanaReader &reader)
{
    std::string bytes;
    int n = 0;
    while (std::getline(std::cin, bytes)) {
        ++n;
        QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        // getline removes only the line feed, so CR LF endings would leave a carriage return for
        // the reader.
        if (text.endsWith(u'\r'))
            text.chop(1);
        const KanaReader::Reading r = reader.read(text);
        // Unlike line(), this keeps unread parts out of stdout, so an input line gives text and
        // reading alone, an empty line included.
        print(stdout, text + u'\t' + r.kana + u'\n');
        if (!r.unread.isEmpty())
            print(stderr, QStringLiteral("kestrova-route: line %1: unread: %2\n").arg(n).arg(r.unread.join(u' ')));
    }
    return std::fflush(stdout) == 0 ? kOk : kFault;
}

} // namespace

int runReadings(const QStringList &args)
{
    const bool text = args.size() == 2 && args[0] == QStringLiteral("--text");
    // No argument, --text without its text and an unknown option such as -x all end here; a lone -
    // passes, as it stands for standard input.
    if (!(args.size() == 1 || text) || (args.size() == 1 && args[0].startsWith(u'-') && args[0] != u"-")) {
        std::fputs(kUsageLine, stderr);
        return kUsage;
    }
    // The shipped reading list is found beside the executable, as the program finds it.
    appinfo::setExecutablePath(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    KanaReader reader;
    QStringList errors;
    const bool opened = SpeechEngine::prepareReader(reader, SpeechEngine::dictionaryDir(), &errors);
    // Printed whether or not the reader opened; only opened decides whether the tool goes on.
    for (const QString &e : errors)
        print(stderr, QStringLiteral("kestrova-route: ") + e + u'\n');
    if (!opened) {
        print(stderr, QStringLiteral("kestrova-route: the MeCab dictionary naist-jdic is not installed\n"));
        return kFault;
    }
    if (text) {
        print(stdout, line(args[1], reader.read(args[1])));
        return kOk;
    }
    return args[0] == u"-" ? readInput(reader) : readFile(reader, args[0]);
}
