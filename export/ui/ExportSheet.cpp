#include "export/ui/ExportSheet.h"

#include "export/ExportPlan.h"
#include "export/IconExporter.h"
#include "export/ui/ExportControls.h"
#include "export/ui/StatusLine.h"
#include "platform/Error.h"
#include "platform/FileReveal.h"
#include "platform/Palette.h"
#include "platform/SavePanel.h"
#include "platform/Text.h"
#include "widgets/DerivationBadge.h"
#include "widgets/Divider.h"
#include "widgets/ElidedLabel.h"
#include "widgets/ProminentButton.h"
#include "widgets/SegmentedPicker.h"
#include "widgets/TextStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace nookly {

namespace {

constexpr int sheetWidth = 480;
constexpr int padding = 20;
constexpr int rowSpacing = 14;
QHBoxLayout *rowLayout(QWidget *row)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

ExportSheet::ExportSheet(IconCandidate candidate, SavePanel &savePanel, FileReveal &reveal, QWidget *parent)
    : QDialog(parent), candidate_(std::move(candidate)), savePanel_(savePanel), reveal_(reveal),
      name_(new QLineEdit), summary_(new ElidedLabel), planLines_(new QVBoxLayout), status_(new StatusLine)
{
    setObjectName(QStringLiteral("exportSheet"));
    setWindowTitle(text("导出 imageset"));
    setFixedWidth(sheetWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(rowSpacing);

    // Header.
    auto *header = new QWidget;
    auto *headerLayout = rowLayout(header);
    auto *title = new QLabel(text("导出 imageset"));
    applyTextStyle(title, TextStyle::headline);
    headerLayout->addWidget(title);
    headerLayout->addStretch();
    auto *badge = new DerivationBadge(candidate_.derivation);
    badge->setObjectName(QStringLiteral("derivationBadge"));
    headerLayout->addWidget(badge);
    layout->addWidget(header);

    // Name.
    auto *nameRow = new QWidget;
    auto *nameLayout = rowLayout(nameRow);
    nameLayout->addWidget(rowLabel("名称", this));
    name_->setObjectName(QStringLiteral("nameField"));
    name_->setPlaceholderText(text("名称"));
    name_->setText(IconExporter::sanitizedName(candidate_.displayName));
    nameLayout->addWidget(name_);
    layout->addWidget(nameRow);
    connect(name_, &QLineEdit::textChanged, this, [this] { refreshPlan(); });

    // Format or base size, and template.
    layout->addWidget(isVector(candidate_.derivation) ? makeFormatRow() : makeBaseSizeRow());
    auto *templateBox = new QCheckBox(text("模板图标"));
    templateBox->setObjectName(QStringLiteral("templateBox"));
    templateBox->setChecked(options_.templateIntent);
    connect(templateBox, &QCheckBox::toggled, this, [this](bool on) { options_.templateIntent = on; });
    layout->addWidget(templateBox);

    // Divider.
    layout->addWidget(new Divider(Qt::Horizontal));

    // Plan.
    auto *plan = new QWidget;
    plan->setObjectName(QStringLiteral("plan"));
    auto *planLayout = new QVBoxLayout(plan);
    planLayout->setContentsMargins(0, 0, 0, 0);
    planLayout->setSpacing(2);
    summary_->setObjectName(QStringLiteral("summaryLine"));
    applyTextStyle(summary_, TextStyle::caption, secondaryColor(this));
    planLayout->addWidget(summary_);
    planLines_->setSpacing(2);
    planLayout->addLayout(planLines_);
    layout->addWidget(plan);

    // Footer.
    auto *footer = new QWidget;
    auto *footerLayout = rowLayout(footer);
    footerLayout->addWidget(status_, 1);
    auto *cancel = new QPushButton(text("取消"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject); // Escape rejects too
    auto *exportButton = new QPushButton(text("导出…"));
    exportButton->setObjectName(QStringLiteral("exportButton"));
    exportButton->setDefault(true);
    setProminent(exportButton, true); // Return, also from the name field
    connect(exportButton, &QPushButton::clicked, this, [this] { runExport(); });
    footerLayout->addWidget(cancel);
    footerLayout->addWidget(exportButton);
    layout->addWidget(footer);

    refreshPlan();
}

QWidget *ExportSheet::makeFormatRow()
{
    auto *row = new QWidget;
    auto *layout = rowLayout(row);
    layout->addWidget(rowLabel("矢量格式", this));
    // The candidate never changes while the sheet is up, so without SVG bytes the format stays PDF.
    auto *picker = vectorFormatPicker(options_.vectorFormat, hasSVG());
    connect(picker, &SegmentedPicker::activated, this, [this, picker] {
        options_.vectorFormat = ExportOptions::VectorFormat(picker->currentValue().toInt());
        refreshPlan();
    });
    layout->addWidget(picker);
    if (!hasSVG()) {
        // Beside the picker in a narrow sheet: a longer translation takes a second line.
        auto *caption = new QLabel(text("源 PDF 无 SVG，仅 PDF 可用"));
        caption->setObjectName(QStringLiteral("svgCaption"));
        caption->setWordWrap(true);
        applyTextStyle(caption, TextStyle::caption, secondaryColor(this));
        layout->addWidget(caption, 1);
    } else {
        layout->addStretch();
    }
    return row;
}

QWidget *ExportSheet::makeBaseSizeRow()
{
    auto *row = new QWidget;
    auto *layout = rowLayout(row);
    layout->addWidget(rowLabel("@1x 基准", this));
    auto *menu = baseSizeMenu(options_.baseSize);
    pixelLine_ = new QLabel;
    pixelLine_->setObjectName(QStringLiteral("pixelLine"));
    applyTextStyle(pixelLine_, TextStyle::caption, secondaryColor(this), Face::monospaced);
    connect(menu, &QComboBox::activated, this, [this, menu](int index) {
        options_.baseSize = menu->itemData(index).toDouble();
        refreshPlan();
    });
    layout->addWidget(menu);
    layout->addWidget(pixelLine_);
    layout->addStretch();
    return row;
}

QString ExportSheet::exportName() const
{
    return IconExporter::sanitizedName(name_->text());
}

void ExportSheet::refreshPlan()
{
    const QString name = exportName();
    // A long name is shortened in the middle: the endings (".imageset/", "@2x.png") are what
    // tell the lines apart.
    summary_->setFullText(formatKey("summary.generate.format", "将生成 %@.imageset/", {name}));
    if (pixelLine_)
        pixelLine_->setText(pixelSizesLine(options_.baseSize));

    const QStringList files = plannedFiles(candidate_, name, options_.vectorFormat);
    while (planLines_->count() > files.size())
        delete planLines_->takeAt(planLines_->count() - 1)->widget();
    while (planLines_->count() < files.size()) {
        auto *line = new ElidedLabel;
        line->setObjectName(QStringLiteral("plannedFile"));
        applyTextStyle(line, TextStyle::caption, secondaryColor(this), Face::monospaced);
        planLines_->addWidget(line);
    }
    for (qsizetype i = 0; i < files.size(); ++i)
        static_cast<ElidedLabel *>(planLines_->itemAt(int(i))->widget())
            ->setFullText(QStringLiteral("•  ") + files[i]);
}

void ExportSheet::runExport()
{
    SavePanelRequest request;
    request.title = text("导出 imageset");
    request.proposedName = exportName() + QLatin1String(".imageset");
    request.prompt = text("导出");
    request.canCreateDirectories = true;
    request.replaceableFolderExtension = QStringLiteral("imageset");
    const std::optional<QUrl> folder = savePanel_.run(request);
    if (!folder || folder->isEmpty())
        return;

    try {
        // The name is read again: the files carry the name field's, whatever the folder is called.
        IconExporter::exportImageset(candidate_, *folder, exportName(), options_);
    } catch (const Error &error) {
        showStatus(StatusLine::Kind::failed, QStringLiteral("✗ ") + error.localizedDescription());
        return;
    } catch (const std::exception &error) {
        showStatus(StatusLine::Kind::failed, QStringLiteral("✗ ") + QString::fromUtf8(error.what()));
        return;
    }
    // Looked up as one line, so an English window does not show a Chinese prefix.
    showStatus(StatusLine::Kind::done,
               format(text("✓ 已导出：%@"), {folder->adjusted(QUrl::StripTrailingSlash).fileName()}));
    reveal_.reveal({*folder});
}

void ExportSheet::showStatus(StatusLine::Kind kind, const QString &line)
{
    if (kind == StatusLine::Kind::failed)
        status_->setFailed(line);
    else
        status_->setDone(line);
    // As high as the content: a second line of a failure grows the sheet, a success shrinks it.
    // Once more when the layouts have taken the new line's height (in the next turn of the event
    // loop): sized only now, the sheet kept its old height and cut a failure's second line off.
    adjustSize();
    QTimer::singleShot(0, this, [this] { adjustSize(); });
}

} // namespace nookly
