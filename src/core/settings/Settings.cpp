/*
 * Keeps the program's current options, panel state, window places and cell digits, and carries
 * them to and from the settings file. Loading reads a whole record first and then applies it step
 * by step, signalling as it goes, so a bad value stops it midway and earlier steps stay applied.
 * Saving takes the opposite way: the current state is flattened into a record and written. The
 * board's view and the alternating fares travel apart from that record, through the extra settings
 * file, and report trouble as message text instead of an error code.
 */
#include "core/settings/Settings.h"

#include "core/platform/AppInfo.h"
#include "core/platform/Clock.h"
#include "core/settings/FirstStart.h"
#include "core/settings/SettingsFile.h"

#include <QFileInfo>

#include <exception>
#include <new>

namespace {

// A selected option button is stored as -1, whereas a ticked check box is stored as 1. The two
// encodings are not interchangeable: checkFromFile() refuses -1.
constexpr qint16 kSelected = -1;
// Fields 9 to 19 are the picture rule, sources and files; apply() announces the pictures once this
// one is in place.
constexpr int kLastPanelPictureField = 19;
// Must equal the highest case of applyOptionsBlockField(): a larger number makes apply() end in
// SubscriptOutOfRange, a smaller one leaves the last fields unread.
constexpr int kLastOptionField = 61;

const QString kCrLf = QStringLiteral("\r\n");

// Runs f; a failure comes back as the run-time error it is, or would be.
template <class F> void asRunTimeError(F &&f)
{
    try {
        // Stands first so that an error that already has a number keeps it, whatever RtError
        // derives from. Exceptions outside std::exception are not converted and pass through.
        f();
    } catch (const RtError &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw RtError(RtError::OutOfMemory);
    } catch (const std::exception &) {
        throw RtError(RtError::InternalError);
    }
}

// ---- a field's value as the file stores it

qint16 check(bool on)
{
    return on ? 1 : 0;
}

qint16 option(bool selected)
{
    return selected ? kSelected : 0;
}

// Stricter than the option buttons: 0 and 1 are the accepted values, and anything else raises
// InvalidPropertyValue instead of counting as true.
bool checkFromFile(qint16 value)
{
    if (value != 0 && value != 1)
        throw RtError(RtError::InvalidPropertyValue);
    return value == 1;
}

// The value is a list index, with -1 for no choice. With 12 items, -1 to 11 pass, while -2 and 12
// raise InvalidPropertyValue.
int listFromFile(qint16 value, int items)
{
    if (value < -1 || value >= items)
        throw RtError(RtError::InvalidPropertyValue);
    return value;
}

// One button of an option group: -1 makes it the group's choice; 0 takes the
// choice away from it, should it have it, leaving the group without one.
template <class Choice> void optionFromFile(Choice &group, Choice button, qint16 value)
{
    // Any non-zero value selects the button, not just -1. When a file marks two buttons of a
    // group, the one applied later wins.
    if (value != 0)
        group = button;
    else if (group == button)
        group = Choice::None;
}

// What a fare cell keeps of the digit settings it is given.
CellDigitSettings keptByACell(const CellDigitSettings &d)
{
    return d.keptBy(CellDigitSettings::kFareCellDigits);
}

} // namespace

