#pragma once

#include <QByteArray>

#include <optional>

// SVG files come from anywhere, and an SVG renderer follows what the file names: an <image> may
// point at a local file, a FIFO that blocks the reader for ever, or a network address. What is
// drawn is therefore a copy that names nothing outside itself.
namespace nookly::svgsanitizer {

// The most bytes a compressed SVG may unpack to. Icons are kilobytes; an SVG with embedded
// bitmaps a few megabytes. Anything beyond is refused rather than unpacked (a 1 MB gzip
// bomb unpacks to a gigabyte).
inline constexpr qsizetype maxUnpackedBytes = qsizetype(64) << 20;

// The SVG as plain text (gzip unpacked) without references to anything outside the document:
// "href" attributes keep only "#fragment" and "data:" targets, url(...) in attributes and
// style sheets keeps the same two, processing instructions (style sheets) and the document
// type declaration (whose internal entities the reader has already expanded in the text) are
// dropped. None when the bytes are not well-formed XML or unpack beyond maxUnpackedBytes.
std::optional<QByteArray> sanitized(const QByteArray &svg);

// Whether `target` (an href value or the inside of url(...)) stays within the document.
bool isInternalReference(QStringView target);

} // namespace nookly::svgsanitizer
