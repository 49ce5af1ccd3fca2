#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <optional>

// What the decoder process does with one file, and how its answer travels back. The examination
// itself runs in whatever process calls it; the application only ever calls it through
// DecoderProcess, so a file that hangs, crashes or eats memory takes the decoder down, never
// the application.
namespace nookly::vectorExamination {

enum class Verdict : quint32 {
    rejected = 0, // does not decode, or fails to draw
    bitmap = 1,   // not a vector source after all: decode it as a bitmap
    pdf = 2,
    svg = 3,
};

struct Examination {
    Verdict verdict = Verdict::rejected;
    QSizeF size;                        // points; vector verdicts only
    QByteArray drawn;                   // svg: the copy without outside references
    std::optional<QByteArray> svgAsPdf; // svg: the one-page PDF made from `drawn`
};

// The longest side, in pixels, of the drawings made to vet a file: the bar at 2x and the largest
// preview the interface draws. A file that draws at these draws at the sizes in between.
inline constexpr int vettedSides[] = {44, 256};

// Opens the bytes the way Image::fromData would and, for a vector source, draws it at the
// vetted sizes and makes the PDF of an SVG. `formatHint` is the lower-case file extension.
Examination examine(const QByteArray &bytes, const QString &formatHint);

// Whether the bytes go to the decoder process at all: PDF or SVG by content or by name.
bool needsVetting(const QByteArray &bytes, const QString &formatHint);

// The decoder process's side: answers requests on `fd` until it is closed. Returns the exit
// status.
int serve(int fd);

// Framing, shared by both sides. A request is the hint and the file's bytes; an answer the
// examination.
QByteArray encodeRequest(const QByteArray &bytes, const QString &formatHint);
QByteArray encodeAnswer(const Examination &examination);

} // namespace nookly::vectorExamination
