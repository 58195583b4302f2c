// Every modal question the window asks goes through one service, so a test
// can answer it by script and never blocks on a box.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

class QFileDialog;

namespace tilvar::gui {

struct FileChoice {
  QString path;     // empty: the user cancelled
  int filter = 0;   // 1-based index of the chosen filter
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  virtual void Info(QWidget* parent, const QString& text) = 0;
  virtual void Error(QWidget* parent, const QString& text) = 0;
  virtual bool YesNo(QWidget* parent, const QString& text) = 0;
  virtual bool OkCancel(QWidget* parent, const QString& text) = 0;
  // filters: "Label|*.A;*.B" entries; initialFilter 1-based.
  virtual FileChoice OpenFile(QWidget* parent, const QString& title, const QStringList& filters,
                              int initialFilter, const QString& folder) = 0;
  virtual FileChoice SaveFile(QWidget* parent, const QStringList& filters, int initialFilter,
                              const QString& folder, const QString& fileName) = 0;
  virtual void About(QWidget* parent) = 0;
  // A Yes/No question that does not hold the caller: answered is called
  // later from the event loop (a running routine goes on meanwhile).
  virtual void AskLater(QWidget* parent, const QString& text, std::function<void(bool yes)> answered) = 0;
  // One line of text; false when the user cancelled.
  virtual bool AskText(QWidget* parent, const QString& title, const QString& label, QString& text) = 0;
};

// The real boxes and file dialogs.
class MessageBoxDialogs final : public DialogService {
 public:
  void Info(QWidget* parent, const QString& text) override;
  void Error(QWidget* parent, const QString& text) override;
  bool YesNo(QWidget* parent, const QString& text) override;
  bool OkCancel(QWidget* parent, const QString& text) override;
  FileChoice OpenFile(QWidget* parent, const QString& title, const QStringList& filters, int initialFilter,
                      const QString& folder) override;
  FileChoice SaveFile(QWidget* parent, const QStringList& filters, int initialFilter, const QString& folder,
                      const QString& fileName) override;
  void About(QWidget* parent) override;
  void AskLater(QWidget* parent, const QString& text, std::function<void(bool yes)> answered) override;
  bool AskText(QWidget* parent, const QString& title, const QString& label, QString& text) override;
};

// A file-dialog filter "Label|*.A;*.B" as Qt writes it, matching upper- and
// lower-case extensions alike: "Label (*.A *.a *.B *.b)".
QString QtFilter(const QString& entry);
// Type list and its first choice (1-based) of an open or save dialog.
void SetUpFileDialog(QFileDialog& d, const QStringList& filters, int initialFilter);
// The type the user left the dialog on (1-based; 0 when none matches).
int ChosenFilter(const QFileDialog& d, const QStringList& filters);

}  // namespace tilvar::gui
