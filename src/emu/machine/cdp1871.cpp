// cdp1871.cpp - the RCA CDP1871A keyboard encoder.
#include "emu/machine/cdp1871.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Scans a key matrix from a periodic timer and turns an accepted key into a character code.
// scan_tick reads one line per tick and carries a key from candidate, seen once, to held, seen
// again; it then stores the code and raises DA and RPT. While a key is held, the ticks check just
// its line for the release. Reading the data lowers DA but leaves the held key, RPT and the code
// alone, so DA and RPT end independently.
constexpr int DRIVE_LINES = 11;
constexpr int CLOCKS_PER_LINE = 64;

struct cdp1871_state
{
	devcb_resolved_read8      in_d[DRIVE_LINES];
	devcb_resolved_read_line  in_shift;
	devcb_resolved_read_line  in_control;
	devcb_resolved_read_line  in_alpha;
	devcb_resolved_write_line out_da;
	devcb_resolved_write_line out_rpt;
	emu_timer *               scan_timer;
	int32_t                   drive;      // the line sensed next, 0-10
	int32_t                   sense;
	// Keys are numbered 0-87, so key >> 3 gives back the line and key & 7 the sense bit. Key 0 is
	// valid, which is why -1 stands for none.
	int32_t                   candidate;  // drive * 8 + sense seen last scan, or -1
	int32_t                   held;       // the encoded key while held, or -1
	int32_t                   da;
	int32_t                   rpt;
	uint8_t                   data;
};

cdp1871_state *get_safe_token(running_device *device)
{
	return static_cast<cdp1871_state *>(device->token);
}

void set_da(cdp1871_state *s, int level)
{
	// The handler is called on changes only, after the new level has been stored.
	if (s->da != level)
	{
		s->da = level;
		devcb_call_write_line(&s->out_da, level);
	}
}

void set_rpt(cdp1871_state *s, int level)
{
	if (s->rpt != level)
	{
		s->rpt = level;
		devcb_call_write_line(&s->out_rpt, level);
	}
}

int lowest_bit(uint8_t v)
{
	// When several keys on one line are down, the lowest sense bit wins.
	for (int b = 0; b < 8; b++)
		if (v & (1 << b))
			return b;
	return -1;
}

void scan_tick(running_machine *, void *ptr, int32_t)
{
	running_device *device = static_cast<running_device *>(ptr);
	cdp1871_state *s = get_safe_token(device);
	if (s->held >= 0)
	{
		// only the held key's line is watched until its release
		const uint8_t v = devcb_call_read8(&s->in_d[s->held >> 3], 0);
		if (!(v & (1 << (s->held & 7))))
		{
			// Clearing the candidate too means the same key must again be seen on two scans before
			// it is encoded a second time.
			s->held = -1;
			s->candidate = -1;
			set_rpt(s, 0);
		}
		return;
	}
	// The line is kept before s->drive moves on, because the key number and the candidate test
	// below belong to the line just read.
	const int drive = s->drive;
	s->drive = (drive + 1) % DRIVE_LINES;
	const int sense = lowest_bit(devcb_call_read8(&s->in_d[drive], 0));
	if (sense < 0)
	{
		// An empty line cancels only a candidate of its own. Otherwise the other ten lines would
		// erase it before the scan came round again.
		if (s->candidate >= 0 && (s->candidate >> 3) == drive)
			s->candidate = -1;
		return;
	}
	const int key = drive * 8 + sense;
	// A key that differs from the candidate replaces it and has to be confirmed in its turn.
	if (s->candidate != key)
	{
		s->candidate = key;
		return;
	}
	// The modifiers are sampled once, here, so changing SHIFT while the key is down does not alter
	// the code. The data is stored before DA rises, so a DA handler can read it at once.
	s->held = key;
	s->data = cdp1871_key_code(drive, sense, devcb_call_read_line(&s->in_shift) != 0,
	                           devcb_call_read_line(&s->in_control) != 0, devcb_call_read_line(&s->in_alpha) != 0);
	set_da(s, 1);
	set_rpt(s, 1);
}

