/*
 * Makes the options dialog's controls, one function for each sort. Each function creates the
 * widget under the given parent, which then owns it, names it, sets its properties and places it
 * last, because a size of 0 is worked out from the caption and properties already set. Positions
 * and sizes come in as twips and are turned into pixels in place. Wrapped labels draw their own
 * text with adjustable line spacing, and caption parts pass clicks on to the button they continue.
 */
#include "gui/options/OptionLayout.h"

#include "core/platform/Twips.h"
#include "gui/options/ColorButton.h"
#include "gui/options/WrapButtons.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include <memory>

namespace optlayout {
namespace {

// A caption part hands its clicks to the control it belongs to.
class CaptionPart final : public QLabel
{
public:
    CaptionPart(const QString &text, QWidget *parent, QAbstractButton *owner) : QLabel(text, parent), m_owner(owner) {}

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release must fall inside the part, so dragging off it cancels the click. A disabled
        // owner, or one that is no button, is left alone.
        if (event->button() == Qt::LeftButton && m_owner && m_owner->isEnabled() && rect().contains(event->pos()))
            m_owner->click();
        QLabel::mouseReleaseEvent(event);
    }

private:
    QAbstractButton *m_owner;
};

// A wrapped label whose lines are set as close as the designed height asks
// (the designed heights allow about 12 pixels a line), never closer than the
// font's size, so that the notes of the dialog fit their places.
class NoteLabel final : public QLabel
{
public:
    NoteLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {}

    // Grows the label downwards when its text needs more lines than its place holds.
    void fitHeight()
    {
        if (!wordWrap() || text().isEmpty())
            return;
        const Layout l = lay(contentsRect().width(), contentsRect().height());
        // lastBottom is measured within the contents, so the height taken by frame and margins is
        // added back. If the text ends at 41.2 and the frame takes 2 pixels, the label needs 42 +
        // 2 = 44.
        const int needed = qCeil(l.lastBottom) + height() - contentsRect().height();
        if (needed > height())
            resize(width(), needed);
    }

protected:
    // The fit waits for the label's polish, which comes before it is first
    // shown or grabbed: the options dialog is built hidden at start-up, and
    // laying out its notes then would only slow the start.
    bool event(QEvent *event) override
    {
        const bool handled = QLabel::event(event);
        if (event->type() == QEvent::Polish)
            fitHeight();
        return handled;
    }

