#pragma once

// Hostile icon files of a few kilobytes, made by the tests: each one hung, froze or flooded
// memory of a loader that trusted it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>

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

inline QByteArray littleEndian16(int value)
{
    QByteArray out(2, '\0');
    qToLittleEndian(quint16(value), out.data());
    return out;
}

inline QByteArray littleEndian32(quint32 value)
{
    QByteArray out(4, '\0');
    qToLittleEndian(value, out.data());
    return out;
}

inline QByteArray bigEndian32(quint32 value)
{
    QByteArray out(4, '\0');
    qToBigEndian(value, out.data());
    return out;
}

inline QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    const QByteArray body = type + data;
    const quint32 crc =
        quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size())));
    return bigEndian32(quint32(data.size())) + body + bigEndian32(crc);
}

// A real PNG of `side` × `side` grey pixels, all zero: a few kilobytes per thousand pixels a
// side that decode to side² × 4 bytes.
inline QByteArray zeroPng(int side)
{
    const QByteArray header =
        bigEndian32(quint32(side)) + bigEndian32(quint32(side)) + QByteArray("\x08\x00\x00\x00\x00", 5);
    z_stream z{};
    deflateInit(&z, 9);
    QByteArray compressed;
    const QByteArray row(side + 1, '\0'); // filter byte, then the row
    for (int y = 0; y < side; ++y) {
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(row.constData()));
        z.avail_in = uInt(row.size());
        const int flush = y + 1 == side ? Z_FINISH : Z_NO_FLUSH;
        do {
            char chunk[64 * 1024];
            z.next_out = reinterpret_cast<Bytef *>(chunk);
            z.avail_out = sizeof chunk;
            deflate(&z, flush);
            compressed.append(chunk, qsizetype(sizeof chunk - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", compressed) +
           pngChunk("IEND", {});
}

// An SVG whose one <image> embeds zeroPng(5600) in `attribute` ("href" or "xlink:href"): drawn,
// it decodes 125 MB at every parse.
inline QByteArray embeddedPngSvg(const QByteArray &attribute = "xlink:href")
{
    static const QByteArray png = zeroPng(5600).toBase64();
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\"22\" height=\"22\"><rect width=\"22\" height=\"11\"/><image width=\"22\" height=\"22\" " +
           attribute + "=\"data:image/png;base64," + png + "\"/></svg>";
}

// 43 bytes: a 5000 × 5000 logical screen with a two-colour table, a control block making
// colour 0 transparent, and one 1 × 1 frame of colour 1 at (x, y).
inline QByteArray gifScreenBomb(int x = 0, int y = 0)
{
    QByteArray gif("GIF89a");
    gif += littleEndian16(5000) + littleEndian16(5000) + QByteArray("\x80\x00\x00", 3);
    gif += QByteArray("\x00\x00\x00\xFF\x00\x00", 6);         // black, red
    gif += QByteArray("\x21\xF9\x04\x01\x00\x00\x00\x00", 8); // colour 0 transparent
    gif += QByteArray("\x2C", 1) + littleEndian16(x) + littleEndian16(y) + littleEndian16(1) +
           littleEndian16(1) + QByteArray(1, '\0');
    gif += QByteArray("\x02\x02\x4C\x01\x00\x3B", 6); // clear, 1, end; trailer
    return gif;
}

// 1,080 bytes: an 8-bit run-length BMP of 5600 × 5600 pixels whose data ends at once.
inline QByteArray rleBmpBomb()
{
    const QByteArray palette(256 * 4, '\x40');
    const QByteArray data("\x00\x01", 2); // end of bitmap
    const quint32 offset = 14 + 40 + quint32(palette.size());
    QByteArray bmp("BM");
    bmp += littleEndian32(offset + quint32(data.size())) + littleEndian32(0) + littleEndian32(offset);
    bmp += littleEndian32(40) + littleEndian32(5600) + littleEndian32(5600) + littleEndian16(1) +
           littleEndian16(8) + littleEndian32(1) + littleEndian32(quint32(data.size())) + littleEndian32(0) +
           littleEndian32(0) + littleEndian32(256) + littleEndian32(0);
    return bmp + palette + data;
}

// A progressive grayscale JPEG of `side` × `side` pixels and `scans` scans, each one run of
// empty blocks over the whole picture (a few dozen bytes a scan): every scan makes the reader
// visit every block once more, so 30,000 of them cost a minute of one core to decode.
inline QByteArray progressiveScanBomb(int scans, int side = 5600)
{
    const auto u16 = [](int value) { return QByteArray(1, char(value >> 8)) + char(value & 0xFF); };
    QByteArray jpeg("\xFF\xD8", 2);
    jpeg += QByteArray("\xFF\xDB", 2) + u16(67) + '\0' + QByteArray(64, '\x01'); // one table of ones
    jpeg += QByteArray("\xFF\xC2", 2) + u16(11) + '\x08' + u16(side) + u16(side) +
            QByteArray("\x01\x01\x11\x00", 4); // progressive, one component sampled 1 × 1
    // DC table 0 and AC table 0, each a single one-bit code: category 0 and a run of at least
    // 2^14 empty blocks (EOB14).
    jpeg +=
        QByteArray("\xFF\xC4", 2) + u16(20) + '\x00' + QByteArray("\x01", 1) + QByteArray(15, '\0') + '\0';
    jpeg +=
        QByteArray("\xFF\xC4", 2) + u16(20) + '\x10' + QByteArray("\x01", 1) + QByteArray(15, '\0') + '\xE0';

    // One scan: the AC coefficients of every block, in runs of 32,767 empty blocks ('0' and
    // fourteen '1's each), stuffed and padded as the format wants.
    const int blocks = ((side + 7) / 8) * ((side + 7) / 8);
    QByteArray scan = QByteArray("\xFF\xDA", 2) + u16(8) + QByteArray("\x01\x01\x00\x01\x3F\x00", 6);
    quint32 bits = 0;
    int count = 0;
    const auto put = [&](int bit) {
        bits = (bits << 1) | quint32(bit);
        if (++count == 8) {
            scan += char(bits);
            if (bits == 0xFF)
                scan += '\0';
            bits = 0;
            count = 0;
        }
    };
    for (int covered = 0; covered < blocks; covered += 32767) {
        put(0);
        for (int i = 0; i < 14; ++i)
            put(1);
    }
    while (count != 0)
        put(1);
    jpeg += scan.repeated(scans);
    jpeg += QByteArray("\xFF\xD9", 2);
    return jpeg;
}

} // namespace nookly::test::hostile
