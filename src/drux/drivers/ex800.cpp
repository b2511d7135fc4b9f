// ex800.cpp - the Epson EX-800 dot-matrix printer: a uPD7810 running the
// printer firmware. Only its ports are modelled: the gate arrays and
// selects log each access and read the machine's random value; port B's
// lamps and line feeds are logged, port C bit 7 drives the beeper (0 = on).
// The ON LINE key toggles the CPU's interrupt line 0 at each press.
#include "emu/cpu/upd7810/upd7810.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/beep.h"

namespace {

// the level the next press drives; survives resets
int irq_toggle = 1;

// The firmware polls its selects and ports: each trace is given once.
enum
{
	// These four values also index select_names, so their order must match that table. Adding
	// SAID_WRITE turns a read cause into the write cause of the same select: GATE7A is 3 when read
	// and 7 when written.
	SAID_DEVSEL, SAID_GATE5A, SAID_IOSEL, SAID_GATE7A,   // reads of the selects; + SAID_WRITE their writes
	SAID_WRITE = 4,
	// Starts at 8 because the select writes fill 4 to 7. A fifth select would need both bases
	// raised, otherwise its read cause would equal DEVSEL's write cause and one of the two traces
	// would be lost.
	SAID_PA_R = 8, SAID_PB_R, SAID_PC_R,
	SAID_BNK0, SAID_BNK1, SAID_PA_W,
	SAID_PB_FEED01, SAID_PB_FEED2, SAID_PB_ONLINE_ON, SAID_PB_ONLINE_OFF, SAID_PB_SERIAL, SAID_PB_PAPER_ON,
	SAID_PB_PAPER_OFF,
	SAID_PC_W
};
// One record shared by all the handlers below; only machine_start_ex800 clears it.
log_once said;

// Asking uses the cause up. Callers therefore test the data bit first and call this second, so
// that && leaves the cause unspent until the bit has really been seen.
bool first(unsigned cause) { return log_once_first(said, cause); }

// The space belongs to the CPU making the access, so this is that CPU's generic program counter,
// asked for at the time of the call.
uint32_t pc_of(address_space *space)
{
	return uint32_t(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC));
}

// The tag has to match the one given to MCONFIG_SOUND_ADD in the machine configuration.
running_device *beeper(running_machine *machine)
{
	return machine_find_device(machine, "beep");
}

const char *const select_names[4] = { "DEVSEL", "GATE5A", "IOSEL", "GATE7A" };

// Common body of the four select reads; the select number serves as both trace cause and name
// index.
uint8_t select_r(address_space *space, offs_t offset, unsigned select)
{
	if (first(select))
		logerror("%s R @%x with offset %x\n", select_names[select], pc_of(space), offset);
	// Drawn on every read, traced or not, so polling advances the machine's random sequence. The
	// cast keeps the low eight bits.
	return uint8_t(random_next(space->machine));
}

void select_w(address_space *space, offs_t offset, uint8_t data, unsigned select)
{
	// The data goes nowhere but the log, so a write has no effect on what a later read returns.
	if (first(SAID_WRITE + select))
		logerror("%s W %x @%x with offset %x\n", select_names[select], data, pc_of(space), offset);
}

// The map puts gate 7A reads at F000-F001 and its writes at F002-F003, both mirrored by 0x07FC, so
// address bit 1 decides which handler can be reached: F004 folds to F000 and reads, F006 folds to
// F002 and writes.
uint8_t ex800_gate7a_r(address_space *space, offs_t offset) { return select_r(space, offset, SAID_GATE7A); }
void ex800_gate7a_w(address_space *space, offs_t offset, uint8_t data) { select_w(space, offset, data, SAID_GATE7A); }
uint8_t ex800_iosel_r(address_space *space, offs_t offset) { return select_r(space, offset, SAID_IOSEL); }
void ex800_iosel_w(address_space *space, offs_t offset, uint8_t data) { select_w(space, offset, data, SAID_IOSEL); }
uint8_t ex800_gate5a_r(address_space *space, offs_t offset) { return select_r(space, offset, SAID_GATE5A); }
void ex800_gate5a_w(address_space *space, offs_t offset, uint8_t data) { select_w(space, offset, data, SAID_GATE5A); }
// With the mirror of 0x1800 the 2 KB range at C000 repeats at C800, D000 and D800, so DEVSEL
// answers over the whole of C000-DFFF.
uint8_t ex800_devsel_r(address_space *space, offs_t offset) { return select_r(space, offset, SAID_DEVSEL); }
void ex800_devsel_w(address_space *space, offs_t offset, uint8_t data) { select_w(space, offset, data, SAID_DEVSEL); }

