// kb_keytro.cpp - the Keytronic PC keyboard's wiring around its 8051.
#include "drux/machine/kb_keytro.h"

#include "emu/cpu/mcs51/mcs51.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/romload.h"
#include "emu/state.h"

#include <cstring>

namespace {

// Connects an 8051 running keyboard firmware to a key matrix and to a clock and a data line shared
// with the computer. The firmware writes a column number to P1, strobes it with an external write
// whose rising address bits copy that column into a latch, and reads the latch back through P1. It
// sends by external reads, whose address bits become the line levels. The computer's changes
// arrive through the two line functions, which store the level for P3 and pass it to the 8051's
// input. All of this meets in one state record per device.
struct kb_keytronic_state
{
	running_device *cpu;
	devcb_resolved_write_line out_clock_func;
	devcb_resolved_write_line out_data_func;
	// One level per line, whoever set it last: the computer's line functions and the firmware's
	// external reads both overwrite clock_signal and data_signal, and P3 reads show the result.
	int32_t  clock_signal;
	int32_t  data_signal;
	uint8_t  p1, p1_data, p2, p3;
	// Address of the previous external write, kept so that a strobe bit counts only on its 0 to 1
	// change.
	uint16_t last_write_addr;
};

kb_keytronic_state *get_token(running_device *device)
{
	return static_cast<kb_keytronic_state *>(device->token);
}

// The keyboard of the microcontroller whose space this is.
kb_keytronic_state *keyboard_of(address_space *space)
{
	return get_token(space->device->owner);
}

// A column port, every key up when the machine has none.
uint8_t column(running_machine *machine, const char *tag)
{
	return uint8_t(input_port_read_by_tag_or_default(machine, tag, 0xff));
}

// The column P1 selects, on a rising address bit 8 (row 0) or 9 (row 1);
// false when that strobe latches nothing.
bool strobed_column(running_machine *machine, uint8_t p1, int row, uint8_t *value)
{
	// Indexed by P1 minus 30h, then by strobe row; a null entry is a row without keys. P1 = 32h
	// with row 1 gives kb_keytronic_32_1.
	static const char *const tags[][2] = {
		{ "kb_keytronic_30_0", "kb_keytronic_30_1" }, { "kb_keytronic_31_0", "kb_keytronic_31_1" },
		{ "kb_keytronic_32_0", "kb_keytronic_32_1" }, { "kb_keytronic_33_0", "kb_keytronic_33_1" },
		{ "kb_keytronic_34_0", "kb_keytronic_34_1" }, { "kb_keytronic_35_0", "kb_keytronic_35_1" },
		{ "kb_keytronic_36_0", nullptr },             { "kb_keytronic_37_0", "kb_keytronic_37_1" },
		{ "kb_keytronic_38_0", nullptr },             { "kb_keytronic_39_0", nullptr },
		{ "kb_keytronic_3a_0", nullptr },             { "kb_keytronic_3b_0", nullptr },
	};
	switch (p1)
	{
	// Column 0Bh is the configuration switches, latched by address bit 9 alone; a bit 8 strobe
	// leaves the latch as it was.
	case 0x0b:
		if (row == 0)
			return false;
		*value = column(machine, "kb_keytronic_0b");
		return true;
	case 0x0f:
		if (row == 1)
			return false;
		*value = column(machine, "kb_keytronic_0f");
		return true;
	case 0x37:
		// Backspace of column 36 shares bit 0
		*value = row == 0 ? uint8_t(column(machine, tags[7][0]) | (column(machine, tags[6][0]) & 0x01))
		                  : column(machine, tags[7][1]);
		return true;
	// Row 1 of 3Bh must return false here: the default branch would latch FF for its null entry
	// and wipe the value from an earlier strobe.
	case 0x3b:
		if (row == 1)
			return false;
		*value = column(machine, tags[11][0]);
		return true;
	default:
		// The range check keeps the table index within 0 to 11; other P1 values, FFh for instance,
		// latch nothing.
		if (p1 < 0x30 || p1 > 0x3b)
			return false;
		{
			// Unlike a refused strobe, a null tag still replaces the latch, with FF: P1 = 38h and
			// row 1 reads as eight keys up.
			const char *tag = tags[p1 - 0x30][row];
			*value = tag != nullptr ? column(machine, tag) : 0xff;
		}
		return true;
	}
}

void drive_lines(kb_keytronic_state *kb)
{
	// Data goes out before clock, so a receiver that samples on the clock edge finds the new data
	// bit already in place.
	devcb_call_write_line(&kb->out_data_func, kb->data_signal);
	devcb_call_write_line(&kb->out_clock_func, kb->clock_signal);
}

/* ----- configuration ----- */

// clang-format off
ADDRESS_MAP_START(keytronic_program, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_ROM AM_REGION("kb_keytr", 0)
ADDRESS_MAP_END

ADDRESS_MAP_START(keytronic_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00000, 0x0ffff) AM_READWRITE(kb_keytronic_internal_data_r, kb_keytronic_internal_data_w)
	AM_RANGE(MCS51_IO_P1, MCS51_IO_P1) AM_READWRITE(kb_keytronic_p1_r, kb_keytronic_p1_w)
	AM_RANGE(MCS51_IO_P2, MCS51_IO_P2) AM_READWRITE(kb_keytronic_p2_r, kb_keytronic_p2_w)
	AM_RANGE(MCS51_IO_P3, MCS51_IO_P3) AM_READWRITE(kb_keytronic_p3_r, kb_keytronic_p3_w)
ADDRESS_MAP_END

MCONFIG_START(keytronic_config)
	MCONFIG_CPU_ADD("kb_keytr", i8051_get_info, 11060250)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, keytronic_program)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, keytronic_io)
