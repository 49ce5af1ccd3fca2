/*
 * Tests the central preview workspace: how it switches between the empty and focused states, the
 * single and side-by-side menu-bar mocks, the status line and its formatting helpers, the zoom
 * picker and its stored factor, the recent-session chips and when they reload, and loading the
 * samples. It also checks that a chip shows its whole date at its own size hint, and that
 * out-of-range stored values draw within bounds without being rewritten. The fixture clears
 * preferences and stored sessions and holds the workspace in a unique_ptr. A test can then replace
 * it with a fresh workspace that reads preferences and sessions again.
 */
#include "views/PreviewWorkspace.h"

#include "library/CandidateLoading.h"
#include "library/ControlPanelState.h"
#include "library/NooklyModel.h"
#include "library/SessionStore.h"
#include "platform/Preferences.h"
#include "platform/Text.h"
#include "support/ModelLoading.h"
#include "support/TestEnvironment.h"
#include "tests/library/IconFiles.h"
#include "views/LiveMenuBarStatus.h"
#include "views/SessionChip.h"
#include "widgets/CapsuleTag.h"
#include "widgets/MenuBarCompareMock.h"
#include "widgets/MenuBarMock.h"
#include "widgets/PixelInspection.h"
#include "widgets/SegmentedPicker.h"
#include "widgets/ZoomedPreview.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nookly {
namespace {

using namespace nookly::test::model;

// processEvents alone does not deliver deferred deletes posted at this level. They are sent
// explicitly between two passes, so objects passed to deleteLater are gone before the checks.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Builds a record with made-up paths named by age and index that are never read. For example,
// session(10, 2) gives /icons/10-0.png and /icons/10-1.png, updated 600 s before now in UTC.
SessionRecord session(int minutesAgo, int files)
{
    SessionRecord record;
    record.id = QUuid::createUuid();
    for (int i = 0; i < files; ++i)
        record.files.append(QStringLiteral("/icons/%1-%2.png").arg(minutesAgo).arg(i));
    record.updatedAt = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo);
    return record;
}

class PreviewWorkspaceTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        test::clearPreferences();
        saveSessions({});
    }

    // A PNG, an SVG and a PDF, in this order in the library, all checked.
    void addMixedIcons()
    {
        // The PNG is 44 × 44. addAndWait returns once the model has loaded all three.
        test::addAndWait(model, {fileUrl(writeFile(dir.filePath("a.png"), bitmapBytes("png", {44, 44}))),
                                 fileUrl(writeFile(dir.filePath("b.svg"), svgBytes())),
                                 fileUrl(writeFile(dir.filePath("c.pdf"), pdfBytes()))});
        settle();
    }

    void uncheckAll()
    {
        // syncFocus after clearing the selection makes the focus follow the empty selection.
        model.setSelectedIDs({});
        model.syncFocus();
        settle();
    }

    template <typename T> T *find(const char *name) const
    {
        // Looks up by object name. A missing child gives null, which the tests dereference
        // directly.
        return workspace->findChild<T *>(QString::fromLatin1(name));
    }
    QString label(const char *name) const { return find<QLabel>(name)->text(); }

    QList<SessionChip *> chips() const { return workspace->findChildren<SessionChip *>(); }

    QTemporaryDir dir;
    NooklyModel model;
    ControlPanelState panelState;
    std::unique_ptr<PreviewWorkspace> workspace = std::make_unique<PreviewWorkspace>(model, panelState);
};

TEST_F(PreviewWorkspaceTest, StateFollowsTheFocus)
{
    EXPECT_EQ(workspace->state(), PreviewWorkspace::State::empty);
    addMixedIcons();
    // Loading checks every candidate and focuses the first one, the PNG.
    EXPECT_EQ(workspace->state(), PreviewWorkspace::State::focused);
    EXPECT_EQ(find<ZoomedPreview>("zoomedPreview")->candidate().id, model.candidates().first().id);

    // Candidates in the library, none checked: the empty state, not the focused one.
    uncheckAll();
    EXPECT_EQ(workspace->state(), PreviewWorkspace::State::empty);
    // Checking only the PDF brings back the focused state with the PDF in the zoomed preview.
    model.setChecked(true, model.candidates().at(2).id);
    settle();
    EXPECT_EQ(workspace->state(), PreviewWorkspace::State::focused);
    EXPECT_EQ(find<ZoomedPreview>("zoomedPreview")->candidate().id, model.candidates().at(2).id);
}

