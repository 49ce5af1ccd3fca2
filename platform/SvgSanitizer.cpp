#include "platform/SvgSanitizer.h"

#include "platform/BitmapHeaders.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace nookly::svgSanitizer {

namespace {

bool isGzip(const QByteArray &bytes)
{
    return bytes.startsWith("\x1F\x8B");
}

// Unpacks gzip into `out`, or only counts what it unpacks to when `out` is null. False when
// the stream is broken or unpacks beyond maxUnpackedBytes.
bool gunzipInto(const QByteArray &bytes, QByteArray *out, qint64 *unpacked)
{
    z_stream stream{};
    // 16 + MAX_WBITS: a gzip header and trailer, not a raw zlib stream.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    qint64 total = 0;
    char chunk[64 * 1024];
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        const qsizetype produced = qsizetype(sizeof chunk - stream.avail_out);
        if (total + produced > maxUnpackedBytes) {
            status = Z_MEM_ERROR;
            break;
        }
        total += produced;
        if (out)
            out->append(chunk, produced);
        if (status == Z_OK && produced == 0 && stream.avail_in == 0)
            break; // truncated stream
    }
    inflateEnd(&stream);
    if (unpacked)
        *unpacked = total;
    return status == Z_STREAM_END;
}

std::optional<QByteArray> gunzip(const QByteArray &bytes)
{
    QByteArray out;
    if (!gunzipInto(bytes, &out, nullptr))
        return std::nullopt;
    return out;
}

