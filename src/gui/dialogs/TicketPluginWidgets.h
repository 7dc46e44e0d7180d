#pragma once

#include <QString>

class QComboBox;
class QPlainTextEdit;

// The ticket plugin calls that fill a window's controls.

// Puts the plugin's comment into box (its lines one under the other). A file
// that is no usable plugin leaves the box as it is.
void showPluginComment(const QString &path, QPlainTextEdit *box);

// Adds the plugin's company names to list, after what it already holds. A
// file that is no usable plugin adds nothing.
void fillCompanyList(const QString &path, QComboBox *list);
