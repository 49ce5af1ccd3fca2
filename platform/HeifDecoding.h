#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

// HEIF through libheif, which is opened at the first HEIF file rather than linked: with the
// codecs it pulls in it added some 10 ms to every start of the application, and only HEIC
// files need it. Both calls are safe from any thread.
namespace nookly::heifDecoding {

// libheif's own file-type check says it decodes these bytes (a "heic", "heix" or "avif" main
// brand); false when libheif is not installed.
bool isSupported(const QByteArray &bytes);

// The primary image's size as its header declares it; none when libheif is not installed or the
// bytes do not parse.
std::optional<QSize> primaryImageSize(const QByteArray &bytes);

// The primary image as Format_RGBA8888, its rotation and mirroring applied; null when libheif
// is not installed, the bytes do not decode or the image exceeds the allocation limit.
QImage decodePrimaryImage(const QByteArray &bytes);

} // namespace nookly::heifDecoding