// url( target ) with an optional quote; the target is checked on its own.
const QRegularExpression &urlPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(url\(\s*(['"]?)([^'")]*)\1\s*\))"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Outside references become "none", which every property taking a url() accepts. @import
// rules of a style sheet go whole.
QString withoutOutsideUrls(const QString &text)
{
    static const QRegularExpression import(QStringLiteral(R"(@import[^;]*;?)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString result = text;
    result.remove(import);
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = urlPattern().globalMatch(result);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(result).mid(last, match.capturedStart() - last);
        const std::optional<QString> kept = keptReference(match.capturedView(2));
        out += kept ? QStringLiteral("url(") + *kept + u')' : QStringLiteral("none");
        last = match.capturedEnd();
    }
    out += QStringView(result).mid(last);
    return out;
}

// The image type whose signature the bytes start with; empty for anything else.
QByteArray bitmapType(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return "png";
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "gif";
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return "webp";
    if (bytes.startsWith("BM"))
        return "bmp";
    return {};
}

// Markers by which an image reader that guesses from content (as Qt's SVG plug-in does, from
// the first bytes) would take the bytes for SVG or XML.
bool holdsMarkup(const QByteArray &bytes)
{
    const QByteArray head = bytes.left(256).toLower();
    for (const char *marker : {"<svg", "<?xml", "<!doctype", "<!--", "<!entity"}) {
        if (head.contains(marker))
            return true;
    }
    return false;
}

bool isWhitespace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

const QString xlinkNamespace = QStringLiteral("http://www.w3.org/1999/xlink");

// The pixels a bitmap's header declares, read without decoding a pixel; none when the header
// does not tell. A GIF is decoded onto its whole logical screen, whatever its frame says.
std::optional<qint64> declaredPixels(const QByteArray &bytes, const QByteArray &type)
{
    QSize size;
    if (type == "png") {
        // The first chunk, IHDR, holds the size; Qt's reader would want the chunks after it too.
        if (bytes.size() < 24 || bytes.mid(12, 4) != "IHDR")
            return std::nullopt;
        const auto side = [&bytes](int at) {
            return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(bytes.constData()) + at);
        };
        if (side(16) > quint32(std::numeric_limits<int>::max()) ||
            side(20) > quint32(std::numeric_limits<int>::max()))
            return std::nullopt;
        size = QSize(int(side(16)), int(side(20)));
    } else if (type == "gif") {
        const std::optional<bitmapHeaders::GifLayout> gif = bitmapHeaders::gifLayout(bytes);
        if (!gif)
            return std::nullopt;
        size = gif->screen;
    } else {
        QBuffer buffer;
        buffer.setData(bytes);
        if (!buffer.open(QIODevice::ReadOnly))
            return std::nullopt;
        QImageReader reader(&buffer, type);
        reader.setDecideFormatFromContent(false);
        size = reader.size();
    }
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    return qint64(size.width()) * qint64(size.height());
}

struct KeptBitmap {
    QString url;
    qint64 pixels = 0;
};

std::optional<KeptBitmap> embeddedBitmap(QStringView url)
{
    const qsizetype comma = url.indexOf(u',');
    if (comma < 0)
        return std::nullopt;
    const QStringView header = url.mid(5, comma - 5); // after "data:"
    QString payload;
    payload.reserve(url.size() - comma);
    for (const QChar c : url.mid(comma + 1)) {
        if (!isWhitespace(c))
            payload.append(c);
    }
    QByteArray bytes;
    if (header.endsWith(u";base64", Qt::CaseInsensitive)) {
        QByteArray::FromBase64Result decoded =
            QByteArray::fromBase64Encoding(payload.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        bytes = std::move(*decoded);
    } else {
        bytes = QByteArray::fromPercentEncoding(payload.toUtf8());
    }
    const QByteArray type = bitmapType(bytes);
    if (type.isEmpty() || holdsMarkup(bytes))
        return std::nullopt;
    const std::optional<qint64> pixels = declaredPixels(bytes, type);
    if (!pixels || *pixels > maxEmbeddedPixels)
        return std::nullopt;
    return KeptBitmap{QStringLiteral("data:image/") + QString::fromLatin1(type) + QStringLiteral(";base64,") +
                          QString::fromLatin1(bytes.toBase64()),
                      *pixels};
}

// keptReference, with the pixels of a kept bitmap (0 for a fragment).
std::optional<KeptBitmap> kept(QStringView target)
{
    target = target.trimmed();
    if (target.startsWith(u'#'))
        return KeptBitmap{target.toString(), 0};
    if (target.startsWith(u"data:", Qt::CaseInsensitive))
        return embeddedBitmap(target);
    return std::nullopt;
}

bool isHref(const QXmlStreamAttribute &attribute)
{
    return attribute.name() == u"href" &&
           (attribute.namespaceUri().isEmpty() || attribute.namespaceUri() == xlinkNamespace);
}

} // namespace

std::optional<qint64> unpackedSize(const QByteArray &svg)
{
    if (!isGzip(svg))
        return svg.size();
    qint64 unpacked = 0;
    if (!gunzipInto(svg, nullptr, &unpacked))
        return std::nullopt;
    return unpacked;
}

std::optional<QString> keptReference(QStringView target)
{
    std::optional<KeptBitmap> reference = kept(target);
    if (!reference)
        return std::nullopt;
    return std::move(reference->url);
}

std::optional<QByteArray> sanitized(const QByteArray &svg)
{
    std::optional<QByteArray> plain = svg;
    if (isGzip(svg))
        plain = gunzip(svg);
    if (!plain)
        return std::nullopt;

    QXmlStreamReader reader(*plain);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    int styleDepth = 0;        // inside <style>, whose text is a style sheet
    int depth = 0;             // of the element being written
    qint64 embeddedPixels = 0; // of the images kept so far
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            writer.writeStartDocument();
            break;
        case QXmlStreamReader::StartElement: {
            const QXmlStreamAttributes attributes = reader.attributes();
            // SVG 2's plain href wins over xlink:href where both stand.
            std::optional<QXmlStreamAttribute> href;
            for (const QXmlStreamAttribute &attribute : attributes) {
                if (isHref(attribute) && (!href || attribute.namespaceUri().isEmpty()))
                    href = attribute;
            }
            const std::optional<KeptBitmap> reference =
                href ? kept(href->value()) : std::optional<KeptBitmap>();
            // An image whose picture lies outside, or would take more pixels than the document
            // may decode, is left out whole: it would draw nothing, or draw for too long.
            if (reader.name() == u"image") {
                if (!reference || reference->pixels > maxEmbeddedPixels - embeddedPixels) {
                    reader.skipCurrentElement();
                    break;
                }
                embeddedPixels += reference->pixels;
            }
            // Written as plain text, prefixes and declarations as they stood, so the renderer
            // reads the same names it would have read in the source; except that the renderer
            // reads references only from "xlink:href", so every reference is written so, the
            // prefix bound to its namespace.
            writer.writeStartElement(reader.qualifiedName().toString());
            bool xlinkDeclared = false;
            for (const QXmlStreamNamespaceDeclaration &ns : reader.namespaceDeclarations()) {
                if (ns.prefix() == u"xlink") {
                    xlinkDeclared = true;
                    writer.writeAttribute(QStringLiteral("xmlns:xlink"), xlinkNamespace);
                    continue;
                }
                const QString name = ns.prefix().isEmpty()
                                         ? QStringLiteral("xmlns")
                                         : QStringLiteral("xmlns:") + ns.prefix().toString();
                writer.writeAttribute(name, ns.namespaceUri().toString());
            }
            if (depth == 0 && !xlinkDeclared)
                writer.writeAttribute(QStringLiteral("xmlns:xlink"), xlinkNamespace);
            ++depth;
            if (reference)
                writer.writeAttribute(QStringLiteral("xlink:href"), reference->url);
            for (const QXmlStreamAttribute &attribute : attributes) {
                if (isHref(attribute))
                    continue;
                const QString value = attribute.value().toString();
                writer.writeAttribute(attribute.qualifiedName().toString(),
                                      value.contains(u"url(", Qt::CaseInsensitive) ||
                                              value.contains(u"@import", Qt::CaseInsensitive)
                                          ? withoutOutsideUrls(value)
                                          : value);
            }
            if (reader.name() == u"style" || styleDepth > 0)
                ++styleDepth;
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            --depth;
            if (styleDepth > 0)
                --styleDepth;
            break;
        case QXmlStreamReader::Characters:
            if (styleDepth > 0)
                writer.writeCharacters(withoutOutsideUrls(reader.text().toString()));
            else if (reader.isCDATA())
                writer.writeCDATA(reader.text().toString());
            else
                writer.writeCharacters(reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::EntityReference: // an entity the reader could not expand
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::NoToken:
        case QXmlStreamReader::Invalid:
            break;
        }
        if (out.size() > maxUnpackedBytes)
            return std::nullopt;
    }
    if (reader.hasError())
        return std::nullopt;
    writer.writeEndDocument();
    return out;
}

} // namespace nookly::svgSanitizer
