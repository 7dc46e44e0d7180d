#pragma once

#include <QString>

#include <memory>

class QTranslator;

namespace qttranslations {

// Where Qt keeps its own translations (Debian's qt6-translations-l10n puts
// them in /usr/share/qt6/translations).
QString defaultFolder();

// Installs Qt's own Japanese words on the application, from folder: every
// other word of the program is Japanese, so the standard buttons (はい,
// いいえ, キャンセル) and Qt's dialogs are too, whatever the desktop's
// language. The translator stays installed while the result lives; nullptr,
// and Qt's English, where the translations are not installed.
std::unique_ptr<QTranslator> installJapanese(const QString &folder = defaultFolder());

} // namespace qttranslations
