// Hand edits of the buffer (typed bytes, filled ranges) with their undo
// history, and the byte search behind "Znajdź".
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "buffer/chip_buffer.h"

namespace tilvar::gui {

// One undoable change: the bytes it replaced and those it wrote from index
// on, and DataLength before and after it.
struct EditStep {
  uint32_t index = 0;
  std::vector<uint8_t> before, after;
  uint32_t lengthBefore = 0, lengthAfter = 0;
};

class EditHistory {
 public:
  // Writes bytes at index (cut at the buffer's end) and raises DataLength to
  // the end of what was written. With merge, a write inside the last step's
  // bytes joins that step (the second digit of a byte being typed).
  void Write(ChipBuffer& b, uint32_t index, const std::vector<uint8_t>& bytes, bool merge = false);
  bool Undo(ChipBuffer& b);
  bool Redo(ChipBuffer& b);
  bool CanUndo() const { return !done_.empty(); }
  bool CanRedo() const { return !undone_.empty(); }
  // The buffer was changed some other way (a read, a load, a fill): the
  // recorded bytes no longer describe it.
  void Clear();

 private:
  std::vector<EditStep> done_, undone_;
};

// The bytes a search text asks for: hex digits in pairs ("DE AD", "0xdead",
// "de,ad"), or, in double quotes or when it is no such hex, the text's own
// characters (Latin-1). Empty when there is nothing to look for.
std::vector<uint8_t> SearchBytes(const QString& text);

// The first position at or after from (wrapping to 0) where needle starts
// among count bytes read through byte(i); nullopt when it is nowhere.
std::optional<uint32_t> FindBytes(const std::function<uint8_t(uint32_t)>& byte, uint32_t count,
                                  const std::vector<uint8_t>& needle, uint32_t from);

// "Od Do Wartość" as typed into the fill question: three hex numbers
// separated by blanks, commas or a dash, from not past to. nullopt when it
// is not that.
struct FillRange {
  uint32_t from = 0, to = 0, value = 0;
};
std::optional<FillRange> ParseFillRange(const QString& text);

}  // namespace tilvar::gui
