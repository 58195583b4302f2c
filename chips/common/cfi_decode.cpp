#include "chips/common/cfi_decode.h"

#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar {

namespace {

class Grid {
 public:
  explicit Grid(const uint8_t (&cfi)[0x80]) : d_(cfi), rows_(kCfiGridRows) {
    for (auto& row : rows_) row.fill(" ");
    rows_[0] = {T("              Opis        "), T(" Adres"), T(" Kod "), ""};
  }

  // The entry of address a: its description (when given), address, code, value.
  void Put(uint32_t a, const char* description, const std::string& value) {
    if (a < 0x10 || a > 0x7F) return;
    auto& row = rows_[a - 15];
    if (description) row[0] = description;
    row[1] = Format(" 0x%.2X", a);
    row[2] = Format(" 0x%.2X", d_[a]);
    row[3] = value;
  }
  // A field over addresses first..last: the description on its first row.
  void Field(uint32_t first, uint32_t last, const char* description, const std::string& value) {
    for (uint32_t a = first; a <= last; ++a) Put(a, a == first ? description : nullptr, a == first ? value : "");
  }

  uint8_t At(uint32_t a) const { return a < 0x80 ? d_[a] : 0; }
  uint32_t Word(uint32_t a) const { return At(a) | At(a + 1) << 8; }

  CfiGrid Take() { return std::move(rows_); }

 private:
  const uint8_t (&d_)[0x80];
  CfiGrid rows_;
};

std::string Char(uint8_t c) { return Format(" %c", c >= 0x20 && c < 0x7F ? c : '.'); }
std::string Volts(uint8_t v) { return Format(" %d.%d V", v >> 4, v & 0x0F); }

// 2^n, or nothing when it does not fit in 64 bits.
bool Power(uint32_t n, unsigned long long& out) {
  if (n >= 64) return false;
  out = 1ull << n;
  return true;
}
std::string Timeout(uint8_t n, const char* unit) {
  if (n == 0) return T(" Not Supported");
  unsigned long long v = 0;
  if (!Power(n, v)) return " --";
  return Format(" %llu%s", v, unit);
}

std::string CommandSet(uint32_t code, bool alternate) {
  switch (code) {
    case 0x0001: return " Intel/Sharp Extended";
    case 0x0002: return " AMD/Fujitsu Standard";
    case 0x0003: return " Intel Standard";
    case 0x0004: return alternate ? " AMD/Fujitsu Extended " : " AMD/Fujitsu Extended";
    case 0x0100: return " Mitsubishi Standard";
    case 0x0101: return alternate ? " Mitsubishi Extendedd" : " Mitsubishi Extended";
    case 0x0102: return alternate ? " SST Page Write" : " Page Write";
    default: return " --";
  }
}

std::string Interface(uint32_t code) {
  switch (code) {
    case 0: return " x8  async";
    case 1: return " x16 async";
    case 2: return " x8/x16 async";
    case 3: return " x32  async";
    case 5: return " x16/x32 async";
    default: return " -- ";
  }
}

std::string Supported(uint8_t v) { return v ? T(" Supported") : T(" Not Supported"); }

}  // namespace

