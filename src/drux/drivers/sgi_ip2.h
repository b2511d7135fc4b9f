// sgi_ip2.h - the IRIS 3130 (IP2 board): a 68020 with two 68681 DUARTs (the
// first on the terminal), an MC146818 clock and latch registers for the
// mouse, the memory management and the Multibus.
#pragma once

#include "emu/memory.h"

#include <cstdint>

class running_machine;
class running_device;

enum : uint32_t
{
	SGI_IP2_PTMAP_ENTRIES = 4096
};

// The board's latches, zero when a machine starts.
struct sgi_ip2_state
{
	static void *alloc(running_machine *machine);

	uint32_t *mainram;                  // 16 MB at 0
	uint8_t   mbut;                     // mouse buttons
	uint16_t  mquad;                    // mouse quadrature
	uint8_t   parctl;                   // parity control
	uint8_t   mbp;                      // Multibus protection
	uint32_t  ptmap[SGI_IP2_PTMAP_ENTRIES];
	uint16_t  tdbase, tdlmt, stkbase, stklmt;
};

uint8_t sgi_ip2_m_but_r(address_space *space, offs_t offset);
void sgi_ip2_m_but_w(address_space *space, offs_t offset, uint8_t data);
uint16_t sgi_ip2_m_quad_r(address_space *space, offs_t offset, uint16_t mem_mask);
void sgi_ip2_m_quad_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t sgi_ip2_swtch_r(address_space *space, offs_t offset, uint16_t mem_mask);
uint8_t sgi_ip2_clock_ctl_r(address_space *space, offs_t offset);
void sgi_ip2_clock_ctl_w(address_space *space, offs_t offset, uint8_t data);
uint8_t sgi_ip2_clock_data_r(address_space *space, offs_t offset);
void sgi_ip2_clock_data_w(address_space *space, offs_t offset, uint8_t data);
uint8_t sgi_ip2_os_base_r(address_space *space, offs_t offset);
void sgi_ip2_os_base_w(address_space *space, offs_t offset, uint8_t data);
uint16_t sgi_ip2_status_r(address_space *space, offs_t offset, uint16_t mem_mask);
void sgi_ip2_status_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint8_t sgi_ip2_parctl_r(address_space *space, offs_t offset);
void sgi_ip2_parctl_w(address_space *space, offs_t offset, uint8_t data);
uint8_t sgi_ip2_mbp_r(address_space *space, offs_t offset);
void sgi_ip2_mbp_w(address_space *space, offs_t offset, uint8_t data);
uint32_t sgi_ip2_ptmap_r(address_space *space, offs_t offset, uint32_t mem_mask);
void sgi_ip2_ptmap_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint16_t sgi_ip2_tdbase_r(address_space *space, offs_t offset, uint16_t mem_mask);
void sgi_ip2_tdbase_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t sgi_ip2_tdlmt_r(address_space *space, offs_t offset, uint16_t mem_mask);
void sgi_ip2_tdlmt_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t sgi_ip2_stkbase_r(address_space *space, offs_t offset, uint16_t mem_mask);
void sgi_ip2_stkbase_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t sgi_ip2_stklmt_r(address_space *space, offs_t offset, uint16_t mem_mask);
void sgi_ip2_stklmt_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

// The terminal's keyboard: the key arrives on channel B of "duart68681a".
void sgi_ip2_kbd_put(running_device *device, uint32_t offset, uint8_t data);

// The 4D/PI (IP6 board): an R3000 with three unidentified registers.
struct sgi_ip6_state
{
	static void *alloc(running_machine *machine);

	uint16_t ip6_unk1;   // halfword 0
	uint8_t  ip6_unk2;   // byte 0
	uint8_t  ip6_unk3;   // byte 1
};

uint32_t ip6_unk1_r(address_space *space, offs_t offset, uint32_t mem_mask);
void ip6_unk1_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t ip6_unk2_r(address_space *space, offs_t offset, uint32_t mem_mask);
void ip6_unk2_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t ip6_unk3_r(address_space *space, offs_t offset, uint32_t mem_mask);
void ip6_unk3_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
