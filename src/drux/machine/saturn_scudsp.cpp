// saturn_scudsp.cpp - the SCU DSP.
#include "drux/machine/saturn_scudsp.h"
#include "drux/machine/saturn_scu.h"

#include <cstdio>
#include <cstring>

namespace {

saturn_scudsp_state dsp;

} // namespace

void scu_dsp_init() { std::memset(&dsp, 0, sizeof(dsp)); }
saturn_scudsp_state *scu_dsp_get_state() { return &dsp; }

void scu_dsp_control_w(address_space *, uint32_t) {}
void scu_dsp_prog_w(uint32_t) {}
void scu_dsp_addr_w(uint32_t) {}
void scu_dsp_data_w(uint32_t) {}
uint32_t scu_dsp_data_r() { return 0; }
void scu_dsp_execute(address_space *) {}

size_t scu_dsp_disasm(uint32_t, char *buffer, size_t size)
{
	return size_t(std::snprintf(buffer, size, "NOP"));
}
