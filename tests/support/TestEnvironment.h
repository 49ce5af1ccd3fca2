#pragma once

#include <QString>

namespace nookly::test {

// Points HOME and the XDG folders of this test process at a fresh temporary folder, so
// preferences, the session history and the Documents folder never touch the user's own
// and parallel test processes never share them. Call before any Qt object reads a path.
void isolateUserFolders();

// The isolated home folder of this process.
QString isolatedHome();

// Removes every stored preference of the application, for tests that need a clean slate.
void clearPreferences();

} // namespace nookly::test
