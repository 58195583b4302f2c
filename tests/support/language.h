// Runs a test in one language and gives the process its language back.
#pragma once
#include "i18n/tr.h"

namespace tilvar::test {

class InLanguage {
 public:
  explicit InLanguage(Language language) : old_(CurrentLanguage()) { SetLanguage(language); }
  ~InLanguage() { SetLanguage(old_); }
  InLanguage(const InLanguage&) = delete;
  InLanguage& operator=(const InLanguage&) = delete;

 private:
  Language old_;
};

}  // namespace tilvar::test
