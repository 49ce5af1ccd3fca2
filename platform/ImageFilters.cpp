#include "platform/ImageFilters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace nookly::imageFilters {

namespace {

// One channel of an image as a plane of bytes, with `pad` columns of white on either side so
// that the running windows below never test for the edge.
struct Plane {
    int width = 0; // including the padding
    int height = 0;
    std::vector<std::uint8_t> bytes;

    std::uint8_t *row(int y) { return bytes.data() + std::size_t(y) * std::size_t(width); }
    const std::uint8_t *row(int y) const { return bytes.data() + std::size_t(y) * std::size_t(width); }
};

std::vector<float> gaussianWeights(double sigma)
{
    const int reach = int(std::ceil(3.0 * sigma));
    std::vector<float> weights(std::size_t(2 * reach + 1));
    double sum = 0;
    for (int t = -reach; t <= reach; ++t) {
        const double w = std::exp(-double(t) * t / (2.0 * sigma * sigma));
        weights[std::size_t(t + reach)] = float(w);
        sum += w;
    }
    for (float &w : weights)
        w = float(w / sum);
    return weights;
}

// Adds the weighted rows or columns that lie inside the image; what lies outside adds nothing
// (transparent), which is how alpha falls towards the border.
QImage blurred(const QImage &source, double sigma)
{
    const int w = source.width();
    const int h = source.height();
    const std::vector<float> weights = gaussianWeights(sigma);
    const int reach = int(weights.size() / 2);
    const std::size_t rowFloats = std::size_t(w) * 4;

    std::vector<float> in(rowFloats * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        float *out = in.data() + std::size_t(y) * rowFloats;
        for (int x = 0; x < w; ++x) {
            out[4 * x + 0] = float(qAlpha(line[x]));
            out[4 * x + 1] = float(qRed(line[x]));
            out[4 * x + 2] = float(qGreen(line[x]));
            out[4 * x + 3] = float(qBlue(line[x]));
        }
    }

    // Across: each output row gathers the same row shifted by every tap.
    std::vector<float> across(in.size(), 0.0f);
    for (int y = 0; y < h; ++y) {
        const float *src = in.data() + std::size_t(y) * rowFloats;
        float *dst = across.data() + std::size_t(y) * rowFloats;
        for (int t = -reach; t <= reach; ++t) {
            const float weight = weights[std::size_t(t + reach)];
            const int x0 = std::max(0, -t);
            const int x1 = std::min(w, w - t);
            for (std::size_t i = std::size_t(x0) * 4; i < std::size_t(std::max(x0, x1)) * 4; ++i)
                dst[i] += weight * src[std::ptrdiff_t(i) + 4 * t];
        }
    }

    // Down: each output row gathers whole rows above and below it.
    QImage result(w, h, QImage::Format_ARGB32_Premultiplied);
    std::vector<float> sum(rowFloats);
    for (int y = 0; y < h; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (int t = -reach; t <= reach; ++t) {
            const int yy = y + t;
            if (yy < 0 || yy >= h)
                continue;
            const float weight = weights[std::size_t(t + reach)];
            const float *src = across.data() + std::size_t(yy) * rowFloats;
            for (std::size_t i = 0; i < rowFloats; ++i)
                sum[i] += weight * src[i];
        }
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        const auto byte = [](float v) { return int(std::clamp(std::lround(v), 0L, 255L)); };
        for (int x = 0; x < w; ++x) {
            // Rounding each sum on its own keeps colour at most alpha, as premultiplied colour must be.
            const int a = byte(sum[4 * x + 0]);
            line[x] = qRgba(std::min(byte(sum[4 * x + 1]), a), std::min(byte(sum[4 * x + 2]), a),
                            std::min(byte(sum[4 * x + 3]), a), a);
        }
    }
    return result;
}

// The three colour channels of the image over white, each padded by `pad` white columns.
std::array<Plane, 3> planesOverWhite(const QImage &source, int pad)
{
    const int w = source.width();
    const int h = source.height();
    std::array<Plane, 3> planes;
    for (Plane &p : planes) {
        p.width = w + 2 * pad;
        p.height = h;
        p.bytes.assign(std::size_t(p.width) * std::size_t(h), 255);
    }
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Premultiplied colour over white: c + (1 − alpha) × white.
            const int clear = 255 - qAlpha(line[x]);
            planes[0].row(y)[pad + x] = std::uint8_t(qRed(line[x]) + clear);
            planes[1].row(y)[pad + x] = std::uint8_t(qGreen(line[x]) + clear);
            planes[2].row(y)[pad + x] = std::uint8_t(qBlue(line[x]) + clear);
        }
    }
    return planes;
}

