/*
 * Builds the texts of the ticket-number labels for a chosen style. numberLabels pairs each number,
 * formatted by numberText, with the label it goes on; for styles 2 to 11 it skips label 1, whose
 * text comes from firstLabelWord.
 */
#include "core/board/TicketNumberLabels.h"

namespace ticketlabels {

QString numberText(int number, bool leadingZero)
{
    QString digits = QString::number(number);
    if (leadingZero && number >= 0 && number < 10)
        digits.prepend(u'0');
    QString out;
    out.reserve(digits.size());
    // Moves each ASCII digit to its full-width form: "7" becomes 0xFF10 + 7 = U+FF17.
    for (QChar c : digits)
        out.append(c >= u'0' && c <= u'9' ? QChar(0xFF10 + (c.unicode() - u'0')) : (c == u'-' ? QChar(0xFF0D) : c));
    return out;
}

QString firstLabelWord(qint16 style)
{
    switch (style) {
    case 2:
    case 3:
        return QStringLiteral("な し");
    case 4:
    case 5:
        return QStringLiteral("無 券");
    case 6:
    case 7:
        return QStringLiteral("券なし");
    case 8:
    case 9:
        return QStringLiteral("券無し");
    default:
        return QString();
    }
}

bool firstLabelUsesNumberFace(qint16 style)
{
    return style < 2;
}

QList<QPair<int, QString>> numberLabels(qint16 style, bool leadingZero)
{
    QList<QPair<int, QString>> out;
    auto add = [&](int label, int number) { out.append({label, numberText(number, leadingZero)}); };
    if (style == 0) {
        for (int n = 1; n <= 50; ++n)
            add(n, n);
    } else if (style == 1) {
        for (int n = 0; n <= 49; ++n)
            add(n + 1, n);
    } else if (style >= 2 && style <= 11 && style % 2 == 0) {
        // Even styles count from 1 on label 2, so label 50 shows 49; the odd styles below keep
        // number and label equal.
        for (int n = 1; n <= 49; ++n)
            add(n + 1, n);
    } else if (style >= 3 && style <= 11) {
        for (int n = 2; n <= 50; ++n)
            add(n, n);
    }
    return out;
}

} // namespace ticketlabels
