// The application's self-test as an automated check drives it: the built executable with
// "TESSELKO_SMOKE" set (empty), no display and no tray host. Its five lines, its exit status and
// every file it wrote are read back.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPdfDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// The fixed folder the self-test writes into. Both tests read from it, and the second test first
// replaces it with a link.
const QString workingFolder = QStringLiteral("/tmp/tq_smoke");

QString at(const QString &relative)
{
    return workingFolder + QLatin1Char('/') + relative;
}

// Runs the application's self-test and answers its SMOKE lines; fails the test on a bad exit.
// What it wrote to standard error goes to `errors` when given.
QStringList runSelfTest(QString *errors = nullptr)
{
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TESSELKO_SMOKE"), QString()); // present, empty
    // The offscreen plugin lets Qt start with no display, and removing DISPLAY and WAYLAND_DISPLAY
    // keeps it away from a real one.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    app.setProcessEnvironment(environment);
    // Standard error is kept apart, so it never mixes into the SMOKE lines.
    app.setProcessChannelMode(QProcess::SeparateChannels);
    // NOOKLY_APP_PATH is a macro holding the executable's path.
    app.start(QStringLiteral(NOOKLY_APP_PATH), {});
    // Waits up to ninety seconds. These are expectations rather than assertions, so the output is
    // still read and returned after a failure.
    EXPECT_TRUE(app.waitForFinished(90000)) << "the self-test did not end";
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    if (errors)
        *errors = QString::fromUtf8(app.readAllStandardError());
    QStringList lines;
    // Only lines starting with SMOKE are kept, and all other output is ignored.
    for (const QString &line : QString::fromUtf8(app.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("SMOKE")))
            lines.append(line);
    return lines;
}

// The quoted names of a result line's file list.
QStringList listed(const QString &line)
{
    QStringList names;
    // Finds each double-quoted run, and captured(1) is its text without the quotes. For ["a.png",
    // "Contents.json"] it yields a.png and Contents.json.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("\"([^\"]*)\"")).globalMatch(line);
    while (it.hasNext())
        names.append(it.next().captured(1));
    return names;
}

// Every image named in an image set's Contents.json is a file beside it.
void checkContents(const QString &imageset)
{
    QFile file(imageset + QStringLiteral("/Contents.json"));
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << imageset.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    ASSERT_TRUE(root.value(QStringLiteral("images")).isArray()) << imageset.toStdString();
    EXPECT_EQ(root.value(QStringLiteral("info")).toObject().value(QStringLiteral("author")).toString(),
              QStringLiteral("xcode"));
    EXPECT_EQ(root.value(QStringLiteral("properties"))
                  .toObject()
                  .value(QStringLiteral("template-rendering-intent")),
              QStringLiteral("template"));
    // Every listed filename must be a file beside Contents.json. An image without a filename gives
    // an empty name, which points at the folder itself and fails isFile.
    for (const QJsonValue &image : root.value(QStringLiteral("images")).toArray()) {
        const QString name = image.toObject().value(QStringLiteral("filename")).toString();
        EXPECT_TRUE(QFileInfo(imageset + QLatin1Char('/') + name).isFile()) << name.toStdString();
    }
}

