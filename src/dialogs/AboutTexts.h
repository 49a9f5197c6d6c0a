#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lvk9::dialogs {

// " от 6 февраля 2017 г." from the compiler's build date "Feb  6 2017" (three-letter English
// month, day padded with a blank, four-digit year), split as "%3s %2s %4s" splits it. An
// unknown month gives " января ". Nothing when fewer than three parts result.
[[nodiscard]] std::optional<std::string> BuildDateText(std::string_view buildDate);

// What the program's version resource says, under its first language and code page.
struct VersionResource {
    bool readable = true;        // the resource could be read into its buffer
    bool hasTranslation = true;  // "\VarFileInfo\Translation" gave a language and code page
    std::optional<std::string> internalName;
    std::optional<std::string> fileVersion;
    std::optional<std::string> legalCopyright;
};

// The texts of the About box. Each starts as its design text; what the resource and the build
// date yield replaces it step by step, and a step that finds nothing stops there.
struct AboutTexts {
    std::string caption = "О программе...";
    std::string productName = "Product Name";
    std::string version = "Version";
    std::string copyright;  // the design copyright line
};

// `resource` empty: the program carries no version resource.
[[nodiscard]] AboutTexts makeAboutTexts(const std::optional<VersionResource>& resource,
    std::string_view buildDate, std::string_view applicationTitle,
    std::string_view designCopyright);

} // namespace lvk9::dialogs
