// saturn.cpp - the Saturn's glue: sound RAM and SCSP access from the SH-2s,
// the backup RAM and its NVRAM file, the MINIT/SINIT lines, the SCSP's
// interrupt routine, the cartridge, and the start, reset and initialisation
// that tie the SCU, SMPC, VDP2 and CD block together.
#include "drux/drivers/saturn.h"

#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "drux/machine/saturn_cdb.h"
#include "drux/machine/saturn_scu.h"
#include "drux/machine/saturn_smpc.h"
#include "drux/video/saturn_vdp1.h"
#include "drux/video/saturn_vdp2.h"
#include "drux/video/saturn_vdp2_plane.h"
#include "drux/video/saturn_vdp2_update.h"

#include "emu/cpu/sh2/sh2.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/sound/scsp.h"
#include "emu/state.h"

#include <cstring>

// One shared state, handed out by saturn_get_state, ties the bus handlers, the SCSP interrupt
// routine, the backup RAM and the start and reset code together. Initialisation comes first: it
// clears the device pointers and gives the SMPC its hooks. The start routine then finds the
// devices, connects sound RAM to the SCSP, brings up the SCU and CD block and registers the saved
// state. Reset relies on those pointers and returns memory, clocks and the chips to their starting
// condition. The memory pointers and backup RAM are filled from outside initialisation, so it
// leaves them alone.
saturn_state saturn_machine;

saturn_state *saturn_get_state() { return &saturn_machine; }

namespace {

saturn_state &st = saturn_machine;

void cpu_context(address_space *space, const char **tag, uint32_t *pc)
{
	*tag = "??";
	*pc = 0;
	// With no space or no device behind it, the caller still gets a printable tag and PC 0 for its
	// log line. The tag points into the device's own text, so it is good for as long as the device
	// is.
	if (space != nullptr && space->device != nullptr)
	{
		*tag = dynstr_text(&space->device->tag);
		*pc = uint32_t(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC));
	}
}

// MINIT and SINIT: a log line, a tighter interleave for a while and the
// other CPU's input-capture pulse.
void init_line(address_space *space, uint32_t data, const char *name, running_device *target, attotime timeslice,
               attotime boost)
{
	const char *tag;
	uint32_t pc;
	cpu_context(space, &tag, &pc);
	logerror("cpu %s (PC=%08X) %s write = %08x\n", tag, pc, name, data);
	// The CPUs are interleaved more tightly before the pulse is sent, so that the two programs see
	// each other's next steps closely while they shake hands.
	scheduler_boost_interleave(space->machine, timeslice, boost);
	if (target != nullptr)
		sh2_set_frt_capture_input(target, PULSE_LINE);
}

/* ----- SMPC hooks the machine supplies ----- */

// System reset: the SCU register file, the SCSP registers, sound RAM, both
// work RAMs and the VDP2's registers, VRAM and colour RAM read 0.
void system_reset_fill(void *)
{
	// The sizeof here measures the whole register array; it would shrink to a pointer's size if
	// stv_scu became a pointer.
	std::memset(saturn_scu_get_state()->stv_scu, 0, sizeof(saturn_scu_get_state()->stv_scu));
	std::memset(st.scsp_regs, 0, sizeof(st.scsp_regs));
	if (st.sound_ram != nullptr)
		std::memset(st.sound_ram, 0, SATURN_SOUND_RAM_BYTES);
	if (st.workram_l != nullptr)
		std::memset(st.workram_l, 0, 0x100000);
	if (st.workram_h != nullptr)
		std::memset(st.workram_h, 0, 0x100000);
	std::fill(stv_vdp2.regs.begin(), stv_vdp2.regs.end(), 0u);
	std::fill(stv_vdp2.vram.begin(), stv_vdp2.vram.end(), 0u);
	std::fill(stv_vdp2.cram.begin(), stv_vdp2.cram.end(), 0u);
	// Must stay after the three fills, so that the rebuild works from cleared registers, VRAM and
	// colour RAM and not from the old contents.
	stv_vdp2_rebuild(&stv_vdp2);
}

