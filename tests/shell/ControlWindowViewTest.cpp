/*
 * Builds a ControlWindowView over a real NooklyModel and ControlPanelState, with scripted open and
 * save panels, scripted alerts and a recording reveal service, and checks what the window shows
 * and stores. Tests write fields of the panel state, call settle() so queued work reaches the
 * view, and then read which dialog currentSheet() holds by its objectName. Drags and drops are
 * handed to the view directly as events. Tests wait on the model's loading before reading library
 * names or the stored session history. SetUp empties that history first, so every test starts with
 * no stored sessions.
 */
#include "shell/ControlWindowView.h"

#include "library/ControlPanelState.h"
#include "library/NooklyModel.h"
#include "library/SessionStore.h"
#include "platform/Palette.h"
#include "shell/ShellFakes.h"
#include "support/ModelLoading.h"
#include "tests/library/IconFiles.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QSplitter>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace nookly {
namespace {

using Sheet = ControlWindowView::Sheet;

// Runs pending events, then deferred deletions, then pending events again. A dialog scheduled for
// deletion is destroyed only in the middle pass, and whatever the view posts in reaction is
// handled in the last pass. QPointer checks and the next queued sheet depend on all three steps.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class ControlWindowViewTest : public ::testing::Test {
  protected:
    // Writes an empty history so that loadSessions() counts in a test see only the sessions that
    // test creates.
    void SetUp() override { saveSessions({}); }

    // Returns an empty string when no sheet is up. Otherwise returns the dialog's objectName,
    // which tests compare with names such as sheet.batch.
    QString sheetName() const { return view.currentSheet() ? view.currentSheet()->objectName() : QString(); }

    // Lists display names in the model's candidate order, so one comparison checks both which
    // files loaded and in what order.
    QStringList names() const
    {
        QStringList result;
        for (const IconCandidate &c : model.candidates())
            result.append(c.displayName);
        return result;
    }

    // Delivers a copy drop at a fixed point inside the view and expects it to be accepted. It then
    // waits for the model to finish loading and settles, so candidates and the saved session are
    // in place before the caller looks at them.
    void drop(const QList<QUrl> &urls)
    {
        QMimeData mime;
        mime.setUrls(urls);
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // WORKAROUND: Qt 6.4's QApplication::notify drops a Drop event when no drag is under
        // way, so the event goes straight to the widget's own handler.
        static_cast<QObject &>(view).event(&event);
        EXPECT_TRUE(event.isAccepted());
        // The wait is judged on the model alone. Any drop that starts loading must finish before
        // the checks below it run.
        EXPECT_TRUE(test::waitForLoading(model));
        settle();
    }

    // Writes a 6x6 red PNG under the temporary folder and creates missing subfolders first, so
    // folder drops can be given nested files. The result of save() is not checked.
    QString writePng(const QString &relative)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(6, 6, QImage::Format_ARGB32);
        image.fill(Qt::red);
        image.save(path, "PNG");
        return path;
    }

    NooklyModel model;
    ControlPanelState panelState;
    test::ScriptedOpenPanel openPanel;
    test::ScriptedSavePanel savePanel;
    test::ScriptedAlerts alerts;
    test::RecordingReveal reveal;
    // The view takes the model, the panel state and the four fake services, so it must be declared
    // after them: members are built in declaration order.
    ControlWindowView view{model, panelState, {&openPanel, &savePanel, &alerts, &reveal}};
    // Each test gets its own temporary folder, which QTemporaryDir removes when the fixture is
    // destroyed.
    QTemporaryDir dir;
};

