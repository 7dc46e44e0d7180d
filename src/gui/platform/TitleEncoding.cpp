#include "gui/platform/TitleEncoding.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <dlfcn.h>

namespace titleencoding {

std::function<void()> askAhead()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return {};
    return [display] {
        // Xlib is loaded already, by Qt's platform plugin: it is looked up, not
        // linked, so that the program itself does not load it.
        void *xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (!xlib)
            return;
        using InternAtom = unsigned long (*)(Display *, const char *, int);
        if (const auto internAtom = reinterpret_cast<InternAtom>(dlsym(xlib, "XInternAtom")))
            internAtom(display, "COMPOUND_TEXT", 0);
        dlclose(xlib);
    };
}

} // namespace titleencoding
