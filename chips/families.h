// Registers every chip family with the core. Front ends and tests call it
// once before the first selection; calling it again does nothing.
#pragma once

namespace tilvar {

void RegisterFamilies();

}  // namespace tilvar
