/*
 * Collects the figures of one program run in a list shared by the whole process and prints them in
 * the order they were added. Figures must be added before the table is printed, because the
 * printing also returns the verdict that the callers turn into their exit code.
 */
#include "Figures.h"

#include <QFile>

#include <cstdio>

namespace bench {
namespace {
std::vector<Figure> g_figures;
}

void addFigure(Figure f)
{
    g_figures.push_back(std::move(f));
}
const std::vector<Figure> &figures()
{
    return g_figures;
}

bool printTable()
{
    bool all = true;
    std::printf("\n%-58s %12s %12s %8s  %s\n", "figure", "measured", "target", "ratio", "");
    std::printf("%s\n", QString(100, QLatin1Char('-')).toUtf8().constData());
    for (const Figure &f : g_figures) {
        // Three decimals below 10, one from there on: 0.4213 prints as 0.421, 16.72 as 16.7.
        const QString measured = QString::number(f.value, 'f', f.value < 10 ? 3 : 1) + QLatin1Char(' ') + f.unit;
        const QString target = QStringLiteral("< ") + QString::number(f.target, 'g', 4) + QLatin1Char(' ') + f.unit;
        std::printf("%-58s %12s %12s %8.3f  %s\n", f.name.toUtf8().constData(), measured.toUtf8().constData(),
                    target.toUtf8().constData(), f.ratio(), f.met() ? "ok" : "MISSED");
        if (!f.note.isEmpty())
            std::printf("    %s\n", f.note.toUtf8().constData());
        // One miss fails the whole table; an empty table passes.
        all = all && f.met();
    }
    // scripts/bench gathers the figures of every benchmark program into one table.
    const QByteArray rowsPath = qgetenv("KESTROVA_BENCH_ROWS");
    if (!rowsPath.isEmpty()) {
        QFile rows(QString::fromLocal8Bit(rowsPath));
        // Appending keeps the rows of programs that ran earlier; a file that does not open leaves
        // the verdict unchanged.
        if (rows.open(QIODevice::Append | QIODevice::Text))
            for (const Figure &f : g_figures)
                rows.write(QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                               .arg(f.name, QString::number(f.value, 'g', 6), QString::number(f.target, 'g', 6), f.unit,
                                    f.note)
                               .toUtf8());
    }
    return all;
}

} // namespace bench
