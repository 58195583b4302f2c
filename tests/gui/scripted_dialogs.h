// Dialogs answered by script: every box is recorded, questions take the next
// scripted answer (Yes when none is left), file dialogs return the next path.
#pragma once
#include <QStringList>
#include <deque>

#include "app/dialogs.h"

namespace tilvar::test {

class ScriptedDialogs : public gui::DialogService {
 public:
  struct Box {
    QString kind;
    QString text;
  };
  std::vector<Box> boxes;
  std::deque<bool> answers;
  std::deque<gui::FileChoice> files;
  QStringList lastFilters;
  int abouts = 0;

  void Info(QWidget*, const QString& t) override { boxes.push_back({"info", t}); }
  void Error(QWidget*, const QString& t) override { boxes.push_back({"error", t}); }
  bool YesNo(QWidget*, const QString& t) override { return Answer("yesno", t); }
  bool OkCancel(QWidget*, const QString& t) override { return Answer("okcancel", t); }
  gui::FileChoice OpenFile(QWidget*, const QString& title, const QStringList& filters, int, const QString&) override {
    boxes.push_back({"open", title});
    lastFilters = filters;
    return Next();
  }
  gui::FileChoice SaveFile(QWidget*, const QStringList& filters, int, const QString&, const QString&) override {
    boxes.push_back({"save", {}});
    lastFilters = filters;
    return Next();
  }
  void About(QWidget*) override { ++abouts; }
  // Answered at once, as the user would from the event loop.
  void AskLater(QWidget*, const QString& t, std::function<void(bool)> answered) override { answered(Answer("later", t)); }
  // The next scripted text; none left: cancelled.
  std::deque<QString> texts;
  bool AskText(QWidget*, const QString& title, const QString& label, QString& text) override {
    boxes.push_back({"text", title + "|" + label + "|" + text});
    if (texts.empty()) return false;
    text = texts.front();
    texts.pop_front();
    return true;
  }

 private:
  bool Answer(const QString& kind, const QString& t) {
    boxes.push_back({kind, t});
    if (answers.empty()) return true;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
  gui::FileChoice Next() {
    if (files.empty()) return {};
    gui::FileChoice f = files.front();
    files.pop_front();
    return f;
  }
};

}  // namespace tilvar::test
