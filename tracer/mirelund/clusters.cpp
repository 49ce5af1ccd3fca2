// 4-connected labelling of a one-bit image.
// Input: a one-bit image. Output: its components in label order, each with its pixels in the
// order they joined (a merged component's pixels follow the survivor's, as they were).
// Labels are never reused, which leaves the order of the surviving components unchanged: a slot
// emptied and taken again is only ever the newest one, so the component that takes it comes
// after every other surviving one either way.
#include "mirelund/clusters.h"

#include "mirelund/run_labelling.h"

namespace mirelund::clusters {

Clusters to_clusters(const image::format::BinaryImage &image)
{
    const RunLabelling labelling(image, true);
    Clusters result;
    for (const RunLabelling::Label &label : labelling.labels())
        if (label.size != 0)
            result.push_back(Cluster{labelling.points(label), label.rect});
    return result;
}

} // namespace mirelund::clusters
