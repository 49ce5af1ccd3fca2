#include "library/PreviewSettings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

#include <cmath>

namespace nookly {

namespace {

// An integer is a JSON number without a fractional part that fits in 64 bits; 8.0 counts.
std::optional<std::int64_t> integerValue(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Integer literals that fit are kept exact by the parser; others arrive as doubles.
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    const double d = value.toDouble();
    if (!std::isfinite(d) || std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<std::int64_t>(d);
}

} // namespace

QByteArray PreviewSettings::toJson() const
{
    // JSON has no form for infinities or NaN: such a value is not encoded at all.
    if (!std::isfinite(pointSize))
        return {};
    const QJsonObject object{
        {QStringLiteral("pointSize"), pointSize},
        {QStringLiteral("isTemplate"), isTemplate},
        {QStringLiteral("maxBarItems"), qint64(maxBarItems)},
        {QStringLiteral("showGroupBracket"), showGroupBracket},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<PreviewSettings> PreviewSettings::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    const QJsonValue pointSize = object.value(QLatin1String("pointSize"));
    const QJsonValue isTemplate = object.value(QLatin1String("isTemplate"));
    const QJsonValue showGroupBracket = object.value(QLatin1String("showGroupBracket"));
    const auto maxBarItems = integerValue(object.value(QLatin1String("maxBarItems")));
    if (!pointSize.isDouble() || !isTemplate.isBool() || !showGroupBracket.isBool() || !maxBarItems)
        return std::nullopt;

    PreviewSettings settings;
    settings.pointSize = pointSize.toDouble();
    settings.isTemplate = isTemplate.toBool();
    settings.maxBarItems = *maxBarItems;
    settings.showGroupBracket = showGroupBracket.toBool();
    return settings;
}

} // namespace nookly
