#include "core/trip/Trip.h"

#include "core/platform/Clock.h"
#include "core/platform/RtError.h"
#include "core/route/RouteData.h"
#include "core/route/TripRules.h"
#include "core/settings/Settings.h"
#include "core/sound/AnnouncementTape.h"
#include "core/sound/SoundOutput.h"
#include "core/ticket/TicketPreview.h"

#include <QCoreApplication>

namespace {

// Key clicks and the route setting sound on one channel; the steps and the
// pre-announcement sounds on others.
const QString kKeyChannel = QStringLiteral("S1");
const QString kStepChannel = QStringLiteral("S2");

const QString kNoRouteData = QStringLiteral("指定した系統のデータがありません...");
const QString kNoRecords = QStringLiteral("指定した系統はデータの数が0(未登録)の可能性があります...");
const QString kSectionTooLarge =
    QStringLiteral("指定した区間はデータの数よりも多いです...\n  解決法：正しい区間を入力して下さい.");

} // namespace

QString Trip::lampTestText()
{
    return QStringLiteral("系統選別中");
}

Trip::Trip(Settings &settings, SoundOutput &sound, AnnouncementTape &tape, TicketPreview &preview, QObject *parent)
    : QObject(parent), m_settings(settings), m_sound(sound), m_tape(tape), m_preview(preview)
{
    // One wake-up at each change of phase, none between.
    m_phaseTimer.setObjectName(QStringLiteral("farePhaseTimer"));
    m_phaseTimer.setSingleShot(true);
    m_phaseTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_phaseTimer, &QTimer::timeout, this, &Trip::advanceFarePhase);
}

const CellContent &Trip::cell(int n) const
{
    return m_farePhase == FarePhase::Regular ? regularCell(n) : alternateCell(n);
}

const CellContent &Trip::regularCell(int n) const
{
    if (n < 1 || n > kCells)
        throw RtError(RtError::SubscriptOutOfRange);
    return m_cells[static_cast<size_t>(n - 1)];
}

const CellContent &Trip::alternateCell(int n) const
{
    if (n < 1 || n > kCells)
        throw RtError(RtError::SubscriptOutOfRange);
    return m_alternateCells[static_cast<size_t>(n - 1)];
}

void Trip::setCell(int n, const CellContent &content)
{
    setFareCell(n, content, content);
}

void Trip::setFareCell(int n, const CellContent &regular, const CellContent &alternate)
{
    m_cells[static_cast<size_t>(n - 1)] = regular;
    m_alternateCells[static_cast<size_t>(n - 1)] = alternate;
    emit cellChanged(n);
}

void Trip::setAllCells(const CellContent &content)
{
    for (int n = 1; n <= kCells; ++n)
        setCell(n, content);
}

void Trip::setStopName(const QString &name)
{
    // Set again even when unchanged: a name set anew starts its scroll afresh.
    m_stopName = name;
    emit stopNameChanged(name);
}

// ---- what the unit takes in its state

// While the display is cleared, route entry (the keypad, the lists and their
// reset), stepping, the tape and the late-night fare are locked on the panel:
// the trip takes none of them from any other driver either.
bool Trip::entryLocked() const
{
    return m_displayCleared;
}

// ---- the keypad

void Trip::pressDigit(int digit)
{
    if (entryLocked())
        return;
    // Every key sounds, 系統 and 区間 included.
    m_sound.play(m_settings.options().resetSound, kKeyChannel, false);
    if (digit < 0 || digit > 9)
        return;
    QString &display = m_routeEntryMode ? m_routeDisplay : m_sectionDisplay;
    const int length = m_routeEntryMode ? trip::kRouteDigits : trip::kSectionDigits;
    const QString entered = trip::appendDigit(display, digit, length);
    if (entered == display)
        return;
    display = entered;
    emit keypadChanged();
}

void Trip::pressRouteKey()
{
    if (entryLocked())
        return;
    m_sound.play(m_settings.options().resetSound, kKeyChannel, false);
    m_routeEntryMode = true;
    m_routeDisplay.clear();
    emit keypadChanged();
}

void Trip::pressSectionKey()
{
    if (entryLocked())
        return;
    m_sound.play(m_settings.options().resetSound, kKeyChannel, false);
    m_routeEntryMode = false;
    m_sectionDisplay.clear();
    emit keypadChanged();
}

