// a2600.cpp - the Atari 2600's cartridges: loading, scheme detection, the
// bank-switching hotspots, the DPC chip and the Supercharger.
#include "drux/machine/a2600.h"

#include "drux/devices/cassette.h"
#include "drux/image.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/timer.h"
#include "emu/video/tia.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

// Turns a cartridge image into the memory map of an Atari 2600. a2600_cart_machine_start supplies
// the RAM and the image pointer, and a2600_cart_load reads the image, folds repeated halves and
// may take the scheme from the extra info. a2600_machine_reset detects the scheme if it is still
// unknown, maps the opening banks, lays hotspots and RAM over them and resets the CPU. From then
// on the CPU's own reads, writes and fetches drive the handlers, which move the bank pointers.
// They share the file-wide cart and dpc, so only one cartridge can be live.
uint32_t a2600_multicart_game = 0xff;

namespace {

// Cartridge state; one machine at a time.
struct cart_state
{
	uint8_t  banking_mode = A2600_UNKNOWN;
	uint32_t cart_size = 0;
	// Kept up to date only for DC, FV and JVP, whose next bank depends on the present one; the
	// other schemes record just bank_base.
	int32_t  current_bank = 0;
	int32_t  number_banks = 0;
	// Entries 1 to 4 mirror the pointers given to bank1 to bank4, so that a hotspot read can fetch
	// its result from the bank just selected.
	uint8_t *bank_base[5] = {};
	bool     mode3E_ram_enabled = false;
	uint8_t *mode3E_ram_page = nullptr;
	int32_t  modeFE_counter = 0;
	direct_update_func modeFE_saved_handler = nullptr;
	bool     modeFV_triggered = false;
	bool     modeE7_ram_mapped = false;

	uint8_t  ss_byte = 0;
	uint64_t ss_byte_started = 0;
	uint8_t  ss_write_enabled = 0;
	bool     ss_high_ram_enabled = false;
	bool     ss_diff_adjust = false;