TEST_F(ControlWindowViewTest, AnItemSheetStaysTiedToItsCandidateAndClosingClearsTheField)
{
    const IconCandidate a = test::bitmapCandidate(QStringLiteral("a"));
    const IconCandidate b = test::bitmapCandidate(QStringLiteral("b"));

    panelState.setExportCandidate(a);
    settle();
    ASSERT_EQ(sheetName(), QStringLiteral("sheet.exportCandidate"));
    // A QPointer turns null once its dialog is destroyed, so the test can tell a replaced or
    // closed sheet from one still alive.
    QPointer<QDialog> first = view.currentSheet();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowModality(), Qt::WindowModal);

    // The same candidate again keeps the sheet that is up.
    panelState.setExportCandidate(a);
    settle();
    EXPECT_EQ(view.currentSheet(), first.data());

    // Another candidate gets a sheet of its own.
    panelState.setExportCandidate(b);
    settle();
    // A different candidate does not reuse the dialog. The first one is destroyed and a second one
    // takes its place.
    EXPECT_TRUE(first.isNull());
    QPointer<QDialog> second = view.currentSheet();
    ASSERT_FALSE(second.isNull());
    ASSERT_TRUE(panelState.exportCandidate().has_value());
    EXPECT_EQ(panelState.exportCandidate()->id, b.id);

    // The user closes it: the field goes back to none and the dialog is gone.
    second->reject();
    settle();
    EXPECT_TRUE(second.isNull());
    // Closing clears both the view's current sheet and the panel field.
    EXPECT_EQ(view.currentSheet(), nullptr);
    EXPECT_FALSE(panelState.exportCandidate().has_value());

    // Asking again gives a fresh sheet.
    panelState.setExportCandidate(b);
    settle();
    EXPECT_EQ(sheetName(), QStringLiteral("sheet.exportCandidate"));
}

TEST_F(ControlWindowViewTest, EveryFieldRoutesToItsSheetAndClosingClearsIt)
{
    // Each case pairs a sheet name with the write that asks for that sheet and the read that tells
    // whether it is still asked for.
    const IconCandidate icon = test::bitmapCandidate(QStringLiteral("icon"));
    struct Case {
        const char *sheet;
        std::function<void()> ask;
        std::function<bool()> asking;
    };
    const Case cases[] = {
        {"sheet.exportCandidate", [&] { panelState.setExportCandidate(icon); },
         [&] { return panelState.exportCandidate().has_value(); }},
        {"sheet.vectorizeSource", [&] { panelState.setVectorizeSource(icon); },
         [&] { return panelState.vectorizeSource().has_value(); }},
        {"sheet.batch", [&] { panelState.setShowBatch(true); }, [&] { return panelState.showBatch(); }},
        {"sheet.startup", [&] { panelState.setShowStartup(true); }, [&] { return panelState.showStartup(); }},
    };
    for (const Case &c : cases) {
        c.ask();
        settle();
        ASSERT_EQ(sheetName(), QLatin1String(c.sheet));
        // close() is used here rather than reject(), and it must clear the field in the same way.
        view.currentSheet()->close();
        settle();
        // The streamed sheet name tells which case failed, since all four run in one test.
        EXPECT_EQ(view.currentSheet(), nullptr) << c.sheet;
        EXPECT_FALSE(c.asking()) << c.sheet;
    }
}

TEST_F(ControlWindowViewTest, SheetsAskedForTogetherComeOneAfterAnother)
{
    // Both fields are set before a single settle. The batch sheet comes up first even though
    // startup was written first.
    panelState.setShowStartup(true);
    panelState.setShowBatch(true);
    settle();
    EXPECT_EQ(sheetName(), QStringLiteral("sheet.batch"));

    // Rejecting the batch sheet clears showBatch and lets the waiting startup sheet follow within
    // the same settle.
    view.currentSheet()->reject();
    settle();
    EXPECT_FALSE(panelState.showBatch());
    EXPECT_EQ(sheetName(), QStringLiteral("sheet.startup"));

    // A writer clearing the field takes the sheet down without another write.
    int announcements = 0;
    // Counting objectWillChange shows that the view, when it takes the sheet down, does not write
    // the field a second time: exactly one announcement, from setShowStartup(false).
    QObject::connect(&panelState, &ControlPanelState::objectWillChange, [&] { ++announcements; });
    panelState.setShowStartup(false);
    settle();
    EXPECT_EQ(view.currentSheet(), nullptr);
    EXPECT_EQ(announcements, 1);
}

TEST_F(ControlWindowViewTest, DroppedFilesAreAddedInTheirOrderAsOneSession)
{
    // The files are written b first and dropped in that order.
    const QString b = writePng(QStringLiteral("b.png"));
    const QString a = writePng(QStringLiteral("a.png"));

    drop({QUrl::fromLocalFile(b), QUrl::fromLocalFile(a)});

    // The library keeps the drop order, b then a, and both candidates end up selected.
    EXPECT_EQ(names(), QStringList({"b", "a"}));
    EXPECT_EQ(model.selectedIDs().size(), 2);
    const QList<SessionRecord> sessions = loadSessions();
    ASSERT_EQ(sessions.size(), 1);
    // The single stored session lists a then b, which is not the drop order.
    EXPECT_EQ(sessions.first().files, QStringList({a, b}));
}

