// sed1330.cpp - the Seiko-Epson SED1330 LCD controller.
#include "drux/video/sed1330.h"

#include "drux/video/lcdpixels.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <cstdint>
#include <cstring>

namespace {

// Emulates an LCD controller that is programmed through a command port and a data port. A command
// byte is latched and restarts the parameter count; the data bytes after it are decoded by that
// command and their position, so the order of writes matters. Display memory lies behind two
// callbacks resolved at start: data reads and memory writes use it at the cursor, which then
// moves, while the update reads it from the panel start addresses. The update draws from whatever
// the registers hold at that moment, one panel above the other.
enum : uint8_t
{
	// DISP_OFF and DISP_ON differ only in bit 0, which the data port stores as the on/off state.
	// CSRDIR stands for four codes, since its low two bits carry the direction.
	SYSTEM_SET = 0x40, MWRITE = 0x42, SCROLL = 0x44, CSRW = 0x46, CSRDIR = 0x4c, DISP_OFF = 0x58, DISP_ON = 0x59,
	HDOT_SCR = 0x5a, OVLAY = 0x5b, CGRAM_ADR = 0x5c, CSRFORM = 0x5d
};

// Sizes are held as real counts, one more than the byte written, so 0 can only mean not yet
// programmed. A register added here also needs a row in the save table of sed1330_start; the
// callbacks and device pointers are set again at each start and are not saved.
struct sed1330_state
{
	devcb_resolved_read8  in_vd_func;
	devcb_resolved_write8 out_vd_func;
	int32_t  bf;
	uint8_t  ir, dor;
	int32_t  pbc;
	int32_t  d, sleep;
	uint16_t sag;
	int32_t  m0, m1, m2, ws, iv, wf, fx, fy, cr, tcr, lf;
	uint16_t ap;
	uint16_t sad1, sad2, sad3, sad4;
	int32_t  sl1, sl2;
	int32_t  hdotscr;
	uint16_t csr;
	int32_t  cd;
	int32_t  crx, cry, cm;
	int32_t  fc, fp;
	int32_t  mx, dm, ov;
	running_device *screen;
	running_device *device;
};

sed1330_state *get_safe_token(running_device *device)
{
	return static_cast<sed1330_state *>(device->token);
}

// Word registers arrive as two parameters, and each helper keeps the other half. From 0x1234, a
// low byte of 0x80 gives 0x1280, then a high byte of 0x05 gives 0x0580; in between, the register
// holds a mix of new and old.
void set_low(uint16_t &word, uint8_t b) { word = uint16_t((word & 0xff00) | b); }
void set_high(uint16_t &word, uint8_t b) { word = uint16_t((word & 0x00ff) | (b << 8)); }

// Steps one byte forward or back, or one row of ap bytes up or down. The casts wrap the address at
// 16 bits, so 0xffff steps forward to 0.
void advance_cursor(sed1330_state *chip)
{
	switch (chip->cd)
	{
		case 0: chip->csr = uint16_t(chip->csr + 1); break;
		case 1: chip->csr = uint16_t(chip->csr - 1); break;
		case 2: chip->csr = uint16_t(chip->csr - chip->ap); break;
		default: chip->csr = uint16_t(chip->csr + chip->ap); break;
	}
}

void invalid_parameter(sed1330_state *chip, uint8_t b)
{
	logerror("SED1330 '%s' Invalid parameter byte %02x\n", dynstr_text(&chip->device->tag), b);
}

void sed1330_start(running_device *device)
{
	sed1330_state *chip = get_safe_token(device);
	const sed1330_interface *intf = static_cast<const sed1330_interface *>(device->baseconfig->static_config);
	chip->device = device;
	devcb_resolve_read8(&chip->in_vd_func, &intf->in_vd_func, device);
	devcb_resolve_write8(&chip->out_vd_func, &intf->out_vd_func, device);
	chip->screen = machine_find_device(device->machine, intf->screen_tag);
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// The sizes are written by hand and must match the field types: 1, 2 or 4 bytes.
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "sed1330->bf", &chip->bf, 4 },   { "sed1330->ir", &chip->ir, 1 },     { "sed1330->dor", &chip->dor, 1 },
		{ "sed1330->pbc", &chip->pbc, 4 }, { "sed1330->d", &chip->d, 4 },       { "sed1330->sleep", &chip->sleep, 4 },
		{ "sed1330->sag", &chip->sag, 2 }, { "sed1330->m0", &chip->m0, 4 },     { "sed1330->m1", &chip->m1, 4 },
		{ "sed1330->m2", &chip->m2, 4 },   { "sed1330->ws", &chip->ws, 4 },     { "sed1330->iv", &chip->iv, 4 },
		{ "sed1330->wf", &chip->wf, 4 },   { "sed1330->fx", &chip->fx, 4 },     { "sed1330->fy", &chip->fy, 4 },
		{ "sed1330->cr", &chip->cr, 4 },   { "sed1330->tcr", &chip->tcr, 4 },   { "sed1330->lf", &chip->lf, 4 },
		{ "sed1330->ap", &chip->ap, 2 },   { "sed1330->sad1", &chip->sad1, 2 }, { "sed1330->sad2", &chip->sad2, 2 },
		{ "sed1330->sad3", &chip->sad3, 2 }, { "sed1330->sad4", &chip->sad4, 2 }, { "sed1330->sl1", &chip->sl1, 4 },
		{ "sed1330->sl2", &chip->sl2, 4 }, { "sed1330->hdotscr", &chip->hdotscr, 4 }, { "sed1330->csr", &chip->csr, 2 },
		{ "sed1330->cd", &chip->cd, 4 },   { "sed1330->crx", &chip->crx, 4 },   { "sed1330->cry", &chip->cry, 4 },
		{ "sed1330->cm", &chip->cm, 4 },   { "sed1330->fc", &chip->fc, 4 },     { "sed1330->fp", &chip->fp, 4 },
		{ "sed1330->mx", &chip->mx, 4 },   { "sed1330->dm", &chip->dm, 4 },     { "sed1330->ov", &chip->ov, 4 },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
	// what SYSTEM SET, SCROLL and CSRFORM can write (0 before they are
	// written): the drawing loops' counts and the dots of a character
	running_machine *machine = device->machine;
	state_require_range(machine, chip->fx, 0, 8, "the sed1330's character width");
	state_require_range(machine, chip->fy, 0, 16, "the sed1330's character height");
	state_require_range(machine, chip->cr, 0, 256, "the sed1330's characters per line");
	state_require_range(machine, chip->sl1, 0, 256, "the sed1330's screen lines");
	state_require_range(machine, chip->crx, 0, 16, "the sed1330's cursor width");
	state_require_range(machine, chip->pbc, 0, INT32_MAX, "the sed1330's parameter count");
	// The status read shifts this flag into bit 6, so a loaded value of 2 would show up in bit 7
	// instead.
	state_require_bool(machine, chip->bf, "the sed1330's busy flag");
}

