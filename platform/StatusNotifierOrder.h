#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace nookly {

// How a StatusNotifier host orders the items it shows.
enum class HostOrder {
    // Left to right in the order it learns of them (LXQt, most hosts).
    appends,
    // Each item it learns of goes to the left of the others (GNOME Shell's AppIndicator
    // extension).
    prepends,
    // In the order of a list of item ids it remembers, where it puts an id it learns at the
    // front (xfce: its tray's "known-items").
    remembers,
};

// Which id each StatusNotifierItem of a row gets, and in which order they register, so that the
// host shows the row in its order. Where the host shows items as it learns them, ids sort in
// row order and items register from the end that the host grows towards. Where it remembers
// ids, the row takes the remembered ids it needs in the list's order, and new ids, registered
// right to left, for the rest.
struct RegistrationPlan {
    QStringList ids;  // by position in the row
    QList<int> order; // positions, in the order they register
};

// `remembered`: the ids a remembering host keeps, in the order it shows them (ignored for
// other hosts). Ids are `prefix` followed by a number.
RegistrationPlan registrationPlan(int count, HostOrder host, const QStringList &remembered,
                                  const QString &prefix);

// The positions of a row (`ids`, by position) whose items may stay registered when a row of
// `previous` ids is replaced by it, because the host already shows them where the new row
// needs them: a common first part where the host appends, a common last part where it
// prepends, every id the two rows share where it orders by remembered ids.
QList<int> keptPositions(const QStringList &previous, const QStringList &ids, HostOrder host);

// Whether `shown` (ids as the host shows them, left to right, others' ids among them) holds the
// row's ids in row order with none missing.
bool shownInOrder(const QStringList &shown, const QStringList &ids);

// The positions of a row that must register again once it is through: those the host lacks
// (`missing`), and, where it orders by arrival, those that must stand after them. Where each
// new item goes to the left (prepends), `shown` (as for shownInOrder) tells which items
// already stand at the right end in row order: they stay, and all before them come again.
QList<int> positionsToRegisterAgain(const QStringList &ids, const QList<int> &missing,
                                    const std::optional<QStringList> &shown, HostOrder host);

} // namespace nookly
