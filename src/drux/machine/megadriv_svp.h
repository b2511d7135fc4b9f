// megadriv_svp.h - the SVP cartridge's state: the DSP's instruction RAM, the
// DRAM it shares with the 68000, the PM access descriptors, PMC and XST.
#pragma once

#include <cstdint>

struct ssp1601_state;

struct megadriv_svp_state
{
	uint16_t *iram;              // 1 K words
	uint16_t *dram;              // 64 K words, also at 68000 300000h
	uint32_t  pm_read_desc[6];   // bits 0-15 word address, 16-31 mode
	uint32_t  pm_write_desc[6];
	uint32_t  pmc;               // address, then mode
	uint32_t  pmc_state;         // bit 0: one half done; bit 1: complete
	uint16_t  xst;
	uint16_t  xst_status;        // bit 0 written by the DSP, bit 1 by the 68000
	uint32_t  idle_reads;        // passes of the DSP's idle loop
	const ssp1601_state *dsp;
};

extern megadriv_svp_state megadriv_svp;
