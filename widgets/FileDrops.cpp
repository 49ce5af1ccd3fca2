/*
 * Picks the local files out of a drag's URLs and accepts a drop only as a copy.
 */
#include "widgets/FileDrops.h"

#include <QDropEvent>
#include <QMimeData>

namespace nookly {

QList<QUrl> localFileURLs(const QMimeData *mime)
{
    QList<QUrl> files;
    // A null or URL-less payload gives an empty list.
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile())
            files.append(url);
    }
    return files;
}

bool acceptFilesAsCopy(QDropEvent *event)
{
    // The event is left untouched when refused, so the caller can ignore it.
    if (!(event->possibleActions() & Qt::CopyAction) || localFileURLs(event->mimeData()).isEmpty())
        return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

} // namespace nookly
