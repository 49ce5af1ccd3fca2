#include "export/ui/StatusLine.h"

#include "widgets/ElidedLabel.h"
#include "widgets/TextStyle.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QTextLayout>

namespace nookly {

namespace {

// `text` wrapped into `width` and cut to `lines` lines, the last one ending in an ellipsis when
// more was left.
QString wrappedAndElided(const QString &text, const QFont &font, int width, int lines)
{
    if (width <= 0)
        return text;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList shown;
    for (int i = 0; i < lines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (i == lines - 1 && line.textStart() + line.textLength() < text.size()) {
            const QString rest = text.mid(line.textStart());
            shown << QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        shown << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return shown.join(QLatin1Char('\n'));
}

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
    failed_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    failed_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    failed_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(done_);
    layout->addWidget(failed_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    present(Kind::idle, {});
}

void StatusLine::setIdle()
{
    present(Kind::idle, {});
}

void StatusLine::setDone(const QString &line)
{
    present(Kind::done, line);
}

void StatusLine::setFailed(const QString &line)
{
    present(Kind::failed, line);
}

void StatusLine::present(Kind kind, const QString &line)
{
    kind_ = kind;
    text_ = line;
    done_->setFullText(kind == Kind::done ? line : QString());
    // Two lines at most; the whole message stays in the tooltip.
    failed_->setToolTip(kind == Kind::failed ? line : QString());
    done_->setVisible(kind == Kind::done);
    failed_->setVisible(kind == Kind::failed);
    layoutFailure();
}

void StatusLine::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutFailure();
}

void StatusLine::layoutFailure()
{
    const QString shown = kind_ == Kind::failed
                              ? wrappedAndElided(text_, failed_->font(), contentsRect().width(), failureLines)
                              : QString();
    if (failed_->text() != shown)
        failed_->setText(shown);
}

} // namespace nookly
