/*
 * Tests how NooklyModel adds, restores and records icon files and how it reads and saves preview
 * settings. Files are written into the fixture's temporary folder and passed through addAndWait or
 * restoreAndWait. The candidate list, checked set, focused ID, stored sessions and the
 * objectWillChange announcements caught by ModelRecorder are then compared with what each step
 * should produce. FakeOpenPanel stands in for the file dialog, keeping every request and returning
 * a preset answer, so chooseFiles and chooseFolder run without a window.
 */
#include "library/CandidateLoading.h"
#include "library/NooklyModel.h"
#include "platform/OpenPanel.h"
#include "platform/Preferences.h"
#include "platform/Text.h"
#include "support/ModelLoading.h"
#include "support/TestEnvironment.h"
#include "tests/library/IconFiles.h"
#include "tests/library/LibraryFolderTest.h"
#include "tests/library/ModelRecorder.h"

#include <QImageReader>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace nookly;
using namespace nookly::test;
using namespace nookly::test::model;
using Field = NooklyModel::Field;

namespace {

// Returns answer, which stays empty unless a test sets it; the model treats an empty answer as a
// cancelled panel.
class FakeOpenPanel : public OpenPanel {
  public:
    std::optional<QList<QUrl>> run(const OpenPanelRequest &request) override
    {
        requests.append(request);
        return answer;
    }
    QList<OpenPanelRequest> requests;
    std::optional<QList<QUrl>> answer;
};

class NooklyModelLoadingTest : public LibraryFolderTest {};

} // namespace

TEST_F(NooklyModelLoadingTest, AddingAFolderAppendsItsIconsChecksThemAndFocusesTheFirst)
{
    // Only B.png, a.png and sub/c.svg should load: the hidden file, the file inside the .imageset
    // folder and the text file are left out, and subfolders are searched.
    for (const char *name : {"B.png", "a.png", ".hidden.png", "x.imageset/y.png"})
        writePng(path(name));
    writeFile(path("sub/c.svg"), svgBytes());
    writeFile(path("readme.txt"), "text");

    NooklyModel model;
    ModelRecorder recorder(model);
    test::addAndWait(model, {fileUrl(dir.path())});

    EXPECT_EQ(names(model), (QStringList{"B.png", "a.png", "sub/c.svg"}));
    EXPECT_EQ(model.selectedIDs().size(), 3);
    EXPECT_EQ(model.focusedID(), model.candidates().first().id);
    // Three appends, then one selection change and one focus change: five announcements in all.
    EXPECT_EQ(recorder.fields, (QList<Field>{Field::candidates, Field::candidates, Field::candidates,
                                             Field::selectedIDs, Field::focusedID}));
    // Each append is announced while the list still has its old length.
    EXPECT_EQ(recorder.sizesAtAnnouncement, (QList<qsizetype>{0, 1, 2, 3, 3}));
}

TEST_F(NooklyModelLoadingTest, AddingKeepsEarlierChecksAndFocusesTheFirstNewIcon)
{
    NooklyModel model;
    test::addAndWait(model, {fileUrl(writePng(path("one.png"))), fileUrl(writePng(path("two.png"))),
                             fileUrl(writePng(path("three.png")))});
    // Unchecking the third leaves two checked, which must still be checked after the next add.
    model.setChecked(false, model.candidates().at(2).id);
    const QSet<QUuid> before = model.selectedIDs();
    ASSERT_EQ(before.size(), 2);

    // The same file again, alone and inside its folder, makes new candidates each time.
    QDir().mkpath(path("more"));
    writePng(path("more/four.png"));
    // The file and its folder each give four.png, so two candidates at indices 3 and 4 with
    // distinct IDs; focus goes to index 3, the first new one.
    test::addAndWait(model, {fileUrl(path("more/four.png")), fileUrl(path("more"))});
    ASSERT_EQ(model.candidates().size(), 5);
    EXPECT_EQ(model.focusedID(), model.candidates().at(3).id);
    EXPECT_TRUE(model.selectedIDs().contains(before));
    EXPECT_FALSE(model.selectedIDs().contains(model.candidates().at(2).id));
    EXPECT_NE(model.candidates().at(3).id, model.candidates().at(4).id);
}