    void paintEvent(QPaintEvent *event) override
    {
        // Only wrapped text needs the closer line spacing; everything else is left to QLabel.
        if (!wordWrap() || text().isEmpty()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter p(this);
        const QRect area = contentsRect();
        Layout l = lay(area.width(), area.height());
        // The text layout takes its colour from the painter's pen, so the enabled or disabled
        // colour is picked by hand.
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
        l.layout->draw(&p, area.topLeft());
    }

private:
    struct Layout
    {
        std::unique_ptr<QTextLayout> layout;
        // Bottom of the last line in pixels from the layout's top; stays 0 when there are no
        // lines.
        qreal lastBottom = 0;
    };

    // Both fitHeight and paintEvent use this, so the height reserved and the lines drawn follow
    // the same rule.
    Layout lay(int width, int height) const
    {
        Layout out;
        out.layout = std::make_unique<QTextLayout>(text(), font());
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        out.layout->setTextOption(opt);
        out.layout->beginLayout();
        QList<QTextLine> lines;
        for (QTextLine line = out.layout->createLine(); line.isValid(); line = out.layout->createLine()) {
            line.setLineWidth(width);
            // The lines are kept until all are made, as their spacing depends on how many there
            // are.
            lines.append(line);
        }
        out.layout->endLayout();
        const QFontMetricsF fm(font());
        const qreal natural = fm.lineSpacing();
        // A font sized in points reports a pixel size of -1, which the limit of 1 replaces.
        const qreal tightest = qMax<qreal>(font().pixelSize(), 1);
        const qreal share = static_cast<qreal>(height) / static_cast<qreal>(qMax<qsizetype>(1, lines.size()));
        // The label's height is shared out among the lines, but the step stays between the font's
        // size and its natural spacing. Five lines in 60 pixels get 12 each; two lines would get
        // 30 and are held to the natural spacing, so short notes are not pulled apart.
        const qreal step = qBound(tightest, share, natural);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            lines[i].setPosition(QPointF(0, static_cast<qreal>(i) * step));
            out.lastBottom = lines[i].y() + fm.ascent() + fm.descent();
        }
        return out;
    }
};

// Returns the widget in its own type, so that creating and naming fit in one expression.
template <typename W> W *named(W *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

} // namespace

// Builds the object name of one member of a control array: indexed("Check", 3) gives "Check(3)".
QString indexed(const char *name, int index)
{
    return QString::fromLatin1(name) + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

void place(QWidget *w, int x, int y, int width, int height)
{
    w->move(twips::toPixels(x), twips::toPixels(y));
    if (width > 0 && height > 0) {
        w->resize(twips::toPixels(width), twips::toPixels(height));
    } else {
        // A missing size is taken from the size hint while a given one is kept: a width of 0 and a
        // height of 300 twips give the caption's width and 20 pixels.
        w->adjustSize();
        const QSize hint = w->sizeHint();
        w->resize(width > 0 ? twips::toPixels(width) : hint.width(),
                  height > 0 ? twips::toPixels(height) : hint.height());
    }
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, int x, int y, int width, int height)
{
    auto *l = named(new NoteLabel(text, parent), name);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Must come before place. A label lacking either size stays unwrapped, so that it can be sized
    // to its caption.
    if (width > 0 && height > 0)
        l->setWordWrap(true);
    place(l, x, y, width, height);
    return l;
}

QGroupBox *frame(QWidget *parent, const QString &name, const QString &title, int x, int y, int width, int height)
{
    auto *g = named(new QGroupBox(title, parent), name);
    g->setAutoFillBackground(true); // a frame hides what lies behind it
    place(g, x, y, width, height);
    return g;
}

QCheckBox *check(QWidget *parent, const QString &name, const QString &text, int x, int y, int width, int height)
{
    auto *c = named(new WrapCheckBox(text, parent), name);
    place(c, x, y, width, height);
    return c;
}

QRadioButton *option(QWidget *parent, const QString &name, const QString &text, int x, int y, int width, int height)
{
    auto *o = named(new WrapRadioButton(text, parent), name);
    place(o, x, y, width, height);
    return o;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, int x, int y, int width, int height)
{
    auto *b = named(new QPushButton(text, parent), name);
    // Keeps Enter from clicking this button by default, which Qt otherwise arranges for push
    // buttons in a dialog.
    b->setAutoDefault(false);
    place(b, x, y, width, height);
    return b;
}

QPushButton *pageButton(QWidget *parent, const QString &name, const QString &text, int x, int y, int width, int height)
{
    auto *b = named(new WrapPushButton(text, parent), name);
    b->setAutoDefault(false);
    // A click leaves the button down, so its checked state can mark the chosen page.
    b->setCheckable(true);
    place(b, x, y, width, height);
    return b;
}

QLineEdit *text(QWidget *parent, const QString &name, int x, int y, int width, int height)
{
    auto *e = named(new QLineEdit(parent), name);
    e->setMaxLength(65535); // as long as a text of the settings file may be
    place(e, x, y, width, height);
    return e;
}

QComboBox *list(QWidget *parent, const QString &name, int x, int y, int width, int height, int first, int last)
{
    auto *c = named(new QComboBox(parent), name);
    c->setEditable(false);
    // Both ends are included, and first above last adds nothing. The text is the number but the
    // index counts from 0: with first 1 and last 10, item "1" has index 0.
    for (int i = first; i <= last; ++i)
        c->addItem(QString::number(i));
    place(c, x, y, width, height);
    return c;
}

ColorButton *colour(QWidget *parent, const QString &name, qint32 colour, int x, int y, int width, int height)
{
    auto *b = named(new ColorButton(parent), name);
    b->setAutoDefault(false);
    // Set before the button is first shown, so it appears in its designed colour at once.
    b->setColor(colour);
    place(b, x, y, width, height);
    return b;
}

QLabel *captionPart(QWidget *parent, QWidget *owner, int part, const QString &text, int x, int y, int height)
{
    auto *l = new CaptionPart(text, parent, qobject_cast<QAbstractButton *>(owner));
    // Reads the owner's name, so owner must not be null and must be named already. Part 1 of
    // "Check(3)" becomes "Check(3).caption1".
    l->setObjectName(owner->objectName() + QStringLiteral(".caption") + QString::number(part));
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The width of 0 fits the part to its text, while the given height lets the text be centred
    // vertically beside its neighbours.
    place(l, x, y, 0, height);
    return l;
}

} // namespace optlayout
