#pragma once

#include <QSplitter>

namespace nookly {

// The main window's columns side by side, parted by the same faint hairline as the dividers
// within them (the style's grip of dots alone leaves two grey columns running into each other).
// A handle beside a column of fixed width is disabled, so it offers no resizing it cannot do.
class ColumnSplitter : public QSplitter {
    Q_OBJECT

  public:
    explicit ColumnSplitter(QWidget *parent = nullptr);

    // Disables the handles on either side of each column whose width cannot change.
    void disableFixedHandles();

  protected:
    QSplitterHandle *createHandle() override;
};

} // namespace nookly
