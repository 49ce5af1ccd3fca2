#pragma once

#include "platform/OncePerTurn.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace nookly {

class ControlPanelState;
class ElidedLabel;
class NooklyModel;

// The main window's right column, always 300 wide: the preview settings (height slider and
// presets, the icon's actual size, template and bracket switches), the vectorise step for a
// bitmap, the focused icon's file facts, and the two export buttons pinned below.
//
// Every change the user makes is written to the model's settings whole and saved at once. The
// column shows the model once per event-loop turn after it changes; showing a value never writes
// it, so a stored size the slider cannot stand on (22.9, or 40) stays stored as it is.
class PreviewInspector : public QWidget {
    Q_OBJECT

  public:
    static constexpr int columnWidth = 300;
    static constexpr std::array<double, 6> pointSizePresets{16, 18, 20, 22, 24, 28};

    PreviewInspector(NooklyModel &model, ControlPanelState &panelState, QWidget *parent = nullptr);

    void setPointSizePreset(double preset);

    QSlider *slider() const { return slider_; }
    QPushButton *presetButton(int index) const { return presets_[index]; }

    // Brings every section in line with the model now (normally done once per turn on its own).
    void refresh();

  protected:
    void changeEvent(QEvent *event) override;

  private:
    void applyColors();
    QWidget *makePreviewSection();
    QWidget *makeConversionSection();
    QWidget *makeFileSection();
    QWidget *makeExportSection();
    void writePointSize(int value);

    NooklyModel &model_;
    ControlPanelState &panelState_;
    QSlider *slider_ = nullptr;
    QLabel *sliderValue_ = nullptr;
    std::array<QPushButton *, pointSizePresets.size()> presets_{};
    QLabel *actualSize_ = nullptr;
    QCheckBox *template_ = nullptr;
    QCheckBox *bracket_ = nullptr;
    QLabel *noSource_ = nullptr;
    QLabel *alreadyVector_ = nullptr;
    QPushButton *vectorize_ = nullptr;
    QLabel *noFile_ = nullptr;
    QWidget *facts_ = nullptr;
    std::array<QWidget *, 5> factRows_{};
    std::array<QLabel *, 5> factLabels_{};
    std::array<ElidedLabel *, 5> factValues_{};
    QPushButton *exportFocused_ = nullptr;
    QPushButton *exportBatch_ = nullptr;
    OncePerTurn refresh_{this, [this] { refresh(); }};
};

} // namespace nookly
