#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

namespace nookly {

// The working memory of the decodes running at once, bitmaps here and vector files in the
// decoder processes. Most formats cannot decode at a reduced size (GIF, BMP, ICO, TIFF, WebP, HEIC), so a
// file is decoded whole, up to the image allocation limit, before it is scaled down: four loading threads on
// four such files would hold four times that limit. A decode reserves what it will take before it starts and
// waits while that does not fit beside the others; one larger than the whole allowance runs alone. A small
// decode (an icon) never waits, so a thread that draws is not held up behind a large file.
class DecodeAllowance {
  public:
    // Beside the decoded pictures' budget (128 MB), what the loading threads and the decoder
    // processes may hold at once for the files under way: the application and its decoders stay
    // within some 400 MB. A larger decode (up to Qt's image allocation limit, 128 MB) runs alone.
    static constexpr qint64 defaultBytes = qint64(96) << 20;
    // What a decode of up to 1024 × 1024 pixels takes, decoded and scaled.
    static constexpr qint64 smallBytes = qint64(8) << 20;

    static DecodeAllowance &shared();
    explicit DecodeAllowance(qint64 bytes);

    // Held for the length of one decode.
    class Grant {
      public:
        Grant(DecodeAllowance &allowance, qint64 bytes);
        ~Grant();
        Grant(const Grant &) = delete;
        Grant &operator=(const Grant &) = delete;

      private:
        DecodeAllowance &allowance_;
        qint64 bytes_;
    };

    qint64 reserved() const;

  private:
    void take(qint64 bytes);
    void give(qint64 bytes);

    const qint64 capacity_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    qint64 reserved_ = 0;
};

} // namespace nookly
