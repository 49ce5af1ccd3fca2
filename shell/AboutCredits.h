#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace nookly {

// One run of the About panel's credits: its text, the link it carries (none when empty) and
// whether it is set in bold.
struct CreditRun {
    QString text;
    QUrl link;
    bool bold = false;

    friend bool operator==(const CreditRun &, const CreditRun &) = default;
};

// The credits under the application's name, in order: the description, the product page and
// support links, and the tracing package with its licences.
QList<CreditRun> aboutCredits();

// The licences under which the tracing package is offered, as shown after its name.
inline constexpr const char *tracerLicences = "MIT License";

} // namespace nookly
