// A Ui for tests: records what the user would see, answers boxes from a
// script, and can press Cancel at the N-th pump.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/ui.h"

namespace tilvar::test {

struct Shown {
  std::string text;
  int kind;
};

class RecordingUi : public Ui {
 public:
  // Set by the test: pressing Cancel sets this flag.
  int32_t* cancelFlag = nullptr;
  int cancelAtPump = -1;  // press Cancel at this pump (1-based), -1 never
  std::function<void()> onPump;  // what the user does while messages are pumped
  std::function<void(const Shown&)> onMessage;  // a check at every message shown
  std::deque<bool> answers;  // for YesNo/OkCancel, in order; empty = "yes"

  std::vector<Shown> messages;
  std::vector<std::string> boxes;  // every box text, in order
  std::vector<std::string> captions;
  std::string title;
  int pumps = 0;
  int gauge = 0;
  int gaugeMax = 0;
  bool processVisible = false;
  std::string peaks[3];
  int peakWrites = 0;
  IdPanel idPanel;
  int refreshes = 0;

  void Message(const std::string& text, int kind) override {
    messages.push_back({text, kind});
    if (onMessage) onMessage(messages.back());
  }
  void ShowProcess(const std::string& caption, int maximum, GaugeColour) override {
    captions.push_back(caption);
    gaugeMax = maximum;
    processVisible = true;
  }
  void SetGaugeProgress(int position) override { gauge = position; }
  void HideProcess() override { processVisible = false; }
  void SetPeakText(Peak which, const std::string& text) override {
    peaks[static_cast<int>(which)] = text;
    ++peakWrites;
  }
  void ProcessMessages() override {
    ++pumps;
    if (cancelFlag && pumps == cancelAtPump) *cancelFlag = 1;
    if (onPump) onPump();
  }
  void InfoBox(const std::string& text) override { boxes.push_back(text); }
  void ErrorBox(const std::string& text) override { boxes.push_back(text); }
  bool YesNoBox(const std::string& text) override { return Answer(text); }
  bool OkCancelBox(const std::string& text) override { return Answer(text); }
  void SetTitle(const std::string& t) override { title = t; }
  void ShowIdPanel(const IdPanel& panel) override { idPanel = panel; }
  void Refresh() override { ++refreshes; }
  ExtraIdPanel extraIdPanel;
  void ShowExtraIdPanel(const ExtraIdPanel& panel) override { extraIdPanel = panel; }

  const Shown& Last() const {
    static const Shown none{"", -1};
    return messages.empty() ? none : messages.back();
  }
  bool Saw(const std::string& text) const {
    for (const auto& m : messages)
      if (m.text == text) return true;
    return false;
  }

 private:
  bool Answer(const std::string& text) {
    boxes.push_back(text);
    if (answers.empty()) return true;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
};

}  // namespace tilvar::test
