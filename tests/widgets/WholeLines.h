#pragma once

// Checks that a one-line label shows its text whole: shortened with an ellipsis where it must,
// never cut off at a side or at its baseline.

#include "platform/Preferences.h"
#include "platform/Text.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QTextLayout>
#include <QTranslator>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace nookly::test {

// The English interface for the life of the guard, as a launch with English chosen installs
// it; without a guard the interface is the Chinese of the keys. Nothing else of the process
// (Qt's own catalogue, the locale) changes, so the tests after it run as before.
class EnglishInterface {
  public:
    EnglishInterface() : installed_(translator_.load(QStringLiteral(":/i18n/nookly_en.qm")))
    {
        if (installed_)
            QCoreApplication::installTranslator(&translator_);
    }
    ~EnglishInterface()
    {
        if (installed_)
            QCoreApplication::removeTranslator(&translator_);
    }
    EnglishInterface(const EnglishInterface &) = delete;
    EnglishInterface &operator=(const EnglishInterface &) = delete;
    bool installed() const { return installed_; }

  private:
    QTranslator translator_;
    bool installed_;
};

// The font a Chinese desktop gives the application (fontconfig's choice for zh_CN), for the
// life of the guard: every line is then set in it, taller than a Latin font's.
class ChineseDesktopFont {
  public:
    ChineseDesktopFont() : before_(QApplication::font())
    {
        QFont chinese(QStringLiteral("Noto Sans CJK SC"));
        chinese.setPointSizeF(before_.pointSizeF());
        QApplication::setFont(chinese);
    }
    ~ChineseDesktopFont() { QApplication::setFont(before_); }
    ChineseDesktopFont(const ChineseDesktopFont &) = delete;
    ChineseDesktopFont &operator=(const ChineseDesktopFont &) = delete;

  private:
    QFont before_;
};

// The height of the line `text` lays out in `font`, fallback fonts included.
inline double laidOutLineHeight(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.height();
}

// The number of rows of `picture` that hold anything but its commonest colour.
inline int inkRows(const QImage &picture)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background, -1))
            background = it.key();
    int rows = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != background) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

// The label, as shown in its window: as tall as its line, not covered by the edges of the
// widgets it stands in, with as many rows of ink as the same text where nothing can cut it, and
// its whole width laid out without cutting a letter (the shown text fits).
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
    // The rows of ink the label draws, against those of the same text in a label taller by 20
    // pixels, where nothing can be cut: a line cut at its baseline loses the rows below it.
    QLabel free(shown);
    free.setFont(label->font());
    free.setAlignment(label->alignment());
    free.setContentsMargins(label->contentsMargins());
    free.resize(label->width(), label->height() + 20);
    // grab() paints the label; it changes nothing of it.
    const int drawn = inkRows(const_cast<QLabel *>(label)->grab().toImage());
    const int whole = inkRows(free.grab().toImage());
    if (drawn != whole)
        return ::testing::AssertionFailure()
               << "\"" << shown.toStdString() << "\" shows " << drawn << " rows of ink of its " << whole;
    return ::testing::AssertionSuccess();
}

} // namespace nookly::test
