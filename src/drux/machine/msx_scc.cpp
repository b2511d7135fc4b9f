// msx_scc.cpp - the K051649 register windows of MSX cartridges and the
// sound cartridge: 128 KB of RAM in 8 KB banks with an SCC that switches to
// the enhanced layout at 0xB800.
#include "drux/machine/msx_cartpriv.h"

#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/sound/k051649.h"

#include <cstring>

using namespace msxcart;

namespace msxcart {

namespace {

// r 0x80-0x8F (repeated to 0x9F): periods, volumes, keys.
void control_write(running_device *scc, int r, uint8_t data)
{
	// Using the low four bits alone gives the repeat, and lets sccplus_write pass 0xA0-0xBF
	// unchanged: 0x9C and 0xAC both give 12, the volume of channel 2.
	const int n = r & 0x0F;
	if (n < 10)
		k051649_write_freq(scc, n, data);
	else if (n < 15)
		k051649_write_vol(scc, n - 10, data);
	else
		k051649_write_keys(scc, 0, data);
}

} // anonymous namespace

// Here r is the low byte of the CPU address. Values from 0xA0 up match no branch and are dropped.
void scc_write(running_machine *machine, int r, uint8_t data)
{
	running_device *scc = device(machine, "k051649");
	if (r < 0x80)
		k051649_write_wave(scc, r, data);
	else if (r < 0xA0)
		control_write(scc, r, data);
}

// The wave area is 0x20 bytes longer than in scc_write, room for a fifth 32-byte wave, which moves
// the control registers up to 0xA0.
void sccplus_write(running_machine *machine, int r, uint8_t data)
{
	running_device *scc = device(machine, "k051649");
	if (r < 0xA0)
		k051649_write_wave_plus(scc, r, data);
	else if (r < 0xC0)
		control_write(scc, r, data);
}

} // namespace msxcart