TEST_F(NooklyModelLoadingTest, BadInputIsSkippedWithoutLosingTheRest)
{
    NooklyModel model;
    test::addAndWait(model, {fileUrl(writePng(path("keep.png")))});
    ModelRecorder recorder(model);

    // Nothing loadable: no change, no announcement.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.png")).constData(), 0600), 0);
    // A folder named like an image, a PDF cut to 40 bytes, a text file, a missing path and a
    // remote URL: none may load.
    QDir().mkpath(path("folder.png"));
    writeFile(path("cut.pdf"), pdfBytes().left(40));
    writeFile(path("notes.txt"), "text");
    const QList<QUrl> bad{fileUrl(path("pipe.png")), fileUrl(path("folder.png")),
                          fileUrl(path("cut.pdf")),  fileUrl(path("notes.txt")),
                          fileUrl(path("gone.png")), QUrl("https://example.com/a.png")};
    const std::optional<QUuid> focus = model.focusedID();
    test::addAndWait(model, bad);
    EXPECT_TRUE(recorder.fields.isEmpty());
    EXPECT_EQ(model.candidates().size(), 1);
    EXPECT_EQ(model.focusedID(), focus);

    // Mixed in with good files, the good ones all arrive in order.
    QList<QUrl> mixed = bad;
    // good.png goes at index 1, between the FIFO and the folder, to show a failure before and
    // after it changes nothing.
    mixed.insert(1, fileUrl(writePng(path("good.png"))));
    mixed.append(fileUrl(writeFile(path("good.svg"), svgBytes())));
    test::addAndWait(model, mixed);
    EXPECT_EQ(names(model), (QStringList{"keep.png", "good.png", "good.svg"}));
}

TEST_F(NooklyModelLoadingTest, RestoreReplacesTheLibraryAndCountsMissingFiles)
{
    NooklyModel model;
    test::addAndWait(model, {fileUrl(writePng(path("old.png")))});

    const SessionRecord gone{
        QUuid::createUuid(), {path("x.png"), path("y.png")}, QDateTime::currentDateTimeUtc()};
    // The pair counts files loaded, then files not loaded: two missing paths give {0, 2} and the
    // old library is emptied.
    EXPECT_EQ(test::restoreAndWait(model, gone), (std::pair<qint64, qint64>{0, 2}));
    EXPECT_TRUE(model.candidates().isEmpty());
    EXPECT_FALSE(model.focusedID());

    const SessionRecord some{QUuid::createUuid(),
                             {writePng(path("a.png")), path("missing.png"), writeFile(path("b.txt"), "x")},
                             QDateTime::currentDateTimeUtc()};
    ModelRecorder recorder(model);
    // a.png loads; missing.png and the text file do not, giving {1, 2}.
    EXPECT_EQ(test::restoreAndWait(model, some), (std::pair<qint64, qint64>{1, 2}));
    // Restoring announces candidates, selectedIDs and focusedID twice, in this order.
    EXPECT_EQ(recorder.fields, (QList<Field>{Field::candidates, Field::selectedIDs, Field::focusedID,
                                             Field::candidates, Field::selectedIDs, Field::focusedID}));

    // A recorded path that has become a folder is expanded like any folder.
    writePng(path("dir.png/one.png"));
    writePng(path("dir.png/two.png"));
    const SessionRecord folder{QUuid::createUuid(), {path("dir.png")}, QDateTime::currentDateTimeUtc()};
    EXPECT_EQ(test::restoreAndWait(model, folder), (std::pair<qint64, qint64>{2, -1}));
    EXPECT_TRUE(loadSessions().isEmpty()); // restoring records nothing
}