TEST_F(PreviewWorkspaceTest, OneCheckedShowsTheSingleMockSeveralTheFirstMaxBarItemsSideBySide)
{
    addMixedIcons();
    workspace->show();
    const QList<IconCandidate> all = model.candidates();

    // With one candidate checked, each row shows the single mock without labels, and the compare
    // count is hidden.
    model.setSelectedIDs({all[1].id});
    model.syncFocus();
    settle();
    for (const char *row : {"light", "dark"}) {
        const auto *single = workspace->findChild<MenuBarMock *>(QStringLiteral("mock.%1").arg(row));
        const auto *compare =
            workspace->findChild<MenuBarCompareMock *>(QStringLiteral("compareMock.%1").arg(row));
        EXPECT_TRUE(single->isVisible()) << row;
        EXPECT_FALSE(compare->isVisible()) << row;
        EXPECT_EQ(single->candidate().id, all[1].id);
        EXPECT_FALSE(single->showsLabels());
    }
    EXPECT_FALSE(find<QLabel>("statusCompare")->isVisible());

    // With maxBarItems at 2 and all three checked, each compare mock holds the first two in
    // library order, and the count reads 2.
    PreviewSettings settings = model.settings();
    settings.maxBarItems = 2;
    model.setSettings(settings);
    model.selectAll();
    settle();
    for (const char *row : {"light", "dark"}) {
        const auto *compare =
            workspace->findChild<MenuBarCompareMock *>(QStringLiteral("compareMock.%1").arg(row));
        EXPECT_TRUE(compare->isVisible()) << row;
        ASSERT_EQ(compare->candidates().size(), 2);
        EXPECT_EQ(compare->candidates()[0].id, all[0].id);
        EXPECT_EQ(compare->candidates()[1].id, all[1].id);
    }
    EXPECT_TRUE(find<QLabel>("statusCompare")->isVisible());
    EXPECT_EQ(label("statusCompare"), "并排 2 项");

    // A negative limit shows zero items and still draws.
    settings.maxBarItems = -3; // an edited preference: no icon, and no failure
    model.setSettings(settings);
    settle();
    EXPECT_TRUE(find<MenuBarCompareMock>("compareMock.dark")->candidates().isEmpty());
    EXPECT_EQ(label("statusCompare"), "并排 0 项");
}

TEST_F(PreviewWorkspaceTest, StatusLineNamesTheKindTheModeAndTheTruncatedHeight)
{
    addMixedIcons();
    PreviewSettings settings = model.settings();
    // 22.9 truncates to 22 in the height label. With isTemplate false the mode tag shows the
    // colour label, and the kind tag follows the focused PNG.
    settings.pointSize = 22.9;
    settings.isTemplate = false;
    model.setSettings(settings);
    settle();
    EXPECT_EQ(label("statusHeight"), "高度 22 pt");
    EXPECT_EQ(find<CapsuleTag>("statusKind")->text(), kindLabel(Derivation::sourceRaster));
    EXPECT_EQ(find<CapsuleTag>("statusMode")->text(), "原色");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Heights truncate toward zero (-0.5 gives 0), NaN gives 0, and ±1e300 saturate to the int64
    // limits. The compare count is the smaller of the limit and the number available: 8 of 10
    // gives 8, and int64 max of 3 gives 3.
    EXPECT_EQ(menuBarHeightText(-0.5), "高度 0 pt");
    EXPECT_EQ(menuBarHeightText(nan), "高度 0 pt");
    EXPECT_EQ(menuBarHeightText(1e300), "高度 9223372036854775807 pt");
    EXPECT_EQ(menuBarHeightText(-1e300), "高度 -9223372036854775808 pt");
    EXPECT_EQ(compareCountText(8, 10), "并排 8 项");
    EXPECT_EQ(compareCountText(std::numeric_limits<std::int64_t>::max(), 3), "并排 3 项");
}

