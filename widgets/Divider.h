#pragma once

#include <QWidget>

namespace nookly {

// A hairline between two parts of a column, a faint shade of the text colour so it reads on
// either scheme.
class Divider : public QWidget {
    Q_OBJECT

  public:
    explicit Divider(Qt::Orientation orientation = Qt::Horizontal, QWidget *parent = nullptr);

  protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace nookly
