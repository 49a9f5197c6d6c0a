#include "app/FirmCollation.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <memory>

namespace lvk9::app {

FirmNameLess firmNameCollation()
{
    // The same on every machine, whatever the desktop's language, so that the stored index
    // picks the same firm. The common order of the alphabets (English adds nothing to it) puts
    // Latin before Cyrillic, as the desktop's list box does; the Russian one would move
    // Cyrillic first. Within Cyrillic both are the Russian alphabet with Ё beside Е.
    auto collator = std::make_shared<QCollator>(QLocale(QLocale::English, QLocale::UnitedStates));
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    collator->setNumericMode(false);
    collator->setIgnorePunctuation(false);
    return [collator](const std::string& a, const std::string& b) {
        return collator->compare(QString::fromStdString(a), QString::fromStdString(b)) < 0;
    };
}

} // namespace lvk9::app
