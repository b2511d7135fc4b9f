// bbc.cpp - the BBC Micro's glue: memory paging and shadow RAM, the system
// and user VIAs with the keyboard, sound bus and addressable latch, the
// Master's I/O page and clock, the serial ULA's tape timer, the disc
// interfaces' decoding and NMI wiring, and the sideways ROM loader.
#include "drux/drivers/bbc.h"

#include "drux/devices/cassette.h"
#include "drux/image.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/i8271.h"
#include "drux/machine/upd7002.h"
#include "drux/machine/wd17xx.h"
#include "drux/video/crtc6845g.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/machine/acia6850.h"
#include "emu/machine/mc146818.h"
#include "emu/machine/via6522.h"
#include "emu/romload.h"
#include "emu/sound/sn76496.h"

#include <cstdio>
#include <cstring>

namespace {

// Sideways slots that hold RAM.
const bool master_ram_slots[16] = { 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0 };
// Slots 0, 1, 12 and 13, tested by both 128K B+ write handlers.
const bool bp128_ram_slots[16] = { 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0 };
// Indexed by the value on the user port, unlike the other tables, which are indexed by the
// selected ROM slot.
const bool solidisk_ram_slots[16] = { 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1 };
const bool acorn64_ram_slots[16] = { 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0 };
const bool acorn128_ram_slots[16] = { 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1 };

bbc_state *state_of(address_space *space) { return bbc_get_state(space->machine); }

// The paging write handlers need the address of the running code, since the same store goes to
// main or shadow RAM depending on where it is executed.
int program_counter(bbc_state *s)
{
	return int(device_get_info_int(s->maincpu, CPUINFO_REGISTER + REG_GENPC));
}

// Slots are 16K apart and the number wraps at 16: slot 13 starts at 0x34000.
uint8_t *slot_base(bbc_state *s, int slot) { return s->user1 + 0x4000 * (slot & 15); }

void set_bank(running_machine *machine, const char *tag, uint8_t *base) { memory_set_bankptr(machine, tag, base); }

// Caches the devices, regions and ports that the handlers below use. It must run before the bank
// setup, which takes its base pointers from here. Where a device may be absent, its users test the
// pointer for null.
void find_devices(running_machine *machine)
{
	bbc_state *s = bbc_get_state(machine);
	s->maincpu = machine_find_device(machine, "maincpu");
	s->via0 = machine_find_device(machine, "via6522_0");
	s->via1 = machine_find_device(machine, "via6522_1");
	s->sn = machine_find_device(machine, "sn76489");
	s->acia = machine_find_device(machine, "acia6850");
	s->upd7002 = machine_find_device(machine, "upd7002");
	s->i8271 = machine_find_device(machine, "i8271");
	s->wd177x = machine_find_device(machine, "wd177x");
	s->cassette = machine_find_device(machine, "cassette");
	s->centronics = machine_find_device(machine, "centronics");
	s->screen = machine_find_device(machine, "screen");
	s->ram = memory_region_base(machine, "maincpu");
	s->ram_size = memory_region_size(machine, "maincpu");
	s->user1 = memory_region_base(machine, "user1");
	s->user1_size = memory_region_size(machine, "user1");
	s->user2 = memory_region_base(machine, "user2");
	s->user2_size = memory_region_size(machine, "user2");
	s->disks = memory_region_base(machine, "disks");
	s->disks_size = memory_region_size(machine, "disks");
	static const char *const cols[16] = { "COL0", "COL1", "COL2",  "COL3",  "COL4",  "COL5",  "COL6",  "COL7",
		                                  "COL8", "COL9", "COL10", "COL11", "COL12", "COL13", "COL14", "COL15" };
	for (int i = 0; i < 16; i++)
		s->cols[i] = input_port_by_tag(machine, cols[i]);
	s->in0 = input_port_by_tag(machine, "IN0");
	static const char *const joys[4] = { "JOY0", "JOY1", "JOY2", "JOY3" };
	for (int i = 0; i < 4; i++)
		s->joy[i] = input_port_by_tag(machine, joys[i]);
}

// The fallback stands in for a port the machine lacks; for key columns 0xff means that no key is
// down.
int read_port(const input_port_config *port, int fallback)
{
	return port != nullptr ? int(input_port_read_direct(port)) : fallback;
}

/* ----- tape ----- */

// One 1/1200 s cell of the tape signal, heard as a 0 (a cycle of 1200 Hz)
// or a 1 (two cycles of 2400 Hz). In cassette mode the serial ULA puts the
// bit on the ACIA's receive input and clocks it in: at the ACIA's divide
// by 64 (300 baud) a bit lasts four cells, otherwise (1200 baud) one.
void tape_cell(bbc_state *s, int bit)
{
	// Bit 6 of the serial ULA selects RS423, in which case the tape must not feed the ACIA.
	if ((s->serial_ula & 0x40) || s->acia == nullptr)
		return;
	// Set before the ACIA is clocked, because acia_rx hands it this value.
	s->tape_bit = bit;
	const int cells = acia6850_receive_divide(s->acia) == 64 ? 4 : 1;
	// At divide by 64 the bit is clocked in on the fourth cell. The value used is that of the
	// latest cell.
	if (++s->tape_cells >= cells)
	{
		s->tape_cells = 0;
		acia6850_receive_bit(s->acia);
	}
}

// Called at 44100 Hz while the motor is on. It measures the samples between zero crossings: half a
// cycle of 1200 Hz is about 18 samples and half a cycle of 2400 Hz about 9. The last four lengths
// decide whether a 0 or a 1 was heard.
TIMER_CALLBACK(bbc_tape_timer_cb)
{
	bbc_state *s = bbc_get_state(machine);
	const double x = s->cassette != nullptr ? cassette_input(s->cassette) : 0.0;
	if ((x >= 0 && s->last_level < 0) || (x < 0 && s->last_level >= 0))
	{
		// Too long for half a cycle of either tone, so this is a gap or noise and the history
		// starts afresh.
		if (s->tick > 27)
		{
			logerror("Cassette length %d\n", s->tick);
			s->len[0] = s->len[1] = s->len[2] = s->len[3] = 0;
		}
		else
		{
			// The newest length is in len[0] and the oldest in len[3].
			s->len[3] = s->len[2];
			s->len[2] = s->len[1];
			s->len[1] = s->len[0];
			s->len[0] = s->tick;
		}
		s->tick = 0;
		logerror("cassette  %d  %d  %d  %d\n", s->len[3], s->len[2], s->len[1], s->len[0]);
		// Two long halves make a 0: 18 + 18 = 36 passes the limit, while two short ones give 18
		// and a short with a long about 27.
		if (s->len[0] + s->len[1] > 30)
		{
			logerror("Serial value 0\n");
			s->tone = 0;
			// The lengths are used up with the bit, so that no half cycle counts towards two bits.
			s->len[0] = s->len[1] = s->len[2] = s->len[3] = 0;
			tape_cell(s, 0);
		}
		else if (s->len[3] != 0 && s->len[0] + s->len[1] + s->len[2] + s->len[3] <= 41)
		{
			// A nonzero len[3] shows that four halves have come since the last bit. Four short
			// ones give about 37, within the limit of 41.
			logerror("Serial value 1\n");
			// Only the first 1 after a 0 gets here with tone clear; the 1s that follow skip the
			// call.
			if (!s->tone && s->acia != nullptr)
				acia6850_receive_clock(s->acia);
			s->tone = 1;
			s->len[0] = s->len[1] = s->len[2] = s->len[3] = 0;
			tape_cell(s, 1);
		}
	}
	// Counting after the test makes the sample at the crossing the first one of the new half
	// cycle.
	s->tick++;
	s->last_level = x;
}

void driver_init_common(running_machine *machine, bool master)
{
	bbc_state *s = bbc_get_state(machine);
	s->master = master;
	// The timer is only created here. bbc_SerialULA_w starts and stops it with the cassette motor.
	s->tape_timer = timer_alloc(machine, bbc_tape_timer_cb, nullptr, __FILE__, __LINE__, "bbc_tape_timer_cb");
}

/* ----- the system VIA ----- */

void sense_key(bbc_state *s)
{
	// The bus carries the key number, with the column in bits 0 to 3 and the row in bits 4 to 6:
	// 0x23 asks for column 3, row 2.
	const int column = s->bus & 15, row = (s->bus >> 4) & 7;
	int down = 0, ca2 = 0;
	if (column < 10)
	{
		const int port = read_port(s->cols[column], 0xff);
		// The key ports are active low, so a 0 bit means the key is down.
		down = !((port >> row) & 1);
		// CA2 reports a key in the column, but row 0 alone does not count: 0xfe is only row 0 down
		// and 0xff is nothing down.
		ca2 = (port & 0xff) != 0xfe && (port & 0xff) != 0xff;
	}
	// The answer replaces bit 7 of the bus, where system_via_in_a then reads it; the key number
	// stays in the low bits.
	s->bus = uint8_t((s->bus & 0x7f) | (down ? 0x80 : 0));
	via_ca2_w(s->via0, ca2);
}

void service_clock(bbc_state *s)
{
	// WR and DS are bits 1 and 2 of the addressable latch, while AS and CE come straight from port
	// B of the VIA.
	const int wr = (s->latch >> 1) & 1, ds = (s->latch >> 2) & 1;
	logerror("146181 WR=%d DS=%d AS=%d CE=%d \n", wr, ds, s->rtc_as, s->rtc_ce);
	if (!s->rtc_ce)
		return;
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	// With DS high a data byte moves: WR high reads the clock onto the bus, WR low writes the bus
	// to the clock.
	if (ds)
	{
		if (wr)
			s->bus = mc146818_port_r(space, 1);
		else
			mc146818_port_w(space, 1, s->bus);
	}
	// AS high passes the bus to the clock's address port.
	if (s->rtc_as)
		mc146818_port_w(space, 0, s->bus);
}

uint8_t system_via_in_a(running_device *device, offs_t)
{
	// This is not always the last byte written: a key sense or a clock read may have changed the
	// bus since.
	return bbc_get_state(device->machine)->bus;
}

uint8_t system_via_in_b(running_device *device, offs_t)
{
	const bbc_state *s = bbc_get_state(device->machine);
	// Bits 4 and 5 come from "IN0"; the mask 0xcf holds the other six at 1.
	return uint8_t(0xcf | (read_port(s->in0, 0xff) & 0x30));
}

int system_via_in_cb2(running_device *) { return 1; }

void system_via_out_a(running_device *device, offs_t, uint8_t data)
{
	bbc_state *s = bbc_get_state(device->machine);
	// The bus must be updated first, since the key sense and the clock service below work from it.
	s->bus = data;
	// Latch bit 0 is the sound chip's write enable, active low. While it is low, each port A write
	// goes to the chip.
	if (!(s->latch & 0x01) && s->sn != nullptr)
		sn76496_w(s->sn, 0, data);
	// With latch bit 3 low the program picks the key itself; with it high, bbc_keyscan steps
	// through the columns.
	if (!(s->latch & 0x08))
		sense_key(s);
	if (s->master)
		service_clock(s);
}

void system_via_out_b(running_device *device, offs_t, uint8_t data)
{
	bbc_state *s = bbc_get_state(device->machine);
	// Bits 0 to 2 name a latch bit and bit 3 is its new value: 0x0b sets latch bit 3 and 0x03
	// clears it.
	const int bit = data & 7, level = (data >> 3) & 1;
	const int old = (s->latch >> bit) & 1;
	// Actions follow changes only, so writing the same value twice does not send the sound byte
	// twice.
	if (old != level)
	{
		s->latch = uint8_t((s->latch & ~(1 << bit)) | (level << bit));
		switch (bit)
		{
			case 0:
				// Lowering the write enable sends the byte that is already on the bus.
				if (!level && s->sn != nullptr)
					sn76496_w(s->sn, 0, s->bus);
				break;
			case 1: case 2:
				if (s->master)
					service_clock(s);
				break;
			case 3:
				if (!level)
					sense_key(s);
				break;
			case 4: case 5:
				// The two bits are passed on from the updated latch, so the latch has to be
				// written before the switch.
				bbc_select_screen_table(s, (s->latch >> 4) & 1, (s->latch >> 5) & 1);
				break;
			default: break;
		}
	}
	// CE and AS are not part of the latch, so they are compared even when the latch bit did not
	// change.
	if (s->master)
	{
		const int as = (data >> 7) & 1, ce = (data >> 6) & 1;
		if (as != s->rtc_as || ce != s->rtc_ce)
		{
			// Both lines are stored before the single service call, so the clock does not see a
			// half-changed pair.
			s->rtc_as = as;
			s->rtc_ce = ce;
			service_clock(s);
		}
	}
}

void system_via_irq(running_device *device, int state) { bbc_set_irq(device->machine, BBC_IRQ_VIA0, state); }

/* ----- the user VIA and the printer ----- */

uint8_t user_via_in_b(running_device *, offs_t) { return 0xff; }

void user_via_out_a(running_device *device, offs_t, uint8_t data)
{
	bbc_state *s = bbc_get_state(device->machine);
	if (s->centronics != nullptr)
		centronics_data_w(s->centronics, 0, data);
}

// The value kept here also selects the RAM bank for type 1 sideways RAM in bbc_memoryb4_w.
void user_via_out_b(running_device *device, offs_t, uint8_t data) { bbc_get_state(device->machine)->userport_b = data; }

void user_via_out_ca2(running_device *device, int state)
{
	bbc_state *s = bbc_get_state(device->machine);
	if (s->centronics != nullptr)
		centronics_strobe_w(s->centronics, state);
}

void user_via_irq(running_device *device, int state) { bbc_set_irq(device->machine, BBC_IRQ_VIA1, state); }

void printer_ack(running_device *device, int state)
{
	bbc_state *s = bbc_get_state(device->machine);
	// The acknowledge reaches CA1 inverted.
	if (s->via1 != nullptr)
		via_ca1_w(s->via1, !state);
}

/* ----- A/D converter and ACIA ----- */

int upd7002_analogue(running_device *device, int channel)
{
	const bbc_state *s = bbc_get_state(device->machine);
	if (channel < 0 || channel > 3)
		return 0;
	// The 8-bit position is inverted and moved to the high byte: 0 gives 65280, 255 gives 0, and a
	// missing port (0x80) gives 127 x 256 = 32512.
	return (255 - read_port(s->joy[channel], 0x80)) * 256;
}

void upd7002_eoc(running_device *device, int level)
{
	bbc_state *s = bbc_get_state(device->machine);
	if (s->via0 != nullptr)
		via_cb1_w(s->via0, level);
}

void acia_irq(running_device *device, int state) { bbc_set_irq(device->machine, BBC_IRQ_ACIA, state); }

// The ACIA's receive input: the tape in cassette mode, an idle line in
// RS423 mode (nothing is connected there).
int acia_rx(running_device *device)
{
	const bbc_state *s = bbc_get_state(device->machine);
	return (s->serial_ula & 0x40) ? 1 : s->tape_bit;
}

/* ----- discs ----- */

void pulse_nmi(bbc_state *s) { cpu_queue_input_line(s->maincpu, NMI_LINE, PULSE_LINE); }

void i8271_interrupt(running_device *device, int state)
{
	bbc_state *s = bbc_get_state(device->machine);
	// Only a rise from 0 pulses the NMI. The level is stored afterwards, so a line that stays high
	// does not interrupt again.
	if (state != s->i8271_level && state)
		pulse_nmi(s);
	s->i8271_level = state;
}

void wd177x_update_nmi(bbc_state *s)
{
	// The two request lines share one level, so a second request while the first is still active
	// gives no new pulse. A change of wd_nmi_enable takes effect at the next call from either
	// line.
	const int level = (s->wd_intrq || s->wd_drq) && s->wd_nmi_enable;
	if (level && !s->wd_level)
		pulse_nmi(s);
	s->wd_level = level;
}

void wd177x_intrq(running_device *device, int state)
{
	bbc_state *s = bbc_get_state(device->machine);
	s->wd_intrq = state;
	wd177x_update_nmi(s);
}

void wd177x_drq(running_device *device, int state)
{
	bbc_state *s = bbc_get_state(device->machine);
	s->wd_drq = state;
	wd177x_update_nmi(s);
}

uint8_t wd177x_register_r(bbc_state *s, int reg)
{
	// The four registers follow in the order status, track, sector, data; writes use the same
	// order with command in place of status.
	switch (reg & 3)
	{
		case 0: return wd17xx_status_r(s->wd177x, 0);
		case 1: return wd17xx_track_r(s->wd177x, 0);
		case 2: return wd17xx_sector_r(s->wd177x, 0);
		default: return wd17xx_data_r(s->wd177x, 0);
	}
}

void wd177x_register_w(bbc_state *s, int reg, uint8_t data)
{
	switch (reg & 3)
	{
		case 0: wd17xx_command_w(s->wd177x, 0, data); break;
		case 1: wd17xx_track_w(s->wd177x, 0, data); break;
		case 2: wd17xx_sector_w(s->wd177x, 0, data); break;
		default: wd17xx_data_w(s->wd177x, 0, data); break;
	}
}

/* ----- paging ----- */

offs_t bbcbp_direct_update(address_space *space, offs_t address, direct_access_data *)
{
	bbc_state *s = state_of(space);
	// What counts is the address the code runs from, not the one it accesses. Code at C000-DFFF
	// with vdusel set, or at A000-AFFF with the paged RAM in, sees the shadow RAM through bank2.
	// bbc_memorybp2_w repeats this test for writes, and the two must agree.
	const bool shadow = (s->vdusel && address >= 0xc000 && address <= 0xdfff) ||
	                    (s->paged_ram && address >= 0xa000 && address <= 0xafff);
	set_bank(space->machine, "bank2", s->ram + (shadow ? 0xb000 : 0x3000));
	return address;
}

offs_t bbcm_direct_update(address_space *space, offs_t address, direct_access_data *)
{
	bbc_state *s = state_of(space);
	// The X bit shows shadow RAM to all code, the E bit only to code running at C000-DFFF.
	// bbc_memorybm2_w holds the matching rule for writes.
	const bool shadow = s->acccon_x || (s->acccon_e && address >= 0xc000 && address <= 0xdfff);
	set_bank(space->machine, "bank2", s->ram + (shadow ? 0xb000 : 0x3000));
	return address;
}

void bbcm_rom_select(bbc_state *s, running_machine *machine, uint8_t data)
{
	s->paged_ram = (data >> 7) & 1;
	s->rom_select = data & 15;
	// The paged RAM covers only bank4. bank5, the rest of the slot, follows the selected slot in
	// both cases.
	set_bank(machine, "bank4", s->paged_ram ? s->ram + 0x8000 : slot_base(s, s->rom_select));
	memory_set_bank(machine, "bank5", s->rom_select);
}

void bbcm_acccon_w(bbc_state *s, running_machine *machine, offs_t offset, uint8_t data)
{
	logerror("ACCCON write  %d %d \n", int(offset), data);
	// Kept from before the update, so that the interrupt source is touched only when the bit
	// changes.
	const int old_irr = s->acccon_irr;
	s->acccon = data;
	s->acccon_irr = (data >> 7) & 1;
	s->acccon_tst = (data >> 6) & 1;
	s->acccon_ifj = (data >> 5) & 1;
	s->acccon_itu = (data >> 4) & 1;
	s->acccon_y = (data >> 3) & 1;
	s->acccon_x = (data >> 2) & 1;
	s->acccon_e = (data >> 1) & 1;
	s->acccon_d = data & 1;
	if (s->acccon_irr != old_irr)
		bbc_set_irq(machine, BBC_IRQ_ACCCON, s->acccon_irr);
	// The Y bit puts RAM in place of the ROM that lies behind the sixteen slots in the region (16
	// x 0x4000 = 0x40000).
	set_bank(machine, "bank7", s->acccon_y ? s->ram + 0x9000 : s->user1 + 0x40000);
	bbc_set_shadow_display(s, s->acccon_d);
	// Applies X at once; the direct update handler sets the bank again, taking E into account.
	set_bank(machine, "bank2", s->ram + (s->acccon_x ? 0xb000 : 0x3000));
}

void set_latch_all_ones(bbc_state *s)
{
	// Latch bits 4 and 5 also select the screen table, and the port B handler passes them on only
	// when they change. The table therefore has to be set together with the latch.
	s->latch = 0xff;
	bbc_select_screen_table(s, 1, 1);
}

} // anonymous namespace