// Each enum group is spread over one field per button, -1 for the chosen one and 0 for the others;
// None gives 0 throughout. The alternating fares have no field in the block, so a change to them
// is not saved by this route.
OptionsBlock toBlock(const Options &o)
{
    OptionsBlock b;
    b.fareFolder = o.fareFolder;
    b.tapeFolder = o.tapeFolder;
    b.ticketLabelsShown = check(o.ticketLabelsShown);
    b.ticketLabelColorOff = o.ticketLabelColors[0];
    b.ticketLabelColorOn1 = o.ticketLabelColors[1];
    b.ticketLabelColorOn2 = o.ticketLabelColors[2];
    b.ticketLabelStyle = qint16(o.ticketLabelStyle);
    b.ticketLabelLeadingZero = check(o.ticketLabelLeadingZero);
    b.panelAutomatic = option(o.panelPictureRule == PanelPictureRule::Automatic);
    b.panelIndividual = option(o.panelPictureRule == PanelPictureRule::Individual);
    b.panelOffBuiltIn = option(o.panelPictureSources[0] == PictureSource::BuiltIn);
    b.panelOffUser = option(o.panelPictureSources[0] == PictureSource::UserFile);
    b.panelOn1BuiltIn = option(o.panelPictureSources[1] == PictureSource::BuiltIn);
    b.panelOn1User = option(o.panelPictureSources[1] == PictureSource::UserFile);
    b.panelOn2BuiltIn = option(o.panelPictureSources[2] == PictureSource::BuiltIn);
    b.panelOn2User = option(o.panelPictureSources[2] == PictureSource::UserFile);
    b.panelOffFile = o.panelPictureFiles[0];
    b.panelOn1File = o.panelPictureFiles[1];
    b.panelOn2File = o.panelPictureFiles[2];
    b.cellBackColor = o.cellBackColor;
    b.unlitColor = o.unlitSegmentColor;
    b.litColor = o.litSegmentColor;
    b.infoStopOrder = check(o.stopOrderDigit.shown);
    b.infoStopOrderCell = qint16(o.stopOrderDigit.cellIndex);
    b.infoStopOrderFromZero = check(o.stopOrderFromZero);
    b.infoTicketNumber = check(o.ticketNumberDigit.shown);
    b.infoTicketNumberCell = qint16(o.ticketNumberDigit.cellIndex);
    b.infoRoute = check(o.routeNumberDigit.shown);
    b.infoRouteCell = qint16(o.routeNumberDigit.cellIndex);
    b.infoColumn = check(o.dataColumnDigit.shown);
    b.infoColumnColumn = qint16(o.dataColumnIndex);
    b.infoColumnCell = qint16(o.dataColumnDigit.cellIndex);
    b.stopNameBackColor = o.stopNameBackColor;
    b.stopNameDotColor = o.stopNameDotColor;
    b.stopNameFontMode = qint16(o.stopNameFontMode);
    b.stopNameBold = check(o.stopNameBold);
    b.routeSettingSound = o.routeSettingSound;
    b.resetSound = o.resetSound;
    b.stepSoundAlways = option(o.stepSoundRule == StepSoundRule::Always);
    b.stepSoundByColumn = option(o.stepSoundRule == StepSoundRule::ByDataColumn);
    b.stepSoundToEnd = option(o.stepSoundPlayback == Playback::ToTheEnd);
    b.stepSoundMeanwhile = option(o.stepSoundPlayback == Playback::Meanwhile);
    b.stepSound = o.stepSound;
    b.stepSoundColumn = qint16(o.stepSoundColumnIndex);
    b.stepSound1 = o.stepSoundsByColumnValue[0];
    b.stepSound2 = o.stepSoundsByColumnValue[1];
    b.stepSound3 = o.stepSoundsByColumnValue[2];
    b.preSoundAlways = option(o.preAnnouncementRule == PreAnnouncementRule::Always);
    b.preSoundByFlag = option(o.preAnnouncementRule == PreAnnouncementRule::ByFlag);
    b.preSoundToEnd = option(o.preAnnouncementPlayback == Playback::ToTheEnd);
    b.preSoundMeanwhile = option(o.preAnnouncementPlayback == Playback::Meanwhile);
    b.preSound = o.preAnnouncementSound;
    b.preSound1 = o.preAnnouncementSoundsByFlag[0];
    b.preSound2 = o.preAnnouncementSoundsByFlag[1];
    b.preSound3 = o.preAnnouncementSoundsByFlag[2];
    b.ticketPreviewUsed = check(o.ticketPreviewUsed);
    b.ticketPluginPath = o.ticketPluginFile;
    b.ticketDateEachDrawing = option(o.ticketDateRule == TicketDateRule::EachDrawing);
    b.ticketDateKept = option(o.ticketDateRule == TicketDateRule::KeptAtRouteSetting);
    b.ticketDateFixed = option(o.ticketDateRule == TicketDateRule::Fixed);
    b.fixedDate = o.fixedTicketDate;
    return b;
}

