#include "widgets/WheelWithFocus.h"

#include <QEvent>
#include <QWidget>

namespace nookly {

namespace {

// Owned by its control; ignores the control's wheel events while it lacks the focus, so that
// QApplication hands them to the parent widgets, as it does with any wheel event left ignored.
class WheelFilter : public QObject {
  public:
    explicit WheelFilter(QWidget *control) : QObject(control), control_(control) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != control_ || event->type() != QEvent::Wheel || control_->hasFocus())
            return false;
        event->ignore();
        return true;
    }

  private:
    QWidget *control_;
};

} // namespace

void takeWheelOnlyWithFocus(QWidget *control)
{
    if (control->focusPolicy() == Qt::WheelFocus)
        control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(new WheelFilter(control));
}

} // namespace nookly