// Shared by the three port reads. Output latches are not kept, so a port never reads back what was
// written to it.
uint8_t port_r(address_space *space, unsigned cause, const char *name)
{
	if (first(cause))
		logerror("%s R @%x\n", name, pc_of(space));
	return uint8_t(random_next(space->machine));
}

uint8_t ex800_porta_r(address_space *space, offs_t) { return port_r(space, SAID_PA_R, "PA"); }
uint8_t ex800_portb_r(address_space *space, offs_t) { return port_r(space, SAID_PB_R, "PB"); }
uint8_t ex800_portc_r(address_space *space, offs_t) { return port_r(space, SAID_PC_R, "PC"); }

void ex800_porta_w(address_space *space, offs_t, uint8_t data)
{
	// The two bank bits are only reported; no memory is switched, and the address map stays fixed.
	if ((data & 0x40) && first(SAID_BNK0))
		logerror("BNK0 selected.\n");
	if ((data & 0x80) && first(SAID_BNK1))
		logerror("BNK1 selected.\n");
	if (first(SAID_PA_W))
		logerror("PA W %x @%x\n", data, pc_of(space));
}

void ex800_portb_w(address_space *space, offs_t, uint8_t data)
{
	// Fetched on every write, even when nothing is left to report, because up to five traces below
	// use it.
	const uint32_t pc = pc_of(space);
	if ((data & 0x03) && first(SAID_PB_FEED01))
		logerror("PB0/1 Line feed @%x\n", pc);
	// This line feed is active low, unlike bits 0 and 1: a write of 0x00 reports it, a write of
	// 0x04 does not.
	if (!(data & 0x04) && first(SAID_PB_FEED2))
		logerror("PB2 Line feed @%x\n", pc);
	// On and off are separate causes, so the log shows the first time each state is written, not
	// each change of the lamp.
	if (first((data & 0x08) ? SAID_PB_ONLINE_ON : SAID_PB_ONLINE_OFF))
		logerror((data & 0x08) ? "PB3 Online LED on @%x\n" : "PB3 Online LED off @%x\n", pc);
	// The cause covers bits 4 to 6 together and is spent before the loop. The first write with one
	// of them set logs a line for each set bit, so 0x50 gives two lines and later writes give
	// none.
	if ((data & 0x70) && first(SAID_PB_SERIAL))
		for (int bit = 4; bit <= 6; bit++)
			if (data & (1 << bit))
				logerror("PB4 Serial @%x\n", pc);
	if (first((data & 0x80) ? SAID_PB_PAPER_ON : SAID_PB_PAPER_OFF))
		logerror((data & 0x80) ? "PB3 Paper empty LED on @%x\n" : "PB3 Paper empty LED off @%x\n", pc);
}

void ex800_portc_w(address_space *space, offs_t, uint8_t data)
{
	// Done on every write, outside the trace test, since the firmware makes sound by switching
	// this bit. 0x00 turns the beeper on and 0x80 turns it off.
	beep_set_state(beeper(space->machine), !(data & 0x80));
	if (first(SAID_PC_W))
		logerror("PC W %x @%x\n", data, pc_of(space));
}

