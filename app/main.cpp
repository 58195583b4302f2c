#include <QApplication>

#include "app/frm_eprom.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Eprom"));
  QApplication::setOrganizationName(QStringLiteral("Tilvar"));
  QApplication::setApplicationDisplayName(QStringLiteral("Tilvar Eprom "));
  tilvar::gui::TfrmEprom window;
  window.show();
  return app.exec();
}
