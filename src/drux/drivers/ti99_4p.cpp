// ti99_4p.cpp - the SGCPU ("99/4P"): a TMS9900 card for the expansion box
// with a 64 KiB EPROM, its own scratch RAM, 1 MiB of page-mapped memory,
// 16-bit cards, and the HSGPL card in place of console GROMs and cartridges.
//
// Region "maincpu": system ROM at 0x4000 (shown at 0x0000), cartridge-space
// EPROM banks at 0x6000 and 0xE000, the internal DSR ROM at 0xC000, scratch
// RAM at 0x10000 (0x8000-0x83FF), RAM at 0x10400 (0x9900-0x9BFF) and the
// mapped memory from 0x10700.
//
// Internal cards: the DSR card at CRU base 0x0F00 (bit 1 shows an EPROM bank
// in the cartridge space, bits 2 and 3 the box's interrupt-status reads) and
// the mapper at 0x1E00 (bit 1 maps; word o of its DSR space is the page of
// register o & 15). Mapped, 0x2000, 0x3000 and 0xA000-0xF000 follow
// registers 2, 3 and 10-15; unmapped, they show the same offsets of the
// mapped memory.
#include "drux/drivers/ti99_4x.h"
#include "drux/machine/ti99_4x.h"
#include "drux/machine/ti99_cards.h"
#include "drux/machine/ti99_evpc.h"
#include "drux/machine/ti99_hsgpl.h"
#include "drux/machine/ti99_peb.h"
#include "emu/cpuexec.h"
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/tms9901.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/sound/sn76496.h"
#include "emu/sound/spchrom.h"
#include "emu/sound/tms5220.h"
#include "emu/state.h"
#include "emu/video.h"
#include "emu/video/tms9928a.h"

namespace {

struct sgcpu_state
{
	uint16_t *rom;           // region "maincpu" as words
	bool sg_map_mode;
	uint8_t sg_reg[16];      // page of each 4 KiB of the CPU space
	bool sg_cart_rom_mode;
	uint32_t sg_cart_bank;   // region offset of the EPROM bank shown
	void (*cards_reset)(running_machine *machine);
};
sgcpu_state sg;

// The mapped banks: CPU page and bank tag.
const struct { int page; const char *tag; } mapped_banks[] = {
	{ 2, "bank3" }, { 3, "bank4" }, { 10, "bank5" }, { 11, "bank6" },
	{ 12, "bank7" }, { 13, "bank8" }, { 14, "bank9" }, { 15, "bank10" },
};

void point_bank(running_machine *machine, int index)
{
	const int page = mapped_banks[index].page;
	const uint32_t at = sg.sg_map_mode ? uint32_t(sg.sg_reg[page]) * 0x1000 : uint32_t(page) * 0x1000;
	memory_set_bankptr(machine, mapped_banks[index].tag, ti99_console.xram_base + at);
}

// The EPROM bank shown is one of its two halves.
void cart_bank_check(running_machine *machine, void *)
{
	if (sg.sg_cart_bank != 0x6000 && sg.sg_cart_bank != 0xe000)
		state_refuse(machine, "the ti99_4p's cartridge bank");
}

void charge(address_space *space, int cycles) { cpu_adjust_remaining_cycles(space->device, -cycles); }

/* ----- internal DSR card ----- */

uint16_t internal_dsr_r(running_machine *, int offset, uint16_t)
{
	return sg.rom[(0xc000 >> 1) + (offset & 0xfff)];
}

void internal_dsr_cru_w(running_machine *, int offset, int data)
{
	switch (offset)
	{
		case 1: sg.sg_cart_rom_mode = data != 0; break;
		case 2: ti99_peb_set_ila_read(data); break;
		case 3: ti99_peb_set_ilb_read(data); break;
		default: break;
	}
}

const ti99_peb_16bit_card_handlers internal_dsr_card = { nullptr, internal_dsr_cru_w, internal_dsr_r, nullptr };

/* ----- memory mapper card ----- */

uint16_t mapper_r(running_machine *, int offset, uint16_t)
{
	return uint16_t(sg.sg_reg[offset & 0xf] << 8);
}

void mapper_w(running_machine *machine, int offset, uint16_t data, uint16_t)
{
	const int reg = offset & 0xf;
	sg.sg_reg[reg] = uint8_t(data >> 8);
	if (!sg.sg_map_mode)
		return;
	for (int i = 0; i < 8; i++)
		if (mapped_banks[i].page == reg)
			point_bank(machine, i);
}

void mapper_cru_w(running_machine *machine, int offset, int data)
{
	if (offset != 1 || sg.sg_map_mode == (data != 0))
		return;
	sg.sg_map_mode = data != 0;
	for (int i = 0; i < 8; i++)
		point_bank(machine, i);
}

const ti99_peb_16bit_card_handlers mapper_card = { nullptr, mapper_cru_w, mapper_r, mapper_w };

// The fixed banks; the CPU takes its reset vector from bank1.
void point_fixed_banks(running_machine *machine)
{
	uint8_t *region = memory_region_base(machine, "maincpu");
	sg.rom = reinterpret_cast<uint16_t *>(region);
	memory_set_bankptr(machine, "bank1", region + 0x4000);
	memory_set_bankptr(machine, "bank2", region + 0x10000);
	memory_set_bankptr(machine, "bank11", region + 0x10400);
}

void sgcpu_reset(running_machine *machine)
{
	point_fixed_banks(machine);
	sg.cards_reset(machine);

	sg.sg_cart_rom_mode = false;
	sg.sg_cart_bank = 0x6000;
	ti99_peb_set_ila_read(0);
	ti99_peb_set_ilb_read(0);
	ti99_peb_set_16bit_card_handlers(0x0f00, &internal_dsr_card);

	sg.sg_map_mode = false;
	for (int i = 0; i < 16; i++)
		sg.sg_reg[i] = uint8_t(i);
	for (int i = 0; i < 8; i++)
		point_bank(machine, i);
	ti99_peb_set_16bit_card_handlers(0x1e00, &mapper_card);
}

} // anonymous namespace