	uint8_t *image = nullptr;
	uint8_t *extra_ram = nullptr;
	emu_timer *dpc_timer = nullptr;
	log_once said = {};
};

// The causes the cartridge logs once a machine.
enum
{
	LOG_JVP_UNKNOWN_ADDRESS,
	LOG_DPC_READ,
	LOG_DPC_UNUSED_WRITE
};

cart_state cart;
a2600_dpc_state dpc;

const char *const scheme_names[] = { "", "", "F8", "FA", "F6", "F4", "FE", "E0", "3F", "UA",
	                                 "E7", "DC", "CV", "3E", "SS", "FV", "DPC", "32in1", "JVP" };

address_space *program(running_machine *machine)
{
	return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
}

offs_t cpu_pc(address_space *space)
{
	return offs_t(device_get_info_int(space->machine->firstcpu, CPUINFO_REGISTER + REG_GENPC));
}

void set_bank(running_machine *machine, int n, uint8_t *base)
{
	static const char *const tags[] = { "", "bank1", "bank2", "bank3", "bank4" };
	cart.bank_base[n] = base;
	memory_set_bankptr(machine, tags[n], base);
}

/* ----- detection ----- */

struct signature
{
	uint8_t length;
	uint8_t bytes[5];
};

// Start positions p < cart_size - k at which the signature lies wholly inside.
int count_signature(const signature &sig, int k, int enough)
{
	int found = 0;
	// k can trim the range further than the signature's length needs: in 8192 bytes with k 6, a
	// 3-byte signature is last tried at 8185, though 8189 would still fit.
	const int64_t limit = int64_t(cart.cart_size) - k;
	for (int64_t p = 0; p < limit && p + sig.length <= int64_t(cart.cart_size); p++)
		if (std::memcmp(cart.image + p, sig.bytes, sig.length) == 0 && ++found >= enough)
			break;
	return found;
}

template<size_t N> bool any_signature(const signature (&sigs)[N], int k)
{
	for (const signature &sig : sigs)
		if (count_signature(sig, k, 1) != 0)
			return true;
	return false;
}

bool size_is(uint32_t a) { return cart.cart_size == a; }

// The tests run in order and the first match wins, so moving one can change the scheme of an image
// that contains two signatures. If none matches, the size alone decides.
void detect_scheme()
{
	static const signature dc[] = { { 3, { 0x8d, 0xf0, 0xff } } };
	static const signature e3[] = { { 3, { 0x84, 0x3e, 0x9d } } };
	static const signature fe[] = { { 5, { 0x20, 0x00, 0xd0, 0xc6, 0xc5 } },
		                            { 5, { 0x20, 0xc3, 0xf8, 0xa5, 0x82 } },
		                            { 5, { 0xd0, 0xfb, 0x20, 0x73, 0xfe } },
		                            { 5, { 0x20, 0x00, 0xf0, 0x84, 0xd6 } } };
	static const signature ss[] = { { 5, { 0xbd, 0xe5, 0xff, 0x95, 0x81 } } };
	static const signature e0[] = { { 3, { 0x8d, 0xe0, 0x1f } }, { 3, { 0x8d, 0xe0, 0x5f } },
		                            { 3, { 0x8d, 0xe9, 0xff } }, { 3, { 0xad, 0xe9, 0xff } },
		                            { 3, { 0xad, 0xed, 0xff } }, { 3, { 0xad, 0xf3, 0xbf } } };
	static const signature cv[] = { { 3, { 0x9d, 0xff, 0xf3 } }, { 3, { 0x99, 0x00, 0xf4 } } };
	static const signature fv[] = { { 3, { 0x2c, 0xd0, 0xff } } };
	static const signature jvp[] = { { 4, { 0x2c, 0xc0, 0xef, 0x60 } }, { 4, { 0x8d, 0xa0, 0x0f, 0xf0 } } };
	static const signature ua[] = { { 3, { 0x8d, 0x40, 0x02 } } };
	static const signature f3_1 = { 4, { 0xa9, 0x01, 0x85, 0x3f } };
	static const signature f3_2 = { 4, { 0xa9, 0x02, 0x85, 0x3f } };
	static const signature f3_big = { 4, { 0xa9, 0x0e, 0x85, 0x3f } };
	static const signature e7[] = { { 3, { 0xad, 0xe5, 0xff } }, { 3, { 0x8d, 0xe7, 0xff } } };

	const bool small = size_is(4096) || size_is(2048);
	uint8_t &mode = cart.banking_mode;
	if (mode == A2600_UNKNOWN && size_is(65536) && any_signature(dc, 3))
		mode = A2600_DC;
	if (mode == A2600_UNKNOWN && small && any_signature(e3, 3))
		mode = A2600_3E;
	if (mode == A2600_UNKNOWN && size_is(8192) && any_signature(fe, 4))
		mode = A2600_FE;
	if (mode == A2600_UNKNOWN && small && any_signature(ss, 5))
		mode = A2600_SS;
	if (mode == A2600_UNKNOWN && size_is(8192) && any_signature(e0, 6))
		mode = A2600_E0;
	if (mode == A2600_UNKNOWN && small && any_signature(cv, 2))
		mode = A2600_CV;
	if (mode == A2600_UNKNOWN && size_is(8192))
	{
		cart.modeFV_triggered = false;
		if (any_signature(fv, 1))
			mode = A2600_FV;
	}
	if (mode == A2600_UNKNOWN && (size_is(16384) || size_is(8192)) && any_signature(jvp, 2))
		mode = A2600_JVP;
	if (mode == A2600_UNKNOWN && size_is(8192) && any_signature(ua, 3))
		mode = A2600_UA;
	if (mode == A2600_UNKNOWN && size_is(8192) && count_signature(f3_1, 4, 1) && count_signature(f3_2, 4, 1))
		mode = A2600_3F;
	if (mode == A2600_UNKNOWN && cart.cart_size >= 32768 && count_signature(f3_big, 4, 2) >= 2)
		mode = A2600_3F;
	if (mode == A2600_UNKNOWN && (size_is(16384) || size_is(8192)) && any_signature(e7, 2))
		mode = A2600_E7;
	if (mode != A2600_UNKNOWN)
		return;
	switch (cart.cart_size)
	{
		case 2048: mode = A2600_2K; break;
		case 4096: mode = A2600_4K; break;
		case 8192: mode = A2600_F8; break;
		case 10495:
		case 10496: mode = A2600_DPC; break;
		case 12288: mode = A2600_FA; break;
		case 16384: mode = A2600_F6; break;
		case 32768: mode = A2600_F4; break;
		case 65536: mode = A2600_32IN1; break;
		case 524288: mode = A2600_3F; break;
		default: break;
	}
}

bool has_super_chip()
{
	if (!size_is(8192) && !size_is(16384) && !size_is(32768))
		return false;
	if (size_is(16384))
	{
		static const signature chip[] = { { 5, { 0xa2, 0x7f, 0x9d, 0x00, 0xf0 } },
			                              { 5, { 0xae, 0xf6, 0xff, 0x4c, 0x00 } } };
		if (any_signature(chip, 2))
			return true;
	}
	// RAM ports hide the first 256 bytes of a bank, so without a signature a chip needs the same
	// bytes there in every 4K bank; a 16K image compares offsets 4096, 8192 and 12288 with 0.
	for (uint32_t i = 4096; i < cart.cart_size; i += 4096)
		if (std::memcmp(cart.image, cart.image + i, 256) != 0)
			return false;
	// Code that starts inside those 256 bytes needs ROM there. A vector of 0xf000 leaves 0x000 and
	// means no chip, 0xf100 leaves 0x100 and passes.
	const uint16_t vector = uint16_t(cart.image[0x0ffc] | (cart.image[0x0ffd] << 8));
	return (vector & 0x0fff) >= 0x100;
}

/* ----- banks ----- */

void a2600_install_banks(running_machine *machine, int count, uint32_t offset)
{
	static const char *const tags[] = { "bank1", "bank2", "bank3", "bank4" };
	address_space *space = program(machine);
	for (int i = 0; i < count; i++)
	{
		// Divides 0x1000-0x1fff evenly: a count of 2 gives windows at 0x1000 and 0x1800, 4 gives
		// one every 0x400 bytes. Only the read side gets a bank.
		memory_install_bank(space, 0x1000 + i * 0x1000 / count, 0x1000 + (i + 1) * 0x1000 / count - 1, 0, 0,
		                    tags[i], nullptr);
		set_bank(machine, i + 1, cart.image + offset);
	}
}

// The cartridge port has no read/write line, so RAM needs one address range for writes and another
// for reads. Both lead to bank9: under FA a byte written at 0x1005 is read back at 0x1105.
void ram_window(running_machine *machine, offs_t wstart, offs_t wend, offs_t rstart, offs_t rend)
{
	address_space *space = program(machine);
	memory_install_bank(space, wstart, wend, 0, 0, nullptr, "bank9");
	memory_install_bank(space, rstart, rend, 0, 0, "bank9", nullptr);
	memory_set_bankptr(machine, "bank9", cart.extra_ram);
}

/* ----- hotspots ----- */

#define SWITCH_4K(name, first)                                                                 \
	void name##_switch_w(address_space *space, offs_t offset, uint8_t)                         \
	{                                                                                          \
		set_bank(space->machine, 1, cart.image + offset * 0x1000);                             \
	}                                                                                          \
	uint8_t name##_switch_r(address_space *space, offs_t offset)                               \
	{                                                                                          \
		name##_switch_w(space, offset, 0);                                                     \
		return cart.bank_base[1][(first) + offset];                                            \
	}

// The offset from the first hotspot is the bank number, and a read returns the byte at its own
// address in the new bank. An F6 read of 0x1ff8 has offset 2, maps cart.image + 0x2000 and returns
// byte 0xff8 of it.
SWITCH_4K(modeF8, 0xff8)
SWITCH_4K(modeFA, 0xff8)
SWITCH_4K(modeF6, 0xff6)
SWITCH_4K(modeF4, 0xff4)

// A fetch that leaves the direct region at an F6 hotspot switches as well,
// so that code running across one changes banks.
offs_t modeF6_direct_update(address_space *space, offs_t address, direct_access_data *)
{
	// Drops the upper address bits, which the console does not decode: 0xfff7 becomes 0x1ff7 and
	// selects the bank at 0x1000.
	const offs_t a = address & 0x1fff;
	if (a >= 0x1ff6 && a <= 0x1ff9)
		set_bank(space->machine, 1, cart.image + (a - 0x1ff6) * 0x1000);
	return address;
}

void modeE0_switch_w(address_space *space, offs_t offset, uint8_t)
{
	static const char *const tags[] = { "", "bank1", "bank2", "bank3", "bank4" };
	// Each group of eight hotspots serves one 1K window, and the low three bits choose the slice:
	// 0x1fe9 has offset 9, so bank2 shows cart.image + 0x400.
	const int s = int(offset / 8) + 1;
	cart.bank_base[s] = cart.image + (offset & 7) * 0x400;
	memory_set_bankptr(space->machine, tags[s], cart.bank_base[s]);
}
uint8_t modeE0_switch_r(address_space *space, offs_t offset)
{
	modeE0_switch_w(space, offset, 0);
	// The hotspots lie in the last window, so the result comes from bank 4: 0x1fe0 is byte 0x3e0
	// of it.
	return cart.bank_base[4][0x3e0 + offset];
}

void modeE7_switch_w(address_space *space, offs_t offset, uint8_t)
{
	set_bank(space->machine, 1, cart.image + offset * 0x800);
}
uint8_t modeE7_switch_r(address_space *space, offs_t offset)
{
	modeE7_switch_w(space, offset, 0);
	return cart.bank_base[2][0x7e0 + offset];
}

void modeE7_RAM_switch_w(address_space *space, offs_t offset, uint8_t)
{
	// the RAM window appears at the first select
	if (!cart.modeE7_ram_mapped)
	{
		memory_install_bank(space, 0x1800, 0x18ff, 0, 0, "bank9", "bank9");
		cart.modeE7_ram_mapped = true;
	}
	// The four 256-byte pages sit above the first 0x400 bytes of the RAM block; 0x1fea, offset 2,
	// shows extra_ram + 0x600.
	memory_set_bankptr(space->machine, "bank9", cart.extra_ram + 0x400 + offset * 0x100);
}
uint8_t modeE7_RAM_switch_r(address_space *space, offs_t offset)
{
	modeE7_RAM_switch_w(space, offset, 0);
	return 0;
}

void modeDC_switch_w(address_space *space, offs_t, uint8_t)
{
	// Each access steps to the next 4K bank and wraps from 15 to 0; the program can read the
	// number back at 0x1fec.
	cart.current_bank = (cart.current_bank + 1) & 0x0f;
	set_bank(space->machine, 1, cart.image + cart.current_bank * 0x1000);
}
uint8_t modeDC_switch_r(address_space *space, offs_t offset)
{
	modeDC_switch_w(space, offset, 0);
	return cart.bank_base[1][0xff0];
}
uint8_t current_bank_r(address_space *, offs_t) { return uint8_t(cart.current_bank); }

void modeUA_switch_w(address_space *space, offs_t offset, uint8_t)
{
	set_bank(space->machine, 1, cart.image + ((offset & 0x40) ? 0x1000 : 0));
}
uint8_t modeUA_switch_r(address_space *space, offs_t offset)
{
	modeUA_switch_w(space, offset, 0);
	return 0;
}

void mode3F_switch_w(address_space *space, offs_t offset, uint8_t data)
{
	// The mask works as a modulo only for a power-of-two bank count: an 8K image has 4 banks, so
	// data 5 selects bank 1.
	set_bank(space->machine, 1, cart.image + (data & (cart.number_banks - 1)) * 0x800);
	// The hotspot range covers the TIA's own write addresses, so the write is handed on; without
	// this no register there would be reached.
	tia_w(space, offset, data);
}

void mode3E_switch_w(address_space *space, offs_t, uint8_t data)
{
	set_bank(space->machine, 1, cart.image + (data & (cart.number_banks - 1)) * 0x800);
	cart.mode3E_ram_enabled = false;
}
void mode3E_RAM_switch_w(address_space *space, offs_t, uint8_t data)
{
	cart.mode3E_ram_page = cart.extra_ram + (data & 0x3f) * 0x200;
	set_bank(space->machine, 1, cart.mode3E_ram_page);
	cart.mode3E_ram_enabled = true;
}
void mode3E_RAM_w(address_space *, offs_t offset, uint8_t data)
{
	if (cart.mode3E_ram_enabled)
		cart.mode3E_ram_page[offset] = data;
}

offs_t modeFE_direct_update(address_space *space, offs_t address, direct_access_data *)
{
	if (cart.modeFE_counter > 0)
	{
		cart.modeFE_counter--;
		return address;
	}
	// Address bit 13 tells the banks apart: a fetch at 0xf123 maps the first 4K, one at 0xd123 the
	// second.
	set_bank(space->machine, 1, cart.image + ((address & 0x2000) ? 0 : 0x1000));
	memory_set_direct_update_handler(space, cart.modeFE_saved_handler);
	return address;
}
// The stack access at 0x01FE arms the switch for the next fetch that leaves
// the direct region: the call's target or the return address. The 6502's
// fetches of the rest of a JSR stay inside the region, so none is skipped.
void modeFE_arm(address_space *space)
{
	cart.modeFE_counter = 0;
	// If the switch is already armed, saving again would store this handler as its own predecessor
	// and it could never be taken out.
	if (space->directupdate != modeFE_direct_update)
		cart.modeFE_saved_handler = memory_set_direct_update_handler(space, modeFE_direct_update);
}
void modeFE_switch_w(address_space *space, offs_t, uint8_t data)
{
	// 0x01fe is the stack's mirror of RAM byte 0xfe, so the hotspot has to carry the access
	// through or the return address would be lost.
	memory_write_byte_8le(space, 0xfe, data);
	modeFE_arm(space);
}
uint8_t modeFE_switch_r(address_space *space, offs_t)
{
	const uint8_t data = memory_read_byte_8le(space, 0xfe);
	modeFE_arm(space);
	return data;
}

void modeFV_switch_w(address_space *space, offs_t, uint8_t)
{
	// Only code running in the top page may switch, and only once: a program counter of 0xff40
	// passes the mask, and modeFV_triggered then blocks later accesses.
	if (!cart.modeFV_triggered && (cpu_pc(space) & 0x1f00) == 0x1f00)
	{
		cart.modeFV_triggered = true;
		cart.current_bank ^= 1;
		set_bank(space->machine, 1, cart.image + cart.current_bank * 0x1000);
	}
}
uint8_t modeFV_switch_r(address_space *space, offs_t offset)
{
	modeFV_switch_w(space, offset, 0);
	return cart.bank_base[1][0xfd0];
}

void jvp_switch(address_space *space, offs_t offset)
{
	// Of the 33 addresses only 0x0fa0 and 0x0fc0 toggle, and flipping bit 0 keeps the game within
	// its own pair of banks, 0 and 1 or 2 and 3.
	if (offset == 0 || offset == 0x20)
		cart.current_bank ^= 1;
	else
		logerror_once(cart.said, LOG_JVP_UNKNOWN_ADDRESS, "%04X: write to unknown mapper address %02X\n",
		              unsigned(cpu_pc(space)), unsigned(0xfa0 + offset));
	set_bank(space->machine, 1, cart.image + cart.current_bank * 0x1000);
}
void modeJVP_switch_w(address_space *space, offs_t offset, uint8_t data)
{
	jvp_switch(space, offset);
	// The hotspots overlie a mirror of the console's RAM, so the access is passed on: 0x0fa0 lands
	// on 0xa0.
	memory_write_byte_8le(space, 0x80 + ((0x20 + offset) & 0x7f), data);
}
uint8_t modeJVP_switch_r(address_space *space, offs_t offset)
{
	jvp_switch(space, offset);
	return memory_read_byte_8le(space, 0x80 + ((0x20 + offset) & 0x7f));
}

/* ----- DPC ----- */

void dpc_flag_rule(a2600_dpc_fetcher &f)
{
	// Equality with bottom is tested last, so it wins when top and bottom are equal. Callers run
	// this after changing low, top or bottom.
	if (f.low == f.top)
		f.flag = 1;
	if (f.low == f.bottom)
		f.flag = 0;
}

void dpc_step(int n)
{
	a2600_dpc_fetcher &f = dpc.fetcher[n];
	// The test sees the value before the decrement: 0 becomes 0xff and borrows from high. A music
	// fetcher reloads from top instead, so with top 0x10 it repeats every 17 steps.
	if (f.low-- == 0)
	{
		f.high--;
		if (n >= 5 && f.music_mode)
			f.low = f.top;
	}
	dpc_flag_rule(f);
}

TIMER_CALLBACK(modeDPC_timer_callback)
{
	(void)machine;
	(void)ptr;
	(void)param;
	modeDPC_timer_tick();
}

offs_t modeDPC_direct_update(address_space *, offs_t address, direct_access_data *)
{
	// An 8-bit shift register with inverted feedback, so it can start from 0: 0 becomes 0x80 and
	// then 0x40. It advances when a fetch leaves the direct region, not on a read of the register.
	const uint8_t s = dpc.shift_reg;
	const int feedback = ((s >> 7) ^ (s >> 5) ^ (s >> 4) ^ (s >> 3)) & 1;
	dpc.shift_reg = uint8_t(((feedback ^ 1) << 7) | (s >> 1));
	return address;
}

/* ----- Supercharger ----- */

uint8_t *ss_page(int n) { return cart.extra_ram + (n - 1) * 0x800; }

void modeSS_bank_config(address_space *space)
{
	running_machine *machine = space->machine;
	const uint8_t b = cart.ss_byte;
	// The latched byte is the whole configuration: bit 0 picks the ROM, bit 1 enables writes and
	// bits 2-4 select the pages. 0x0a enables writes and puts page 3 low and page 1 high.
	cart.ss_write_enabled = b & 2;
	uint8_t *rom = (b & 1) ? memory_region_base(machine, "maincpu") + 0x1800 : cart.image;
	static const int8_t lower[8] = { 3, 1, 3, 1, 3, 2, 3, 2 };
	static const int8_t upper[8] = { 0, 0, 1, 3, 0, 0, 2, 3 };   // 0: ROM
	const int sel = (b >> 2) & 7;
	cart.bank_base[1] = ss_page(lower[sel]);
	cart.bank_base[2] = upper[sel] != 0 ? ss_page(upper[sel]) : rom;
	cart.ss_high_ram_enabled = upper[sel] != 0;
	memory_set_bankptr(machine, "bank1", cart.bank_base[1]);
	memory_set_bankptr(machine, "bank2", cart.bank_base[2]);
	// the next fetch asks for its region again, from the new windows
	space->direct.bytestart = 1;
	space->direct.byteend = 0;
	space->direct.generation++;
	if (cpu_pc(space) == 0x00fd)
		if (running_device *cassette = machine_find_device(machine, "cassette"))
			cassette_change_state(cassette, CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);
}

uint8_t modeSS_r(address_space *space, offs_t offset)
{
	uint8_t *const at = (offset & 0x800) ? cart.bank_base[2] + (offset & 0x7ff) : cart.bank_base[1] + offset;
	uint8_t data = *at;
	if (offset == 0xff8)
	{
		modeSS_bank_config(space);
		return data;
	}
	if (offset == 0xff9)
	{
		running_device *cassette = machine_find_device(space->machine, "cassette");
		data = (cassette != nullptr && cassette_input(cassette) >= 0) ? 1 : 0;
	}
	else if (cart.ss_write_enabled)
	{
		const uint64_t now = cpu_cycles_total(space->machine->firstcpu);
		const uint64_t d = now - cart.ss_byte_started;
		// The bus carries no write data, so a program reads an address in the first page to latch
		// its low byte and touches the target 5 cycles later. Latched at cycle 1000, the byte is
		// stored by an access at 1005; if the access just before came at 1002 and outside the
		// first page, the cycle is 1006.
		if (d - (cart.ss_diff_adjust ? 1 : 0) == 5)
		{
			// ROM in the upper window must not be overwritten; the lower window always holds RAM.
			if (!(offset & 0x800) || cart.ss_high_ram_enabled)
				*at = cart.ss_byte;
		}
		else if (offset <= 0xff)
		{
			cart.ss_byte = uint8_t(offset);
			cart.ss_byte_started = now;
		}
		cart.ss_diff_adjust = d == 2;
	}
	else if (offset <= 0xff)
	{
		cart.ss_byte = uint8_t(offset);
		cart.ss_byte_started = cpu_cycles_total(space->machine->firstcpu);
	}
	// Code that runs through the hotspot applies the latched byte too; a read of 0xff8 itself has
	// already returned above.
	if ((cpu_pc(space) & 0x1fff) == 0x1ff8)
		modeSS_bank_config(space);
	return data;
}

offs_t modeSS_direct_update(address_space *, offs_t address, direct_access_data *direct)
{
	if (!(address & 0x1000))
		return address;
	uint8_t *base = (address & 0x800) ? cart.bank_base[2] : cart.bank_base[1];
	direct->raw = direct->decrypted = base;
	direct->bytemask = 0x7ff;
	// Offers the CPU one 2K half as a direct region: a fetch at 0xf923 yields 0xf800 to 0xffff.
	direct->bytestart = address & 0xf800;
	direct->byteend = address | 0x7ff;
	return ~offs_t(0);
}

// Each scheme's handlers, installed over its bank set-up.
struct hotspot
{
	uint8_t scheme;
	offs_t start, end;
	space_read8_handler read;
	const char *rname;
	space_write8_handler write;
	const char *wname;
};

#define HOTSPOT(scheme, start, end, r, w) { scheme, start, end, r, #r, w, #w }
#define READ_ONLY(scheme, start, end, r) { scheme, start, end, r, #r, nullptr, nullptr }
#define WRITE_ONLY(scheme, start, end, w) { scheme, start, end, nullptr, nullptr, w, #w }

// The reset installs every row that matches the scheme, so a scheme may have several, and DPC
// borrows the F8 switches for its two program banks.
const hotspot hotspots[] = {
	HOTSPOT(A2600_F8, 0x1ff8, 0x1ff9, modeF8_switch_r, modeF8_switch_w),
	HOTSPOT(A2600_FA, 0x1ff8, 0x1ffa, modeFA_switch_r, modeFA_switch_w),
	HOTSPOT(A2600_F6, 0x1ff6, 0x1ff9, modeF6_switch_r, modeF6_switch_w),
	HOTSPOT(A2600_F4, 0x1ff4, 0x1ffb, modeF4_switch_r, modeF4_switch_w),
	HOTSPOT(A2600_E0, 0x1fe0, 0x1ff8, modeE0_switch_r, modeE0_switch_w),
	HOTSPOT(A2600_E7, 0x1fe0, 0x1fe7, modeE7_switch_r, modeE7_switch_w),
	HOTSPOT(A2600_E7, 0x1fe8, 0x1feb, modeE7_RAM_switch_r, modeE7_RAM_switch_w),
	READ_ONLY(A2600_DC, 0x1fec, 0x1fec, current_bank_r),
	HOTSPOT(A2600_DC, 0x1ff0, 0x1ff0, modeDC_switch_r, modeDC_switch_w),
	HOTSPOT(A2600_UA, 0x0200, 0x027f, modeUA_switch_r, modeUA_switch_w),
	WRITE_ONLY(A2600_3F, 0x0000, 0x003f, mode3F_switch_w),
	WRITE_ONLY(A2600_3E, 0x003e, 0x003e, mode3E_RAM_switch_w),
	WRITE_ONLY(A2600_3E, 0x003f, 0x003f, mode3E_switch_w),
	WRITE_ONLY(A2600_3E, 0x1400, 0x15ff, mode3E_RAM_w),
	HOTSPOT(A2600_FE, 0x01fe, 0x01fe, modeFE_switch_r, modeFE_switch_w),
	HOTSPOT(A2600_FV, 0x1fd0, 0x1fd0, modeFV_switch_r, modeFV_switch_w),
	HOTSPOT(A2600_JVP, 0x0fa0, 0x0fc0, modeJVP_switch_r, modeJVP_switch_w),
	READ_ONLY(A2600_DPC, 0x1000, 0x103f, modeDPC_r),
	WRITE_ONLY(A2600_DPC, 0x1040, 0x107f, modeDPC_w),
	HOTSPOT(A2600_DPC, 0x1ff8, 0x1ff9, modeF8_switch_r, modeF8_switch_w),
	READ_ONLY(A2600_SS, 0x1000, 0x1fff, modeSS_r),
};

#undef HOTSPOT
#undef READ_ONLY
#undef WRITE_ONLY

} // namespace

