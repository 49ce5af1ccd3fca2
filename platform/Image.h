#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>

#include <atomic>
#include <memory>
#include <optional>

class QPaintDevice;
class QPainter;
class QRectF;
class QString;

namespace nookly {

class RefusedFiles;

// What the files of one load share while they are vetted: the files it has refused (the same
// file given twice is refused once; a later load, the user adding it again, vets it anew) and
// whether it was cancelled (a file that timed out is then not tried a second time).
struct LoadVetting {
    RefusedFiles *refused = nullptr;
    const std::atomic<bool> *cancelled = nullptr;
};

// The decoded image of an icon: an immutable value, cheap to copy (shared data) and safe to
// read and draw from any thread. It is either a bitmap or a vector source (PDF page 0 or SVG)
// that keeps its bytes and draws sharp at any size.
//
// Size is in points; one point is one device-independent pixel. A bitmap's point size is its
// pixel size; a PDF's is its first page's media box; an SVG's is its intrinsic size (the root
// element's width and height, or its view box), fractions kept.
class Image {
  public:
    enum class Kind { Bitmap, Pdf, Svg };

    Image() = default; // the null image

    // Decodes a file by its content: bitmaps through the image readers, HEIC through libheif,
    // SVG and PDF through their renderers. A null image when it does not decode, when the
    // path is not a regular file (FIFOs, sockets and folders are never opened), when the file
    // or the bitmap it declares would exceed the allocation limit (QImageReader::allocationLimit).
    // Files are untrusted: a PDF or SVG is first opened and drawn by a decoder process
    // (DecoderPool), and a file that hangs, crashes it or runs out of its memory gives the null
    // image, as does the same file again within one load (`vetting`). A bitmap is decoded at
    // most imageDecoding::maxDecodedSide pixels a side; its picture is kept in the library's one
    // budget (DrawingCache::decodedPictures) and read again from the file when that dropped it.
    // `svgAsPdf`, when given, receives the one-page PDF the decoder made of an SVG. Safe to call
    // from any thread; it may take the decoder's time limit.
    using Vetting = LoadVetting;
    static Image fromFile(const QString &path, std::optional<QByteArray> *svgAsPdf = nullptr,
                          const Vetting &vetting = {});
    // The same for bytes in memory, decoded in this process: for bytes the application made
    // itself or has vetted. The content decides the format; `formatHint`, a lower-case
    // extension ("svg", "png", ...) or empty, is tried when the content is not recognised.
    // A bitmap is decoded at the same bounded size and keeps its picture with it.
    static Image fromData(const QByteArray &bytes, const QString &formatHint = {});
    // A vector source the decoder process has already opened: nothing is parsed here.
    // `source` is the file's bytes, `drawn` what is drawn (for an SVG, its copy without
    // outside references).
    static Image fromVetted(Kind kind, const QSizeF &size, const QByteArray &source, const QByteArray &drawn);
    // A bitmap image around an already decoded QImage (converted to ARGB32_Premultiplied),
    // kept whole with the image.
    static Image fromBitmap(const QImage &bitmap);

    bool isNull() const { return !d_; }
    Kind kind() const;
    // Size in points; (0, 0) for the null image.
    QSizeF size() const;
    // The pixel size of the first bitmap representation, as the file has it (also when it was
    // decoded smaller): set for bitmaps, none for PDF and SVG sources.
    std::optional<QSize> naturalPixelSize() const;
    // The decoded bitmap (ARGB32_Premultiplied) for bitmaps, at its decoded size; a null QImage
    // for vector sources, and for a bitmap whose file has changed or gone since it was read once
    // its picture has been dropped from the budget.
    QImage bitmap() const;
    // This image with at least `longSide` pixels on its longer side, as far as its file has
    // them: a bitmap decoded smaller than that is read again from its file (when unchanged) at
    // up to that size, for callers that need more pixels than the views (a trace canvas of a
    // large resolution). The same image otherwise. Not kept in the budget: the caller holds it.
    Image withDetailFor(int longSide) const;
    // This image with its picture held by the copy, for a caller that draws it several times
    // and needs the same picture each time (an export's three scales): a bitmap whose picture
    // has left the budget is read from its file once more, now, and every drawing of the copy
    // comes from that one picture, whatever happens to the file later. The null image when the
    // picture is gone for good (the file changed or went). Vector sources and bitmaps that hold
    // their picture already are returned as they are.
    Image held() const;
    // The original PDF or SVG bytes for vector sources; empty for bitmaps.
    QByteArray vectorData() const;
    // The bytes that are drawn: for an SVG a copy that refers to nothing outside itself (no
    // files, no network; "data:" images stay), for a PDF its bytes; empty for bitmaps.
    QByteArray drawnData() const;
    // Identifies this image and its copies for the life of the process (0 for the null image).
    quint64 cacheKey() const;

    // Draws the whole image stretched into `target` (in the painter's coordinates), smoothly
    // scaled for bitmaps and rendered at the target's device resolution for vector sources. A
    // PDF drawn larger than the allocation limit allows is rasterised at the largest size
    // within it and scaled up. On a pixel device, without rotation, vector drawings come from
    // the shared DrawingCache, so a file is parsed once per size; on a vector device (a PDF)
    // an SVG is drawn as vectors. A window's painting never draws a vector source itself, nor
    // reads a bitmap's file again whose picture left the budget: that drawing is made off the
    // window's thread (ScreenDrawings), and the icon is blank until then.
    void draw(QPainter &painter, const QRectF &target) const;
    // Renders the whole image stretched into a transparent ARGB32_Premultiplied bitmap of
    // `pixels`. Downscaling a large bitmap is area-averaged, so it does not alias. A null
    // QImage for the null image, an empty size or one above the allocation limit. Kept in the
    // shared DrawingCache.
    QImage render(const QSize &pixels) const;
    // render() for the screen: within a ScreenDrawings::Scope, a drawing that takes parsing a
    // vector source or reading a bitmap's file again is made off the window's thread, and null
    // until then.
    QImage renderForScreen(const QSize &pixels) const { return screenDrawing(nullptr, pixels); }

  private:
    struct FileSource;
    // Bitmaps and HEIC, decoded here: their readers check sizes from the header.
    static Image bitmapFromData(const QByteArray &bytes, const QString &formatHint,
                                const std::optional<FileSource> &file);
    QImage picture() const;
    // The drawing of `pixels` for a painter on `device`. For a window's painting, one that takes
    // parsing a vector source or reading a bitmap's file again is made off its thread
    // (ScreenDrawings) and null until then; everything else is made here.
    QImage screenDrawing(const QPaintDevice *device, const QSize &pixels) const;
    // A bitmap of this image's sizes around `picture`, bound to no file.
    Image withPicture(QImage picture) const;

    struct Data;
    std::shared_ptr<const Data> d_;
};

} // namespace nookly
