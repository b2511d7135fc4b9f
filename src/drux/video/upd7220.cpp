// upd7220.cpp - the NEC uPD7220 graphics display controller.
#include "drux/video/upd7220.h"

#include "emu/addrmap.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstring>

namespace {

// The kind stored beside each FIFO byte tells process_fifo whether it starts a command or belongs
// to the current one. Results for the host are queued as parameters too.
enum { FIFO_EMPTY = 0, FIFO_COMMAND, FIFO_PARAMETER };
enum { FIFO_READ = 0, FIFO_WRITE };
enum : uint8_t
{
	SR_DATA_READY = 0x01, SR_FIFO_FULL = 0x02, SR_FIFO_EMPTY = 0x04, SR_VSYNC = 0x20, SR_HBLANK = 0x40,
	SR_LIGHT_PEN = 0x80
};
constexpr int FIFO_SIZE = 16, PARAMETERS = 16;

struct upd7220_state
{
	devcb_resolved_write_line out_drq_func, out_hsync_func, out_vsync_func;
	upd7220_display_func      display_func;
	running_device *          screen;
	running_device *          device;
	uint16_t                  mask;
	uint8_t                   pitch;
	uint32_t                  ead;
	uint16_t                  dad;
	uint32_t                  lad;
	uint8_t                   ra[16];
	// The next slot of ra to fill. At 16 the registers are full and further bytes are dropped.
	int                       ra_addr;
	uint8_t                   sr;
	uint8_t                   cr;
	// Parameters are stored from index 1, so pr[3] is the third one. Index 0 takes the bytes of
	// commands that put param_ptr back to 0.
	uint8_t                   pr[PARAMETERS + 1];
	// Where the next parameter goes. A command byte sets it to 1, so a value of n means that n - 1
	// parameters have arrived.
	int                       param_ptr;
	uint8_t                   fifo[FIFO_SIZE];
	int                       fifo_kind[FIFO_SIZE];
	// Index of the last queued byte, or -1 when the FIFO is empty.
	int                       fifo_ptr;
	int                       fifo_dir;
	uint8_t                   mode;
	uint8_t                   de;
	// When 1, the chip configures the screen and runs its own sync timers; when 0, both sync
	// timers are off.
	int32_t                   m;
	int32_t                   aw, al, vs, vfp, vbp, hs, hfp, hbp;
	int32_t                   dc, sc, br, ctop, cbot, lr;
	int32_t                   disp, gchr;
	emu_timer *               vsync_timer, *hsync_timer, *blank_timer;
	// Remembers which SAID_ messages have been logged, so a command repeated by a program does not
	// flood the log.
	log_once                  said;
};

enum
{
	SAID_INVALID_DISPLAY_MODE,
	SAID_FIGD, SAID_FIGS, SAID_WDAT, SAID_DMAW, SAID_RDAT, SAID_DMAR, SAID_INVALID_COMMAND
};

upd7220_state *get_safe_token(running_device *device)
{
	// The cast is unchecked: the device must be one whose token was sized by upd7220_get_info.
	return static_cast<upd7220_state *>(device->token);
}

const char *tag_of(const upd7220_state *chip)
{
	return dynstr_text(&chip->device->tag);
}

// The chip's own space of 0x40000 16-bit words. It must agree with the 18 address bits and the
// word shift given in upd7220_get_info.
ADDRESS_MAP_START(upd7220_map, 0, 16)
	AM_RANGE(0x00000, 0x3ffff) AM_RAM
ADDRESS_MAP_END

ROM_START(upd7220)
	ROM_REGION(0x100, "upd7220", ROMREGION_LOADBYNAME)
	ROM_LOAD("upd7220.bin", 0x0000, 0x0100, NO_DUMP)
ROM_END

/* ----- the FIFO ----- */

void fifo_clear(upd7220_state *chip)
{
	for (int i = 0; i < FIFO_SIZE; i++)
	{
		chip->fifo[i] = 0;
		chip->fifo_kind[i] = FIFO_EMPTY;
	}
	chip->fifo_ptr = -1;
	// The mask strips data ready, full and empty, and keeps the sync, blank and light pen bits.
	chip->sr = uint8_t((chip->sr & 0xf8) | SR_FIFO_EMPTY);
}

// A change of direction throws away whatever is queued, so results not yet read are lost once a
// command is written. Asking for the current direction keeps them.
void fifo_set_direction(upd7220_state *chip, int dir)
{
	if (chip->fifo_dir != dir)
		fifo_clear(chip);
	chip->fifo_dir = dir;
}

void queue(upd7220_state *chip, uint8_t data, int kind)
{
	// With 16 bytes queued, a further byte is dropped silently.
	if (chip->fifo_ptr < FIFO_SIZE - 1)
	{
		chip->fifo_ptr++;
		chip->fifo[chip->fifo_ptr] = data;
		chip->fifo_kind[chip->fifo_ptr] = kind;
		chip->sr &= ~SR_FIFO_EMPTY;
	}
}

// The oldest byte is in slot 0 and the rest shift down after it. Slots past fifo_ptr hold 0, since
// fifo_clear zeroes them and every shift brings in another 0, so an empty FIFO yields 0.
void dequeue(upd7220_state *chip, uint8_t *data, int *kind)
{
	*data = chip->fifo[0];
	*kind = chip->fifo_kind[0];
	if (chip->fifo_ptr < 0)
		return;
	for (int i = 0; i < FIFO_SIZE - 1; i++)
	{
		chip->fifo[i] = chip->fifo[i + 1];
		chip->fifo_kind[i] = chip->fifo_kind[i + 1];
	}
	chip->fifo[FIFO_SIZE - 1] = 0;
	chip->fifo_kind[FIFO_SIZE - 1] = FIFO_PARAMETER;
	chip->fifo_ptr--;
	// When the last byte leaves, data ready falls, so a host polling the status can tell that the
	// results are finished.
	if (chip->fifo_ptr == -1)
		chip->sr = uint8_t((chip->sr & ~SR_DATA_READY) | SR_FIFO_EMPTY);
}

/* ----- timers and the screen ----- */

void arm(upd7220_state *chip, emu_timer *timer, int line, int pixel, int state)
{
	timer_arm_once(timer, video_screen_get_time_until_pos(chip->screen, line, pixel), state);
}

int current_line(const upd7220_state *chip)
{
	return video_screen_get_vpos(chip->screen);
}

void vsync_tick(running_machine *, void *ptr, int32_t state)
{
	upd7220_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	if (state)
		chip->sr |= SR_VSYNC;
	else
		chip->sr &= ~SR_VSYNC;
	devcb_call_write_line(&chip->out_vsync_func, state);
	if (state)
		arm(chip, chip->vsync_timer, chip->vs, 0, 0);
	else
		arm(chip, chip->vsync_timer, 0, 0, 1);
}

// Chained in the same way as vsync_tick. The test on al prevents a modulo by zero; with al at 0
// the chain stops until recompute_parameters arms it again.
void hsync_tick(running_machine *, void *ptr, int32_t state)
{
	upd7220_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	devcb_call_write_line(&chip->out_hsync_func, state);
	if (state)
		arm(chip, chip->hsync_timer, current_line(chip), chip->hs, 0);
	else if (chip->al > 0)
		arm(chip, chip->hsync_timer, (current_line(chip) + 1) % chip->al, 0, 1);
}

// Changes only the status bit and drives no output line. Unlike the sync timers, this one is armed
// whatever the value of m.
void blank_tick(running_machine *, void *ptr, int32_t state)
{
	upd7220_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	if (state)
		chip->sr |= SR_HBLANK;
	else
		chip->sr &= ~SR_HBLANK;
	const int lines = chip->vs + chip->vbp + chip->al + chip->vfp - 1;
	if (state)
	{
		// Keeps the modulo from dividing by zero.
		if (lines > 0)
			arm(chip, chip->blank_timer, (current_line(chip) + 1) % lines, chip->hs + chip->hbp, 0);
	}
	else
		arm(chip, chip->blank_timer, current_line(chip), chip->hs + chip->hbp + 8 * chip->aw, 1);
}

void recompute_parameters(upd7220_state *chip)
{
	// Widths are counted in words of 16 pixels: aw 40, hs 8, hfp 4 and hbp 8 give 16 * 60 = 960
	// pixels a line.
	const int horiz = 16 * (chip->aw + chip->hs + chip->hfp + chip->hbp);
	const int vert = chip->vs + chip->vbp + chip->al + chip->vfp;
	// al is tested by itself because the hsync arming below takes a line number modulo al. A clock
	// of 0 would divide by zero in the pixel time.
	if (horiz <= 0 || vert <= 0 || chip->al <= 0 || chip->device->clock == 0)
	{
		// no timing yet: the screen keeps its geometry and nothing is timed
		logerror("uPD7220 '%s' Screen: no timing set\n", tag_of(chip));
		return;
	}
	// Eight pixels pass in each clock, so 2.5 MHz gives 50 ns a pixel.
	const attoseconds_t pixel = attoseconds_t(ATTOSECONDS_PER_SECOND / (8 * uint64_t(chip->device->clock)));
	const attoseconds_t frame = pixel * horiz * vert;
	rectangle visarea;
	// A line runs sync, back porch, display, front porch, which leaves exactly 16 * aw by al
	// visible pixels. In the 960-pixel example, x runs from 256 to 895, which is 640 pixels.
	visarea.min_x = 16 * (chip->hs + chip->hbp);
	visarea.max_x = horiz - 16 * chip->hfp - 1;
	visarea.min_y = chip->vs + chip->vbp;
	visarea.max_y = vert - chip->vfp - 1;
	logerror("uPD7220 '%s' Screen: %u x %u @ %f Hz\n", tag_of(chip), unsigned(horiz), unsigned(vert),
	         1.0 / (double(frame) * 1e-18));
	logerror("uPD7220 '%s' Visible Area: (%u, %u) - (%u, %u)\n", tag_of(chip), unsigned(visarea.min_x),
	         unsigned(visarea.min_y), unsigned(visarea.max_x), unsigned(visarea.max_y));
	// The timers are placed by beam position, so without a screen nothing can be armed.
	if (chip->screen == nullptr)
		return;
	if (chip->m)
	{
		video_screen_configure(chip->screen, horiz, vert, &visarea, frame);
		arm(chip, chip->hsync_timer, (current_line(chip) + 1) % chip->al, 0, 1);
		arm(chip, chip->vsync_timer, 0, 0, 1);
	}
	else
	{
		// With the vsync timer off, the vertical sync status bit follows upd7220_external_sync_w
		// instead.
		timer_set_enabled(chip->hsync_timer, 0);
		timer_set_enabled(chip->vsync_timer, 0);
	}
	arm(chip, chip->blank_timer, current_line(chip), chip->hs + chip->hbp + 8 * chip->aw, 1);
}

/* ----- commands ----- */

void command_sync(upd7220_state *chip)
{
	// Needs all eight parameters, in p[1] to p[8]; the callers make sure of it by testing for a
	// param_ptr of 9.
	const uint8_t *p = chip->pr;
	chip->mode = p[1];
	chip->aw = p[2] + 2;
	chip->hs = (p[3] & 0x1f) + 1;
	// Fields straddle bytes: vs takes its low three bits from the top of p[3] and its high two
	// from the bottom of p[4]. With p[3] = 0x47 and p[4] = 0x0d, hs is 8, vs is 10 and hfp is 4.
	chip->vs = ((p[4] & 0x03) << 3) | (p[3] >> 5);
	chip->hfp = (p[4] >> 2) + 1;
	chip->hbp = (p[5] & 0x3f) + 1;
	chip->vfp = p[6] & 0x3f;
	// Ten bits: p[7] = 0x90 and p[8] = 0x41 give 0x190, or 400 lines, and a vbp of 16.
	chip->al = ((p[8] & 0x03) << 8) | p[7];
	chip->vbp = p[8] >> 2;
	// The pitch is reset to the display width here, so a different pitch set by command 0x47 has
	// to come after this command.
	chip->pitch = uint8_t(p[2] + 2);
	const char *tag = tag_of(chip);
	logerror("uPD7220 '%s' Mode: %02x\n", tag, chip->mode);
	logerror("uPD7220 '%s' AW: %u\n", tag, unsigned(chip->aw));
	logerror("uPD7220 '%s' HS: %u\n", tag, unsigned(chip->hs));
	logerror("uPD7220 '%s' VS: %u\n", tag, unsigned(chip->vs));
	logerror("uPD7220 '%s' HFP: %u\n", tag, unsigned(chip->hfp));
	logerror("uPD7220 '%s' HBP: %u\n", tag, unsigned(chip->hbp));
	logerror("uPD7220 '%s' VFP: %u\n", tag, unsigned(chip->vfp));
	logerror("uPD7220 '%s' AL: %u\n", tag, unsigned(chip->al));
	logerror("uPD7220 '%s' VBP: %u\n", tag, unsigned(chip->vbp));
	logerror("uPD7220 '%s' PITCH: %u\n", tag, unsigned(chip->pitch));
	recompute_parameters(chip);
}

// Turning the FIFO around clears data ready along with the old contents, so the caller must set
// that bit after this call, not before.
void queue_results(upd7220_state *chip, const uint8_t *bytes, int count)
{
	fifo_set_direction(chip, FIFO_READ);
	for (int i = 0; i < count; i++)
		queue(chip, bytes[i], FIFO_PARAMETER);
}

// Takes one byte off the FIFO, files it as a command or parameter, then looks at the current
// command again. Commands with a fixed parameter count wait until param_ptr reaches one exact
// value, so they act once, when the last byte arrives.
void process_fifo(upd7220_state *chip)
{
	uint8_t data;
	int kind;
	dequeue(chip, &data, &kind);
	if (kind == FIFO_COMMAND)
	{
		chip->cr = data;
		chip->param_ptr = 1;
	}
	else
	{
		// bytes past the buffer are dropped
		if (chip->param_ptr <= PARAMETERS)
			chip->pr[chip->param_ptr] = data;
		if (chip->param_ptr <= PARAMETERS)
			chip->param_ptr++;
	}
	const int n = chip->param_ptr;
	const uint8_t cr = chip->cr;
	const uint8_t *p = chip->pr;
	const char *tag = tag_of(chip);
	if (cr == 0x4b)
	{
		if (n == 4)
		{
			// For example, 0x8f, 0xe3, 0x7a give lr 16, dc 1, ctop 3, sc 1, cbot 15, and br 11
			// from the low bits 3 and the high bits 2.
			chip->lr = (p[1] & 0x1f) + 1;
			chip->dc = p[1] >> 7;
			chip->ctop = p[2] & 0x1f;
			chip->sc = (p[2] >> 5) & 1;
			chip->br = ((p[3] & 0x07) << 2) | (p[2] >> 6);
			chip->cbot = p[3] >> 3;
			logerror("uPD7220 '%s' LR: %u\n", tag, unsigned(chip->lr));
			logerror("uPD7220 '%s' DC: %u\n", tag, unsigned(chip->dc));
			logerror("uPD7220 '%s' CTOP: %u\n", tag, unsigned(chip->ctop));
			logerror("uPD7220 '%s' SC: %u\n", tag, unsigned(chip->sc));
			logerror("uPD7220 '%s' BR: %u\n", tag, unsigned(chip->br));
			logerror("uPD7220 '%s' CBOT: %u\n", tag, unsigned(chip->cbot));
		}
	}
	else if (cr == 0x47)
	{
		// The command byte passes through here as well, before there is any pitch to store.
		if (kind != FIFO_COMMAND)
		{
			chip->pitch = data;
			logerror("uPD7220 '%s' PITCH: %u\n", tag, unsigned(chip->pitch));
		}
	}
	else if (cr == 0x00 && n == 1)
	{
		// The reset acts on the command byte alone. Eight parameters may follow, and they then set
		// the timing through command_sync.
		logerror("uPD7220 '%s' RESET\n", tag);
		chip->de = 0;
		chip->ra[0] = chip->ra[1] = chip->ra[2] = 0;
		// The first area becomes 0x19 * 16 = 400 lines from address 0 with its image bit clear, so
		// upd7220_update skips those lines until ra[3] is written again.
		chip->ra[3] = 0x19;
		chip->ead = 0;
		chip->dad = 0;
		chip->mask = 0;
	}
	else if (cr == 0x00 && n == 9)
		command_sync(chip);
	else if (cr == 0x00)
	{
	}
	else if (cr == 0x46)
	{
		if (kind != FIFO_COMMAND)
		{
			chip->gchr = p[1] & 0x0f;
			chip->disp = p[1] >> 4;
			logerror("uPD7220 '%s' GCHR: %01x\n", tag, unsigned(chip->gchr));
			logerror("uPD7220 '%s' DISP: %01x\n", tag, unsigned(chip->disp));
		}
	}
	else if (cr == 0x49)
	{
		if (n == 4)
		{
			// The bytes 0x34, 0x12, 0x52 give an 18-bit ead of 0x21234 and a dad of 5.
			chip->ead = uint32_t(p[1] | (p[2] << 8) | ((p[3] & 0x03) << 16));
			chip->dad = uint16_t(p[3] >> 4);
			logerror("uPD7220 '%s' EAD: %06x\n", tag, unsigned(chip->ead));
			logerror("uPD7220 '%s' DAD: %01x\n", tag, unsigned(chip->dad));
		}
	}
	else if (cr == 0x4a)
	{
		if (n == 3)
		{
			chip->mask = uint16_t(p[1] | (p[2] << 8));
			logerror("uPD7220 '%s' MASK: %04x\n", tag, unsigned(chip->mask));
		}
	}
	else if (cr == 0x6c)
		logerror_once(chip->said, SAID_FIGD, "uPD7220 '%s' Unimplemented command FIGD\n", tag);
	else if (cr == 0x4c)
		logerror_once(chip->said, SAID_FIGS, "uPD7220 '%s' Unimplemented command FIGS\n", tag);
	else if (cr == 0x6b)
	{
		chip->de = 1;
		logerror("uPD7220 '%s' DE: 1\n", tag);
	}
	else if (cr == 0xc0)
	{
		const uint8_t lad[3] = { uint8_t(chip->lad), uint8_t(chip->lad >> 8), uint8_t(chip->lad >> 16) };
		queue_results(chip, lad, 3);
		chip->sr = uint8_t((chip->sr | SR_DATA_READY) & ~SR_LIGHT_PEN);
	}
	else if (cr == 0xe0)
	{
		// Low byte first: an ead of 0x21234 and a dad of 5 are read back as 0x34, 0x12, 0x02,
		// 0x05, 0x00.
		const uint8_t cur[5] = { uint8_t(chip->ead), uint8_t(chip->ead >> 8), uint8_t(chip->ead >> 16),
			                     uint8_t(chip->dad), uint8_t(chip->dad >> 8) };
		queue_results(chip, cur, 5);
		chip->sr |= SR_DATA_READY;
	}
	else if (cr == 0x0e || cr == 0x0f)
	{
		if (n == 9)
			command_sync(chip);
	}
	else if (cr == 0x6e || cr == 0x6f)
	{
		// The low bit of the command is the new value. The timing is recomputed because m decides
		// whether the sync timers run.
		chip->m = cr & 1;
		logerror("uPD7220 '%s' M: %u\n", tag, unsigned(chip->m));
		recompute_parameters(chip);
	}
	else if (cr == 0x0c || cr == 0x0d)
	{
		chip->de = cr & 1;
		logerror("uPD7220 '%s' DE: %u\n", tag, unsigned(chip->de));
	}
	else if ((cr & 0xf0) == 0x70)
	{
		// The low four bits choose the first slot, so 0x74 starts at ra[4], the second display
		// area. The bytes that follow fill consecutive slots.
		if (kind == FIFO_COMMAND)
			chip->ra_addr = cr & 0x0f;
		else if (chip->ra_addr <= 15)
		{
			logerror("uPD7220 '%s' RA%u: %02x\n", tag, unsigned(chip->ra_addr), data);
			chip->ra[chip->ra_addr++] = data;
		}
		// Reuses pr[0] for every byte, because ra_addr does the counting for this command.
		chip->param_ptr = 0;
	}
	else if ((cr & 0xe4) == 0x20)
	{
		// The mask ignores bits 0x1b, so 0x20, 0x23 and 0x38 all arrive here.
		logerror_once(chip->said, SAID_WDAT, "uPD7220 '%s' Unimplemented command WDAT\n", tag);
		if (kind != FIFO_COMMAND)
			chip->param_ptr = 0;
	}
	else if ((cr & 0xe4) == 0x24)
		logerror_once(chip->said, SAID_DMAW, "uPD7220 '%s' Unimplemented command DMAW\n", tag);
	else if ((cr & 0xe4) == 0xa0)
		logerror_once(chip->said, SAID_RDAT, "uPD7220 '%s' Unimplemented command RDAT\n", tag);
	else if ((cr & 0xe4) == 0xa4)
		logerror_once(chip->said, SAID_DMAR, "uPD7220 '%s' Unimplemented command DMAR\n", tag);
	else
		logerror_once(chip->said, SAID_INVALID_COMMAND, "uPD7220 '%s' Invalid Command Byte %02x\n", tag, cr);
}

void upd7220_start(running_device *device)
{
	upd7220_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	const upd7220_interface *intf = static_cast<const upd7220_interface *>(device->baseconfig->static_config);
	chip->device = device;
	devcb_resolve_write_line(&chip->out_drq_func, &intf->out_drq_func, device);
	devcb_resolve_write_line(&chip->out_hsync_func, &intf->out_hsync_func, device);
	devcb_resolve_write_line(&chip->out_vsync_func, &intf->out_vsync_func, device);
	chip->display_func = intf->display_func;
	// upd7220_update calls the routine without a check, so a missing one must stop the machine
	// here.
	if (chip->display_func == nullptr)
		throw_fatalerror("%s: no display routine", dynstr_text(&device->tag));
	// The screen is optional: with no tag it stays null and recompute_parameters arms no timers.
	chip->screen = intf->screen_tag != nullptr ? machine_find_device(machine, intf->screen_tag) : nullptr;
	chip->vsync_timer = timer_alloc(machine, vsync_tick, device, __FILE__, __LINE__, "vsync_tick");
	chip->hsync_timer = timer_alloc(machine, hsync_tick, device, __FILE__, __LINE__, "hsync_tick");
	chip->blank_timer = timer_alloc(machine, blank_tick, device, __FILE__, __LINE__, "blank_tick");
	fifo_clear(chip);
	// fifo_clear keeps the upper status bits, so the whole register is set here.
	chip->sr = SR_FIFO_EMPTY;
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	state_register_entry(machine, module, tag, 0, "upd7220->ra", chip->ra, 1, 16, __FILE__, __LINE__);
	// Each size is in bytes and must match the type of its field; the loop below registers one
	// element for each entry.
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "upd7220->sr", &chip->sr, 1 },     { "upd7220->mode", &chip->mode, 1 }, { "upd7220->de", &chip->de, 1 },
		{ "upd7220->aw", &chip->aw, 4 },     { "upd7220->al", &chip->al, 4 },     { "upd7220->vs", &chip->vs, 4 },
		{ "upd7220->vfp", &chip->vfp, 4 },   { "upd7220->vbp", &chip->vbp, 4 },   { "upd7220->hs", &chip->hs, 4 },
		{ "upd7220->hfp", &chip->hfp, 4 },   { "upd7220->hbp", &chip->hbp, 4 },   { "upd7220->m", &chip->m, 4 },
		{ "upd7220->dc", &chip->dc, 4 },     { "upd7220->sc", &chip->sc, 4 },     { "upd7220->br", &chip->br, 4 },
		{ "upd7220->lr", &chip->lr, 4 },     { "upd7220->ctop", &chip->ctop, 4 }, { "upd7220->cbot", &chip->cbot, 4 },
		{ "upd7220->ead", &chip->ead, 4 },   { "upd7220->dad", &chip->dad, 2 },   { "upd7220->lad", &chip->lad, 4 },
		{ "upd7220->disp", &chip->disp, 4 }, { "upd7220->gchr", &chip->gchr, 4 }, { "upd7220->mask", &chip->mask, 2 },
		{ "upd7220->pitch", &chip->pitch, 1 },
	};
	for (const auto &e : entries)
		state_register_entry(machine, module, tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
	// the display's words and lines, its syncs and porches: what a SYNC command's fields can set
	state_require_range(machine, chip->aw, 0, 0xff + 2, "the upd7220's active words");
	state_require_range(machine, chip->al, 0, 0x3ff, "the upd7220's active lines");
	state_require_range(machine, chip->vs, 0, 0x1f, "the upd7220's vertical sync");
	state_require_range(machine, chip->hs, 0, 0x1f + 1, "the upd7220's horizontal sync");
	state_require_range(machine, chip->hfp, 0, 0x3f + 1, "the upd7220's horizontal front porch");
	state_require_range(machine, chip->hbp, 0, 0x3f + 1, "the upd7220's horizontal back porch");
	state_require_range(machine, chip->vfp, 0, 0x3f, "the upd7220's vertical front porch");
	state_require_range(machine, chip->vbp, 0, 0x3f, "the upd7220's vertical back porch");
}

