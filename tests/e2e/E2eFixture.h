#pragma once

// A private X session and a folder of its own for each end-to-end case: the
// program is copied there as K100 beside the shipped files of the build
// (share/kestrova, whose samples a first start takes as its folders), and
// copies of the sample routes lie in the folder it starts in, for settings
// whose folders are empty (the current folder).

#include "KestrovaRun.h"
#include "XSession.h"

#include "core/settings/SettingsRecord.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Readable failures for places and sizes.
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << "(" << r.x() << ", " << r.y() << ") " << r.width() << " x " << r.height();
}
inline void PrintTo(const QPoint &p, std::ostream *os)
{
    *os << "(" << p.x() << ", " << p.y() << ")";
}
inline void PrintTo(const QSize &s, std::ostream *os)
{
    *os << s.width() << " x " << s.height();
}

class E2eTest : public ::testing::Test
{
protected:
    E2eTest() = default;
    // A session of another screen size.
    E2eTest(int width, int height) : m_x(width, height) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_x.ok()) << "Xvfb did not start";
        ASSERT_TRUE(m_dir.isValid());
        m_build = qEnvironmentVariable("KESTROVA_BUILD_DIR");
        m_exe = QDir(m_build).filePath(QStringLiteral("kestrova"));
        ASSERT_TRUE(QFile::exists(m_exe)) << "build the program first: " << m_exe.toStdString();
        const QString shipped = QDir(m_build).filePath(QStringLiteral("share/kestrova"));
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("share"))));
        ASSERT_TRUE(QFile::link(shipped, m_dir.filePath(QStringLiteral("share/kestrova"))));
        for (const char *sample : {"12.hy3", "7.hy3", "12tp.csv"})
            ASSERT_TRUE(QFile::copy(QDir(shipped).filePath(QStringLiteral("samples/") + QLatin1String(sample)),
                                    m_dir.filePath(QLatin1String(sample))))
                << sample;
    }

    // The board's picture once the condition holds, or the last one taken.
    QImage boardWhen(const KestrovaRun &run, const std::function<bool(const QImage &)> &condition,
                     int timeoutMs = 8000) const
    {
        QImage shot;
        for (int waited = 0; waited <= timeoutMs; waited += 200) {
            shot = run.boardShot();
            if (condition(shot))
                return shot;
            QThread::msleep(200);
        }
        return shot;
    }

    // Keeps the board above and the panel below at the right, as they stand on
    // the screen, as <build>/e2e/<name> for the README (scripts/screenshot
    // copies the trip's to docs/).
    void keepScreenshot(const QImage &board, const QImage &panel, const QString &name) const
    {
        const QString dir = QDir(m_build).filePath(QStringLiteral("e2e"));
        QDir().mkpath(dir);
        const int gap = 12;
        QImage out(board.width() + 2 * gap, board.height() + panel.height() + 3 * gap, QImage::Format_RGB32);
        out.fill(QColor(32, 32, 32));
        QPainter p(&out);
        p.drawImage(gap, gap, board);
        p.drawImage(out.width() - gap - panel.width(), board.height() + 2 * gap, panel);
        p.end();
        out.save(QDir(dir).filePath(name));
    }

    // 系統 1 2, 区間 1 on the keypad and リセット: the board once stop 1 of
    // route 12 shows (cell 1 alone lit), or the last picture taken.
    QImage setRouteTwelve(const KestrovaRun &run) const
    {
        run.keypad({QStringLiteral("系統"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("区間"),
                    QStringLiteral("1")});
        run.clickPanel(screen::kKeypadReset, 0);
        return boardWhen(run, [](const QImage &b) { return litCells(b) == QList<int>{1}; });
    }

    // The fare cells that light anything, in order.
    static QList<int> litCells(const QImage &board)
    {
        QList<int> out;
        for (int n = 1; n <= 50; ++n)
            if (screen::countNear(board, screen::cellRect(n), screen::kLitSegment, 30) >= 6)
                out << n;
        return out;
    }

    static QList<int> cellsUpTo(int last)
    {
        QList<int> out;
        for (int n = 1; n <= last; ++n)
            out << n;
        return out;
    }

    // The shipped samples as the folders of a first start name them.
    QString samplesFolder() const { return m_dir.filePath(QStringLiteral("share/kestrova/samples")); }
    // The size of the file a quit writes after a first start with nothing
    // changed: the fixed part and the texts that are not empty, the two
    // folders and the fixed date.
    qsizetype firstStartSettingsSize() const
    {
        return kSettingsFixedBytes + 2 * samplesFolder().toLocal8Bit().size() + QByteArray("yyyy/MM/dd").size();
    }

    static int stopNameDots(const QImage &board)
    {
        return screen::countNear(board, screen::kStopNameRect, screen::kStopNameDot, 30);
    }

    // Pixels of the labels' inner parts (inside the printed rules) near colour.
    static int labelPixels(const QImage &board, const QColor &colour)
    {
        int n = 0;
        for (int i = 1; i <= 50; ++i)
            n += screen::countNear(board, screen::labelRect(i).adjusted(3, 2, -3, -2), colour, 6);
        return n;
    }

    // The share of the pixels of rect that differ between two pictures.
    static double difference(const QImage &a, const QImage &b, const QRect &rect)
    {
        int differ = 0, all = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                ++all;
                if (!a.rect().contains(x, y) || !b.rect().contains(x, y) || a.pixel(x, y) != b.pixel(x, y))
                    ++differ;
            }
        return all ? static_cast<double>(differ) / all : 0.0;
    }

    XSession m_x;
    QTemporaryDir m_dir;
    QString m_build;
    QString m_exe;
};