/* ----- the IRQ line ----- */

void bbc_set_irq(running_machine *machine, int source, int state)
{
	// The sources are bits of one mask that share the CPU's line. The line moves only when the
	// first source comes up or the last one goes away, so clearing one source leaves the line
	// asserted while another is active.
	bbc_state *s = bbc_get_state(machine);
	const int before = s->irq_sources;
	s->irq_sources = state ? (before | source) : (before & ~source);
	if ((before != 0) != (s->irq_sources != 0) && s->maincpu != nullptr)
		cpu_queue_input_line(s->maincpu, M6502_IRQ_LINE, s->irq_sources ? ASSERT_LINE : CLEAR_LINE);
}

/* ----- interface records ----- */

const via6522_interface bbc_system_via =
{
	DEVCB_HANDLER(system_via_in_a), DEVCB_HANDLER(system_via_in_b),
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(system_via_in_cb2),
	DEVCB_HANDLER(system_via_out_a), DEVCB_HANDLER(system_via_out_b),
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_LINE(system_via_irq)
};

const via6522_interface bbc_user_via =
{
	DEVCB_NULL, DEVCB_HANDLER(user_via_in_b),
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(user_via_out_a), DEVCB_HANDLER(user_via_out_b),
	DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(user_via_out_ca2), DEVCB_NULL,
	DEVCB_LINE(user_via_irq)
};