TEST_F(NooklyModelLoadingTest, RecordSessionStoresEachSourcePathOnceSorted)
{
    NooklyModel model;
    // With no candidates, recording stores no session.
    model.recordSession();
    EXPECT_TRUE(loadSessions().isEmpty());

    const QString star = writePng(path("star.png"));
    writePng(path("Zeta/z.png"));
    test::addAndWait(model, {fileUrl(star), fileUrl(path("Zeta")), fileUrl(star)});
    // A derived candidate shares its source's sourceID, so it adds no path to the session.
    model.addDerived(model.candidates().first().sourceID, Derivation::vectorized, Image(), {}, {});
    model.recordSession();

    const QList<SessionRecord> sessions = loadSessions();
    ASSERT_EQ(sessions.size(), 1);
    // star.png, added twice, is stored once, and the list is sorted with the Zeta path first.
    EXPECT_EQ(sessions.first().files, (QStringList{path("Zeta/z.png"), star}));
}

TEST_F(NooklyModelLoadingTest, OpenPanelsAddTheChosenFilesAndRecordASession)
{
    FakeOpenPanel panel;
    NooklyModel model(&panel);
    ModelRecorder recorder(model);

    // Cancelled: nothing happens.
    model.chooseFiles();
    model.chooseFolder();
    EXPECT_TRUE(recorder.fields.isEmpty());
    EXPECT_TRUE(loadSessions().isEmpty());
    ASSERT_EQ(panel.requests.size(), 2);
    const OpenPanelRequest &files = panel.requests.at(0);
    EXPECT_EQ(files.title, text("选择图标文件"));
    EXPECT_TRUE(files.allowsMultipleSelection && files.canChooseFiles);
    EXPECT_FALSE(files.canChooseDirectories || files.canCreateDirectories);
    // One filter offering the twelve extensions in both cases; WebP and ICO only where an image
    // plugin reads them.
    ASSERT_EQ(files.nameFilters.size(), 1);
    const QString filter = files.nameFilters.first();
    EXPECT_TRUE(filter.startsWith(text("图标文件") + QStringLiteral(" ("))) << filter.toStdString();
    EXPECT_TRUE(filter.endsWith(u')'));
    // Takes the text between the first '(' and the closing ')' and splits it on spaces.
    const QString inside = filter.section(u'(', 1).chopped(1);
    const QStringList listed = inside.split(u' ', Qt::SkipEmptyParts);
    const QSet<QString> patterns(listed.cbegin(), listed.cend());
    QSet<QString> expected;
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    for (const char *extension :
         {"pdf", "svg", "png", "jpg", "jpeg", "tif", "tiff", "heic", "gif", "bmp", "ico", "webp"}) {
        const QString name = QString::fromLatin1(extension);
        // ico and webp are expected only where QImageReader lists them; the other ten always are.
        if ((name == QLatin1String("ico") || name == QLatin1String("webp")) && !readable.contains(extension))
            continue;
        // Each extension in lower and upper case, for example *.png and *.PNG.
        expected << QStringLiteral("*.") + name << QStringLiteral("*.") + name.toUpper();
    }
    EXPECT_EQ(patterns, expected);
    // The set compare hides repeats, so the count checks that each pattern appears once.
    EXPECT_EQ(listed.size(), expected.size()) << "no pattern twice";
    const OpenPanelRequest &folder = panel.requests.at(1);
    EXPECT_EQ(folder.title, text("选择图标文件夹"));
    EXPECT_TRUE(folder.canChooseDirectories);
    EXPECT_FALSE(folder.allowsMultipleSelection || folder.canChooseFiles || folder.canCreateDirectories);
    EXPECT_TRUE(folder.nameFilters.isEmpty());

    // Confirmed: the files in the panel's order, then one session.
    panel.answer = QList<QUrl>{fileUrl(writePng(path("b.png"))), fileUrl(writePng(path("a.png")))};
    model.chooseFiles();
    ASSERT_TRUE(test::waitForLoading(model));
    EXPECT_EQ(names(model), (QStringList{"b.png", "a.png"}));
    ASSERT_EQ(loadSessions().size(), 1);
    // Sessions hold sorted paths, not the panel's order: a.png before b.png.
    EXPECT_EQ(loadSessions().first().files, (QStringList{path("a.png"), path("b.png")}));

    // A confirmed folder with nothing new still records the library as it stands.
    QDir().mkpath(path("empty"));
    panel.answer = QList<QUrl>{fileUrl(path("empty"))};
    model.chooseFolder();
    ASSERT_TRUE(test::waitForLoading(model));
    EXPECT_EQ(model.candidates().size(), 2);
    // The second chooseFolder adds no candidate but still records a second session.
    EXPECT_EQ(loadSessions().size(), 2);
}

