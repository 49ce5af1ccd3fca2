/*
 * Holds the library's candidates, the set of selected IDs, the focused ID and the preview
 * settings, which are kept in preferences. Loads are queued: enqueue appends a Load, and
 * startNextLoad runs one at a time through loader_. The loader's deliver callback appends each
 * candidate and records its ID. finishLoad then selects and focuses the new candidates that are
 * still present and starts the next load. Every change goes through a setter that emits
 * objectWillChange before assigning. After the list or the selection changes, syncFocus keeps
 * focusedID_ on a selected candidate, or on none.
 */
#include "library/NooklyModel.h"

#include "library/CandidateLoading.h"
#include "library/PathOrder.h"
#include "platform/OpenPanel.h"
#include "platform/Preferences.h"
#include "platform/Text.h"

#include <QDateTime>

#include <algorithm>
#include <limits>

namespace nookly {

NooklyModel::NooklyModel(OpenPanel *openPanel, QObject *parent) : QObject(parent), openPanel_(openPanel)
{
    // Forwards the loader's count changes, so that views of loadingDone and loadingTotal refresh.
    connect(&loader_, &BackgroundLoader::progressed, this, &NooklyModel::loadingChanged);
    // A value of another type, bytes that do not decode or a missing key leave the defaults
    // in force and the stored value as it is.
    const std::optional<QByteArray> stored = prefs::data(prefs::previewSettings);
    if (!stored)
        return;
    const std::optional<PreviewSettings> decoded = PreviewSettings::fromJson(*stored);
    if (!decoded)
        return;
    setSettings(*decoded);
    // Writes the decoded settings back as toJson encodes them. When that encoding is empty,
    // saveSettings leaves the stored bytes unchanged.
    saveSettings();
}

void NooklyModel::setCandidates(QList<IconCandidate> candidates)
{
    Q_EMIT objectWillChange(Field::candidates);
    candidates_ = std::move(candidates);
}

// destination is an offset into the current list. The moved items keep their relative order and
// land after every unmoved item with a lower offset. For example, A B C D with offsets {3} and
// destination 1 gives A D B C. Offsets out of range are ignored, and a duplicate offset marks its
// item only once.
void NooklyModel::moveCandidates(const QList<qsizetype> &sourceOffsets, qsizetype destination)
{
    const qsizetype count = candidates_.size();
    QList<bool> moving(count, false);
    for (qsizetype offset : sourceOffsets) {
        if (offset >= 0 && offset < count)
            moving[offset] = true;
    }
    destination = std::clamp<qsizetype>(destination, 0, count);
    QList<IconCandidate> moved;
    QList<IconCandidate> before;
    QList<IconCandidate> after;
    for (qsizetype i = 0; i < count; ++i) {
        if (moving[i])
            moved.append(candidates_[i]);
        else
            (i < destination ? before : after).append(candidates_[i]);
    }
    before.append(moved);
    before.append(after);
    setCandidates(std::move(before));
}

void NooklyModel::setSelectedIDs(QSet<QUuid> ids)
{
    Q_EMIT objectWillChange(Field::selectedIDs);
    selectedIDs_ = std::move(ids);
}

void NooklyModel::setSettings(const PreviewSettings &settings)
{
    Q_EMIT objectWillChange(Field::settings);
    settings_ = settings;
}

void NooklyModel::updateSettings(const std::function<void(PreviewSettings &)> &change)
{
    PreviewSettings settings = settings_;
    change(settings);
    setSettings(settings);
    saveSettings();
}

void NooklyModel::setFocusedID(std::optional<QUuid> id)
{
    Q_EMIT objectWillChange(Field::focusedID);
    focusedID_ = id;
}

std::optional<IconCandidate> NooklyModel::candidate(const QUuid &withID) const
{
    for (const IconCandidate &c : candidates_) {
        if (c.id == withID)
            return c;
    }
    return std::nullopt;
}

QList<IconCandidate> NooklyModel::selectedCandidates() const
{
    // The largest int64 count means no limit, so every selected candidate is returned, in list
    // order.
    return firstSelectedCandidates(std::numeric_limits<std::int64_t>::max());
}

QList<IconCandidate> NooklyModel::firstSelectedCandidates(std::int64_t count) const
{
    QList<IconCandidate> result;
    // Follows the order of candidates_, not of the set. It stops once `count` are found, and a
    // count of zero or less gives an empty list.
    for (auto c = candidates_.cbegin(); c != candidates_.cend() && result.size() < count; ++c) {
        if (selectedIDs_.contains(c->id))
            result.append(*c);
    }
    return result;
}

QList<IconCandidate> NooklyModel::vectorCandidates() const
{
    QList<IconCandidate> result;
    for (const IconCandidate &c : candidates_) {
        if (isVector(c.derivation))
            result.append(c);
    }
    return result;
}

QList<IconCandidate> NooklyModel::rasterCandidates() const
{
    QList<IconCandidate> result;
    for (const IconCandidate &c : candidates_) {
        // Since isVector is false only for sourceRaster, this is exactly the complement of
        // vectorCandidates.
        if (c.derivation == Derivation::sourceRaster)
            result.append(c);
    }
    return result;
}

void NooklyModel::add(const QList<QUrl> &urls, std::function<void()> done)
{
    // Appends to the library rather than replacing it. The count of delivered candidates is
    // dropped before `done` is called.
    enqueue(Load{false, urls, [done = std::move(done)](qint64) {
                     if (done)
                         done();
                 }});
}

void NooklyModel::enqueue(Load load)
{
    waitingLoads_.push_back(std::move(load));
    startNextLoad();
}

void NooklyModel::startNextLoad()
{
    // Only one load runs at a time. When finishLoad calls this after `done` has already started a
    // load, it returns here.
    if (runningLoad_ || waitingLoads_.empty())
        return;
    runningLoad_ = std::move(waitingLoads_.front());
    waitingLoads_.pop_front();
    // Holds the IDs of the current run only. finishLoad reads this list to pick what to select.
    loadedIDs_.clear();
    // A replacing load, as used by restore, clears the list, the selection and the focus before
    // its first candidate arrives.
    if (runningLoad_->replacesLibrary)
        removeAll();
    loader_.start(
        runningLoad_->urls,
        [this](IconCandidate candidate) {
            loadedIDs_.append(candidate.id);
            // One announcement per appended candidate, so a view may show them as they come.
            Q_EMIT objectWillChange(Field::candidates);
            candidates_.append(std::move(candidate));
        },
        [this] { finishLoad(); });
    Q_EMIT loadingChanged();
}

void NooklyModel::finishLoad()
{
    // runningLoad_ is cleared before `done` runs. A load enqueued from `done` therefore starts at
    // once instead of waiting.
    Load load = std::move(*runningLoad_);
    runningLoad_.reset();
    // Counts every candidate delivered, including any removed while the load ran. restore reports
    // this number as its loaded count.
    const qint64 appended = loadedIDs_.size();
    // Candidates removed while the load ran are not checked again.
    QSet<QUuid> present;
    for (const IconCandidate &c : std::as_const(candidates_))
        present.insert(c.id);
    QList<QUuid> added;
    for (const QUuid &id : std::as_const(loadedIDs_)) {
        if (present.contains(id))
            added.append(id);
    }
    loadedIDs_.clear();
    // New candidates are added to the existing selection, and focus goes to the first of them in
    // delivery order.
    if (!added.isEmpty()) {
        QSet<QUuid> selected = selectedIDs_;
        for (const QUuid &id : std::as_const(added))
            selected.insert(id);
        setSelectedIDs(std::move(selected));
        setFocusedID(added.first());
        syncFocus();
    }
    if (load.done)
        load.done(appended);
    startNextLoad();
    Q_EMIT loadingChanged();
}

bool NooklyModel::isLoading() const
{
    // Also true while loads only wait in the queue, which is the case between finishLoad's
    // callback and the next start.
    return runningLoad_.has_value() || !waitingLoads_.empty();
}

void NooklyModel::cancelLoading()
{
    // The queue is emptied first, because cancel calls `finished` at once. The startNextLoad
    // inside finishLoad then finds nothing to start.
    waitingLoads_.clear();
    if (runningLoad_)
        loader_.cancel();
}

qint64 NooklyModel::loadingDone() const
{
    return loader_.doneCount();
}

qint64 NooklyModel::loadingTotal() const
{
    return loader_.totalCount();
}

void NooklyModel::chooseFiles()
{
    if (!openPanel_)
        return;
    OpenPanelRequest request;
    request.title = text("选择图标文件");
    request.allowsMultipleSelection = true;
    request.canChooseFiles = true;
    request.canChooseDirectories = false;
    request.canCreateDirectories = false;
    request.nameFilters = supportedContentTypes();
    const std::optional<QList<QUrl>> chosen = openPanel_->run(request);
    if (!chosen)
        return;
    // The session is recorded from `done`, so it lists the files only once the load has finished.
    add(*chosen, [this] { recordSession(); });
}

void NooklyModel::chooseFolder()
{
    if (!openPanel_)
        return;
    OpenPanelRequest request;
    request.title = text("选择图标文件夹");
    request.allowsMultipleSelection = false;
    request.canChooseFiles = false;
    request.canChooseDirectories = true;
    request.canCreateDirectories = false;
    const std::optional<QList<QUrl>> chosen = openPanel_->run(request);
    if (!chosen)
        return;
    add(*chosen, [this] { recordSession(); });
}

void NooklyModel::restore(const SessionRecord &session, std::function<void(std::pair<qint64, qint64>)> done)
{
    QList<QUrl> urls;
    urls.reserve(session.files.size());
    for (const QString &path : session.files)
        urls.append(QUrl::fromLocalFile(path));
    const qint64 paths = session.files.size();
    // `done` receives the loaded count and the paths that gave no candidate. For example, 5 stored
    // paths of which 3 load give (3, 2).
    enqueue(Load{true, urls, [paths, done = std::move(done)](qint64 added) {
                     if (done)
                         done({added, paths - added});
                 }});
}

void NooklyModel::recordSession()
{
    QStringList paths;
    QSet<QString> seen;
    // Derived candidates carry their source's URL, so each path is recorded once however many
    // candidates share it.
    for (const IconCandidate &c : std::as_const(candidates_)) {
        const QString path = c.url.toLocalFile();
        if (!seen.contains(path)) {
            seen.insert(path);
            paths.append(path);
        }
    }
    // An empty library adds no session record.
    if (paths.isEmpty())
        return;
    sortPathsByCodePoints(paths);
    addSessionRecord(SessionRecord{QUuid::createUuid(), paths, QDateTime::currentDateTimeUtc()});
}

void NooklyModel::remove(qsizetype at)
{
    if (at < 0 || at >= candidates_.size())
        return;
    const QUuid id = candidates_.at(at).id;
    // The new list is built on a copy and handed to setCandidates, so the announcement comes
    // before the list changes.
    QList<IconCandidate> remaining = candidates_;
    remaining.removeAt(at);
    setCandidates(std::move(remaining));
    QSet<QUuid> selected = selectedIDs_;
    selected.remove(id);
    setSelectedIDs(std::move(selected));
    syncFocus();
}

void NooklyModel::remove(const QUuid &id)
{
    const auto it = std::find_if(candidates_.cbegin(), candidates_.cend(),
                                 [&](const IconCandidate &c) { return c.id == id; });
    if (it != candidates_.cend())
        remove(qsizetype(it - candidates_.cbegin()));
}

void NooklyModel::remove(const QSet<QUuid> &ids)
{
    if (ids.isEmpty())
        return;
    QList<IconCandidate> remaining = candidates_;
    remaining.removeIf([&](const IconCandidate &c) { return ids.contains(c.id); });
    setCandidates(std::move(remaining));
    // The removed IDs are subtracted from the selection. IDs that were not selected change
    // nothing.
    setSelectedIDs(selectedIDs_ - ids);
    syncFocus();
}

// No syncFocus is needed here: with nothing left, the focus is set to none directly.
void NooklyModel::removeAll()
{
    setCandidates({});
    setSelectedIDs({});
    setFocusedID(std::nullopt);
}

void NooklyModel::selectAll()
{
    QSet<QUuid> all;
    for (const IconCandidate &c : std::as_const(candidates_))
        all.insert(c.id);
    setSelectedIDs(std::move(all));
    syncFocus();
}

void NooklyModel::invertSelection()
{
    QSet<QUuid> inverted;
    for (const IconCandidate &c : std::as_const(candidates_)) {
        if (!selectedIDs_.contains(c.id))
            inverted.insert(c.id);
    }
    setSelectedIDs(std::move(inverted));
    syncFocus();
}

void NooklyModel::setChecked(bool checked, const QUuid &id)
{
    // An ID that is not in the library is ignored, so the selection never holds unknown IDs
    // through this path.
    if (!candidate(id))
        return;
    QSet<QUuid> selected = selectedIDs_;
    if (checked)
        selected.insert(id);
    else
        selected.remove(id);
    setSelectedIDs(std::move(selected));
    syncFocus();
}

void NooklyModel::focus(const QUuid &id)
{
    // Focusing also selects, which keeps the rule that the focused ID is a selected one.
    if (!candidate(id))
        return;
    QSet<QUuid> selected = selectedIDs_;
    selected.insert(id);
    setSelectedIDs(std::move(selected));
    setFocusedID(id);
    syncFocus();
}

void NooklyModel::addDerived(const QUuid &sourceID, Derivation derivation, const Image &image,
                             const std::optional<QByteArray> &pdfData,
                             const std::optional<QByteArray> &svgData)
{
    // Only the contiguous run that starts at the first candidate with this sourceID counts. For
    // example, with sources X X Y X, a derived X is inserted at offset 2, after the second X. The
    // later X is not considered.
    const auto first = std::find_if(candidates_.cbegin(), candidates_.cend(),
                                    [&](const IconCandidate &c) { return c.sourceID == sourceID; });
    if (first == candidates_.cend())
        return;
    // Only the contiguous run that starts at the first match counts as the source's group.
    qsizetype last = first - candidates_.cbegin();
    while (last + 1 < candidates_.size() && candidates_.at(last + 1).sourceID == sourceID)
        ++last;

    IconCandidate derived;
    derived.id = QUuid::createUuid();
    // The source ID, URL and display name are copied from the group's first candidate. The natural
    // pixel size is not set.
    derived.sourceID = first->sourceID;
    derived.url = first->url;
    derived.displayName = first->displayName;
    derived.derivation = derivation;
    derived.image = image;
    derived.vectorPDFData = pdfData;
    derived.vectorSVGData = svgData;

    const QUuid id = derived.id;
    QList<IconCandidate> list = candidates_;
    list.insert(last + 1, std::move(derived));
    setCandidates(std::move(list));
    QSet<QUuid> selected = selectedIDs_;
    selected.insert(id);
    setSelectedIDs(std::move(selected));
    setFocusedID(id);
    syncFocus();
}

void NooklyModel::syncFocus()
{
    // The focus stays where it is while it is still selected. Otherwise it moves to the first
    // selected candidate in list order, or to none when nothing is selected.
    if (focusedID_ && selectedIDs_.contains(*focusedID_))
        return;
    std::optional<QUuid> first;
    for (const IconCandidate &c : std::as_const(candidates_)) {
        if (selectedIDs_.contains(c.id)) {
            first = c.id;
            break;
        }
    }
    setFocusedID(first);
}

void NooklyModel::saveSettings()
{
    const QByteArray json = settings_.toJson();
    if (json.isEmpty())
        return; // not encodable: the stored value stays as it was
    prefs::setData(prefs::previewSettings, json);
}

} // namespace nookly
