#pragma once

#include <QCache>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace nookly {

class LibraryListModel;
class NooklyModel;
struct IconCandidate;

// Paints the library's rows (check box, thumbnail, name, tags, remove button) straight onto
// the list, so a thousand rows cost no more widgets than ten. Thumbnails are rendered once per
// candidate, size, tint and screen resolution and then kept.
class CandidateRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    // The parts of a row that answer a click on their own.
    enum class Part { none, checkBox, remove, body };

    CandidateRowDelegate(NooklyModel &model, LibraryListModel &rows, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Which part of a row drawn in `rowRect` lies under `pos`.
    Part partAt(const QRect &rowRect, const QPoint &pos, const QWidget *widget) const;
    QRectF checkBoxRect(const QRect &rowRect, const QWidget *widget) const;
    QRectF removeRect(const QRect &rowRect) const;

    // Renders done since creation; a repaint that finds its thumbnails kept adds none.
    int thumbnailRenders() const { return renders_; }

  private:
    QPixmap thumbnail(const IconCandidate &candidate, bool isTemplate, const QColor &tint, double dpr) const;

    NooklyModel &model_;
    LibraryListModel &rows_;
    mutable QCache<QString, QPixmap> thumbnails_;
    mutable int renders_ = 0;
};

} // namespace nookly
