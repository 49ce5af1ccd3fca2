#pragma once

#include <QColor>
#include <QVariant>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;

namespace nookly {

// A row of joined, exclusive segments (the zoom picker, the vector format, the curve mode).
// Unlike a plain exclusive button group it can show no segment checked, for a stored value that
// matches none of them.
// The colours a segment is drawn in, from the window's palette: the chosen segment stands at
// least 3:1 apart from the others in either scheme, its text reads on it.
struct SegmentColors {
    QColor face;
    QColor text;
    QColor border;
    QColor chosen;
    QColor chosenText;
};
SegmentColors segmentColors(const QPalette &palette, bool enabled = true);

class SegmentedPicker : public QWidget {
    Q_OBJECT

  public:
    explicit SegmentedPicker(QWidget *parent = nullptr);

    // Appends a segment; returns its index.
    int addSegment(const QString &title, const QVariant &value);
    int count() const;
    void setSegmentEnabled(int index, bool enabled);
    void setSegmentToolTip(int index, const QString &toolTip);

    // The checked segment, or -1. Setting it never emits `activated`; -1 unchecks all.
    int currentIndex() const;
    void setCurrentIndex(int index);
    QVariant currentValue() const;
    // Checks the first segment whose value equals `value`, or none.
    void setCurrentValue(const QVariant &value);
    QVariant value(int index) const;

  Q_SIGNALS:
    // The user chose a segment (also the one already checked).
    void activated(int index);

  private:
    QButtonGroup *group_;
    QHBoxLayout *layout_;
    QList<QVariant> values_;
};

} // namespace nookly