MCONFIG_END

ROM_START(kb_keytr)
	ROM_REGION(0x2000, "kb_keytr", ROMREGION_LOADBYNAME)
	ROM_LOAD("14166.bin", 0x0000, 0x2000, CRC(1aea1b53) SHA1(b75b6d4509036406052157bc34159f7039cdc72e))
ROM_END
// clang-format on

void kb_keytronic_start(running_device *device)
{
	kb_keytronic_state *kb = get_token(device);
	const auto *intf = static_cast<const kb_keytronic_interface *>(device->baseconfig->static_config);
	kb->cpu = device_find_subdevice(device, "kb_keytr");
	if (intf != nullptr)
	{
		devcb_resolve_write_line(&kb->out_clock_func, &intf->out_clock_func, device);
		devcb_resolve_write_line(&kb->out_data_func, &intf->out_data_func, device);
	}
	// With the latch at FF, P3 bits other than the two line bits read 1 until the firmware first
	// writes the port.
	kb->p3 = 0xff;

	// Sizes are given by hand and must follow the field types: 4 for the int32_t levels, 1 or 2
	// for the rest.
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "keytronic->clock_signal", &kb->clock_signal, 4 }, { "keytronic->data_signal", &kb->data_signal, 4 },
		{ "keytronic->p1", &kb->p1, 1 },                     { "keytronic->p1_data", &kb->p1_data, 1 },
		{ "keytronic->p2", &kb->p2, 1 },                     { "keytronic->p3", &kb->p3, 1 },
		{ "keytronic->last_write_addr", &kb->last_write_addr, 2 },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, "globals", nullptr, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
}

} // namespace

/* ----- the computer's side ----- */

void kb_keytronic_clock_w(running_device *device, int state)
{
	kb_keytronic_state *kb = get_token(device);
	kb->clock_signal = state;
	// The level goes two ways: clock_signal serves P3 bit 2, the queued input serves the
	// interrupt. Without either one the firmware would see two different clocks.
	cpu_queue_input_line(kb->cpu, MCS51_INT0_LINE, state);
}

void kb_keytronic_data_w(running_device *device, int state)
{
	kb_keytronic_state *kb = get_token(device);
	kb->data_signal = state;
	cpu_queue_input_line(kb->cpu, MCS51_T0_LINE, state);
}

/* ----- the microcontroller's side ----- */

