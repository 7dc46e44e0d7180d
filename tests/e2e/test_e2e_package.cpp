// The Debian package (CPack): its files and fields, an installation with
// dpkg into a scratch root whose package database is this machine's (so
// that every dependency must be met by a real package), apt's plan for a
// machine with nothing installed, and the packaged program started there by
// an ordinary user, every file it opens from the system belonging to a
// package its dependencies bring.
#include "E2eFixture.h"
#include "InstallSupport.h"

#include <QDirIterator>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

using E2ePackage = E2eTest;
using install::runTool;

const QPoint kTapeNext(201, 123); // 送り of the announcement tape

// The package names of a Depends field, alternatives included, versions left off.
QSet<QString> packageNames(const QString &field)
{
    QSet<QString> out;
    for (const QString &item : field.split(QRegularExpression(QStringLiteral("[,|]")), Qt::SkipEmptyParts)) {
        QString name = item.section(QLatin1Char('('), 0, 0).trimmed();
        name = name.section(QLatin1Char(':'), 0, 0); // an architecture qualifier
        if (!name.isEmpty())
            out.insert(name);
    }
    return out;
}

// The same file under the other name that a merged /usr gives it: dpkg
// knows each file by the name its package ships it under (/lib/… or /usr/lib/…).
QString mergedUsrTwin(const QString &path)
{
    if (path.startsWith(QStringLiteral("/usr/lib/")))
        return path.mid(4);
    if (path.startsWith(QStringLiteral("/lib/")))
        return QStringLiteral("/usr") + path;
    return QString();
}

// The owners of each path ("owner, owner" as dpkg -S says it), found under
// either name of the file; paths no package owns are left out.
QHash<QString, QString> ownersOf(const QStringList &paths)
{
    QStringList asked = paths;
    for (const QString &path : paths)
        if (const QString twin = mergedUsrTwin(path); !twin.isEmpty())
            asked << twin;
    const install::ToolResult said = runTool(QStringLiteral("dpkg"), QStringList{QStringLiteral("-S")} + asked);
    QHash<QString, QString> byName;
    for (const QString &line : said.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(QStringLiteral(": /"));
        if (colon > 0)
            byName.insert(line.mid(colon + 2), line.left(colon));
    }
    QHash<QString, QString> out;
    for (const QString &path : paths) {
        const QString owners = byName.value(path, byName.value(mergedUsrTwin(path)));
        if (!owners.isEmpty())
            out.insert(path, owners);
    }
    return out;
}

// The installed packages that roots bring with them (dependencies of
// dependencies, providers of virtual packages), and the essential ones every
// Debian system has.
QSet<QString> closureOf(const QSet<QString> &roots)
{
    const install::ToolResult all =
        runTool(QStringLiteral("dpkg-query"),
                {QStringLiteral("-W"),
                 QStringLiteral("-f=${Package}\t${Essential}\t${Depends}, ${Pre-Depends}\t${Provides}\n")});
    QHash<QString, QSet<QString>> depends;
    QHash<QString, QSet<QString>> providers;
    QSet<QString> out;
    QList<QString> queue;
    for (const QString &line : all.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() < 4)
            continue;
        depends[f[0]] = packageNames(f[2]);
        for (const QString &virtualName : packageNames(f[3]))
            providers[virtualName].insert(f[0]);
        if (f[1] == QStringLiteral("yes"))
            queue << f[0];
    }
    queue << roots.values();
    while (!queue.isEmpty()) {
        const QString p = queue.takeLast();
        if (out.contains(p))
            continue;
        out.insert(p);
        queue << depends.value(p).values() << providers.value(p).values();
    }
    return out;
}

