// pecom.cpp - the Pecom 64's CDP1869 memories: 1 KB of page memory and
// 2 KB of character memory, and the PRD handshake that asks the CPU for a
// DMA-out cycle on every second change.
#include "drux/drivers/pecom.h"

#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/cpuexec.h"
#include "emu/sound/cdp1869.h"
#include "emu/state.h"

namespace {

pecom_state *state_of(running_device *device)
{
	return pecom_get_state(device->machine);
}

uint8_t pecom_page_ram_r(running_device *device, uint32_t offset)
{
	return state_of(device)->page_ram[offset & 0x3ff];
}

void pecom_page_ram_w(running_device *device, uint32_t offset, uint8_t data)
{
	state_of(device)->page_ram[offset & 0x3ff] = data;
}

uint8_t pecom_pcb_r(running_device *device, uint16_t pma, uint8_t)
{
	return (state_of(device)->page_ram[pma & 0x3ff] >> 7) & 1;
}

// The character row comes unbounded from the chip: the index stays in the
// 2 KB memory.
inline uint32_t char_index(const pecom_state *s, uint16_t pma, uint8_t cma)
{
	return ((uint32_t(s->page_ram[pma & 0x3ff] & 0x7f) << 4) | cma) & 0x7ff;
}

void pecom_prd_w(running_device *device, int)
{
	pecom_state *s = state_of(device);
	if (s->dma)
	{
		s->dma = 0;
		cpu_queue_input_line(s->cpu, CDP1802_INPUT_LINE_DMAOUT, HOLD_LINE);
	}
	else
		s->dma = 1;
}

int pecom_pal_ntsc_r(running_device *) { return 1; }

} // anonymous namespace

uint8_t pecom_char_ram_r(running_device *device, uint16_t pma, uint8_t cma)
{
	const pecom_state *s = state_of(device);
	return s->char_ram[char_index(s, pma, cma)];
}

void pecom_char_ram_w(running_device *device, uint16_t pma, uint8_t cma, uint8_t data)
{
	pecom_state *s = state_of(device);
	s->char_ram[char_index(s, pma, cma)] = data;
}

const cdp1869_interface pecom64_cdp1869_intf = {
	"maincpu", "screen", 8867236, DEVCB_LINE(pecom_pal_ntsc_r), DEVCB_HANDLER(pecom_page_ram_r),
	DEVCB_HANDLER(pecom_page_ram_w), pecom_pcb_r, pecom_char_ram_r, pecom_char_ram_w, DEVCB_LINE(pecom_prd_w)
};

void pecom_video_start(running_machine *machine)
{
	pecom_state *s = pecom_get_state(machine);
	s->cdp1869 = machine_find_device(machine, "cdp1869");
	state_register_entry(machine, "globals", nullptr, 0, "state->cdp1802_mode", &s->cdp1802_mode, 4, 1, __FILE__,
	                     __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->dma", &s->dma, 4, 1, __FILE__, __LINE__);
	// the CPU's mode lines read back: one of its four modes
	state_require_range(machine, s->cdp1802_mode, CDP1802_MODE_LOAD, CDP1802_MODE_RUN, "the pecom's CPU mode");
	state_register_entry(machine, "globals", nullptr, 0, "state->page_ram", s->page_ram, 1, 0x400, __FILE__, __LINE__);
}

uint32_t pecom_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	cdp1869_update(pecom_get_state(screen->machine)->cdp1869, bitmap, cliprect);
	return 0;
}