const uPD7002_interface bbc_uPD7002 = { upd7002_analogue, upd7002_eoc };

// Both clock fields are 0; tape bits are clocked in by tape_cell through acia6850_receive_bit.
const acia6850_interface bbc_acia6850_interface =
{
	0, 0, DEVCB_LINE(acia_rx), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(acia_irq)
};

const i8271_interface bbc_i8271_interface = { DEVCB_LINE(i8271_interrupt), DEVCB_NULL, { "floppy0", "floppy1" } };

const wd17xx_interface bbc_wd17xx_interface =
{
	DEVCB_NULL, DEVCB_LINE(wd177x_intrq), DEVCB_LINE(wd177x_drq), { "floppy0", "floppy1", nullptr, nullptr }
};

const centronics_interface bbc_centronics_config = { 0, DEVCB_LINE(printer_ack), DEVCB_NULL, DEVCB_NULL };

/* ----- driver inits ----- */

void bbc_driver_init(running_machine *machine) { driver_init_common(machine, false); }

void bbcm_driver_init(running_machine *machine)
{
	driver_init_common(machine, true);
	mc146818_init(machine, 0);
}

/* ----- select registers and write handlers ----- */

uint8_t bbc_fe_r(address_space *, offs_t) { return 0xfe; }

void bbc_page_selecta_w(address_space *space, offs_t, uint8_t data)
{
	bbc_state *s = state_of(space);
	// Two bits are kept here, so the number selects one of four slots and higher values wrap.
	s->rom_select = data & 3;
	set_bank(space->machine, "bank4", slot_base(s, s->rom_select));
}