// Copies the single field with the given number from b to o. Values are checked before they are
// assigned, so a refused one leaves o as it was. The buttons of one group have consecutive numbers
// and act on the same option, so the fields are meant to be applied in ascending order.
void applyOptionsBlockField(Options &o, const OptionsBlock &b, int number)
{
    using namespace optionlists;
    switch (number) {
    case 1:
        o.fareFolder = b.fareFolder;
        return;
    case 2:
        o.tapeFolder = b.tapeFolder;
        return;
    case 3:
        o.ticketLabelsShown = checkFromFile(b.ticketLabelsShown);
        return;
    case 4:
        o.ticketLabelColors[0] = b.ticketLabelColorOff;
        return;
    case 5:
        o.ticketLabelColors[1] = b.ticketLabelColorOn1;
        return;
    case 6:
        o.ticketLabelColors[2] = b.ticketLabelColorOn2;
        return;
    case 7:
        // The list check also lets -1 through, so a loaded style can be "none chosen" as well as 0
        // to 11.
        o.ticketLabelStyle = listFromFile(b.ticketLabelStyle, kTicketLabelStyles);
        return;
    case 8:
        o.ticketLabelLeadingZero = checkFromFile(b.ticketLabelLeadingZero);
        return;
    case 9:
        // Fields 9 and 10 work as a pair. Starting from Automatic, a file with 0 and -1 first
        // drops the group to None here and then sets Individual in field 10; with -1 and 0 the
        // group stays Automatic, because the 0 clears only its own button.
        optionFromFile(o.panelPictureRule, PanelPictureRule::Automatic, b.panelAutomatic);
        return;
    case 10:
        optionFromFile(o.panelPictureRule, PanelPictureRule::Individual, b.panelIndividual);
        return;
    case 11:
        optionFromFile(o.panelPictureSources[0], PictureSource::BuiltIn, b.panelOffBuiltIn);
        return;
    case 12:
        optionFromFile(o.panelPictureSources[0], PictureSource::UserFile, b.panelOffUser);
        return;
    case 13:
        optionFromFile(o.panelPictureSources[1], PictureSource::BuiltIn, b.panelOn1BuiltIn);
        return;
    case 14:
        optionFromFile(o.panelPictureSources[1], PictureSource::UserFile, b.panelOn1User);
        return;
    case 15:
        optionFromFile(o.panelPictureSources[2], PictureSource::BuiltIn, b.panelOn2BuiltIn);
        return;
    case 16:
        optionFromFile(o.panelPictureSources[2], PictureSource::UserFile, b.panelOn2User);
        return;
    case 17:
        o.panelPictureFiles[0] = b.panelOffFile;
        return;
    case 18:
        o.panelPictureFiles[1] = b.panelOn1File;
        return;
    case 19:
        o.panelPictureFiles[2] = b.panelOn2File;
        return;
    case 20:
        o.cellBackColor = b.cellBackColor;
        return;
    case 21:
        o.unlitSegmentColor = b.unlitColor;
        return;
    case 22:
        o.litSegmentColor = b.litColor;
        return;
    case 23:
        o.stopOrderDigit.shown = checkFromFile(b.infoStopOrder);
        return;
    case 24:
        // Indexes 0 to 49 stand for cells 1 to 50; InfoDigit::cell() does that conversion and
        // turns -1 into 0.
        o.stopOrderDigit.cellIndex = listFromFile(b.infoStopOrderCell, kCells);
        return;
    case 25:
        o.stopOrderFromZero = checkFromFile(b.infoStopOrderFromZero);
        return;
    case 26:
        o.ticketNumberDigit.shown = checkFromFile(b.infoTicketNumber);
        return;
    case 27:
        o.ticketNumberDigit.cellIndex = listFromFile(b.infoTicketNumberCell, kCells);
        return;
    case 28:
        o.routeNumberDigit.shown = checkFromFile(b.infoRoute);
        return;
    case 29:
        o.routeNumberDigit.cellIndex = listFromFile(b.infoRouteCell, kCells);
        return;
    case 30:
        o.dataColumnDigit.shown = checkFromFile(b.infoColumn);
        return;
    case 31:
        // The index is one less than the data column: 0 is column 1 and 149 is column 150.
        o.dataColumnIndex = listFromFile(b.infoColumnColumn, kDataColumns);
        return;
    case 32:
        o.dataColumnDigit.cellIndex = listFromFile(b.infoColumnCell, kCells);
        return;
    case 33:
        o.stopNameBackColor = b.stopNameBackColor;
        return;
    case 34:
        o.stopNameDotColor = b.stopNameDotColor;
        return;
    case 35:
        o.stopNameFontMode = listFromFile(b.stopNameFontMode, kStopNameFontModes);
        return;
    case 36:
        o.stopNameBold = checkFromFile(b.stopNameBold);
        return;
    case 37:
        o.routeSettingSound = b.routeSettingSound;
        return;
    case 38:
        o.resetSound = b.resetSound;
        return;
    case 39:
        optionFromFile(o.stepSoundRule, StepSoundRule::Always, b.stepSoundAlways);
        return;
    case 40:
        optionFromFile(o.stepSoundRule, StepSoundRule::ByDataColumn, b.stepSoundByColumn);
        return;
    case 41:
        optionFromFile(o.stepSoundPlayback, Playback::ToTheEnd, b.stepSoundToEnd);
        return;
    case 42:
        optionFromFile(o.stepSoundPlayback, Playback::Meanwhile, b.stepSoundMeanwhile);
        return;
    case 43:
        o.stepSound = b.stepSound;
        return;
    case 44:
        o.stepSoundColumnIndex = listFromFile(b.stepSoundColumn, kDataColumns);
        return;
    case 45:
        o.stepSoundsByColumnValue[0] = b.stepSound1;
        return;
    case 46:
        o.stepSoundsByColumnValue[1] = b.stepSound2;
        return;
    case 47:
        o.stepSoundsByColumnValue[2] = b.stepSound3;
        return;
    case 48:
        optionFromFile(o.preAnnouncementRule, PreAnnouncementRule::Always, b.preSoundAlways);
        return;
    case 49:
        optionFromFile(o.preAnnouncementRule, PreAnnouncementRule::ByFlag, b.preSoundByFlag);
        return;
    case 50:
        optionFromFile(o.preAnnouncementPlayback, Playback::ToTheEnd, b.preSoundToEnd);
        return;
    case 51:
        optionFromFile(o.preAnnouncementPlayback, Playback::Meanwhile, b.preSoundMeanwhile);
        return;
    case 52:
        o.preAnnouncementSound = b.preSound;
        return;
    case 53:
        o.preAnnouncementSoundsByFlag[0] = b.preSound1;
        return;
    case 54:
        o.preAnnouncementSoundsByFlag[1] = b.preSound2;
        return;
    case 55:
        o.preAnnouncementSoundsByFlag[2] = b.preSound3;
        return;
    case 56:
        o.ticketPreviewUsed = checkFromFile(b.ticketPreviewUsed);
        return;
    case 57:
        o.ticketPluginFile = b.ticketPluginPath;
        return;
    case 58:
        optionFromFile(o.ticketDateRule, TicketDateRule::EachDrawing, b.ticketDateEachDrawing);
        return;
    case 59:
        optionFromFile(o.ticketDateRule, TicketDateRule::KeptAtRouteSetting, b.ticketDateKept);
        return;
    case 60:
        optionFromFile(o.ticketDateRule, TicketDateRule::Fixed, b.ticketDateFixed);
        return;
    case 61:
        o.fixedTicketDate = b.fixedDate;
        return;
    default:
        // Reached for a number outside 1 to 61, which the loop in apply() does not produce.
        throw RtError(RtError::SubscriptOutOfRange);
    }
}