TEST_F(PreviewWorkspaceTest, ZoomPickerStoresTheChosenFactorForTheNextWorkspace)
{
    addMixedIcons();
    workspace->show();
    auto *picker = find<SegmentedPicker>("zoomPicker");
    // With no stored factor the zoom is 8. Clicking segment2 stores 16 and applies it to the
    // preview at once.
    EXPECT_EQ(picker->currentValue().toDouble(), 8.0) << "8 without a stored preference";
    EXPECT_EQ(find<ZoomedPreview>("zoomedPreview")->zoom(), 8.0);

    QTest::mouseClick(picker->findChild<QAbstractButton *>("segment2"), Qt::LeftButton);
    EXPECT_EQ(prefs::number(prefs::pixelInspectionZoom), 16.0);
    EXPECT_EQ(find<ZoomedPreview>("zoomedPreview")->zoom(), 16.0);

    // A fresh workspace takes 16 back from the preference.
    workspace = std::make_unique<PreviewWorkspace>(model, panelState);
    EXPECT_EQ(find<SegmentedPicker>("zoomPicker")->currentValue().toDouble(), 16.0);
    EXPECT_EQ(find<ZoomedPreview>("zoomedPreview")->zoom(), 16.0);

    // A stored factor the picker does not offer is used as it stands and never rewritten.
    prefs::setNumber(prefs::pixelInspectionZoom, 5);
    workspace = std::make_unique<PreviewWorkspace>(model, panelState);
    // An index of -1 means no segment is selected for the unoffered factor 5.
    EXPECT_EQ(find<SegmentedPicker>("zoomPicker")->currentIndex(), -1);
    EXPECT_EQ(find<ZoomedPreview>("zoomedPreview")->zoom(), 5.0);
    EXPECT_EQ(prefs::number(prefs::pixelInspectionZoom), 5.0);
}

TEST_F(PreviewWorkspaceTest, ChipsShowTheThreeNewestSessions)
{
    QList<SessionRecord> saved;
    for (int i = 0; i < 5; ++i)
        saved.append(session(10 * (i + 1), i + 1)); // newest first: 10, 20, ... minutes ago
    saveSessions(saved);
    workspace = std::make_unique<PreviewWorkspace>(model, panelState);
    workspace->show();

    // Of five saved sessions only three get chips.
    const QList<SessionChip *> shown = chips();
    ASSERT_EQ(shown.size(), 3);
    // Layout order is the visual order.
    std::vector<SessionChip *> ordered(shown.begin(), shown.end());
    // findChildren order need not match the layout, so chips are sorted by x before being compared
    // with the saved order. The first chip is the newest session, which has one file.
    std::sort(ordered.begin(), ordered.end(), [](SessionChip *a, SessionChip *b) { return a->x() < b->x(); });
    EXPECT_EQ(ordered[0]->session().id, saved[0].id);
    EXPECT_EQ(ordered[1]->session().id, saved[1].id);
    EXPECT_EQ(ordered[2]->session().id, saved[2].id);
    EXPECT_EQ(ordered[0]->accessibleName(), "恢复会话 1 个文件");
    // The centre column of a window at its minimum width (1020 less 220 and 300) holds them.
    EXPECT_LE(workspace->minimumSizeHint().width(), 500);

    // With no sessions there are no chips, but the history button stays visible.
    saveSessions({});
    workspace = std::make_unique<PreviewWorkspace>(model, panelState);
    workspace->show();
    EXPECT_TRUE(chips().isEmpty());
    EXPECT_TRUE(find<QPushButton>("sessionHistoryButton")->isVisible());
}

