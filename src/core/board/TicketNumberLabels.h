#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The texts of the ticket-number labels above the fare cells, for the twelve
// label styles (0 to 11, the options dialog's list index; −1 when nothing is chosen).
namespace ticketlabels {

// The number in full-width digits ("７", "５０"); with the leading-zero option,
// numbers below 10 get two digits ("０７", "００").
QString numberText(int number, bool leadingZero);

// The word label 1 shows in place of a number: "な し", "無 券", "券なし",
// "券無し" or the empty text (styles 10, 11 and every style without a word).
QString firstLabelWord(qint16 style);

// Label 1 keeps the ticket-number face for the numbered styles (below 2) and
// takes the proportional Gothic for the styles that start with a word.
bool firstLabelUsesNumberFace(qint16 style);

// The number labels a style writes: pairs of label index (1..50) and text, in
// writing order. Styles outside 0..11 write none.
QList<QPair<int, QString>> numberLabels(qint16 style, bool leadingZero);

} // namespace ticketlabels
