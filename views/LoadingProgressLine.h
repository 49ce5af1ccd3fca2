#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace nookly {

class NooklyModel;

// The foot of the library column while icons load for more than half a second: how many of the
// files found are done, and a button that ends the load keeping what has loaded. Hidden
// otherwise, so a quick add never flashes it.
class LoadingProgressLine : public QWidget {
    Q_OBJECT

  public:
    // How long a load runs before the line shows.
    static constexpr int showAfterMs = 500;

    explicit LoadingProgressLine(NooklyModel &model, QWidget *parent = nullptr);

  protected:
    void changeEvent(QEvent *event) override;

  private:
    void follow();
    void showCounts();
    void applyColors();

    NooklyModel &model_;
    QLabel *counts_;
    QToolButton *cancel_;
    QTimer delay_;
};

} // namespace nookly
