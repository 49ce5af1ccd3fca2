#pragma once

#include <QString>

#include <optional>

namespace nookly {

// The user's Documents folder as the desktop's user-dirs file names it
// ($XDG_CONFIG_HOME/user-dirs.dirs, XDG_DOCUMENTS_DIR), or "Documents" in the home folder when
// the file names none; none when that folder does not exist or is the home folder itself (how a
// user turns one off). QStandardPaths always names a Documents folder, existing or not, so it
// cannot tell that there is none.
std::optional<QString> userDocumentsFolder();

} // namespace nookly
