#pragma once

// Hostile icon files of a few kilobytes, made by the tests: each one hung, froze or flooded
// memory of a loader that trusted it.

#include <QByteArray>
#include <QList>
#include <QString>

#include <zlib.h>

namespace nookly::test::hostile {

// A PDF of the given objects (numbered from 1, the first the catalog) with a correct
// cross-reference table.
inline QByteArray pdfOfObjects(const QList<QByteArray> &objects)
{
    QByteArray pdf("%PDF-1.4\n");
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

inline QByteArray stream(const QByteArray &dictionary, const QByteArray &content)
{
    return "<< " + dictionary + " /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
           "\nendstream";
}

// A page tree whose /Kids names its own /Pages node.
inline QByteArray loopingPdf()
{
    return pdfOfObjects({"<< /Type /Catalog /Pages 2 0 R >>",
                         "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 2 >>",
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 22 22] >>"});
}

// Forms each drawing the level below ten times, nine levels deep: 10^9 fills from 2 KB.
inline QByteArray fanOutPdf()
{
    constexpr int levels = 9;
    QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 22 22] /Resources << /XObject << /F "
        "5 0 R >> >> /Contents 4 0 R >>",
        stream("", QByteArray("/F Do ").repeated(10))};
    for (int level = 0; level < levels; ++level) {
        const int self = 5 + level;
        const bool last = level == levels - 1;
        const QByteArray resources =
            last ? QByteArray()
                 : "/Resources << /XObject << /F " + QByteArray::number(self + 1) + " 0 R >> >>";
        objects.append(stream("/Type /XObject /Subtype /Form /BBox [0 0 22 22] " + resources,
                              last ? QByteArray("0 0 22 22 re f") : QByteArray("/F Do ").repeated(10)));
    }
    return pdfOfObjects(objects);
}

// A gzip-compressed SVG that unpacks to `unpackedMegabytes` (a comment of spaces).
inline QByteArray gzipBombSvg(int unpackedMegabytes)
{
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray out;
    const auto feed = [&](const QByteArray &in, int flush) {
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        z.avail_in = uInt(in.size());
        do {
            char chunk[64 * 1024];
            z.next_out = reinterpret_cast<Bytef *>(chunk);
            z.avail_out = sizeof chunk;
            deflate(&z, flush);
            out.append(chunk, qsizetype(sizeof chunk - z.avail_out));
        } while (z.avail_out == 0);
    };
    feed("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"22\" height=\"22\"><!--", Z_NO_FLUSH);
    const QByteArray spaces(1 << 20, ' ');
    for (int i = 0; i < unpackedMegabytes; ++i)
        feed(spaces, Z_NO_FLUSH);
    feed("--><rect width=\"22\" height=\"22\"/></svg>", Z_FINISH);
    deflateEnd(&z);
    return out;
}

// An SVG of a black square with an <image> over it naming `href`.
inline QByteArray svgWithImage(const QString &href)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                          "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"20\" height=\"20\">"
                          "<rect width=\"4\" height=\"4\"/>"
                          "<image x=\"0\" y=\"0\" width=\"20\" height=\"20\" xlink:href=\"%1\"/></svg>")
        .arg(href)
        .toUtf8();
}

} // namespace nookly::test::hostile
