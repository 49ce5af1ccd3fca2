#include "views/StartupSheet.h"

#include "library/NooklyModel.h"
#include "platform/Alerts.h"
#include "platform/Palette.h"
#include "platform/Text.h"
#include "views/SessionRow.h"
#include "widgets/AppIcon.h"
#include "widgets/TextStyle.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace nookly {

namespace {

constexpr int sheetWidth = 520;
constexpr int sheetPadding = 22;
constexpr int listMaximumHeight = 220;
constexpr int headerIconSide = 36;

QWidget *makeHeader(const Palette &colours, double devicePixelRatio)
{
    auto *header = new QWidget;
    auto *icon = new QLabel;
    icon->setPixmap(appIconPixmap(headerIconSide, devicePixelRatio));
    auto *name = new QLabel(catalogText("appName", "Nookly"));
    applyTextStyle(name, TextStyle::title2, QColor(), Face::semibold);
    auto *tagline = new QLabel(catalogText("appTagline", "在真实菜单栏中预览、比较与导出图标"));
    applyTextStyle(tagline, TextStyle::caption, colours.secondary);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(name);
    texts->addWidget(tagline);
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(icon);
    layout->addLayout(texts);
    layout->addStretch(1);
    return header;
}

} // namespace

StartupSheet::StartupSheet(NooklyModel &model, Alerts &alerts, QWidget *parent)
    : QDialog(parent), model_(model), alerts_(alerts), clearAll_(new QPushButton), list_(new QScrollArea),
      rows_(new QWidget), rowsLayout_(new QVBoxLayout(rows_)), hint_(new QLabel)
{
    setObjectName(QStringLiteral("sheet.startup"));
    setWindowTitle(text("会话历史…").remove(QStringLiteral("…")));
    const Palette colours = Palette::of(palette());

    auto *section = new QLabel(catalogText("recentSessions", "最近会话"));
    applyTextStyle(section, TextStyle::caption, colours.secondary);
    clearAll_->setObjectName(QStringLiteral("clearAllSessions"));
    clearAll_->setText(catalogText("clearAll", "全部清除"));
    clearAll_->setToolTip(catalogText("clearAllSessionsHelp", "从历史中移除全部会话"));
    clearAll_->setFlat(true);
    clearAll_->setAutoDefault(false);
    clearAll_->setCursor(Qt::PointingHandCursor);
    applyTextStyle(clearAll_, TextStyle::caption, QColor(0xE5, 0x39, 0x35));
    connect(clearAll_, &QPushButton::clicked, this, &StartupSheet::confirmClearAllSessions);
    auto *sectionLine = new QHBoxLayout;
    sectionLine->addWidget(section);
    sectionLine->addStretch(1);
    sectionLine->addWidget(clearAll_);

    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(4);
    list_->setObjectName(QStringLiteral("sessionList"));
    list_->setWidget(rows_);
    list_->setWidgetResizable(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list_->viewport()->setAutoFillBackground(false);
    rows_->setAutoFillBackground(false);

    hint_->setObjectName(QStringLiteral("noSessionsHint"));
    hint_->setText(catalogText("noSessionsHint", "还没有会话。添加图标后，载入的文件会出现在这里。"));
    hint_->setWordWrap(true);
    hint_->setContentsMargins(0, 8, 0, 8);
    applyTextStyle(hint_, TextStyle::callout, colours.secondary);

    auto *history = new QVBoxLayout;
    history->setSpacing(6);
    history->addLayout(sectionLine);
    history->addWidget(list_);
    history->addWidget(hint_);

    // Close is the sheet's default button, so Return closes it rather than restoring a row.
    auto *close = new QPushButton(catalogText("close", "关闭"));
    close->setObjectName(QStringLiteral("closeSheet"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject); // Escape rejects too
    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    footer->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(sheetPadding, sheetPadding, sheetPadding, sheetPadding);
    layout->setSpacing(16);
    layout->addWidget(makeHeader(colours, devicePixelRatioF()));
    layout->addLayout(history);
    layout->addLayout(footer);

    rebuildRows();
}

void StartupSheet::showEvent(QShowEvent *event)
{
    setSessions(loadSessions());
    QDialog::showEvent(event);
}

void StartupSheet::setSessions(QList<SessionRecord> sessions)
{
    sessions_ = std::move(sessions);
    rebuildRows();
}

void StartupSheet::rebuildRows()
{
    // Rows go later, not at once: this runs from a row's own remove button.
    while (QLayoutItem *item = rowsLayout_->takeAt(0)) {
        if (QWidget *row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    for (const SessionRecord &record : std::as_const(sessions_)) {
        auto *row = new SessionRow(
            record, [this, record] { restoreSessionFromSheet(record); },
            [this, record] { removeSessionFromSheet(record); });
        rowsLayout_->addWidget(row);
        // A widget added to a layout already on screen is shown only on a later turn, and a
        // layout measures hidden widgets as nothing: shown now, the rows count in the height below.
        row->show();
    }
    rowsLayout_->addStretch(1);

    const bool empty = sessions_.isEmpty();
    clearAll_->setVisible(!empty);
    list_->setVisible(!empty);
    hint_->setVisible(empty);

    // The list is as high as its rows up to its bound, then scrolls; the sheet is as high as its
    // content at its fixed width.
    rowsLayout_->activate();
    list_->setFixedHeight(std::min(rows_->sizeHint().height() + 2 * list_->frameWidth(), listMaximumHeight));
    layout()->activate();
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(sheetWidth)
                                                     : layout()->totalSizeHint().height();
    setFixedSize(sheetWidth, height);
}

void StartupSheet::restoreSessionFromSheet(const SessionRecord &record)
{
    // The files load after the sheet has closed; the summary comes when they have. The alerts
    // service outlives the sheet, which may be gone by then.
    Alerts *alerts = &alerts_;
    model_.restore(record, [alerts](std::pair<qint64, qint64> counts) {
        const auto [added, missing] = counts;
        if (missing <= 0)
            return;
        AlertRequest request;
        request.style = AlertRequest::Style::informational;
        request.message =
            format(catalogText("sessionRestoredSummary", "已恢复 %lld 个文件，%lld 个文件缺失", added),
                   {added, missing});
        request.informativeText =
            catalogText("skippedFilesHint", "缺失的文件可能已被移动、重命名或删除，已跳过。");
        request.buttons = {catalogText("gotIt", "知道了")};
        request.cancelButton = 0;
        // Shown from the event loop rather than inside the model's completion.
        QTimer::singleShot(0, qApp, [alerts, request] { alerts->run(request); });
    });
    accept();
}

void StartupSheet::removeSessionFromSheet(const SessionRecord &record)
{
    deleteSession(record.id);
    setSessions(loadSessions());
}

void StartupSheet::confirmClearAllSessions()
{
    AlertRequest request;
    request.style = AlertRequest::Style::warning;
    request.message = catalogText("clearAllSessionsConfirm", "清除全部会话历史？");
    request.informativeText = catalogText("clearAllSessionsDetail",
                                          "所有记录的会话都将被移除，图标文件本身不受影响。此操作无法撤销。");
    request.buttons = {catalogText("clear", "清除"), catalogText("cancel", "取消")};
    request.cancelButton = 1;
    // Escape or closing the alert means cancel: only the first button clears.
    if (alerts_.run(request) != qsizetype(0))
        return;
    saveSessions({});
    setSessions({});
}

} // namespace nookly
