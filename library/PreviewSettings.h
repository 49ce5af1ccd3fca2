#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace nookly {

// How the menu-bar previews are drawn. Stored as compact JSON under "tq.previewSettings".
struct PreviewSettings {
    double pointSize = 22;
    bool isTemplate = true;
    std::int64_t maxBarItems = 8;
    bool showGroupBracket = true;

    friend bool operator==(const PreviewSettings &, const PreviewSettings &) = default;

    QByteArray toJson() const;
    // Needs all four keys with values of their types; further keys are ignored.
    static std::optional<PreviewSettings> fromJson(const QByteArray &json);
};

} // namespace nookly
