/*
 * Loads Qt's own Japanese words and installs them, giving the caller the object whose destruction
 * takes them off again.
 */
#include "gui/platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace qttranslations {

QString defaultFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

std::unique_ptr<QTranslator> installJapanese(const QString &folder)
{
    // The widgets' and dialogs' words are all in qtbase.
    auto translator = std::make_unique<QTranslator>();
    // The search goes from the full locale down to names such as qtbase_ja.qm. If either step
    // fails, the translator is destroyed on return.
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                          folder) ||
        !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

} // namespace qttranslations
