#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;

// The companion library's pickers: a file, a folder and a colour. Each runs a
// Qt dialog (never the desktop's own, so that tests can drive it) through
// modal::exec.

// Lets the user choose an existing file. filter is the Windows form: description
// and pattern items, each ended by NUL, with one more NUL at the end. initial is
// the file or folder the dialog starts in ("" for the current folder). flags is
// not used. Returns the chosen file's full path, or "" when cancelled.
QString chooseFile(QWidget *owner, int flags, const QString &filter, const QString &initial, const QString &title);

// Lets the user choose a folder; prompt is shown as the dialog's title, and the
// dialog opens in initial ("" for the current folder). Returns the folder's
// path, or "" when cancelled.
QString chooseFolder(QWidget *owner, const QString &prompt, const QString &initial = QString());

// Lets the user choose a colour starting from color (0x00BBGGRR). customColors
// points at the program's 17 custom colours, which the dialog offers and may
// change. Returns 1 and sets color when a colour was chosen; returns 0 and
// changes nothing when cancelled.
qint32 chooseColor(QWidget *owner, qint32 &color, qint32 *customColors);

// How many of the 17 custom colours the colour dialog shows (the rest are kept).
constexpr int kShownCustomColors = 16;
constexpr int kCustomColorCount = 17;

// The Qt name filters of a Windows filter list: each description with its
// pattern. A pattern item may hold several patterns separated by ";". A
// trailing item without its pattern is dropped.
QStringList nameFiltersFromPairs(const QString &filter);
