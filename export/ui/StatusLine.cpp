#include "export/ui/StatusLine.h"

#include "views/ElidedLabel.h"
#include "views/TextStyle.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

namespace nookly {

namespace {
// Readable on the light and the dark window colour alike.
const QColor successColour(0x2f, 0xa8, 0x4f);
const QColor failureColour(0xe0, 0x3e, 0x36);
constexpr int failureLines = 2;
} // namespace

StatusLine::StatusLine(QWidget *parent) : QWidget(parent), done_(new ElidedLabel), failed_(new QLabel)
{
    setObjectName(QStringLiteral("statusLine"));
    done_->setObjectName(QStringLiteral("statusDone"));
    failed_->setObjectName(QStringLiteral("statusFailed"));
    applyTextStyle(done_, TextStyle::callout, successColour);
    applyTextStyle(failed_, TextStyle::callout, failureColour);
    failed_->setWordWrap(true);
    failed_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Two lines at most; the whole message stays in the tooltip.
    failed_->setMaximumHeight(QFontMetrics(failed_->font()).lineSpacing() * failureLines + 2);
    failed_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    failed_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(done_);
    layout->addWidget(failed_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    show(Kind::idle, {});
}

void StatusLine::setIdle()
{
    show(Kind::idle, {});
}

void StatusLine::setDone(const QString &line)
{
    show(Kind::done, line);
}

void StatusLine::setFailed(const QString &line)
{
    show(Kind::failed, line);
}

void StatusLine::show(Kind kind, const QString &line)
{
    kind_ = kind;
    text_ = line;
    done_->setFullText(kind == Kind::done ? line : QString());
    failed_->setText(kind == Kind::failed ? line : QString());
    failed_->setToolTip(kind == Kind::failed ? line : QString());
    done_->setVisible(kind == Kind::done);
    failed_->setVisible(kind == Kind::failed);
}

} // namespace nookly
