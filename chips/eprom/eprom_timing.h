// The EPROM family's times (27xxx/27Cxxx, M87C256, the electrically erased
// 27E/27SF/37VF and MX26C parts) at the board's tick of 0.838 us, and the
// counts their programming algorithms give.
#pragma once
#include "chips/common/wire.h"

namespace tilvar::eprom_timing {

// Supply and programming voltage.
inline constexpr Ticks tVCS = 1000_ticks;      // supply settled before a read or verify
inline constexpr Ticks tVPS = 1000_ticks;      // Vpp settled before the first program pulse
inline constexpr Ticks tVPR = 1000_ticks;      // Vpp off: recovered before the closing verify
inline constexpr Ticks tVPSlong = 2000_ticks;  // Vpp off before the repair pass's power-up
inline constexpr Ticks tVPPverify = 100_ticks;  // Vpp on/off around a read-back at Vcc

// A program pulse and its read-back.
inline constexpr Ticks tAS = 10_ticks;         // address on before the data
inline constexpr Ticks tDS = 10_ticks;         // data on before the program pulse (2 us)
inline constexpr Ticks tOEV = 5_ticks;         // /OE low before the program-verify byte is taken
inline constexpr Ticks tCEV = 10_ticks;        // /CE low before a read-back byte is taken
inline constexpr Ticks tWCstep = 10_ticks;     // the recovery wait's growth per failed pulse

// The 2716/2732 pulse pair (program pulse: the strobe line high for 2 tWP).
inline constexpr Ticks tPGMoff = 50_ticks;     // /PGM released before Vpp comes on
inline constexpr Ticks tVPS2716 = 299_ticks;   // Vpp settled before the address
inline constexpr Ticks tDH = 25_ticks;         // data held after the pulse
inline constexpr Ticks tDFpair = 10_ticks;         // the bus released before Vpp goes off
inline constexpr Ticks tVPR2716 = 400_ticks;   // Vpp off before the read-back
inline constexpr Ticks tOE2716 = 20_ticks;     // outputs on before the read-back is taken

// The two-pass algorithm's repair pulses.
inline constexpr Ticks tRepairSetup = 5_ticks;   // strobe low, address in, before Vpp
inline constexpr Ticks tVPSrepair = 500_ticks;   // Vpp settled before a repair pulse
inline constexpr Ticks tPWrecover = 50_ticks;    // after the repair pulse, before Vpp goes off

// The M87C256's latch (transparent while ASVPP is high).
inline constexpr Ticks tVCSblank = 500_ticks;    // supply settled before its blank check
inline constexpr Ticks tVCSverify = 100_ticks;   // supply settled before its verify
inline constexpr Ticks tAVQV = 10_ticks;         // address latched before the outputs go on
inline constexpr Ticks tOE87 = 5_ticks;          // outputs on before a read's byte is taken
inline constexpr Ticks tOEV87 = 10_ticks;        // outputs on before a verify's byte is taken
inline constexpr Ticks tOEVprog = 30_ticks;      // outputs on, and off again, around a program-verify read

// Attempts.
inline constexpr int kPulsePairAttempts = 25;  // pulse pairs of a byte before it fails
inline constexpr int kPulseAttempts = 26;      // pulses of a byte before it fails (read back at Vpp or Vcc)
inline constexpr int kRepairPulses = 26;       // repair pulses of the two-pass algorithm; the 27th failing fails

// The jumper erase of the 27E/27SF/37VF parts (Vpe on the erase jumper).
inline constexpr Ticks tVPEsetup = 100_ticks;     // strobe released before Vpe comes on
inline constexpr Ticks tVPE = 1000_ticks;         // Vpe settled before the erase pulse
inline constexpr Ticks tVPEsst37 = 2000_ticks;    // the same on the SST37VF
inline constexpr Ticks tEraseSetup = 20_ticks;    // address 0 and 0xFF in place before the pulse
inline constexpr Ticks tEraseSlice = 20000_ticks;  // one slice of the erase pulse (tEW ~ 100 ms)
inline constexpr int kEraseSlices = 15;            // slices of the erase pulse: about 251 ms
inline constexpr Ticks tEraseHold = 100_ticks;    // after the pulse, before Vpe goes off
inline constexpr Ticks tVPEoff = 1000_ticks;      // Vpe off before the blank read
inline constexpr Ticks tReadErased = 200_ticks;   // read condition in place before the blank read
inline constexpr int kEraseCycles = 20;           // erase-and-check cycles before it fails

// The MX26C command interface (Vpp on, commands strobed in).
inline constexpr Ticks tCmdSetup = 8_ticks;       // data on before a command's strobe
inline constexpr Ticks tCmdPulse = 8_ticks;       // a command's strobe (tWP)
inline constexpr Ticks tCmdGap = 10_ticks;        // between the program command and the data
inline constexpr Ticks tProgram26 = 30_ticks;     // the program pulse's time (tPW) before program verify
inline constexpr Ticks tVerifyCmd = 20_ticks;     // after the program-verify command, before the read
inline constexpr Ticks tOE26 = 5_ticks;           // outputs on before the program-verify byte is taken
inline constexpr Ticks tReadCmd = 10_ticks;       // the read command's setup and strobe
inline constexpr Ticks tReadCmdRecover = 20_ticks;  // after the read command, before Vpp goes off
inline constexpr Ticks tVPR26 = 500_ticks;        // Vpp off before the closing read
inline constexpr Ticks tVPR26erase = 1000_ticks;  // the same after an erase
inline constexpr Ticks tEraseBus = 15_ticks;      // bus mode before the erase commands
inline constexpr Ticks tEraseCmdSetup = 30_ticks;  // data on before an erase command's strobe
inline constexpr Ticks tEraseCmdPulse = 15_ticks;  // an erase command's strobe
inline constexpr Ticks tEraseCmdGap = 30_ticks;   // between the two erase commands
inline constexpr Ticks tErase26Slice = 10000_ticks;  // one slice of the erase time (tET)
inline constexpr int kErase26Slices = 15;           // slices of one erase: about 126 ms
inline constexpr Ticks tEraseVerifyCmd = 20_ticks;  // after the erase-verify command
inline constexpr Ticks tOEerase = 8_ticks;          // outputs on before the erase-verify byte is taken
inline constexpr int kProgram26Attempts = 26;       // program pulses of a byte before it fails
inline constexpr int kErase26Pulses = 30;           // extra erase pulses; the next failing one fails

}  // namespace tilvar::eprom_timing
