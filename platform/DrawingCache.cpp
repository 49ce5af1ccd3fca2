/*
 * Keeps finished drawings in a least-recently-used store that is bounded by bytes. A list, ordered
 * most recent first, holds each key with its image, and a hash map from key to list position finds
 * an entry without a walk. find moves a hit to the front. insert replaces any earlier drawing
 * under the same key, puts the new one in front and then drops entries from the back until the
 * byte total fits the budget. Every public call takes the one mutex.
 */
#include "platform/DrawingCache.h"

#include <functional>

namespace nookly {

DrawingCache &DrawingCache::shared()
{
    // Never destroyed: images held by other statics forget their drawings at exit.
    static DrawingCache *const cache = new DrawingCache;
    return *cache;
}

DrawingCache &DrawingCache::decodedPictures()
{
    static DrawingCache *const cache = new DrawingCache(picturesBudgetBytes);
    return *cache;
}

DrawingCache::DrawingCache(qint64 budgetBytes) : budget_(budgetBytes) {}

size_t DrawingCache::KeyHash::operator()(const Key &key) const
{
    size_t h = std::hash<quint64>()(key.image);
    // Each field's hash is folded into h in turn, so the same values in different fields give
    // different results.
    const auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<int>()(key.pixels.width()));
    mix(std::hash<int>()(key.pixels.height()));
    mix(std::hash<double>()(key.devicePixelRatio));
    // A tint mixes its hash plus one, which keeps most tints apart from no tint, which mixes 0.
    mix(key.tint ? std::hash<QRgb>()(*key.tint) + 1 : 0);
    return h;
}

QImage DrawingCache::find(const Key &key)
{
    const std::lock_guard lock(mutex_);
    const auto found = index_.find(key);
    if (found == index_.end())
        return {};
    // splice relinks the node at the front without copying it, so the iterator stored in index_
    // stays valid.
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->second;
}

void DrawingCache::insert(const Key &key, const QImage &drawing)
{
    const qint64 size = drawing.sizeInBytes();
    // A null drawing is never kept. With the default 32 MB budget, anything over 8 MB is refused:
    // a 1500-pixel square at 4 bytes a pixel (9 MB) is refused.
    if (drawing.isNull() || size > budget_ / 4)
        return;
    const std::lock_guard lock(mutex_);
    // An older drawing under the same key goes first, so its bytes are not counted twice and the
    // map keeps one entry per key.
    if (const auto found = index_.find(key); found != index_.end()) {
        bytes_ -= found->second->second.sizeInBytes();
        entries_.erase(found->second);
        index_.erase(found);
    }
    entries_.emplace_front(key, drawing);
    index_.emplace(key, entries_.begin());
    bytes_ += size;
    evictBeyond(budget_);
}

void DrawingCache::forget(quint64 image)
{
    const std::lock_guard lock(mutex_);
    // The whole list is walked because the map is keyed by the full key, not by the image alone.
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->first.image == image) {
            bytes_ -= it->second.sizeInBytes();
            // The key is erased from the map before the list node that owns it is destroyed.
            index_.erase(it->first);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

qint64 DrawingCache::bytes() const
{
    const std::lock_guard lock(mutex_);
    return bytes_;
}

qsizetype DrawingCache::count() const
{
    const std::lock_guard lock(mutex_);
    return qsizetype(entries_.size());
}

void DrawingCache::clear()
{
    const std::lock_guard lock(mutex_);
    evictBeyond(0);
}

void DrawingCache::evictBeyond(qint64 budget)
{
    while (bytes_ > budget && !entries_.empty()) {
        bytes_ -= entries_.back().second.sizeInBytes();
        index_.erase(entries_.back().first);
        entries_.pop_back();
    }
}

} // namespace nookly
