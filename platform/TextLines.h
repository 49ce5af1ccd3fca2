#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QTextOption>

namespace nookly {

// `text` broken into the lines a label would show at `width` pixels in `font`, each without the
// spaces at its ends, breaking as `wrap` says (at word boundaries, or there and anywhere in a
// word longer than a line).
QStringList wrappedLines(const QString &text, const QFont &font, int width, QTextOption::WrapMode wrap);

} // namespace nookly
