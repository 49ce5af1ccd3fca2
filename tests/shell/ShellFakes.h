#pragma once

// Stand-ins for the platform services of the application shell, each recording what it was
// asked, and small candidate values for a library.

#include "library/IconCandidate.h"
#include "platform/Alerts.h"
#include "platform/FileReveal.h"
#include "platform/LinkOpener.h"
#include "platform/OpenPanel.h"
#include "platform/SavePanel.h"
#include "platform/ui/TrayHost.h"

#include <QImage>
#include <QList>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace nookly::test {

// A panel or alert that answers every request with `answer`.
template <typename Service, typename Request, typename Answer> class Scripted : public Service {
  public:
    std::optional<Answer> run(const Request &request) override
    {
        requests.append(request);
        return answer;
    }

    std::optional<Answer> answer;
    QList<Request> requests;
};

using ScriptedAlerts = Scripted<Alerts, AlertRequest, qsizetype>;
using ScriptedOpenPanel = Scripted<OpenPanel, OpenPanelRequest, QList<QUrl>>;
using ScriptedSavePanel = Scripted<SavePanel, SavePanelRequest, QUrl>;

class RecordingReveal : public FileReveal {
  public:
    void reveal(const QList<QUrl> &items) override { revealed.append(items); }
    QList<QList<QUrl>> revealed;
};

class RecordingLinkOpener : public LinkOpener {
  public:
    void open(const QUrl &link) override { opened.append(link); }
    QList<QUrl> opened;
};

class RecordingTrayHost : public TrayHost {
  public:
    void showRow(const TrayRow &, const QString &, MenuFactory, std::function<void()>) override
    {
        ++rowsShown;
        shown = true;
    }
    void setToolTip(const QString &) override {}
    void hideAll() override
    {
        ++hides;
        shown = false;
    }

    int rowsShown = 0;
    int hides = 0;
    bool shown = false;
};

// A bitmap candidate of its own file; `sourceOf` makes it derived from that candidate.
inline IconCandidate bitmapCandidate(const QString &name, const std::optional<IconCandidate> &sourceOf = {})
{
    QImage pixels(8, 8, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::black);
    IconCandidate candidate;
    candidate.id = QUuid::createUuid();
    candidate.sourceID = sourceOf ? sourceOf->sourceID : QUuid::createUuid();
    candidate.url = QUrl::fromLocalFile(QStringLiteral("/icons/") + name + QStringLiteral(".png"));
    candidate.displayName = name;
    candidate.derivation = sourceOf ? Derivation::vectorized : Derivation::sourceRaster;
    candidate.image = Image::fromBitmap(pixels);
    candidate.naturalPixelSize = QSizeF(8, 8);
    return candidate;
}

} // namespace nookly::test
