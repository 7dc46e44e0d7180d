/*
 * Builds a window's controls from a table of rows. make walks the rows once: each widget is
 * created by its kind, named, placed, given its extras, stored through the row's Keep and entered
 * by name in a hash. Later rows look up their frame, or the owner of a caption part, in that hash,
 * so a row must follow the ones it names. Wrapped notes lay out and draw their own text, which
 * lets them close up their lines to fit the designed height.
 */
#include "gui/options/ControlTable.h"

#include "core/platform/Color.h"
#include "core/platform/Twips.h"
#include "gui/board/SevenSegmentCell.h"
#include "gui/options/ColorButton.h"
#include "gui/options/WrapButtons.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextLayout>
#include <QtMath>

#include <memory>

namespace controltable {
namespace {

// A caption part hands its clicks to the control it belongs to.
class CaptionPart final : public QLabel
{
public:
    CaptionPart(const QString &text, QWidget *parent, QAbstractButton *owner) : QLabel(text, parent), m_owner(owner) {}

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // As with a real button, letting go outside the part cancels the click. click() then runs
        // the owner's own toggling and signals, so its handlers see no difference.
        if (event->button() == Qt::LeftButton && m_owner && m_owner->isEnabled() && rect().contains(event->pos()))
            m_owner->click();
        QLabel::mouseReleaseEvent(event);
    }

private:
    // Null when the control the part belongs to is no button; the part is then plain text.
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
        // The last line's bottom plus what frame and margins take. With a 12-pixel font whose
        // lines are 14 high, three lines in a frameless 24-pixel label start at 0, 12 and 24, so
        // 38 pixels are needed and the label grows to that. A label with room to spare is never
        // shrunk.
        const int needed = qCeil(l.lastBottom) + height() - contentsRect().height();
        if (needed > height())
            resize(width(), needed);
    }

protected:
    // The fit waits for the label's polish, which comes before it is first
    // shown or grabbed, when the fonts in use are settled.
    bool event(QEvent *event) override
    {
        const bool handled = QLabel::event(event);
        if (event->type() == QEvent::Polish)
            fitHeight();
        return handled;
    }

    void paintEvent(QPaintEvent *event) override
    {
        // Unwrapped or empty labels keep QLabel's drawing, with its alignment and frame. The
        // drawing below starts at the top left whatever alignment is set.
        if (!wordWrap() || text().isEmpty()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter p(this);
        const QRect area = contentsRect();
        // Laid out again at each paint, so a changed text, font or size leaves no stale layout
        // behind.
        Layout l = lay(area.width(), area.height());
        // QTextLayout draws with the painter's pen, so the grey of a disabled label has to be
        // chosen here.
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
        l.layout->draw(&p, area.topLeft());
    }

private:
    struct Layout
    {
        // QTextLayout cannot be copied; the pointer lets the layout be returned by value.
        std::unique_ptr<QTextLayout> layout;
        qreal lastBottom = 0;
    };

    // Breaks the text into lines of the given width, then spaces them by the given height.
    // Positions are set in a second pass because the spacing depends on the number of lines.
    Layout lay(int width, int height) const
    {
        Layout out;
        out.layout = std::make_unique<QTextLayout>(text(), font());
        QTextOption opt;
        // A word wider than the label is broken inside rather than cut off at the edge.
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        out.layout->setTextOption(opt);
        out.layout->beginLayout();
        QList<QTextLine> lines;
        for (QTextLine line = out.layout->createLine(); line.isValid(); line = out.layout->createLine()) {
            line.setLineWidth(width);
            lines.append(line);
        }
        out.layout->endLayout();
        const QFontMetricsF fm(font());
        const qreal natural = fm.lineSpacing();
        // pixelSize() is -1 for a font sized in points; the lower limit of 1 keeps the step
        // positive.
        const qreal tightest = qMax<qreal>(font().pixelSize(), 1);
        const qreal share = static_cast<qreal>(height) / static_cast<qreal>(qMax<qsizetype>(1, lines.size()));
        // For a font of 11 pixels with a natural spacing of 15, in a height of 36: two lines have
        // a share of 18 and are held to 15, three get their 12, and four have a share of 9 and are
        // held to 11, which runs past the height and is what fitHeight makes room for.
        const qreal step = qBound(tightest, share, natural);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            lines[i].setPosition(QPointF(0, static_cast<qreal>(i) * step));
            out.lastBottom = lines[i].y() + fm.ascent() + fm.descent();
        }
        return out;
    }
};

// A width or height of 0 takes the control's own size for its caption.
void place(QWidget *w, const Place &p)
{
    w->move(twips::toPixels(p.x), twips::toPixels(p.y));
    if (p.width > 0 && p.height > 0) {
        w->resize(twips::toPixels(p.width), twips::toPixels(p.height));
    } else {
        // With only one size given, that one is kept and the other comes from the size hint: a
        // width of 1200 twips and a height of 0 give 80 pixels by the hint's height.
        w->adjustSize();
        const QSize hint = w->sizeHint();
        w->resize(p.width > 0 ? twips::toPixels(p.width) : hint.width(),
                  p.height > 0 ? twips::toPixels(p.height) : hint.height());
    }
}

