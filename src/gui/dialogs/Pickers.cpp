/*
 * Runs the modal choosers for a file, a folder and a colour, using Qt's own dialogs in place of
 * the native ones. Each is filled from the caller's values, run through modal::exec and read only
 * after it was accepted; cancelling gives an empty path or 0. File filters arrive as NUL-separated
 * pairs of description and patterns and are first rewritten in Qt's form.
 */
#include "gui/dialogs/Pickers.h"

#include "core/platform/Color.h"
#include "gui/platform/Modal.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Patterns of Windows filters match without regard to case; Linux file names
// do not, so each pattern is offered in both cases ("*.wav" also finds "A.WAV").
QStringList patternsOf(const QString &item)
{
    QStringList out;
    for (const QString &raw : item.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString p = raw.trimmed();
        if (p.isEmpty())
            continue;
        // "*.wav" gives "*.wav" and "*.WAV"; "*.Wav" gives three patterns. The check for
        // duplicates keeps the order of first appearance.
        for (const QString &v : {p, p.toLower(), p.toUpper()})
            if (!out.contains(v))
                out.append(v);
    }
    return out;
}

} // namespace

QStringList nameFiltersFromPairs(const QString &filter)
{
    // "Sound", NUL, "*.wav", NUL, NUL splits into "Sound", "*.wav" and two empty items: the first
    // pair becomes "Sound (*.wav *.WAV)", the second ends the loop.
    QStringList items = filter.split(QChar(0));
    QStringList out;
    // A last description without its patterns is dropped, as i + 1 must still be an item.
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        const QString &description = items.at(i);
        const QStringList patterns = patternsOf(items.at(i + 1));
        if (description.isEmpty() && patterns.isEmpty())
            break; // the closing NUL
        // A description without usable patterns is skipped, and the pairs after it still count.
        if (patterns.isEmpty())
            continue;
        // The dialog hides the part in parentheses, so the description is shown as given.
        out.append(description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return out;
}

QString chooseFile(QWidget *owner, int flags, const QString &filter, const QString &initial, const QString &title)
{
    Q_UNUSED(flags);
    QFileDialog dialog(owner, title);
    dialog.setObjectName(QStringLiteral("Kestrova3FileDlg"));
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters = nameFiltersFromPairs(filter);
    // Without filters the dialog keeps its default and shows all files.
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!initial.isEmpty()) {
        const QFileInfo start(initial);
        // A folder is only opened; any other path is taken as a file, which is preselected in its
        // folder.
        if (start.isDir())
            dialog.setDirectory(start.absoluteFilePath());
        else
            dialog.selectFile(start.absoluteFilePath());
    }
    if (modal::exec(dialog) != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return QString();
    return QDir::toNativeSeparators(QFileInfo(chosen.first()).absoluteFilePath());
}

QString chooseFolder(QWidget *owner, const QString &prompt, const QString &initial)
{
    QFileDialog dialog(owner, prompt);
    dialog.setObjectName(QStringLiteral("Kestrova3FolderDlg"));
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!initial.isEmpty())
        dialog.setDirectory(initial);
    if (modal::exec(dialog) != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return QString();
    // cleanPath removes doubled separators and "." or ".." parts before the separators are made
    // native.
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(chosen.first()).absoluteFilePath()));
}

// customColors may be null; otherwise it must hold at least kShownCustomColors entries, which are
// read and, on success, written. Returns 1 when a colour was confirmed, else 0 with color and the
// array unchanged.
qint32 chooseColor(QWidget *owner, qint32 &color, qint32 *customColors)
{
    // Qt keeps the custom colours of its dialog program-wide; they are loaded
    // from the caller's array on every use and handed back only when confirmed.
    if (customColors)
        for (int i = 0; i < kShownCustomColors; ++i)
            QColorDialog::setCustomColor(i, colors::toQColor(customColors[i]));

    // Created after the custom colours are loaded, so that it shows the caller's.
    QColorDialog dialog(colors::toQColor(color), owner);
    dialog.setObjectName(QStringLiteral("Kestrova3ChooseColor"));
    dialog.setOptions(QColorDialog::DontUseNativeDialog);
    if (modal::exec(dialog) != QDialog::Accepted)
        return 0;
    const QColor chosen = dialog.currentColor();
    if (!chosen.isValid())
        return 0;
    color = colors::fromQColor(chosen);
    if (customColors)
        for (int i = 0; i < kShownCustomColors; ++i)
            customColors[i] = colors::fromQColor(QColorDialog::customColor(i));
    return 1;
}
