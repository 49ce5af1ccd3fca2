/*
 * Tests StatusLine's two labels, one for failures and one for successes, at fixed small widths. A
 * failure is wrapped to at most two lines, shortened with an ellipsis and given its whole text as
 * a tooltip, while a success stays on one line. text() always returns the unshortened string.
 */
#include "export/ui/StatusLine.h"

#include <QFontMetrics>
#include <QLabel>
#include <gtest/gtest.h>

namespace nookly {
namespace {

TEST(StatusLineTest, AFailureKeepsToTwoLinesAndASuccessToOne)
{
    StatusLine line;
    line.resize(200, 40);
    line.show();
    // Six repeats of the path sentence are far wider than two lines of 200 px, so the failure must
    // be shortened.
    const QString longText =
        QStringLiteral("✗ ") + QStringLiteral("无法写入文件 /a/very/long/path/to/an/imageset ").repeated(6);
    const QLabel *failed = line.findChild<QLabel *>(QStringLiteral("statusFailed"));
    const QLabel *done = line.findChild<QLabel *>(QStringLiteral("statusDone"));

    line.setFailed(longText);
    EXPECT_EQ(line.text(), longText);
    EXPECT_EQ(failed->text().count(u'\n'), 1);
    EXPECT_TRUE(failed->text().endsWith(QStringLiteral("…")));
    EXPECT_EQ(failed->toolTip(), longText);

    // Text that fits is shown exactly as given, with no ellipsis.
    line.setFailed(QStringLiteral("✗ short"));
    EXPECT_EQ(failed->text(), QStringLiteral("✗ short"));

    line.setDone(QStringLiteral("✓ 已导出 3 个 imageset 到 ") + QStringLiteral("folder").repeated(20));
    // Setting a success hides the failure label, and the long success text is shortened to a
    // single line.
    EXPECT_FALSE(failed->isVisibleTo(&line));
    EXPECT_FALSE(done->text().contains(u'\n'));
    EXPECT_TRUE(done->text().contains(QStringLiteral("…")));
    EXPECT_TRUE(done->text().startsWith(QStringLiteral("✓")));
}

TEST(StatusLineTest, AFailureShowsItsReasonFirstAndShortensItsPathInTheMiddle)
{
    StatusLine line;
    line.resize(300, 40);
    line.show();
    const QLabel *failed = line.findChild<QLabel *>(QStringLiteral("statusFailed"));
    const QString path = QStringLiteral("/home/someone/Documents/nookly/long.imageset/") +
                         QStringLiteral("a").repeated(200) + QStringLiteral("@3x.png");
    for (const QString &reason : {QStringLiteral("No space left on device"), QStringLiteral("磁盘已满")}) {
        // arg(path, reason) fills %1 with the path and %2 with the reason, so the reason is shown
        // first and the path after it.
        line.setFailed(QStringLiteral("✗ %2: could not write the file “%1”").arg(path, reason));
        const QString shown = failed->text();
        EXPECT_EQ(shown.count(u'\n'), 1) << shown.toStdString();
        // Read across the line break, which may fall anywhere.
        const auto squeezed = [](QString text) { return text.remove(u'\n').remove(u' '); };
        EXPECT_TRUE(
            squeezed(shown).startsWith(squeezed(QStringLiteral("✗ ") + reason + QStringLiteral(": "))))
            << shown.toStdString();
        EXPECT_TRUE(squeezed(shown).contains(QStringLiteral("“/home/"))) << shown.toStdString();
        EXPECT_TRUE(squeezed(shown).contains(QStringLiteral("…"))) << shown.toStdString();
        EXPECT_TRUE(squeezed(shown).contains(QStringLiteral("@3x.png”"))) << shown.toStdString();
        // Each line fits the width it has.
        for (const QString &part : shown.split(u'\n'))
            EXPECT_LE(QFontMetrics(failed->font()).horizontalAdvance(part), line.contentsRect().width());
    }
}

} // namespace
} // namespace nookly
