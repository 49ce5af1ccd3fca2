#include "export/ui/StatusLine.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace nookly {
namespace {

TEST(StatusLineTest, AFailureKeepsToTwoLinesAndASuccessToOne)
{
    StatusLine line;
    line.resize(200, 40);
    line.show();
    const QString longText = QStringLiteral("✗ ") + QStringLiteral("无法写入文件 /a/very/long/path/to/an/imageset ").repeated(6);
    const QLabel *failed = line.findChild<QLabel *>(QStringLiteral("statusFailed"));
    const QLabel *done = line.findChild<QLabel *>(QStringLiteral("statusDone"));

    line.setFailed(longText);
    EXPECT_EQ(line.text(), longText);
    EXPECT_EQ(failed->text().count(u'\n'), 1);
    EXPECT_TRUE(failed->text().endsWith(QStringLiteral("…")));
    EXPECT_EQ(failed->toolTip(), longText);

    line.setFailed(QStringLiteral("✗ short"));
    EXPECT_EQ(failed->text(), QStringLiteral("✗ short"));

    line.setDone(QStringLiteral("✓ 已导出 3 个 imageset 到 ") + QStringLiteral("folder").repeated(20));
    EXPECT_FALSE(failed->isVisibleTo(&line));
    EXPECT_FALSE(done->text().contains(u'\n'));
    EXPECT_TRUE(done->text().contains(QStringLiteral("…")));
    EXPECT_TRUE(done->text().startsWith(QStringLiteral("✓")));
}

} // namespace
} // namespace nookly