uint8_t a2600_banking_mode() { return cart.banking_mode; }
uint32_t a2600_cart_size() { return cart.cart_size; }
const char *a2600_scheme_name(uint8_t scheme)
{
	return scheme < sizeof(scheme_names) / sizeof(scheme_names[0]) ? scheme_names[scheme] : "";
}
a2600_dpc_state *a2600_dpc() { return &dpc; }
uint8_t a2600_ss_byte() { return cart.ss_byte; }
uint8_t *a2600_ss_ram(running_machine *machine) { return memory_region_base(machine, "user2"); }

void modeDPC_timer_tick()
{
	// Only the three music fetchers can run from the oscillator; those that do are stepped here
	// and not by modeDPC_r.
	for (int n = 5; n < 8; n++)
		if (dpc.fetcher[n].osc_clk)
			dpc_step(n);
}

uint8_t modeDPC_r(address_space *space, offs_t offset)
{
	static const uint8_t amplitude[8] = { 0, 4, 5, 9, 6, 10, 11, 15 };
	if (log_once_first(cart.said, LOG_DPC_READ))
		logerror("%04X: Read from DPC offset $%02X\n", unsigned(cpu_pc(space)), unsigned(offset));
	offset &= 0x3f;
	if (offset < 0x04)
		return dpc.shift_reg;
	if (offset < 0x08)
	{
		// Offsets 4 and 5 take the last sum as the new base, 6 and 7 repeat the addition on the
		// old base.
		if (offset < 0x06)
			dpc.sum_latch = dpc.sum;
		// The carry out of eight bits gates the high nibble: a latch of 0xf0 plus top 0x20 makes
		// 0x110, so sum becomes 0x10 and the nibble joins the result.
		const unsigned total = unsigned(dpc.sum_latch) + dpc.fetcher[4].top;
		dpc.sum = uint8_t(total);
		int index = 0;
		for (int n = 5; n < 8; n++)
			if (dpc.fetcher[n].music_mode && dpc.fetcher[n].flag)
				index |= 1 << (n - 5);
		// Each music fetcher adds its own weight, 4, 5 or 6: with 5 and 7 on, the index is 5 and
		// the amplitude 10.
		uint8_t result = amplitude[index];
		if (total > 0xff)
			result |= dpc.high_nibble & 0xf0;
		return result;
	}
	const int n = offset & 7;
	a2600_dpc_fetcher &f = dpc.fetcher[n];
	// Graphics follow the 8K of program, and the address is the complement of the counter: counter
	// 0 reads 0x27ff, counter 1 reads 0x27fe.
	const uint8_t g = cart.image[0x2000 + ((~((f.high << 8) | f.low)) & 0x7ff)];
	uint8_t result = 0;
	// All views but the first return 0 while flag is clear, that is, outside the stretch between
	// top and bottom.
	switch (offset & 0x38)
	{
		case 0x08: result = g; break;
		case 0x10: result = f.flag ? g : 0; break;
		case 0x18: result = f.flag ? uint8_t((g << 4) | (g >> 4)) : 0; break;
		case 0x20:
			if (f.flag)
				for (int i = 0; i < 8; i++)
					result |= ((g >> i) & 1) << (7 - i);
			break;
		case 0x28: result = f.flag ? uint8_t(g >> 1) : 0; break;
		case 0x30: result = f.flag ? uint8_t(g << 1) : 0; break;
		case 0x38: result = f.flag ? 0xff : 0; break;
	}
	if (!(n >= 5 && f.osc_clk))
		dpc_step(n);
	return result;
}

