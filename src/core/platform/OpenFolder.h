#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Opening a folder in the desktop's file manager. Only a folder that exists is
// ever handed to the desktop: a file, a program, a URL or an empty text is
// refused, so that no text typed into a path box can start a program.
namespace shell {

// Opens path when it names an existing directory; returns whether it did.
// Failures of the desktop to open it are not reported.
bool openFolder(const QString &path);

// Tests: the hook receives the URL instead of the desktop (nullptr: the desktop again).
using OpenFolderHook = std::function<void(const QUrl &)>;
void setOpenFolderHook(OpenFolderHook hook);

} // namespace shell
