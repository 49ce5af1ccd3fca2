#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace nookly {

// Finished drawings of images, so that a vector source is parsed once per size instead of at
// every paint: the bar, the mock bars, the library rows and the batch rows draw the same few
// icons at the same few sizes on every repaint. Keyed by the image's identity, the size in
// device pixels, the device pixel ratio and the template tint (none for plain drawings).
//
// Bounded by bytes, least recently used first out. Shared by every thread that draws.
class DrawingCache {
  public:
    struct Key {
        quint64 image = 0; // the image's serial, never reused within a process
        QSize pixels;
        double devicePixelRatio = 1.0;
        std::optional<QRgb> tint;
        bool operator==(const Key &) const = default;
    };

    // 32 MB: a few hundred icons at every size the interface shows them (a library row's
    // thumbnail is a few kilobytes), far below what the drawings of a single hostile file could
    // take unbounded.
    static constexpr qint64 defaultBudgetBytes = qint64(32) << 20;
    // 128 MB: every picture of a library of thousands of icons, or a hundred and more of the
    // largest decoded bitmaps (1 MB at 512 pixels a side).
    static constexpr qint64 picturesBudgetBytes = qint64(128) << 20;

    static DrawingCache &shared();
    // The decoded pictures of the bitmaps read from files, one per image at its decoded size:
    // the library's one budget for them, whatever the number of files. A picture dropped here
    // is decoded again from its file when it is next drawn (Image).
    static DrawingCache &decodedPictures();

    explicit DrawingCache(qint64 budgetBytes = defaultBudgetBytes);

    // The drawing kept for `key`, which becomes the most recently used; null when none.
    QImage find(const Key &key);
    // Keeps `drawing`, dropping the least recently used ones beyond the budget. A drawing
    // larger than a quarter of the budget is not kept, so one deep zoom never empties it.
    void insert(const Key &key, const QImage &drawing);
    // Drops every drawing of an image that no longer exists.
    void forget(quint64 image);

    qint64 bytes() const;
    qsizetype count() const;
    void clear();

  private:
    struct KeyHash {
        size_t operator()(const Key &key) const;
    };
    using Entry = std::pair<Key, QImage>;

    void evictBeyond(qint64 budget);

    const qint64 budget_;
    mutable std::mutex mutex_;
    std::list<Entry> entries_; // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
    qint64 bytes_ = 0;
};

} // namespace nookly