// Word 40 is byte offset 0xA0 of the SCU, its interrupt mask register. The SMPC reads it through
// this hook.
uint32_t scu_mask(void *) { return saturn_scu_get_state()->stv_scu[40]; }

void cd_block_exit(running_machine *machine) { cdblock_exit(machine); }

} // anonymous namespace

/* ----- SH-2 bus ----- */

uint32_t stv_sh2_soundram_r(address_space *, offs_t offset, uint32_t)
{
	// The offset counts 32-bit words and sound RAM is held as 16-bit words, so offset 3 gives w[6]
	// and w[7]. The mask wraps the index at the end of sound RAM, which needs a size that is a
	// power of two; the index stays even, so w[1] is inside too.
	const uint16_t *w = st.sound_ram + ((offset * 2) & (SATURN_SOUND_RAM_BYTES / 2 - 1));
	return uint32_t(w[0]) << 16 | w[1];
}

// The 32-bit mask is split between the two halves, and bits outside it keep their old value. A
// byte write with mask 0xFF000000 changes the upper byte of w[0] and leaves w[1] as it was.
void stv_sh2_soundram_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	uint16_t *w = st.sound_ram + ((offset * 2) & (SATURN_SOUND_RAM_BYTES / 2 - 1));
	const uint16_t hi = uint16_t(mem_mask >> 16), lo = uint16_t(mem_mask);
	w[0] = uint16_t((w[0] & ~hi) | ((data >> 16) & hi));
	w[1] = uint16_t((w[1] & ~lo) | (data & lo));
}

// One 32-bit read becomes two 16-bit register reads, the odd register first: offset 2 reads
// register 5, then register 4, and register 4 lands in the upper half.
uint32_t stv_scsp_regs_r32(address_space *, offs_t offset, uint32_t)
{
	const uint32_t low = scsp_r(st.scsp, offset * 2 + 1, 0xFFFF);
	const uint32_t high = scsp_r(st.scsp, offset * 2, 0xFFFF);
	return high << 16 | low;
}

// The upper half goes out first, in the opposite order to the read. Both calls are made even for a
// 16-bit access; the half that is not addressed then carries mask 0.
void stv_scsp_regs_w32(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	scsp_w(st.scsp, offset * 2, uint16_t(data >> 16), uint16_t(mem_mask >> 16));
	scsp_w(st.scsp, offset * 2 + 1, uint16_t(data), uint16_t(mem_mask));
}

// Backup RAM sits on the odd bytes of the bus, so a 32-bit word carries two data bytes and the
// other two read 0. The mask is applied here and not in satram_w, which stores whatever bits the
// CPU writes.
uint32_t satram_r(address_space *, offs_t offset, uint32_t)
{
	return st.backup_ram[offset & (SATURN_BACKUP_WORDS - 1)] & 0x00FF00FF;
}

void satram_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	uint32_t &w = st.backup_ram[offset & (SATURN_BACKUP_WORDS - 1)];
	w = (w & ~mem_mask) | (data & mem_mask);
}

// The master's signal to the slave. Besides the capture pulse it fires the trigger that a slave
// switched off by the SMPC waits on; sinit_w, the opposite direction, has no such wait to end.
void minit_w(address_space *space, offs_t, uint32_t data, uint32_t)
{
	init_line(space, data, "MINIT", st.slave, st.minit_timeslice, st.minit_boost);
	scheduler_signal_trigger(space->machine, SMPC_SLAVE_OFF_TRIGGER);
}

void sinit_w(address_space *space, offs_t, uint32_t data, uint32_t)
{
	init_line(space, data, "SINIT", st.maincpu, st.sinit_timeslice, st.sinit_boost);
}

