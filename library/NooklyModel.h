#pragma once

#include "library/BackgroundLoader.h"
#include "library/IconCandidate.h"
#include "library/PreviewSettings.h"
#include "library/SessionStore.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

namespace nookly {

class OpenPanel;

// The icon library: the loaded candidates in display order, the check marks, the focused
// candidate and the preview settings. One per process, used on the main thread only.
//
// Every write of a published field is announced by objectWillChange just before it happens:
// once per write, also when the value does not change. Observers that must read the new value
// connect with Qt::QueuedConnection.
class NooklyModel : public QObject {
    Q_OBJECT

  public:
    enum class Field { candidates, selectedIDs, focusedID, settings };
    Q_ENUM(Field)

    // `openPanel` runs chooseFiles and chooseFolder; it is not owned and may be null (then the
    // two operations do nothing).
    explicit NooklyModel(OpenPanel *openPanel = nullptr, QObject *parent = nullptr);

    // Published fields.
    const QList<IconCandidate> &candidates() const { return candidates_; }
    const QSet<QUuid> &selectedIDs() const { return selectedIDs_; }
    const std::optional<QUuid> &focusedID() const { return focusedID_; }
    const PreviewSettings &settings() const { return settings_; }

    // Direct writes, for the few callers that may make them: sorting, reversing and reordering
    // rewrite the list in place (no focus rule); emptying the check marks writes the set and
    // then calls syncFocus; writers of the settings assign them whole and call saveSettings
    // (updateSettings does both).
    void setCandidates(QList<IconCandidate> candidates);
    void setSelectedIDs(QSet<QUuid> ids);
    void setSettings(const PreviewSettings &settings);
    // The usual settings write: `change` edits a copy, which is then assigned whole and saved.
    void updateSettings(const std::function<void(PreviewSettings &)> &change);
    // The library's drag-to-reorder: the candidates at `sourceOffsets` (duplicates and offsets
    // outside the list are ignored) keep their relative order and go before the candidate that
    // stood at `destination` before the move, or to the end when `destination` is the count.
    // One write of the list; the check marks and the focus stay as they are.
    void moveCandidates(const QList<qsizetype> &sourceOffsets, qsizetype destination);

    // Queries.
    std::optional<IconCandidate> candidate(const QUuid &withID) const;
    QList<IconCandidate> selectedCandidates() const;
    // The first `count` of them (none for a count of 0 or less), without copying the others: the
    // status item shows a few of what may be thousands checked.
    QList<IconCandidate> firstSelectedCandidates(std::int64_t count) const;
    QList<IconCandidate> vectorCandidates() const;
    QList<IconCandidate> rasterCandidates() const;

    // Changes.
    //
    // Loading runs on worker threads (BackgroundLoader): add() returns at once, the candidates
    // are appended in order as they load (one announcement each), and when the last file is done
    // the new candidates still in the list are checked, the first of them focused and `done`
    // called, where the caller records its session. Loads asked for while one runs wait their
    // turn and then behave exactly as they would have alone, a restore's removeAll included.
    void add(const QList<QUrl> &urls, std::function<void()> done = {});
    void chooseFiles();
    void chooseFolder();
    // Calls `done` with (added, missing) once the session's files have loaded.
    void restore(const SessionRecord &session, std::function<void(std::pair<qint64, qint64>)> done = {});
    void recordSession();
    // Whether a load runs or waits.
    bool isLoading() const;
    // Ends the running load, keeping the candidates that have loaded (they are checked and the
    // first focused, and its `done` is called, as for a finished load); loads waiting their turn
    // are dropped without their `done`.
    void cancelLoading();
    // The running load's files that are done, and all it has found so far.
    qint64 loadingDone() const;
    qint64 loadingTotal() const;
    void remove(qsizetype at);
    void remove(const QUuid &id);
    void remove(const QSet<QUuid> &ids);
    void removeAll();
    void selectAll();
    void invertSelection();
    void setChecked(bool checked, const QUuid &id);
    void focus(const QUuid &id);
    void addDerived(const QUuid &sourceID, Derivation derivation, const Image &image,
                    const std::optional<QByteArray> &pdfData, const std::optional<QByteArray> &svgData);
    void syncFocus();
    void saveSettings();

  Q_SIGNALS:
    void objectWillChange(nookly::NooklyModel::Field field);
    // A load started, made progress or ended. Not a published field: nothing is announced.
    void loadingChanged();

  private:
    struct Load {
        bool replacesLibrary = false; // a restore: removeAll first
        QList<QUrl> urls;
        std::function<void(qint64 appended)> done;
    };
    void enqueue(Load load);
    void startNextLoad();
    void finishLoad();
    void setFocusedID(std::optional<QUuid> id);

    OpenPanel *openPanel_;
    BackgroundLoader loader_;
    std::deque<Load> waitingLoads_;
    std::optional<Load> runningLoad_;
    QList<QUuid> loadedIDs_; // appended by the running load
    QList<IconCandidate> candidates_;
    QSet<QUuid> selectedIDs_;
    std::optional<QUuid> focusedID_;
    PreviewSettings settings_;
};

} // namespace nookly
