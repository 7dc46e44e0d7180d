#pragma once

// The base of the fixtures whose tests write the files the program reads: a
// temporary folder of the test's own, and writers of fare, announcement and
// sound files in it.

#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

class FolderTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void writeFile(const QString &name, const QByteArray &bytes) { testsupport::writeBytes(path(name), bytes); }
    // Writes a file and returns its path.
    QString write(const QString &name, const QByteArray &bytes)
    {
        writeFile(name, bytes);
        return path(name);
    }
    // Writes <route>.hy3 with the given stops.
    void writeRoute(int route, const QList<testfiles::TestStop> &stops)
    {
        writeFile(QString::number(route) + QStringLiteral(".hy3"), testfiles::fareFileBytes(stops));
    }
    // A route of n stops "停1".. whose fare in cell k is 10 × k + row.
    void writeNumberedRoute(int route, int n) { writeRoute(route, testfiles::numberedStops(n)); }
    // Writes <route>tp.csv with one announcement a line ("text,step flag,sound flag").
    void writeTape(int route, const QStringList &lines)
    {
        writeFile(QString::number(route) + QStringLiteral("tp.csv"), testfiles::tapeFileBytes(lines));
    }
    // A short, silent WAV file; returns its path.
    QString writeSound(const QString &name)
    {
        writeFile(name, testfiles::silentWav());
        return path(name);
    }

    QTemporaryDir m_dir;
};