// 0x22400000-0x24FFFFFF: the cartridge again, every 4 MB.
uint32_t saturn_cart_mirror_r(address_space *space, offs_t offset, uint32_t)
{
	const uint32_t *cart = reinterpret_cast<const uint32_t *>(memory_region_base(space->machine, "maincpu") + 0x80000);
	// The offset counts words from 0x22400000. Adding 0x100000 words, which is 4 MB, makes it a
	// distance from the cartridge's start, and the mask then folds it back into the slot.
	return cart[(offset + 0x100000) & (SATURN_CART_MAX / 4 - 1)];
}

/* ----- SCSP interrupts ----- */

void saturn_scsp_irq(running_device *, int irq)
{
	// While the 68000 is held, both raising and clearing are dropped here, and scsp_last_line
	// stays as it was.
	if (!saturn_smpc_get_state()->en_68k || st.audiocpu == nullptr)
		return;
	if (irq > 0)
	{
		st.scsp_last_line = irq;
		cpu_queue_input_line(st.audiocpu, irq, ASSERT_LINE);
	}
	else if (irq < 0)
		cpu_queue_input_line(st.audiocpu, -irq, CLEAR_LINE);
	else
		cpu_queue_input_line(st.audiocpu, st.scsp_last_line, CLEAR_LINE);
}

/* ----- cartridge ----- */

int saturn_cart_load(running_device *image)
{
	uint8_t *cart = memory_region_base(image->machine, "maincpu") + 0x80000;
	const uint64_t length = image_file_length(image);
	if (image_check_length(image, CARTSLOT_SMALLEST_ROM, UINT64_MAX) != 0)
		return 1;
	// Tested before the slot is touched, so a refused image leaves the old contents in place, and
	// the length is known to fit 32 bits for the read below.
	if (length > SATURN_CART_MAX)
	{
		logerror("cart: the image is %llu bytes, more than the slot's %u: not loaded\n",
		         static_cast<unsigned long long>(length), SATURN_CART_MAX);
		image_set_error(image, IMAGE_ERROR_UNSUPPORTED, "Unsupported cartridge size");
		return 1;
	}
	// Space past the end of a short image reads 0xFF. A failed read fills the slot again, because
	// part of the image may already have been copied over the filler.
	std::memset(cart, 0xFF, SATURN_CART_MAX);
	const uint32_t got = image_file_read(image, cart, uint32_t(length));
	if (got != length)
	{
		logerror("cart: read %u of %llu bytes: not loaded\n", got, static_cast<unsigned long long>(length));
		std::memset(cart, 0xFF, SATURN_CART_MAX);
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
		return 1;
	}
	// The region holds 32-bit words in host order.
	uint32_t *words = reinterpret_cast<uint32_t *>(cart);
	// Rounded up, so a tail of one to three bytes is swapped along with its 0xFF filler: 5 bytes
	// give 2 words. File bytes 12 34 56 78 are loaded as 0x78563412 and become 0x12345678, the
	// value an SH-2 expects.
	for (uint32_t i = 0; i < (got + 3) / 4; i++)
	{
		const uint32_t w = words[i];
		words[i] = (w >> 24) | ((w >> 8) & 0xFF00) | ((w << 8) & 0xFF0000) | (w << 24);
	}
	return 0;
}

/* ----- NVRAM ----- */

void saturn_backup_format(uint32_t *backup)
{
	// Clears words 0-4095 and leaves the rest to the caller; saturn_nvram has zeroed the whole
	// array before it calls.
	std::memset(backup, 0, SATURN_NVRAM_OLD_BYTES);
	static const char text[] = "BackUpRam Format";
	// The 16 characters are written four times, one character in the low byte of each 16-bit half.
	// The first word holds "Ba" as 0x00420061, which survives the read mask of satram_r.
	for (uint32_t copy = 0; copy < 4; copy++)
		for (uint32_t k = 0; k < 8; k++)
			backup[copy * 8 + k] = uint32_t(uint8_t(text[2 * k])) << 16 | uint8_t(text[2 * k + 1]);
}

