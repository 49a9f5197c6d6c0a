#pragma once

#include <QIcon>

namespace lvk9::app {

enum class ToolIcon { Read, Control, Draw, Clipboard, Open, Save, SaveAll, Print, Log, Param,
    Help, ChmHelp, Exit };

// Small glyphs drawn in code, so the program needs no image files.
QIcon toolIcon(ToolIcon icon);

} // namespace lvk9::app
