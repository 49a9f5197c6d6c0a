#pragma once

#include "app/AppSettings.h"

namespace lvk9::app {

// The firm names in the order of a sorted list box on a Russian desktop: the toolkit's
// collation, case-insensitive, Latin before Cyrillic, Ё with Е.
FirmNameLess firmNameCollation();

} // namespace lvk9::app
