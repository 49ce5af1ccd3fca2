/*
 * Tests the save panel through its real QFileDialog. Choosing an existing folder with the
 * replaceable extension asks a replace question first, and choosing any other folder enters it.
 * whenShown polls for the modal dialog, because run() blocks in the dialog's own event loop, and
 * choose() selects a path and accepts as the Save button would.
 */
#include "platform/ui/FileDialogSavePanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace nookly {
namespace {

// Does `act` to the first modal widget of type T once it is up.
template <typename T> void whenShown(std::function<void(T &)> act)
{
    // A 10 ms timer keeps firing inside the modal loop that run() starts. It acts once, on the
    // first visible modal widget of type T, then stops and deletes itself.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto *widget = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!widget || !widget->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(*widget);
    });
    poll->start(10);
}

void choose(QFileDialog &dialog, const QString &path)
{
    dialog.selectFile(path);
    // A protected slot: called as the dialog's own button would.
    QMetaObject::invokeMethod(&dialog, "accept");
}

class FileDialogSavePanelTest : public ::testing::Test {
  protected:
    // replaceableFolderExtension marks .imageset folders as things that are saved over, not
    // folders to enter.
    SavePanelRequest request() const
    {
        SavePanelRequest r;
        r.title = QStringLiteral("导出 imageset");
        r.proposedName = QStringLiteral("Star.imageset");
        r.prompt = QStringLiteral("导出");
        r.replaceableFolderExtension = QStringLiteral("imageset");
        return r;
    }

    QTemporaryDir dir;
    FileDialogSavePanel panel;
};

TEST_F(FileDialogSavePanelTest, AnExistingImageSetIsChosenOnlyAfterTheReplaceQuestion)
{
    const QString imageset = dir.filePath(QStringLiteral("Star.imageset"));
    ASSERT_TRUE(QDir().mkpath(imageset));
    // Two rounds on the same existing Star.imageset folder: declining, then replacing.
    for (const char *answer : {"取消", "替换"}) {
        QString question;
        whenShown<QFileDialog>([&, answer](QFileDialog &dialog) {
            // The replace question is itself modal, so it is waited for from inside the dialog's
            // handler, before choose() accepts.
            whenShown<QMessageBox>([&, answer](QMessageBox &box) {
                question = box.text();
                for (QAbstractButton *button : box.buttons()) {
                    if (button->text() == QString::fromUtf8(answer))
                        button->click();
                }
                // Declined: the dialog stays up for another choice, which is cancelled.
                if (QString::fromUtf8(answer) == QStringLiteral("取消"))
                    QTimer::singleShot(50, &dialog, &QDialog::reject);
            });
            choose(dialog, imageset);
        });
        // Blocks until the dialog closes: the chosen URL after replacing, nothing after declining
        // and cancelling.
        const std::optional<QUrl> chosen = panel.run(request());
        // The question names the folder by its file name, in the request's language.
        EXPECT_EQ(question, QStringLiteral("“Star.imageset”已经存在。要替换它吗？"));
        if (QString::fromUtf8(answer) == QStringLiteral("替换")) {
            EXPECT_EQ(chosen, QUrl::fromLocalFile(imageset));
        } else {
            EXPECT_FALSE(chosen.has_value());
        }
    }
}

TEST_F(FileDialogSavePanelTest, AnyOtherFolderIsEnteredAndANameIsTakenAsTyped)
{
    const QString other = dir.filePath(QStringLiteral("Projects"));
    ASSERT_TRUE(QDir().mkpath(other));
    // The first choice of a plain folder must leave the dialog open inside it. The second choice,
    // a name in that folder, is returned as typed, even though out does not exist.
    whenShown<QFileDialog>([&](QFileDialog &dialog) {
        choose(dialog, other);
        // The dialog went into the folder instead of closing with it.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QDir(dialog.directory()).absolutePath(), QDir(other).absolutePath());
        choose(dialog, other + QStringLiteral("/out"));
    });
    EXPECT_EQ(panel.run(request()), QUrl::fromLocalFile(other + QStringLiteral("/out")));
}

} // namespace
} // namespace nookly
