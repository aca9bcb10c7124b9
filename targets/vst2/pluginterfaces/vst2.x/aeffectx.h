// The framework's VST 2 wrapper includes the SDK's header by this path; fst declares both SDK
// headers' contents at once, with the ABI values that aeffect.h supplies.
#pragma once
#include "aeffect.h"