void Trip::chooseRouteListDigit()
{
    if (entryLocked())
        return;
    m_sound.play(m_settings.options().resetSound, kKeyChannel, false);
}

void Trip::chooseSectionListDigit()
{
    if (entryLocked())
        return;
    m_sound.play(m_settings.options().routeSettingSound, kKeyChannel, false);
}

// ---- the route setting

void Trip::setRouteFromKeypad()
{
    setRoute(m_routeDisplay, m_sectionDisplay);
}

void Trip::setRoute(const QString &routeText, const QString &sectionText)
{
    if (entryLocked())
        return;
    const Options &options = m_settings.options();
    // The folders, each ended by its separator.
    const QString fareFolder = trip::folderWithSeparator(options.fareFolder);
    const QString tapeFolder = trip::folderWithSeparator(options.tapeFolder);
    m_sound.play(options.routeSettingSound, kKeyChannel, false);

    // A setting refused before the table is replaced gives route and section
    // back: they belong to the route the board still steps through.
    const QString routeTextBefore = m_routeText;
    const qint16 sectionBefore = m_sectionNo;
    m_routeText = routeText;
    m_sectionNo = trip::sectionFromText(sectionText);
    const QString routeNumber = trip::routeNumberString(m_routeText);

    // The count of the route in the table now. A setting that fails puts the
    // cursor's count back to the rows the table really holds, so that
    // stepping never goes past them.
    RouteCursor &cursor = routedata::cursor();
    const qint16 rowsStored = cursor.count;
    routedata::FareFileReader reader;
    const auto refuse = [&](const QString &message, qint16 rows, bool tableReplaced = false) {
        reader.close();
        cursor.count = rows;
        if (!tableReplaced) {
            m_routeText = routeTextBefore;
            m_sectionNo = sectionBefore;
        }
        emit refused(message);
    };

    bool transferring = false;
    try {
        const QString path = fareFolder + routeNumber + QStringLiteral(".hy3");
        routedata::FareFileReader::testExists(path);
        reader.open(path);
        const qint16 count = reader.readCount();
        if (count == 0) {
            refuse(kNoRecords, rowsStored);
            return;
        }
        if (count - 1 < m_sectionNo) {
            refuse(kSectionTooLarge, rowsStored);
            return;
        }
        reader.readRecords();
        reader.close();
        // The route is taken: its announcements with it. A setting refused
        // before here leaves the tape of the route still loaded, as it leaves
        // its table, route number and section.
        m_tape.load(tapeFolder, routeNumber);
        cursor.index = static_cast<qint16>(m_sectionNo - 1);
        transferring = true;
        reader.transfer();
    } catch (const RtError &e) {
        // A transfer that fails part way (more rows than the table holds) has
        // already replaced the table with the rows it stored.
        const qint16 rows = transferring
                                ? static_cast<qint16>(qMin<qsizetype>(reader.records().size(), RouteTable::kRows))
                                : rowsStored;
        if (cursor.index >= rows)
            cursor.index = static_cast<qint16>(qMax(0, rows - 1));
        refuse(e.number() == RtError::FileNotFound ? kNoRouteData : e.description(), rows, transferring);
        return;
    }

    // The lamp test: every segment lit and "系統選別中" shown for three
    // seconds in which user input waits; then every fare cell at 0.
    m_lampTest = true;
    emit lampTestChanged(true);
    endFarePhases();
    setStopName(lampTestText());
    setAllCells(CellContent::allLit());
    QCoreApplication::processEvents();
    Clock::instance().waitExcludingInput(kLampTestMs);
    setAllCells(CellContent::of(QVariant::fromValue<qint16>(0)));
    m_lampTest = false;
    emit lampTestChanged(false);
    if (!m_steppingEnabled) {
        m_steppingEnabled = true;
        emit steppingEnabledChanged(true);
    }

    // The date kept for the ticket.
    const TicketDateRule dateRule = m_settings.options().ticketDateRule;
    if (dateRule == TicketDateRule::EachDrawing || dateRule == TicketDateRule::KeptAtRouteSetting)
        m_keptDate = trip::ticketDate(Clock::instance().now().date());
    else
        m_keptDate = m_settings.options().fixedTicketDate;

    showStop(cursor.index + 1);
}

