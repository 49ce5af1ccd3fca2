#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace nookly {

// Which id each StatusNotifierItem of a row gets, and in which order they register, so that the
// host shows the row in its order. Most hosts show items in the order they learn of them: ids
// that sort in row order, registered left to right. xfce instead remembers every item id it
// has seen in a list, puts an id it learns at the list's front, and shows items in the list's
// order: there the row takes the remembered ids it needs in the list's order, and new ids,
// registered right to left, for the rest.
struct RegistrationPlan {
    QStringList ids;  // by position in the row
    QList<int> order; // positions, in the order they register
};

// `remembered`: the ids such a host keeps, in the order it shows them; none for a host that
// shows items as it learns them. Ids are `prefix` followed by a number.
RegistrationPlan registrationPlan(int count, const std::optional<QStringList> &remembered,
                                  const QString &prefix);

} // namespace nookly
