/*
 * Tests MessageBoxAlerts. Each alert maps to a button index: the clicked button's index, or the
 * cancel index given in the request when the box is dismissed by Escape or by closing. The tests
 * also check that the details label is wide enough for its text. whenAlertShows polls for the
 * modal box, because run() blocks until it closes.
 */
#include "platform/ui/MessageBoxAlerts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace nookly {
namespace {

// Does `act` to the alert once it is up.
void whenAlertShows(std::function<void(QMessageBox &)> act)
{
    // Polls every 10 ms from inside run()'s modal loop. It acts once on the first visible
    // QMessageBox, then stops and deletes itself.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(*box);
    });
    poll->start(10);
}

// Buttons are found by their shown text, so the titles must match the request's exactly.
void click(QMessageBox &box, const QString &title)
{
    for (QAbstractButton *button : box.buttons()) {
        if (button->text() == title)
            button->click();
    }
}

TEST(MessageBoxAlertsTest, AnswersTheChosenButtonAndCancelWhenClosedWithout)
{
    // Two buttons, Remove and Cancel. The last field, 1, is the index answered when the box is
    // dismissed without a button.
    const AlertRequest request{QStringLiteral("移除所有图标？"),
                               QStringLiteral("details"),
                               {QStringLiteral("移除"), QStringLiteral("取消")},
                               1};
    // Each case runs the same request again. Escape and a closed window answer 1, the same as
    // clicking Cancel.
    const struct {
        const char *what;
        std::function<void(QMessageBox &)> act;
        std::optional<qsizetype> answer;
    } cases[] = {
        {"first button", [](QMessageBox &box) { click(box, QStringLiteral("移除")); }, 0},
        {"second button", [](QMessageBox &box) { click(box, QStringLiteral("取消")); }, 1},
        {"Escape",
         [](QMessageBox &box) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&box, &escape);
         },
         1},
        {"window closed", [](QMessageBox &box) { box.close(); }, 1},
    };
    MessageBoxAlerts alerts;
    for (const auto &c : cases) {
        whenAlertShows(c.act);
        EXPECT_EQ(alerts.run(request), c.answer) << c.what;
    }
}

TEST(MessageBoxAlertsTest, DetailsAreWideEnoughForChineseOnOneLineAndEnglishOnTwo)
{
    const struct {
        const char *details;
        int lines;
    } cases[] = {
        {"将清空已载入的图标列表（不会删除磁盘文件）。", 1},
        {"The list of loaded icons will be cleared (files on disk are not deleted).", 2},
    };
    MessageBoxAlerts alerts;
    for (const auto &c : cases) {
        int lines = 0;
        whenAlertShows([&](QMessageBox &box) {
            // The details are looked up by QMessageBox's internal object name for its informative
            // text label.
            const auto *details = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
            if (details && details->isVisible()) {
                // Lines as the label wraps its text at its width, in units of one unwrapped line.
                const QFontMetrics metrics = details->fontMetrics();
                // The label's width without its margins, the width its text wraps at.
                const int width = details->contentsRect().width() - 2 * details->margin();
                const auto height = [&](int w) {
                    return metrics.boundingRect(QRect(0, 0, w, 100000), Qt::TextWordWrap, details->text())
                        .height();
                };
                // Wrapped height divided by the height at a width too wide to wrap. For example,
                // 36 px over 18 px gives 2 lines.
                lines = qRound(static_cast<double>(height(width)) / height(100000));
            }
            // Closes the box so run() returns and the next case can start.
            click(box, QStringLiteral("取消"));
        });
        alerts.run({QStringLiteral("移除所有图标？"),
                    QString::fromUtf8(c.details),
                    {QStringLiteral("移除"), QStringLiteral("取消")},
                    1});
        EXPECT_GE(lines, 1) << c.details;
        // Chinese must fit on one line and English on at most two, so the box is wide enough for
        // both.
        EXPECT_LE(lines, c.lines) << c.details;
    }
}

} // namespace
} // namespace nookly