Settings::Settings(QObject *parent) : QObject(parent)
{
    // The day's date is only a starting value: a loaded file replaces it through field 61. It is
    // set directly, without a signal.
    m_options.fixedTicketDate = Clock::instance().now().date().toString(QStringLiteral("yyyy/MM/dd"));
}

// Compares the whole structure, alternating fares included, so setting equal options is silent and
// a change of several fields gives one signal. The new options are stored before the signal, so a
// receiver that reads them back gets the new ones.
void Settings::setOptions(const Options &options)
{
    if (options == m_options)
        return;
    m_options = options;
    emit optionsChanged();
}

// Stores nothing; it only tells receivers to act on what is already set, so the options have to be
// in place before the call. apply() makes it its last step for that reason.
void Settings::applyDisplayOptions()
{
    emit displayOptionsApplied();
}

void Settings::setScrollSpeed(qint32 speed)
{
    // Limited before it is compared: asking for more than the maximum while the speed already
    // stands at the maximum changes nothing and sends no signal.
    speed = qBound(PanelState::kMinScrollSpeed, speed, PanelState::kMaxScrollSpeed);
    if (speed == m_panel.scrollSpeed)
        return;
    m_panel.scrollSpeed = speed;
    emit scrollChanged();
}

void Settings::setScrollRest(qint32 ms)
{
    ms = qBound(PanelState::kMinScrollRest, ms, PanelState::kMaxScrollRest);
    if (ms == m_panel.scrollRest)
        return;
    m_panel.scrollRest = ms;
    // The same signal as for the speed, so a receiver has to look at both values to learn which
    // one changed.
    emit scrollChanged();
}