namespace {

enum
{
	// Sixteen banks of 0x2000 bytes, which is why bank numbers are masked with 15.
	RAM_SIZE = 0x20000
};

// A set bit n means writes to 8 KB window n store into RAM instead of reaching the bank and sound
// registers.
bool ram_mode(const slot_state *s, int n) { return (s->u.sound.ram_mode >> n) & 1; }

// Read handlers receive no slot state, so they take it from page 2, the one page for which
// soundcartridge_map installs them.
slot_state *shown_in_page2(running_machine *machine)
{
	(void)machine;
	return msx_get_state()->state[2];
}

uint8_t soundcartridge_scc(address_space *space, offs_t offset)
{
	offset &= 0x7FF;
	slot_state *s = shown_in_page2(space->machine);
	// The last 32 bytes of the window still read the RAM bank: offset 0x7E0 becomes 0x1FE0 within
	// it.
	if (offset >= 0x7E0)
		return bank8(s, s->banks[2])[0x1800 + offset];
	const int r = offset & 0xFF;
	running_device *scc = device(space->machine, "k051649");
	if (r < 0x80)
		return k051649_read_wave(scc, r);
	// The fifth channel's wave is read at 0xA0-0xBF in this layout; 0xA5 becomes wave index 0x85.
	if (r >= 0xA0 && r < 0xC0)
		return k051649_read_wave(scc, 0x80 | (r & 0x1F));
	return 0xFF;
}

uint8_t soundcartridge_sccp(address_space *space, offs_t offset)
{
	offset &= 0x7FF;
	slot_state *s = shown_in_page2(space->machine);
	if (offset >= 0x7E0)
		return bank8(s, s->banks[3])[0x1800 + offset];
	const int r = offset & 0xFF;
	// All five waves lie in one run here, so r needs no translation; the control registers above
	// them read as 0xFF.
	if (r < 0xA0)
		return k051649_read_wave(device(space->machine, "k051649"), r);
	return 0xFF;
}

// The memory and size arguments are ignored: the RAM is allocated from the machine's pool and
// starts zeroed.
int soundcartridge_init(running_machine *machine, slot_state *s, int, uint8_t *, int)
{
	s->mem = resource_pool_alloc_array_clear<uint8_t>(machine, RAM_SIZE, __FILE__, __LINE__);
	s->size = RAM_SIZE;
	s->bank_mask = 15;
	s->type = SLOT_SOUNDCARTRIDGE;
	return 0;
}

// RAM contents survive a reset. Nothing is remapped here; msx_slot_reset maps the pages once the
// resets are done.
void soundcartridge_reset(running_machine *, slot_state *s)
{
	for (int i = 0; i < 4; i++)
		s->banks[i] = s->u.sound.banks_saved[i] = i;
	s->u.sound.ram_mode = 0;
	s->u.sound.mode = 0;
	s->u.sound.scc_active = 0;
	s->u.sound.sccp_active = 0;
}

void soundcartridge_map(running_machine *machine, slot_state *s, int page)
{
	// Banks 2 and 3 show in pages 2 and 0, banks 0 and 1 in pages 1 and 3.
	if (page == 0 || page == 2)
		set_page(machine, page, bank8(s, s->banks[2]), bank8(s, s->banks[3]));
	else
		set_page(machine, page, bank8(s, s->banks[0]), bank8(s, s->banks[1]));
	if (page != 2)
		return;
	// These go in after the page is set, because msx_cpu_setbank installs plain banks over the
	// same two ranges for windows 5 and 6.
	if (s->u.sound.scc_active)
		install_read(machine, 0x9800, 0x9FFF, soundcartridge_scc, "soundcartridge_scc");
	if (s->u.sound.sccp_active)
		install_read(machine, 0xB800, 0xBFFF, soundcartridge_sccp, "soundcartridge_sccp");
}

void ram_write(slot_state *s, int n, uint16_t addr, uint8_t data) { bank8(s, s->banks[n])[addr & 0x1FFF] = data; }

void set_bank(running_machine *machine, slot_state *s, int n, uint8_t data)
{
	// The whole byte is kept beside the masked bank number, since mode_write tests its upper bits
	// later. Writing 0x3F to window 2 selects bank 15 and, outside scc+ mode, also turns on the
	// SCC registers.
	s->u.sound.banks_saved[n] = data;
	s->banks[n] = data & 15;
	if (n == 2)
		s->u.sound.scc_active = (data & 0x3F) == 0x3F && !(s->u.sound.mode & 0x20);
	if (n == 3)
		s->u.sound.sccp_active = (data & 0x80) && (s->u.sound.mode & 0x20);
	// Refreshes both pages that soundcartridge_map fills from the changed bank.
	if (n < 2)
	{
		remap(machine, s, 1);
		remap(machine, s, 3);
	}
	else
	{
		remap(machine, s, 2);
		remap(machine, s, 0);
	}
}

void mode_write(running_machine *machine, slot_state *s, uint8_t data)
{
	auto &snd = s->u.sound;
	if ((data ^ snd.mode) & 0x20)
		logerror("soundcartrige: changed to %s mode\n", (data & 0x20) ? "scc+" : "scc");
	snd.mode = data;
	if (data & 0x10)
		snd.ram_mode = 15;
	else
		snd.ram_mode = (data & 3) | ((data & 0x24) == 0x24 ? 4 : 0);
	// Recomputed from the saved bank bytes, so a bank chosen before the mode change takes effect
	// now. Bit 5 keeps the two flags from being set together.
	snd.scc_active = (snd.banks_saved[2] & 0x3F) == 0x3F && !(data & 0x20);
	snd.sccp_active = (snd.banks_saved[3] & 0x80) && (data & 0x20);
	remap(machine, s, 2);
}

void soundcartridge_write(running_machine *machine, slot_state *s, uint16_t addr, uint8_t data)
{
	if (addr < 0x4000 || addr >= 0xC000)
		return;
	// Tested before RAM mode, so the mode register stays reachable when all windows are RAM.
	if (addr >= 0xBFFE)
	{
		mode_write(machine, s, data);
		return;
	}
	// 0x9000 gives window 2; its offset 0x1000 then selects the bank register.
	const int n = (addr - 0x4000) >> 13;
	if (ram_mode(s, n))
	{
		ram_write(s, n, addr, data);
		return;
	}
	const int within = addr & 0x1FFF;
	if (within >= 0x1000 && within < 0x1800)
		set_bank(machine, s, n, data);
	else if (n == 2 && within >= 0x1800 && s->u.sound.scc_active)
		scc_write(machine, addr & 0xFF, data);
	else if (n == 3 && within >= 0x1800 && s->u.sound.sccp_active)
		sccplus_write(machine, addr & 0xFF, data);
}

} // anonymous namespace

const msx_slot_type_info msx_slot_soundcartridge_type = { SLOT_SOUNDCARTRIDGE, MEMKIND_HANDLER,
	                                                      "SLOT_SOUNDCARTRIDGE", soundcartridge_init,
	                                                      soundcartridge_reset, soundcartridge_map,
	                                                      soundcartridge_write, nullptr, nullptr };
