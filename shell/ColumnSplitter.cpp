#include "shell/ColumnSplitter.h"

#include "platform/Palette.h"

#include <QPainter>
#include <QSplitterHandle>

namespace nookly {

namespace {

class ColumnHandle : public QSplitterHandle {
  public:
    explicit ColumnHandle(QSplitter *parent) : QSplitterHandle(Qt::Horizontal, parent) {}

  protected:
    void paintEvent(QPaintEvent *) override
    {
        // The text colour at 12 % over the window colour behind the handle, mixed here: Qt
        // splits an alpha-blended fill as tall as the window across its GUI thread pool, and the
        // first frame would start the pool's threads for two hairlines.
        const QColor text = Palette::of(palette()).primary;
        const QColor window = palette().color(QPalette::Window);
        const auto mix = [](float over, float under) { return 0.12F * over + 0.88F * under; };
        const QColor line =
            QColor::fromRgbF(mix(text.redF(), window.redF()), mix(text.greenF(), window.greenF()),
                             mix(text.blueF(), window.blueF()));
        QPainter painter(this);
        painter.fillRect(QRect(width() / 2, 0, 1, height()), line);
    }
};

} // namespace

ColumnSplitter::ColumnSplitter(QWidget *parent) : QSplitter(Qt::Horizontal, parent) {}

void ColumnSplitter::disableFixedHandles()
{
    for (int i = 0; i < count(); ++i) {
        const QWidget *column = widget(i);
        if (column->minimumWidth() != column->maximumWidth())
            continue;
        // Handle i stands before column i, handle i + 1 after it; handle 0 is never shown.
        if (i > 0)
            handle(i)->setEnabled(false);
        if (i + 1 < count())
            handle(i + 1)->setEnabled(false);
    }
}

QSplitterHandle *ColumnSplitter::createHandle()
{
    return new ColumnHandle(this);
}

} // namespace nookly
