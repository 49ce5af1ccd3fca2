#include "views/LibraryListView.h"

#include "library/ControlPanelState.h"
#include "library/NooklyModel.h"
#include "platform/Palette.h"
#include "platform/Text.h"
#include "views/CandidateRowDelegate.h"
#include "views/LibraryListModel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include <optional>

namespace nookly {

const QString LibraryListView::rowsMimeType = QStringLiteral("application/x-nookly-library-rows");

namespace {

using Part = CandidateRowDelegate::Part;

bool isSelectAllKey(const QKeyEvent *event)
{
    // Exactly Ctrl: with Shift it is "取消全选" of the Edit menu, with anything else nobody's.
    return event->key() == Qt::Key_A && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

bool isRemoveKey(const QKeyEvent *event)
{
    // The Delete key whatever the modifiers held with it (Shift+Backspace too).
    return event->key() == Qt::Key_Backspace;
}

// A dragged row names the list it comes from, so only that list takes it (another process's or
// window's rows are not ours to move).
QByteArray dragOrigin(const QWidget *list)
{
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(reinterpret_cast<quintptr>(list));
}

std::optional<int> draggedRow(const QDropEvent *event, const QWidget *list)
{
    const QMimeData *mime = event->mimeData();
    if (!mime || !mime->hasFormat(LibraryListView::rowsMimeType))
        return std::nullopt;
    const QList<QByteArray> parts = mime->data(LibraryListView::rowsMimeType).split('/');
    bool ok = false;
    const int row = parts.size() == 2 && parts[0] == dragOrigin(list) ? parts[1].toInt(&ok) : 0;
    return ok ? std::optional<int>(row) : std::nullopt;
}

bool isOurDrag(const QDropEvent *event, const QWidget *list)
{
    return draggedRow(event, list).has_value();
}

} // namespace

LibraryListView::LibraryListView(NooklyModel &model, ControlPanelState &panelState, QWidget *parent)
    : QListView(parent), model_(model), panelState_(panelState), rows_(new LibraryListModel(model, this)),
      delegate_(new CandidateRowDelegate(model, *rows_, this))
{
    setObjectName(QStringLiteral("libraryList"));
    setModel(rows_);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    // Rows are dragged by our own press handling; the list accepts only its own rows and leaves
    // file drags to the window.
    setDragEnabled(false);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    dragScroll_.setInterval(40);
    connect(&dragScroll_, &QTimer::timeout, this, &LibraryListView::scrollWhileDragging);
    connect(rows_, &LibraryListModel::synced, this, &LibraryListView::showFocus);
    showFocus();
}

void LibraryListView::showFocus()
{
    const int row = model_.focusedID() ? rows_->row(*model_.focusedID()) : -1;
    showingFocus_ = true;
    if (row >= 0) {
        const QModelIndex index = rows_->index(row);
        const bool moved = currentIndex() != index;
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        // A new focus is brought into view; an unchanged one leaves the scroll position alone.
        if (moved)
            scrollTo(index, QAbstractItemView::EnsureVisible);
    } else {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    showingFocus_ = false;
}

void LibraryListView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QListView::currentChanged(current, previous);
    // Only the arrow keys move the current row on their own (keyPressEvent); the view's other
    // moves (taking the keyboard focus, rows removed) are not the user's choice of a row.
    if (showingFocus_ || !navigatingByKey_ || !current.isValid())
        return;
    model_.focus(current.data(LibraryListModel::IdRole).toUuid());
}

bool LibraryListView::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isSelectAllKey(key) || isRemoveKey(key)) {
            event->accept();
            return true;
        }
    }
    return QListView::event(event);
}

void LibraryListView::keyPressEvent(QKeyEvent *event)
{
    // A held key acts once: a held arrow would otherwise focus, and so check, every row it passes.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    if (isRemoveKey(event) || isSelectAllKey(event)) {
        event->accept();
        if (isSelectAllKey(event)) {
            model_.selectAll();
        } else if (model_.focusedID()) {
            model_.remove(*model_.focusedID());
        }
        return;
    }
    // Letters neither search the list nor act on it.
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    navigatingByKey_ = true;
    QListView::keyPressEvent(event);
    navigatingByKey_ = false;
}

void LibraryListView::selectAll()
{
    model_.selectAll();
}

void LibraryListView::mousePressEvent(QMouseEvent *event)
{
    pressedRow_ = -1;
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return;
    pressedRow_ = index.row();
    pressedPart_ = static_cast<int>(delegate_->partAt(visualRect(index), pos, this));
    pressPos_ = pos;
}

void LibraryListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second click of a quick pair is a click like the first (a check box toggles back).
    mousePressEvent(event);
}