void bbc_page_selectb_w(address_space *space, offs_t, uint8_t data)
{
	bbc_state *s = state_of(space);
	s->rom_select = data & 15;
	// Slot 1 holds the disc ROM, taken from "user2" with one 16K image for each dfs_type: type 3
	// starts at 0xc000.
	if (s->rom_select == 1)
		set_bank(space->machine, "bank4", s->user2 + 0x4000 * (s->dfs_type & 7));
	else
		set_bank(space->machine, "bank4", slot_base(s, s->rom_select));
}

void bbc_page_selectbp_w(address_space *space, offs_t offset, uint8_t data)
{
	bbc_state *s = state_of(space);
	// Address bit 2 separates the two registers: set for the shadow display select, clear for the
	// ROM select.
	if (offset & 4)
	{
		s->vdusel = (data >> 7) & 1;
		bbc_set_shadow_display(s, s->vdusel);
		// Starts from main RAM; the direct update handler brings in the shadow RAM when code runs
		// from one of its ranges.
		set_bank(space->machine, "bank2", s->ram + 0x3000);
		return;
	}
	s->paged_ram = (data >> 7) & 1;
	s->rom_select = data & 15;
	set_bank(space->machine, "bank4", s->paged_ram ? s->ram + 0x8000 : slot_base(s, s->rom_select));
	// The tail of the slot stays on the selected ROM even while the paged RAM covers the part
	// below it.
	memory_set_bank(space->machine, "bank6", s->rom_select);
}

