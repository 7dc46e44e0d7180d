#include "gui/platform/X11Ahead.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <dlfcn.h>

namespace x11ahead {

namespace {

// Xlib, the cursor library and the XFIXES one are loaded already, by Qt's
// platform plugin: they are looked up, not linked, so that the program itself
// loads none of them. The plugin keeps each loaded after the handle taken here
// is given back.
void *loadedFunction(const char *library, const char *symbol)
{
    void *handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    void *function = dlsym(handle, symbol);
    dlclose(handle);
    return function;
}

} // namespace

std::function<void()> askAhead()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return {};
    return [display] {
        using InternAtom = unsigned long (*)(Display *, const char *, int);
        if (const auto internAtom = reinterpret_cast<InternAtom>(loadedFunction("libX11.so.6", "XInternAtom")))
            internAtom(display, "COMPOUND_TEXT", 0);
        // Asking for the default cursor size makes the library take its
        // account of the display, which every cursor it loads then reads.
        using GetDefaultSize = int (*)(Display *);
        if (const auto getDefaultSize =
                reinterpret_cast<GetDefaultSize>(loadedFunction("libXcursor.so.1", "XcursorGetDefaultSize")))
            getDefaultSize(display);
        // It names each cursor it makes through the XFIXES extension, whose
        // library asks the server for it and its version at first use.
        using QueryExtension = int (*)(Display *, int *, int *);
        if (const auto queryExtension =
                reinterpret_cast<QueryExtension>(loadedFunction("libXfixes.so.3", "XFixesQueryExtension"))) {
            int eventBase = 0;
            int errorBase = 0;
            queryExtension(display, &eventBase, &errorBase);
        }
    };
}

} // namespace x11ahead
