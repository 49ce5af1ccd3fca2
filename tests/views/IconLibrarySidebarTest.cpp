#include "views/IconLibrarySidebar.h"

#include "library/ControlPanelState.h"
#include "library/NooklyModel.h"
#include "platform/Preferences.h"
#include "platform/Text.h"
#include "shell/ControlWindowView.h"
#include "support/ModelLoading.h"
#include "support/TestEnvironment.h"
#include "tests/views/LibraryTestSupport.h"
#include "views/CandidateRowDelegate.h"
#include "views/LibraryListModel.h"
#include "views/LibraryListView.h"
#include "widgets/CandidateRowContent.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace nookly {
namespace {

using test::settle;

// A window holding the sidebar beside a button, with an Edit-menu style "全选" on Ctrl+A.
class IconLibrarySidebarTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        window.resize(240, 500);
        auto *layout = new QVBoxLayout(&window);
        sidebar = new IconLibrarySidebar(model, panelState);
        layout->addWidget(sidebar);
        other = new QPushButton(QStringLiteral("other"));
        layout->addWidget(other);
        editSelectAll = new QAction(&window);
        editSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
        QObject::connect(editSelectAll, &QAction::triggered, [this] { ++editSelectAllRuns; });
        window.addAction(editSelectAll);
        window.show();
        list = sidebar->list();
    }

    // Loads PNGs named a, b, c, ... (all checked, the first focused), then leaves only
    // `checked` checked and focuses `focused`.
    void load(int count, QList<int> checked = {0}, int focused = 0)
    {
        QList<QUrl> urls;
        for (int i = 0; i < count; ++i)
            urls.append(test::iconFile(dir, QString(QChar(u'a' + i)) + QStringLiteral(".png")));
        test::addAndWait(model, urls);
        QSet<QUuid> ids;
        for (int i : checked)
            ids.insert(id(i));
        model.setSelectedIDs(ids);
        model.focus(id(focused));
        settle();
    }

    QUuid id(int row) const { return model.candidates().at(row).id; }
    QString order() const
    {
        QString names;
        for (const IconCandidate &c : model.candidates())
            names += c.displayName;
        return names;
    }
    int focusedRow() const
    {
        for (int i = 0; i < model.candidates().size(); ++i)
            if (model.focusedID() == id(i))
                return i;
        return -1;
    }
    QRect rowRect(int row) const { return list->visualRect(list->rows().index(row)); }
    QPoint checkBoxAt(int row) const
    {
        return list->rowDelegate().checkBoxRect(rowRect(row), list).center().toPoint();
    }
    QPoint removeAt(int row) const { return list->rowDelegate().removeRect(rowRect(row)).center().toPoint(); }
    QPoint bodyAt(int row) const { return rowRect(row).center(); }
    void click(QPoint pos)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
        settle();
    }
    // The row the list shows as selected, or -1.
    int shownRow() const
    {
        const QModelIndexList selected = list->selectionModel()->selectedIndexes();
        return selected.size() == 1 ? selected.first().row() : -1;
    }
    QToolButton *button(const char *name) const
    {
        return sidebar->findChild<QToolButton *>(QLatin1String(name));
    }
    QLabel *label(const char *name) const { return sidebar->findChild<QLabel *>(QLatin1String(name)); }

    QTemporaryDir dir;
    NooklyModel model;
    ControlPanelState panelState;
    QWidget window;
    IconLibrarySidebar *sidebar = nullptr;
    LibraryListView *list = nullptr;
    QPushButton *other = nullptr;
    QAction *editSelectAll = nullptr;
    int editSelectAllRuns = 0;
};

TEST_F(IconLibrarySidebarTest, HeaderAndActionBarFollowTheLibrary)
{
    settle();
    EXPECT_EQ(label("libraryCount")->text(), QStringLiteral("0"));
    EXPECT_FALSE(label("librarySelectedCount")->isVisible());
    EXPECT_TRUE(button("libraryAdd")->isEnabled());
    EXPECT_FALSE(button("librarySelectAll")->isEnabled());
    EXPECT_FALSE(button("libraryInvert")->isEnabled());
    EXPECT_FALSE(button("libraryRemove")->isEnabled());
    EXPECT_TRUE(sidebar->findChild<QWidget *>(QStringLiteral("libraryEmptyState"))->isVisible());
    EXPECT_FALSE(list->isVisible());

    load(5, {1, 3}, 1);
    EXPECT_EQ(label("libraryCount")->text(), QStringLiteral("5"));
    EXPECT_TRUE(label("librarySelectedCount")->isVisible());
    EXPECT_EQ(label("librarySelectedCount")->text(), QStringLiteral("已选 2"));
    EXPECT_EQ(button("libraryRemove")->toolTip(), QStringLiteral("移除所选 2 项"));
    EXPECT_TRUE(list->isVisible());

    // The action bar's titles are never shortened.
    for (const char *name : {"libraryAdd", "librarySelectAll", "libraryInvert", "libraryRemove"})
        EXPECT_GE(button(name)->width(), button(name)->sizeHint().width()) << name;

    QTest::mouseClick(button("libraryRemove"), Qt::LeftButton);
    settle();
    EXPECT_EQ(order(), QStringLiteral("ace"));
    EXPECT_FALSE(button("libraryRemove")->isEnabled());
}

