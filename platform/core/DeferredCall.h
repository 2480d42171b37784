#pragma once

#include <QObject>
#include <functional>

namespace nuv {

// "Posts a message": call runs once the current event handler has returned
// and the event loop is reached again, after every call posted before it.
// When context is destroyed first, the call is dropped.
void PostCall(QObject* context, std::function<void()> call);

// Runs everything posted so far (and what those calls post in turn).
void ProcessPostedCalls();

} // namespace nuv