void bbc_memorya1_w(address_space *space, offs_t offset, uint8_t data) { state_of(space)->ram[offset & 0x3fff] = data; }

void bbc_memoryb3_w(address_space *space, offs_t offset, uint8_t data)
{
	bbc_state *s = state_of(space);
	// Without the 32K option this area repeats the first 16K, just as bank3 is set in the reset.
	s->ram[(s->ram32k ? 0x4000 : 0) + (offset & 0x3fff)] = data;
}

void bbc_memoryb4_w(address_space *space, offs_t offset, uint8_t data)
{
	bbc_state *s = state_of(space);
	offset &= 0x3fff;
	// Slot 1 shows the disc ROM, so sideways RAM rules do not apply. Only type 3 accepts writes,
	// at the same place that bbc_page_selectb_w maps for reading.
	if (s->rom_select == 1)
	{
		if (s->dfs_type == 3)
			s->user2[0x4000 * 3 + offset] = data;
		return;
	}
	switch (s->sram_type)
	{
		// The sideways RAM types build on one another. Type 1 writes the bank named by the user
		// port, whatever slot is selected, and then falls into the rules of type 2. Type 2 allows
		// the selected slot if it is 4 to 7 and goes on to type 3, which allows 8 to 15. Type 0
		// has no writable slot.
		case 1:
			// a bank above 15 names no slot: the write goes nowhere
			if (s->userport_b >= 0 && s->userport_b <= 15 && solidisk_ram_slots[s->userport_b])
				slot_base(s, s->userport_b)[offset] = data;
			[[fallthrough]];
		case 2:
			if (acorn64_ram_slots[s->rom_select])
				slot_base(s, s->rom_select)[offset] = data;
			[[fallthrough]];
		case 3:
			if (acorn128_ram_slots[s->rom_select])
				slot_base(s, s->rom_select)[offset] = data;
			break;
		default: break;
	}
}

void bbc_memorybp1_w(address_space *space, offs_t offset, uint8_t data) { state_of(space)->ram[offset] = data; }

void bbc_memorybp2_w(address_space *space, offs_t offset, uint8_t data)
{
	bbc_state *s = state_of(space);
	const int pc = program_counter(s);
	// The same rule as in bbcbp_direct_update, worked out from the program counter at the time of
	// the write. Changing one without the other would send reads and writes to different RAM.
	const bool shadow = (s->vdusel && pc >= 0xc000 && pc <= 0xdfff) || (s->paged_ram && pc >= 0xa000 && pc <= 0xafff);
	s->ram[(shadow ? 0xb000 : 0x3000) + offset] = data;
}

void bbc_memorybp4_w(address_space *space, offs_t offset, uint8_t data)
{
	bbc_state *s = state_of(space);
	// With a ROM selected the write is dropped.
	if (s->paged_ram)
		s->ram[0x8000 + offset] = data;
}

void bbc_memorybp4_128_w(address_space *space, offs_t offset, uint8_t data)
{
	bbc_state *s = state_of(space);
	// The paged RAM has priority; the slot's own RAM is reached only when it is switched out.
	if (s->paged_ram)
		s->ram[0x8000 + offset] = data;
	else if (bp128_ram_slots[s->rom_select])
		slot_base(s, s->rom_select)[offset] = data;
}

void bbc_memorybp6_128_w(address_space *space, offs_t offset, uint8_t data)
{
	bbc_state *s = state_of(space);
	// 0x3000 is the offset at which bbcbp_machine_start places the bank6 entries, so reads and
	// writes meet in the same part of the slot.
	if (bp128_ram_slots[s->rom_select])
		slot_base(s, s->rom_select)[0x3000 + offset] = data;
}

void bbc_memorybm1_w(address_space *space, offs_t offset, uint8_t data) { state_of(space)->ram[offset] = data; }

void bbc_memorybm2_w(address_space *space, offs_t offset, uint8_t data)
{
	bbc_state *s = state_of(space);
	bool shadow = s->acccon_x != 0;
	// The program counter is needed only when X is clear and E is set, so it is fetched only then.
	if (!shadow && s->acccon_e)
	{
		const int pc = program_counter(s);
		shadow = pc >= 0xc000 && pc <= 0xdfff;
	}
	s->ram[(shadow ? 0xb000 : 0x3000) + offset] = data;
}

void bbc_memorybm4_w(address_space *space, offs_t offset, uint8_t data)
{
	bbc_state *s = state_of(space);
	// Same priority as on the B+: paged RAM first, then a slot from 4 to 7, otherwise the write is
	// dropped.
	if (s->paged_ram)
		s->ram[0x8000 + offset] = data;
	else if (master_ram_slots[s->rom_select])
		slot_base(s, s->rom_select)[offset] = data;
}

void bbc_memorybm5_w(address_space *space, offs_t offset, uint8_t data)
{
	bbc_state *s = state_of(space);
	// 0x1000 matches the bank5 entries set up in bbcm_machine_start. The paged RAM plays no part
	// here, as it does not reach this far.
	if (master_ram_slots[s->rom_select])
		slot_base(s, s->rom_select)[0x1000 + offset] = data;
}

void bbc_memorybm7_w(address_space *space, offs_t offset, uint8_t data)
{
	bbc_state *s = state_of(space);
	// With Y clear the area shows ROM, and writes to it are dropped.
	if (s->acccon_y)
		s->ram[0x9000 + offset] = data;
}

/* ----- the Master's I/O page (FC00-FEFF) ----- */

