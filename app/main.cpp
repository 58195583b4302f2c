#include <QApplication>

#include "app/frm_eprom.h"
#include "app/language.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tilvar::gui::NameApplication();
  QGuiApplication::setDesktopFileName(QStringLiteral("org.tilvar.Eprom"));  // the desktop entry's icon and name
  tilvar::gui::StartLanguage();  // before the window: its captions are made in the language
  tilvar::gui::TfrmEprom window;
  window.show();
  return app.exec();
}
