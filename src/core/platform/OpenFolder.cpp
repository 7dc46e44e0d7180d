/*
 * Checks that a path names an existing directory and passes its absolute form, as a file URL, to
 * the desktop or to the hook set in its place.
 */
#include "core/platform/OpenFolder.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace shell {
namespace {
OpenFolderHook g_hook;
}

bool openFolder(const QString &path)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return false;
    const QFileInfo info(path);
    if (!info.isDir())
        return false;
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    if (g_hook)
        g_hook(url);
    else
        QDesktopServices::openUrl(url);
    return true;
}

void setOpenFolderHook(OpenFolderHook hook)
{
    g_hook = std::move(hook);
}

} // namespace shell
