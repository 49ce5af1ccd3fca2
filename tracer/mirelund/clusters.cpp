// 4-connected labelling of a one-bit image.
// Input: a one-bit image. Output: its components in label order, each with its pixels in the
// order they joined (a merged component's pixels follow the survivor's, as they were).
// Labels are never reused, which leaves the order of the surviving components unchanged: a slot
// emptied and taken again is only ever the newest one, so the component that takes it comes
// after every other surviving one either way.
#include "mirelund/clusters.h"

#include "mirelund/run_labelling.h"

#include <cstdint>
#include <utility>

namespace mirelund::clusters {

namespace {

template <typename Keep> Clusters label_kept(const image::format::BinaryImage &image, const Keep &keep)
{
    const RunLabelling labelling(image, true);
    Clusters result;
    for (const RunLabelling::Label &label : labelling.labels()) {
        if (label.size == 0 || !keep(label.rect))
            continue;
        result.push_back(Cluster{labelling.points(label), label.rect});
    }
    return result;
}

} // namespace

Clusters to_clusters(const image::format::BinaryImage &image)
{
    return label_kept(image, [](const Rect &) { return true; });
}

Clusters to_enclosed_clusters(const image::format::BinaryImage &image)
{
    const auto width = static_cast<std::int64_t>(image.width);
    const auto height = static_cast<std::int64_t>(image.height);
    return label_kept(image, [&](const Rect &r) {
        return r.left != 0 && r.top != 0 && r.right != width && r.bottom != height;
    });
}

} // namespace mirelund::clusters
