// lx800.cpp - the Epson LX-800 dot-matrix printer: a uPD7810 running the
// printer firmware beside the E05A03 gate array. The front panel's lamps
// are named outputs; the beeper is the only sound.
//
// Port A: bit 0 carriage, bit 2 paper feed (logged); reads 0xA0 with the
// line-feed key in bit 3 and the form-feed key in bit 4. Port B: the
// "DIPSW1" switches. Port C: bit 2 the online lamp (0 = on), bits 4-6
// error, acknowledge and fire (logged), bit 7 the beeper (0 = on); reads
// the online key in bit 3.
#include "emu/cpu/upd7810/upd7810.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "drux/machine/e05a03.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/beep.h"

namespace {

// Connects the printer's CPU to its panel keys, lamps, beeper and gate array. The firmware's port
// accesses arrive through the I/O map: reads gather key levels, and writes to port C drive the
// online lamp and the beeper, while the motor and handshake bits are only logged. The gate array
// calls back through its own interface table for the paper-out lamp, the Centronics lines and the
// CPU reset. This state is allocated per machine and holds the beeper, looked up at machine start
// before port C can use it, and the record of which accesses have already been logged.
struct lx800_state
{
	DRIVER_STATE_ALLOC(lx800_state)

	running_device *speaker;
	log_once said;   // SAID_*: the firmware polls its ports, each traced once
};

// Each value is one cause in the said record, so it must be distinct: two handlers sharing a value
// would silence each other after the first message. Port B has no entry because the I/O map reads
// "DIPSW1" directly, without a handler here.
enum { SAID_PORTA_R, SAID_PORTA_W, SAID_PORTC_R, SAID_PORTC_W, SAID_CENTRONICS_DATA, SAID_CENTRONICS_PE };


lx800_state *lx800_get_state(running_machine *machine)
{
	// The cast is unchecked. It holds because the machine configuration names lx800_state::alloc
	// as the source of the driver data.
	return static_cast<lx800_state *>(machine->driver_data);
}

// Asking also uses up the cause, so call this once per access and only where the message follows
// at once.
bool first(running_machine *machine, unsigned cause) { return log_once_first(lx800_get_state(machine)->said, cause); }

uint8_t lx800_porta_r(address_space *space, offs_t offset)
{
	if (first(space->machine, SAID_PORTA_R))
		logerror("%s: lx800_porta_r(%02x)\n", describe_executing_cpu(space->machine), offset);
	// The keys are active low, so with none held both bits are set and the port reads 0xA0 | 0x08
	// | 0x10 = 0xB8. Holding line feed gives 0xB0, holding form feed 0xA8.
	uint8_t result = 0xa0;
	result |= uint8_t((input_port_read(space->machine, "LINEFEED") & 1) << 3);
	result |= uint8_t((input_port_read(space->machine, "FORMFEED") & 1) << 4);
	return result;
}

void lx800_porta_w(address_space *space, offs_t offset, uint8_t data)
{
	// Nothing but the trace depends on this write, so every later one can leave here at once.
	if (!first(space->machine, SAID_PORTA_W))
		return;
	logerror("%s: lx800_porta_w(%02x): %02x\n", describe_executing_cpu(space->machine), offset, data);
	// Data 0x04, for example, logs carriage 0 and paper feed 1.
	logerror("--> carriage: %d, paper feed: %d\n", data & 1, (data >> 2) & 1);
}

uint8_t lx800_portc_r(address_space *space, offs_t offset)
{
	if (first(space->machine, SAID_PORTC_R))
		logerror("%s: lx800_portc_r(%02x)\n", describe_executing_cpu(space->machine), offset);
	// Active low as well: 0x08 while the key is up, 0x00 while it is held. The other bits read 0.
	return uint8_t((input_port_read(space->machine, "ONLINE") & 1) << 3);
}

void lx800_portc_w(address_space *space, offs_t offset, uint8_t data)
{
	lx800_state *state = lx800_get_state(space->machine);
	// Only the logging is limited to the first write. The lamp and beeper below must follow every
	// write, so they stay outside this block.
	if (first(space->machine, SAID_PORTC_W))
	{
		logerror("%s: lx800_portc_w(%02x): %02x\n", describe_executing_cpu(space->machine), offset, data);
		logerror("--> err: %d, ack: %d, fire: %d, buzzer: %d\n", (data >> 4) & 1, (data >> 5) & 1, (data >> 6) & 1,
		         (data >> 7) & 1);
	}
	// Both outputs are active low, hence the negations: data 0x84 turns lamp and beeper off, 0x80
	// lights the lamp in silence, and 0x00 turns both on.
	output_store_value("online_led", !(data & 0x04));
	beep_set_state(state->speaker, !(data & 0x80));
}

// Looks the beeper up once and keeps the pointer, so that port C writes need no search by tag. The
// tag must match the MCONFIG_SOUND_ADD entry.
void machine_start_lx800(running_machine *machine)
{
	lx800_state *state = lx800_get_state(machine);
	state->speaker = machine_find_device(machine, "beep");
	// Silent until the firmware writes port C with bit 7 clear.
	beep_set_state(state->speaker, 0);
	// The pitch is set only here; port C just gates the tone.
	beep_set_frequency(state->speaker, 4000);
}

/* ----- the gate array's lines ----- */

uint8_t lx800_centronics_data_r(running_device *device, offs_t)
{
	if (first(device->machine, SAID_CENTRONICS_DATA))
		logerror("centronics: data read\n");
	// No host computer is connected to this line, so each read returns the same byte.
	return 0x55;
}

// Unlike the online lamp, the level is passed on without inversion. The output name must match the
// bezel name in the layout, which is how the lamp on screen follows it.
void lx800_paperout_led_w(running_device *, int state)
{
	output_store_value("paperout_led", state);
}

// Only the first level is logged, and nothing else in the driver reacts to the line.
void lx800_centronics_pe_w(running_device *device, int state)
{
	if (first(device->machine, SAID_CENTRONICS_PE))
		logerror("centronics: pe = %d\n", state);
}

// The level is not examined: each call resets the CPU, provided "maincpu" is found.
void lx800_reset_w(running_device *device, int)
{
	running_device *cpu = machine_find_device(device->machine, "maincpu");
	if (cpu != nullptr)
		device_call_reset(cpu);
}

// Filled by position. The second callback is left unconnected; the last three are lines, whose
// handlers take a level instead of an offset.
const e05a03_interface lx800_e05a03_intf = {
	DEVCB_HANDLER(lx800_centronics_data_r),
	DEVCB_NULL,
	DEVCB_LINE(lx800_paperout_led_w),
	DEVCB_LINE(lx800_centronics_pe_w),
	DEVCB_LINE(lx800_reset_w),
};

const upd7810_interface lx800_cpu_config = { 3, nullptr };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(lx800_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_ROM
	AM_RANGE(0x8000, 0x9fff) AM_RAM
	AM_RANGE(0xa000, 0xbfff) AM_NOP
	AM_RANGE(0xc000, 0xc007) AM_MIRROR(0x1ff8) AM_DEVREADWRITE("ic3b", e05a03_r, e05a03_w)
	AM_RANGE(0xe000, 0xfeff) AM_NOP
	AM_RANGE(0xff00, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(lx800_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(UPD7810_PORTA, UPD7810_PORTA) AM_READWRITE(lx800_porta_r, lx800_porta_w)
	AM_RANGE(UPD7810_PORTB, UPD7810_PORTB) AM_READ_PORT("DIPSW1")
	AM_RANGE(UPD7810_PORTC, UPD7810_PORTC) AM_READWRITE(lx800_portc_r, lx800_portc_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(lx800)
	PORT_START("ONLINE")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("On Line") PORT_CODE(KEYCODE(ITEM_ID_O))
	PORT_BIT(0xfe, 0xfe, UNUSED)
	PORT_START("FORMFEED")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("Form Feed") PORT_CODE(KEYCODE(ITEM_ID_F))
	PORT_BIT(0xfe, 0xfe, UNUSED)
	PORT_START("LINEFEED")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("Line Feed") PORT_CODE(KEYCODE(ITEM_ID_L))
	PORT_BIT(0xfe, 0xfe, UNUSED)

	PORT_START("DIPSW1")
	PORT_DIPNAME(0x01, 0x00, "Typeface") PORT_DIPLOCATION("DIP:8")
	PORT_DIPSETTING(0x01, "Condensed")
	PORT_DIPSETTING(0x00, DEF_STR(Normal))
	PORT_DIPNAME(0x02, 0x00, "ZERO font") PORT_DIPLOCATION("DIP:7")
	PORT_DIPSETTING(0x02, "0")
	PORT_DIPSETTING(0x00, "0")
	PORT_DIPNAME(0x04, 0x00, "Character Table") PORT_DIPLOCATION("DIP:6")
	PORT_DIPSETTING(0x04, "Graphic")
	PORT_DIPSETTING(0x00, "Italic")
	PORT_DIPNAME(0x08, 0x00, "Paper-out detection") PORT_DIPLOCATION("DIP:5")
	PORT_DIPSETTING(0x08, "Valid")
	PORT_DIPSETTING(0x00, "Invalid")
	PORT_DIPNAME(0x10, 0x00, "Printing quality") PORT_DIPLOCATION("DIP:4")
	PORT_DIPSETTING(0x10, "NLQ")
	PORT_DIPSETTING(0x00, "Draft")
	PORT_DIPNAME(0xe0, 0xe0, "International character set") PORT_DIPLOCATION("DIP:3,2,1")
	PORT_DIPSETTING(0xe0, "U.S.A.")
	PORT_DIPSETTING(0x60, "France")
	PORT_DIPSETTING(0xa0, "Germany")
	PORT_DIPSETTING(0x20, "U.K.")
	PORT_DIPSETTING(0xc0, "Denmark")
	PORT_DIPSETTING(0x40, "Sweden")
	PORT_DIPSETTING(0x80, "Italy")
	PORT_DIPSETTING(0x00, "Spain")

	PORT_START("DIPSW2")
	PORT_DIPNAME(0x01, 0x00, "Page length") PORT_DIPLOCATION("DIP:4")
	PORT_DIPSETTING(0x00, "11\"")
	PORT_DIPSETTING(0x01, "12\"")
	PORT_DIPNAME(0x02, 0x00, "Cut sheet feeder mode") PORT_DIPLOCATION("DIP:3")
	PORT_DIPSETTING(0x02, "Valid")
	PORT_DIPSETTING(0x00, "Invalid")
	PORT_DIPNAME(0x04, 0x00, "1\" skip over perforation") PORT_DIPLOCATION("DIP:2")
	PORT_DIPSETTING(0x04, "Valid")
	PORT_DIPSETTING(0x00, "Invalid")
	PORT_DIPNAME(0x08, 0x00, "AUTO FEED XT control") PORT_DIPLOCATION("DIP:1")
	PORT_DIPSETTING(0x08, "Fix to LOW")
	PORT_DIPSETTING(0x00, "Depends on external signal")
	PORT_BIT(0xf0, 0x00, UNUSED)
INPUT_PORTS_END
// clang-format on

/* ----- layout ----- */

#define LX800_LAMP(name, colour) \
	"\t<element name=\"" name "\" defstate=\"0\">\n" \
	"\t\t<rect state=\"0\"><color " colour "0.2\" /></rect>\n" \
	"\t\t<rect state=\"1\"><color " colour "0.8\" /></rect>\n" \
	"\t</element>\n"
#define LX800_LABEL(name, text) \
	"\t<element name=\"" name "\"><text string=\"" text "\"><color red=\"1.0\" green=\"1.0\" blue=\"1.0\" />" \
	"</text></element>\n"
#define LX800_ROW(lamp, element, label, y) \
	"\t\t<bezel name=\"" lamp "\" element=\"" element "\"><bounds x=\"8\" y=\"" y "\" width=\"8\" height=\"4\" /></bezel>\n" \
	"\t\t<bezel element=\"" label "\"><bounds x=\"18\" y=\"" y "\" width=\"40\" height=\"4\" /></bezel>\n"

// a green lamp's colour: red and blue 0, green at the level given after it
static const char lx800_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"background\">\n"
	"\t\t<rect><color red=\"0.1\" green=\"0.1\" blue=\"0.1\" /></rect>\n"
	"\t</element>\n"
	"\t<element name=\"power_lamp\" defstate=\"1\">\n"
	"\t\t<rect state=\"0\"><color red=\"0\" blue=\"0\" green=\"0.2\" /></rect>\n"
	"\t\t<rect state=\"1\"><color red=\"0\" blue=\"0\" green=\"0.8\" /></rect>\n"
	"\t</element>\n"
	LX800_LAMP("green_lamp", "red=\"0\" blue=\"0\" green=\"")
	LX800_LAMP("red_lamp", "green=\"0\" blue=\"0\" red=\"")
	LX800_LABEL("power_label", "POWER") LX800_LABEL("ready_label", "READY")
	LX800_LABEL("paperout_label", "PAPER OUT") LX800_LABEL("online_label", "ONLINE")
	"\t<view name=\"Control panel\">\n"
	"\t\t<bezel element=\"background\"><bounds x=\"0\" y=\"0\" width=\"67\" height=\"52\" /></bezel>\n"
	LX800_ROW("power_led", "power_lamp", "power_label", "9")
	LX800_ROW("ready_led", "green_lamp", "ready_label", "20")
	LX800_ROW("paperout_led", "red_lamp", "paperout_label", "31")
	LX800_ROW("online_led", "green_lamp", "online_label", "42")
	"\t</view>\n"
	"</voxalayout>\n";

#undef LX800_ROW
#undef LX800_LABEL
#undef LX800_LAMP

/* ----- machine configuration ----- */

MCONFIG_START(lx800_machine_config)
	MCONFIG_DRIVER_DATA(lx800_state::alloc)
	MCONFIG_CPU_ADD("maincpu", upd7810_get_info, 14745600)
	MCONFIG_DEVICE_CONFIG(lx800_cpu_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, lx800_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, lx800_io)
	MCONFIG_MACHINE_START(machine_start_lx800)
	MCONFIG_DEFAULT_LAYOUT(lx800_layout)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("beep", SOUND_BEEP, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)

	MCONFIG_DEVICE_ADD("ic3b", E05A03, 0)
	MCONFIG_DEVICE_CONFIG(lx800_e05a03_intf)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(lx800)
	ROM_REGION(0x8000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("lx800.ic3c", 0x0000, 0x8000, CRC(da06c45b))
ROM_END

/* ----- system record ----- */

extern const game_driver driver_lx800;
// The extern declaration above gives this const object external linkage, which it would otherwise
// lack. The panel layout is attached through the machine configuration, and the flag marks the
// system as not working.
const game_driver driver_lx800 = { "src/drux/drivers/lx800.cpp", "0", "lx800", "LX-800", "1987", "Epson",
	                               lx800_machine_config, INPUT_PORTS_NAME(lx800), nullptr, ROM_NAME(lx800), nullptr,
	                               GAME_NOT_WORKING };
