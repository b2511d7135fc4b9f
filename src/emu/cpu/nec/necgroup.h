// necgroup.h - one group of the NEC handler tables. The build generates a
// file for each variant and group that includes this header and
// instantiates nec_fill_group<V, G>, so that each compiles only its share
// of the handlers' copies (see the handler tables in necops.h).
#pragma once

#include "emu/cpu/nec/necops.h"
#include "emu/cpu/v30mz/v30mz.h"

#include <type_traits>

namespace necops {

// The variants by the names the generated files give them.
constexpr int core_variant_20 = 20, core_variant_30 = 30, core_variant_33 = 33, core_variant_VMZ = VMZ;

template<int V, int G>
void nec_fill_group()
{
	using S = std::conditional_t<V == VMZ, v30mz_state, nec_state>;
	core<V, S>::template fill_group<G>(std::make_index_sequence<256>{});
}

} // namespace necops