// The English titles are longer than the Chinese ones, yet the column keeps its widths, and the
// counted hover text is worded for its count.
TEST(IconLibrarySidebarInEnglish, KeepsTheColumnWidthsAndWordsTheCount)
{
    test::clearPreferences();
    prefs::setString(prefs::languagePreference, QStringLiteral("en"));
    installTranslator();
    {
        QTemporaryDir dir;
        NooklyModel model;
        ControlPanelState panelState;
        IconLibrarySidebar sidebar(model, panelState);
        sidebar.show();
        settle();
        // The action bar may ask a little more than the Chinese minimum, never more than the ideal.
        EXPECT_LE(sidebar.minimumWidth(), IconLibrarySidebar::columnIdealWidth);
        EXPECT_EQ(sidebar.maximumWidth(), IconLibrarySidebar::columnMaximumWidth);

        test::addAndWait(model, {test::iconFile(dir, QStringLiteral("a.png")),
                                 test::iconFile(dir, QStringLiteral("b.png"))});
        settle();
        auto *remove = sidebar.findChild<QToolButton *>(QStringLiteral("libraryRemove"));
        EXPECT_EQ(remove->toolTip(), QStringLiteral("Remove 2 Selected Items"));
        model.setSelectedIDs({model.candidates().first().id});
        settle();
        EXPECT_EQ(remove->toolTip(), QStringLiteral("Remove 1 Selected Item"));
    }
    // Leaves the process with the untranslated texts the other tests expect.
    prefs::setString(prefs::languagePreference, QStringLiteral("zh-Hans"));
    installTranslator();
    test::clearPreferences();
}

TEST_F(IconLibrarySidebarTest, ClicksActOnTheControlUnderThemOnly)
{
    load(3);
    ASSERT_EQ(shownRow(), 0);

    // The check box toggles its row's mark, nothing else.
    click(checkBoxAt(2));
    EXPECT_EQ(model.selectedIDs(), (QSet<QUuid>{id(0), id(2)}));
    EXPECT_EQ(focusedRow(), 0);
    EXPECT_EQ(shownRow(), 0);
    click(checkBoxAt(2));
    EXPECT_EQ(model.selectedIDs(), QSet<QUuid>{id(0)});

    // The remove button removes its row without focusing or checking anything.
    click(removeAt(1));
    EXPECT_EQ(order(), QStringLiteral("ac"));
    EXPECT_EQ(model.selectedIDs(), QSet<QUuid>{id(0)});
    EXPECT_EQ(focusedRow(), 0);

    // The body focuses the row, which checks it; the list shows it.
    click(bodyAt(1));
    EXPECT_EQ(focusedRow(), 1);
    EXPECT_EQ(model.selectedIDs(), (QSet<QUuid>{id(0), id(1)}));
    EXPECT_EQ(shownRow(), 1);

    // Below the rows nothing changes.
    click(QPoint(rowRect(1).center().x(), rowRect(1).bottom() + 60));
    EXPECT_EQ(focusedRow(), 1);
    EXPECT_EQ(shownRow(), 1);

    // The selection follows a focus set elsewhere, and an empty focus empties it.
    model.focus(id(0));
    settle();
    EXPECT_EQ(shownRow(), 0);
    model.setSelectedIDs({});
    model.syncFocus();
    settle();
    EXPECT_EQ(shownRow(), -1);
    EXPECT_FALSE(model.focusedID());
}

TEST_F(IconLibrarySidebarTest, BackspaceRemovesTheFocusedIconWhateverTheModifiers)
{
    load(4, {0, 1, 2, 3});
    list->setFocus();
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
          Qt::KeyboardModifiers(Qt::AltModifier)}) {
        ASSERT_TRUE(model.focusedID());
        const QUuid focused = *model.focusedID();
        QTest::keyClick(list, Qt::Key_Backspace, modifiers);
        settle();
        EXPECT_FALSE(model.candidate(focused)) << int(modifiers);
    }
    EXPECT_EQ(order(), QStringLiteral("d"));
}

