/*
 * Installs the toolkit's own translation on the application. It tries qtbase files for the user's
 * locale and then for Russian, searching each folder in order. Failing both, it installs a
 * built-in translator that only renders the standard dialog buttons in Russian.
 * toolkitTranslationFolders supplies the search order, program folder first, and
 * installToolkitTranslations reports which path was taken.
 */
#include "app/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>

namespace lvk9::app {
namespace {

// The standard buttons as the toolkit names them, in Russian.
class StandardButtonsRussian final : public QTranslator {
public:
    using QTranslator::QTranslator;

    // Overridden to report non-empty, because this translator has no loaded file yet still
    // supplies texts.
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
        int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        // Only texts of the QPlatformTheme context are answered; an empty result means no
        // translation here, so the source text or another translator applies.
        if (!context || !sourceText || std::strcmp(context, "QPlatformTheme") != 0)
            return {};
        struct Text {
            const char* source;
            const char* russian;
        };
        static const Text texts[] = {
            {"OK", "OK"},
            {"Save", "Сохранить"},
            {"Save All", "Сохранить все"},
            {"Open", "Открыть"},
            {"&Yes", "&Да"},
            {"Yes to &All", "Да для &всех"},
            {"&No", "&Нет"},
            {"N&o to All", "Н&ет для всех"},
            {"Abort", "Прервать"},
            {"Retry", "Повторить"},
            {"Ignore", "Пропустить"},
            {"Close", "Закрыть"},
            {"Cancel", "Отмена"},
            {"Discard", "Не сохранять"},
            {"Help", "Справка"},
            {"Apply", "Применить"},
            {"Reset", "Сбросить"},
            {"Restore Defaults", "Восстановить значения по умолчанию"},
        };
        // Exact, case-sensitive match on the source text, accelerator ampersands included.
        for (const Text& t : texts) {
            if (std::strcmp(sourceText, t.source) == 0)
                return QString::fromUtf8(t.russian);
        }
        return {};
    }
};

bool loadFrom(QTranslator& translator, const QLocale& locale, const QStringList& folders)
{
    for (const QString& folder : folders) {
        // Looks for a qtbase file for the locale in this folder; the first folder that loads one
        // ends the search.
        if (translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder))
            return true;
    }
    return false;
}

} // namespace

QStringList toolkitTranslationFolders(const QString& programFolder)
{
    QStringList folders;
    if (!programFolder.isEmpty())
        folders << QDir(programFolder).filePath(QStringLiteral("translations"));
    folders << QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    return folders;
}

ToolkitLanguage installToolkitTranslations(QCoreApplication& app, const QLocale& locale,
    const QStringList& folders)
{
    // Owned by the application, which keeps using them until it ends.
    auto* translator = new QTranslator(&app);
    // English and the C locale skip their own lookup and go straight to Russian.
    const bool english = locale.language() == QLocale::English || locale.language() == QLocale::C;
    if ((!english && loadFrom(*translator, locale, folders))
        || loadFrom(*translator, QLocale(QLocale::Russian, QLocale::Russia), folders)) {
        app.installTranslator(translator);
        return ToolkitLanguage::File;
    }
    // Nothing loaded: the empty translator is freed, and the fallback, also owned by the
    // application, is installed in its place.
    delete translator;
    app.installTranslator(new StandardButtonsRussian(&app));
    return ToolkitLanguage::Fallback;
}

} // namespace lvk9::app
