#include "chips/common/erase_poll.h"

#include "chips/common/parallel_common.h"
#include "chips/common/run_frame.h"
#include "core/report.h"
#include "i18n/tr.h"

namespace tilvar {

using namespace parallel;

void ChipErasePoll(Session& s, int polls, const std::function<uint8_t()>& status, const char* timedOut,
                   const char* cancelText, const std::function<void()>& beforePowerDown) {
  bool ended = false;
  bool erased = false;
  for (int k = 0; k < polls && !ended; ++k) {
    if (frame::Stopped(s, k)) {
      Message(s, cancelText, kError);
      s.OperationFailed = 1;
      ended = true;
      break;
    }
    if (status() & 0x80) {
      ended = true;
      if (k == 0) {
        // No chip erase ends within the first poll (8 ms): DQ7 high this
        // early means nothing was erasing (no chip, or every sector locked).
        s.OperationFailed = 1;
        Message(s, T("Układ nie rozpoczął kasowania - brak układu lub blokada"), kError);
      } else {
        erased = true;  // said once the board is off
      }
    } else {
      s.ui.SetPeakText(Peak::Loop, Format(T(" %.1f sek"), k * 0.01));
    }
  }
  if (!ended) {
    // DQ7 never rose: the erase did not finish, which must not pass for done.
    s.OperationFailed = 1;
    Message(s, timedOut, kError);
  }
  if (beforePowerDown) beforePowerDown();
  hw::PowerDown(s.hw);
  if (erased) Message(s, T("Skasowano układ-kontrola DQ7"), kSuccess);
}

}  // namespace tilvar
