/*
 * Builds the settings window: a header with the icon, name and version, an output section with the
 * default export folder beside the library's icon count, and a language section with a picker. The
 * picker is filled and set to the stored preference with its signals blocked, so only a user's
 * pick writes the preference and sets needsRestart. The folder and count are read at construction,
 * on every show, and through refresh_, whose callback is refreshFolder, after each model change
 * notice. The width is fixed at 420, and the height is 320 or the layout's hint, whichever is
 * larger.
 */
#include "views/SettingsView.h"

#include "export/ModelExport.h"
#include "library/NooklyModel.h"
#include "platform/AppVersion.h"
#include "platform/Palette.h"
#include "platform/Text.h"
#include "widgets/AppIcon.h"
#include "widgets/ElidedLabel.h"
#include "widgets/FormSection.h"
#include "widgets/SessionTexts.h"
#include "widgets/TextStyle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace nookly {

namespace {

// This is the minimum size: the width is always used, but the height only when the layout needs
// less.
constexpr QSize contentSize(420, 320);
constexpr int iconSide = 64;

// Stacks the icon, the name and the "v"-prefixed version, each centred, with 4 points of top
// margin.
QWidget *makeHeader(const Palette &colours, double devicePixelRatio)
{
    auto *header = new QWidget;
    auto *icon = new QLabel;
    icon->setPixmap(appIconPixmap(iconSide, devicePixelRatio));
    icon->setAlignment(Qt::AlignCenter);
    auto *name = new QLabel(catalogText("appName", "Nookly"));
    name->setAlignment(Qt::AlignCenter);
    applyTextStyle(name, TextStyle::headline);
    auto *version = new QLabel(QStringLiteral("v") + appVersionString());
    version->setObjectName(QStringLiteral("settingsVersion"));
    version->setAlignment(Qt::AlignCenter);
    applyTextStyle(version, TextStyle::caption, colours.secondary);
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(icon);
    layout->addWidget(name);
    layout->addWidget(version);
    return header;
}

} // namespace

// These four widgets are members rather than locals because refreshFolder and languageChosen reach
// them after the constructor.
SettingsView::SettingsView(NooklyModel &model, QWidget *parent)
    : QWidget(parent), model_(model), folder_(new ElidedLabel), count_(new QLabel), picker_(new QComboBox),
      languageSection_(new FormSection(catalogText("language", "语言")))
{
    setObjectName(QStringLiteral("settingsView"));
    const Palette colours = Palette::of(palette());

    // Output folder.
    auto *outputSection = new FormSection(catalogText("outputDirectory", "输出目录"));
    folder_->setObjectName(QStringLiteral("exportFolder"));
    applyTextStyle(folder_, TextStyle::callout, colours.secondary, Face::monospaced);
    count_->setObjectName(QStringLiteral("iconCount"));
    applyTextStyle(count_, TextStyle::caption, colours.tertiary);
    auto *folderRow = new QHBoxLayout;
    folderRow->setSpacing(8);
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(count_);
    auto *hint = new QLabel(catalogText("outputDirectoryHint", "未记住批量导出目录时使用此文件夹。"));
    applyTextStyle(hint, TextStyle::caption, colours.tertiary);
    outputSection->rows()->addLayout(folderRow);
    outputSection->rows()->addWidget(hint);

    // Language.
    picker_->setObjectName(QStringLiteral("languagePicker"));
    // These items must stay in the order of languageValues(), because a combo index maps to a
    // value in both directions.
    picker_->addItem(catalogText("followSystem", "跟随系统"));
    picker_->addItem(catalogText("simplifiedChinese", "简体中文"));
    picker_->addItem(catalogText("english", "English"));
    {
        // Showing the stored choice is not choosing it.
        const QSignalBlocker blocker(picker_);
        // indexOf gives -1 for a stored value not in the list, and max turns that into 0,
        // "system". A stored "fr" shows as following the system.
        picker_->setCurrentIndex(std::max(0, int(languageValues().indexOf(languagePreference()))));
    }
    // Connected only after the stored index is in place.
    connect(picker_, &QComboBox::currentIndexChanged, this, [this] { languageChosen(); });
    auto *pickerLabel = new QLabel(catalogText("interfaceLanguage", "界面语言"));
    pickerLabel->setBuddy(picker_);
    auto *pickerRow = new QHBoxLayout;
    pickerRow->addWidget(pickerLabel);
    pickerRow->addStretch(1);
    pickerRow->addWidget(picker_);
    languageSection_->rows()->addLayout(pickerRow);
    languageSection_->setFooter(catalogText("takesEffectAfterReopen", "重新打开 Nookly 后生效。"));
    // languageChosen shows this footer after every pick.
    languageSection_->footer()->setObjectName(QStringLiteral("restartNote"));

    auto *form = new QVBoxLayout;
    form->setSpacing(10);
    form->addWidget(outputSection);
    form->addWidget(languageSection_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 8, 20, 12);
    layout->setSpacing(14);
    layout->addWidget(makeHeader(colours, devicePixelRatioF()), 0, Qt::AlignHCenter);
    layout->addLayout(form);
    layout->addStretch(1);
    // 420 × 320 holds the texts set in one font; lines that fall back to a CJK font are taller,
    // and a window that stayed 320 high squeezed every line of it, cutting the folder's path at
    // its baseline. The window takes the height its lines need instead.
    setFixedSize(contentSize.width(), std::max(contentSize.height(), layout->sizeHint().height()));

    // The count follows the library while the window is open.
    connect(&model_, &NooklyModel::objectWillChange, this, [this] { refresh_.schedule(); });
    refreshFolder();
}

QString SettingsView::language() const
{
    // value() returns an empty string for an index outside the list, such as -1 when nothing is
    // selected.
    return languageValues().value(picker_->currentIndex());
}

void SettingsView::showEvent(QShowEvent *event)
{
    // The folder and count are read again before the base handler runs, so each opening shows them
    // current.
    refreshFolder();
    QWidget::showEvent(event);
}

void SettingsView::refreshFolder()
{
    // Asking for the folder creates it when it is missing, as the batch export would.
    folder_->setFullText(defaultExportDirectory().toLocalFile());
    // The count is the number of the model's candidates.
    count_->setText(iconCountText(model_.candidates().size()));
}

void SettingsView::languageChosen()
{
    setLanguagePreference(language());
    // Once set, the flag is never cleared, even if the user picks the original language again.
    needsRestart_ = true;
    languageSection_->footer()->show();
}

} // namespace nookly
