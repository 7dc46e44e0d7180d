#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

// Every modal window of the program (message boxes, pickers, the
// small dialogs of src/gui/dialogs) is run through here, so that tests can
// answer it in advance instead of blocking on it.
namespace modal {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, YesNo };

// Results, numbered as the Windows message box numbers them.
enum Answer : int { Cancel = 0, Ok = 1, Yes = 6, No = 7 };

// Shows a message box and returns Ok, Yes or No. An empty title shows the
// application's title. With YesNo, defaultYes chooses the default button.
int messageBox(QWidget *parent, const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
               const QString &title = QString(), bool defaultYes = true);

// Runs dialog modally and returns its result (QDialog::Accepted or Rejected),
// or what a queued test handler returns.
int exec(QDialog &dialog);

// ---- test hooks -------------------------------------------------------

// A handler gets the dialog about to be shown; it may fill its fields and
// returns the result the dialog should give. Handlers are used first in, first out.
using Handler = std::function<int(QDialog &)>;
void pushHandler(Handler handler);
// The next message box returns answer without being shown.
void setNextAnswer(int answer);
// Number of queued handlers and answers not yet used.
int pendingCount();
void clearPending();

// What message boxes were asked for, in order (recorded whether shown or answered).
struct Record
{
    QString text;
    QString title;
    Icon icon;
    Buttons buttons;
};
const QList<Record> &records();
void clearRecords();

// When true (the default under the offscreen platform in tests), a message box
// with no queued answer returns its default button at once instead of blocking.
void setAutoAnswer(bool on);

// ---- what is open -----------------------------------------------------
// Commands from outside the windows (the D-Bus interface) are refused while
// a modal window is open, since the windows' own controls cannot be used
// then, and they must hear of a message box before it blocks.

// A modal window open now: a dialog's title, or a message box's title and text.
struct OpenWindow
{
    QString title;
    QString text; // empty for a dialog
};
// The modal windows open now, the innermost last. A window answered by a test
// handler counts as open while its handler runs.
const QList<OpenWindow> &openWindows();

// Called with a message box's text just before the box is shown or answered.
// One observer at a time; an empty function removes it.
using MessageObserver = std::function<void(const QString &text)>;
void setMessageObserver(MessageObserver observer);

} // namespace modal
