/*
 * Implements DialogService with standard Qt boxes and file dialogs, plus helpers that turn
 * "Label|*.A;*.B" filter entries into Qt name filters and map the chosen one back to the caller's
 * 1-based index. Every QMessageBox carries the same title. OpenFile and SaveFile build a
 * QFileDialog, pass it through SetUpFileDialog and run it modally through RunFileDialog, which
 * reports the first chosen path with ChosenFilter's index. AskLater alone returns before the user
 * answers, delivering the answer through a callback.
 */
#include "app/dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/about.h"

namespace tilvar::gui {

QString QtFilter(const QString& entry) {
  const qsizetype bar = entry.indexOf('|');
  // Without a bar the entry is already taken as a Qt filter.
  if (bar < 0) return entry;
  const QString label = entry.left(bar);
  QStringList patterns;
  // Example: "Bin|*.bin;*.*" becomes "Bin (*.BIN *.bin *)"; "*.*" becomes "*" so names without a
  // dot match too.
  for (QString p : entry.mid(bar + 1).split(';', Qt::SkipEmptyParts)) {
    p = p.trimmed();
    if (p == "*.*") {
      patterns << "*";
      continue;
    }
    patterns << p.toUpper();
    if (p.toLower() != p.toUpper()) patterns << p.toLower();
  }
  return label + " (" + patterns.join(' ') + ")";
}

void MessageBoxDialogs::Info(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, QStringLiteral("Tilvar Eprom "), text);
}

void MessageBoxDialogs::Error(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, QStringLiteral("Tilvar Eprom "), text);
}

bool MessageBoxDialogs::YesNo(QWidget* parent, const QString& text) {
  return QMessageBox::question(parent, QStringLiteral("Tilvar Eprom "), text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

bool MessageBoxDialogs::OkCancel(QWidget* parent, const QString& text) {
  return QMessageBox::question(parent, QStringLiteral("Tilvar Eprom "), text, QMessageBox::Ok | QMessageBox::Cancel) ==
         QMessageBox::Ok;
}

void SetUpFileDialog(QFileDialog& d, const QStringList& filters, int initialFilter) {
  QStringList qt;
  for (const QString& f : filters) qt << QtFilter(f);
  // The type list shows the labels as written; the patterns work unseen.
  d.setOption(QFileDialog::HideNameFilterDetails, true);
  d.setNameFilters(qt);
  // An index outside 1..size leaves Qt's default, the first filter.
  if (initialFilter >= 1 && initialFilter <= qt.size()) d.selectNameFilter(qt[initialFilter - 1]);
}

int ChosenFilter(const QFileDialog& d, const QStringList& filters) {
  // With the details hidden the dialog names the choice by its label alone.
  const QString chosen = d.selectedNameFilter();
  for (qsizetype i = 0; i < filters.size(); ++i) {
    // An entry with no bar has indexOf -1, and left(-1) keeps the whole entry as its label.
    const QString label = filters[i].left(filters[i].indexOf('|')).simplified();
    // The first entry matching either the full Qt filter or the bare label wins.
    if (chosen == QtFilter(filters[i]) || chosen.simplified() == label) return static_cast<int>(i) + 1;
  }
  return 0;
}

namespace {
FileChoice RunFileDialog(QFileDialog& d, const QStringList& filters) {
  FileChoice out;
  // A cancel gives an empty path and filter 0.
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return out;
  out.path = d.selectedFiles().first();
  out.filter = ChosenFilter(d, filters);
  return out;
}
}  // namespace

FileChoice MessageBoxDialogs::OpenFile(QWidget* parent, const QString& title, const QStringList& filters,
                                       int initialFilter, const QString& folder) {
  QFileDialog d(parent, title, folder);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setAcceptMode(QFileDialog::AcceptOpen);
  d.setOption(QFileDialog::ReadOnly, false);
  SetUpFileDialog(d, filters, initialFilter);
  return RunFileDialog(d, filters);
}

FileChoice MessageBoxDialogs::SaveFile(QWidget* parent, const QStringList& filters, int initialFilter,
                                       const QString& folder, const QString& fileName) {
  QFileDialog d(parent, QString(), folder);
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setFileMode(QFileDialog::AnyFile);
  // The save itself asks about the name it really writes (extension added).
  d.setOption(QFileDialog::DontConfirmOverwrite, true);
  SetUpFileDialog(d, filters, initialFilter);
  // Preselects the suggested name in the name field.
  if (!fileName.isEmpty()) d.selectFile(fileName);
  return RunFileDialog(d, filters);
}

void MessageBoxDialogs::About(QWidget* parent) {
  TMenuAbout box(parent);
  box.exec();
}

void MessageBoxDialogs::AskLater(QWidget* parent, const QString& text, std::function<void(bool yes)> answered) {
  auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Tilvar Eprom "), text,
                              QMessageBox::Yes | QMessageBox::No, parent);
  // Nothing else owns the box, so it deletes itself when closed.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setDefaultButton(QMessageBox::No);
  // Not exec(): the box must not hold a routine that pumps events below it.
  QObject::connect(box, &QMessageBox::finished, box, [box, answered = std::move(answered)](int) {
    // Any close other than Yes, including Escape or the title-bar close, counts as no.
    answered(box->clickedButton() == box->button(QMessageBox::Yes));
  });
  // Window-modal blocks only the parent's window, and show() returns at once.
  box->setWindowModality(Qt::WindowModal);
  box->show();
}

bool MessageBoxDialogs::AskText(QWidget* parent, const QString& title, const QString& label, QString& text) {
  bool ok = false;
  const QString answer = QInputDialog::getText(parent, title, label, QLineEdit::Normal, text, &ok);
  // On cancel the text keeps what the caller passed in.
  if (ok) text = answer;
  return ok;
}

}  // namespace tilvar::gui
