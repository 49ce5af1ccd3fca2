/*
 * Tests the Derivation helpers: each of the four values round-trips through its raw string,
 * reports whether it is vector and gives its kind label, badge text and display label, while
 * unknown or empty raw strings give no value. helpText is checked to return the display name alone
 * for source derivations and to add the derivation's label for vectorised ones.
 */
#include "library/IconCandidate.h"

#include <gtest/gtest.h>

using namespace nookly;

TEST(DerivationTest, RawValuesAndLabels)
{
    struct Case {
        Derivation derivation;
        const char *raw;
        bool vector;
        const char *kind, *badge;
    };
    // Without a translator the labels are the Chinese keys themselves.
    const Case cases[] = {
        {Derivation::sourceVectorPDF, "源·矢量PDF", true, "矢量", "源 PDF"},
        {Derivation::sourceVectorSVG, "源·矢量SVG", true, "矢量", "源 SVG"},
        {Derivation::sourceRaster, "源·位图", false, "位图", "源 PNG"},
        {Derivation::vectorized, "已矢量化", true, "矢量", "已矢量化"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(rawValue(c.derivation), QString::fromUtf8(c.raw));
        // The raw string parses back to the same value.
        EXPECT_EQ(derivationFromRawValue(QString::fromUtf8(c.raw)), c.derivation);
        EXPECT_EQ(isVector(c.derivation), c.vector);
        EXPECT_EQ(kindLabel(c.derivation), QString::fromUtf8(c.kind));
        EXPECT_EQ(badgeText(c.derivation), QString::fromUtf8(c.badge));
        EXPECT_EQ(displayLabel(c.derivation), QString::fromUtf8(c.raw));
    }
    // An enumerator's name is not a raw value; only the stored strings parse.
    EXPECT_FALSE(derivationFromRawValue("sourceRaster"));
    EXPECT_FALSE(derivationFromRawValue(QString()));
}

TEST(DerivationTest, HelpTextNamesTheDerivationOfVectorisedCandidatesOnly)
{
    IconCandidate candidate;
    candidate.displayName = "star";
    for (Derivation source :
         {Derivation::sourceVectorPDF, Derivation::sourceVectorSVG, Derivation::sourceRaster}) {
        candidate.derivation = source;
        EXPECT_EQ(helpText(candidate), "star");
    }
    candidate.derivation = Derivation::vectorized;
    EXPECT_EQ(helpText(candidate), "star \u00B7 已矢量化");
}
