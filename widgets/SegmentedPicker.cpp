#include "widgets/SegmentedPicker.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace nookly {

SegmentedPicker::SegmentedPicker(QWidget *parent)
    : QWidget(parent), group_(new QButtonGroup(this)), layout_(new QHBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // Exclusivity is kept by hand: an exclusive group cannot show no segment checked.
    group_->setExclusive(false);
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        setCurrentIndex(id);
        Q_EMIT activated(id);
    });
}

int SegmentedPicker::addSegment(const QString &title, const QVariant &value)
{
    auto *button = new QToolButton(this);
    button->setText(title);
    button->setCheckable(true);
    button->setAutoRaise(false);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFocusPolicy(Qt::TabFocus);
    const int index = static_cast<int>(values_.size());
    button->setObjectName(QStringLiteral("segment%1").arg(index));
    values_.append(value);
    group_->addButton(button, index);
    layout_->addWidget(button);
    return index;
}

int SegmentedPicker::count() const
{
    return static_cast<int>(values_.size());
}

void SegmentedPicker::setSegmentEnabled(int index, bool enabled)
{
    if (QAbstractButton *button = group_->button(index))
        button->setEnabled(enabled);
}

void SegmentedPicker::setSegmentToolTip(int index, const QString &toolTip)
{
    if (QAbstractButton *button = group_->button(index))
        button->setToolTip(toolTip);
}

int SegmentedPicker::currentIndex() const
{
    for (int i = 0; i < count(); ++i) {
        if (group_->button(i)->isChecked())
            return i;
    }
    return -1;
}

void SegmentedPicker::setCurrentIndex(int index)
{
    for (int i = 0; i < count(); ++i)
        group_->button(i)->setChecked(i == index);
}

QVariant SegmentedPicker::currentValue() const
{
    return value(currentIndex());
}

void SegmentedPicker::setCurrentValue(const QVariant &value)
{
    setCurrentIndex(static_cast<int>(values_.indexOf(value)));
}

QVariant SegmentedPicker::value(int index) const
{
    return index >= 0 && index < count() ? values_.at(index) : QVariant();
}

} // namespace nookly
