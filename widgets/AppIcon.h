#pragma once

#include <QIcon>
#include <QPixmap>

namespace nookly {

// The application's own icon (resources/appicon), for the window, the About panel and the
// headers that show it.
QIcon appIcon();
QPixmap appIconPixmap(double side, double devicePixelRatio);

} // namespace nookly