QString captionOf(const Control &row)
{
    // fromUtf16 is given no length, so a caption must end with a NUL.
    return row.caption ? QString::fromUtf16(row.caption) : QString();
}

QLabel *makeLabel(const Control &row, QWidget *parent)
{
    auto *l = new NoteLabel(captionOf(row), parent);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Only a label with both sizes wraps; the others are sized to their unwrapped caption by
    // place.
    if (row.place.width > 0 && row.place.height > 0)
        l->setWordWrap(true);
    return l;
}

// Makes the widget of a row, its kind's properties set; the place follows.
QWidget *makeWidget(const Control &row, QWidget *parent, const QHash<QString, QWidget *> &made)
{
    const QString caption = captionOf(row);
    switch (row.kind) {
    case Kind::Frame: {
        auto *g = new QGroupBox(caption, parent);
        g->setAutoFillBackground(true); // a frame hides what lies behind it
        return g;
    }
    case Kind::Label:
        return makeLabel(row, parent);
    case Kind::ValueBox: {
        // Wrapping stays off, so QLabel itself draws the text, and the frame and right alignment
        // take effect.
        auto *l = new NoteLabel(caption, parent);
        l->setTextFormat(Qt::PlainText);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    }
    case Kind::CaptionPart: {
        // An unknown name gives null. Where asserts are compiled out, the part is still made but
        // has no owner to click.
        QWidget *owner = made.value(QString::fromLatin1(row.extras.owner));
        Q_ASSERT_X(owner, row.name, "a caption part follows the control it belongs to");
        auto *l = new CaptionPart(caption, parent, qobject_cast<QAbstractButton *>(owner));
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return l;
    }
    case Kind::CheckBox:
        return new WrapCheckBox(caption, parent);
    case Kind::OptionButton:
        return new WrapRadioButton(caption, parent);
    case Kind::Button: {
        auto *b = new QPushButton(caption, parent);
        // A push button in a QDialog is otherwise auto-default, and Enter pressed elsewhere in the
        // dialog could click it.
        b->setAutoDefault(false);
        return b;
    }
    case Kind::PageButton: {
        auto *b = new WrapPushButton(caption, parent);
        b->setAutoDefault(false);
        b->setCheckable(true);
        return b;
    }
    case Kind::TextBox: {
        auto *e = new QLineEdit(parent);
        e->setMaxLength(65535); // as long as a text of the settings file may be
        return e;
    }
    case Kind::List: {
        auto *c = new QComboBox(parent);
        c->setEditable(false);
        return c;
    }
    case Kind::ColorSwatch: {
        auto *b = new ColorButton(parent);
        b->setAutoDefault(false);
        b->setColor(row.extras.color.value_or(0));
        return b;
    }
    case Kind::ListBox:
        return new QListWidget(parent);
    case Kind::CommentBox: {
        auto *e = new QPlainTextEdit(parent);
        e->setReadOnly(true);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QPalette grey = e->palette();
        grey.setColor(QPalette::Base, colors::toQColor(colors::rgb(192, 192, 192)));
        e->setPalette(grey);
        return e;
    }
    case Kind::DigitPreview:
        return new SevenSegmentCell(parent);
    }
    return nullptr;
}

// What a row asks beyond its kind, once the control has its place.
void applyExtras(QWidget *w, const Extras &extras)
{
    if (extras.selected) {
        // A control that is no button ignores the setting.
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            b->setChecked(true);
    }
    if (extras.opaque)
        w->setAutoFillBackground(true);
    if (extras.background) {
        // A label does not paint its Window colour unless auto-fill is on, so the strip needs both
        // this and the palette entry.
        w->setAutoFillBackground(true);
        QPalette strip = w->palette();
        strip.setColor(QPalette::Window, colors::toQColor(*extras.background));
        w->setPalette(strip);
    }
    if (extras.seeThrough)
        w->setAttribute(Qt::WA_TranslucentBackground);
}

} // namespace

void make(QWidget *container, std::span<const Control> rows)
{
    // Lives for one call only: a row can name frames and owners of its own table, not those of an
    // earlier call.
    QHash<QString, QWidget *> made;
    for (const Control &row : rows) {
        const QString name = QString::fromLatin1(row.name);
        QWidget *parent = row.parent ? made.value(QString::fromLatin1(row.parent)) : container;
        Q_ASSERT_X(parent, row.name, "a control's frame is made before it");
        QWidget *w = makeWidget(row, parent, made);
        w->setObjectName(name);
        // The cell sets its own size, so it is only moved; place would resize it.
        if (row.kind == Kind::DigitPreview)
            w->move(twips::toPixels(row.place.x), twips::toPixels(row.place.y));
        else
            place(w, row.place);
        applyExtras(w, row.extras);
        // Called outside the assert on purpose: an assert's expression is not evaluated in release
        // builds, and the member would then stay unset.
        const bool kept = row.keep(w);
        Q_ASSERT_X(kept, row.name, "a control is kept in a member of its own class");
        Q_UNUSED(kept);
        // Entered last, so a row cannot find itself as parent or owner. A repeated name replaces
        // the earlier widget for the rows that follow.
        made.insert(name, w);
    }
}

} // namespace controltable