void Settings::setLateNight(bool on)
{
    if (on == m_panel.lateNight)
        return;
    m_panel.lateNight = on;
    emit lateNightChanged(on);
}

void Settings::setPreviewOpen(bool open)
{
    if (open == m_panel.previewOpen)
        return;
    m_panel.previewOpen = open;
    emit previewOpenChanged(open);
}

void Settings::setHiddenEntryPanel(int panel)
{
    // Any number but 0 and 1 is ignored without an error. There is no test for an unchanged value
    // here, so choosing the current panel again still sends the signal.
    if (panel != 0 && panel != 1)
        return;
    m_panel.hiddenEntryPanel = panel;
    emit hiddenEntryPanelChanged(panel);
}

// Like the other view setters below, this edits a copy of the view and hands it on with the
// current alternating fares, so that applyExtraSettings() sees a difference in the view alone.
void Settings::setZoom(int zoom)
{
    BoardView view = m_boardView;
    view.zoom = qBound(BoardView::kMinZoom, zoom, BoardView::kMaxZoom);
    applyExtraSettings({view, m_options.alternation});
}

void Settings::showFullScreen(const QString &screenName)
{
    BoardView view = m_boardView;
    view.fullScreen = true;
    // An empty name stands for the monitor the board is on. The name is kept here as given, but
    // one longer than 256 characters or holding an "@" is saved as empty.
    view.screenName = screenName;
    applyExtraSettings({view, m_options.alternation});
}

void Settings::leaveFullScreen()
{
    BoardView view = m_boardView;
    // The monitor's name stays in the view, so it is still saved after full screen has ended.
    view.fullScreen = false;
    applyExtraSettings({view, m_options.alternation});
}

void Settings::setFullScreenColor(qint32 color)
{
    BoardView view = m_boardView;
    view.fullScreenColor = color;
    applyExtraSettings({view, m_options.alternation});
}

// The common way in for the view setters and for a loaded file. The view and the alternating fares
// are compared separately, so each signal goes out only when its own part differs.
void Settings::applyExtraSettings(const ExtraSettings &extra)
{
    BoardView view = extra.view;
    // Repeated here because the view can come from any caller, not just from setZoom() or the file
    // reader, which keep to the range themselves.
    view.zoom = qBound(BoardView::kMinZoom, view.zoom, BoardView::kMaxZoom);
    if (!(view == m_boardView)) {
        m_boardView = view;
        // Sent before the alternating fares are stored: a receiver that reads the options now
        // still finds the old ones.
        emit boardViewChanged();
    }
    Options options = m_options;
    options.alternation = extra.alternation;
    setOptions(options);
}

// Returns the text to show the user, or an empty one when there is nothing to report. Whatever the
// file gave is applied either way; a missing file has no faults and brings the defaults, which
// also replace a view or fares set earlier. Its order relative to load() does not matter for the
// fares, since load() carries them over unchanged.
QString Settings::loadExtraSettings()
{
    const QString path = appinfo::extraSettingsReadPath();
    const extrasettings::ReadResult read = extrasettings::read(path);
    applyExtraSettings(read.settings);
    if (read.faults.isEmpty())
        return QString();
    // The message is the path's line, a blank line, one line for each fault, another blank line
    // and the closing note.
    return QStringLiteral("設定ファイル %1 に誤りがあります。").arg(path) + kCrLf + kCrLf + read.faults.join(kCrLf) +
           kCrLf + kCrLf + QStringLiteral("誤りのある設定は既定の値で始めます。");
}

