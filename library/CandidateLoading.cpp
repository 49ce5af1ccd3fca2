#include "library/CandidateLoading.h"

#include "library/NaturalOrder.h"
#include "library/PathOrder.h"
#include "platform/IconFileLimits.h"
#include "platform/RegularFile.h"
#include "platform/SecurityScope.h"
#include "platform/SvgPdf.h"
#include "platform/Text.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace nookly {

namespace {

// Vector sources are kept in memory whole; a file grown past what is read since it loaded keeps
// no bytes (the candidate stays).
constexpr qint64 maxVectorFileBytes = maxIconFileBytes;

QString baseName(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > 0 ? fileName.left(dot) : fileName;
}

bool isImagesetFolderName(const QString &name)
{
    return name.endsWith(QLatin1String(".appiconset")) || name.endsWith(QLatin1String(".imageset"));
}

} // namespace

const QSet<QString> &supportedExtensions()
{
    static const QSet<QString> extensions{
        QStringLiteral("pdf"),  QStringLiteral("svg"), QStringLiteral("png"),  QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("heic"),
        QStringLiteral("gif"),  QStringLiteral("bmp"), QStringLiteral("ico"),  QStringLiteral("webp"),
    };
    return extensions;
}

const QStringList &supportedContentTypes()
{
    static const QStringList filters = [] {
        QStringList extensions{QStringLiteral("pdf"),  QStringLiteral("png"), QStringLiteral("jpg"),
                               QStringLiteral("jpeg"), QStringLiteral("tif"), QStringLiteral("tiff"),
                               QStringLiteral("gif"),  QStringLiteral("bmp"), QStringLiteral("svg")};
        // WebP and ICO come from image plugins that a system may lack; SVG and HEIC are decoded
        // by libraries the application links.
        const QList<QByteArray> readable = QImageReader::supportedImageFormats();
        if (readable.contains("webp"))
            extensions.append(QStringLiteral("webp"));
        if (readable.contains("ico"))
            extensions.append(QStringLiteral("ico"));
        extensions.append(QStringLiteral("heic"));

        // The file dialog matches patterns case-sensitively on Linux.
        QStringList patterns;
        for (const QString &extension : std::as_const(extensions)) {
            patterns.append(QStringLiteral("*.") + extension);
            patterns.append(QStringLiteral("*.") + extension.toUpper());
        }
        return QStringList{text("图标文件") + QStringLiteral(" (") + patterns.join(u' ') + u')'};
    }();
    return filters;
}

QString lowerCaseExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > 0 ? fileName.mid(dot + 1).toLower() : QString();
}

std::optional<IconCandidate> load(const QUrl &from, const Image::Vetting &vetting)
{
    SecurityScope scope(from);
    const bool started = scope.start();
    const auto finish = [&](std::optional<IconCandidate> result) {
        if (started)
            scope.stop();
        return result;
    };

    const QString path = from.toLocalFile();
    // Only regular files are opened: a FIFO would block the read, a folder named like an
    // icon is not one.
    if (path.isEmpty() || !isRegularFile(path))
        return finish(std::nullopt);
    // An SVG's PDF is made by the decoder process, from the copy without outside references.
    std::optional<QByteArray> svgAsPdf;
    const Image image = Image::fromFile(path, &svgAsPdf, vetting);
    if (image.isNull())
        return finish(std::nullopt);

    const QString fileName = QFileInfo(path).fileName();
    const QString extension = lowerCaseExtension(fileName);
    IconCandidate candidate;
    candidate.derivation = extension == u"pdf"   ? Derivation::sourceVectorPDF
                           : extension == u"svg" ? Derivation::sourceVectorSVG
                                                 : Derivation::sourceRaster;
    if (const auto pixels = image.naturalPixelSize())
        candidate.naturalPixelSize = QSizeF(*pixels);

    if (isVector(candidate.derivation)) {
        // A vector image already holds the file's bytes; the file is read again only when its
        // content decoded as a bitmap despite its name.
        const std::optional<QByteArray> bytes = image.kind() == Image::Kind::Bitmap
                                                    ? readRegularFile(path, maxVectorFileBytes)
                                                    : std::optional<QByteArray>(image.vectorData());
        if (candidate.derivation == Derivation::sourceVectorSVG) {
            candidate.vectorSVGData = bytes;
            if (image.kind() == Image::Kind::Svg)
                candidate.vectorPDFData = svgAsPdf;
            else if (bytes)
                candidate.vectorPDFData = pdfDataFromSVG(*bytes); // vetted PDF or bitmap content
        } else {
            candidate.vectorPDFData = bytes;
        }
    }

    candidate.sourceID = QUuid::createUuid();
    candidate.url = from;
    candidate.displayName = baseName(fileName);
    candidate.id = QUuid::createUuid();
    candidate.image = image;
    return finish(std::move(candidate));
}

std::optional<QList<QUrl>> scanFolder(const QUrl &folder, const std::atomic<bool> *cancelled)
{
    const QFileInfo info(folder.toLocalFile());
    if (folder.toLocalFile().isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        return std::nullopt;

    // Folder by folder, so that an image set below the chosen folder is not entered; the chosen
    // folder is searched whatever its own name or the path above it.
    QStringList folders{info.absoluteFilePath()};
    QStringList paths;
    while (!folders.isEmpty() && !(cancelled && *cancelled)) {
        // Without QDir::Hidden the iterator neither lists hidden files nor hidden folders.
        QDirIterator it(folders.takeLast(), QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo entry = it.fileInfo();
            // A linked folder is not entered, so a link cannot lead the search round in a loop.
            if (entry.isDir() && !entry.isSymLink() && !isImagesetFolderName(it.fileName()))
                folders.append(path);
            if (!supportedExtensions().contains(lowerCaseExtension(it.fileName())))
                continue;
            // A name that is not valid UTF-8 reaches Qt with replacement characters and cannot be
            // opened by the path it was given; such files are left out.
            if (it.fileName().contains(QChar::ReplacementCharacter) && !QFileInfo::exists(path))
                continue;
            paths.append(path);
        }
    }
    sortPathsByCodePoints(paths);

    QList<QUrl> urls;
    urls.reserve(paths.size());
    for (const QString &path : std::as_const(paths))
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

QList<QUrl> demoURLs(const QString &bundleDir)
{
    QString dir = bundleDir;
    if (dir.isEmpty()) {
        // The build tree keeps them beside the executable; `cmake --install` puts them under share.
        const QString appDir = QCoreApplication::applicationDirPath();
        dir = appDir + QStringLiteral("/demo");
        if (!QFileInfo(dir).isDir())
            dir = appDir + QStringLiteral("/../share/nookly/demo");
    }
    QList<QFileInfo> demos;
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!supportedExtensions().contains(lowerCaseExtension(entry.fileName())))
            continue;
        if (baseName(entry.fileName()).toLower().startsWith(QLatin1String("demo")))
            demos.append(entry);
    }

    // The file viewer's order: digits compare as numbers, letters without regard to case.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(demos.begin(), demos.end(), [&](const QFileInfo &a, const QFileInfo &b) {
        return naturalCompare(a.fileName(), b.fileName(), collator) < 0;
    });

    QList<QUrl> urls;
    for (const QFileInfo &demo : std::as_const(demos))
        urls.append(QUrl::fromLocalFile(demo.absoluteFilePath()));
    return urls;
}

} // namespace nookly