// ---- the stop display

QString Trip::ticketDate() const
{
    const Options &options = m_settings.options();
    switch (options.ticketDateRule) {
    case TicketDateRule::EachDrawing:
        return trip::ticketDate(Clock::instance().now().date());
    case TicketDateRule::KeptAtRouteSetting:
        return m_keptDate;
    case TicketDateRule::Fixed:
    case TicketDateRule::None:
        break;
    }
    return options.fixedTicketDate;
}

void Trip::showStop(int n)
{
    if (n < 1 || n > RouteTable::kRows)
        return;
    const StopRecord &row = routedata::routeTable()(n);
    const quint32 display = ++m_displays;
    m_shownRow = n;
    // The options as they stand now: a later change shows at the next stop.
    const Options options = m_settings.options();
    const FareAlternation alternationBefore = m_alternation;
    endFarePhases();
    const AlternationOptions &alternation = options.alternation;
    m_alternation = alternation.fares;

    // Fares from the starting section's cell on; the cells before it keep
    // what they show. Where fares alternate, each has the fare of its other
    // phase: the child fare of the fare shown, or the IC fare of its column.
    const bool lateNight = m_settings.panel().lateNight;
    for (int i = m_sectionNo; i <= kCells; ++i) {
        const qint32 fare = trip::shownFare(row.data(i), lateNight);
        qint32 other = fare;
        if (alternation.fares == FareAlternation::Child) {
            other = farealternation::childFare(fare, alternation.childRounding);
        } else if (alternation.fares == FareAlternation::Ic) {
            if (const int column = farealternation::icColumn(i, alternation.icFirstColumn))
                other = trip::shownFare(row.data(column), lateNight);
        }
        setFareCell(i, CellContent::of(fare), CellContent::of(other));
    }

    // Information digits, each over the fare of its cell, in this order.
    if (options.stopOrderDigit.shown) {
        if (const int cell = options.stopOrderDigit.cell())
            setCell(cell, CellContent::of(options.stopOrderFromZero ? n - 1 : n));
    }
    if (options.ticketNumberDigit.shown) {
        if (const int cell = options.ticketNumberDigit.cell())
            setCell(cell, CellContent::of(row.ticketNumber));
    }
    if (options.routeNumberDigit.shown) {
        if (const int cell = options.routeNumberDigit.cell())
            setCell(cell, CellContent::of(m_routeText)); // as entered, leading zeros kept
    }
    if (options.dataColumnDigit.shown) {
        const int column = options.dataColumnIndex + 1;
        const int cell = options.dataColumnDigit.cell();
        if (cell && column >= 1 && column <= StopRecord::kColumns)
            setCell(cell, CellContent::of(row.data(column))); // never doubled
    }

    // The phases start with the fares on the board.
    if (m_alternation != FareAlternation::Off) {
        m_phasesRunning = true;
        m_phaseClock.start(Clock::instance().monotonicMs(), alternation.periodSeconds);
        advanceFarePhase();
    }
    if (m_alternation != alternationBefore)
        emit farePhaseChanged();

    // The ticket preview, drawn afresh at every stop.
    const QDateTime now = Clock::instance().now();
    const QString date = ticketDate();
    m_preview.clear();
    if (options.ticketPreviewUsed)
        m_preview.draw(options.ticketPluginFile, row.name, date, trip::ticketTime(now.time()),
                       trip::routeNumber(m_routeText), row.ticketNumber, static_cast<qint16>(n));
    emit stopShown(n);

    // The board shows the fares before the stop name starts. A command handled
    // meanwhile (a step, the display clear) has shown what it shows; this
    // stop's name would then stand beside another stop's fares.
    QCoreApplication::processEvents();
    if (display != m_displays)
        return;
    setStopName(row.name);
}

void Trip::redrawStopName()
{
    const int row = routedata::cursor().index + 1;
    setStopName(QString());
    if (row >= 1 && row <= RouteTable::kRows && !m_displayCleared)
        setStopName(routedata::routeTable()(row).name);
}

// ---- alternating fares

void Trip::endFarePhases()
{
    m_phaseTimer.stop();
    m_phasesRunning = false;
    if (m_farePhase == FarePhase::Regular)
        return;
    m_farePhase = FarePhase::Regular;
    emit farePhaseChanged();
}

