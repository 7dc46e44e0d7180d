#pragma once

#include <QString>

class ColorButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// Builders for the options dialog's controls. Places are given as designed:
// x, y, width and height in twips within the control's container (15 twips to
// a pixel). A width or height of 0 sizes the control to its caption.
namespace optlayout {

// "Name(index)", the object name of a control array element.
QString indexed(const char *name, int index);

void place(QWidget *w, int x, int y, int width = 0, int height = 0);

QLabel *label(QWidget *parent, const QString &name, const QString &text, int x, int y, int width = 0, int height = 0);
QGroupBox *frame(QWidget *parent, const QString &name, const QString &title, int x, int y, int width, int height);
QCheckBox *check(QWidget *parent, const QString &name, const QString &text, int x, int y, int width = 0,
                 int height = 0);
QRadioButton *option(QWidget *parent, const QString &name, const QString &text, int x, int y, int width = 0,
                     int height = 0);
QPushButton *button(QWidget *parent, const QString &name, const QString &text, int x, int y, int width, int height);
// A push-style option button (a page button): checkable, caption wrapped.
QPushButton *pageButton(QWidget *parent, const QString &name, const QString &text, int x, int y, int width, int height);
QLineEdit *text(QWidget *parent, const QString &name, int x, int y, int width, int height);
// A drop-down list that allows no typing, filled with "first".."last" when last >= first.
QComboBox *list(QWidget *parent, const QString &name, int x, int y, int width, int height, int first = 1, int last = 0);
ColorButton *colour(QWidget *parent, const QString &name, qint32 colour, int x, int y, int width, int height);

// A further part of a control's caption, placed after a list that lies in a gap
// of the caption, centred on a line of the given height. Clicking it acts as
// clicking the control. part numbers the parts of one caption (object name
// "Owner(i).caption<part>").
QLabel *captionPart(QWidget *parent, QWidget *owner, int part, const QString &text, int x, int y, int height);

} // namespace optlayout