uint8_t kb_keytronic_p1_r(address_space *space, offs_t)
{
	const kb_keytronic_state *kb = keyboard_of(space);
	// A latched bit shows only where the firmware wrote 1, so the column number has to be replaced
	// after the strobe: with P1 still 31h only bits 0, 4 and 5 can read 1, with FFh the whole
	// latch comes through.
	return kb->p1 & kb->p1_data;
}

void kb_keytronic_p1_w(address_space *space, offs_t, uint8_t data)
{
	keyboard_of(space)->p1 = data;
}

uint8_t kb_keytronic_p2_r(address_space *space, offs_t)
{
	return keyboard_of(space)->p2;
}

void kb_keytronic_p2_w(address_space *space, offs_t, uint8_t data)
{
	keyboard_of(space)->p2 = data;
}

uint8_t kb_keytronic_p3_r(address_space *space, offs_t)
{
	const kb_keytronic_state *kb = keyboard_of(space);
	// EBh removes bits 2 and 4 from the latch before the live lines go in, so firmware writes to
	// them have no effect on reads. With p3 at FF, clock 1 and data 0 give FF; clock 0 and data 1
	// give EB.
	return uint8_t((kb->p3 & 0xeb) | (kb->clock_signal ? 0x04 : 0) | (kb->data_signal ? 0 : 0x10));
}

void kb_keytronic_p3_w(address_space *space, offs_t, uint8_t data)
{
	keyboard_of(space)->p3 = data;
}

uint8_t kb_keytronic_internal_data_r(address_space *space, offs_t offset)
{
	kb_keytronic_state *kb = keyboard_of(space);
	// The address is the message: offset 0100h sets data 1 and clock 0, 0300h sets both. The
	// levels are stored first because drive_lines sends what is in the record.
	kb->data_signal = (offset >> 8) & 1;
	kb->clock_signal = (offset >> 9) & 1;
	drive_lines(kb);
	return 0xff;
}

void kb_keytronic_internal_data_w(address_space *space, offs_t offset, uint8_t)
{
	kb_keytronic_state *kb = keyboard_of(space);
	// Keeps the bits that are 1 now and were 0 in the previous write: after 0100h, a write at
	// 0300h gives 0200h and strobes row 1 alone. Repeating 0300h strobes nothing.
	const uint16_t rising = uint16_t(offset & ~kb->last_write_addr);
	uint8_t value;
	// value is set only when strobed_column returns true, so the latch is changed inside the
	// condition. If both bits rise at once, row 1 comes second and its column wins, provided it
	// latches.
	if ((rising & 0x100) && strobed_column(space->machine, kb->p1, 0, &value))
		kb->p1_data = value;
	if ((rising & 0x200) && strobed_column(space->machine, kb->p1, 1, &value))
		kb->p1_data = value;
	// Stored even when nothing was latched; to strobe a row again the firmware must first write at
	// an address with that bit 0.
	kb->last_write_addr = uint16_t(offset);
}

void kb_keytronic_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:    info->i = sizeof(kb_keytronic_state); break;
		case DEVICE_INFO_CLASS:          info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_ROM_REGION:     info->p = const_cast<rom_entry *>(ROM_NAME(kb_keytr)); break;
		case DEVICE_INFO_MACHINE_CONFIG: info->p = const_cast<machine_config_token *>(keytronic_config); break;
		case DEVICE_INFO_START:          info->f = reinterpret_cast<genf>(kb_keytronic_start); break;
		case DEVICE_INFO_NAME:           std::strcpy(info->s, "Keytronic Keyboard"); break;
		case DEVICE_INFO_FAMILY:         std::strcpy(info->s, "PC Keyboard"); break;
		case DEVICE_INFO_VERSION:        std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:    std::strcpy(info->s, "src/drux/machine/kb_keytro"); break;
	}
}

/* ----- key matrix and switches ----- */

// A key pulls its bits low; unused bits read 1, bits without a field 0.
#define KT(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
// A key without a default host key, used for positions such as "?6a?" and the Enter of column 33;
// it is active low like KT.
#define KTN(mask, name)      PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name)
// The default equals the mask, so these bits read 1 like a key that is up. Column 37 row 0 leaves
// bit 0 without a field instead, so the OR in strobed_column passes Backspace through.
#define KTU(mask)            PORT_BIT(mask, mask, UNUSED)