void Trip::advanceFarePhase()
{
    if (!m_phasesRunning)
        return;
    // The phase comes from the clock, not from counting wake-ups: a wake-up
    // that comes late shows the phase due, and the next one stays on time.
    const qint64 now = Clock::instance().monotonicMs();
    const FarePhase other = m_alternation == FareAlternation::Ic ? FarePhase::Ic : FarePhase::Child;
    const FarePhase due = m_phaseClock.alternateAt(now) ? other : FarePhase::Regular;
    if (due != m_farePhase) {
        m_farePhase = due;
        for (int n = 1; n <= kCells; ++n)
            if (m_cells[static_cast<size_t>(n - 1)] != m_alternateCells[static_cast<size_t>(n - 1)])
                emit cellChanged(n);
        emit farePhaseChanged();
    }
    m_phaseTimer.start(static_cast<int>(m_phaseClock.msToNextChange(now)));
}

// ---- stepping

void Trip::step(int direction)
{
    // At either end of the route nothing happens at all. The count is that of
    // the rows in the table, and the table holds no more than 301.
    RouteCursor &cursor = routedata::cursor();
    if (direction < 0) {
        if (cursor.index <= 0)
            return;
        --cursor.index;
    } else {
        const int last = qMin<int>(cursor.count, RouteTable::kRows) - 1;
        if (cursor.index >= last)
            return;
        ++cursor.index;
    }

    // The sound: always the same one, or chosen by a column of the row moved to.
    const Options &options = m_settings.options();
    QString sound;
    if (options.stepSoundRule == StepSoundRule::Always) {
        sound = options.stepSound;
    } else if (options.stepSoundRule == StepSoundRule::ByDataColumn) {
        const int column = options.stepSoundColumnIndex + 1;
        if (column >= 1 && column <= StopRecord::kColumns) {
            const qint16 value = routedata::routeTable()(cursor.index + 1).data(column);
            if (value >= 1 && value <= 3)
                sound = options.stepSoundsByColumnValue[static_cast<size_t>(value - 1)];
        }
    }
    // Played to its end first, the fares change after the sound.
    if (!sound.isEmpty())
        m_sound.play(sound, kStepChannel, options.stepSoundPlayback == Playback::ToTheEnd);

    showStop(cursor.index + 1);
}

// Data forward and back can be used from the first lamp test on, and not
// while the display is cleared.
void Trip::forward()
{
    if (m_steppingEnabled && !entryLocked())
        step(+1);
}

void Trip::back()
{
    if (m_steppingEnabled && !entryLocked())
        step(-1);
}

// The tape's buttons can be used while its frame and its buttons are: once an
// announcement file has loaded, never after a load that failed, nor while the
// display is cleared. The flag of the announcement arrived at decides whether
// the stop steps too, as data forward or back would step it.
bool Trip::tapeUsable() const
{
    return m_tape.frameEnabled() && m_tape.buttonsEnabled() && !entryLocked();
}

void Trip::tapeNext()
{
    if (!tapeUsable())
        return;
    m_tape.next();
    if (m_tape.stepFlag(m_tape.position()) == 1)
        step(+1);
}

void Trip::tapeBack()
{
    if (!tapeUsable())
        return;
    m_tape.back();
    if (m_tape.stepFlag(m_tape.position()) == 1)
        step(-1);
}

void Trip::tapeStop()
{
    if (tapeUsable())
        m_tape.stop();
}

// ---- display clear, late-night fare, backlight

void Trip::setDisplayCleared(bool cleared)
{
    // The clear can be used from the first lamp test on; a state the display
    // already has changes nothing.
    if (!m_steppingEnabled || cleared == m_displayCleared)
        return;
    ++m_displays;
    m_displayCleared = cleared;
    emit displayClearedChanged(cleared);
    if (cleared) {
        setStopName(QString());
        endFarePhases();
        setAllCells(CellContent::blank());
        m_tape.setFrameEnabled(false);
        return;
    }
    m_tape.setFrameEnabled(m_tape.available());
    showStop(routedata::cursor().index + 1);
}

void Trip::setLateNight(bool on)
{
    if (entryLocked())
        return;
    m_settings.setLateNight(on);
}

void Trip::setBacklight(Backlight backlight)
{
    m_backlight = backlight;
    emit backlightChanged(backlight);
}
