#include <QApplication>

#include "app/frm_eprom.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tilvar::gui::NameApplication();
  tilvar::gui::TfrmEprom window;
  window.show();
  return app.exec();
}