// The file holds the backup words in order, least significant byte first:
// 64 KB, or the 0x4000 bytes of words 0-4095 that older files hold.
void saturn_nvram(running_machine *, _voxa_file *file, int read_or_write)
{
	static uint8_t bytes[SATURN_BACKUP_WORDS * 4];
	if (read_or_write)
	{
		if (file == nullptr)
			return;
		for (uint32_t i = 0; i < SATURN_BACKUP_WORDS; i++)
			for (uint32_t b = 0; b < 4; b++)
				bytes[i * 4 + b] = uint8_t(st.backup_ram[i] >> (8 * b));
		voxa_file_write(file, bytes, sizeof(bytes));
		return;
	}
	// Needed for loading too: the bytes are ORed into the words further down, and words that a
	// short file does not reach must read 0.
	std::memset(st.backup_ram, 0, sizeof(st.backup_ram));
	if (file == nullptr)
	{
		saturn_backup_format(st.backup_ram);
		return;
	}
	const uint32_t got = voxa_file_read(file, bytes, sizeof(bytes));
	if (got == 0)
	{
		logerror("saturn: the backup RAM file is empty: formatted as at a first start\n");
		saturn_backup_format(st.backup_ram);
		return;
	}
	if (got != sizeof(bytes) && got != SATURN_NVRAM_OLD_BYTES)
		logerror("saturn: the backup RAM file holds %u bytes, not %u or %u: the rest reads 0\n", got,
		         unsigned(sizeof(bytes)), SATURN_NVRAM_OLD_BYTES);
	// Shifting byte by byte keeps the file the same on hosts of either byte order. Byte 5 goes to
	// bits 8-15 of word 1, and an older 0x4000-byte file ends with word 4095.
	for (uint32_t i = 0; i < got; i++)
		st.backup_ram[i / 4] |= uint32_t(bytes[i]) << (8 * (i % 4));
}

/* ----- start, reset, initialisation ----- */

void saturn_machine_start(running_machine *machine)
{
	st.maincpu = machine_find_device(machine, "maincpu");
	st.slave = machine_find_device(machine, "slave");
	st.audiocpu = machine_find_device(machine, "audiocpu");
	st.scsp = machine_find_device(machine, "scsp");
	// Needs the SCSP found just above and the sound RAM pointer already set by the memory system.
	scsp_set_ram_base(st.scsp, st.sound_ram);

	saturn_scu_init(machine, nullptr);
	saturn_cdb_init(machine);

	saturn_smpc_state *smpc = saturn_smpc_get_state();
	saturn_scu_state *scu = saturn_scu_get_state();
	// The names, element sizes and counts describe the saved data. A field whose type changes
	// width needs its size changed here as well, or the wrong number of bytes is saved and
	// restored.
	auto reg = [machine](const char *name, void *data, uint32_t size, uint32_t count) {
		state_register_entry(machine, "globals", nullptr, 0, name, data, size, count, __FILE__, __LINE__);
	};
	reg("smpc_ram", smpc->smpc_ram, 1, 128);
	reg("stv_scu", scu->stv_scu, 4, 64);
	reg("scsp_regs", st.scsp_regs, 2, SATURN_SCSP_REG_WORDS);
	reg("stv_vblank", &stv_vdp2.vblank, 4, 1);
	reg("stv_hblank", &stv_vdp2.hblank, 4, 1);
	reg("stv_enable_slave_sh2", &smpc->stv_enable_slave_sh2, 4, 1);
	reg("NMI_reset", &smpc->NMI_reset, 1, 1);
	reg("en_68k", &smpc->en_68k, 1, 1);
	reg("timer_0", &scu->timer_0, 4, 1);
	reg("timer_1", &scu->timer_1, 4, 1);
	reg("IOSEL1", &smpc->IOSEL1, 1, 1);
	reg("IOSEL2", &smpc->IOSEL2, 1, 1);
	reg("EXLE1", &smpc->EXLE1, 1, 1);
	reg("EXLE2", &smpc->EXLE2, 1, 1);
	reg("PDR1", &smpc->PDR1, 1, 1);
	reg("PDR2", &smpc->PDR2, 1, 1);
	reg("scsp_last_line", &st.scsp_last_line, 4, 1);
	reg("intback_stage", &smpc->intback_stage, 4, 1);
	reg("pmode", &smpc->pmode, 4, 1);
	reg("smpcSR", &smpc->smpcSR, 4, 1);
	reg("SMEM", smpc->SMEM, 1, 4);

	add_exit_callback(machine, cd_block_exit);
}

