#pragma once

#include "vectorize/VectorizerParams.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLayout;
class QSlider;

namespace nookly {

class SegmentedPicker;

// The vectorise sheet's controls: the curve mode, eight numeric parameters and two flags, each
// with a help button. They edit the sheet's parameters in place and ask for a trace when a
// slider edit ends (drag released, key, wheel or a click on the groove) and when the curve mode
// or a flag changes to another value; moving a slider alone never traces.
class VectorizeParameterPanel : public QWidget {
    Q_OBJECT

  public:
    VectorizeParameterPanel(VectorizerParams &params, std::function<void()> startTrace,
                            QWidget *parent = nullptr);

    // Shows the parameters as they are now (after a reset), without asking for a trace.
    void refresh();

    // The printf format of each slider's value text, written with a full stop whatever the
    // locale: "%.0f", "%.1f" or "%+.0f".
    static QString valueText(double value, int decimals, bool sign);

    // Sliders count in hundredths, so the continuous fields keep two decimals of a drag.
    static constexpr int sliderScale = 100;

  private:
    struct SliderRow {
        QString name;
        double low;
        double high;
        int decimals;
        bool sign;
        std::function<double(const VectorizerParams &)> get;
        std::function<void(VectorizerParams &, double)> set;
        QSlider *slider = nullptr;
        QLabel *value = nullptr;
    };

    QWidget *header(const char *label, const char *help);
    QLayout *toggleRow(const char *label, const char *help, QCheckBox *toggle, bool VectorizerParams::*field);
    QLayout *sliderRow(const char *label, const char *help, SliderRow row);
    void sliderMoved(SliderRow &row, int position);
    void showValue(SliderRow &row);

    VectorizerParams &params_;
    std::function<void()> startTrace_;
    SegmentedPicker *modePicker_;
    QCheckBox *binaryMode_;
    QCheckBox *invert_;
    std::vector<std::unique_ptr<SliderRow>> sliders_;
};

} // namespace nookly
