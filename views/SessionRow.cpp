/*
 * Builds one row of the session history: a clock glyph, the session's date over its first file's
 * name, the file count, a restore button and a remove button, laid out left to right over a
 * rounded translucent card. The two callbacks are moved into the buttons' click handlers, so this
 * code never reads or writes the history itself. The caller decides what restoring and removing
 * do. The record is copied into the row and read back through record().
 */
#include "views/SessionRow.h"

#include "platform/Palette.h"
#include "platform/Text.h"
#include "widgets/ElidedLabel.h"
#include "widgets/SessionTexts.h"
#include "widgets/Symbols.h"
#include "widgets/TextStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace nookly {

namespace {
// Used for both the horizontal and the vertical radius of the card's corners.
constexpr double cornerRadius = 6;
constexpr int glyphSide = 16;
} // namespace

SessionRow::SessionRow(const SessionRecord &record, std::function<void()> onRestore,
                       std::function<void()> onDelete, QWidget *parent)
    : QWidget(parent), record_(record)
{
    setObjectName(QStringLiteral("sessionRow"));
    // The colours are read once here and baked into the glyph and the text styles, whereas
    // paintEvent asks for the scheme again on every paint.
    const Palette colours = Palette::of(palette());

    auto *glyph = new QLabel;
    glyph->setPixmap(
        symbolPixmap(Symbol::clockArrowCirclepath, glyphSide, colours.accent, devicePixelRatioF()));

    auto *date = new QLabel(sessionDateText(record.updatedAt));
    date->setObjectName(QStringLiteral("sessionDate"));
    applyTextStyle(date, TextStyle::body, QColor(), Face::medium);
    // The name is the only text that can shrink, and it is empty when the record has no files.
    auto *name = new ElidedLabel(firstFileName(record));
    name->setObjectName(QStringLiteral("sessionFirstFile"));
    applyTextStyle(name, TextStyle::caption2, colours.secondary);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(1);
    lines->addWidget(date);
    lines->addWidget(name);

    auto *count = new QLabel(iconCountText(record.files.size()));
    count->setObjectName(QStringLiteral("sessionFileCount"));
    applyTextStyle(count, TextStyle::caption2, colours.secondary);

    // Return must never restore a session by accident: no row button is ever the default.
    auto *restore = new QPushButton(catalogText("restore", "恢复"));
    restore->setObjectName(QStringLiteral("restoreSession"));
    restore->setAutoDefault(false);
    applyTextStyle(restore, TextStyle::callout);
    // The lambda owns the moved callback. With this row as the context object, the connection ends
    // when the row is destroyed.
    connect(restore, &QPushButton::clicked, this, [onRestore = std::move(onRestore)] { onRestore(); });

    auto *remove = new QToolButton;
    remove->setObjectName(QStringLiteral("removeSession"));
    remove->setAutoRaise(true);
    remove->setIcon(symbolIcon(Symbol::xmark, colours.secondary));
    remove->setIconSize(QSize(12, 12));
    remove->setToolTip(catalogText("removeFromHistory", "从历史中移除"));
    // The button shows only an icon, so its tooltip also serves as its accessible name.
    remove->setAccessibleName(remove->toolTip());
    connect(remove, &QToolButton::clicked, this, [onDelete = std::move(onDelete)] { onDelete(); });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(10);
    layout->addWidget(glyph);
    // Stretch factor 1 gives any extra width to the text column, so the count and the buttons keep
    // their natural widths.
    layout->addLayout(lines, 1);
    layout->addWidget(count);
    layout->addWidget(restore);
    layout->addWidget(remove);
}

// lastIndexOf gives -1 without a "/", and the +1 makes that mid(0), the whole path. For
// "icons/a.png" the index is 5 and mid(6) gives "a.png". A path ending in "/" gives an empty name.
QString SessionRow::firstFileName(const SessionRecord &record)
{
    if (record.files.isEmpty())
        return {};
    const QString &first = record.files.first();
    return first.mid(first.lastIndexOf(QLatin1Char('/')) + 1);
}

void SessionRow::paintEvent(QPaintEvent *)
{
    // A thin translucent card over the sheet's background, lighter than it in both schemes.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = schemeOf(palette()) == ColorScheme::dark;
    // The alpha is 20 of 255 in the dark scheme and 150 in the light one.
    const QColor fill = dark ? QColor(255, 255, 255, 20) : QColor(255, 255, 255, 150);
    QPainterPath card;
    // The card fills the widget's whole rectangle with no inset, and antialiasing softens its
    // rounded edges.
    card.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(card, fill);
}

} // namespace nookly
