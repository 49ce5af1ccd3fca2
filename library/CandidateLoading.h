#pragma once

#include "library/IconCandidate.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <optional>

namespace nookly {

// The lower-case extensions accepted when adding files or scanning folders.
const QSet<QString> &supportedExtensions();
// Name filters for the add-files open panel, in the order the panel offers them.
const QStringList &supportedContentTypes();
// The file name's extension, lower-cased: the text after its last full stop, empty when there
// is none or when the only full stop starts the name (".png" is a hidden file, not a PNG).
QString lowerCaseExtension(const QString &fileName);

// One file as a candidate; none when it does not decode as an image. Safe to call from any
// thread; a vector file may take the decoder's time limit. `vetting` is what the files of one
// load share (Image::Vetting).
std::optional<IconCandidate> load(const QUrl &from, const Image::Vetting &vetting = {});
// The icon files below a folder, sorted by path; none when the folder cannot be listed. Hidden
// files and folders, linked folders and the folders below the given one whose own name ends in
// ".imageset" or ".appiconset" (exported image sets) are left out. `cancelled`, when given and
// set, ends the search early (the result is then incomplete).
std::optional<QList<QUrl>> scanFolder(const QUrl &folder, const std::atomic<bool> *cancelled = nullptr);
// The demo icons beside the executable (the "demo" folder of the application directory, or of
// "../share/nookly" for an installed application), in the file viewer's natural order;
// `bundleDir` defaults to that folder.
QList<QUrl> demoURLs(const QString &bundleDir = {});

} // namespace nookly