void modeDPC_w(address_space *space, offs_t offset, uint8_t data)
{
	offset &= 0x3f;
	const int n = offset & 7;
	a2600_dpc_fetcher &f = dpc.fetcher[n];
	switch (offset & 0x38)
	{
		case 0x00:
			f.top = data;
			f.flag = 0;
			dpc_flag_rule(f);
			break;
		case 0x08:
			f.bottom = data;
			dpc_flag_rule(f);
			break;
		case 0x10:
			f.low = data;
			if (n == 4)
				dpc.sum = data;
			else if (n >= 5 && f.music_mode)
				f.low = f.top;
			dpc_flag_rule(f);
			break;
		case 0x18:
			f.high = data;
			f.music_mode = data & 0x10;
			f.osc_clk = data & 0x20;
			// Entering music mode at 0xff loads top at once, as the wrap in dpc_step would have;
			// an equal bottom still wins the flag.
			if (n >= 5 && f.music_mode && f.low == 0xff)
			{
				f.low = f.top;
				f.flag = 1;
				if (f.top == f.bottom)
					f.flag = 0;
			}
			break;
		case 0x20: dpc.high_nibble = data; break;
		case 0x30: dpc.shift_reg = 0; break;
		default:
			logerror_once(cart.said, LOG_DPC_UNUSED_WRITE, "%04X: Write to unused DPC register $%02X, data $%02X\n",
			              unsigned(cpu_pc(space)), unsigned(offset), unsigned(data));
			break;
	}
}

