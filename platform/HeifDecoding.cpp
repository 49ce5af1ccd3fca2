/*
 * Decodes HEIF bytes through libheif, loaded at run time. api() opens the library once and
 * resolves every function used into one table. When the library or any one of those functions is
 * missing, it answers null for the rest of the process. isSupported checks the file-type box
 * first. primaryOf parses the bytes in place and takes the primary image's handle.
 * primaryImageSize reads its header size, and decodePrimaryImage decodes it to interleaved RGBA
 * and copies it row by row into a QImage. HeifDeleter frees each libheif object through the same
 * table.
 */
#include "platform/HeifDecoding.h"

#include "platform/ImageDecoding.h"

#include <QLibrary>

#include <libheif/heif.h> // declarations only: the library itself is opened at run time

#include <algorithm>
#include <cstring>
#include <memory>

namespace nookly::heifDecoding {

namespace {

// The libheif functions this file calls, resolved from libheif.so.1.
struct Api {
    // Each member has the exact type of the libheif function it holds, so calls through it use the
    // header's signature.
    decltype(&heif_init) init;
    decltype(&heif_check_filetype) checkFiletype;
    decltype(&heif_context_alloc) contextAlloc;
    decltype(&heif_context_free) contextFree;
    decltype(&heif_context_read_from_memory_without_copy) readFromMemory;
    decltype(&heif_context_get_primary_image_handle) primaryImageHandle;
    decltype(&heif_image_handle_release) handleRelease;
    decltype(&heif_image_handle_get_width) handleWidth;
    decltype(&heif_image_handle_get_height) handleHeight;
    decltype(&heif_decode_image) decodeImage;
    decltype(&heif_image_release) imageRelease;
    decltype(&heif_image_get_width) imageWidth;
    decltype(&heif_image_get_height) imageHeight;
    decltype(&heif_image_get_plane_readonly) planeReadonly;
};

template <typename F> bool resolve(QLibrary &library, const char *name, F &function)
{
    // Null when the library has no such symbol, which then fails the whole table.
    function = reinterpret_cast<F>(library.resolve(name));
    return function != nullptr;
}

// Opened once for the process and never closed; none when libheif is not installed.
const Api *api()
{
    // A function-local static is initialised once even when the first calls come from several
    // threads at once, so only one thread loads the library.
    static const std::unique_ptr<const Api> loaded = []() -> std::unique_ptr<const Api> {
        // Asks for the library named heif with major version 1, libheif.so.1.
        QLibrary library(QStringLiteral("heif"), 1);
        if (!library.load())
            return nullptr;
        auto a = std::make_unique<Api>();
        const bool complete =
            resolve(library, "heif_init", a->init) &&
            resolve(library, "heif_check_filetype", a->checkFiletype) &&
            resolve(library, "heif_context_alloc", a->contextAlloc) &&
            resolve(library, "heif_context_free", a->contextFree) &&
            resolve(library, "heif_context_read_from_memory_without_copy", a->readFromMemory) &&
            resolve(library, "heif_context_get_primary_image_handle", a->primaryImageHandle) &&
            resolve(library, "heif_image_handle_release", a->handleRelease) &&
            resolve(library, "heif_image_handle_get_width", a->handleWidth) &&
            resolve(library, "heif_image_handle_get_height", a->handleHeight) &&
            resolve(library, "heif_decode_image", a->decodeImage) &&
            resolve(library, "heif_image_release", a->imageRelease) &&
            resolve(library, "heif_image_get_width", a->imageWidth) &&
            resolve(library, "heif_image_get_height", a->imageHeight) &&
            resolve(library, "heif_image_get_plane_readonly", a->planeReadonly);
        // A single missing function makes the library count as absent rather than partly usable.
        if (!complete)
            return nullptr;
        // Sets up libheif's codecs once for the process; never undone.
        a->init(nullptr);
        // The QLibrary object goes out of scope here, but its destructor does not unload the
        // library, so the table's pointers stay valid.
        return a;
    }();
    return loaded.get();
}

struct HeifDeleter {
    // api() is non-null whenever one of these objects exists, since only the loaded table can have
    // made it.
    void operator()(heif_context *c) const { api()->contextFree(c); }
    void operator()(heif_image_handle *h) const { api()->handleRelease(h); }
    void operator()(heif_image *i) const { api()->imageRelease(i); }
};
template <typename T> using HeifPtr = std::unique_ptr<T, HeifDeleter>;

} // namespace

bool isSupported(const QByteArray &bytes)
{
    // Every HEIF file opens with its file-type box, which libheif checks for first: any other
    // file is told apart here without opening the library.
    if (bytes.size() < 12 || std::memcmp(bytes.constData() + 4, "ftyp", 4) != 0)
        return false;
    const Api *heif = api();
    if (!heif)
        return false;
    // The check is given the first 64 bytes, or all of them when there are fewer.
    const int checked = int(std::min<qsizetype>(bytes.size(), 64));
    return heif->checkFiletype(reinterpret_cast<const uint8_t *>(bytes.constData()), checked) ==
           heif_filetype_yes_supported;
}

namespace {

// The parsed file and its primary image's handle; the context is read in place from `bytes`,
// which must outlive it.
struct Primary {
    // Members are destroyed in reverse order, so the handle is released before the context it came
    // from.
    HeifPtr<heif_context> context;
    HeifPtr<heif_image_handle> handle;
};

std::optional<Primary> primaryOf(const Api &heif, const QByteArray &bytes)
{
    // The handle starts null and is set only after the context has read the bytes.
    Primary primary{HeifPtr<heif_context>(heif.contextAlloc()), nullptr};
    if (!primary.context ||
        heif.readFromMemory(primary.context.get(), bytes.constData(), size_t(bytes.size()), nullptr).code !=
            heif_error_Ok)
        return std::nullopt;
    heif_image_handle *rawHandle = nullptr;
    if (heif.primaryImageHandle(primary.context.get(), &rawHandle).code != heif_error_Ok)
        return std::nullopt;
    primary.handle.reset(rawHandle);
    return primary;
}

} // namespace

std::optional<QSize> primaryImageSize(const QByteArray &bytes)
{
    const Api *heif = api();
    if (!heif)
        return std::nullopt;
    const std::optional<Primary> primary = primaryOf(*heif, bytes);
    if (!primary)
        return std::nullopt;
    // Only the header is read: no pixels are decoded here.
    return QSize(heif->handleWidth(primary->handle.get()), heif->handleHeight(primary->handle.get()));
}

QImage decodePrimaryImage(const QByteArray &bytes)
{
    const Api *heif = api();
    if (!heif)
        return {};
    const std::optional<Primary> primary = primaryOf(*heif, bytes);
    if (!primary)
        return {};
    heif_image_handle *const handle = primary->handle.get();
    // The declared size is checked before decoding, so an image that fitsAllocationLimit rejects
    // is refused before libheif allocates its pixels.
    if (!imageDecoding::fitsAllocationLimit(QSize(heif->handleWidth(handle), heif->handleHeight(handle))))
        return {};

    heif_image *rawImage = nullptr;
    // The RGB colorspace with interleaved RGBA chroma gives one plane of four bytes per pixel,
    // laid out as Format_RGBA8888 expects.
    if (heif->decodeImage(handle, &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr)
            .code != heif_error_Ok)
        return {};
    const HeifPtr<heif_image> decoded(rawImage);
    const int width = heif->imageWidth(decoded.get(), heif_channel_interleaved);
    const int height = heif->imageHeight(decoded.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t *plane = heif->planeReadonly(decoded.get(), heif_channel_interleaved, &stride);
    // The decoded size is checked again because it need not match the handle's. The stride must
    // cover a full row: a width of 100 needs at least 400 bytes, or the copy would read past the
    // row.
    if (!plane || !imageDecoding::fitsAllocationLimit(QSize(width, height)) || stride < width * 4)
        return {};

    // Null when the allocation fails.
    QImage image(width, height, QImage::Format_RGBA8888);
    if (image.isNull())
        return {};
    // Rows are copied one at a time because libheif's stride may differ from the QImage's
    // bytesPerLine. qsizetype keeps y times stride from overflowing int; for example, 30000 times
    // 80000 is 2.4 billion.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), plane + qsizetype(y) * stride, size_t(width) * 4);
    return image;
}

} // namespace nookly::heifDecoding
