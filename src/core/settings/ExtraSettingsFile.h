#pragma once

#include "core/settings/Options.h"

#include <QString>
#include <QStringList>

// How the fare board is shown: at a whole-number zoom in its own window, or
// full screen on a monitor, at the largest whole zoom that fits, over a plain
// colour.
struct BoardView
{
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 4;

    int zoom = 1;
    bool fullScreen = false;
    QString screenName;         // the monitor of the full screen; "" the one the board stands on
    qint32 fullScreenColor = 0; // around the board, 0x00BBGGRR (black)

    friend bool operator==(const BoardView &, const BoardView &) = default;
};

// The settings that the settings file's fixed layout has no room for: the
// board's view and the alternating fares. They live in <model>.ini beside
// the settings file, a QSettings file in INI format:
//
//   [board]
//   zoom=2                  1 to 4
//   fullScreen=true         true or false
//   screen=HDMI-1           the monitor's name, as the window system gives it
//   fullScreenColor=#000000
//   [alternation]
//   fares=child             off, child or ic
//   periodSeconds=3         1 to 10
//   childRounding=10        10 or 1 (yen)
//   icFirstColumn=101       1 to 101: the data column of fare cell 1
//
// A key that is missing takes its default; keys the program does not know are kept.
struct ExtraSettings
{
    BoardView view;
    AlternationOptions alternation;

    friend bool operator==(const ExtraSettings &, const ExtraSettings &) = default;
};

namespace extrasettings {

// Larger files are no settings of ours, and are not read.
constexpr qint64 kMaxFileBytes = 64 * 1024;

struct ReadResult
{
    ExtraSettings settings; // the defaults wherever the file gave nothing usable
    bool found = false;     // a file (or something else) lies at the path
    QStringList faults;     // what was wrong with it, one entry a fault; empty when nothing was
};

// Reads the file at path. A missing file is no fault. Something that is no
// regular file, is too large, cannot be read or is not in INI format gives
// every default; a value that is not one its key takes gives that key's default.
ReadResult read(const QString &path);

// Writes settings to the file at path, keeping the keys of the file the
// program does not know; a file that read() could not use at all (too large,
// no INI text) is replaced. The file is replaced atomically, through a
// symbolic link, and a file that may not be written is not replaced. An empty
// text when it was written, else what went wrong.
QString write(const QString &path, const ExtraSettings &settings);

} // namespace extrasettings
