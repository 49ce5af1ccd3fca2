#include "library/PathOrder.h"

#include <QList>

#include <algorithm>
#include <numeric>
#include <vector>

namespace nookly {

void sortPathsByCodePoints(QStringList &paths)
{
    // UTF-16 code-unit order differs from code-point order once surrogates meet U+E000..U+FFFF,
    // so the keys are compared as UCS-4.
    std::vector<QList<uint>> keys;
    keys.reserve(size_t(paths.size()));
    for (const QString &path : std::as_const(paths))
        keys.push_back(path.normalized(QString::NormalizationForm_C).toUcs4());

    std::vector<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const auto &ka = keys[size_t(a)];
        const auto &kb = keys[size_t(b)];
        return std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end());
    });

    QStringList sorted;
    sorted.reserve(paths.size());
    for (qsizetype i : order)
        sorted.append(paths.at(i));
    paths = std::move(sorted);
}

} // namespace nookly