TEST_F(NooklyModelLoadingTest, StoredSettingsAreReadAtCreation)
{
    const PreviewSettings defaults;
    struct Case {
        const char *name;
        std::function<void()> store;
        PreviewSettings expected;
    };
    // incomplete lacks maxBarItems, so it falls back to defaults; spaced holds all four keys plus
    // an unknown x and extra spaces, and is accepted.
    const QByteArray incomplete = R"({"pointSize":30,"isTemplate":false,"showGroupBracket":false})";
    const QByteArray spaced =
        R"({ "pointSize": 30, "isTemplate": false, "maxBarItems": 3, "showGroupBracket": false, "x": 1 })";
    const Case cases[] = {
        {"nothing stored", [] {}, defaults},
        {"missing key", [&] { prefs::setData(prefs::previewSettings, incomplete); }, defaults},
        {"not JSON", [] { prefs::setData(prefs::previewSettings, "\x01garbage"); }, defaults},
        // Valid settings, but stored as text rather than data: the type alone rules it out.
        {"wrong type", [&] { prefs::setString(prefs::previewSettings, QString::fromUtf8(spaced)); },
         defaults},
        {"complete", [&] { prefs::setData(prefs::previewSettings, spaced); },
         PreviewSettings{30, false, 3, false}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts from empty preferences so one case's stored value cannot reach the
        // next.
        clearPreferences();
        test.store();
        // Read before the model exists, to compare with what the model leaves behind.
        const std::optional<QByteArray> storedData = prefs::data(prefs::previewSettings);
        const std::optional<QString> storedText = prefs::string(prefs::previewSettings);

        NooklyModel model;
        EXPECT_EQ(model.settings(), test.expected);
        if (test.expected == defaults) {
            // Left exactly as it was.
            EXPECT_EQ(prefs::data(prefs::previewSettings), storedData);
            EXPECT_EQ(prefs::string(prefs::previewSettings), storedText);
        } else {
            // A valid value is written back in its re-encoded form.
            EXPECT_EQ(prefs::data(prefs::previewSettings), test.expected.toJson());
        }
    }
}

TEST_F(NooklyModelLoadingTest, SavingSettingsStoresTheAssignedValue)
{
    NooklyModel model;
    const PreviewSettings changed{18, false, 2, true};
    model.setSettings(changed);
    EXPECT_FALSE(prefs::data(prefs::previewSettings)); // assigning alone does not save
    model.saveSettings();
    EXPECT_EQ(PreviewSettings::fromJson(prefs::data(prefs::previewSettings).value_or(QByteArray())), changed);
    // A new model reads the saved value back.
    EXPECT_EQ(NooklyModel().settings(), changed);

    // updateSettings stores the change with no separate saveSettings call, since a fresh model
    // already sees 20.
    model.updateSettings([](PreviewSettings &settings) { settings.pointSize = 20; });
    EXPECT_EQ(NooklyModel().settings().pointSize, 20);
}