TEST_F(E2ePackage, TheDebianPackageInstallsWithItsDependenciesAndRunsForAnOrdinaryUser)
{
    for (const char *tool : {"cpack", "dpkg-deb", "dpkg-shlibdeps", "strace"})
        ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) << tool << ": scripts/setup test";

    // ---- the package of this build
    const QString out = m_dir.filePath(QStringLiteral("package"));
    const install::ToolResult made =
        runTool(QStringLiteral("cpack"),
                {QStringLiteral("--config"), m_build + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), out},
                240000);
    ASSERT_EQ(made.code, 0) << made.output.toStdString();
    const QStringList debs = QDir(out).entryList({QStringLiteral("kestrova_*.deb")}, QDir::Files);
    ASSERT_EQ(debs.size(), 1) << made.output.toStdString();
    const QString deb = QDir(out).filePath(debs.first());
    const QString arch = runTool(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}).output.trimmed();
    EXPECT_EQ(debs.first(), QStringLiteral("kestrova_%1.%2.%3_%4.deb")
                                .arg(KESTROVA_VERSION_MAJOR)
                                .arg(KESTROVA_VERSION_MINOR)
                                .arg(KESTROVA_VERSION_PATCH)
                                .arg(arch));

    // ---- its files: the installation under /usr, nothing else
    const install::ToolResult contents = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb});
    ASSERT_EQ(contents.code, 0) << contents.output.toStdString();
    QSet<QString> files;
    for (const QString &line : contents.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString path = line.section(QLatin1Char(' '), -1);
        if (!line.startsWith(QLatin1Char('d')))
            files.insert(path);
    }
    const QSet<QString> expected = {
        QStringLiteral("./usr/bin/kestrova"),
        QStringLiteral("./usr/bin/kestrova-route"),
        QStringLiteral("./usr/bin/kestrova-ctl"),
        QStringLiteral("./usr/share/man/man1/kestrova-ctl.1"),
        QStringLiteral("./usr/share/dbus-1/interfaces/io.kestrova.Unit.xml"),
        QStringLiteral("./usr/share/applications/kestrova.desktop"),
        QStringLiteral("./usr/share/metainfo/org.kestrova.Kestrova.metainfo.xml"),
        QStringLiteral("./usr/share/icons/hicolor/scalable/apps/kestrova.svg"),
        QStringLiteral("./usr/share/doc/kestrova/README.md"),
        QStringLiteral("./usr/share/doc/kestrova/docs/plugin-format.md"),
        QStringLiteral("./usr/share/doc/kestrova/docs/glossary.md"),
        QStringLiteral("./usr/share/doc/kestrova/docs/screenshot.png"),
        QStringLiteral("./usr/share/doc/kestrova/docs/gtfs-route.png"),
        QStringLiteral("./usr/share/doc/kestrova/docs/exhibit-fares.png"),
        QStringLiteral("./usr/share/doc/kestrova/docs/exhibit-child-fares.png"),
        QStringLiteral("./usr/share/kestrova/plugins/standard.4SP"),
        QStringLiteral("./usr/share/kestrova/plugins/barcode-company.4SP"),
        QStringLiteral("./usr/share/kestrova/samples/12.hy3"),
        QStringLiteral("./usr/share/kestrova/samples/7.hy3"),
        QStringLiteral("./usr/share/kestrova/samples/12tp.csv"),
        QStringLiteral("./usr/share/kestrova/samples/12.csv"),
        QStringLiteral("./usr/share/kestrova/samples/7.csv"),
        QStringLiteral("./usr/share/kestrova/samples/gtfs/agency.txt"),
        QStringLiteral("./usr/share/kestrova/samples/gtfs/calendar.txt"),
        QStringLiteral("./usr/share/kestrova/samples/gtfs/fare_attributes.txt"),
        QStringLiteral("./usr/share/kestrova/samples/gtfs/fare_rules.txt"),
        QStringLiteral("./usr/share/kestrova/samples/gtfs/feed_info.txt"),
        QStringLiteral("./usr/share/kestrova/samples/gtfs/routes.txt"),
        QStringLiteral("./usr/share/kestrova/samples/gtfs/stop_times.txt"),
        QStringLiteral("./usr/share/kestrova/samples/gtfs/stops.txt"),
        QStringLiteral("./usr/share/kestrova/samples/gtfs/translations.txt"),
        QStringLiteral("./usr/share/kestrova/samples/gtfs/trips.txt"),
        QStringLiteral("./usr/share/kestrova/speech/readings.tsv"),
    };
    EXPECT_EQ(files, expected) << contents.output.toStdString();

    const install::ToolResult fields =
        runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
    ASSERT_EQ(fields.code, 0) << fields.output.toStdString();
    const QSet<QString> depends = packageNames(fields.output);

    // ---- dpkg into a scratch root that knows this machine's packages
    const QString root = m_dir.filePath(QStringLiteral("root"));
    const QString admin = root + QStringLiteral("/var/lib/dpkg");
    for (const char *sub : {"info", "updates", "triggers"})
        ASSERT_TRUE(QDir().mkpath(admin + QLatin1Char('/') + QLatin1String(sub)));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/var/lib/dpkg/status"), admin + QStringLiteral("/status")));
    QFile(admin + QStringLiteral("/available")).open(QIODevice::WriteOnly);
    const install::ToolResult installed =
        runTool(QStringLiteral("dpkg"), {QStringLiteral("--root=") + root, QStringLiteral("-i"), deb});
    ASSERT_EQ(installed.code, 0) << installed.output.toStdString();
    EXPECT_TRUE(installed.output.contains(QStringLiteral("Setting up kestrova"))) << installed.output.toStdString();

    // Every library the program links comes from a package it depends on.
    const QString program = root + QStringLiteral("/usr/bin/kestrova");
    const install::ToolResult dynamic = runTool(QStringLiteral("readelf"), {QStringLiteral("-d"), program});
    ASSERT_EQ(dynamic.code, 0);
    static const QRegularExpression needed(QStringLiteral(R"(\(NEEDED\).*\[(.+)\])"));
    const QString cache = runTool(QStringLiteral("/sbin/ldconfig"), {QStringLiteral("-p")}).output;
    QHash<QString, QString> libraryOf; // path → soname
    for (auto m = needed.globalMatch(dynamic.output); m.hasNext();) {
        const QString soname = m.next().captured(1);
        const QRegularExpression entry(
            QStringLiteral("\\s%1 \\(.*x86-64.*\\) => (\\S+)").arg(QRegularExpression::escape(soname)));
        const QString path = entry.match(cache).captured(1);
        if (!path.isEmpty())
            libraryOf.insert(path, soname); // (the loader itself is not in the cache)
    }
    const QHash<QString, QString> libraryOwners = ownersOf(libraryOf.keys());
    const int libraries = static_cast<int>(libraryOf.size());
    for (auto it = libraryOf.cbegin(); it != libraryOf.cend(); ++it)
        EXPECT_TRUE(packageNames(libraryOwners.value(it.key())).intersects(depends))
            << it.value().toStdString() << " from " << libraryOwners.value(it.key()).toStdString();
    EXPECT_GE(libraries, 5);

    // ---- apt's plan on a machine with nothing installed yet
    QDirIterator lists(QStringLiteral("/var/lib/apt/lists"), {QStringLiteral("*_Packages*")}, QDir::Files);
    if (lists.hasNext()) {
        const QString empty = m_dir.filePath(QStringLiteral("empty-status"));
        QFile(empty).open(QIODevice::WriteOnly);
        const install::ToolResult plan = runTool(
            QStringLiteral("apt-get"), {QStringLiteral("-s"), QStringLiteral("-o"),
                                        QStringLiteral("Dir::State::status=") + empty, QStringLiteral("install"), deb});
        EXPECT_EQ(plan.code, 0) << plan.output.toStdString();
        EXPECT_TRUE(plan.output.contains(QStringLiteral("Inst kestrova "))) << plan.output.toStdString();
    } else {
        std::cout << "[ NOTE ] no apt package lists (apt-get update): apt's plan was not checked\n";
    }

    // ---- the packaged program, started by an ordinary user with an empty home
    const install::User user = install::nobody();
    if (!user.ok)
        GTEST_SKIP() << "the run needs root, the user nobody and setpriv";
    ASSERT_TRUE(install::letOthersThrough(m_dir.path()));
    const QString home = m_dir.filePath(QStringLiteral("home"));
    const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(install::makeOwnFolder(home, user));
    ASSERT_TRUE(install::makeOwnFolder(runtime, user));
    const QString trace = m_dir.filePath(QStringLiteral("opened.txt"));
    const QString wrapper = m_dir.filePath(QStringLiteral("packaged-kestrova"));
    ASSERT_TRUE(install::writeWrapper(wrapper, QStringLiteral("strace -ff -qq -e trace=openat -o '%1' %2")
                                                   .arg(trace, install::asUser(user, home, runtime, program))));
    const QString start = m_dir.filePath(QStringLiteral("start"));
    ASSERT_TRUE(QDir().mkpath(start));
    KestrovaRun run(m_x, start, wrapper, false);
    ASSERT_TRUE(run.start()) << run.error().toStdString();
    const QImage stop1 = setRouteTwelve(run);
    EXPECT_EQ(litCells(stop1), QList<int>{1}) << "route 12 from the packaged samples";
    run.clickPanel(kTapeNext, 1500); // speech: the dictionary, the voice data, the libraries opened for it
    ASSERT_TRUE(run.closePanel(true));
    EXPECT_EQ(run.waitForExit(), 0) << run.output().toStdString();
    EXPECT_TRUE(install::ownedBy(home + QStringLiteral("/.config/kestrova/kestrova.in4"), user));

    // Every file of the system the run opened (libraries, the ones opened for
    // the sounds and the speech included, faces, speech and sound data)
    // belongs to a package that the dependencies bring. Left out: what
    // libraries read when the machine has it and do without otherwise (the
    // machine's configuration, cursor and icon themes, time zones,
    // translations, name services), and Qt's plugins, of which Qt opens every
    // one of a folder it looks in: only the window system's counts.
    // One trace a thread (trace.<pid>): with one file for all threads, a call
    // that another thread interrupts is cut over two lines.
    QString calls;
    const QFileInfo traceInfo(trace);
    const QStringList traces =
        QDir(traceInfo.absolutePath()).entryList({traceInfo.fileName() + QStringLiteral(".*")}, QDir::Files);
    ASSERT_FALSE(traces.isEmpty());
    for (const QString &name : traces) {
        QFile opened(traceInfo.absoluteDir().filePath(name));
        ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
        calls += QString::fromLocal8Bit(opened.readAll());
    }
    static const QRegularExpression call(QStringLiteral(R"re(openat\([^"]*"([^"]+)".*\) = \d+$)re"),
                                         QRegularExpression::MultilineOption);
    static const QRegularExpression optional(QStringLiteral(
        R"re(^/usr/share/(icons|zoneinfo|locale)/|^/usr/lib/locale/|/libnss_|/qt6/plugins/(?!platforms/libqxcb))re"));
    QStringList paths;
    for (auto m = call.globalMatch(calls); m.hasNext();) {
        const QString path = QFileInfo(m.next().captured(1)).canonicalFilePath();
        if (path.isEmpty() || !QFileInfo(path).isFile() || path.startsWith(root) || paths.contains(path) ||
            !(path.startsWith(QStringLiteral("/usr/")) || path.startsWith(QStringLiteral("/var/lib/"))) ||
            optional.match(path).hasMatch())
            continue;
        paths << path;
    }
    const QSet<QString> brought = closureOf(depends);
    const QHash<QString, QString> ownerOf = ownersOf(paths);
    QStringList missing;
    int owned = 0;
    for (const QString &path : paths) {
        if (!ownerOf.contains(path))
            continue; // made on the machine (caches), no package's
        ++owned;
        if (!packageNames(ownerOf.value(path)).intersects(brought))
            missing << path + QStringLiteral(" (") + ownerOf.value(path) + QLatin1Char(')');
    }
    EXPECT_GE(owned, 20) << "the trace saw the system's files";
    EXPECT_TRUE(std::any_of(paths.cbegin(), paths.cend(),
                            [](const QString &p) { return p.endsWith(QStringLiteral("/qtbase_ja.qm")); }))
        << "Qt's Japanese words: " << paths.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
    for (const char *need : {"libespeak-ng1", "libmecab2", "mecab-naist-jdic", "kanjidic", "enamdict",
                             "xfonts-shinonome", "fonts-dseg", "qt6-translations-l10n"})
        EXPECT_TRUE(depends.contains(QLatin1String(need))) << need;
}

} // namespace