void upd7220_reset(running_device *device)
{
	// Only the DRQ line is dropped. The registers keep their values until the host sends command
	// 0x00.
	devcb_call_write_line(&get_safe_token(device)->out_drq_func, 0);
}

} // anonymous namespace

// Even offsets return the status and change nothing. Odd offsets take the next result byte, and
// turn the FIFO to reading, which empties it if it was set to writing.
uint8_t upd7220_r(running_device *device, uint32_t offset)
{
	upd7220_state *chip = get_safe_token(device);
	if (!(offset & 1))
		return chip->sr;
	fifo_set_direction(chip, FIFO_READ);
	uint8_t data;
	int kind;
	dequeue(chip, &data, &kind);
	return data;
}

// Odd offsets carry commands and even ones parameters. Each write is followed at once by
// process_fifo, so a command takes effect before the call returns.
void upd7220_w(running_device *device, uint32_t offset, uint8_t data)
{
	upd7220_state *chip = get_safe_token(device);
	if (offset & 1)
	{
		fifo_set_direction(chip, FIFO_WRITE);
		queue(chip, data, FIFO_COMMAND);
	}
	else
		queue(chip, data, FIFO_PARAMETER);
	process_fifo(chip);
}

void upd7220_update(running_device *device, bitmap_t *bitmap, const rectangle *)
{
	upd7220_state *chip = get_safe_token(device);
	// With the display off the bitmap is left as the caller passed it, not blanked.
	if (!chip->de)
		return;
	switch (chip->mode & 0x22)
	{
		case 0x00:
		case 0x02:
			break;
		case 0x20:
			return;
		default:
			// said once, not at every frame the mode stays invalid
			logerror_once(chip->said, SAID_INVALID_DISPLAY_MODE, "uPD7220 '%s' Invalid Display Mode!\n",
			              tag_of(chip));
			return;
	}
	// the video memory: the main CPU's program space, or, in a machine
	// without a "maincpu", the chip's own word space
	running_device *cpu = machine_find_device(device->machine, "maincpu");
	address_space *space = cpu != nullptr ? device_get_space(cpu, ADDRESS_SPACE_PROGRAM) : nullptr;
	// Asked for only when the main CPU gives no program space, so exactly one of the two pointers
	// is used below.
	address_space *own = space == nullptr ? device_get_space(device, 0) : nullptr;
	if (space == nullptr && own == nullptr)
		return;
	// Runs on through both areas, so the second starts on the line below the end of the first.
	int y = 0;
	for (int area = 0; area < 2; area++)
	{
		const uint8_t *r = &chip->ra[area * 4];
		// With the four bytes 0x00, 0x40, 0x80, 0x59, sad is 0x4000, len is 0x190 + 8 = 408, im is
		// set and wd is clear.
		const uint32_t sad = uint32_t(r[0] | (r[1] << 8) | ((r[2] & 0x03) << 16));
		const int len = ((r[3] & 0x3f) << 4) | (r[2] >> 4);
		const bool im = (r[3] >> 6) & 1, wd = (r[3] >> 7) & 1;
		// Lines that are not drawn still advance y, which keeps the second area in its place.
		for (int n = 0; n < len; n++, y++)
		{
			// lines past the bitmap are cut
			if (!im || y >= bitmap->height)
				continue;
			const uint32_t line_address = sad + uint32_t(n * chip->pitch);
			for (int w = 0; w < chip->aw; w++)
			{
				// With wd set, each column steps two words through memory but still covers 16
				// pixels on the screen.
				const uint32_t address = line_address + uint32_t(wd ? 2 * w : w);
				// Addresses wrap at 18 bits. The chip's own space is read by byte address, hence
				// the shift, while the CPU's space takes the masked address as it is.
				const uint16_t data = own != nullptr ? memory_read_word_16le(own, (address & 0x3ffff) << 1)
				                                     : direct_read_raw_word(space, address & 0x3ffff);
				chip->display_func(device, bitmap, y, 16 * w, address, data);
			}
		}
	}
}