uint8_t bbcm_r(address_space *space, offs_t offset)
{
	bbc_state *s = state_of(space);
	// The TST bit replaces the whole page by the ROM beneath it for reads: 0x43c00 is 0x3c00 into
	// the ROM at 0x40000, which is FC00 when the ROM starts at C000. Writes in bbcm_w still reach
	// the devices.
	if (s->acccon_tst)
		return s->user1[0x43c00 + offset];
	if (offset < 0x200)
		return 0xff;
	// An access to FE34 has offset 0x234, so o is 0x34 and lands in the ACCCON range. The tests
	// below run upwards and rely on the earlier ones having returned.
	const offs_t o = offset - 0x200;   // from FE00
	if (o < 0x08)
		return bbc_6845_r(space, o);
	// Address bit 0 chooses the ACIA register, status at odd and data at even addresses, and the
	// pair repeats through the range.
	if (o < 0x10)
		return (o & 1) ? acia6850_stat_r(s->acia, 0) : acia6850_data_r(s->acia, 0);
	if (o < 0x18)
		return 0xfe;
	if (o < 0x20)
		return uPD7002_r(s->upd7002, o - 0x18);
	if (o < 0x24)
		return 0xfe;
	// Gives back the last byte written to the drive control, not the state of the drives.
	if (o < 0x28)
		return uint8_t(s->drive_control);
	// Only the first four addresses are controller registers; the other four read 0xff.
	if (o < 0x30)
		return (o - 0x28) < 4 ? wd177x_register_r(s, int(o - 0x28)) : 0xff;
	if (o < 0x34)
		return 0xfe;
	if (o < 0x38)
	{
		logerror("ACCCON read %d\n", int(o - 0x34));
		return uint8_t(s->acccon);
	}
	if (o < 0x40)
		return 0xfe;
	// The sixteen VIA registers appear twice in the 32 bytes, so FE52 is register 2 again. The
	// user VIA that follows does the same.
	if (o < 0x60)
		return via_r(s->via0, o & 0x0f);
	if (o < 0x80)
		return via_r(s->via1, o & 0x0f);
	return 0xfe;
}

void bbcm_w(address_space *space, offs_t offset, uint8_t data)
{
	bbc_state *s = state_of(space);
	// FC00-FDFF has nothing to write to.
	if (offset < 0x200)
		return;
	const offs_t o = offset - 0x200;
	if (o < 0x08)
		bbc_6845_w(space, o, data);
	else if (o < 0x10)
	{
		if (o & 1)
			acia6850_ctrl_w(s->acia, 0, data);
		else
			acia6850_data_w(s->acia, 0, data);
	}
	else if (o < 0x18)
		bbc_SerialULA_w(space, o - 0x10, data);
	else if (o < 0x20)
		uPD7002_w(s->upd7002, o - 0x18, data);
	else if (o < 0x24)
		bbc_videoULA_w(space, o - 0x20, data);
	else if (o < 0x28)
	{
		// Bit 1 picks the drive, bit 4 the side and bit 5 goes to the density input: 0x12 means
		// drive 1, side 1, density input 0. Unlike on the other disc interfaces, no bit masks the
		// NMI; a write to this register enables it.
		s->drive_control = data;
		wd17xx_set_drive(s->wd177x, (data & 2) ? 1 : 0);
		wd17xx_set_side(s->wd177x, (data >> 4) & 1);
		wd17xx_dden_w(s->wd177x, (data >> 5) & 1);
		s->wd_nmi_enable = 1;
	}
	else if (o < 0x30)
	{
		if (o - 0x28 < 4)
			wd177x_register_w(s, int(o - 0x28), data);
	}
	else if (o < 0x34)
		bbcm_rom_select(s, space->machine, data);
	else if (o < 0x38)
		bbcm_acccon_w(s, space->machine, o - 0x34, data);
	else if (o < 0x40)
		return;
	else if (o < 0x60)
		via_w(s->via0, o & 0x0f, data);
	else if (o < 0x80)
		via_w(s->via1, o & 0x0f, data);
}

/* ----- serial ULA ----- */

void bbc_SerialULA_w(address_space *space, offs_t, uint8_t data)
{
	bbc_state *s = state_of(space);
	s->serial_ula = data;
	// A write drops the cells gathered so far, so that a change of mode does not finish a bit
	// begun under the old setting.
	s->tape_cells = 0;
	if (data & 0x80)
	{
		if (s->cassette != nullptr)
			cassette_change_state(s->cassette, CASSETTE_MOTOR_ENABLED, CASSETTE_MASK_MOTOR);
		// The length limits in bbc_tape_timer_cb are counted in samples at this rate; changing it
		// means changing them too.
		timer_arm(s->tape_timer, attotime_zero, 0, attotime_in_hz(44100));
	}
	else
	{
		if (s->cassette != nullptr)
			cassette_change_state(s->cassette, CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);
		// Parks the timer without freeing it, so that the next motor start can arm it again.
		timer_arm_once(s->tape_timer, attotime_never, 0);
		// Otherwise half cycles from before the stop would be joined to the first ones after the
		// restart.
		s->len[0] = s->len[1] = s->len[2] = s->len[3] = 0;
		s->tick = 0;
	}
}

/* ----- disc interfaces ----- */

uint8_t bbc_disc_r(address_space *space, offs_t offset)
{
	bbc_state *s = state_of(space);
	// The interface repeats every 32 bytes.
	offset &= 0x1f;
	switch (s->dfs_type)
	{
		// Types 0 to 3 use the 8271, types 4 and 5 the WD1770. The rest have no controller at this
		// address and read 0xff.
		case 0: case 1: case 2: case 3:
		{
			logerror("i8271 read %d  ", int(offset));
			if (offset > 4)
			{
				logerror("  void\n");
				return 0xff;
			}
			// Offsets 0 to 3 are the chip's registers; offset 4 is its data port, which has a
			// separate access function.
			const uint8_t value = offset < 4 ? i8271_r(s->i8271, offset) : i8271_data_r(s->i8271, 0);
			logerror("  %d\n", value);
			return value;
		}
		case 4: case 5: return bbc_wd1770_read(space, offset);
		default: return 0xff;
	}
}

