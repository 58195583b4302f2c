// The translation calls every user-visible text goes through.
//   T("...")  a text written in Polish (the program's own language);
//   E("...")  a text written in English (the command line's own texts).
// Each returns the text in the language chosen for this process, or the text
// itself when the catalogue has no translation. format_arg keeps printf-style
// format checking through the call.
#pragma once

namespace tilvar {

const char* T(const char* polish) __attribute__((format_arg(1)));
const char* E(const char* english) __attribute__((format_arg(1)));

}  // namespace tilvar