QString Settings::saveExtraSettings() const
{
    const ExtraSettings extra = extraSettings();
    const QString readPath = appinfo::extraSettingsReadPath();
    // Defaults need no file, so none is created for them. An existing one must still be written,
    // or its old values would return at the next start. The link is tested separately because
    // exists() is false for a link whose target is missing.
    if (extra == ExtraSettings{} && !QFileInfo::exists(readPath) && !QFileInfo(readPath).isSymLink())
        return QString();
    const QString path = appinfo::extraSettingsWritePath();
    const QString error = extrasettings::write(path, extra);
    if (error.isEmpty())
        return QString();
    // Passing both texts to one arg() call fills the places in a single pass, so a "%2" inside the
    // path is not taken for a place.
    return QStringLiteral("設定ファイル %1 を保存できません（%2）。").arg(path, error);
}

const CellDigitSettings &Settings::cellDigits(int n) const
{
    // Cells count from 1: cell 1 is array index 0 and cell kCells is the last. Anything outside
    // raises SubscriptOutOfRange before the array is touched.
    if (n < 1 || n > kCells)
        throw RtError(RtError::SubscriptOutOfRange);
    return m_cellDigits[static_cast<size_t>(n - 1)];
}

void Settings::setAllCellDigits(const CellDigitSettings &digits)
{
    // The digits are reduced to what a fare cell keeps once, and every cell then gets the same
    // copy. The signal follows even when nothing changed.
    m_cellDigits.fill(keptByACell(digits));
    emit cellDigitsChanged();
}

void Settings::setCellDigits(const std::array<CellDigitSettings, kCells> &digits)
{
    // Taken over as given, without the reduction that setAllCellDigits() and apply() make.
    m_cellDigits = digits;
    emit cellDigitsChanged();
}

// A snapshot of the current state in the file's form, the counterpart of apply(). The board's view
// and the alternating fares are absent; saveExtraSettings() writes those.
SettingsRecord Settings::record() const
{
    SettingsRecord r;
    r.options = toBlock(m_options);
    r.panel.hiddenEntryPanel = qint16(m_panel.hiddenEntryPanel);
    r.panel.scrollSpeed = m_panel.scrollSpeed;
    r.panel.scrollRest = m_panel.scrollRest;
    r.panel.lateNight = check(m_panel.lateNight);
    r.panel.previewOpen = check(m_panel.previewOpen);
    r.panel.left = m_panelPlace.left;
    r.panel.top = m_panelPlace.top;
    r.board.left = m_boardPlace.left;
    r.board.top = m_boardPlace.top;
    r.customColors = m_customColors;
    r.cellCount = kCells;
    r.cells = m_cellDigits;
    return r;
}

void Settings::applyOptionField(const OptionsBlock &block, int number)
{
    // Works on a copy, so a field that is refused leaves the current options whole. Each changed
    // field sends its own signal, and a receiver may therefore see a button group at None between
    // two of its fields.
    Options options = m_options;
    applyOptionsBlockField(options, block, number);
    if (options == m_options)
        return;
    m_options = options;
    emit optionsChanged();
}

void Settings::applyPanelBlock(const PanelBlock &block)
{
    // In the order of the panel's restoration; a value outside what the
    // panel's controls can show stops it there.
    const auto inRange = [](qint64 value, qint64 low, qint64 high) {
        if (value < low || value > high)
            throw RtError(RtError::InvalidPropertyValue);
    };
    // Sent before the place is stored, so receivers should rely on the place the signal carries.
    emit panelPlaceRestored({block.left, block.top});
    m_panelPlace = {block.left, block.top};
    // Checked ahead of the setter, which would quietly limit a value that is out of range; from a
    // file such a value has to stop the restoration instead. The place restored above remains in
    // force.
    inRange(block.scrollSpeed, PanelState::kMinScrollSpeed, PanelState::kMaxScrollSpeed);
    setScrollSpeed(block.scrollSpeed);
    inRange(block.scrollRest, PanelState::kMinScrollRest, PanelState::kMaxScrollRest);
    setScrollRest(block.scrollRest);
    inRange(block.hiddenEntryPanel, 0, 1);
    // Kept now, shown once the rest of the panel's state is restored.
    m_panel.hiddenEntryPanel = block.hiddenEntryPanel;
    // The stored value is checked before the setter runs, so a bad one here changes neither the
    // preview nor the late-night state.
    setPreviewOpen(checkFromFile(block.previewOpen));
    setLateNight(checkFromFile(block.lateNight));
    // Sent whether or not the number changed, unlike the signals of the scroll, preview and
    // late-night setters.
    emit hiddenEntryPanelChanged(m_panel.hiddenEntryPanel);
}

