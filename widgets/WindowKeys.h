#pragma once

class QWidget;

namespace nookly {

// Lets Escape and the platform's close-window key (Ctrl+W) close a window of its own (the
// settings window, the About panel), as they close any small window of a desktop application.
void closeOnEscapeAndCloseKey(QWidget *window);

} // namespace nookly