TEST_F(ControlWindowViewTest, ADroppedFolderAddsItsIconFiles)
{
    // One PNG sits directly in the folder and one a level deeper, beside a text file.
    writePng(QStringLiteral("set/two.png"));
    writePng(QStringLiteral("set/deeper/one.png"));
    QFile notes(dir.filePath(QStringLiteral("set/notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not an icon");
    notes.close();

    drop({QUrl::fromLocalFile(dir.filePath(QStringLiteral("set")))});

    // Both PNGs are found, including the nested one, and the text file is skipped. The names come
    // out as one, two rather than in the order written.
    EXPECT_EQ(names(), QStringList({"one", "two"}));
    EXPECT_EQ(loadSessions().size(), 1);
}

TEST_F(ControlWindowViewTest, OnlyDragsCarryingFilesAreAccepted)
{
    // A drag whose only URL is remote is refused. Adding one local file to it is enough for the
    // drag to be accepted.
    const struct {
        QList<QUrl> urls;
        bool accepted;
    } cases[] = {
        {{QUrl(QStringLiteral("https://example.org/icon.png"))}, false},
        {{QUrl(QStringLiteral("https://example.org/icon.png")), QUrl::fromLocalFile(writePng("x.png"))},
         true},
    };
    for (const auto &c : cases) {
        QMimeData mime;
        mime.setUrls(c.urls);
        QDragEnterEvent event(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // Enter events go through sendEvent normally. Only the drop needs the direct event() call
        // used in drop().
        QApplication::sendEvent(&view, &event);
        EXPECT_EQ(event.isAccepted(), c.accepted) << c.urls.size();
    }
}

TEST_F(ControlWindowViewTest, FilesAreTakenAsACopyEvenWhenTheSourceProposesAMove)
{
    const QUrl file = QUrl::fromLocalFile(writePng(QStringLiteral("moved.png")));
    const struct {
        Qt::DropActions possible;
        bool accepted;
    } cases[] = {
        {Qt::CopyAction | Qt::MoveAction, true},
        // The source can only give the file away: taking it would make the source delete it.
        {Qt::MoveAction, false},
    };
    for (const auto &c : cases) {
        QMimeData mime;
        mime.setUrls({file});
        // Shift asks for a move.
        QDragEnterEvent enter(QPoint(20, 20), c.possible, &mime, Qt::LeftButton, Qt::ShiftModifier);
        ASSERT_EQ(enter.proposedAction(), Qt::MoveAction);
        QApplication::sendEvent(&view, &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted) << int(c.possible);
        if (c.accepted) {
            // An accepted enter has its action rewritten from the proposed move to a copy.
            EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        }
    }

    QMimeData mime;
    mime.setUrls({file});
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                    Qt::ShiftModifier);
    // The drop is built with both actions possible and Shift held, and the view still settles on a
    // copy.
    static_cast<QObject &>(view).event(&drop);
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    // The file must still load, under its own name.
    ASSERT_TRUE(test::waitForLoading(model));
    settle();
    EXPECT_EQ(names(), QStringList({"moved"}));
}

TEST_F(ControlWindowViewTest, ACommittedTraceBecomesAVectorisedCandidateAfterItsSource)
{
    const IconCandidate source = test::bitmapCandidate(QStringLiteral("source"));
    const IconCandidate other = test::bitmapCandidate(QStringLiteral("other"));
    model.setCandidates({source, other});

    // Bytes that are no PDF add nothing.
    view.addVectorizedCandidate(source, QByteArrayLiteral("%PDF-1.4 broken"), QByteArrayLiteral("<svg/>"));
    EXPECT_EQ(model.candidates().size(), 2);

    const QByteArray pdf = test::model::pdfBytes(QSizeF(20, 20));
    const QByteArray svg =
        QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\"/>");
    // A valid pair is inserted right after its source, at index 1 ahead of other. It shares the
    // source's sourceID and becomes both selected and focused.
    view.addVectorizedCandidate(source, pdf, svg);

    ASSERT_EQ(model.candidates().size(), 3);
    const IconCandidate &added = model.candidates().at(1);
    EXPECT_EQ(added.derivation, Derivation::vectorized);
    EXPECT_EQ(added.sourceID, source.sourceID);
    EXPECT_EQ(added.vectorPDFData, pdf);
    EXPECT_EQ(added.vectorSVGData, svg);
    EXPECT_TRUE(model.selectedIDs().contains(added.id));
    EXPECT_EQ(model.focusedID(), added.id);
}

// The colour scheme can change while the window is open (the desktop switches to dark): the
// texts and glyphs of every column that were given a colour take the new scheme's.
TEST_F(ControlWindowViewTest, TheColumnsFollowAChangeOfColorScheme)
{
    // The palette is saved first, because setPalette is application-wide and is restored at the
    // end.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    // The view is shown and settled before the palette changes, so the change reaches widgets that
    // already exist.
    view.show();
    settle();
    QApplication::setPalette(dark);
    settle();
    // Palette::of gives the scheme colours expected in the columns: secondary for the two labels
    // and primary for an enabled glyph.
    const Palette colours = Palette::of(dark);
    for (const char *name : {"libraryCount", "actualSizeLine"}) {
        auto *label = view.findChild<QLabel *>(QLatin1String(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), colours.secondary) << name;
    }
    // The glyph of an enabled action is drawn in the scheme's primary colour.
    const QImage glyph =
        view.findChild<QToolButton *>(QStringLiteral("libraryAdd"))->icon().pixmap(QSize(14, 14)).toImage();
    // Keeps the pixel with the highest alpha. Edge pixels of an antialiased glyph are partly
    // transparent, so only the most covered pixel shows the glyph colour itself.
    QColor mostCovered(Qt::transparent);
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            if (glyph.pixelColor(x, y).alpha() > mostCovered.alpha())
                mostCovered = glyph.pixelColor(x, y);
    ASSERT_GT(mostCovered.alpha(), 0);
    EXPECT_EQ(mostCovered.rgb(), colours.primary.rgb());
    QApplication::setPalette(before);
    settle();
}

// The focused state is made at the first focus, long after the columns: it still takes the place
// in the tab order it has on screen, between the library and the inspector.
TEST_F(ControlWindowViewTest, TheFocusedStateTabsBetweenTheLibraryAndTheInspector)
{
    const IconCandidate icon = test::bitmapCandidate(QStringLiteral("a"));
    // Adding and checking one candidate leads the view to create the zoomPicker widget this test
    // then looks up.
    model.setCandidates({icon});
    model.setChecked(true, icon.id);
    settle();

    const auto *library = view.findChild<QWidget *>(QStringLiteral("sidebarColumn"));
    const auto *zoom = view.findChild<QWidget *>(QStringLiteral("zoomPicker"));
    const auto *inspector = view.findChild<QWidget *>(QStringLiteral("inspectorColumn"));
    ASSERT_TRUE(library && zoom && inspector);
    QStringList order; // the column of every widget that takes the tab key, in tab order
    // Walks the focus chain once around, from the view back to itself. Widgets without tab focus
    // are skipped, and consecutive widgets in the same column collapse into one entry, so a column
    // with many controls counts once.
    for (QWidget *w = view.nextInFocusChain(); w != &view; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus))
            continue;
        // Widgets outside the three columns map to an empty string and are left out of the order.
        const QString column = library->isAncestorOf(w)     ? QStringLiteral("library")
                               : zoom->isAncestorOf(w)      ? QStringLiteral("zoom")
                               : inspector->isAncestorOf(w) ? QStringLiteral("inspector")
                                                            : QString();
        if (!column.isEmpty() && (order.isEmpty() || order.last() != column))
            order.append(column);
    }
    EXPECT_EQ(order, QStringList({"library", "zoom", "inspector"}));
}

TEST_F(ControlWindowViewTest, ColumnsKeepTheirWidthsWhileTheWindowIsResized)
{
    view.show();
    // At each width the first column stays within 220 to 280 and the third stays at exactly 300,
    // so the added width goes to the middle column.
    for (int width : {1020, 1400, 1900}) {
        view.resize(width, 700);
        settle();
        const QList<int> sizes = view.splitter()->sizes();
        ASSERT_EQ(sizes.size(), 3);
        EXPECT_GE(sizes.at(0), 220) << width;
        EXPECT_LE(sizes.at(0), 280) << width;
        EXPECT_EQ(sizes.at(2), 300) << width;
    }
    // The window cannot shrink below 1020 by 600, which is the smallest width tried above.
    EXPECT_EQ(view.minimumSize(), QSize(1020, 600));
}

} // namespace
} // namespace nookly
