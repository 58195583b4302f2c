// The command line's Ui: status messages as lines (errors on stderr), a
// progress bar on stderr when it is a terminal, questions asked on the
// terminal, Ctrl-C turned into Cancel.
#pragma once
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/ui.h"

namespace tilvar::cli {

class TerminalUi final : public Ui {
 public:
  struct Options {
    bool quiet = false;        // only errors and results
    bool assumeYes = false;    // --yes: every question answered yes
    bool progress = false;     // draw a progress bar on stderr
    bool interactive = false;  // questions can be asked (stdin is a terminal)
  };

  explicit TerminalUi(Options options, std::FILE* out = stdout, std::FILE* err = stderr);

  // Ctrl-C, SIGTERM, SIGHUP and SIGPIPE set a flag that ProcessMessages
  // copies into the session's cancel flag; a second Ctrl-C (SIGTERM, SIGHUP)
  // switches the port off and ends the program at once.
  static void InstallInterruptHandler();
  static bool Interrupted();

  void AttachCancelFlag(int32_t* flag) { cancelFlag_ = flag; }
  // Information boxes met while choosing or running a chip operation tell the
  // user to set a jumper or a voltage: they wait for an acknowledgement like a
  // question. Elsewhere (file commands) they are only printed.
  void SetInfoBoxesAreQuestions(bool on) { infoQuestions_ = on; }

  // What the run showed, for the exit code.
  int Errors() const { return errors_; }
  bool Refused() const { return refused_; }
  const std::string& RefusedQuestion() const { return refusedQuestion_; }
  bool IdShown() const { return idShown_; }
  const IdPanel& LastIdPanel() const { return idPanel_; }
  bool ExtraIdShown() const { return extraIdShown_; }
  const ExtraIdPanel& LastExtraIdPanel() const { return extraIdPanel_; }
  void ResetCounters() { errors_ = 0; }
  // Nothing printed while on (a run the user did not ask to see); returns
  // the previous state.
  bool SetSilent(bool on) {
    const bool was = silent_;
    silent_ = on;
    return was;
  }

  // Asks now a question the run will ask later (same text): the answer is
  // kept and given when the run asks. False when no clear answer came.
  bool AskAhead(const std::string& text);

  // A line of the program's own (not a status message): stdout unless error.
  void Print(const std::string& text);
  void PrintError(const std::string& text);

  // Ui
  void Message(const std::string& text, int kind) override;
  void ShowProcess(const std::string& caption, int maximum, GaugeColour colour) override;
  void SetGaugeProgress(int position) override;
  void HideProcess() override;
  void SetPeakText(Peak, const std::string&) override {}
  void ProcessMessages() override;
  void InfoBox(const std::string& text) override;
  void NoticeBox(const std::string& text) override;
  void ErrorBox(const std::string& text) override;
  bool YesNoBox(const std::string& text) override;
  bool OkCancelBox(const std::string& text) override;
  void SetTitle(const std::string&) override {}
  void ShowIdPanel(const IdPanel& panel) override;
  void ShowExtraIdPanel(const ExtraIdPanel& panel) override {
    extraIdPanel_ = panel;
    extraIdShown_ = true;
  }

 private:
  // Asks text with the given answers; true for the first. Without a terminal
  // and without --yes the question is refused (answered false, run cancelled).
  bool Ask(const std::string& text, const char* yesWord, const char* noWord);
  void NoAnswer(const std::string& question);
  void ClearBar();
  void DrawBar();
  void Line(std::FILE* f, const std::string& text);

  Options opt_;
  bool silent_ = false;
  std::FILE* out_;
  std::FILE* err_;
  int32_t* cancelFlag_ = nullptr;
  bool infoQuestions_ = false;
  int errors_ = 0;
  bool refused_ = false;
  std::string refusedQuestion_;
  std::map<std::string, bool> answered_;  // AskAhead's answers by question
  bool idShown_ = false;
  IdPanel idPanel_;
  bool extraIdShown_ = false;
  ExtraIdPanel extraIdPanel_;

  long pumps_ = 0;
  long interruptAtPump_ = -1;
  std::vector<int> selfSignals_;

  // Progress bar.
  bool barVisible_ = false;
  bool barOpen_ = false;
  std::string caption_;
  int maximum_ = 0;
  int position_ = 0;
  int drawnPercent_ = -1;
};

}  // namespace tilvar::cli
