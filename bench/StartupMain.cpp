// kestrova_bench_startup PROGRAM WINDOWS REFERENCE REFERENCE_WINDOWS [RUNS [FLOOR FLOOR_WINDOWS]]
//
// Start-up of a program to its windows shown, against a reference program:
// each is started RUNS times in turn on the X display, timed from the fork to
// the mapping of its WINDOWS-th top-level window, then killed; its peak
// resident memory comes from the kernel's account of the ended child. The
// medians go into the table as ratios to the reference. A FLOOR program, when
// given, is timed in the same rounds and only reported beside the figure.
#include "Figures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>

#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Start
{
    double ms = -1;    // to the last window mapped; -1 when it never came
    double peakMb = 0; // peak resident memory
};

Start startOnce(const char *program, int windows, xcb_connection_t *x, xcb_window_t root)
{
    // Every window mapped on the screen from now on is reported to us.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);
    while (xcb_generic_event_t *e = xcb_poll_for_event(x))
        free(e);

    Start result;
    QElapsedTimer t;
    t.start();
    const pid_t child = fork();
    if (child == 0) {
        execl(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }
    QSet<xcb_window_t> mapped;
    pollfd p{xcb_get_file_descriptor(x), POLLIN, 0};
    while (mapped.size() < windows && t.elapsed() < 30000) {
        if (poll(&p, 1, 100) <= 0)
            continue;
        while (xcb_generic_event_t *e = xcb_poll_for_event(x)) {
            if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const auto *m = reinterpret_cast<xcb_map_notify_event_t *>(e);
                if (!m->override_redirect)
                    mapped.insert(m->window);
            }
            free(e);
        }
    }
    if (mapped.size() >= windows)
        result.ms = double(t.nsecsElapsed()) / 1e6;
    kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    result.peakMb = double(usage.ru_maxrss) / 1024.0;
    return result;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s PROGRAM WINDOWS REFERENCE REFERENCE_WINDOWS [RUNS [FLOOR FLOOR_WINDOWS]]\n",
                     argv[0]);
        return 2;
    }
    const int runs = argc > 5 ? std::max(1, atoi(argv[5])) : 7;
    int screenNumber = 0;
    xcb_connection_t *x = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;

    const bool withFloor = argc > 7;
    std::vector<double> ms, mb, refMs, refMb, floorMs;
    for (int r = 0; r < runs + 1; ++r) {
        // In turn, so that a busy moment of the machine falls on both; the
        // first round only warms the file cache.
        const Start a = startOnce(argv[1], atoi(argv[2]), x, root);
        const Start b = startOnce(argv[3], atoi(argv[4]), x, root);
        const Start c = withFloor ? startOnce(argv[6], atoi(argv[7]), x, root) : Start{0, 0};
        if (a.ms < 0 || b.ms < 0 || c.ms < 0) {
            std::fprintf(stderr, "a program never showed its windows\n");
            return 1;
        }
        if (r == 0)
            continue;
        ms.push_back(a.ms);
        mb.push_back(a.peakMb);
        refMs.push_back(b.ms);
        refMb.push_back(b.peakMb);
        floorMs.push_back(c.ms);
    }
    xcb_disconnect(x);
    const double t = median(ms), tr = median(refMs), m = median(mb), mr = median(refMb);
    bench::addFigure({QStringLiteral("Start-up to both windows shown, against minimal Qt"), t / tr, 1.5,
                      QStringLiteral("x"),
                      QStringLiteral("median of %1: %2 ms against %3 ms for one window of a minimal Qt Widgets program")
                              .arg(runs)
                              .arg(t, 0, 'f', 1)
                              .arg(tr, 0, 'f', 1) +
                          (withFloor ? QStringLiteral("; two windows with one Japanese label each: %1 ms (%2 x)")
                                           .arg(median(floorMs), 0, 'f', 1)
                                           .arg(median(floorMs) / tr, 0, 'f', 2)
                                     : QString())});
    bench::addFigure({QStringLiteral("Peak memory at start-up, against minimal Qt"), m / mr, 2.0, QStringLiteral("x"),
                      QStringLiteral("%1 MB against %2 MB").arg(m, 0, 'f', 1).arg(mr, 0, 'f', 1)});
    return bench::printTable() ? 0 : 1;
}