// The disc's half-width on each row offset: the largest dx with dx² + dy² <= r².
std::vector<int> discHalfWidths(int radius)
{
    std::vector<int> halfWidths(std::size_t(radius) + 1);
    for (int dy = 0; dy <= radius; ++dy) {
        int dx = 0;
        while ((dx + 1) * (dx + 1) + dy * dy <= radius * radius)
            ++dx;
        halfWidths[std::size_t(dy)] = dx;
    }
    return halfWidths;
}

// Minimum or maximum over the disc, one channel. The disc is cut into rows: row dy covers
// [x − hw(dy), x + hw(dy)]. The windowed extreme of every half-width k comes from that of k − 1
// as the extreme of its values at x − 1, x and x + 1 (whose windows cover [x − k, x + k]), so
// all windows up to the radius cost two comparisons per pixel each, and the disc then one per
// row of it: O(radius) per pixel.
template <typename Op> Plane discFiltered(const Plane &in, int radius, int pad, Op op)
{
    const std::vector<int> halfWidths = discHalfWidths(radius);
    std::vector<Plane> windows(std::size_t(radius) + 1);
    windows[0] = in;
    for (int k = 1; k <= radius; ++k) {
        const Plane &prev = windows[std::size_t(k) - 1];
        Plane &cur = windows[std::size_t(k)];
        cur.width = prev.width;
        cur.height = prev.height;
        cur.bytes.assign(prev.bytes.size(), 255); // the outermost columns stay white
        for (int y = 0; y < prev.height; ++y) {
            const std::uint8_t *p = prev.row(y);
            std::uint8_t *c = cur.row(y);
            for (int x = 1; x + 1 < prev.width; ++x)
                c[x] = op(op(p[x - 1], p[x]), p[x + 1]);
        }
    }

    Plane out;
    out.width = in.width;
    out.height = in.height;
    out.bytes.resize(in.bytes.size());
    for (int y = 0; y < in.height; ++y) {
        std::uint8_t *o = out.row(y);
        std::copy_n(windows[std::size_t(halfWidths[0])].row(y), in.width, o);
        for (int dy = 1; dy <= radius; ++dy) {
            const Plane &window = windows[std::size_t(halfWidths[std::size_t(dy)])];
            for (int yy : {y - dy, y + dy}) {
                if (yy < 0 || yy >= in.height) {
                    // A row beyond the edge is white.
                    for (int x = pad; x < in.width - pad; ++x)
                        o[x] = op(o[x], std::uint8_t(255));
                    continue;
                }
                const std::uint8_t *src = window.row(yy);
                for (int x = pad; x < in.width - pad; ++x)
                    o[x] = op(o[x], src[x]);
            }
        }
    }
    return out;
}

template <typename Op> QImage morphology(const QImage &image, int radius, Op op)
{
    if (image.isNull() || radius < 1)
        return image;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // One column beyond the radius, so the window of half-width `radius` at the edge is whole.
    const int pad = radius + 1;
    std::array<Plane, 3> planes = planesOverWhite(source, pad);
    for (Plane &p : planes)
        p = discFiltered(p, radius, pad, op);
    QImage result(source.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            line[x] =
                qRgba(planes[0].row(y)[pad + x], planes[1].row(y)[pad + x], planes[2].row(y)[pad + x], 255);
    }
    return result;
}

} // namespace

QImage gaussianBlur(const QImage &image, double sigma)
{
    if (image.isNull() || !(sigma > 0) || !std::isfinite(sigma))
        return image;
    return blurred(image.convertToFormat(QImage::Format_ARGB32_Premultiplied), sigma);
}

QImage morphologyMinimum(const QImage &image, int radius)
{
    return morphology(image, radius, [](std::uint8_t a, std::uint8_t b) { return std::min(a, b); });
}

QImage morphologyMaximum(const QImage &image, int radius)
{
    return morphology(image, radius, [](std::uint8_t a, std::uint8_t b) { return std::max(a, b); });
}

} // namespace nookly::imageFilters
