#pragma once

#include <QString>

namespace nookly {

// Where a file that ships with the application (the decoder program, the PDF module) is found:
// beside the running executable (the build tree, and the decoder's folder once installed), else
// in ../libexec/nookly/ (an installed application).
QString helperFilePath(const QString &name);

} // namespace nookly