void saturn_machine_reset(running_machine *machine)
{
	saturn_smpc_reset();  // slave and 68000 held, status 0x40, output 0 0xC0, NMI off
	saturn_scu_state *scu = saturn_scu_get_state();
	scu->stv_scu[31] = 0;
	scu->timer_0 = scu->timer_1 = 0;
	// The memory system must have set both work RAM pointers by now.
	std::memset(st.workram_l, 0, 0x100000);
	std::memset(st.workram_h, 0, 0x100000);
	// Puts the three CPUs back on the 320-mode clocks, so that a clock change made while the
	// program ran does not outlast the reset.
	cpu_change_clock(st.maincpu, SMPC_SH2_CLOCK_320);
	cpu_change_clock(st.slave, SMPC_SH2_CLOCK_320);
	cpu_change_clock(st.audiocpu, SMPC_68K_CLOCK_320);
	cdblock_reset(machine);
	saturn_scu_reset();
}

void saturn_init_common(running_machine *machine, int32_t area_code)
{
	// Cleared for a machine built after another; the memory pointers come
	// from the memory system and the backup RAM from the NVRAM handler.
	std::memset(st.scsp_regs, 0, sizeof(st.scsp_regs));
	st.scsp_last_line = 0;
	// The start routine fills these in later, which is why the SH-2s are looked up by name below
	// instead of through st.
	st.maincpu = st.slave = st.audiocpu = st.scsp = nullptr;
	st.area_code = area_code;

	sh2drc_set_options(machine_find_device(machine, "maincpu"), SH2DRC_SATURN);
	sh2drc_set_options(machine_find_device(machine, "slave"), SH2DRC_SATURN);
	// 400 microseconds. Dividing first gives the attoseconds in one microsecond; multiplying 10^18
	// by 400 first would overflow 64 bits.
	st.minit_boost = st.sinit_boost = attotime_make(0, 400 * (ATTOSECONDS_PER_SECOND / 1000000));
	st.minit_timeslice = st.sinit_timeslice = attotime_zero;

	// Starts from the core's hooks and replaces the two that need this machine's state. The set is
	// complete before the SMPC receives it.
	saturn_smpc_hooks hooks = saturn_smpc_core_hooks(machine);
	hooks.system_reset_fill = system_reset_fill;
	hooks.scu_mask = scu_mask;
	saturn_smpc_init(area_code, hooks);
}

// The three machines differ in the area code alone, which goes to the SMPC and is kept in the
// shared state.
void saturnus_init(running_machine *machine) { saturn_init_common(machine, 4); }
void saturnjp_init(running_machine *machine) { saturn_init_common(machine, 1); }
void saturneu_init(running_machine *machine) { saturn_init_common(machine, 12); }

/* ----- video ----- */

void saturn_video_start(running_machine *machine)
{
	stv_vdp2_video_init(machine);
	vdp1_start(machine);
	stv_vdp2_plane_state_reset(&stv_vdp2_planes);
	stv_vdp2_update_state_reset(&stv_vdp2_update);
}
