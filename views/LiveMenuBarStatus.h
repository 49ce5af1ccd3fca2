#pragma once

#include "library/IconCandidate.h"
#include "library/PreviewSettings.h"

#include <QWidget>

#include <cstdint>

class QLabel;

namespace nookly {

class ElidedLabel;
class MetadataTag;

// "高度 %lld pt" for a stored height: truncated toward zero; a height that is not a number reads
// 0 and one beyond the 64-bit range reads the range's end.
QString menuBarHeightText(double pointSize);
// "并排 %lld 项": how many icons the comparison bar holds, min(maxBarItems, checked), never
// below 0.
QString compareCountText(std::int64_t maxBarItems, qsizetype checkedCount);

// The top lines of the workspace's header: the focused icon's name, then its kind and drawing
// mode as tags, the menu-bar height and, while several icons are checked, how many the
// comparison bar shows.
class LiveMenuBarStatus : public QWidget {
    Q_OBJECT

  public:
    explicit LiveMenuBarStatus(QWidget *parent = nullptr);

    void setStatus(const IconCandidate &candidate, const PreviewSettings &settings, qsizetype checkedCount);

  protected:
    void changeEvent(QEvent *event) override;

  private:
    void applyColors();

    ElidedLabel *name_;
    MetadataTag *kindTag_;
    MetadataTag *modeTag_;
    QLabel *height_;
    QLabel *compare_;
};

} // namespace nookly
