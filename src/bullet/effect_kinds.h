// The per-kind routines of the effect pool, indexed by Effect::kind.
#pragma once

#include "bullet/effect.h"

namespace vm {

using EffectKindRoutine = void (*)(Effect&);

// Entry k is called once per frame with every active effect of kind k,
// before the common motion step.
// kEffectKinds entries (checked where the table is defined).
extern const EffectKindRoutine kEffectKindTable[];

}  // namespace vm
