// The bulk edits of the buffer (invert, byte swap, move A to B, the fill
// items) and the hex fields that feed them and the chip-address offset.
// Every edit ends with a window refresh. While a command runs they refuse
// (return false) and change nothing: the running routine reads the buffer and
// its extents after every unit of work.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "i18n/tr.h"

namespace tilvar {

inline constexpr const char* kMoveDoneText = TN("Dane z A do B przeniesiono OK      ");

// Hex as the fields take it: leading blanks skipped, an optional "0x"/"0X",
// then hex digits up to the first other character. No digit at all: nullopt;
// more than 32 bits of value: nullopt too (the field keeps its value).
std::optional<uint32_t> ParseHexField(std::string_view text);
// "%4.4x": lower case, at least four digits.
std::string OffsetText(uint32_t offset);
// "0x%X".
std::string MoveFieldText(uint32_t value);

// edOffset: a change parses the text into BufferOffset (an offset at or past
// the selected chip's end, or the buffer's, is refused with a message and the
// old one kept); leaving rewrites the text and refreshes the window.
bool OffsetChanged(Session& s, const std::string& text);
void OffsetExit(Session& s);

// The move fields by their Tag: 1 MoveFrom (A), 2 MoveTo (B), 3 MoveSize.
bool MoveFieldChanged(Session& s, int tag, const std::string& text);
void MoveFieldExit(Session& s, int tag);

void ShowMovePanel(Session& s);
void HideMovePanel(Session& s);   // "Anuluj": no move
// Copies MoveSize bytes from MoveFrom to MoveTo, overlapping blocks included.
// A block reaching past the buffer's end is refused with a message.
bool MoveAToB(Session& s);
std::string MoveRefusedText();

// Complements bytes 0 .. DataLength-1.
bool InvertBuffer(Session& s);
// Swaps each pair from byte 0 while the pair's first byte is below
// DataLength (an odd length swaps byte DataLength into the last pair).
bool SwapBufferBytes(Session& s);
// The "Wstaw do bufora" items and the "Kasuj bufor" button (pattern 1).
bool FillBufferClick(Session& s, int pattern);

// cbSkip_0xFF clicked.
void Skip0xFFClick(Session& s, bool checked);

}  // namespace tilvar
