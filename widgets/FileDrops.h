#pragma once

#include <QList>
#include <QUrl>

class QDropEvent;
class QMimeData;

namespace nookly {

// The file URLs a drag carries, in its order; other URLs (web links) are not files.
QList<QUrl> localFileURLs(const QMimeData *mime);

// Accepts a drag that carries at least one file, always as a copy: the application reads what
// is dropped and never takes it, and a move would let the source (a file manager) delete it.
// Answers whether the drag was accepted.
bool acceptFilesAsCopy(QDropEvent *event);

} // namespace nookly
