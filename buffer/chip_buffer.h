// The 4 MiB buffer every chip and file passes through, with its size, length
// and offset values. Indexing is bounds-safe: an index past the end reads
// 0xFF and writes nowhere, so a wrong sum can never touch other memory.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

namespace tilvar {

class ChipBuffer {
 public:
  static constexpr uint32_t kSize = 0x400000;
  static constexpr uint32_t kWords = kSize / 2;

  ChipBuffer() : bytes_(kSize, 0x00) {}

  uint8_t* data() { return bytes_.data(); }
  const uint8_t* data() const { return bytes_.data(); }
  static constexpr uint32_t size() { return kSize; }

  uint8_t Get(uint64_t i) const { return i < kSize ? bytes_[i] : 0xFF; }
  void Set(uint64_t i, uint8_t v) {
    if (i < kSize) bytes_[i] = v;
  }
  uint8_t& operator[](uint64_t i) { return i < kSize ? bytes_[i] : scratch_; }
  uint8_t operator[](uint64_t i) const { return Get(i); }

  // Little-endian word view: word n = byte 2n low, byte 2n+1 high.
  uint16_t Word(uint64_t n) const {
    return n < kWords ? static_cast<uint16_t>(bytes_[2 * n] | (bytes_[2 * n + 1] << 8)) : 0xFFFF;
  }
  void SetWord(uint64_t n, uint16_t v) {
    if (n < kWords) {
      bytes_[2 * n] = static_cast<uint8_t>(v);
      bytes_[2 * n + 1] = static_cast<uint8_t>(v >> 8);
    }
  }
  void Fill(uint8_t v) { std::memset(bytes_.data(), v, kSize); }
  // Exchanges the bytes alone (sizes and offsets stay): a load read into a
  // scratch buffer takes its place only when the whole file was read.
  void SwapBytes(ChipBuffer& other) { bytes_.swap(other.bytes_); }

  // Working size of the selected chip (bytes; words for PIC parts), 0 = none.
  uint32_t DeviceSize = 0;
  uint32_t FullDeviceSize = 0;
  // Valid bytes loaded or read; 0 = nothing loaded.
  uint32_t DataLength = 0;
  uint32_t BufferOffset = 0;
  // A second memory of the chip (an AVR's EEPROM), kept from this offset on
  // for this many bytes once such a chip was selected; .eep files hold it.
  uint32_t EepromAreaOffset = 0;
  uint32_t EepromAreaSize = 0;
  // Bytes of the chip's EEPROM (an AVR's EEPROM area, a PIC's data EEPROM)
  // the buffer holds, loaded or read; 0: none, and runs leave that memory
  // alone rather than write or compare what no file gave.
  uint32_t EepromDataLength = 0;

 private:
  std::vector<uint8_t> bytes_;
  uint8_t scratch_ = 0xFF;
};

}  // namespace tilvar
