#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace nookly {

enum class Symbol;

// A short text (and optionally a glyph before it) on a filled capsule: the library's file tags,
// the provenance badge. Sized to its content; never elided.
class CapsuleTag : public QWidget {
    Q_OBJECT

  public:
    explicit CapsuleTag(const QString &text = {}, QWidget *parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString &text);
    void setSymbol(std::optional<Symbol> symbol, double pointSize = 7);
    void setColors(const QColor &foreground, const QColor &background);
    // Horizontal and vertical padding around the content, and the gap between glyph and text.
    void setPadding(int horizontal, int vertical);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QString text_;
    std::optional<Symbol> symbol_;
    double symbolSize_ = 7;
    QColor foreground_;
    QColor background_;
    int horizontalPadding_ = 5;
    int verticalPadding_ = 1;
    static constexpr int symbolGap = 3;
};

} // namespace nookly
