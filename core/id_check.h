// The chip's electronic ID against the selected device's, before a run that
// writes it: a chip of another kind in the socket is named, not written.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tilvar {

struct Session;
class Catalogue;

// The selected device's family reads its ID at no voltage the chip would not
// get in its own program run (a 5 V command sequence, or a microcontroller's
// signature under the programming voltage its run raises anyway), and its
// record knows the ID.
bool IdCheckable(const Session& s);

// The family's ID run raises no programming voltage at all (a 5 V command
// sequence): safe on a chip of unknown kind, as detect probes it.
bool IdReadAt5V(const Session& s);

struct IdAnswer {
  bool read = false;  // the ID run completed
  uint16_t maker = 0, device = 0;
  // Every answer all zeros or all ones: nothing drives the bus.
  bool Empty() const;
};

// Runs the family's ID run (its messages go to the session's Ui as usual).
IdAnswer ReadChipId(Session& s);

// The ID as the ID panel writes it ("0xBF 0x07"; a PIC's device word alone).
std::string IdText(const Session& s, uint16_t maker, uint16_t device);

// The catalogue's leaves whose chip answers this ID, in menu order.
std::vector<int> LeavesAnswering(const Catalogue& c, uint16_t maker, uint16_t device);

}  // namespace tilvar