void upd7220_external_sync_w(running_device *device, int state)
{
	upd7220_state *chip = get_safe_token(device);
	logerror("uPD7220 '%s' External Synchronization: %u\n", tag_of(chip), unsigned(state));
	if (state)
		chip->sr |= SR_VSYNC;
	else
		chip->sr &= ~SR_VSYNC;
}

uint8_t upd7220_dack_r(running_device *, uint32_t) { return 0; }
void upd7220_dack_w(running_device *, uint32_t, uint8_t) {}
void upd7220_lpen_w(running_device *, int) {}

void upd7220_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// Tells the framework how much memory to give device->token, which get_safe_token casts
		// back to this type.
		case DEVICE_INFO_TOKEN_BYTES:     info->i = sizeof(upd7220_state); break;
		case DEVICE_INFO_CLASS:           info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_DATABUS_WIDTH_0: info->i = 16; break;
		case DEVICE_INFO_ADDRBUS_WIDTH_0: info->i = 18; break;
		// A shift of -1 makes each address count a 16-bit word, so 18 bits reach 0x3ffff words.
		case DEVICE_INFO_ADDRBUS_SHIFT_0: info->i = -1; break;
		case DEVICE_INFO_ROM_REGION:      info->p = const_cast<rom_entry *>(ROM_NAME(upd7220)); break;
		case DEVICE_INFO_DEFAULT_MAP_0:   info->p = const_cast<addrmap_token *>(upd7220_map); break;
		// Stored as a generic function pointer, so the compiler no longer checks the signature;
		// upd7220_start must keep the form that the framework calls.
		case DEVICE_INFO_START:           info->f = reinterpret_cast<genf>(upd7220_start); break;
		case DEVICE_INFO_RESET:           info->f = reinterpret_cast<genf>(upd7220_reset); break;
		case DEVICE_INFO_NAME:            std::strcpy(info->s, "NEC uPD7220"); break;
		case DEVICE_INFO_FAMILY:          std::strcpy(info->s, "NEC uPD7220"); break;
		case DEVICE_INFO_VERSION:         std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:     std::strcpy(info->s, "src/drux/video/upd7220"); break;
	}
}