void cdp1871_start(running_device *device)
{
	cdp1871_state *s = get_safe_token(device);
	const cdp1871_interface *intf = static_cast<const cdp1871_interface *>(device->baseconfig->static_config);
	running_machine *machine = device->machine;
	if (intf != nullptr)
	{
		for (int i = 0; i < DRIVE_LINES; i++)
			devcb_resolve_read8(&s->in_d[i], &intf->in_d_func[i], device);
		devcb_resolve_read_line(&s->in_shift, &intf->in_shift_func, device);
		devcb_resolve_read_line(&s->in_control, &intf->in_control_func, device);
		devcb_resolve_read_line(&s->in_alpha, &intf->in_alpha_func, device);
		devcb_resolve_write_line(&s->out_da, &intf->out_da_func, device);
		devcb_resolve_write_line(&s->out_rpt, &intf->out_rpt_func, device);
	}
	// A clock of 0 is replaced by 1 to avoid dividing by zero.
	const uint32_t clock = device->clock != 0 ? device->clock : 1;
	const attotime period = attotime_make(0, attoseconds_t(ATTOSECONDS_PER_SECOND / clock) * CLOCKS_PER_LINE);
	s->scan_timer = timer_alloc(machine, scan_tick, device, __FILE__, __LINE__, "cdp1871_scan_tick");
	timer_arm(s->scan_timer, period, 0, period);
	s->candidate = s->held = -1;

	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "cdp1871->drive", &s->drive, 4 }, { "cdp1871->candidate", &s->candidate, 4 },
		{ "cdp1871->held", &s->held, 4 },   { "cdp1871->da", &s->da, 4 },
		{ "cdp1871->rpt", &s->rpt, 4 },     { "cdp1871->data", &s->data, 1 },
	};
	for (const auto &e : entries)
		state_register_entry(machine, module, tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
	// the drive line and the keys index the matrix's lines
	state_require_index(machine, s->drive, DRIVE_LINES, "the cdp1871's drive line");
	state_require_range(machine, s->candidate, -1, DRIVE_LINES * 8 - 1, "the cdp1871's key");
	state_require_range(machine, s->held, -1, DRIVE_LINES * 8 - 1, "the cdp1871's held key");
	state_require_bool(machine, s->da, "the cdp1871's data available line");
	state_require_bool(machine, s->rpt, "the cdp1871's repeat line");
}

void cdp1871_reset(running_device *device)
{
	cdp1871_state *s = get_safe_token(device);
	s->drive = 0;
	s->candidate = s->held = -1;
	s->data = 0;
	set_da(s, 0);
	set_rpt(s, 0);
}

} // anonymous namespace

uint8_t cdp1871_key_code(int drive, int sense, bool shift, bool control, bool alpha)
{
	static const uint8_t line7[8] = { 0x20, 0x0d, 0x0a, 0x7f, 0x08, 0x09, 0x1b, 0x00 };
	if (drive < 0 || drive >= DRIVE_LINES || sense < 0 || sense > 7)
		return 0;
	uint8_t code;
	// This line has fixed codes that ignore all three modifiers.
	if (drive == 6)
		return line7[sense];
	// These lines ignore the modifiers too: drive 8, sense 3 gives 0x80 + 8 + 3 = 0x8B.
	if (drive >= 7)
		return uint8_t(0x80 + (drive - 7) * 8 + sense);
	// Drive 2, sense 1 gives 0x30 + 16 + 1 = 0x41, the letter A.
	code = uint8_t(0x30 + drive * 8 + sense);
	if (drive < 2)
	{
		// Flipping one bit swaps the two halves of the pair: 0x31 becomes 0x21 and 0x38 becomes
		// 0x28.
		if (shift)
			code ^= 0x10;
	}
	else if (code >= 0x41 && code <= 0x5a)
	{
		if (!shift && !alpha)
			code |= 0x20;
	}
	else if (shift)
		code = (code == 0x5f) ? 0x7f : uint8_t(code | 0x20);
	// This comes after the case step, but 0x41 and 0x61 both give 0x01, so SHIFT and ALPHA make no
	// difference to a control letter. Codes below 0x40 pass unchanged.
	if (control && code >= 0x40 && code <= 0x7f)
		code &= 0x1f;
	return code;
}

uint8_t cdp1871_data_r(running_device *device, uint32_t)
{
	cdp1871_state *s = get_safe_token(device);
	// The code itself stays, so a second read returns it again.
	set_da(s, 0);
	return s->data;
}

int cdp1871_da_r(running_device *device)
{
	return get_safe_token(device)->da;
}

int cdp1871_rpt_r(running_device *device)
{
	return get_safe_token(device)->rpt;
}

void cdp1871_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(cdp1871_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(cdp1871_start); break;
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(cdp1871_reset); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "RCA CDP1871"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "RCA CDP1800"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/machine/cdp1871"); break;
	}
}