TEST(SelfTestRunTest, FiveLinesAndTheFilesTheyName)
{
    QString errors;
    const QStringList lines = runSelfTest(&errors);
    // Fatal, because the indexing below needs all five lines.
    ASSERT_EQ(lines.size(), 5) << lines.join(u'\n').toStdString();
    // Without a window system nothing asks the platform for what it cannot do (raise a window).
    EXPECT_FALSE(errors.contains(QStringLiteral("does not support"))) << errors.toStdString();
    // The first set's file list can vary, so only its form is checked: any number of quoted names,
    // with Contents.json last.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^SMOKE SmokeFirst OK: \\[(\"[^\"]+\", )*\"Contents.json\"\\]$"))
            .match(lines[0])
            .hasMatch())
        << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("SMOKE SmokePng OK: [\"SmokePng@1x.png\", \"SmokePng@2x.png\", "
                                       "\"SmokePng@3x.png\", \"Contents.json\"]"));
    EXPECT_EQ(lines[2], QStringLiteral("SMOKE SmokeVec OK: [\"SmokeVec.pdf\", \"Contents.json\"]"));
    EXPECT_EQ(lines[3], QStringLiteral("SMOKE SmokeVecSVG OK: [\"SmokeVecSVG.svg\", \"Contents.json\"]"));
    // The number in parentheses is captured to compare with the folders listed on the line.
    const QRegularExpressionMatch batch =
        QRegularExpression(QStringLiteral("^SMOKE BATCH\\((\\d+)\\) OK: \\[.*\\]$")).match(lines[4]);
    ASSERT_TRUE(batch.hasMatch()) << lines[4].toStdString();

    for (const QString &name : listed(lines[0]))
        EXPECT_TRUE(QFileInfo(at(QStringLiteral("SmokeFirst.imageset/") + name)).isFile())
            << name.toStdString();
    for (const char *set : {"SmokeFirst", "SmokePng", "SmokeVec", "SmokeVecSVG"})
        checkContents(at(QString::fromLatin1(set) + QStringLiteral(".imageset")));

    // The source image is 256 by 256. The scaled set is 16, 32 and 48 pixels square at 1x, 2x and
    // 3x.
    EXPECT_EQ(QImage(at(QStringLiteral("src.png"))).size(), QSize(256, 256));
    for (const auto &[scale, side] : {std::pair{1, 16}, std::pair{2, 32}, std::pair{3, 48}})
        EXPECT_EQ(QImage(at(QStringLiteral("SmokePng.imageset/SmokePng@%1x.png").arg(scale))).size(),
                  QSize(side, side));

    // The traced candidate: a one-page PDF of 256 points, the engine's SVG of 256 pixels.
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(at(QStringLiteral("SmokeVec.imageset/SmokeVec.pdf"))), QPdfDocument::Error::None);
    EXPECT_EQ(pdf.pageCount(), 1);
    EXPECT_EQ(pdf.pagePointSize(0), QSizeF(256, 256));

    QFile svgFile(at(QStringLiteral("SmokeVecSVG.imageset/SmokeVecSVG.svg")));
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    QXmlStreamReader svg(&svgFile);
    int paths = 0;
    QString width, height;
    // Counts path elements at any depth, and reads the width and height from the svg element.
    while (!svg.atEnd()) {
        if (svg.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (svg.name() == u"svg") {
            width = svg.attributes().value(QStringLiteral("width")).toString();
            height = svg.attributes().value(QStringLiteral("height")).toString();
        } else if (svg.name() == u"path") {
            ++paths;
        }
    }
    EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    // The attributes are compared as strings, so any other spelling of 256 fails.
    EXPECT_EQ(width, QStringLiteral("256"));
    EXPECT_EQ(height, QStringLiteral("256"));
    EXPECT_GT(paths, 0);

    // One image-set folder per vector candidate: the vector demo icons and the traced one.
    const QStringList folders = listed(lines[4]);
    // The count in the header must equal the number of folders listed.
    EXPECT_EQ(folders.size(), batch.captured(1).toInt());
    EXPECT_GE(folders.size(), 1);
    // The batch folder must hold exactly the listed folders: its name-sorted directory list is
    // compared with a sorted copy of the list.
    EXPECT_EQ(QDir(at(QStringLiteral("batch"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              [&] {
                  QStringList sorted = folders;
                  sorted.sort();
                  return sorted;
              }());
    for (const QString &folder : folders) {
        EXPECT_TRUE(folder.endsWith(QStringLiteral(".imageset"))) << folder.toStdString();
        checkContents(at(QStringLiteral("batch/") + folder));
    }
}

TEST(SelfTestRunTest, AWorkingFolderThatIsALinkIsRemovedAsALinkNeverFollowed)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    QFile precious(elsewhere.filePath(QStringLiteral("precious.txt")));
    ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
    precious.write("keep me");
    precious.close();

    // Whatever is at the working folder is removed first, so the link can be created. isSymLink is
    // tested first, so a link is removed as a link rather than treated as the folder it points to.
    QFileInfo existing(workingFolder);
    if (existing.isSymLink() || existing.isFile())
        QFile::remove(workingFolder);
    else if (existing.isDir())
        QDir(workingFolder).removeRecursively();
    // The working folder becomes a link to a temporary folder that holds one file.
    ASSERT_TRUE(QFile::link(elsewhere.path(), workingFolder));

    const QStringList lines = runSelfTest();
    EXPECT_EQ(lines.size(), 5) << lines.join(u'\n').toStdString();
    // The file behind the link survives, and nothing else was written beside it.
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("precious.txt"))));
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("precious.txt")});
    // After the run the path is a real folder, not a link.
    EXPECT_FALSE(QFileInfo(workingFolder).isSymLink());
    EXPECT_TRUE(QFileInfo(workingFolder).isDir());
}

} // namespace
