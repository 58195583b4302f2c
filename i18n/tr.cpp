#include "i18n/tr.h"

namespace tilvar {

// Until the catalogues are loaded every text stands as written.
const char* T(const char* polish) { return polish; }
const char* E(const char* english) { return english; }

}  // namespace tilvar
