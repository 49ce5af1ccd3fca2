#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace nookly {

// The text setting `name` (for example "Net/ThemeName") in `data`, the _XSETTINGS_SETTINGS
// property that a desktop's settings manager publishes on X11; none when the setting is absent
// or the data is malformed.
std::optional<QString> xsettingsString(const QByteArray &data, const QByteArray &name);

} // namespace nookly