void LibraryListView::mouseMoveEvent(QMouseEvent *event)
{
    if (pressedRow_ < 0 || !(event->buttons() & Qt::LeftButton) || pressedPart_ != int(Part::body))
        return;
    if ((event->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return;
    const int row = pressedRow_;
    pressedRow_ = -1;
    startRowDrag(row);
}

void LibraryListView::mouseReleaseEvent(QMouseEvent *event)
{
    const int row = pressedRow_;
    pressedRow_ = -1;
    if (row < 0 || event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    const IconCandidate *candidate = rows_->candidate(row);
    if (!candidate || index.row() != row ||
        int(delegate_->partAt(visualRect(index), pos, this)) != pressedPart_)
        return;
    const QUuid id = candidate->id;
    switch (static_cast<Part>(pressedPart_)) {
    case Part::checkBox:
        model_.setChecked(!model_.selectedIDs().contains(id), id);
        break;
    case Part::remove:
        model_.remove(id);
        break;
    case Part::body:
        model_.focus(id);
        break;
    case Part::none:
        break;
    }
}

QMenu *LibraryListView::makeContextMenu(const QModelIndex &index, QWidget *parent)
{
    const IconCandidate *found = rows_->candidate(index.row());
    if (!index.isValid() || !found)
        return nullptr;
    const IconCandidate candidate = *found;
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("libraryRowMenu"));
    if (model_.focusedID() != candidate.id) {
        connect(menu->addAction(text("设为当前预览")), &QAction::triggered, this,
                [this, id = candidate.id] { model_.focus(id); });
        menu->addSeparator();
    }
    connect(menu->addAction(text("导出此项…")), &QAction::triggered, this,
            [this, candidate] { panelState_.setExportCandidate(candidate); });
    if (!isVector(candidate.derivation)) {
        menu->addSeparator();
        connect(menu->addAction(text("矢量化…")), &QAction::triggered, this,
                [this, candidate] { panelState_.setVectorizeSource(candidate); });
    }
    return menu;
}

void LibraryListView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = makeContextMenu(indexAt(event->pos()), this);
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void LibraryListView::startRowDrag(int row)
{
    const QModelIndex index = rows_->index(row);
    auto *mime = new QMimeData;
    mime->setData(rowsMimeType, rowDragData(row));
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    const QRect rect = visualRect(index);
    drag->setPixmap(viewport()->grab(rect));
    // The row's picture hangs right of and below the pointer, so the insertion line under the
    // pointer stays in sight.
    drag->setHotSpot(QPoint(-12, -12));
    drag->exec(Qt::MoveAction);
    dropIndicator_ = -1;
    viewport()->update();
}

QByteArray LibraryListView::rowDragData(int row) const
{
    return dragOrigin(this) + '/' + QByteArray::number(row);
}

int LibraryListView::dropOffset(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return pos.y() < 0 ? 0 : rows_->rowCount();
    const QRect rect = visualRect(index);
    return pos.y() < rect.center().y() ? index.row() : index.row() + 1;
}

void LibraryListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!isOurDrag(event, this)) {
        event->ignore(); // files from outside: the window loads them
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void LibraryListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!isOurDrag(event, this)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    const QPoint pos = event->position().toPoint();
    dropIndicator_ = dropOffset(pos);
    viewport()->update();
    dragPosition_ = pos;
    // Near the top or bottom edge the list scrolls while the row is held there, so a row can
    // travel the whole library.
    if (dragScrollDirection() != 0 && !dragScroll_.isActive())
        dragScroll_.start();
}

int LibraryListView::dragScrollDirection() const
{
    if (dragPosition_.y() < autoScrollMargin())
        return -1;
    if (dragPosition_.y() > viewport()->height() - autoScrollMargin())
        return 1;
    return 0;
}

void LibraryListView::scrollWhileDragging()
{
    const int direction = dragScrollDirection();
    if (direction == 0) {
        dragScroll_.stop();
        return;
    }
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->value() + direction * sizeHintForRow(0) / 2);
    dropIndicator_ = dropOffset(dragPosition_);
    viewport()->update();
}

void LibraryListView::dragLeaveEvent(QDragLeaveEvent *)
{
    dragScroll_.stop();
    dropIndicator_ = -1;
    viewport()->update();
}

void LibraryListView::dropEvent(QDropEvent *event)
{
    dragScroll_.stop();
    dropIndicator_ = -1;
    viewport()->update();
    if (!isOurDrag(event, this)) {
        event->ignore();
        return;
    }
    const int row = *draggedRow(event, this);
    event->setDropAction(Qt::MoveAction);
    event->accept();
    model_.moveCandidates({row}, dropOffset(event->position().toPoint()));
}

void LibraryListView::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    if (dropIndicator_ < 0 || rows_->rowCount() == 0)
        return;
    const bool end = dropIndicator_ >= rows_->rowCount();
    const QRect rect = visualRect(rows_->index(end ? rows_->rowCount() - 1 : dropIndicator_));
    const int y = end ? rect.bottom() : rect.top();
    QPainter painter(viewport());
    painter.setPen(QPen(Palette::of(palette()).accent, 2));
    painter.drawLine(rect.left() + 4, y, rect.right() - 4, y);
}

} // namespace nookly