// Has to run before a2600_cart_load, or it would wipe the scheme that the load takes from the
// extra info.
void a2600_cart_start(running_device *) { cart.banking_mode = A2600_UNKNOWN; }

void a2600_cart_machine_start(running_machine *machine)
{
	// The size covers the furthest 3E view: page 0x3f starts at 0x7e00 and shows through a 2K
	// window that ends at 0x8600.
	cart.extra_ram = memory_region_alloc(machine, "user2", 0x8600, 0) != nullptr
	                     ? memory_region_base(machine, "user2")
	                     : nullptr;
	if (cart.extra_ram != nullptr)
		std::memset(cart.extra_ram, 0, 0x8600);
	cart.image = memory_region_base(machine, "user1");
	cart.dpc_timer = timer_alloc(machine, modeDPC_timer_callback, nullptr, __FILE__, __LINE__,
	                             "modeDPC_timer_callback");
	dpc = a2600_dpc_state();
	cart.said = {};
}

// Returns 1 with an image error set if the length is not in the table or the read comes up short,
// and 0 otherwise. On failure cart_size and banking_mode keep their former values.
int a2600_cart_load(running_device *image)
{
	static const uint32_t sizes[] = { 2048, 4096, 8192, 10495, 10496, 12288, 16384, 32768, 65536, 524288 };
	const uint64_t length = image_file_length(image);
	bool known = false;
	for (uint32_t size : sizes)
		known = known || length == size;
	if (!known)
	{
		image_set_error(image, IMAGE_ERROR_UNSUPPORTED, "Invalid rom file size");
		return 1;
	}
	cart.image = memory_region_base(image->machine, "user1");
	cart.current_bank = 0;
	cart.modeFV_triggered = false;   // a new cartridge
	image_file_seek(image, 0, SEEK_SET);
	if (image_file_read(image, cart.image, uint32_t(length)) != length)
	{
		image_set_error(image, IMAGE_ERROR_UNSUPPORTED, "Invalid rom file size");
		return 1;
	}
	cart.cart_size = uint32_t(length);
	static const signature f6 = { 3, { 0x8d, 0xf6, 0xff } };
	// A 16K image that holds a store to 0xfff6 is taken as an F6 cartridge even when its halves
	// match, so it keeps its size.
	const bool keep = size_is(16384) && count_signature(f6, 0, 1) != 0;
	// Folds repeated contents: 8192 bytes made of four equal 2K blocks shrink to 4096 and then
	// 2048, where the loop stops.
	while (!keep && cart.cart_size > 2048 &&
	       std::memcmp(cart.image, cart.image + cart.cart_size / 2, cart.cart_size / 2) == 0)
		cart.cart_size /= 2;
	const char *extrainfo = image_extrainfo(image);
	if (extrainfo != nullptr && extrainfo[0] != 0)
		for (uint8_t i = A2600_F8; i <= A2600_JVP; i++)
			if (strcasecmp(extrainfo, scheme_names[i]) == 0)
				cart.banking_mode = i;
	return 0;
}

