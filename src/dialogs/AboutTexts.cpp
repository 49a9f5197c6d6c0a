/*
 * Turns the version resource and the compiler's date into the About box texts. scanWords splits
 * the date the way a width-limited scanf would, and BuildDateText turns the pieces into a Russian
 * date phrase. makeAboutTexts applies each piece in order and returns early, so any later text
 * keeps its design value.
 */
#include "dialogs/AboutTexts.h"

#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace lvk9::dialogs {
namespace {

// Pairs the English month to match with its Russian form, blanks included, so the pieces can be
// joined without adding spaces.
struct MonthName {
    std::string_view english;
    std::string_view genitive;  // with its blanks
};

constexpr std::array<MonthName, 12> kMonths = {{
    {"Jan", " января "}, {"Feb", " февраля "}, {"Mar", " марта "}, {"Apr", " апреля "},
    {"May", " мая "}, {"Jun", " июня "}, {"Jul", " июля "}, {"Aug", " августа "},
    {"Sep", " сентября "}, {"Oct", " октября "}, {"Nov", " ноября "}, {"Dec", " декабря "},
}};

bool isSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// What "%Ns %Ns ..." reads: each part skips leading white space, then takes up to its width of
// characters that are not white space; the literal blanks between the parts skip white space.
std::vector<std::string> scanWords(std::string_view text, std::initializer_list<std::size_t> widths)
{
    std::vector<std::string> parts;
    std::size_t i = 0;
    for (const std::size_t width : widths) {
        while (i < text.size() && isSpace(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && i - start < width && !isSpace(text[i]))
            ++i;
        // An empty part ends the scan, at the end of the text or with a zero width; "Feb" alone
        // yields a single part.
        if (i == start)
            break;
        parts.emplace_back(text.substr(start, i - start));
    }
    return parts;
}

} // namespace

std::optional<std::string> BuildDateText(std::string_view buildDate)
{
    // "Feb  6 2017" splits into "Feb", "6" and "2017"; "Feb 123 2017" would split into "Feb", "12"
    // and "3".
    const std::vector<std::string> parts = scanWords(buildDate, {3, 2, 4});
    if (parts.size() < 3)
        return std::nullopt;
    std::string_view month = " января ";
    for (const MonthName& m : kMonths) {
        if (parts[0] == m.english)
            month = m.genitive;
    }
    return " от " + parts[1] + std::string(month) + parts[2] + " г.";
}

AboutTexts makeAboutTexts(const std::optional<VersionResource>& resource,
    std::string_view buildDate, std::string_view applicationTitle,
    std::string_view designCopyright)
{
    AboutTexts texts;
    texts.copyright = std::string(designCopyright);
    if (!resource)
        return texts;
    texts.productName = std::string(applicationTitle);
    const std::optional<std::string> dateText = BuildDateText(buildDate);
    // A missing date text, an unreadable resource or a missing translation stops here, so the
    // product name is the only text that changed.
    if (!dateText || !resource->readable || !resource->hasTranslation)
        return texts;
    if (resource->internalName)
        texts.caption = "О программе " + *resource->internalName;
    if (resource->fileVersion)
        texts.version = "Версия " + *resource->fileVersion + *dateText;
    if (resource->legalCopyright)
        texts.copyright = *resource->legalCopyright;
    return texts;
}

} // namespace lvk9::dialogs