void sed1330_reset(running_device *) {}

// One panel's lines: bytes from data_base, the cursor in the text block at
// text_base; drawn from bitmap line first_line.
void draw_panel(sed1330_state *chip, bitmap_t *bitmap, const rectangle *clip, uint16_t data_base, uint16_t text_base,
                int first_line)
{
	for (int y = 0; y < chip->sl1; y++)
	{
		const int line = first_line + y;
		for (int x = 0; x < chip->cr; x++)
		{
			const uint8_t b = devcb_call_read8(&chip->in_vd_func, uint16_t(data_base + chip->ap * y + x));
			lcd_draw_dots(bitmap, clip, x * chip->fx, line, b, chip->fx, true);
		}
		// Besides skipping a hidden cursor, this keeps a character height of 0 from reaching the
		// divisions below.
		if (chip->fc == 0 || chip->fy == 0)
			continue;
		const int row_line = line % chip->fy;
		const bool on_cursor_line = chip->cm ? row_line < chip->cry : row_line == chip->cry;
		if (!on_cursor_line)
			continue;
		for (int x = 0; x < chip->cr; x++)
			if (uint16_t(text_base + (y / chip->fy) * chip->ap + x) == chip->csr)
				lcd_fill_dots(bitmap, clip, x * chip->fx, line, chip->crx, 1);
	}
}

} // anonymous namespace

uint8_t sed1330_status_r(running_device *device, uint32_t)
{
	return uint8_t(get_safe_token(device)->bf << 6);
}

void sed1330_command_w(running_device *device, uint32_t, uint8_t data)
{
	sed1330_state *chip = get_safe_token(device);
	chip->ir = data;
	chip->pbc = 0;
	// The direction takes effect at once, without a parameter: 0x4e matches the mask and sets cd
	// to 2, up one row.
	if ((data & 0xfc) == CSRDIR)
		chip->cd = data & 3;
}

