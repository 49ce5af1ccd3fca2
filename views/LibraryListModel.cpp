/*
 * Keeps a copy of the model's candidates as list rows and brings it up to date once per turn after
 * the model signals a change. The update reports changes to the view as separate removals, one
 * layout change for reordering, and insertions, so scroll position, hover and persistent indexes
 * survive. Check state and focus are not stored in the rows; data() reads them from the model.
 * After every sync a dataChanged for those two roles and the synced signal let the view catch up.
 */
#include "views/LibraryListModel.h"

#include "library/NooklyModel.h"
#include "platform/Text.h"

#include <QHash>
#include <QSet>

namespace nookly {

LibraryListModel::LibraryListModel(NooklyModel &model, QObject *parent)
    : QAbstractListModel(parent), model_(model), rows_(model.candidates())
{
    // The model's signal only schedules a sync, so several changes in one turn lead to a single
    // update.
    connect(&model_, &NooklyModel::objectWillChange, this, [this] { sync_.schedule(); });
}

int LibraryListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent never has children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

const IconCandidate *LibraryListModel::candidate(int row) const
{
    // Returns null for -1 and for any row past the end, so callers can pass the result of row() or
    // a stale index directly.
    return row >= 0 && row < rows_.size() ? &rows_[row] : nullptr;
}

int LibraryListModel::row(const QUuid &id) const
{
    // A linear scan over the rows, matching candidates by id.
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        if (rows_[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

QVariant LibraryListModel::data(const QModelIndex &index, int role) const
{
    const IconCandidate *c = candidate(index.row());
    if (!c || index.parent().isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return c->displayName;
    case Qt::AccessibleDescriptionRole:
        return format(text("选择 %@ 用于菜单栏显示与批量导出"), {c->displayName});
    case Qt::ToolTipRole:
        return helpText(*c);
    case Qt::CheckStateRole:
        // The check state is read live from the model's selection, which is why sync() repaints
        // this role on every row.
        return model_.selectedIDs().contains(c->id) ? Qt::Checked : Qt::Unchecked;
    case IdRole:
        return c->id;
    case FocusedRole:
        return model_.focusedID() == c->id;
    default:
        return {};
    }
}

Qt::ItemFlags LibraryListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled;
}

void LibraryListModel::sync()
{
    syncRows(model_.candidates());
    // Check state and focus live only in the model, so every row is marked changed for those
    // roles. The call is skipped when empty because index(-1) would be invalid.
    if (!rows_.isEmpty())
        Q_EMIT dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1),
                           {Qt::CheckStateRole, FocusedRole});
    // Emitted even when nothing changed, so listeners such as the view's focus display always run
    // after a sync.
    Q_EMIT synced();
}

// Three passes, each told to the view as it happens: rows whose candidate has gone are removed,
// the rows left are put in the model's order, and new candidates are inserted where they stand.
void LibraryListModel::syncRows(const QList<IconCandidate> &next)
{
    // While icons load, every turn only appends: one insertion, without indexing the whole list.
    const auto endsAppended = [&] {
        // The fast path applies only when the old rows are an exact prefix of next. For example,
        // rows A,B and next A,B,C become a single insertion of row 2.
        if (next.size() <= rows_.size())
            return false;
        for (qsizetype i = 0; i < rows_.size(); ++i) {
            if (rows_[i].id != next[i].id)
                return false;
        }
        return true;
    };
    if (endsAppended()) {
        beginInsertRows({}, static_cast<int>(rows_.size()), static_cast<int>(next.size() - 1));
        rows_ = next;
        endInsertRows();
        return;
    }

    QSet<QUuid> nextIDs;
    nextIDs.reserve(next.size());
    for (const IconCandidate &c : next)
        nextIDs.insert(c.id);

    // Removes each run of vanished rows as one removal, working backward so the indexes of earlier
    // rows stay valid. For example, with rows A,X,Y,B where X and Y are gone, B is kept (end=3),
    // begin moves back to 1, and rows 1–2 are removed.
    for (qsizetype end = rows_.size(); end > 0;) {
        if (nextIDs.contains(rows_[end - 1].id)) {
            --end;
            continue;
        }
        qsizetype begin = end - 1;
        while (begin > 0 && !nextIDs.contains(rows_[begin - 1].id))
            --begin;
        beginRemoveRows({}, static_cast<int>(begin), static_cast<int>(end - 1));
        rows_.remove(begin, end - begin);
        endRemoveRows();
        end = begin;
    }

    // Maps each surviving id to its row; the insertion pass below also uses it to tell new
    // candidates from kept ones.
    QHash<QUuid, qsizetype> kept;
    kept.reserve(rows_.size());
    for (qsizetype i = 0; i < rows_.size(); ++i)
        kept.insert(rows_[i].id, i);
    QList<IconCandidate> keptInNewOrder;
    keptInNewOrder.reserve(rows_.size());
    for (const IconCandidate &c : next) {
        if (kept.contains(c.id))
            keptInNewOrder.append(c);
    }
    bool reordered = false;
    // Both lists hold the surviving candidates, so comparing them position by position finds any
    // reordering; the loop stops at the first mismatch.
    for (qsizetype i = 0; i < rows_.size() && !reordered; ++i)
        reordered = rows_[i].id != keptInNewOrder[i].id;
    if (reordered) {
        Q_EMIT layoutAboutToBeChanged();
        // Persistent indexes, such as the current row, are remapped by id so each follows its
        // candidate to its new row.
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        QHash<QUuid, qsizetype> newRow;
        for (qsizetype i = 0; i < keptInNewOrder.size(); ++i)
            newRow.insert(keptInNewOrder[i].id, i);
        for (const QModelIndex &old : before)
            after.append(index(static_cast<int>(newRow.value(rows_[old.row()].id))));
        rows_ = keptInNewOrder;
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged();
    } else {
        rows_ = keptInNewOrder;
    }

    // rows_ is now `next` without its new candidates; insert each run of them where it stands.
    for (qsizetype i = 0; i < next.size();) {
        // For example, with rows A,C and next A,B,C: row 0 matches, B is new, so end=2 and one row
        // is inserted at 1; then C matches at row 2.
        if (i < rows_.size() && rows_[i].id == next[i].id) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < next.size() && !kept.contains(next[end].id))
            ++end;
        beginInsertRows({}, static_cast<int>(i), static_cast<int>(end - 1));
        // Default placeholders are inserted first and then overwritten with the new candidates.
        rows_.insert(i, end - i, IconCandidate());
        for (qsizetype k = i; k < end; ++k)
            rows_[k] = next[k];
        endInsertRows();
        i = end;
    }
    // The same candidates may have come back as new values (a rewritten list): keep the newest.
    rows_ = next;
}

} // namespace nookly
