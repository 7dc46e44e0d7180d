/*
 * Starts the real program as a child process in a given folder and works it from outside, by
 * clicks and keys on its two windows. start() calls launch() and then waitForWindows(), which
 * stores the two window ids that the clicks, the screenshots and closePanel() hand to the X
 * session, so these need a successful wait first. The functions in screen turn cell numbers and
 * key names into pixel places and measure pictures by counting pixels. What the program did is
 * read back from screenshots, its exit code, its settings file and its standard error, which goes
 * to a file in the run's folder.
 */
#include "KestrovaRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdlib>
#include <iostream>

namespace screen {

namespace {
// The steps between columns are uneven (102 to 160 is 58 pixels, 160 to 217 is 57), so the places
// are listed and not computed.
constexpr int kCellLeft[10] = {102, 160, 217, 275, 333, 390, 448, 506, 563, 621};
constexpr int kCellTop[5] = {44, 82, 120, 156, 193};
// A list apart from the cells': some label columns stand one pixel further left, such as 332
// against 333 in the fifth.
constexpr int kLabelLeft[10] = {102, 160, 217, 275, 332, 390, 447, 505, 562, 621};
constexpr int kLabelTop[5] = {30, 68, 105, 142, 179};
} // namespace

QRect cellRect(int n)
{
    // Ten cells to a row. Cell 23 gives i = 22, column 2 and row 2, so its corner is (217, 120). A
    // number outside 1..50 is taken as the nearest end: 0 gives cell 1.
    const int i = qBound(1, n, 50) - 1;
    return QRect(kCellLeft[i % 10], kCellTop[i / 10], 52, 20);
}

QRect labelRect(int n)
{
    // Counted as the cells are. Label 1 covers y 30 to 45 while cell 1 starts at 44, so a count
    // over a label alone has to leave out its lowest rows.
    const int i = qBound(1, n, 50) - 1;
    return QRect(kLabelLeft[i % 10], kLabelTop[i / 10], 52, 16);
}

QPoint keypadKey(const QString &key)
{
    // Rows 7 8 9 / 4 5 6 / 1 2 3 / 0 系統 区間 of 30 × 26 keys, inside the
    // keypad panel, which stands at (2, -4).
    static const QStringList rows[4] = {{QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")},
                                        {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")},
                                        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                                        {QStringLiteral("0"), QStringLiteral("系統"), QStringLiteral("区間")}};
    // Key corners inside the panel. The result is the middle of the key in window coordinates: 系統
    // is row 3, column 1, so x = 2 + 54 + 15 = 71 and y = -4 + 121 + 13 = 130.
    constexpr int columnX[3] = {22, 54, 86};
    constexpr int rowY[4] = {38, 65, 93, 121};
    for (int r = 0; r < 4; ++r) {
        const int c = static_cast<int>(rows[r].indexOf(key));
        if (c >= 0)
            return QPoint(2 + columnX[c] + 15, -4 + rowY[r] + 13);
    }
    return QPoint(-1, -1);
}

int countNear(const QImage &image, const QRect &rect, const QColor &colour, int tolerance)
{
    int n = 0;
    // Clipped, so that no pixel outside the picture is asked for. A null picture leaves an empty
    // rectangle and the count 0.
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // Each channel is compared by itself and the limit is included: with tolerance 30, a
            // red of 248 accepts 218 and above.
            if (std::abs(p.red() - colour.red()) <= tolerance && std::abs(p.green() - colour.green()) <= tolerance &&
                std::abs(p.blue() - colour.blue()) <= tolerance)
                ++n;
        }
    return n;
}

} // namespace screen

// The session is held by reference and must outlive the run.
KestrovaRun::KestrovaRun(const XSession &x, QString folder, QString executable, bool copy)
    : m_x(x), m_folder(std::move(folder))
{
    if (!copy) {
        m_exe = executable;
        return;
    }
    m_exe = QDir(m_folder).filePath(QStringLiteral("K100"));
    // A copy that is already there is kept, so a second run in the same folder starts the same
    // file and finds the settings the first one left beside it.
    if (!QFile::exists(m_exe)) {
        QFile::copy(executable, m_exe);
        QFile::setPermissions(m_exe, QFile::permissions(m_exe) | QFileDevice::ExeOwner);
    }
}

// The program is killed, with no chance to write anything on its way out. A test that looks at the
// settings of a quit has to end the program itself and wait for it.
KestrovaRun::~KestrovaRun()
{
    if (running()) {
        m_process->kill();
        m_process->waitForFinished(3000);
    }
}

bool KestrovaRun::start()
{
    // An X server on a loaded machine now and then turns a new connection
    // away (Xvfb does, a few times in a hundred, with every processor busy):
    // the program then says there is no display while the server runs on and
    // takes the next connection. Such a start is made once more.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        if (!launch())
            return false;
        if (waitForWindows()) {
            // Let the start-up finish its drawing.
            QThread::msleep(300);
            return true;
        }
        // Put together before another launch, which would point output() at a new file.
        m_error = QStringLiteral("the windows did not appear; the program said: ") + output() + QStringLiteral("\n(") +
                  m_x.state() + u')';
        // All three must hold: the program has ended, it named the missing display, and the server
        // takes a connection now. Any other failure is reported at once.
        const bool turnedAway = !running() && output().contains(QStringLiteral("needs an X11 or Wayland display")) &&
                                m_x.takesConnections();
        if (!turnedAway)
            return false;
        std::cout << "[ NOTE ] the X server turned the program's connection away; it is started again\n";
    }
    return false;
}

