#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace lvk9::app {

// Where the toolkit's own translations are looked for: a "translations" folder beside the
// program (a deployed copy) first, then the toolkit's installed ones.
QStringList toolkitTranslationFolders(const QString& programFolder);

// How the toolkit's own texts (standard buttons, context menus, file and colour dialogs, print
// preview) were put into the user's language.
enum class ToolkitLanguage {
    File,      // a translation file of the toolkit was loaded
    Fallback,  // none was found: the standard buttons' texts are set to Russian
};

// Loads the toolkit's translation for `locale`. The program speaks Russian, so a locale whose
// language the toolkit has no translation for (English and "C" among them) gets the Russian
// one. Without any file the standard buttons still read in Russian.
ToolkitLanguage installToolkitTranslations(QCoreApplication& app, const QLocale& locale,
    const QStringList& folders);

} // namespace lvk9::app
