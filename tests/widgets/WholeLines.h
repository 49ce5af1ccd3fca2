#pragma once

// Checks that a one-line label shows its text whole: shortened with an ellipsis where it must,
// never cut off at a side or at its baseline.

#include "platform/Preferences.h"
#include "platform/Text.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QTextLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

namespace nookly::test {

// Installs the interface language `language` ("en" or "zh-Hans") as a launch would.
inline void useLanguage(const char *language)
{
    prefs::setString(prefs::languagePreference, QString::fromLatin1(language));
    installTranslator();
}

// The height of the line `text` lays out in `font`, fallback fonts included.
inline double laidOutLineHeight(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.height();
}

// The label, as shown in its window: as tall as its line and not covered by the edges of the
// widgets it stands in, its text's last row of ink above its bottom edge, and its whole
// width laid out without cutting a letter (the shown text fits).
inline ::testing::AssertionResult drawsWholeLine(const QLabel *label)
{
    const QString shown = label->text();
    const double needed = laidOutLineHeight(shown, label->font());
    if (label->contentsRect().height() < std::ceil(needed) - 0.01)
        return ::testing::AssertionFailure()
               << "\"" << shown.toStdString() << "\" is " << label->contentsRect().height()
               << " px high, its line " << needed;
    if (label->fontMetrics().horizontalAdvance(shown) > label->contentsRect().width())
        return ::testing::AssertionFailure() << "\"" << shown.toStdString() << "\" is wider than its label";
    for (const QWidget *w = label->parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (!w->rect().contains(QRect(label->mapTo(w, QPoint(0, 0)), label->size())))
            return ::testing::AssertionFailure() << "\"" << shown.toStdString() << "\" is cut by the edge of "
                                                 << w->metaObject()->className();
    }
    // grab() paints the label; it changes nothing of it.
    const QImage picture = const_cast<QLabel *>(label)->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background, -1))
            background = it.key();
    int lowestInk = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != background)
                lowestInk = y;
    if (lowestInk < 0 || lowestInk >= picture.height() - 1)
        return ::testing::AssertionFailure() << "\"" << shown.toStdString() << "\" has ink down to row "
                                             << lowestInk << " of " << picture.height();
    return ::testing::AssertionSuccess();
}

} // namespace nookly::test