TEST_F(PreviewWorkspaceTest, SessionsReloadWhenTheHistorySheetClosesOverTheEmptyState)
{
    // The fresh workspace reads one session when it is built.
    saveSessions({session(5, 2)});
    workspace = std::make_unique<PreviewWorkspace>(model, panelState);
    ASSERT_EQ(workspace->recentSessions().size(), 1);

    // The history button only sets showStartup in panelState. Sessions saved while the sheet is
    // open are not picked up yet.
    QTest::mouseClick(find<QPushButton>("sessionHistoryButton"), Qt::LeftButton);
    EXPECT_TRUE(panelState.showStartup());
    saveSessions({session(1, 3), session(5, 2)});
    settle();
    EXPECT_EQ(workspace->recentSessions().size(), 1) << "opening the sheet does not reload";

    // Closing the sheet over the empty state reloads, giving two sessions and two chips.
    panelState.setShowStartup(false);
    settle();
    EXPECT_EQ(workspace->recentSessions().size(), 2);
    EXPECT_EQ(chips().size(), 2);

    // Nothing reloads behind the focused state; coming back to the empty state does.
    addMixedIcons();
    // Once icons are focused, opening and closing the sheet leaves the list at two even though the
    // store is now empty. Unchecking everything returns to the empty state, which reloads the
    // empty store.
    saveSessions({});
    panelState.setShowStartup(true);
    settle();
    panelState.setShowStartup(false);
    settle();
    EXPECT_EQ(workspace->recentSessions().size(), 2);
    uncheckAll();
    EXPECT_TRUE(workspace->recentSessions().isEmpty());
}

TEST_F(PreviewWorkspaceTest, ChipRestoresItsSessionAndHoverChangesItsFill)
{
    // The session points at one real 22 × 22 PNG, so restoring it can load.
    const QString a = writeFile(dir.filePath("x.png"), bitmapBytes("png", {22, 22}));
    SessionRecord record = session(3, 0);
    record.files = {a};
    saveSessions({record});
    workspace = std::make_unique<PreviewWorkspace>(model, panelState);
    workspace->resize(600, 500);
    workspace->show();
    ASSERT_EQ(chips().size(), 1);
    SessionChip *chip = chips().first();

    const QColor resting = chip->fill();
    // Local, scene and global positions are all (2, 2).
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(chip, &enter);
    EXPECT_TRUE(chip->isHovering());
    EXPECT_NE(chip->fill(), resting);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(chip, &leave);
    EXPECT_EQ(chip->fill(), resting);

    // Clicking the chip loads its file into the model, ending with one candidate and the focused
    // state.
    QTest::mouseClick(chip, Qt::LeftButton);
    ASSERT_TRUE(test::waitForLoading(model));
    settle();
    ASSERT_EQ(model.candidates().size(), 1);
    EXPECT_EQ(workspace->state(), PreviewWorkspace::State::focused);
}

// A chip given the width it asks for shows its whole date, in a locale whose times carry a
// day-period text as in one without.
TEST(SessionChipTest, AtItsOwnWidthTheDateIsWhole)
{
    // The default locale is saved here and set back at the end. The language preference is set to
    // en for the checks, then back to zh-Hans with the translator reinstalled.
    const QLocale before;
    test::clearPreferences();
    prefs::setString(prefs::languagePreference, QStringLiteral("en"));
    installTranslator();
    for (const QLocale &locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Chinese, QLocale::China)}) {
        QLocale::setDefault(locale);
        for (const QDateTime &when :
             {QDateTime(QDate(2026, 12, 14), QTime(19, 36)), QDateTime(QDate(2025, 11, 28), QTime(5, 20)),
              QDateTime(QDate(2025, 1, 1), QTime(11, 11))}) {
            const SessionRecord record{QUuid::createUuid(),
                                       {QStringLiteral("/a.png"), QStringLiteral("/b.png"),
                                        QStringLiteral("/c.png"), QStringLiteral("/d.png")},
                                       when};
            // One chip is sized to its own hint and one is 60 px wider at the same height.
            SessionChip natural(record);
            natural.resize(natural.sizeHint());
            SessionChip roomy(record);
            roomy.resize(natural.width() + 60, natural.height());
            // Left of the capsule's right end both chips must paint the same: the glyph, the whole
            // date, the dot and the count.
            const QRect same(0, 0, natural.width() - natural.height(), natural.height());
            // Equal pictures mean the chip at its hint elides nothing in that region.
            EXPECT_EQ(natural.grab(same).toImage(), roomy.grab(same).toImage())
                << locale.name().toStdString() << " " << when.toString().toStdString();
        }
    }
    prefs::setString(prefs::languagePreference, QStringLiteral("zh-Hans"));
    installTranslator();
    test::clearPreferences();
    QLocale::setDefault(before);
}

