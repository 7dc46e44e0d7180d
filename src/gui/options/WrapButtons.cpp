/*
 * Paints check boxes, radio buttons and push buttons with wrapping captions, while the current
 * style still draws the indicator or the bevel. Each paintEvent first fills an option with the
 * button's state through initStyleOption(). The two indicator buttons then share one painting
 * function and differ only in the style elements they pass; the push button draws its caption
 * itself over an empty bevel.
 */
#include "gui/options/WrapButtons.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

void paintIndicatorButton(QAbstractButton *button, const QStyleOptionButton &opt, QStyle::SubElement indicatorRect,
                          QStyle::SubElement contentsRect, QStyle::PrimitiveElement indicator)
{
    QStylePainter p(button);
    QStyleOptionButton ind = opt;
    ind.rect = button->style()->subElementRect(indicatorRect, &opt, button);
    p.drawPrimitive(indicator, ind);

    QRect textRect = button->style()->subElementRect(contentsRect, &opt, button);
    // Stretched to the button's right edge, so the caption wraps at the full width left beside the
    // indicator.
    textRect.setRight(button->rect().right());
    p.drawItemText(textRect, kTextFlags, opt.palette, button->isEnabled(), opt.text, QPalette::WindowText);

    if (button->hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(button);
        // Text spanning x 20 to 79 gets a frame from 19 to 80, cut off at the button's edges.
        focus.rect = p.boundingRect(textRect, kTextFlags, opt.text).adjusted(-1, 0, 1, 0) & button->rect();
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace

void WrapCheckBox::paintEvent(QPaintEvent *)
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    paintIndicatorButton(this, opt, QStyle::SE_CheckBoxIndicator, QStyle::SE_CheckBoxContents,
                         QStyle::PE_IndicatorCheckBox);
}

void WrapRadioButton::paintEvent(QPaintEvent *)
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    paintIndicatorButton(this, opt, QStyle::SE_RadioButtonIndicator, QStyle::SE_RadioButtonContents,
                         QStyle::PE_IndicatorRadioButton);
}

void WrapPushButton::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    // The caption is held back so that the style sees a button without text; it is drawn once,
    // wrapped, below.
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    QRect textRect = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this).adjusted(2, 0, -2, 0);
    // A pressed or checked button moves its caption by the style's own shift, which may be 0.
    if (opt.state & (QStyle::State_On | QStyle::State_Sunken))
        textRect.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &opt, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &opt, this));
    p.drawItemText(textRect, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, opt.palette, isEnabled(),
                   caption, QPalette::ButtonText);
}
