// kr2376.cpp - the SMC KR2376 keyboard encoder.
#include "emu/machine/kr2376.h"

#include "chipsave.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Scans the key matrix on a timer and turns the first pressed key into a latched code with a
// strobe. For a new key, scan_tick samples the modifiers, gets the code from kr2376_key_code and
// pulses the strobe through set_strobe, which passes changes on to the configured callback. Code
// and strobe are stored uninverted in kr2376_t; the inversion inputs are applied when a pin or the
// data is read or the callback is called. The start routine must find the ports and arm the timer
// before any scan can run.
constexpr int ROWS = 8;
constexpr int COLUMNS = 11;

// Unshifted and shifted codes by row and column; 0 where no key is.
// clang-format off
const char key_table[ROWS][COLUMNS][2] = {
	/* X0 */ { {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0} },
	/* X1 */ { {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0} },
	/* X2 */ { {'-','='}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {0,0}, {' ',' '}, {0,0}, {'_','_'} },
	/* X3 */ { {'0','0'}, {':','*'}, {'p','P'}, {0,0}, {'`','@'}, {0x08,0x08}, {'[','{'}, {']','}'},
	           {0x0d,0x0d}, {0x0a,0x0a}, {0,0} },
	/* X4 */ { {';','+'}, {'/','?'}, {'.','>'}, {',','<'}, {'m','M'}, {'n','N'}, {'b','B'}, {'v','V'},
	           {'c','C'}, {'x','X'}, {'z','Z'} },
	/* X5 */ { {'l','L'}, {'k','K'}, {'j','J'}, {'h','H'}, {'g','G'}, {'f','F'}, {'d','D'}, {'s','S'},
	           {'a','A'}, {0,0}, {0x1b,0x1b} },
	/* X6 */ { {'o','O'}, {'i','I'}, {'u','U'}, {'y','Y'}, {'t','T'}, {'r','R'}, {'e','E'}, {'w','W'},
	           {'q','Q'}, {0,0}, {0,0} },
	/* X7 */ { {'9',')'}, {'8','('}, {'7','\''}, {'6','&'}, {'5','%'}, {'4','$'}, {'3','#'}, {'2','"'},
	           {'1','!'}, {'^','~'}, {'\\','|'} },
};
// clang-format on

struct kr2376_t
{
	devcb_resolved_write_line  out_strobe;
	const input_port_config *  rows[ROWS];
	const input_port_config *  modifiers;
	emu_timer *                scan_timer;

	// saved
	int32_t held;     // row * COLUMNS + column of the key encoded, or -1
	uint8_t code;
	// Held before the DSII inversion, so a change of DSII moves the pin but not this value.
	uint8_t strobe;
	// Kept as exactly 0 or 1, because both are XORed into single-bit outputs. A reset leaves them
	// alone, as they are levels applied through kr2376_set_input_pin.
	uint8_t pii, dsii;
};

kr2376_t *get_token(running_device *device) { return chip_token<kr2376_t>(device); }

// Calls out only on a change, so the idle passes that keep asking for 0 stay silent. The level
// sent is that of the pin: a strobe of 1 goes out as 0 while DSII is 1.
void set_strobe(kr2376_t *k, uint8_t level)
{
	if (level == k->strobe)
		return;
	k->strobe = level;
	devcb_call_write_line(&k->out_strobe, level ^ k->dsii);
}

// A row or modifier port that was not found reads as nothing pressed.
uint32_t read_port(const input_port_config *port) { return port != nullptr ? input_port_read_direct(port) : 0; }

void scan_tick(running_machine *, void *ptr, int32_t)
{
	kr2376_t *k = static_cast<kr2376_t *>(ptr);
	for (int row = 0; row < ROWS; row++)
	{
		// Bits above column 10 are dropped; a column of 11 would otherwise give the same key
		// number as column 0 of the next row.
		const uint32_t keys = read_port(k->rows[row]) & ((1u << COLUMNS) - 1);
		if (keys == 0)
			continue;
		// The count of trailing zeros is undefined for 0, which the test above has excluded. Keys
		// 0x108 give column 3.
		const int column = __builtin_ctz(keys);
		const int key = row * COLUMNS + column;
		// A key that stays held is not encoded again, so changing Shift or Control under it leaves
		// the latched code as it was.
		if (key != k->held)
		{
			const uint32_t m = read_port(k->modifiers);
			k->held = key;
			k->code = kr2376_key_code(row, column, m & 1, m & 2, m & 4);
			// When one key follows another without a gap the strobe is already 1, and set_strobe
			// would ignore another 1; dropping it first gives the callback a new edge. The code is
			// stored before this, so a callback that reads the data gets the new key.
			set_strobe(k, 0);
			set_strobe(k, 1);
		}
		// Later keys are not looked at while an earlier one is down. Once that is released, the
		// next pass encodes the later key as a new one.
		return;
	}
	// Forgetting the key lets a second press of it be encoded again.
	k->held = -1;
	set_strobe(k, 0);
}

