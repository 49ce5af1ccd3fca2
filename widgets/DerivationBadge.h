#pragma once

#include "library/IconCandidate.h"
#include "widgets/CapsuleTag.h"

namespace nookly {

// Where an icon came from, as a small white badge: a diamond on green for vector kinds, a dot on
// grey for bitmaps, with the kind's short text; the long label is the hover text.
class DerivationBadge : public CapsuleTag {
    Q_OBJECT

  public:
    explicit DerivationBadge(Derivation derivation, QWidget *parent = nullptr);

    Derivation derivation() const { return derivation_; }

    // The badge's fill for a derivation.
    static QColor colour(Derivation derivation);

  private:
    Derivation derivation_;
};

} // namespace nookly
