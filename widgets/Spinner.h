#pragma once

#include <QWidget>

class QTimer;

namespace nookly {

// A small indeterminate progress indicator: spokes turning while it is visible.
class Spinner : public QWidget {
    Q_OBJECT

  public:
    explicit Spinner(int side = 16, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {side_, side_}; }

  protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

  private:
    static constexpr int spokes = 12;
    int side_;
    int step_ = 0;
    QTimer *timer_;
};

} // namespace nookly
