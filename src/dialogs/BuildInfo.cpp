/*
 * Returns facts fixed at build time: the compiler's __DATE__ and the strings from BuildVersion.h.
 * Off Windows, the version resource is built from those same strings, with readable and
 * hasTranslation left at their true defaults.
 */
#include "dialogs/BuildInfo.h"

#include "dialogs/BuildVersion.h"

namespace lvk9::dialogs {

std::string buildDate()
{
    return __DATE__;
}

std::string buildFileVersion()
{
    return LVK9_FILE_VERSION;
}

std::string designCopyright()
{
    return LVK9_LEGAL_COPYRIGHT;
}

#ifndef _WIN32
std::optional<VersionResource> programVersionResource()
{
    VersionResource resource;
    resource.internalName = LVK9_INTERNAL_NAME;
    resource.fileVersion = LVK9_FILE_VERSION;
    resource.legalCopyright = LVK9_LEGAL_COPYRIGHT;
    return resource;
}
#endif

} // namespace lvk9::dialogs
