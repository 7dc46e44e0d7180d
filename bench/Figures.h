#pragma once

#include <QString>

#include <functional>
#include <vector>

// The table that scripts/bench prints: each figure with its target and the
// ratio of the two, so a figure that misses its target stands out.
namespace bench {

struct Figure
{
    QString name;
    double value = 0;  // what was measured, in unit
    double target = 0; // the bound it must stay under (or at), in unit
    QString unit;      // "ms", "%", "×"
    QString note;      // how it was measured, or what the reference was
    bool met() const { return value <= target; }
    double ratio() const { return target > 0 ? value / target : 0; }
};

void addFigure(Figure f);
const std::vector<Figure> &figures();

// Prints the table to stdout; returns false when a figure missed its target.
bool printTable();

} // namespace bench