void a2600_machine_reset(running_machine *machine)
{
	address_space *space = program(machine);
	// Each reset moves to the next game. The count starts at 0xff, so the first reset makes 0x100,
	// which the masks below reduce to game 0.
	a2600_multicart_game++;
	if (cart.banking_mode == A2600_UNKNOWN)
		detect_scheme();
	const bool chip = has_super_chip();

	switch (cart.banking_mode)
	{
		case A2600_2K:
		case A2600_CV:
		case A2600_SS: a2600_install_banks(machine, 2, 0); break;
		case A2600_F8:
		{
			// Compared with the last four bytes of the second 4K: a match starts the cartridge in
			// bank 0, anything else in bank 1.
			static const uint8_t bank0[4] = { 0x10, 0xd0, 0xff, 0xff };
			a2600_install_banks(machine, 1, std::memcmp(cart.image + 0x1ffc, bank0, 4) == 0 ? 0 : 0x1000);
			break;
		}
		case A2600_UA: a2600_install_banks(machine, 1, 0x1000); break;
		case A2600_FA: a2600_install_banks(machine, 1, 0x2000); break;
		case A2600_F4: a2600_install_banks(machine, 1, 0x7000); break;
		case A2600_E0: a2600_install_banks(machine, 4, 0x1c00); break;
		case A2600_3F:
			// Both windows start on the last 2K; the switch moves only the lower one, so the
			// vectors stay in view.
			a2600_install_banks(machine, 2, cart.cart_size - 0x800);
			cart.number_banks = int32_t(cart.cart_size / 2048);
			break;
		case A2600_3E:
			a2600_install_banks(machine, 2, cart.cart_size - 0x800);
			cart.mode3E_ram_enabled = false;
			cart.number_banks = int32_t(cart.cart_size / 2048);
			break;
		case A2600_E7: a2600_install_banks(machine, 2, 0x3800); break;
		case A2600_DC: a2600_install_banks(machine, 1, uint32_t(cart.current_bank) * 0x1000); break;
		case A2600_FV:
			a2600_install_banks(machine, 1, 0);
			cart.current_bank = 0;
			break;
		case A2600_32IN1:
			a2600_install_banks(machine, 2, 0);
			a2600_multicart_game &= 0x1f;
			set_bank(machine, 1, cart.image + a2600_multicart_game * 0x800);
			set_bank(machine, 2, cart.image + a2600_multicart_game * 0x800);
			break;
		case A2600_JVP:
			a2600_multicart_game &= 1;
			if (size_is(8192))
			{
				a2600_multicart_game = 0;
				cart.current_bank = 0;
				a2600_install_banks(machine, 1, 0);
			}
			else
			{
				// Two 8K games share the 16K: game 1 starts in 4K bank 2, at 0x2000.
				cart.current_bank = int32_t(a2600_multicart_game * 2);
				a2600_install_banks(machine, 1, a2600_multicart_game * 0x2000);
			}
			break;
		default: a2600_install_banks(machine, 1, 0); break;   // 4K, F6, FE, DPC, unknown
	}

	// Goes on after the banks, which would otherwise cover the hotspots.
	for (const hotspot &h : hotspots)
		if (h.scheme == cart.banking_mode)
			memory_install_handler8(space, h.start, h.end, 0, 0, h.read, h.rname, h.write, h.wname, 0);
	switch (cart.banking_mode)
	{
		// The bank set-up has just covered the RAM window with ROM, so the next select must
		// install it again.
		case A2600_E7: cart.modeE7_ram_mapped = false; break;
		case A2600_F6: memory_set_direct_update_handler(space, modeF6_direct_update); break;
		case A2600_DPC:
			for (a2600_dpc_fetcher &f : dpc.fetcher)
				f.flag = f.music_mode = f.osc_clk = 0;
			memory_set_direct_update_handler(space, modeDPC_direct_update);
			{
				// The period is about 23.8 microseconds, so the oscillator runs at about 42 kHz.
				const attotime period = attotime_make(0, 23809523809523LL);
				timer_arm(cart.dpc_timer, period, 0, period);
			}
			break;
		case A2600_SS:
			// Starts with RAM page 3 below, ROM above and writes off, until modeSS_bank_config
			// applies a byte.
			set_bank(machine, 1, ss_page(3));
			set_bank(machine, 2, cart.image);
			cart.ss_write_enabled = 0;
			cart.ss_byte_started = 0;
			memory_set_direct_update_handler(space, modeSS_direct_update);
			if (running_device *cassette = machine_find_device(machine, "cassette"))
				cassette_change_state(cassette, CASSETTE_MOTOR_ENABLED, CASSETTE_MASK_MOTOR);
			break;
		default: break;
	}

	// The RAM ports come last so that they lie over the banks just mapped. A super chip gives 128
	// bytes, FA 256 and CV 1K.
	if (cart.banking_mode == A2600_FA)
		ram_window(machine, 0x1000, 0x10ff, 0x1100, 0x11ff);
	else if (cart.banking_mode == A2600_CV)
		ram_window(machine, 0x1400, 0x17ff, 0x1000, 0x13ff);
	else if (chip)
		ram_window(machine, 0x1000, 0x107f, 0x1080, 0x10ff);

	// Resets the CPU only now, so that it takes its reset vector from the new map.
	device_call_reset(machine->firstcpu);
}
