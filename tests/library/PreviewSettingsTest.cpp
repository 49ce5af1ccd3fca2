/*
 * Checks the JSON form of PreviewSettings. toJson writes a compact object with exactly four keys,
 * and writes empty bytes when pointSize is not finite. fromJson returns a value only for a
 * complete object whose four values have the expected JSON types, ignoring extra keys and taking
 * any range as given.
 */
#include "library/PreviewSettings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <limits>

using nookly::PreviewSettings;

TEST(PreviewSettingsTest, EncodesCompactlyWithExactlyTheFourKeys)
{
    // Fields are pointSize, isTemplate, maxBarItems, showGroupBracket, in that order.
    const PreviewSettings settings{18.5, false, 3, true};
    const QByteArray json = settings.toJson();
    EXPECT_FALSE(json.contains('\n'));
    EXPECT_FALSE(json.contains(' '));
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    // QJsonObject::keys is sorted, so this checks the set of keys, not the order they were
    // written.
    EXPECT_EQ(object.keys(), (QStringList{"isTemplate", "maxBarItems", "pointSize", "showGroupBracket"}));
    EXPECT_EQ(PreviewSettings::fromJson(json), settings);
    EXPECT_EQ(PreviewSettings::fromJson(PreviewSettings{}.toJson()), PreviewSettings{});
}

TEST(PreviewSettingsTest, NonFiniteSizeIsNotEncoded)
{
    for (double size : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        PreviewSettings settings;
        settings.pointSize = size;
        // JSON has no literal for infinity or NaN, so nothing is written at all.
        EXPECT_TRUE(settings.toJson().isEmpty());
    }
}

TEST(PreviewSettingsTest, DecodesOnlyCompleteWellTypedObjects)
{
    struct Case {
        const char *json;
        std::optional<PreviewSettings> expected;
    };
    // The 8.0 case equals PreviewSettings{}, so the defaults are 22, true, 8, true. An integral
    // double decodes as maxBarItems, but 8.5, 1e30 (beyond int64) and the string "8" do not.
    // Numbers or null in place of booleans, a missing key, an array, truncated text and empty
    // input all give nullopt.
    const Case cases[] = {
        {R"({"pointSize":24,"isTemplate":false,"maxBarItems":4,"showGroupBracket":false})",
         PreviewSettings{24, false, 4, false}},
        // Further keys are ignored; out-of-range values are taken as they are.
        {R"({"pointSize":-3.5,"isTemplate":true,"maxBarItems":-1,"showGroupBracket":true,"extra":[1]})",
         PreviewSettings{-3.5, true, -1, true}},
        // An integral number counts as an integer.
        {R"({"pointSize":22,"isTemplate":true,"maxBarItems":8.0,"showGroupBracket":true})",
         PreviewSettings{}},
        {R"({"pointSize":22,"isTemplate":true,"maxBarItems":9223372036854775807,"showGroupBracket":true})",
         PreviewSettings{22, true, std::numeric_limits<std::int64_t>::max(), true}},
        {R"({"pointSize":22,"isTemplate":true,"showGroupBracket":true})", std::nullopt},
        {R"({"pointSize":22,"isTemplate":true,"maxBarItems":8.5,"showGroupBracket":true})", std::nullopt},
        {R"({"pointSize":22,"isTemplate":true,"maxBarItems":1e30,"showGroupBracket":true})", std::nullopt},
        {R"({"pointSize":22,"isTemplate":true,"maxBarItems":"8","showGroupBracket":true})", std::nullopt},
        {R"({"pointSize":"22","isTemplate":true,"maxBarItems":8,"showGroupBracket":true})", std::nullopt},
        {R"({"pointSize":22,"isTemplate":1,"maxBarItems":8,"showGroupBracket":true})", std::nullopt},
        {R"({"pointSize":22,"isTemplate":true,"maxBarItems":8,"showGroupBracket":null})", std::nullopt},
        {R"([22,true,8,true])", std::nullopt},
        {R"({"pointSize":22,)", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(PreviewSettings::fromJson(c.json), c.expected);
    }
}