bool KestrovaRun::waitForWindows()
{
    // Ids of an earlier attempt belong to windows that are gone.
    m_panel.clear();
    m_board.clear();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000) {
        const bool ended = !running(); // looked at before the windows: a last look after its end
        // 0 lets a window of any process match.
        const qint64 owner = m_ownWindowsOnly ? pid() : 0;
        if (m_panel.isEmpty())
            m_panel = m_x.waitForWindow(QStringLiteral("^集中操作盤$"), 1, owner);
        // With a limit of 1 ms this is as a rule a single search, so the loop soon comes back to
        // see whether the program has ended.
        if (!m_panel.isEmpty() && m_board.isEmpty())
            m_board = m_x.waitForWindow(QStringLiteral("^Kestrova - 型番:"), 1, owner);
        if (!m_panel.isEmpty() && !m_board.isEmpty())
            return true;
        if (ended)
            return false;
    }
    return false;
}

bool KestrovaRun::launch()
{
    // Counted over all runs of the test process, not per folder: the second launch writes
    // stderr-2.txt wherever it runs.
    static int runs = 0;
    m_stderrName = ++runs == 1 ? QStringLiteral("stderr.txt") : QStringLiteral("stderr-%1.txt").arg(runs);
    // This destroys the process object of an earlier launch, and Qt kills a process that still
    // runs then.
    m_process = std::make_unique<QProcess>();
    QProcessEnvironment env = m_x.environment();
    // Leaks of the system's libraries at exit are not this program's.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(m_folder).filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QDir(m_folder).filePath(QStringLiteral("runtime")));
    QDir(m_folder).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(QDir(m_folder).filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Applied last, so that a test's own values win over the ones set above. An entry without a
    // value removes the variable.
    for (const auto &[name, value] : m_environment) {
        if (value)
            env.insert(name, *value);
        else
            env.remove(name);
    }
    m_process->setProcessEnvironment(env);
    m_process->setWorkingDirectory(m_folder);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QDir(m_folder).filePath(m_stderrName));
    m_process->start(m_exe, {});
    if (!m_process->waitForStarted(10000)) {
        m_error = QStringLiteral("the program did not start: ") + m_process->errorString();
        return false;
    }
    return true;
}

void KestrovaRun::clickPanel(QPoint at, int pauseMs) const
{
    m_x.click(m_panel, at.x(), at.y());
    // The click returns once it is sent, not once the program has dealt with it; the pause leaves
    // time for that.
    QThread::msleep(static_cast<unsigned long>(pauseMs));
}

void KestrovaRun::doubleClickPanel(QPoint at) const
{
    m_x.doubleClick(m_panel, at.x(), at.y());
    QThread::msleep(150);
}

void KestrovaRun::keypad(const QStringList &keys) const
{
    for (const QString &k : keys)
        clickPanel(screen::keypadKey(k));
}

QImage KestrovaRun::boardShot() const
{
    return m_x.screenshot(m_board);
}
QImage KestrovaRun::panelShot() const
{
    return m_x.screenshot(m_panel);
}

bool KestrovaRun::closePanel(bool yes) const
{
    if (!m_x.closeWindow(m_panel))
        return false;
    const QString question = m_x.waitForWindow(QStringLiteral("^Kestrovaの終了確認$"), 10000);
    if (question.isEmpty())
        return false;
    // Keys go to the window that has the focus, so the question must have it before the answer is
    // sent.
    m_x.focus(question);
    m_x.key(yes ? QStringLiteral("Return") : QStringLiteral("Escape"));
    // True means that the question has gone. After a Yes the program may still be ending:
    // waitForExit() tells when it has.
    return m_x.waitForNoWindow(QStringLiteral("^Kestrovaの終了確認$"));
}

int KestrovaRun::waitForExit(int timeoutMs)
{
    if (!m_process)
        return -1;
    // A program still running at the time limit is left running.
    if (m_process->state() != QProcess::NotRunning && !m_process->waitForFinished(timeoutMs))
        return -1;
    return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}

bool KestrovaRun::running() const
{
    // waitForFinished(0) takes in an end that has happened; state() alone
    // would only learn of it from an event loop, which the tests do not run.
    return m_process && m_process->state() != QProcess::NotRunning && !m_process->waitForFinished(0);
}

QString KestrovaRun::settingsPath() const
{
    const QFileInfo exe(m_exe);
    // K100 gives K100.in4 in the executable's own folder, which is not the run's folder when the
    // program runs in place.
    return exe.dir().filePath(exe.completeBaseName() + QStringLiteral(".in4"));
}

QByteArray KestrovaRun::settingsBytes() const
{
    QFile f(settingsPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString KestrovaRun::output() const
{
    QFile f(QDir(m_folder).filePath(m_stderrName));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}
