/*
 * Shows an output folder as a rounded panel with a folder glyph, the folder's name and its path,
 * and turns a folder dropped on it into the folderDropped signal. A drop does not call setFolder
 * itself, so the owner decides whether the dropped folder becomes the one shown. The glyph is a
 * pixmap tinted with the palette's accent, so it is drawn again whenever the palette changes.
 */
#include "export/ui/FolderDropBox.h"

#include "platform/Palette.h"
#include "widgets/ElidedLabel.h"
#include "widgets/FileDrops.h"
#include "widgets/Symbols.h"
#include "widgets/TextStyle.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace nookly {

namespace {

constexpr int padding = 12;
constexpr int spacing = 10;
constexpr double cornerRadius = 8;
constexpr double glyphSide = 17; // title2

} // namespace

FolderDropBox::FolderDropBox(QWidget *parent)
    : QWidget(parent), glyph_(new QLabel), name_(new QLabel), path_(new ElidedLabel)
{
    setObjectName(QStringLiteral("outputFolderBox"));
    setAcceptDrops(true);
    name_->setObjectName(QStringLiteral("outputFolderName"));
    path_->setObjectName(QStringLiteral("outputFolderPath"));
    applyTextStyle(name_, TextStyle::callout, QColor(), Face::medium);
    applyTextStyle(path_, TextStyle::caption, Palette::of(palette()).secondary);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(name_);
    texts->addWidget(path_);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(spacing);
    layout->addWidget(glyph_);
    layout->addLayout(texts, 1);
    // Both run once here so the box never appears empty: the glyph exists and the fallback texts
    // stand until a folder is set.
    refreshGlyph();
    setFolder({});
}

void FolderDropBox::setFolder(const QUrl &folder)
{
    // Stripping the trailing slash first makes "/a/b/" give the name "b" instead of an empty file
    // name.
    const QString path =
        folder.isEmpty() ? QString() : folder.adjusted(QUrl::StripTrailingSlash).toLocalFile();
    name_->setText(folder.isEmpty() ? QStringLiteral("未选择目录") : QFileInfo(path).fileName());
    path_->setFullText(folder.isEmpty() ? QStringLiteral("拖拽文件夹到这里") : path);
}

void FolderDropBox::addTrailingWidget(QWidget *widget)
{
    // Relies on layout() being the QHBoxLayout made in the constructor; the widget goes after the
    // text column, which keeps its stretch.
    static_cast<QHBoxLayout *>(layout())->addWidget(widget);
}

void FolderDropBox::refreshGlyph()
{
    glyph_->setPixmap(
        symbolPixmap(Symbol::folderFill, glyphSide, Palette::of(palette()).accent, devicePixelRatioF()));
}

void FolderDropBox::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshGlyph();
}

void FolderDropBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the one-pixel outline falls on whole pixels instead of blurring
    // across two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, cornerRadius, cornerRadius);
    // A thin material: the window colour slightly lifted towards the base colour.
    QColor fill = palette().color(QPalette::Base);
    fill.setAlphaF(0.6);
    painter.fillPath(path, fill);
    QColor outline = palette().color(QPalette::WindowText);
    outline.setAlphaF(0.12);
    painter.setPen(QPen(outline, 1));
    painter.drawPath(path);
}

void FolderDropBox::dragEnterEvent(QDragEnterEvent *event)
{
    acceptFilesAsCopy(event);
}

void FolderDropBox::dragMoveEvent(QDragMoveEvent *event)
{
    acceptFilesAsCopy(event);
}

void FolderDropBox::dropEvent(QDropEvent *event)
{
    const QList<QUrl> files = localFileURLs(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    // Accepted whenever local files come, even when the first is not a folder, so the drag ends as
    // a copy and nothing is emitted.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The drop is decided by its first file alone.
    if (QFileInfo(files.first().toLocalFile()).isDir())
        Q_EMIT folderDropped(files.first().adjusted(QUrl::StripTrailingSlash));
}

} // namespace nookly
