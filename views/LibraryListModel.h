#pragma once

#include "library/IconCandidate.h"
#include "platform/OncePerTurn.h"

#include <QAbstractListModel>
#include <QList>

namespace nookly {

class NooklyModel;

// The library's rows for the list view: one per candidate of the model, in list order.
//
// The rows follow the model once per event-loop turn after it announces a change. The update is
// told to the view as removed, moved and inserted rows rather than as a reset, so the list keeps
// its scroll position, its hover and a drag under way. The check mark and the focus of a row are
// read from the model when asked, never copied.
class LibraryListModel : public QAbstractListModel {
    Q_OBJECT

  public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        FocusedRole,
    };

    explicit LibraryListModel(NooklyModel &model, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The candidate of a row as the list now shows it; none outside the rows.
    const IconCandidate *candidate(int row) const;
    // The row of a candidate, or -1.
    int row(const QUuid &id) const;

    // Brings the rows in line with the model now (normally done once per turn on its own).
    void sync();

  Q_SIGNALS:
    // After every update of the rows, the check marks or the focus.
    void synced();

  private:
    void syncRows(const QList<IconCandidate> &next);

    NooklyModel &model_;
    QList<IconCandidate> rows_;
    OncePerTurn sync_{this, [this] { sync(); }};
};

} // namespace nookly