// Reads at the cursor whatever command is latched, and leaves the parameter count alone.
uint8_t sed1330_data_r(running_device *device, uint32_t)
{
	sed1330_state *chip = get_safe_token(device);
	const uint8_t b = devcb_call_read8(&chip->in_vd_func, chip->csr);
	advance_cursor(chip);
	return b;
}

void sed1330_data_w(running_device *device, uint32_t, uint8_t b)
{
	sed1330_state *chip = get_safe_token(device);
	// The index of this byte among the command's parameters, from 0; the count moves on only after
	// the switch.
	const int n = chip->pbc;
	switch (chip->ir)
	{
		case SYSTEM_SET:
			switch (n)
			{
				case 0:
					chip->m0 = b & 1;
					chip->m1 = (b >> 1) & 1;
					chip->m2 = (b >> 2) & 1;
					chip->ws = (b >> 3) & 1;
					chip->iv = (b >> 5) & 1;
					break;
				case 1:
					chip->fx = (b & 7) + 1;
					chip->wf = b >> 7;
					break;
				case 2: chip->fy = (b & 0x0f) + 1; break;
				// The sum is made in int, so a byte of 0xff gives 256 rather than wrapping to 0.
				case 3: chip->cr = b + 1; break;
				case 4: chip->tcr = b + 1; break;
				case 5: chip->lf = b + 1; break;
				case 6: set_low(chip->ap, b); break;
				case 7: set_high(chip->ap, b); break;
				default: invalid_parameter(chip, b); break;
			}
			break;
		// Takes any number of bytes; the cursor must move after the write, so that the first byte
		// lands on the address set.
		case MWRITE:
			devcb_call_write8(&chip->out_vd_func, chip->csr, b);
			advance_cursor(chip);
			break;
		case SCROLL:
			switch (n)
			{
				case 0: set_low(chip->sad1, b); break;
				case 1: set_high(chip->sad1, b); break;
				case 2: chip->sl1 = b + 1; break;
				case 3: set_low(chip->sad2, b); break;
				case 4: set_high(chip->sad2, b); break;
				case 5: chip->sl2 = b + 1; break;
				case 6: set_low(chip->sad3, b); break;
				case 7: set_high(chip->sad3, b); break;
				case 8: set_low(chip->sad4, b); break;
				case 9: set_high(chip->sad4, b); break;
				default: invalid_parameter(chip, b); break;
			}
			break;
		case CSRW:
		case CGRAM_ADR:
		{
			// Both commands load a 16-bit address, low byte first, so they share the code through
			// a reference.
			uint16_t &word = chip->ir == CSRW ? chip->csr : chip->sag;
			if (n == 0)
				set_low(word, b);
			else if (n == 1)
				set_high(word, b);
			else
				invalid_parameter(chip, b);
			break;
		}
		case DISP_OFF:
		case DISP_ON:
			chip->d = chip->ir & 1;
			chip->fc = b & 3;
			chip->fp = b >> 2;
			break;
		case HDOT_SCR: chip->hdotscr = b & 7; break;
		case OVLAY:
			chip->mx = b & 3;
			chip->dm = (b >> 2) & 3;
			chip->ov = (b >> 4) & 1;
			break;
		case CSRFORM:
			if (n == 0)
				chip->crx = (b & 0x0f) + 1;
			else if (n == 1)
			{
				chip->cry = (b & 0x0f) + 1;
				chip->cm = b >> 7;
			}
			else
				invalid_parameter(chip, b);
			break;
		default:
			logerror("SED1330 '%s' Unsupported instruction %02x\n", dynstr_text(&device->tag), chip->ir);
			break;
	}
	// a memory write's bytes count too: the count stops at its top
	if (chip->pbc < INT32_MAX)
		chip->pbc++;
}

void sed1330_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	sed1330_state *chip = get_safe_token(device);
	// Returning here leaves the bitmap as it was. Until a SCROLL command has set sl1, there are no
	// lines to draw.
	if (!chip->d || chip->dm != 0 || !chip->ws || chip->sl1 <= 0)
		return;
	draw_panel(chip, bitmap, cliprect, chip->sad2, chip->sad1, 0);
	draw_panel(chip, bitmap, cliprect, chip->sad4, chip->sad3, chip->sl1);
}

void sed1330_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(sed1330_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		// The cast only stores the pointer in a generic slot; it must be cast back to its real
		// type before the call.
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(sed1330_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(sed1330_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Seiko-Epson SED1330"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Seiko-Epson SED1330"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/video/sed1330"); break;
	}
}