TEST_F(PreviewWorkspaceTest, LoadSamplesAddsTheDemoIconsAsOneSession)
{
    // Samples need at least one demo URL. After loading, every demo is a candidate, all are
    // checked, and one session is saved.
    const qsizetype demos = demoURLs().size();
    ASSERT_GT(demos, 0);
    workspace->show();
    QTest::mouseClick(find<QPushButton>("loadSamplesButton"), Qt::LeftButton);
    ASSERT_TRUE(test::waitForLoading(model));
    settle();
    EXPECT_EQ(model.candidates().size(), demos);
    EXPECT_EQ(model.selectedIDs().size(), demos);
    EXPECT_EQ(loadSessions().size(), 1);
    EXPECT_EQ(workspace->state(), PreviewWorkspace::State::focused);
}

} // namespace
} // namespace nookly

namespace nookly {
namespace {

TEST_F(PreviewWorkspaceTest, StoredValuesOutOfRangeAreDrawnWithinBoundsAndNeverRewritten)
{
    addMixedIcons();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 5 sizes × 5 zooms give 25 workspaces. The count is counts[(i + j) % 3], so for example i =
    // 1, j = 1 uses int64 max.
    const double sizes[] = {0, -22, nan, inf, 1e300};
    const double zooms[] = {0, -8, nan, inf, 1e300};
    const std::int64_t counts[] = {0, -5, std::numeric_limits<std::int64_t>::max()};
    // Each stored size meets each stored zoom once; the counts take turns.
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            {
                const double pointSize = sizes[i];
                const double zoom = zooms[j];
                const std::int64_t count = counts[(i + j) % 3];
                PreviewSettings settings = model.settings();
                settings.pointSize = pointSize;
                settings.maxBarItems = count;
                model.setSettings(settings);
                prefs::setNumber(prefs::pixelInspectionZoom, zoom);
                // Each pass builds a fresh workspace, so it reads the stored values while it is
                // constructed. grab() forces a paint.
                workspace = std::make_unique<PreviewWorkspace>(model, panelState);
                workspace->resize(500, 400);
                ASSERT_FALSE(workspace->grab().isNull());

                const ZoomedPreview *zoomed = find<ZoomedPreview>("zoomedPreview");
                // Whatever the stored zoom, the zoomed picture and its rect stay within
                // kLargestZoomedSide.
                EXPECT_LE(zoomed->picture().width(), kLargestZoomedSide);
                EXPECT_LE(zoomed->pictureRect().width(), kLargestZoomedSide);
                const std::optional<double> stored = prefs::number(prefs::pixelInspectionZoom);
                ASSERT_TRUE(stored.has_value());
                // NaN never equals itself, so a stored NaN is checked with isnan.
                EXPECT_TRUE(std::isnan(zoom) ? std::isnan(*stored) : *stored == zoom);
                EXPECT_EQ(model.settings().maxBarItems, count);
                EXPECT_TRUE(std::isnan(pointSize) ? std::isnan(model.settings().pointSize)
                                                  : model.settings().pointSize == pointSize);
            }
        }
    }
}

} // namespace
} // namespace nookly
