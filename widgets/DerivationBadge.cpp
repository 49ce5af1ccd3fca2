/*
 * A CapsuleTag set up for one Derivation, whose glyph shape and fill both follow isVector.
 */
#include "widgets/DerivationBadge.h"

#include "widgets/Symbols.h"
#include "widgets/TextStyle.h"

namespace nookly {

DerivationBadge::DerivationBadge(Derivation derivation, QWidget *parent)
    : CapsuleTag(badgeText(derivation), parent), derivation_(derivation)
{
    applyTextStyle(this, TextStyle::caption2, QColor(), Face::medium);
    // Diamond and green for vector kinds, dot and grey otherwise; colour() uses the same test, so
    // shape and fill always agree.
    setSymbol(isVector(derivation) ? Symbol::diamondFill : Symbol::circleFill, 7);
    setPadding(6, 2);
    // White text and glyph on the derivation's fill.
    setColors(Qt::white, colour(derivation));
    setToolTip(displayLabel(derivation));
}

QColor DerivationBadge::colour(Derivation derivation)
{
    return isVector(derivation) ? QColor::fromRgbF(0.16F, 0.55F, 0.30F)
                                : QColor::fromRgbF(0.40F, 0.42F, 0.47F);
}

} // namespace nookly