/* ----- cartridge space and GROM port ----- */

static uint16_t ti99_4p_cart_r(address_space *space, offs_t offset, uint16_t)
{
	if (sg.sg_cart_rom_mode)
		return sg.rom[(sg.sg_cart_bank >> 1) + (offset & 0xfff)];
	charge(space, 4);
	return ti99_console.has_hsgpl ? hsgpl_rom6_r(space->machine, offset) : 0;
}

static void ti99_4p_cart_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	if (sg.sg_cart_rom_mode)
	{
		sg.sg_cart_bank = (offset & 1) ? 0xe000 : 0x6000;
		return;
	}
	charge(space, 4);
	if (ti99_console.has_hsgpl)
		hsgpl_rom6_w(space->machine, offset, data, mem_mask);
}

static uint16_t ti99_4p_grom_r(address_space *space, offs_t offset, uint16_t)
{
	charge(space, 4);
	return hsgpl_grom_r(space->machine, offset);
}

static void ti99_4p_grom_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	charge(space, 4);
	hsgpl_grom_w(space->machine, offset, data);
}

static void ti99_4p_init(running_machine *machine)
{
	ti99_console.model = TI99_MODEL_SGCPU;
	ti99_console.has_evpc = true;
	ti99_console.xram_base = memory_region_base(machine, "maincpu") + 0x10700;
	ti99_console.console_grom = nullptr;
	ti99_cards_set_hooks(&ti99_console.hooks);
	sg = sgcpu_state{};
	sg.cards_reset = ti99_console.hooks.reset;
	ti99_console.hooks.reset = sgcpu_reset;
}

// The family's start without a console VDP interface: the video is the
// EVPC's V9938.
static void point_banks(running_machine *machine, void * = nullptr)
{
	point_fixed_banks(machine);
	for (int i = 0; i < 8; i++)
		point_bank(machine, i);
}

static void ti99_4p_start(running_machine *machine)
{
	ti99_machine_start(machine, nullptr);
	point_banks(machine);
	// the scratchpad, the RAM behind the mapper and the mapper's and cartridge
	// space's registers; a load points the banks again
	auto save = [machine](const char *name, void *p, uint32_t size, uint32_t count) {
		state_register_entry(machine, "globals", nullptr, 0, name, p, size, count, __FILE__, __LINE__);
	};
	uint8_t *region = memory_region_base(machine, "maincpu");
	save("ram", region + 0x10000, 1, memory_region_size(machine, "maincpu") - 0x10000);
	save("sg.sg_map_mode", &sg.sg_map_mode, sizeof(sg.sg_map_mode), 1);
	state_require_bool(machine, sg.sg_map_mode, "the ti99_4p's map mode");
	save("sg.sg_reg", sg.sg_reg, 1, 16);
	save("sg.sg_cart_rom_mode", &sg.sg_cart_rom_mode, sizeof(sg.sg_cart_rom_mode), 1);
	state_require_bool(machine, sg.sg_cart_rom_mode, "the ti99_4p's cartridge ROM mode");
	save("sg.sg_cart_bank", &sg.sg_cart_bank, sizeof(sg.sg_cart_bank), 1);
	state_register_postload_callback(machine, point_banks, nullptr);
	state_register_check_callback(machine, cart_bank_check, nullptr);
}

