#include "library/NaturalOrder.h"

#include <QCollator>
#include <gtest/gtest.h>

namespace nookly {
namespace {

TEST(NaturalOrderTest, OrdersDigitRunsByValueAndTextByTheCollator)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const struct {
        const char *a;
        const char *b;
        int order;
    } cases[] = {
        {"Icon2", "Icon10", -1},
        {"Icon10", "Icon2", 1},
        {"icon2", "Icon10", -1}, // case does not decide before the number does
        {"Icon", "Icon", 0},
        {"Icon", "icon", 0},        // equal names keep their places in a stable sort
        {"Icon007", "Icon7", 0},    // leading zeros are not significant
        {"Icon", "Icon1", -1},      // a prefix comes first
        {"a1", "ab", -1},           // digits before letters
        {"demo-star", "demo1", -1}, // and after punctuation, also where one text is the other's start
        {"demo1", "Demo-star", 1},
        {"-a", "1a", -1},
        {"v2.10", "v2.9", 1},                                    // every run of digits on its own
        {"x99999999999999999999", "x100000000000000000000", -1}, // longer than any integer type
        {"", "a", -1},
        {"", "", 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(naturalCompare(QString::fromUtf8(c.a), QString::fromUtf8(c.b), collator), c.order)
            << c.a << " vs " << c.b;
    }
}

} // namespace
} // namespace nookly