CfiGrid DecodeCfi(const uint8_t (&cfi)[0x80]) {
  Grid g(cfi);
  for (uint32_t a = 0x10; a <= 0x12; ++a) g.Put(a, a == 0x10 ? T("Query-unique ASCII string - QRY -") : nullptr, Char(g.At(a)));
  g.Field(0x13, 0x14, T("Primary OEM Command Set"), CommandSet(g.Word(0x13), false));
  g.Field(0x15, 0x16, T("Address for Primary Extended Table"), Format(" 0x %.4X", g.Word(0x15)));
  g.Field(0x17, 0x18, T("Alternate OEM Command"), CommandSet(g.Word(0x17), true));
  g.Field(0x19, 0x1A, T("Address for Alternate OEM Extended Table "), Format(" 0x %.4X", g.Word(0x19)));
  g.Put(0x1B, T("VCC Min. (write/erase) D7-4: volt, D3-0: 100 mVolt"), Volts(g.At(0x1B)));
  g.Put(0x1C, T("VCC Max. (write/erase) D7-4: volt, D3-0: 100 mVolt"), Volts(g.At(0x1C)));
  g.Put(0x1D, T("VPP Min. voltage  D7-4: volt, D3-0: 100 mVolt"), Volts(g.At(0x1D)));
  g.Put(0x1E, T("VPP Max. voltage  D7-4: volt, D3-0: 100 mVolt"), Volts(g.At(0x1E)));
  g.Put(0x1F, T("Typical timeout per single byte/word write 2^n uS"), Timeout(g.At(0x1F), "uS"));
  g.Put(0x20, T("Typical timeout for Min. size buffer write 2^n uS"), Timeout(g.At(0x20), "uS"));
  g.Put(0x21, T("Typical timeout per individual block erase 2^n mS"), Timeout(g.At(0x21), "mS"));
  g.Put(0x22, T("Typical timeout for full chip erase 2^n ms"), Timeout(g.At(0x22), "mS"));
  g.Put(0x23, T("Max. timeout for byte/word write 2^n times typical"), Timeout(g.At(0x23), " "));
  g.Put(0x24, T("Max. timeout for buffer write 2^n times typical"), Timeout(g.At(0x24), " "));
  g.Put(0x25, T("Max. timeout per individual block erase 2^n times typical"), Timeout(g.At(0x25), " "));
  g.Put(0x26, T("Max. timeout for full chip erase 2^n times typical"), Timeout(g.At(0x26), " "));
  unsigned long long size = 0;
  g.Put(0x27, T("Device Size = 2^N byte"),
        Power(g.At(0x27), size) ? Format(" 0x%llX (%lluKbyte)", size, size / 1024) : std::string(" --"));
  g.Field(0x28, 0x29, T("Flash Device Interface description"), Interface(g.Word(0x28)));
  unsigned long long multi = 0;
  const uint32_t n = g.Word(0x2A);
  g.Field(0x2A, 0x2B, T("Max. number of byte in multi-byte write = 2^n"),
          n == 0 ? std::string(T(" Not Supported")) : Power(n, multi) ? Format(" %llu", multi) : std::string(" --"));
  g.Put(0x2C, T("Number of Erase Block Regions within device"), Format(" %d", g.At(0x2C)));

  // A region count from the chip is not trusted past the table's end.
  for (uint32_t i = 0; i < g.At(0x2C) && 0x30 + 4 * i <= 0x7F; ++i) {
    const uint32_t a = 0x2D + 4 * i;
    const uint32_t blocks = g.Word(a) + 1;
    const uint32_t bytes = g.Word(a + 2) * 256;
    g.Field(a, a + 3, nullptr, "");
    g.Put(a, Format(T("Informacja kasowania bloku %d    "), static_cast<int>(i)).c_str(),
          Format(" %u * ( 0x%X )", blocks, bytes));
  }

  const uint32_t p = g.Word(0x15);
  if (p < 0x35 || p + 4 > 0x7F) return g.Take();
  for (uint32_t a = p; a <= p + 2; ++a) g.Put(a, a == p ? T("Query-unique ASCII string - PRI -") : nullptr, Char(g.At(a)));
  g.Put(p + 3, T("Major version number,ASCII"), Char(g.At(p + 3)));
  g.Put(p + 4, T("Minor version number, ASCII"), Char(g.At(p + 4)));

  if (p == 0x35) {
    g.Field(0x3A, 0x3D, T("Optional feature and command support"), "");
    g.Put(0x3E, T("Supported functions after suspend:Read Array,Status,Query"), (g.At(0x3E) & 1) ? T(" Tak") : T("Nie"));
    g.Field(0x3F, 0x40, T("Block status register mask"), "");
    g.Put(0x41, T("VCC logic supply highest performance program/erase voltage"), Volts(g.At(0x41)));
    g.Put(0x42, T("VPP optimum program/erase supply voltage"), Volts(g.At(0x42)));
    g.Put(0x43, T("Number of Protection register fields in JEDEC ID space."), "");
    g.Field(0x44, 0x47, T("Protection Field 1:Protection Description"), "");
    g.Put(0x48, T("Reserved for future use"), "");
  } else if (p == 0x40) {
    g.Put(0x45, T("Address Sensitive Unlock"), (g.At(0x45) & 1) ? T(" Not Required") : T(" Required"));
    static const char* const kSuspend[] = {" Not Supported", " To Read Only", " To Read & Write"};
    g.Put(0x46, T("Erase Suspend"), g.At(0x46) < 3 ? T(kSuspend[g.At(0x46)]) : " --");
    g.Put(0x47, T("Blokada sektor"),
          g.At(0x47) ? Format(T(" %d = Numer sektora     "), g.At(0x47)) : std::string(T(" Not Supported")));
    g.Put(0x48, T("Tymczasowy sektor bez blok"), Supported(g.At(0x48)));
    g.Put(0x49, T("Sector Protection Algorithm"), "");
    g.Put(0x4A, T("Number of Sector for Bank 2"), Supported(g.At(0x4A)));
    g.Put(0x4B, T("Burst Mode Type"), Supported(g.At(0x4B)));
    static const char* const kPage[] = {" Not Supported", " 4 Word Page", " 8 Word Page"};
    g.Put(0x4C, T("Page Mode Type"), g.At(0x4C) < 3 ? T(kPage[g.At(0x4C)]) : " --");
    g.Put(0x4D, T("ACC (Acceleration) Supply Minimum"), g.At(0x4D) ? Volts(g.At(0x4D)) : std::string(T(" Not Supported")));
    g.Put(0x4E, T("ACC (Acceleration) Supply Maximum"), g.At(0x4E) ? Volts(g.At(0x4E)) : std::string(T(" Not Supported")));
  }
  return g.Take();
}

std::vector<std::array<std::string, kCfiGridColumns>> CfiRows(const CfiGrid& grid) {
  std::vector<std::array<std::string, kCfiGridColumns>> out;
  for (size_t r = 1; r < grid.size(); ++r)
    if (grid[r][1] != " ") out.push_back(grid[r]);
  return out;
}

}  // namespace tilvar
