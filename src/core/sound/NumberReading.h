#pragma once

#include <QString>

// Numbers read as Japanese words in katakana, the way an announcer says
// them: 123 is ヒャクニジュウサン, not イチニサン. A counter written after the
// number takes its sound change with it (3分 サンプン, 1丁目 イッチョウメ).
namespace reading {

// The reading of a whole number written in ASCII digits. Up to sixteen digits
// are read as a number (マン, オク, チョウ); a longer run, or one with a
// leading zero ("007", "0120"), is read digit by digit.
QString numberToKana(QStringView digits);

struct NumberMatch
{
    qsizetype length = 0; // characters consumed; 0 when no number starts here
    QString reading;
};

// The number starting at pos of text (ASCII digits, with "," thousands
// groups and a "." fraction), together with a counter that follows it when
// the counter is one whose sound change is known.
NumberMatch readNumberAt(const QString &text, qsizetype pos);

} // namespace reading
