#pragma once

#include <QString>

namespace nookly {

// The application's version as the About panel and the settings window show it: the version
// the application was built with, "1.0" when it has none.
QString appVersionString();

} // namespace nookly