// clang-format off
static ADDRESS_MAP_START(ti99_4p_memmap, ADDRESS_SPACE_PROGRAM, 16)
	AM_GLOBALMASK(0xffff)
	AM_RANGE(0x0000, 0x1fff) AM_READ_BANK("bank1")
	AM_RANGE(0x2000, 0x2fff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0x3000, 0x3fff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0x4000, 0x5fff) AM_READWRITE(ti99_4p_peb_r, ti99_4p_peb_w)
	AM_RANGE(0x6000, 0x7fff) AM_READWRITE(ti99_4p_cart_r, ti99_4p_cart_w)
	AM_RANGE(0x8000, 0x83ff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x8400, 0x87ff) AM_READWRITE(ti99_nop_8_r, ti99_wsnd_w)
	AM_RANGE(0x8800, 0x8bff) AM_READWRITE(ti99_rv38_r, ti99_nop_8_w)
	AM_RANGE(0x8c00, 0x8fff) AM_READWRITE(ti99_nop_8_r, ti99_wv38_w)
	AM_RANGE(0x9000, 0x97ff) AM_READWRITE(ti99_nop_8_r, ti99_nop_8_w)
	AM_RANGE(0x9800, 0x98ff) AM_READWRITE(ti99_4p_grom_r, ti99_nop_8_w)
	AM_RANGE(0x9900, 0x9bff) AM_READWRITE_BANK("bank11")
	AM_RANGE(0x9c00, 0x9fff) AM_READWRITE(ti99_nop_8_r, ti99_4p_grom_w)
	AM_RANGE(0xa000, 0xafff) AM_READWRITE_BANK("bank5")
	AM_RANGE(0xb000, 0xbfff) AM_READWRITE_BANK("bank6")
	AM_RANGE(0xc000, 0xcfff) AM_READWRITE_BANK("bank7")
	AM_RANGE(0xd000, 0xdfff) AM_READWRITE_BANK("bank8")
	AM_RANGE(0xe000, 0xefff) AM_READWRITE_BANK("bank9")
	AM_RANGE(0xf000, 0xffff) AM_READWRITE_BANK("bank10")
ADDRESS_MAP_END

// Reads by CRU byte, writes by CRU bit; the box holds bases 0x0400-0x1FFF.
static ADDRESS_MAP_START(ti99_4p_cru, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0x003f) AM_DEVREAD("tms9901", tms9901_cru_r)
	AM_RANGE(0x0040, 0x01ff) AM_READ(ti99_4p_peb_cru_r)
	AM_RANGE(0x0000, 0x01ff) AM_MIRROR(0x7000) AM_DEVWRITE("tms9901", tms9901_cru_w)   // external instructions too
	AM_RANGE(0x0200, 0x0fff) AM_WRITE(ti99_4p_peb_cru_w)
ADDRESS_MAP_END

INPUT_PORTS_START(ti99_4p)
	PORT_INCLUDE(ti99_common)
	PORT_INCLUDE(ti99_hfdcdip)
	PORT_INCLUDE(ti99_usbsm8)
	PORT_INCLUDE(ti99_4a_keys)
INPUT_PORTS_END
// clang-format on

static const tms9900_config ti99_4p_cpu_config = { nullptr };

MCONFIG_START(ti99_4p_60hz)
	MCONFIG_CPU_ADD("maincpu", tms9900_get_info, 3000000)
	MCONFIG_DEVICE_CONFIG(ti99_4p_cpu_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ti99_4p_memmap)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ti99_4p_cru)
	MCONFIG_MACHINE_START(ti99_4p_start)
	MCONFIG_CPU_FRAME_INT(ti99_4ev_scanline_interrupt, 263)
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cpu_config, frame_interrupt_screen), static_cast<const char *>(nullptr))
	MCONFIG_MACHINE_RESET(ti99_machine_reset)

	// the EVPC card's V9938, run line by line
	MCONFIG_INCLUDE(tms9928a_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_INCLUDE(ti99_evpc_video)

	MCONFIG_DEVICE_ADD("tms9901", TMS9901, 0)
	MCONFIG_DEVICE_CONFIG(ti99_4x_tms9901_interface)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("sn76496", SOUND_SN76496, 3579545)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.75)
	MCONFIG_SOUND_ADD("tmc0285", SOUND_TMC0285, 680000)
	MCONFIG_DEVICE_CONFIG(ti99_speech_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.20)

	MCONFIG_INCLUDE(ti99_box_disks)
	MCONFIG_INCLUDE(ti99_box_cards)
MCONFIG_END

// Not free; no hash known here.
ROM_START(ti99_4p)
	ROM_REGION16_BE(0x110700, "maincpu", 0)
	ROM_LOAD16_BYTE("sgcpu_hb.bin", 0x0000, 0x8000, "")
	ROM_LOAD16_BYTE("sgcpu_lb.bin", 0x0001, 0x8000, "")
	TI99_CARD_ROMS
	ROM_LOAD_OPTIONAL("evpcdsr.bin", 0x1b800, 0x10000, "")
	TI99_COMMON_REGIONS
ROM_END

extern const game_driver driver_ti99_4p;
const game_driver driver_ti99_4p = { "src/drux/drivers/ti99_4p.cpp", "0", "ti99_4p", "SGCPU (a.k.a. 99/4P)", "1996",
	                                 "System 99 Users Group", ti99_4p_60hz, INPUT_PORTS_NAME(ti99_4p), ti99_4p_init,
	                                 ROM_NAME(ti99_4p), nullptr, GAME_NOT_WORKING };
