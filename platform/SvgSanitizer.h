#pragma once

#include <QByteArray>

#include <optional>

// SVG files come from anywhere, and an SVG renderer follows what the file names: an <image> may
// point at a local file, a FIFO that blocks the reader for ever, or a network address. What is
// drawn is therefore a copy that names nothing outside itself.
namespace nookly::svgSanitizer {

// The most bytes a compressed SVG may unpack to. Icons are kilobytes; an SVG with embedded
// bitmaps (maxEmbeddedPixels at most) a few megabytes. Anything beyond is refused rather than
// unpacked (a 1 MB gzip bomb unpacks to a gigabyte): parsing takes the decoder some seven times
// the text in memory, so 16 MB of text is about as much as one decode may take.
inline constexpr qsizetype maxUnpackedBytes = qsizetype(16) << 20;

// The most pixels the bitmaps embedded in one SVG may declare, all together. The renderer decodes
// them whole whenever it parses the document, once per size drawn, on whichever thread draws
// (the window's too) and beside the decode allowance: no more than a small decode may take
// without waiting (DecodeAllowance::smallBytes, 4 bytes a pixel), about 1448 × 1448.
inline constexpr qint64 maxEmbeddedPixels = qint64(2) << 20;

// The SVG as plain text (gzip unpacked) without references to anything outside the document:
// "href" attributes keep only "#fragment" targets and bitmaps embedded as "data:" URLs
// (keptReference), url(...) in attributes and style sheets keeps the same, processing
// instructions (style sheets) and the document type declaration (whose internal entities the
// reader has already expanded in the text) are dropped; an <image> left without its picture, or
// whose bitmap's header declares more pixels than maxEmbeddedPixels leaves to it, is dropped
// whole. References, "href" (SVG 2) or "xlink:href", are written as "xlink:href" with the xlink
// namespace declared on the root, the one form the renderer draws; "href" wins where both stand. None when
// the bytes are not well-formed XML or unpack beyond maxUnpackedBytes.
std::optional<QByteArray> sanitized(const QByteArray &svg);

// The bytes of text an SVG holds: its size, or what its gzip stream unpacks to, counted without
// keeping it. None when the stream is broken or unpacks beyond maxUnpackedBytes.
std::optional<qint64> unpackedSize(const QByteArray &svg);

// What becomes of `target` (an href value or the inside of url(...)), leading and trailing
// spaces ignored: a "#fragment" stays as it is; a "data:" URL stays only when its bytes (base64
// or percent-encoded) are a PNG, JPEG, GIF, WebP or BMP by their own signature, whatever type
// the URL names, hold nothing an SVG or XML reader would take for its own and declare in their
// header at most maxEmbeddedPixels (judged before a pixel is decoded). Such a URL is
// written anew in base64 with the type found, so the renderer decodes exactly the bytes checked;
// an SVG inside an SVG is never drawn, at any depth. None for everything else.
std::optional<QString> keptReference(QStringView target);

} // namespace nookly::svgSanitizer