void kr2376_start(running_device *device)
{
	kr2376_t *k = get_token(device);
	std::memset(k, 0, sizeof(*k));
	static const char *const row_tags[ROWS] = { "X0", "X1", "X2", "X3", "X4", "X5", "X6", "X7" };
	for (int i = 0; i < ROWS; i++)
		k->rows[i] = input_port_by_tag(device->machine, row_tags[i]);
	k->modifiers = input_port_by_tag(device->machine, "MODIFIERS");
	double clock = 50000.0;
	if (const kr2376_interface *intf = chip_config<kr2376_interface>(device))
	{
		devcb_resolve_write_line(&k->out_strobe, &intf->on_strobe, device);
		if (intf->clock > 0)
			clock = intf->clock;
	}
	// The cleared value 0 would stand for row 0, column 0, so no key needs -1.
	k->held = -1;
	k->scan_timer = timer_alloc(device->machine, scan_tick, k, __FILE__, __LINE__, "kr2376_scan_tick");
	// One pass takes 88 clocks: at the default 50000 Hz, 88 times 20 us is 1.76 ms.
	const attotime pass = attotime_make(0, chip_cycle_attos(clock) * ROWS * COLUMNS);
	timer_arm(k->scan_timer, pass, 0, pass);

	const char *module = "kr2376";
	CHIP_SAVE(device, module, 0, k->held);
	CHIP_SAVE(device, module, 0, k->code);
	CHIP_SAVE(device, module, 0, k->strobe);
	CHIP_SAVE(device, module, 0, k->pii);
	CHIP_SAVE(device, module, 0, k->dsii);
}

void kr2376_reset(running_device *device)
{
	kr2376_t *k = get_token(device);
	k->held = -1;
	k->code = 0;
	set_strobe(k, 0);
}

} // anonymous namespace

uint8_t kr2376_key_code(int row, int column, bool shift, bool control, bool alpha_lock)
{
	if (row < 0 || row >= ROWS || column < 0 || column >= COLUMNS)
		return 0;
	const char *entry = key_table[row][column];
	uint8_t code = uint8_t(entry[shift ? 1 : 0]);
	// Only lower-case letters change, so Alpha Lock leaves digits and signs alone, and with Shift
	// the letter is already upper case.
	if (alpha_lock && code >= 'a' && code <= 'z')
		code = uint8_t(code - 0x20);
	// With Control, 'a' (0x61) becomes 0x01, while '1' (0x31) lies below the range and passes
	// unchanged.
	if (control && code >= 0x40 && code <= 0x7f)
		code &= 0x1f;
	return code;
}

void kr2376_set_input_pin(running_device *device, int pin, int level)
{
	kr2376_t *k = get_token(device);
	const uint8_t l = level ? 1 : 0;
	if (pin == 6)
		k->pii = l;
	else if (pin == 20 && l != k->dsii)
	{
		// The strobe pin flips together with DSII, so the callback is told even though the strobe
		// itself did not change.
		k->dsii = l;
		devcb_call_write_line(&k->out_strobe, k->strobe ^ l);
	}
}

int kr2376_get_output_pin(running_device *device, int pin)
{
	const kr2376_t *k = get_token(device);
	if (pin == 16)
		return k->strobe ^ k->dsii;
	// Parity is counted on the uninverted code, so DSII has no effect on it. Code 0x61 has three
	// ones and gives 1 while PII is 0.
	if (pin == 7)
		return (__builtin_popcount(k->code) & 1) ^ k->pii;
	return 0;
}

uint8_t kr2376_data_r(running_device *device)
{
	const kr2376_t *k = get_token(device);
	// With code 0x61 and PII 0 the result is 0xE1; with DSII at 1 the low bits become 0x1E and the
	// result 0x9E.
	const uint8_t data = uint8_t((k->code ^ (k->dsii ? 0x7f : 0)) & 0x7f);
	return uint8_t(data | (kr2376_get_output_pin(device, 7) << 7));
}

void kr2376_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(kr2376_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(kr2376_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(kr2376_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "SMC KR2376"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Keyboard encoder"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/kr2376.cpp"); break;
	}
}
