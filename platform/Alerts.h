#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace nookly {

// What a modal alert asks. `buttons` are listed in the order of their importance: the first is
// the default; `cancelButton` is the one that closing the alert without choosing (Escape, the
// window's close button) stands for.
struct AlertRequest {
    // A warning asks before something that cannot be undone; an informational alert only tells.
    enum class Style { warning, informational };

    QString message;
    QString informativeText;
    QStringList buttons;
    qsizetype cancelButton = -1; // none: only a button ends the alert
    Style style = Style::warning;
};

// Runs a modal alert and answers the index of the button that ended it; none when the alert
// ended without a button. The application's alerts are QMessageBoxes (platform/ui); tests
// inject their answers.
class Alerts {
  public:
    virtual ~Alerts() = default;
    virtual std::optional<qsizetype> run(const AlertRequest &request) = 0;
};

} // namespace nookly
