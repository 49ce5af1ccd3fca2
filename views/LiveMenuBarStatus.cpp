/*
 * Shows the status block above the menu bar preview: the candidate's name on one row, and below it
 * the kind and mode tags, the bar height and, when two or more items are checked, how many appear
 * side by side. setStatus refills every field from the candidate and settings on each call and
 * keeps no state of its own. On palette changes, changeEvent reapplies the caption colors.
 */
#include "views/LiveMenuBarStatus.h"

#include "platform/Palette.h"
#include "platform/Saturating.h"
#include "platform/Text.h"
#include "widgets/ElidedLabel.h"
#include "widgets/MetadataTag.h"
#include "widgets/TextStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace nookly {

namespace {

// Fixed widths for the two number labels keep the tag row from shifting as their digits change.
constexpr int kHeightTextWidth = 72;
constexpr int kCompareTextWidth = 64;

} // namespace

QString menuBarHeightText(double pointSize)
{
    // The point size is truncated toward zero, so 22.9 shows as 22.
    return formatKey("preview.menuBarHeight.format", "高度 %lld pt", {saturatingTruncate(pointSize)});
}

QString compareCountText(std::int64_t maxBarItems, qsizetype checkedCount)
{
    // The count is clamped between 0 and maxBarItems. For example, a maximum of 5 with 8 checked
    // shows 5, and a negative maximum shows 0.
    const std::int64_t shown = std::max<std::int64_t>(0, std::min<std::int64_t>(maxBarItems, checkedCount));
    return formatKey("preview.compareCount.format", "并排 %lld 项", {qint64(shown)});
}

LiveMenuBarStatus::LiveMenuBarStatus(QWidget *parent)
    : QWidget(parent), name_(new ElidedLabel), kindTag_(new MetadataTag(QString())),
      modeTag_(new MetadataTag(QString())), height_(new QLabel), compare_(new QLabel)
{
    name_->setObjectName(QStringLiteral("statusName"));
    kindTag_->setObjectName(QStringLiteral("statusKind"));
    modeTag_->setObjectName(QStringLiteral("statusMode"));
    height_->setObjectName(QStringLiteral("statusHeight"));
    compare_->setObjectName(QStringLiteral("statusCompare"));
    applyTextStyle(name_, TextStyle::headline);
    // As high for a Chinese name as for a Latin one, so the bars below never move with the name.
    name_->setFixedHeight(lineHeight(name_->font()));
    // Both tags get the same padding so they line up as a pair.
    for (MetadataTag *tag : {kindTag_, modeTag_})
        tag->setPadding(6, 2);
    height_->setFixedWidth(kHeightTextWidth);
    compare_->setFixedWidth(kCompareTextWidth);
    // Colors are applied before the layout is built, so the labels have their caption style from
    // the start.
    applyColors();

    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    nameRow->addWidget(name_, 1);
    nameRow->addSpacing(8);

    auto *tagRow = new QHBoxLayout;
    tagRow->setSpacing(6);
    tagRow->addWidget(kindTag_);
    tagRow->addWidget(modeTag_);
    tagRow->addWidget(height_);
    tagRow->addWidget(compare_);
    tagRow->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(nameRow);
    layout->addLayout(tagRow);
}

void LiveMenuBarStatus::setStatus(const IconCandidate &candidate, const PreviewSettings &settings,
                                  qsizetype checkedCount)
{
    name_->setFullText(candidate.displayName);
    kindTag_->setText(kindLabel(candidate.derivation));
    modeTag_->setText(settings.isTemplate ? text("模板") : text("原色"));
    height_->setText(menuBarHeightText(settings.pointSize));
    compare_->setText(compareCountText(settings.maxBarItems, checkedCount));
    // With fewer than two checked items the count label is hidden, and because its width is fixed
    // the other tags keep their positions.
    compare_->setVisible(checkedCount >= 2);
}

void LiveMenuBarStatus::changeEvent(QEvent *event)
{
    // Recolors on a palette change, for example a switch between light and dark, before the base
    // class handles the event.
    if (event->type() == QEvent::PaletteChange)
        applyColors();
    QWidget::changeEvent(event);
}

void LiveMenuBarStatus::applyColors()
{
    // Only the two caption labels get the secondary color; the name and tags keep their own
    // styles.
    const QColor secondary = Palette::of(palette()).secondary;
    // Setting a label's palette sends it a palette change of its own, not one to this widget.
    applyTextStyle(height_, TextStyle::caption, secondary);
    applyTextStyle(compare_, TextStyle::caption, secondary);
}

} // namespace nookly
