#include "export/IconExporter.h"

#include "export/StagingFolder.h"

#include "platform/AspectFit.h"
#include "platform/Error.h"
#include "platform/JsonText.h"
#include "platform/SafeWrite.h"
#include "platform/SecurityScope.h"
#include "platform/Text.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMap>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <optional>
#include <system_error>

namespace nookly::IconExporter {

namespace {

// One entry of the "images" array: "filename", "idiom" and, for bitmaps, "scale".
using ImageEntry = QMap<QString, QString>;

// The scales written for a bitmap candidate, in file order.
constexpr int kScales[] = {1, 2, 3};
// Far above any offered base size (48 pt at 3x is 144 px), low enough that a square of this
// side is a modest allocation.
constexpr double kLargestPixelSide = 8192;
// 72 dpi: one point per pixel, the density asset catalogs assume for a PNG's point size.
constexpr int kDotsPerMeterAt72Dpi = 2835;

// Without a trailing "/": lstat on "link/" follows the link, and a link must be replaced, never
// what it points to.
QString localPath(const QUrl &url)
{
    const QString path = url.toLocalFile();
    return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

// The pixel side at `scale`: halves round away from zero. None when it is not a drawable
// square.
std::optional<int> pixelSide(double baseSize, int scale)
{
    const double side = std::round(baseSize * scale);
    if (!std::isfinite(side) || side < 1 || side > kLargestPixelSide)
        return std::nullopt;
    return static_cast<int>(side);
}

void checkName(const QString &name)
{
    // The name becomes part of file names inside the image set; a separator would write
    // outside it.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(u'\0')))
        throw Error(format(text("导出名称“%@”不能为空，也不能包含“/”。"), {name}));
}

QString reasonOf(const std::error_code &error)
{
    return QString::fromStdString(error.message());
}

// Creates the folder and any missing parents; the system's reason travels with the error.
void makeFolder(const QString &path)
{
    if (const QString reason = createFolders(path); !reason.isEmpty())
        throw Error(format(text("%2$@：无法创建文件夹“%1$@”"), {path, reason}));
}

// Replaces nothing but the path itself: a symbolic link as a link, a plain file, and a real
// folder only when it is an image set.
void checkReplaceable(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink() && !path.endsWith(QLatin1String(".imageset")))
        throw Error(format(text("“%@”不是图像集文件夹，未被替换。"), {path}));
}

class ScopedAccess {
  public:
    explicit ScopedAccess(const QUrl &url) : scope_(url), started_(scope_.start()) {}
    ~ScopedAccess()
    {
        if (started_)
            scope_.stop();
    }
    ScopedAccess(const ScopedAccess &) = delete;
    ScopedAccess &operator=(const ScopedAccess &) = delete;