// clang-format off
INPUT_PORTS_START(kb_keytronic_keys)
	PORT_START("kb_keytronic_0f")
	KT(0x01, "5", 5) KT(0x02, "4", 4) KT(0x04, "T", T) KT(0x08, "R", R)
	KT(0x10, "G", G) KT(0x20, "F", F) KT(0x40, "F7", F7) KTN(0x80, "?6a?")

	PORT_START("kb_keytronic_30_0")
	KT(0x01, "N", N) KT(0x02, "M", M) KT(0x04, "B", B) KT(0x08, "V", V)
	KT(0x10, "C", C) KT(0x20, ",", COMMA) KTU(0xc0)

	PORT_START("kb_keytronic_30_1")
	KTN(0x01, "?58?") KTN(0x02, "?59?") KTN(0x04, "?5a?") KTN(0x08, "?5b?")
	KTN(0x10, "?5c?") KTN(0x20, "?5d?") KTN(0x40, "?6b?") KT(0x80, "F8", F8)

	PORT_START("kb_keytronic_31_0")
	KT(0x01, "6", 6) KT(0x02, "7", 7) KT(0x04, "Y", Y) KT(0x08, "U", U)
	KT(0x10, "H", H) KT(0x20, "J", J) KTU(0xc0)

	PORT_START("kb_keytronic_31_1")
	KTN(0x01, "?37?") KTN(0x02, "?5f?") KT(0x04, "LShift", LSHIFT) KT(0x08, "<", BACKSLASH2)
	KT(0x10, "Z", Z) KT(0x20, "X", X) KTN(0x40, "?6c?") KT(0x80, "F9", F9)

	PORT_START("kb_keytronic_32_0")
	KT(0x01, "9", 9) KT(0x02, "8", 8) KT(0x04, "O", O) KT(0x08, "I", I)
	KT(0x10, "L", L) KT(0x20, "K", K) KTU(0xc0)

	PORT_START("kb_keytronic_32_1")
	KTN(0x01, "?57?") KTN(0x02, "?1d?") KT(0x04, "Ctrl", LCONTROL) KT(0x08, "LAlt", LALT)
	KT(0x10, "Space", SPACE) KT(0x20, "RAlt", RALT) KTN(0x40, "?69?") KT(0x80, "F6", F6)

	PORT_START("kb_keytronic_33_0")
	KT(0x01, "KP 2", 2_PAD) KT(0x02, "KP 1", 1_PAD) KTU(0x0c) KT(0x10, "Down", DOWN)
	KTN(0x20, "Enter") KTU(0xc0)

	PORT_START("kb_keytronic_33_1")
	KT(0x01, "1", 1) KT(0x02, "`", TILDE) KT(0x04, "Q", Q) KT(0x08, "Tab", TAB)
	KT(0x10, "A", A) KT(0x20, "Caps", CAPSLOCK) KTN(0x40, "?68?") KT(0x80, "F5", F5)

	PORT_START("kb_keytronic_34_0")
	KTU(0x01) KT(0x02, "/", SLASH) KT(0x0c, "RShift", RSHIFT) KT(0x10, "Left", LEFT)
	KT(0x20, ".", STOP) KTU(0xc0)

	PORT_START("kb_keytronic_34_1")
	KT(0x01, "2", 2) KT(0x02, "3", 3) KT(0x04, "W", W) KT(0x08, "E", E)
	KT(0x10, "S", S) KT(0x20, "D", D) KTN(0x40, "?67?") KT(0x80, "F4", F4)

	PORT_START("kb_keytronic_35_0")
	KT(0x01, "0", 0) KT(0x02, "-", MINUS) KT(0x04, "P", P) KT(0x08, "[", OPENBRACE)
	KT(0x10, ";", COLON) KT(0x20, "'", QUOTE) KTU(0xc0)

	PORT_START("kb_keytronic_35_1")
	KTU(0x3f) KTN(0x40, "?66?") KT(0x80, "F3", F3)

	PORT_START("kb_keytronic_36_0")
	KT(0x01, "Backspace", BACKSPACE) KT(0x02, "=", EQUALS) KT(0x14, "Enter", ENTER) KT(0x08, "\\", BACKSLASH)
	KT(0x20, "]", CLOSEBRACE) KTU(0xc0)

	PORT_START("kb_keytronic_37_0")
	KTN(0x02, "PA1") KTN(0x04, "|<--") KTN(0x08, "/a\\") KT(0x30, "KP +", PLUS_PAD) KTU(0xc0)

	PORT_START("kb_keytronic_37_1")
	KTU(0x3f) KTN(0x40, "?64?") KT(0x80, "F1", F1)

	PORT_START("kb_keytronic_38_0")
	KTN(0x01, "SysReq") KT(0x02, "ScrLock", SCRLOCK) KTN(0x04, "-->|") KT(0x08, "KP 9", 9_PAD)
	KT(0x10, "KP -", MINUS_PAD) KT(0x20, "KP 6", 6_PAD) KTU(0xc0)

	PORT_START("kb_keytronic_39_0")
	KT(0x01, "Esc", ESC) KT(0x02, "NumLock", NUMLOCK) KT(0x04, "KP 7", 7_PAD) KT(0x08, "KP 8", 8_PAD)
	KT(0x10, "KP 4", 4_PAD) KT(0x20, "KP 5", 5_PAD) KTN(0x40, "?76?") KTN(0x80, "?63?")

	PORT_START("kb_keytronic_3a_0")
	KT(0x01, "PrtSc *", ASTERISK) KTN(0x02, "PA2") KT(0x04, "Right", RIGHT) KTN(0x08, "/a")
	KTN(0x10, "Center") KTU(0x20) KTN(0x40, "?6e?") KTN(0x80, "?62?")

	PORT_START("kb_keytronic_3b_0")
	KT(0x01, "KP 3", 3_PAD) KT(0x06, "KP 0", 0_PAD) KT(0x08, "KP .", DEL_PAD) KTU(0x10)
	KT(0x20, "Up", UP) KTN(0x40, "?6d?") KT(0x80, "F10", F10)
