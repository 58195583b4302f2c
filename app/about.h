// The About box: "Informacje...", the version and an OK button.
#pragma once
#include <QDialog>

namespace tilvar::gui {

class TMenuAbout : public QDialog {
  Q_OBJECT
 public:
  explicit TMenuAbout(QWidget* parent = nullptr);
};

}  // namespace tilvar::gui