// Ends in one of three ways: the read or a value failed, there was no file, or the record was
// applied.
Settings::LoadResult Settings::load()
{
    SettingsRecord record;
    bool found = false;
    try {
        asRunTimeError([&] { found = readSettingsFileIfAny(record); });
    } catch (const RtError &e) {
        // The record was filled apart from the members, so a failed read leaves the current
        // settings untouched.
        return {LoadResult::Outcome::Failed, e};
    }
    if (!found) {
        // No settings file yet, or not even its folder: the start-up values
        // stay, without a word, but for the folders, which are the shipped
        // samples, so that the sample routes run whatever the current folder.
        OptionsBlock block = toBlock(m_options);
        // setFolders() works on the file's form of the options, hence the detour through a block.
        // Only the two folders are copied back; without shipped samples they are unchanged and
        // setOptions() stays silent.
        firststart::setFolders(block);
        Options options = m_options;
        options.fareFolder = block.fareFolder;
        options.tapeFolder = block.tapeFolder;
        setOptions(options);
        return {LoadResult::Outcome::NoFile, std::nullopt};
    }
    return apply(record);
}

// Nothing is rolled back on failure. If field 30 is refused, the custom colours, the cell digits
// and fields 1 to 29 keep their new values, while the later fields, the panel, the board's place
// and the display signal are not reached.
Settings::LoadResult Settings::apply(const SettingsRecord &r)
{
    try {
        asRunTimeError([&] {
            m_customColors = r.customColors;
            for (size_t i = 0; i < m_cellDigits.size(); ++i)
                m_cellDigits[i] = keptByACell(r.cells[i]);
            emit cellDigitsChanged();
            const OptionsBlock &o = r.options;
            // The colours come straight from the record, because their fields (20 to 22, 33 and
            // 34) have not reached the options yet. Receivers must use the ones passed along.
            emit cellsRestored({o.cellBackColor, o.unlitColor, o.litColor, o.stopNameBackColor, o.stopNameDotColor});
            // Ascending order matters to the button groups, whose fields build on each other, and
            // to the picture signal, which needs fields 9 to 19 done.
            for (int number = 1; number <= kLastOptionField; ++number) {
                applyOptionField(o, number);
                if (number == kLastPanelPictureField)
                    emit panelPicturesRestored();
            }
            // Whether the file names a usable plugin is not reported here.
            emit ticketPluginRestored(m_options.ticketPluginFile);
            applyPanelBlock(r.panel);
            m_boardPlace = {r.board.left, r.board.top};
            // Here the place is stored first, so the signal and the stored value agree.
            emit boardPlaceRestored(m_boardPlace);
            applyDisplayOptions();
        });
    } catch (const RtError &e) {
        return {LoadResult::Outcome::Failed, e};
    }
    return {};
}

// An empty result means the file was written. The record is built inside the wrapper too, so
// running out of memory while building it is returned as an error like a failed write.
std::optional<RtError> Settings::save() const
{
    try {
        asRunTimeError([this] { writeSettingsFile(record()); });
    } catch (const RtError &e) {
        return e;
    }
    return std::nullopt;
}

// Three lines: the error's number, its description and a module name that is fixed text, the same
// for every error. saveErrorText() gives the first two alone.
QString Settings::loadErrorText(const RtError &error)
{
    return QStringLiteral("エラー Code:") + QString::number(error.number()) + kCrLf + QStringLiteral("内容:") +
           error.description() + kCrLf + QStringLiteral("モジュール:mdlIniIo.LoadIni()");
}

QString Settings::saveErrorText(const RtError &error)
{
    return QStringLiteral("エラー Code:") + QString::number(error.number()) + kCrLf + QStringLiteral("内容:") +
           error.description();
}
