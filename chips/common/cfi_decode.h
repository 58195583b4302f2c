// The CFI answer (CfiData) as the rows of the "CFI ( Common Flash memory
// Interface )" panel: the basic query table, the erase-block regions, the
// primary extended table's header and the Intel or AMD extended rows.
// Headless: the window and the command line show the same rows.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tilvar {

// Row 0 is the header; the entry for CFI address a sits in row a - 15, so
// 113 rows show every address up to 0x7F.
inline constexpr int kCfiGridRows = 113;
inline constexpr int kCfiGridColumns = 4;
using CfiGrid = std::vector<std::array<std::string, kCfiGridColumns>>;

// Every cell of the grid; cells without an entry hold " ".
CfiGrid DecodeCfi(const uint8_t (&cfi)[0x80]);

// The rows that carry an entry (an address), in address order.
std::vector<std::array<std::string, kCfiGridColumns>> CfiRows(const CfiGrid& grid);

}  // namespace tilvar
