#pragma once

// Window side only (lvk9_gui): the core never includes Qt.

#include "serial/CommTypes.h"

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <utility>

namespace lvk9::serial {

// Posts the component's events to the thread of `context` (the main window: the UI thread).
// A call still queued when `context` is destroyed is dropped by Qt.
inline CommDispatcher makeQtDispatcher(QObject* context)
{
    return [context](std::function<void()> call) {
        QMetaObject::invokeMethod(context, std::move(call), Qt::QueuedConnection);
    };
}

} // namespace lvk9::serial
