// The PIC microcontrollers: DeviceType 17 (flash), 16 (14-bit OTP), 18 (12-bit
// OTP) and the PIC18F selection (36, whose row is the fixed one).
#include "chips/pic/pic.h"
#include "core/family.h"
#include "i18n/tr.h"

namespace tilvar {

namespace {

std::vector<Question> PicQuestions(const Session& s, Command c) {
  const int32_t type = s.profile.DeviceType;
  if (c == Command::Program && (type == 16 || type == 18)) return {{T(kPicProgramQuestion), true}};
  return {};
}

}  // namespace

Family PicFamily() {
  Family f;
  f.name = "PIC";
  f.handlers = {{Handler::M12C, &M12C_Click}, {Handler::PIC18F, &PIC18F_Click}};
  f.rows = {
      {{17}, {Run(PicRead), Run(PicProgram), Run(PicVerify), Run(PicBlank), Run(PicErase), Run(PicGetId)}},
      {{16}, {Run(PicRead), Run(Otp14Program), Run(PicVerify), kM1, kM2, kNothing}},
      {{18}, {Run(Otp12Read), Run(Otp12Program), Run(Otp12Verify), Run(Otp12Blank), kM2, kNothing}},
  };
  f.questions = &PicQuestions;
  f.picReadouts = &SetFuses;
  return f;
}

}  // namespace tilvar
