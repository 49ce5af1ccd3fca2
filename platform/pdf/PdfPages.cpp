// The PDF module: QtPdf behind the entry declared in platform/PdfModule.h, opened by
// platform/PdfRendering.cpp at the first PDF.
#include "platform/PdfModule.h"

#include <QBuffer>
#include <QPdfDocument>

namespace {

class LoadedPdf {
  public:
    explicit LoadedPdf(const QByteArray &bytes)
    {
        buffer_.setData(bytes);
        if (buffer_.open(QIODevice::ReadOnly))
            document_.load(&buffer_);
    }
    ~LoadedPdf() { document_.close(); }

    bool isReady() const
    {
        return document_.status() == QPdfDocument::Status::Ready && document_.pageCount() > 0;
    }
    QPdfDocument &document() { return document_; }

  private:
    QBuffer buffer_; // outlives the document, which reads it while loaded
    QPdfDocument document_;
};

QSizeF firstPagePointSize(const QByteArray &pdf)
{
    LoadedPdf loaded(pdf);
    if (!loaded.isReady())
        return {};
    return loaded.document().pagePointSize(0);
}

QImage renderFirstPage(const QByteArray &pdf, const QSize &pixels)
{
    LoadedPdf loaded(pdf);
    if (!loaded.isReady())
        return {};
    return loaded.document().render(0, pixels);
}

constexpr nookly::PdfModule module{nookly::PdfModule::currentVersion, firstPagePointSize, renderFirstPage};

} // namespace

extern "C" Q_DECL_EXPORT const nookly::PdfModule *nookly_pdf_module()
{
    return &module;
}
