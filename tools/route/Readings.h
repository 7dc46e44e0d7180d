#pragma once

#include <QStringList>

// kestrova-route readings FILE | --text TEXT | -
// What the voice says for announcements, before a trip: the text and its
// reading (katakana, as spoken), through the same readings as the program,
// the user's reading list included. args are the words after "readings";
// returns the tool's exit code.
int runReadings(const QStringList &args);