void bbc_disc_w(address_space *space, offs_t offset, uint8_t data)
{
	bbc_state *s = state_of(space);
	offset &= 0x1f;
	switch (s->dfs_type)
	{
		case 0: case 1: case 2: case 3:
			logerror("i8271 write  %d  %d\n", int(offset), data);
			if (offset < 4)
				i8271_w(s->i8271, offset, data);
			else if (offset == 4)
				i8271_data_w(s->i8271, 0, data);
			break;
		case 4: case 5: bbc_wd1770_write(space, offset, data); break;
		default: break;
	}
}

uint8_t bbc_wd1770_read(address_space *space, offs_t offset)
{
	bbc_state *s = state_of(space);
	offset &= 0x1f;
	// The controller's registers sit at offsets 4 to 7; the other offsets, the control latch at 0
	// among them, read 0xff.
	const uint8_t value = (offset >= 4 && offset <= 7) ? wd177x_register_r(s, int(offset - 4)) : 0xff;
	logerror("wd177x read: $%02X  $%02X\n", int(offset), value);
	return value;
}

void bbc_wd1770_write(address_space *space, offs_t offset, uint8_t data)
{
	bbc_state *s = state_of(space);
	offset &= 0x1f;
	logerror("wd177x write: $%02X  $%02X\n", int(offset), data);
	if (offset == 0)
	{
		s->drive_control = data;
		// Drive 1 wins if both select bits are set. With neither set, the earlier choice stays.
		if (data & 2)
			wd17xx_set_drive(s->wd177x, 1);
		else if (data & 1)
			wd17xx_set_drive(s->wd177x, 0);
		wd17xx_set_side(s->wd177x, (data >> 2) & 1);
		wd17xx_dden_w(s->wd177x, (data >> 3) & 1);
		// Bit 4 is a mask here: 0 lets the NMI through and 1 blocks it.
		s->wd_nmi_enable = !((data >> 4) & 1);
	}
	else if (offset >= 4 && offset <= 7)
		wd177x_register_w(s, int(offset - 4), data);
}

uint8_t bbc_opus_read(address_space *space, offs_t offset)
{
	bbc_state *s = state_of(space);
	// Only disc type 6 has this interface; for the others the area reads 0xff and ignores writes.
	if (s->dfs_type != 6)
		return 0xff;
	if (offset >= 0xf8 && offset <= 0xfb)
	{
		const uint8_t value = wd177x_register_r(s, int(offset - 0xf8));
		logerror("wd177x read: $%02X\n", value);
		return value;
	}
	if (offset >= 0x100 && offset <= 0x1ff)
	{
		// pages past the RAM disc read as an open bus
		const uint32_t address = uint32_t(s->opus_page) * 256 + offset;
		return address < s->disks_size ? s->disks[address] : 0xff;
	}
	logerror("wd177x read: $%02X\n", 0xff);
	return 0xff;
}

void bbc_opus_write(address_space *space, offs_t offset, uint8_t data)
{
	bbc_state *s = state_of(space);
	if (s->dfs_type != 6)
		return;
	if (offset < 0x100)
		logerror("wd177x write: $%02X  $%02X\n", int(offset), data);
	if (offset >= 0xf8 && offset <= 0xfb)
		wd177x_register_w(s, int(offset - 0xf8), data);
	else if (offset == 0xfc)
	{
		s->drive_control = data;
		// Bit 1 picks drive 0 and bit 2 picks drive 1. The tests run one after the other, so drive
		// 1 is left selected if both are set.
		if (data & 2)
			wd17xx_set_drive(s->wd177x, 0);
		if (data & 4)
			wd17xx_set_drive(s->wd177x, 1);
		wd17xx_set_side(s->wd177x, data & 1);
		wd17xx_dden_w(s->wd177x, (data >> 5) & 1);
		// Here a 1 in bit 4 enables the NMI, the opposite of bbc_wd1770_write.
		s->wd_nmi_enable = (data >> 4) & 1;
	}
	else if (offset == 0xfe)
		s->opus_page = (s->opus_page & 0x00ff) | (data << 8);
	else if (offset == 0xff)
		s->opus_page = (s->opus_page & 0xff00) | data;
	else if (offset >= 0x100 && offset <= 0x1ff)
	{
		// writes past the RAM disc are dropped
		const uint32_t address = uint32_t(s->opus_page) * 256 + offset;
		// The page register has 16 bits and can point beyond the region, so the address is checked
		// before the store.
		if (address < s->disks_size)
			s->disks[address] = data;
	}
}

/* ----- machine starts and resets ----- */

void bbca_machine_reset(running_machine *machine)
{
	find_devices(machine);
	bbc_state *s = bbc_get_state(machine);
	set_bank(machine, "bank1", s->ram);
	// Both banks show the same 16K, so the upper half repeats the lower. bbc_memorya1_w does the
	// same for writes by masking the offset.
	set_bank(machine, "bank3", s->ram);
	set_bank(machine, "bank4", s->user1);
	// The ROM in bank7 follows the four slots this model can select, at 4 x 0x4000.
	set_bank(machine, "bank7", s->user1 + 0x10000);
	s->rom_select = 0;
	set_latch_all_ones(s);
}

void bbcb_machine_start(running_machine *machine)
{
	find_devices(machine);
	bbc_state *s = bbc_get_state(machine);
	s->tone = 0;
	// A 1 is the idle level of the serial line, which is what the ACIA should see before the first
	// tape bit.
	s->tape_bit = 1;
	s->i8271_level = 0;
	s->wd_level = 1;
}

void bbcb_machine_reset(running_machine *machine)
{
	find_devices(machine);
	bbc_state *s = bbc_get_state(machine);
	// Bits 0 to 2 are the disc type, bits 3 and 4 the sideways RAM type and bit 5 the 32K option.
	// The default 0x20 therefore means disc type 0, no sideways RAM and 32K.
	const int config = int(input_port_read_by_tag_or_default(machine, "BBCCONFIG", 0x20));
	s->dfs_type = config & 7;
	s->sram_type = (config >> 3) & 3;
	s->ram32k = (config >> 5) & 1;
	set_bank(machine, "bank1", s->ram);
	// Must agree with bbc_memoryb3_w, which uses the same flag to place writes.
	set_bank(machine, "bank3", s->ram + (s->ram32k ? 0x4000 : 0));
	set_bank(machine, "bank4", s->user1);
	set_bank(machine, "bank7", s->user1 + 0x40000);
	s->rom_select = 0;
	bbc_setscreenstart(s, s->ram32k);
	s->opus_page = 0;
	set_latch_all_ones(s);
}

