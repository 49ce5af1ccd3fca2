/*
 * Forwards two PDF queries to the module loaded on first use, so a missing or mismatched module
 * gives the same empty results as an unreadable document. pdfModule opens the library once per
 * process through a function-local static, and later calls only read the cached pointer or null.
 */
#include "platform/PdfRendering.h"

#include "platform/HelperFiles.h"
#include "platform/PdfModule.h"

#include <QLibrary>

namespace nookly::pdfRendering {

namespace {

// Opened once for the process and never closed; none when it is missing or from another build.
const PdfModule *pdfModule()
{
    // The lambda runs once even when threads call at the same moment, and a failure is cached too,
    // so the warning is logged once and loading is never retried.
    static const PdfModule *const loaded = []() -> const PdfModule * {
        QLibrary library(modulePath());
        if (!library.load()) {
            qWarning("PDF files cannot be drawn: %s", qPrintable(library.errorString()));
            return nullptr;
        }
        const auto entry = reinterpret_cast<PdfModuleEntry>(library.resolve(pdfModuleEntryName));
        const PdfModule *module = entry ? entry() : nullptr;
        if (!module || module->version != PdfModule::currentVersion) {
            qWarning("PDF files cannot be drawn: %s is from another build", qPrintable(library.fileName()));
            return nullptr;
        }
        return module;
    }();
    return loaded;
}

} // namespace

QString modulePath()
{
    return helperFilePath(QString::fromLatin1(pdfModuleFileName));
}

std::optional<QSizeF> firstPagePointSize(const QByteArray &pdf)
{
    const PdfModule *module = pdfModule();
    if (!module)
        return std::nullopt;
    const QSizeF size = module->firstPagePointSize(pdf);
    // An invalid size from the module, as for bytes with no page, becomes none here.
    if (!size.isValid())
        return std::nullopt;
    return size;
}

QImage renderFirstPage(const QByteArray &pdf, const QSize &pixels)
{
    const PdfModule *module = pdfModule();
    return module ? module->renderFirstPage(pdf, pixels) : QImage();
}

} // namespace nookly::pdfRendering
