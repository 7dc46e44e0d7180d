#include "gui/board/FarePhaseLamp.h"

#include "core/board/BoardLayout.h"
#include "core/platform/FaceTable.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The colours of a lamp's window, lit (top and bottom of its glow) and dark.
struct LampColours
{
    QColor litTop, litBottom, halo, dark, darkLegend;
};

const LampColours &coloursOf(FarePhaseLamp::Legend legend)
{
    static const LampColours child{QColor(255, 112, 64), QColor(214, 36, 22), QColor(255, 80, 40, 90),
                                   QColor(46, 14, 12), QColor(92, 44, 40)};
    static const LampColours ic{QColor(92, 172, 255), QColor(22, 88, 214), QColor(60, 140, 255, 90), QColor(12, 22, 48),
                                QColor(38, 58, 96)};
    return legend == FarePhaseLamp::Legend::Child ? child : ic;
}

} // namespace

FarePhaseLamp::FarePhaseLamp(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("farePhaseLamp"));
    // Part of the board's surface: a press on it drags the board.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(boardlayout::kFarePhaseLampRect.size());
}

void FarePhaseLamp::setLegend(Legend legend)
{
    if (legend == m_legend)
        return;
    m_legend = legend;
    update();
}

void FarePhaseLamp::setLit(bool lit)
{
    if (lit == m_lit)
        return;
    m_lit = lit;
    update();
}

void FarePhaseLamp::setZoom(int zoom)
{
    m_zoom = qMax(1, zoom);
    update();
}

QString FarePhaseLamp::text() const
{
    return m_legend == Legend::Child ? QStringLiteral("小児") : QStringLiteral("IC");
}

void FarePhaseLamp::paintEvent(QPaintEvent *)
{
    // Drawn in the designed pixels, scaled as a whole: the outlines and the
    // legend are drawn at the zoom, not enlarged from a smaller picture.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.scale(m_zoom, m_zoom);
    const QRectF frame(0, 0, boardlayout::kFarePhaseLampRect.width(), boardlayout::kFarePhaseLampRect.height());
    const LampColours &c = coloursOf(m_legend);

    // The bezel: a dark case with a light rim.
    p.setPen(QPen(QColor(78, 78, 78), 1.0));
    p.setBrush(QColor(14, 14, 14));
    p.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);

    // The window behind which the lamp lights.
    const QRectF window = frame.adjusted(3, 3, -3, -3);
    p.setPen(Qt::NoPen);
    if (m_lit) {
        p.setBrush(c.halo);
        p.drawRoundedRect(window.adjusted(-1.5, -1.5, 1.5, 1.5), 2.5, 2.5);
        QLinearGradient glow(window.topLeft(), window.bottomLeft());
        glow.setColorAt(0.0, c.litTop);
        glow.setColorAt(1.0, c.litBottom);
        p.setBrush(glow);
    } else {
        p.setBrush(c.dark);
    }
    p.drawRoundedRect(window, 2, 2);

    QFont font = faces::font(faces::Face::PGothic, 9.0, true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, m_legend == Legend::Child ? 2.0 : 1.0);
    p.setFont(font);
    p.setPen(m_lit ? QColor(255, 250, 240) : c.darkLegend);
    p.drawText(window, Qt::AlignCenter, text());
}