TEST_F(IconLibrarySidebarTest, KeysOnTheList)
{
    load(3);
    list->setFocus();
    ASSERT_TRUE(list->hasFocus());

    // Ctrl+A checks all and the window's own Ctrl+A stays out of it.
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    settle();
    EXPECT_EQ(model.selectedIDs().size(), 3);
    EXPECT_EQ(editSelectAllRuns, 0);

    // Backspace removes the focused icon; with nothing focused it still takes the key.
    QTest::keyClick(list, Qt::Key_Backspace);
    settle();
    EXPECT_EQ(order(), QStringLiteral("bc"));
    model.setSelectedIDs({});
    model.syncFocus();
    settle();
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(list, &backspace);
    EXPECT_TRUE(backspace.isAccepted());
    EXPECT_EQ(order(), QStringLiteral("bc"));

    // Repeats and letters do nothing: no removal, no type-ahead jump to "c".
    model.focus(id(0));
    settle();
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(list, &repeat);
    QKeyEvent heldDown(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(list, &heldDown);
    QTest::keyClick(list, Qt::Key_C);
    settle();
    EXPECT_EQ(order(), QStringLiteral("bc"));
    EXPECT_EQ(focusedRow(), 0);

    // The arrow keys choose a row as a click does.
    QTest::keyClick(list, Qt::Key_Down);
    settle();
    EXPECT_EQ(focusedRow(), 1);

    // With another widget focused, Ctrl+A is the window's.
    model.setSelectedIDs({});
    model.syncFocus();
    other->setFocus();
    QTest::keyClick(other, Qt::Key_A, Qt::ControlModifier);
    settle();
    EXPECT_EQ(editSelectAllRuns, 1);
    EXPECT_TRUE(model.selectedIDs().isEmpty());
}

// With the keyboard focus the list shows its current row (the focused icon's, or the first when
// none is focused), so a Tab to the list and the arrow keys after it are seen; nothing else moves.
TEST_F(IconLibrarySidebarTest, TheListShowsItsCurrentRowWhileItHasTheKeyboardFocus)
{
    const auto changedRows = [this](const QImage &before, const QImage &after) {
        QList<int> rows;
        for (int row = 0; row < 3; ++row)
            if (before.copy(rowRect(row)) != after.copy(rowRect(row)))
                rows.append(row);
        return rows;
    };
    load(3, {0, 1}, 1);
    other->setFocus();
    settle();
    const QImage away = list->viewport()->grab().toImage();
    list->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(changedRows(away, list->viewport()->grab().toImage()), QList<int>{1});

    // Nothing focused: the first row is the current one, shown but not chosen.
    other->setFocus();
    model.setSelectedIDs({});
    model.syncFocus();
    settle();
    const QImage awayAgain = list->viewport()->grab().toImage();
    list->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(changedRows(awayAgain, list->viewport()->grab().toImage()), QList<int>{0});
    EXPECT_EQ(model.focusedID(), std::nullopt);
}

TEST_F(IconLibrarySidebarTest, DraggingTheLastRowToTheTopMovesOnlyTheOrder)
{
    load(4, {0, 2}, 2);
    const QUuid focused = *model.focusedID();
    const QSet<QUuid> checked = model.selectedIDs();

    QMimeData mime;
    mime.setData(LibraryListView::rowsMimeType, list->rowDragData(3));
    const QPointF top(rowRect(0).center().x(), rowRect(0).top() + 2);
    QDragEnterEvent enter(top.toPoint(), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QDropEvent drop(top, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QApplication::sendEvent(list->viewport(), &drop);
    settle();

    EXPECT_EQ(order(), QStringLiteral("dabc"));
    EXPECT_EQ(model.focusedID(), focused);
    EXPECT_EQ(model.selectedIDs(), checked);
    EXPECT_EQ(list->rows().candidate(0)->displayName, QStringLiteral("d"));
    EXPECT_EQ(shownRow(), 3); // c, still focused, now stands fourth

    // Files dragged in from outside are left to the window.
    QMimeData files;
    files.setUrls({test::iconFile(dir, QStringLiteral("z.png"))});
    QDragEnterEvent outside(top.toPoint(), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &outside);
    EXPECT_FALSE(outside.isAccepted());
}

TEST_F(IconLibrarySidebarTest, ContextMenuItemsDependOnFocusAndKind)
{
    QList<QUrl> urls = {test::iconFile(dir, QStringLiteral("v.svg")),
                        test::iconFile(dir, QStringLiteral("b.png"))};
    test::addAndWait(model, urls);
    model.focus(id(0));
    settle();
    const auto titles = [](QMenu *menu) {
        QStringList result;
        for (QAction *action : menu->actions())
            result.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        return result;
    };

    std::unique_ptr<QMenu> vector(list->makeContextMenu(list->rows().index(0), nullptr));
    EXPECT_EQ(titles(vector.get()), QStringList{QStringLiteral("导出此项…")});

    std::unique_ptr<QMenu> bitmap(list->makeContextMenu(list->rows().index(1), nullptr));
    EXPECT_EQ(titles(bitmap.get()),
              (QStringList{QStringLiteral("设为当前预览"), QStringLiteral("-"), QStringLiteral("导出此项…"),
                           QStringLiteral("-"), QStringLiteral("矢量化…")}));
    bitmap->actions().at(4)->trigger();
    ASSERT_TRUE(panelState.vectorizeSource());
    EXPECT_EQ(panelState.vectorizeSource()->id, id(1));
    bitmap->actions().at(2)->trigger();
    EXPECT_EQ(panelState.exportCandidate()->id, id(1));
    bitmap->actions().at(0)->trigger();
    EXPECT_EQ(focusedRow(), 1);

    EXPECT_EQ(list->makeContextMenu(QModelIndex(), nullptr), nullptr);
}

TEST_F(IconLibrarySidebarTest, ChangesKeepTheScrollPositionAndThumbnailsAreRenderedOnce)
{
    load(60, {0}, 0);
    list->verticalScrollBar()->setValue(400);
    QTest::qWait(1);
    list->viewport()->repaint();
    const int renders = list->rowDelegate().thumbnailRenders();
    EXPECT_GT(renders, 0);

    // A check mark far from the top leaves the view where it was; a repaint renders nothing anew.
    const int visible = list->indexAt(QPoint(5, 5)).row();
    model.setChecked(true, id(visible + 1));
    settle();
    list->viewport()->repaint();
    EXPECT_EQ(list->verticalScrollBar()->value(), 400);
    EXPECT_EQ(list->rowDelegate().thumbnailRenders(), renders);

    // A new focus is brought into view.
    model.focus(id(59));
    settle();
    EXPECT_TRUE(list->viewport()->rect().intersects(rowRect(59)));
}

TEST(CandidateRowContent, ThumbnailAndTags)
{
    struct Case {
        QString file;
        std::optional<QSizeF> pixels;
        QSizeF thumbnail;
        QString tag;
        std::optional<QString> size;
    };
    const Case cases[] = {
        {"a.png", QSizeF(64, 32), QSizeF(16, 8), "PNG", QStringLiteral("64×32")},
        {"b.png", QSizeF(8, 8), QSizeF(16, 16), "PNG", QStringLiteral("8×8")},
        {"x.Png", QSizeF(20.7, 40.2), QSizeF(20.7 * 16 / 40.2, 16), "PNG", QStringLiteral("20×40")},
        {"c.pdf", std::nullopt, QSizeF(16, 16), "PDF", std::nullopt}, // the null image: 1 × 1
        {"d.svg", QSizeF(0, 10), QSizeF(16, 16), "SVG", QStringLiteral("0×10")},
    };
    for (const Case &c : cases) {
        IconCandidate candidate;
        candidate.url = QUrl::fromLocalFile(QStringLiteral("/icons/") + c.file);
        candidate.naturalPixelSize = c.pixels;
        const QSizeF size = thumbnailSize(candidate);
        EXPECT_NEAR(size.width(), c.thumbnail.width(), 0.05) << c.file.toStdString();
        EXPECT_NEAR(size.height(), c.thumbnail.height(), 0.05) << c.file.toStdString();
        EXPECT_EQ(extensionTag(candidate), c.tag);
        EXPECT_EQ(pixelSizeText(candidate), c.size);
    }
}

TEST(CandidateRowContent, ThePixelSizeStaysWholeAndTagsGiveWay)
{
    // Two tags 30 and 40 wide, 4 apart, and a pixel size 50 wide after them.
    struct Case {
        double trailing;
        double width;
        int shown;
    };
    const Case cases[] = {
        {50, 200, 2},   {50, 128, 2}, // 30 + 4 + 40 + 4 + 50 fits exactly
        {50, 127.9, 1}, {50, 84, 1},  {50, 83, 0},
        {50, 10, 0},    {0, 74, 2},   {0, 73, 1}, // without a pixel size the tags alone count
    };
    for (const Case &c : cases)
        EXPECT_EQ(tagsShown({30, 40}, c.trailing, c.width), c.shown) << c.trailing << " in " << c.width;
}

} // namespace
} // namespace nookly

namespace nookly {
namespace {

TEST(IconLibraryInWindow, FilesDraggedOverTheListReachTheWindow)
{
    QTemporaryDir dir;
    NooklyModel model;
    ControlPanelState panelState;
    ControlWindowView view(model, panelState, {});
    view.show();
    test::addAndWait(model, {test::iconFile(dir, QStringLiteral("a.png"))});
    test::settle();
    LibraryListView *list = view.findChild<LibraryListView *>();
    ASSERT_TRUE(list);

    QMimeData files;
    files.setUrls({test::iconFile(dir, QStringLiteral("b.png"))});
    QDragEnterEvent enter(QPoint(20, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
}

} // namespace
} // namespace nookly