INPUT_PORTS_END

#define KEYTRONIC_SWITCHES(protocol, e0) \
	PORT_START("kb_keytronic_0b") \
	PORT_DIPNAME(0x01, protocol, "Protocol selection") \
	PORT_DIPSETTING(0x00, "Enhanced XT, AT and PS/2 models") \
	PORT_DIPSETTING(0x01, "Standard PC and XT") \
	PORT_DIPNAME(0x02, 0x02, "IRMA/Native scan code set") \
	PORT_DIPSETTING(0x00, "Native scan code set") \
	PORT_DIPSETTING(0x02, "IRMA Emulation") \
	PORT_DIPNAME(0x04, 0x04, "Enhanced 101/Native scan code set") \
	PORT_DIPSETTING(0x00, "Native scan code set") \
	PORT_DIPSETTING(0x04, "Enhanced 101 scan code set") \
	PORT_DIPNAME(0x08, e0, "Enable E0") \
	PORT_DIPSETTING(0x00, "Enable E0") \
	PORT_DIPSETTING(0x08, "Disable E0") \
	PORT_DIPNAME(0x10, 0x10, "Code tables") \
	PORT_DIPSETTING(0x00, "U.S. code tables") \
	PORT_DIPSETTING(0x10, "International code tables") \
	KTU(0x60) \
	PORT_DIPNAME(0x80, 0x80, "Key click") \
	PORT_DIPSETTING(0x00, "No key click") \
	PORT_DIPSETTING(0x80, "Key click")

INPUT_PORTS_START(kb_keytronic_pc)
	KEYTRONIC_SWITCHES(0x01, 0x08)
	PORT_INCLUDE(kb_keytronic_keys)
INPUT_PORTS_END

INPUT_PORTS_START(kb_keytronic_at)
	KEYTRONIC_SWITCHES(0x00, 0x00)
	PORT_INCLUDE(kb_keytronic_keys)
INPUT_PORTS_END
// clang-format on
