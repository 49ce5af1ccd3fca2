#pragma once

#include "platform/OncePerTurn.h"

#include <QWidget>

class QComboBox;
class QLabel;

namespace nookly {

class ElidedLabel;
class FormSection;
class NooklyModel;

// The settings window's content, fixed at 420 × 320: the application's icon, name and version,
// the default export folder with the number of loaded icons, and the interface language. A
// language chosen here is stored for the next launch; opening the window stores nothing.
class SettingsView : public QWidget {
    Q_OBJECT

  public:
    explicit SettingsView(NooklyModel &model, QWidget *parent = nullptr);

    // The picker's values, in its order.
    static QStringList languageValues()
    {
        return {QStringLiteral("system"), QStringLiteral("zh-Hans"), QStringLiteral("en")};
    }

    QString language() const;
    bool needsRestart() const { return needsRestart_; }

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void refreshFolder();
    void languageChosen();

    NooklyModel &model_;
    ElidedLabel *folder_;
    QLabel *count_;
    QComboBox *picker_;
    FormSection *languageSection_;
    bool needsRestart_ = false;
    OncePerTurn refresh_{this, [this] { refreshFolder(); }};
};

} // namespace nookly