void ex800_online_switch(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	// The handler also runs when the key is released, with a new value of 0. Leaving here makes
	// one press count as one change of the line.
	if (!newval)
		return;
	running_device *cpu = machine_find_device(field->port->machine, "maincpu");
	// The line holds its level until the next press: the first press drives 1, the second 0, the
	// third 1 again.
	if (cpu != nullptr)
		cpu_queue_input_line(cpu, 0, irq_toggle);
	irq_toggle = !irq_toggle;
}

void machine_start_ex800(running_machine *machine)
{
	// Lets a machine started again in the same process give its traces afresh. irq_toggle is left
	// as it was.
	said = log_once{};
	running_device *beep = beeper(machine);
	// Silent until the firmware first writes port C. The pitch is set just once, as port C only
	// gates the tone.
	beep_set_state(beep, 0);
	beep_set_frequency(beep, 4000);
}

const upd7810_interface ex800_cpu_config = { 3, nullptr };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(ex800_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_ROM
	AM_RANGE(0x8000, 0xbfff) AM_RAM
	AM_RANGE(0xc000, 0xc7ff) AM_MIRROR(0x1800) AM_READWRITE(ex800_devsel_r, ex800_devsel_w)
	AM_RANGE(0xe000, 0xe7ff) AM_READWRITE(ex800_gate5a_r, ex800_gate5a_w)
	AM_RANGE(0xe800, 0xefff) AM_READWRITE(ex800_iosel_r, ex800_iosel_w)
	AM_RANGE(0xf000, 0xf001) AM_MIRROR(0x07fc) AM_READ(ex800_gate7a_r)
	AM_RANGE(0xf002, 0xf003) AM_MIRROR(0x07fc) AM_WRITE(ex800_gate7a_w)
	AM_RANGE(0xf800, 0xfeff) AM_NOP
	AM_RANGE(0xff00, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(ex800_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(UPD7810_PORTA, UPD7810_PORTA) AM_READWRITE(ex800_porta_r, ex800_porta_w)
	AM_RANGE(UPD7810_PORTB, UPD7810_PORTB) AM_READWRITE(ex800_portb_r, ex800_portb_w)
	AM_RANGE(UPD7810_PORTC, UPD7810_PORTC) AM_READWRITE(ex800_portc_r, ex800_portc_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define EX800_KEY(bit, name, key) \
	PORT_BIT(1 << (bit), 1 << (bit), KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##key))

// clang-format off
INPUT_PORTS_START(ex800)
	PORT_START("ONLISW")
	PORT_BIT(0x01, 0x00, KEYBOARD) PORT_NAME("ON LINE") PORT_CODE(KEYCODE(ITEM_ID_F9)) PORT_CHANGED(ex800_online_switch, nullptr)

	PORT_START("FEED")
	EX800_KEY(0, "LINE FEED", F11)
	EX800_KEY(1, "FORM FEED", F10)

	PORT_START("SelecType")
	EX800_KEY(0, "Condensed", F1)
	EX800_KEY(1, DEF_STR(Normal), F2)
	EX800_KEY(2, "Proportional", F3)
	EX800_KEY(3, "Elite", F4)
	EX800_KEY(4, "NLQ Sans Serif", F5)
	EX800_KEY(5, "Pica", F6)
	EX800_KEY(6, "NLQ Roman", F7)
	EX800_KEY(7, "Draft", F8)

	PORT_START("DSW_1")
	PORT_DIPNAME(0x01, 0x00, "Condensed characters")
	PORT_DIPSETTING(0x00, DEF_STR(Off))
	PORT_DIPSETTING(0x01, DEF_STR(On))
	PORT_DIPNAME(0x02, 0x00, "Slashed zero")
	PORT_DIPSETTING(0x00, DEF_STR(Off))
	PORT_DIPSETTING(0x02, DEF_STR(On))
	PORT_DIPNAME(0x04, 0x00, "Character table")
	PORT_DIPSETTING(0x00, "Italics")
	PORT_DIPSETTING(0x04, "Graphics")
	PORT_DIPNAME(0x08, 0x00, "Printer commands")
	PORT_DIPSETTING(0x00, "ESC/P")
	PORT_DIPSETTING(0x08, "IBM printer emulation")
	PORT_DIPNAME(0x10, 0x00, "Print quality")
	PORT_DIPSETTING(0x00, "Draft")
	PORT_DIPSETTING(0x10, "NLQ")
	PORT_DIPNAME(0xe0, 0x00, "Int. character set")
	PORT_DIPSETTING(0x00, DEF_STR(USA))
	PORT_DIPSETTING(0x20, DEF_STR(French))
	PORT_DIPSETTING(0x30, DEF_STR(German))
	PORT_DIPSETTING(0x40, "UK")
	PORT_DIPSETTING(0x50, "Danish")
	PORT_DIPSETTING(0x60, "Swedish")
	PORT_DIPSETTING(0x70, DEF_STR(Italian))
	PORT_DIPSETTING(0x80, DEF_STR(Spanish))

	PORT_START("DSW_2")
	PORT_DIPNAME(0x01, 0x00, "Page length")
	PORT_DIPSETTING(0x00, "11 inch")
	PORT_DIPSETTING(0x01, "12 inch")
	PORT_DIPNAME(0x02, 0x00, "Auto. sheet feeder")
	PORT_DIPSETTING(0x00, "Canceled")
	PORT_DIPSETTING(0x02, "Selected")
	PORT_DIPNAME(0x04, 0x00, "Skip-over-perforation")
	PORT_DIPSETTING(0x00, DEF_STR(None))
	PORT_DIPSETTING(0x04, "1 inch")
	PORT_DIPNAME(0x08, 0x00, "Add LF after CR")
	PORT_DIPSETTING(0x00, "CR only")
	PORT_DIPSETTING(0x08, "CR + LF")
	PORT_DIPNAME(0x30, 0x00, "Interface type")
	PORT_DIPSETTING(0x00, "Parallel")
	PORT_DIPSETTING(0x10, "Serial (odd parity)")
	PORT_DIPSETTING(0x20, "Serial (even parity)")
	PORT_DIPSETTING(0x30, "Serial (no parity)")
	PORT_DIPNAME(0xc0, 0x00, "Baud rate")
	PORT_DIPSETTING(0x00, "9600")
	PORT_DIPSETTING(0x40, "4800")
	PORT_DIPSETTING(0x80, "1200")
	PORT_DIPSETTING(0xc0, "300")
INPUT_PORTS_END
// clang-format on

#undef EX800_KEY

/* ----- layout ----- */

static const char ex800_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"background\">\n"
	"\t\t<rect><color red=\"0\" green=\"0\" blue=\"0\" /></rect>\n"
	"\t</element>\n"
	"\t<view name=\"Default\">\n"
	"\t\t<bezel element=\"background\"><bounds left=\"0\" top=\"0\" right=\"1\" bottom=\"1\" /></bezel>\n"
	"\t</view>\n"
	"</voxalayout>\n";

/* ----- machine configuration ----- */

MCONFIG_START(ex800_machine_config)
	MCONFIG_CPU_ADD("maincpu", upd7810_get_info, 12000000)
	MCONFIG_DEVICE_CONFIG(ex800_cpu_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ex800_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ex800_io)
	MCONFIG_MACHINE_START(machine_start_ex800)
	MCONFIG_DEFAULT_LAYOUT(ex800_layout)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("beep", SOUND_BEEP, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(ex800)
	ROM_REGION(0x8000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("w8_pe9.9b", 0x0000, 0x8000, CRC(6dd41e9b))
ROM_END

/* ----- system record ----- */

extern const game_driver driver_ex800;
// A const object at namespace scope has internal linkage by default; the extern declaration before
// it is what lets other source files refer to this record.
const game_driver driver_ex800 = { "src/drux/drivers/ex800.cpp", "0", "ex800", "EX-800", "1986", "Epson",
	                               ex800_machine_config, INPUT_PORTS_NAME(ex800), nullptr, ROM_NAME(ex800), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
