#include "cli/terminal_ui.h"
#include "i18n/tr.h"

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <csignal>
#include <cstring>

#include "core/report.h"
#include "hw/port.h"
#include "i18n/tr.h"

namespace tilvar::cli {

namespace {

volatile sig_atomic_t g_interrupted = 0;
volatile sig_atomic_t g_stops = 0;  // Ctrl-C, SIGTERM and SIGHUP received
const char* g_stopText = "";        // translated before any signal can come
size_t g_stopLength = 0;

// Ctrl-C, SIGTERM, SIGHUP and SIGPIPE cancel the run as the Cancel button
// does: the routine ends on its cancel path, with the board powered down, and
// the virtual chip is saved. A second Ctrl-C (or SIGTERM, SIGHUP) ends the
// process at once for a run that no longer reaches its message pump; the
// real port is switched off first. SIGPIPE never counts twice: every write to
// the closed pipe raises it again.
void OnStop(int sig) {
  g_interrupted = 1;
  if (sig == SIGPIPE) return;
  g_stops = g_stops + 1;
  if (g_stops < 2) return;
  hw::EmergencyPowerDown();
  ssize_t ignored = write(STDERR_FILENO, g_stopText, g_stopLength);
  (void)ignored;
  _exit(1);
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

TerminalUi::TerminalUi(Options options, std::FILE* out, std::FILE* err) : opt_(options), out_(out), err_(err) {
  // For the end-to-end tests of the signals: the run signals itself at this
  // pump, through the real handler; TILVAR_CLI_SIGNALS names the signals
  // raised there in order (INT, TERM, HUP, PIPE; INT when unset).
  if (const char* at = std::getenv("TILVAR_CLI_INTERRUPT_AT_PUMP")) interruptAtPump_ = std::atol(at);
  if (const char* names = std::getenv("TILVAR_CLI_SIGNALS")) {
    std::string list = names;
    for (size_t start = 0; start < list.size();) {
      const size_t comma = std::min(list.find(',', start), list.size());
      const std::string name = list.substr(start, comma - start);
      const int sig = name == "TERM" ? SIGTERM : name == "HUP" ? SIGHUP : name == "PIPE" ? SIGPIPE : SIGINT;
      selfSignals_.push_back(sig);
      start = comma + 1;
    }
  }
  if (selfSignals_.empty()) selfSignals_.push_back(SIGINT);
}

void TerminalUi::InstallInterruptHandler() {
  g_stopText = E("\ntilvar-cli: stopped at once; the port was left with the supply and programming voltage off\n");
  g_stopLength = std::strlen(g_stopText);
  struct sigaction sa {};
  sa.sa_handler = OnStop;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&sa.sa_mask, sig);
  sa.sa_flags = 0;  // no SA_RESTART: a question waiting for input is interrupted too
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaction(sig, &sa, nullptr);
  // A file-size limit makes a write fail (EFBIG), which a save reports and
  // a read survives, rather than ending the process mid-run.
  signal(SIGXFSZ, SIG_IGN);
}

bool TerminalUi::Interrupted() { return g_interrupted != 0; }

void TerminalUi::Line(std::FILE* f, const std::string& text) {
  if (silent_) return;
  ClearBar();
  std::fputs(text.c_str(), f);
  std::fputc('\n', f);
  std::fflush(f);
  DrawBar();
}

void TerminalUi::Print(const std::string& text) { Line(out_, text); }
void TerminalUi::PrintError(const std::string& text) { Line(err_, text); }

void TerminalUi::Message(const std::string& text, int kind) {
  if (kind == kError) {
    ++errors_;
    Line(err_, text);
    return;
  }
  if (!opt_.quiet) Line(out_, text);
}

void TerminalUi::ShowProcess(const std::string& caption, int maximum, GaugeColour) {
  caption_ = Trim(caption);
  maximum_ = maximum;
  position_ = 0;
  drawnPercent_ = -1;
  barOpen_ = opt_.progress && !opt_.quiet;
  DrawBar();
}

void TerminalUi::SetGaugeProgress(int position) {
  position_ = position;
  if (barOpen_) DrawBar();
}

void TerminalUi::HideProcess() {
  ClearBar();
  barOpen_ = false;
}

void TerminalUi::ClearBar() {
  if (silent_) return;
  if (!barVisible_) return;
  std::fputs("\r\033[K", err_);
  std::fflush(err_);
  barVisible_ = false;
}

void TerminalUi::DrawBar() {
  if (silent_) return;
  if (!barOpen_) return;
  int percent = 100;
  if (maximum_ > 0) {
    const int64_t p = int64_t{position_ < 0 ? 0 : position_} * 100 / maximum_;
    percent = static_cast<int>(p > 100 ? 100 : p);
  }
  // At most a hundred redraws per operation: the terminal must not slow the chip.
  if (barVisible_ && percent == drawnPercent_) return;
  constexpr int kWidth = 30;
  char bar[kWidth + 1];
  const int filled = percent * kWidth / 100;
  for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
  bar[kWidth] = '\0';
  std::fprintf(err_, "\r%s [%s] %3d%%\033[K", caption_.c_str(), bar, percent);
  std::fflush(err_);
  barVisible_ = true;
  drawnPercent_ = percent;
}

void TerminalUi::ProcessMessages() {
  ++pumps_;
  if (pumps_ == interruptAtPump_) {
    for (int sig : selfSignals_) raise(sig);
  }
  if (cancelFlag_ && (g_interrupted || refused_)) *cancelFlag_ = 1;
}

bool TerminalUi::AskAhead(const std::string& text) {
  const bool answer = Ask(text, E("y"), E("n"));
  if (refused_ || g_interrupted) return false;
  answered_[Trim(text)] = answer;
  return true;
}

bool TerminalUi::Ask(const std::string& text, const char* yesWord, const char* noWord) {
  const std::string question = Trim(text);
  if (auto it = answered_.find(question); it != answered_.end()) {
    const bool answer = it->second;
    answered_.erase(it);
    return answer;
  }
  if (opt_.assumeYes) {
    if (!opt_.quiet) Line(err_, question + " [" + yesWord + "/" + noWord + "] " + yesWord + " (--yes)");
    return true;
  }
  if (g_interrupted) {
    if (cancelFlag_) *cancelFlag_ = 1;
    return false;
  }
  if (!opt_.interactive || refused_) {
    if (!refused_) {
      refused_ = true;
      refusedQuestion_ = question;
      Line(err_, question);
      Line(err_, E("tilvar-cli: this needs an answer: run on a terminal or pass --yes"));
    }
    if (cancelFlag_) *cancelFlag_ = 1;
    return false;
  }
  ClearBar();
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::fprintf(err_, "%s [%s/%s] ", question.c_str(), yesWord, noWord);
    std::fflush(err_);
    char answer[64];
    if (!std::fgets(answer, sizeof answer, stdin)) {
      // End of input or Ctrl-C: no answer given.
      std::fputc('\n', err_);
      NoAnswer(question);
      return false;
    }
    const std::string a = Lower(Trim(answer));
    if (a == "y" || a == "yes" || a == "t" || a == "tak" || a == Lower(yesWord)) {
      DrawBar();
      return true;
    }
    if (a == "n" || a == "no" || a == "nie" || a == Lower(noWord)) {
      DrawBar();
      return false;
    }
  }
  // No clear answer: neither side of the question is taken, the run stops.
  NoAnswer(question);
  return false;
}

void TerminalUi::NoAnswer(const std::string& question) {
  // Ctrl-C is a cancel; end of input means nobody can answer.
  if (!g_interrupted) {
    refused_ = true;
    refusedQuestion_ = question;
    Line(err_, E("tilvar-cli: no clear answer: stopping"));
  }
  if (cancelFlag_) *cancelFlag_ = 1;
}

void TerminalUi::InfoBox(const std::string& text) {
  if (infoQuestions_) {
    // The program waits for OK here, as the window does; the person acts first.
    const std::string body = Trim(text);
    if (opt_.assumeYes) {
      if (!opt_.quiet) Line(err_, body);
      return;
    }
    if (!opt_.interactive || refused_ || g_interrupted) {
      Ask(body, "ok", E("cancel"));
      return;
    }
    ClearBar();
    std::fprintf(err_, "%s\n%s ", body.c_str(), E("[press Enter when done]"));
    std::fflush(err_);
    char answer[64];
    if (!std::fgets(answer, sizeof answer, stdin)) {
      std::fputc('\n', err_);
      NoAnswer(body);
    }
    DrawBar();
    return;
  }
  Line(out_, text);
}

// A warning with nothing to act on: printed as a note, never asked.
void TerminalUi::NoticeBox(const std::string& text) {
  if (!opt_.quiet) Line(err_, Format(E("note: %s"), Trim(text).c_str()));
}

void TerminalUi::ErrorBox(const std::string& text) {
  ++errors_;
  Line(err_, text);
}

bool TerminalUi::YesNoBox(const std::string& text) { return Ask(text, E("y"), E("n")); }

bool TerminalUi::OkCancelBox(const std::string& text) { return Ask(text, "ok", E("cancel")); }

void TerminalUi::ShowIdPanel(const IdPanel& panel) {
  idPanel_ = panel;
  idShown_ = true;
}

}  // namespace tilvar::cli
