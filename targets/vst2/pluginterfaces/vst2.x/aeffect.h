// The framework's VST 2 wrapper includes the SDK's header by this path; the declarations come
// from Debian's free reimplementation (fst-dev).
#pragma once
#include <pluginterfaces/fst/aeffect.h>