  private:
    SecurityScope scope_;
    bool started_;
};

// The icon aspect-fitted and centred on a transparent p x p square. The fitted rectangle is
// snapped to whole pixels so the image is resampled once, by the image's own downscaler,
// which averages areas instead of sampling (no aliasing from large sources).
// None when the picture cannot be drawn at that size: a bitmap whose file changed or went since
// it was loaded (once its picture left the memory budget), or a size beyond the allocation
// limit. Writing a transparent square then would report an empty icon as exported.
std::optional<QImage> fittedSquare(const Image &image, int side)
{
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    const QRectF target = aspectFit(image.size(), QRectF(0, 0, side, side));
    if (!target.isEmpty()) {
        const int left = qRound(target.left());
        const int top = qRound(target.top());
        const QSize pixels(std::max(1, qRound(target.right()) - left),
                           std::max(1, qRound(target.bottom()) - top));
        const QImage fitted = image.render(pixels);
        if (fitted.isNull())
            return std::nullopt;
        QPainter painter(&square);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(QPoint(left, top), fitted);
    }
    // PNG stores straight alpha; 8 bits per sample, four samples.
    QImage rgba = square.convertToFormat(QImage::Format_ARGB32);
    rgba.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
    rgba.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
    return rgba;
}

// Empty when the encoder fails: that scale is then left out, which is no error.
QByteArray encodePNG(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {};
    return bytes;
}

// General categories L (letters), M (marks) and N (numbers). A combining mark is kept on its
// own, even when the character it belongs to is dropped.
bool isAlphanumeric(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

// One "key" : value line per member, keys sorted, laid out as asset catalogs are written:
// two-space indent and a space on either side of the colon.
QString jsonObject(const QList<std::pair<QString, QString>> &sortedMembers, int depth)
{
    if (sortedMembers.isEmpty())
        return QStringLiteral("{}");
    const QString inner(2 * (depth + 1), QLatin1Char(' '));
    QStringList lines;
    for (const auto &[key, value] : sortedMembers)
        lines << inner + jsonText::quoted(key) + QLatin1String(" : ") + value;
    return QLatin1String("{\n") + lines.join(QLatin1String(",\n")) + QLatin1Char('\n') +
           QString(2 * depth, QLatin1Char(' ')) + QLatin1Char('}');
}

QByteArray contentsJSON(const QList<ImageEntry> &images, bool preservesVector, bool templateIntent)
{
    QStringList entries;
    for (const ImageEntry &image : images) {
        QList<std::pair<QString, QString>> members; // QMap iterates its keys sorted
        for (auto it = image.cbegin(); it != image.cend(); ++it)
            members.append({it.key(), jsonText::quoted(it.value())});
        entries << QStringLiteral("    ") + jsonObject(members, 2);
    }
    const QString imagesArray =
        entries.isEmpty()
            ? QStringLiteral("[]")
            : QLatin1String("[\n") + entries.join(QLatin1String(",\n")) + QLatin1String("\n  ]");

    QList<std::pair<QString, QString>> properties;
    if (preservesVector)
        properties.append({QStringLiteral("preserves-vector-representation"), QStringLiteral("true")});
    if (templateIntent)
        properties.append(
            {QStringLiteral("template-rendering-intent"), jsonText::quoted(QStringLiteral("template"))});

    const QString info = jsonObject({{QStringLiteral("author"), jsonText::quoted(QStringLiteral("xcode"))},
                                     {QStringLiteral("version"), QStringLiteral("1")}},
                                    1);
    const QString top = jsonObject({{QStringLiteral("images"), imagesArray},
                                    {QStringLiteral("info"), info},
                                    {QStringLiteral("properties"), jsonObject(properties, 1)}},
                                   0);
    return (top + QLatin1Char('\n')).toUtf8();
}

// The PDF to write: the stored bytes, else the source file when it is a PDF. Anything else
// fails rather than putting bytes of another kind under a ".pdf" name.
QByteArray pdfBytes(const IconCandidate &candidate)
{
    if (candidate.vectorPDFData && !candidate.vectorPDFData->isEmpty())
        return *candidate.vectorPDFData;
    const QString path = candidate.url.toLocalFile();
    const QFileInfo info(path);
    // A FIFO or a folder would block or fail obscurely; neither can be the source PDF.
    if (!path.isEmpty() && (!info.exists() || info.isFile())) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw Error(format(text("%2$@：无法读取源文件“%1$@”"), {path, file.errorString()}));
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw Error(format(text("%2$@：无法读取源文件“%1$@”"), {path, file.errorString()}));
        // Readers accept the header anywhere in the first kilobyte.
        if (bytes.left(1024).contains("%PDF-"))
            return bytes;
    }
    throw Error(
        format(text("“%1$@”没有可导出的 %2$@ 数据。"), {candidate.displayName, QStringLiteral("PDF")}));
}

void writeContentsJSON(StagingFolder &folder, const QList<ImageEntry> &images, bool preservesVector,
                       bool templateIntent)
{
    folder.write(QStringLiteral("Contents.json"), contentsJSON(images, preservesVector, templateIntent));
}

// The file names written, in order, "Contents.json" last.
QStringList writeVector(const QByteArray &bytes, StagingFolder &folder, const QString &fileName,
                        bool templateIntent)
{
    folder.write(fileName, bytes);
    writeContentsJSON(folder,
                      {ImageEntry{{QStringLiteral("filename"), fileName},
                                  {QStringLiteral("idiom"), QStringLiteral("universal")}}},
                      true, templateIntent);
    return {fileName, QStringLiteral("Contents.json")};
}

QStringList writeSVG(const QByteArray &svg, StagingFolder &folder, const QString &name, bool templateIntent)
{
    return writeVector(svg, folder, name + QLatin1String(".svg"), templateIntent);
}

QStringList writePDF(const QByteArray &pdf, StagingFolder &folder, const QString &name, bool templateIntent)
{
    return writeVector(pdf, folder, name + QLatin1String(".pdf"), templateIntent);
}

// `picture` is the candidate's image holding its one picture (Image::held), which every scale
// is drawn from.
QStringList writeBitmaps(const IconCandidate &candidate, const Image &picture, StagingFolder &folder,
                         const QString &name, bool templateIntent, double baseSize)
{
    checkName(name);
    QStringList written;
    QList<ImageEntry> entries;
    for (const int scale : kScales) {
        const std::optional<int> side = pixelSide(baseSize, scale);
        if (!side)
            throw Error(format(text("无效的基准尺寸：%@ pt"), {QString::number(baseSize)}));
        const std::optional<QImage> square = fittedSquare(picture, *side);
        if (!square)
            throw Error(format(text("“%1$@”没有可导出的 %2$@ 数据。"),
                               {candidate.displayName, QStringLiteral("PNG")}));
        const QByteArray png = encodePNG(*square);
        if (png.isEmpty())
            continue;
        const QString digit = QString::number(scale);
        const QString fileName = name + QLatin1Char('@') + digit + QLatin1String("x.png");
        folder.write(fileName, png);
        written.append(fileName);
        entries.append({{QStringLiteral("filename"), fileName},
                        {QStringLiteral("idiom"), QStringLiteral("universal")},
                        {QStringLiteral("scale"), digit + QLatin1Char('x')}});
    }
    writeContentsJSON(folder, entries, false, templateIntent);
    written.append(QStringLiteral("Contents.json"));
    return written;
}

} // namespace

QList<QUrl> exportImageset(const IconCandidate &candidate, const QUrl &folder, const QString &name,
                           const ExportOptions &options)
{
    const QList<QUrl> written = exportImagesetOfBatch(candidate, folder, name, options);
    // The image set's own entry, which exportImagesetOfBatch leaves to the batch.
    const QString parent = QFileInfo(localPath(folder)).path();
    if (const QString reason = syncFolderEntries(parent); !reason.isEmpty())
        throw Error(format(text("%2$@：无法写入文件“%1$@”"), {localPath(folder), reason}));
    return written;
}

QList<QUrl> exportImagesetOfBatch(const IconCandidate &candidate, const QUrl &folder, const QString &name,
                                  const ExportOptions &options)
{
    checkName(name);
    const QString path = localPath(folder);
    if (path.isEmpty())
        throw Error(format(text("%2$@：无法创建文件夹“%1$@”"),
                           {folder.toString(), reasonOf(std::make_error_code(std::errc::invalid_argument))}));
    const bool vector = isVector(candidate.derivation);
    // Every scale is checked before anything is written, so a size that cannot be written costs
    // nothing.
    const auto writable = [&](int scale) { return pixelSide(options.baseSize, scale).has_value(); };
    if (!vector && !std::all_of(std::begin(kScales), std::end(kScales), writable))
        throw Error(format(text("无效的基准尺寸：%@ pt"), {QString::number(options.baseSize)}));

    // The longest file name written ("Contents.json" aside) must fit the file system's limit.
    const QString longestName = name + QLatin1String(vector ? ".pdf" : "@1x.png");
    if (QFile::encodeName(longestName).size() > NAME_MAX)
        throw Error(format(text("%2$@：无法写入文件“%1$@”"),
                           {path + QLatin1Char('/') + longestName, systemReason(ENAMETOOLONG)}));

    const ScopedAccess access(folder);
    // The vector file is read before anything is written: an SVG whose PDF could not be made,
    // or a source that is gone, fails with the old set untouched.
    const bool writesSvg = vector && options.vectorFormat == ExportOptions::VectorFormat::svg &&
                           candidate.vectorSVGData && !candidate.vectorSVGData->isEmpty();
    const QByteArray vectorBytes = !vector     ? QByteArray()
                                   : writesSvg ? *candidate.vectorSVGData
                                               : pdfBytes(candidate);

    // One picture for every scale, taken before anything is written: a bitmap whose picture left
    // the memory budget is read from its file once, here, so an edit of the file during the
    // export cannot give scales of two different pictures. One whose file changed since it was
    // loaded (its picture can no longer be had) fails with the old set untouched.
    const Image picture = vector ? Image() : candidate.image.held();
    if (!vector && !candidate.image.isNull() && picture.isNull())
        throw Error(
            format(text("“%@”的文件在载入后已被更改或移走；请重新添加后再导出。"), {candidate.displayName}));

    checkReplaceable(path);
    makeFolder(QFileInfo(path).path());
    StagingFolder staging(path);
    QStringList fileNames;
    try {
        fileNames = !vector     ? writeBitmaps(candidate, picture, staging, name, options.templateIntent,
                                               options.baseSize)
                    : writesSvg ? writeSVG(vectorBytes, staging, name, options.templateIntent)
                                : writePDF(vectorBytes, staging, name, options.templateIntent);
        staging.moveIntoPlace();
    } catch (const Error &error) {
        staging.abandon(error);
    }

    QList<QUrl> written;
    for (const QString &fileName : fileNames)
        written.append(QUrl::fromLocalFile(path + QLatin1Char('/') + fileName));
    return written;
}

QString sanitizedName(const QString &text)
{
    QString result;
    // By code point: a letter outside the Basic Multilingual Plane is one character, not two
    // halves of a surrogate pair.
    for (const char32_t c : text.toUcs4()) {
        if (isAlphanumeric(c) || c == U'-' || c == U'_')
            result += QString::fromUcs4(&c, 1);
    }
    return result.isEmpty() ? QStringLiteral("Icon") : result;
}

bool existsAt(const QString &path)
{
    const QFileInfo info(QDir::cleanPath(path));
    return info.exists() || info.isSymLink();
}

} // namespace nookly::IconExporter
