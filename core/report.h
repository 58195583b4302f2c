// Messages, the progress panel, peak read-outs and the verify-difference
// reports that every long operation uses.
#pragma once
#include <cstdint>
#include <string>

#include "core/session.h"

namespace tilvar {

// Kinds other than error and success show as plain.
inline void Message(Session& s, const std::string& text, int kind) {
  s.ui.Message(text, kind == kError || kind == kSuccess ? kind : kPlain);
}

// Opens the progress panel for a new operation: message kind 0 with the
// caption, Cancel cleared, peaks restarted, gauge at 0, one pump.
void SetProcessGauge(Session& s, const std::string& caption, int maximum, GaugeColour colour);
inline void SetGauge(Session& s, int position) { s.ui.SetGaugeProgress(position); }
// One unit of work done: let the user act. True when Cancel was asked.
inline bool Pump(Session& s) {
  s.ui.ProcessMessages();
  return s.CancelRequested != 0;
}

// Shows text as an error, then powers the board down.
void AbortWithMessage(Session& s, const std::string& text);
// First difference: the address index + offset, the chip byte and the buffer
// byte at index (callers pass the buffer index they compared).
void ReportMismatch(Session& s, uint32_t index, uint32_t offset, uint8_t chip);
// Word families: the chip's word address, the word the chip holds and the
// word the buffer holds there (BufferWord), each as the chip holds it.
void ReportMismatchWord(Session& s, uint32_t address, uint16_t chip, uint16_t buffer);
// Word w of the buffer: the low byte at index 2w, the high byte at 2w + 1
// (0xFF past the buffer's end).
uint16_t BufferWord(const ChipBuffer& b, uint32_t word);
std::string MismatchText(uint64_t address, uint8_t chip, uint8_t buffer);
std::string MismatchWordText(uint64_t address, uint16_t chip, uint16_t buffer);

// Peak read-outs: written ("%d") only on a new maximum within the operation.
void NotePeak(Session& s, Peak which, int value);

// The programmer check of the commands: the loop-back probe and its message.
int CheckProgrammer(Session& s);

// printf into a std::string.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tilvar
