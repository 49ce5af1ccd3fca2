#pragma once

#include <QString>

namespace nookly::jsonText {

// `value` as a JSON string literal, quotes included: quote, backslash and control characters
// escaped (\n, \r and \t by name, the others as \u00xx), everything else written as it stands,
// so hand-laid JSON files keep their non-ASCII text readable.
QString quoted(const QString &value);

} // namespace nookly::jsonText