namespace {

// The B+ and Master starts: the direct-update handler that switches the
// shadow RAM, and the bank of the slots' tails (entry n = slot n + offset).
void shadow_machine_start(running_machine *machine, direct_update_func handler, const char *tail, offs_t offset)
{
	find_devices(machine);
	bbc_state *s = bbc_get_state(machine);
	s->tone = 0;
	s->tape_bit = 1;
	// The handler points bank2 at main or shadow RAM according to where code runs, which the
	// matching write handlers work out for themselves.
	memory_set_direct_update_handler(device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM), handler);
	// Entry 3 with an offset of 0x3000 starts at 3 x 0x4000 + 0x3000 = 0xf000. The select register
	// can then switch the tail by slot number alone.
	memory_configure_bank(machine, tail, 0, 16, s->user1 + offset, 0x4000);
}

void shadow_machine_reset(running_machine *machine, const char *tail)
{
	find_devices(machine);
	bbc_state *s = bbc_get_state(machine);
	set_bank(machine, "bank1", s->ram);
	set_bank(machine, "bank2", s->ram + 0x3000);
	set_bank(machine, "bank4", s->user1);
	// The tail bank has to go to slot 0 together with bank4, or the two parts of the sideways area
	// would come from different ROMs.
	memory_set_bank(machine, tail, 0);
	set_bank(machine, "bank7", s->user1 + 0x40000);
	s->rom_select = 0;
	s->paged_ram = 0;
	s->wd_level = 1;
	set_latch_all_ones(s);
}

} // anonymous namespace

void bbcbp_machine_start(running_machine *machine)
{
	// On the B+ the paged RAM takes the first 0x3000 bytes of the sideways area, which leaves the
	// slot's tail to start there.
	shadow_machine_start(machine, bbcbp_direct_update, "bank6", 0x3000);
}

void bbcbp_machine_reset(running_machine *machine)
{
	shadow_machine_reset(machine, "bank6");
	bbc_state *s = bbc_get_state(machine);
	// The flag and the display are reset together, since the select register otherwise keeps them
	// in step.
	s->vdusel = 0;
	bbc_set_shadow_display(s, 0);
}

void bbcm_machine_start(running_machine *machine)
{
	// The Master's paged RAM covers only the first 0x1000 bytes, so a longer tail stays with the
	// slot.
	shadow_machine_start(machine, bbcm_direct_update, "bank5", 0x1000);
}

void bbcm_machine_reset(running_machine *machine)
{
	shadow_machine_reset(machine, "bank5");
}

/* ----- interrupts ----- */

void bbc_vblank_interrupt(running_device *device)
{
	bbc_state *s = bbc_get_state(device->machine);
	if (s->via0 != nullptr)
	{
		// Raising and then dropping CA1 gives the VIA both edges within one call, whichever of
		// them it is set to react to.
		via_ca1_w(s->via0, 1);
		via_ca1_w(s->via0, 0);
	}
	global_crtc_frame_tick();
}

void bbc_keyscan(running_device *device)
{
	bbc_state *s = bbc_get_state(device->machine);
	// Steps only while latch bit 3 is high. When it is low, sense_key drives CA2 for the key the
	// program has chosen.
	if (!(s->latch & 0x08) || s->via0 == nullptr)
		return;
	// Moves on one column per call and wraps after 15. Columns 10 to 15 have no keys, so CA2 is
	// low for them.
	s->column = (s->column + 1) & 15;
	int ca2 = 0;
	if (s->column < 10)
	{
		const int port = read_port(s->cols[s->column], 0xff) & 0xff;
		// The same test as in sense_key: row 0 alone does not raise CA2.
		ca2 = port != 0xfe && port != 0xff;
	}
	via_ca2_w(s->via0, ca2);
}

/* ----- sideways ROMs ----- */

int bbc_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	const char *tag = dynstr_text(&image->tag);
	const int n = tag[std::strlen(tag) - 1] - '1';   // "cart1" .. "cart4"
	// Other tags would give an address outside the cartridge slots; a nonzero result reports the
	// load as failed.
	if (n < 0 || n > 3)
		return 1;
	if (image_check_length(image, 1, UINT64_MAX) != 0)
		return 1;
	// "cart1" loads at 0x8000 in the region, which is slot 2, and "cart4" at 0x14000, slot 5.
	const uint32_t destination = 0x8000 + 0x4000 * uint32_t(n);
	uint8_t *user1 = memory_region_base(machine, "user1");
	const uint64_t size = image_file_length(image);
	logerror("loading rom %s at %.4x size:%.4x\n", image_filename(image), destination, unsigned(size));
	switch (size)
	{
		case 0: return 0;
		// An 8K ROM is read twice to fill both halves of its 16K slot, so the file has to be
		// rewound between the reads.
		case 0x2000:
			// A short read leaves the switch and ends at the common error below. Bytes already
			// read stay in the region.
			if (image_file_read(image, user1 + destination, 0x2000) != 0x2000)
				break;
			image_file_seek(image, 0, SEEK_SET);
			if (image_file_read(image, user1 + destination + 0x2000, 0x2000) != 0x2000)
				break;
			return 0;
		case 0x4000:
			if (image_file_read(image, user1 + destination, 0x4000) != 0x4000)
				break;
			return 0;
		default:
		{
			char message[48];
			std::snprintf(message, sizeof(message), "bad rom file size of %.4x\n", unsigned(size));
			logerror("%s", message);
			// The log line needs the newline, the image's error text does not, so it is cut off in
			// between.
			message[std::strlen(message) - 1] = '\0';
			image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, message);
			return 1;
		}
	}
	image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "short read of the rom file");
	return 1;
}
