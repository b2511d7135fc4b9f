// i82720.cpp - the 82720 graphics display controller.
#include "drux/video/i82720.h"

#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/emucore.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "lib/util/palette.h"

#include <cstring>

namespace {

// Parameter bytes written to port 0 gather in a 16-byte ring, and a byte at port 1 first runs the
// command still waiting and then starts the next. A command runs when its last parameter arrives,
// at once if it takes none, or else when the next command byte comes, so each handler copes with
// missing parameters. Handlers work on the one global state: they write words into vram through
// EAD and the mask, or fill the same ring with results for the CPU to read. Drawing sets a dirty
// flag, and the screen update then turns vram words into pixels. Video start has to run first,
// because it allocates vram and sets the word count used to wrap addresses.
constexpr int FIFO_SIZE = 16, WIDTH = 640, HEIGHT = 400;
constexpr uint8_t NO_COMMAND = 0xff;
enum { DIR_PARAMETERS = 0, DIR_RESULTS = 1 };
enum { MODE_REPLACE = 0, MODE_COMPLEMENT, MODE_RESET, MODE_SET };

// The ring belongs to one side at a time: direction tells whether it holds parameters from the CPU
// or results for it. head is where the next byte goes in and tail where the next comes out.
struct gdc_state
{
	// Filled in before video start, which carries it over its clearing of the whole structure.
	compis_gdc_interface intf;
	uint16_t *vram;
	uint32_t  words;
	bitmap_t *bitmap;
	// Set by WDAT and GCHRD, cleared once the image has been rebuilt.
	int       dirty;
	uint8_t   fifo[FIFO_SIZE];
	// count is kept apart because head equals tail both when the ring is empty and when it is
	// full.
	int       head, tail, count, direction;
	uint8_t   command;
	int       expected;
	int       display_mode, words_per_line, display_width, hsync_width, lines_per_field;
	// Word address, not a byte address; word_at wraps it to the size of vram.
	uint32_t  ead;
	// The bits of a word that WDAT may change. GCHRD uses it as the position of a pixel and
	// rotates it along.
	uint16_t  mask;
	int       draw_mode;
	// dc counts repeats beyond the first, so 0 still means one word for WDAT and RDAT.
	int       dc, d, d2, d1, dm;
	int       figure_direction, figure_operation;
	int       gchr_zoom, display_zoom;
	int       display_cursor, lines_per_row, cursor_blink, cursor_top, cursor_rate, cursor_bottom;
	uint8_t   pram[16];
	log_once  said;   // SAID_*
};

gdc_state gdc;

// Each kind of port access is traced the first time: a program that polls
// the status port would otherwise log every read.
enum { SAID_STATUS_READ, SAID_FIFO_READ, SAID_UNKNOWN_READ, SAID_UNKNOWN_WRITE, SAID_PARAMETER_WITHOUT_COMMAND };

uint32_t pc_of(address_space *space)
{
	return (space != nullptr && space->device != nullptr)
	           ? uint32_t(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC))
	           : 0;
}

// The modulo wraps any address into vram: with 0x4000 words, address 0x4001 reaches word 1. words
// must not be zero here.
uint16_t &word_at(uint32_t a)
{
	return gdc.vram[a % gdc.words];
}

void fifo_empty(int direction)
{
	gdc.count = gdc.head = gdc.tail = 0;
	gdc.direction = direction;
}

// Returns false on an empty ring and leaves *b alone, which lets handlers treat each parameter as
// optional.
bool take(uint8_t *b)
{
	if (gdc.count == 0)
		return false;
	gdc.count--;
	*b = gdc.fifo[gdc.tail];
	gdc.tail = (gdc.tail + 1) % FIFO_SIZE;
	return true;
}

void push_result(uint8_t b)
{
	// The first result throws away parameters still in the ring, since both share it.
	if (gdc.direction == DIR_PARAMETERS)
		fifo_empty(DIR_RESULTS);
	// Results beyond 16 bytes are dropped: RDAT with dc = 7 fills the ring with eight words, and a
	// ninth word would be lost.
	if (gdc.count == FIFO_SIZE)
		return;
	gdc.fifo[gdc.head] = b;
	gdc.count++;
	gdc.head = (gdc.head + 1) % FIFO_SIZE;
}

uint32_t screen_words()
{
	return uint32_t(gdc.lines_per_field) * uint32_t(gdc.words_per_line);
}

// After each word of WDAT and RDAT. Without a words-per-line or
// lines-per-field value there is no screen to step through: EAD stays.
void step_address()
{
	const uint32_t total = screen_words();
	if (total == 0)
		return;
	if (gdc.figure_direction == 0)
	{
		// Direction 0 moves down one line. With 40 words a line and 400 lines, 15965 + 40 = 16005
		// is past 16000 and becomes 16005 % 40 + 1 = 6, the top of the next column.
		gdc.ead += uint32_t(gdc.words_per_line);
		if (gdc.ead > total)
			gdc.ead = (gdc.ead % uint32_t(gdc.words_per_line)) + 1;
	}
	else
		gdc.ead++;
	// Keeps EAD inside the screen, so stepping on from the last word returns to word 0.
	gdc.ead %= total;
}

// Bits outside the mask keep their value in all four modes. For a word of 0x00F0, data 0x1234 and
// mask 0x00FF, replace gives 0x0034, complement 0x00C4, reset 0x00C0 and set 0x00F4.
void write_word(uint32_t address, uint16_t data, uint16_t mask, int mode)
{
	uint16_t &w = word_at(address);
	switch (mode)
	{
		case MODE_REPLACE: w = uint16_t((w & ~mask) | (data & mask)); break;
		case MODE_COMPLEMENT: w ^= data & mask; break;
		case MODE_RESET: w &= uint16_t(~(data & mask)); break;
		default: w |= data & mask; break;
	}
}

// Applies as many of the eight parameters as arrived; fields whose byte is missing keep their old
// value.
void cmd_sync()
{
	uint8_t p[8];
	int n = 0;
	while (n < 8 && take(&p[n]))
		n++;
	if (n >= 1)
	{
		// Bit 5 counts 2 and bit 1 counts 1, so 0x02 gives 1 and 0x20 gives 2. The result stays
		// within 0 to 3, the range of names.
		gdc.display_mode = 2 * ((p[0] >> 5) & 1) + ((p[0] >> 1) & 1);
		static const char *const names[4] = { "Mixed", "Graphics", "Character", "Invalid" };
		logerror("gdc_cmd_sync: mode byte = %02X\n", p[0]);
		logerror("gdc_cmd_sync: mode is %s\n", names[gdc.display_mode]);
	}
	if (n >= 2)
	{
		// Bit 0 is dropped before adding 2: 0x26 and 0x27 both give 40 words. PITCH can later
		// change words_per_line while display_width stays.
		gdc.words_per_line = gdc.display_width = (p[1] & 0xfe) + 2;
		logerror("gdc_cmd_sync: words_per_line set to %d\n", gdc.words_per_line);
		logerror("gdc_cmd_sync: display_width set to %d\n", gdc.display_width);
	}
	if (n >= 3)
		gdc.hsync_width = (p[2] & 0x1f) + 1;
	if (n == 8)
	{
		// A ten-bit value split over two bytes, hence the wait for all eight: p[6] = 0x90 and p[7]
		// = 0x01 give 400 lines.
		gdc.lines_per_field = ((p[7] & 3) << 8) | p[6];
		logerror("gdc: display mode   = %d\n", gdc.display_mode);
		logerror("gdc: words_per_line = %d\n", gdc.words_per_line);
		logerror("gdc: horiz_sync_width = %d\n", gdc.hsync_width);
		logerror("gdc: lines_per_field = %d\n", gdc.lines_per_field);
	}
}

void cmd_figs()
{
	// The defaults go in first, so values whose parameters do not arrive end up with these and not
	// with those of an earlier figure.
	gdc.dc = 0;
	gdc.d = 8;
	gdc.d2 = 8;
	gdc.d1 = 0xff;
	gdc.dm = 0xff;
	uint8_t p;
	if (!take(&p))
		return;
	gdc.figure_operation = (p & 0xf0) >> 3;
	gdc.figure_direction = p & 3;
	logerror("gdc_cmd_figs: Operation = %x\n", unsigned(gdc.figure_operation));
	logerror("gdc_cmd_figs: Direction = %x\n", unsigned(gdc.figure_direction));
	// The order of this table is the order in which the byte pairs arrive after the first
	// parameter.
	int *values[5] = { &gdc.dc, &gdc.d, &gdc.d2, &gdc.d1, &gdc.dm };
	for (int i = 0; i < 5; i++)
	{
		uint8_t low, high;
		if (!take(&low))
			return;
		// A low byte without its high byte is still stored, and then ends the list. The high byte
		// adds six bits, so 0x27 followed by 0x01 gives 0x127.
		const bool has_high = take(&high);
		*values[i] = has_high ? (low | ((high & 0x3f) << 8)) : low;
		logerror("gdc_cmd_figs: dc[%d] = %x\n", i, unsigned(*values[i]));
		if (!has_high)
			return;
	}
}

// Bits 0 and 1 of the command choose the write mode, bits 3 and 4 the transfer: 0x00 whole words,
// 0x10 low bytes, 0x18 high bytes. One run can consume several data words from the ring.
void cmd_wdat()
{
	gdc.draw_mode = gdc.command & 3;
	const int type = gdc.command & 0x18;
	// Byte transfers narrow the mask below, so it is saved here and put back at the end.
	const uint16_t saved_mask = gdc.mask;
	uint8_t low;
	while (take(&low))
	{
		uint16_t data = low;
		if (type == 0x00)
		{
			// An odd last byte is written as a word with a zero high byte.
			uint8_t high;
			if (take(&high))
				data = uint16_t(low | (high << 8));
		}
		else if (type == 0x10)
			gdc.mask &= 0x00ff;
		else if (type == 0x18)
		{
			gdc.mask &= 0xff00;
			data = uint16_t(low << 8);
		}
		else
			break;
		logerror("gdc_cmd_wdat: data = %04X, dc = %02X, mod = %x", unsigned(data), unsigned(gdc.dc),
		         unsigned(gdc.draw_mode));
		logerror(" mask = %04X, transfer = %02X\n", unsigned(gdc.mask), unsigned(type));
		// Each data word is written dc + 1 times, with EAD moving after each: dc = 39 fills 40
		// words from one parameter pair.
		for (int i = 0; i <= gdc.dc; i++)
		{
			write_word(gdc.ead, data, gdc.mask, gdc.draw_mode);
			gdc.dirty = 1;
			step_address();
		}
	}
	gdc.dc = 0;
	gdc.mask = saved_mask;
}

// Queues dc + 1 words, low byte first, with the bits outside the mask read as zero.
void cmd_rdat()
{
	for (int i = 0; i <= gdc.dc; i++)
	{
		const uint16_t value = uint16_t(gdc.mask & word_at(gdc.ead));
		step_address();
		push_result(uint8_t(value));
		push_result(uint8_t(value >> 8));
	}
}

// Draws the 8 x 8 pattern in pram[15] down to pram[8], starting at EAD and going up the screen,
// each pattern bit repeated z times both ways. Until a ZOOM command sets z it is 0, and the loops
// draw nothing.
void cmd_gchrd()
{
	const int z = gdc.gchr_zoom, wpl = gdc.words_per_line;
	const uint32_t ead0 = gdc.ead;
	const uint16_t mask0 = gdc.mask;
	for (int r = 0; r < 8; r++)
	{
		const uint8_t pattern = gdc.pram[15 - r];
		for (int k = 0; k < z; k++)
		{
			// Each line lies words_per_line below the last in address: with z = 2 and 40 words a
			// line, r = 3 and k = 1 give ead0 - 280. Going below zero wraps the unsigned value,
			// and as vram is a power of two in words, word_at still finds the matching word near
			// its end.
			gdc.ead = ead0 - uint32_t((z * r + k) * wpl);
			logerror("gdc_cmd_gchrd: pram : %1x\n", unsigned(pattern));
			// Every line starts again at the pixel position EAD and the mask gave at the
			// beginning.
			gdc.mask = mask0;
			for (int b = 0; b < 8; b++)
				for (int rep = 0; rep < z; rep++)
				{
					const uint16_t data = uint16_t((((pattern >> b) & 1) ? gdc.mask : 0) | (~gdc.mask & word_at(gdc.ead)));
					write_word(gdc.ead, data, 0xffff, gdc.draw_mode);
					// When the mask leaves bit 15 it comes back at bit 0 and EAD moves on, so a
					// pattern may straddle two words.
					const bool carry = gdc.mask & 0x8000;
					gdc.mask = uint16_t((gdc.mask << 1) | (carry ? 1 : 0));
					if (carry)
						gdc.ead++;
				}
		}
	}
	gdc.dirty = 1;
	// EAD is left 8 * z lines further up, where a following character would continue.
	gdc.ead = ead0 - uint32_t(8 * z * wpl);
	gdc.mask = mask0;
}

// An 18-bit start address: two whole bytes and the low two bits of the third.
uint32_t pram_sad()
{
	return uint32_t(gdc.pram[0] | (gdc.pram[1] << 8) | (gdc.pram[2] << 16)) & 0x3ffff;
}

void cmd_pram()
{
	const int start = gdc.command & 0x8f;
	const uint32_t old_sad = pram_sad();
	uint8_t taken[FIFO_SIZE];
	int n = 0;
	uint8_t b;
	while (n < FIFO_SIZE && take(&b))
	{
		// 0x78 starts at offset 8 and can replace the pattern bytes GCHRD reads. Bytes that would
		// fall past offset 15 are logged but not stored.
		if (start + n <= 15)
			gdc.pram[start + n] = b;
		taken[n++] = b;
	}
	for (int i = n - 1; i >= 0; i--)
	{
		char picture[9];
		// Bit 0 is printed first, as the screen update places it leftmost.
		for (int bit = 0; bit < 8; bit++)
			picture[bit] = ((taken[i] >> bit) & 1) ? 'X' : ' ';
		picture[8] = 0;
		logerror("gdc_cmd_pram: %s\n", picture);
	}
	if (pram_sad() != old_sad)
		logerror("gdc_cmd_pram: base_addr changed from %08X to %08X\n", unsigned(old_sad), unsigned(pram_sad()));
}

// Runs gdc.command with whatever the ring holds. The caller must set the command beforehand,
// because WDAT and PRAM decode their options from it.
void gdc_command()
{
	const uint8_t c = gdc.command;
	uint8_t p1, p2, p3;
	switch (c)
	{
		case 0x00:
			logerror("gdc_command: RESET\n");
			cmd_sync();
			fifo_empty(DIR_PARAMETERS);
			break;
		case 0x0e: logerror("gdc_command: SYNC_OFF\n"); cmd_sync(); break;
		case 0x0f: logerror("gdc_command: SYNC_ON\n"); cmd_sync(); break;
		case 0x0c: logerror("gdc_command: BCTRL_OFF\n"); break;
		case 0x0d: logerror("gdc_command: BCTRL_ON\n"); break;
		case 0x46:
			logerror("gdc_command: ZOOM\n");
			if (take(&p1))
			{
				// Both nibbles hold the factor less one: 0x31 gives a character zoom of 2 and a
				// display zoom of 4.
				gdc.gchr_zoom = (p1 & 0x0f) + 1;
				gdc.display_zoom = (p1 >> 4) + 1;
			}
			break;
		case 0x47:
			logerror("gdc_command: PITCH\n");
			if (take(&p1))
			{
				gdc.words_per_line = p1;
				logerror("gdc_cmd_pitch: words_per_line set to %d\n", gdc.words_per_line);
			}
			break;
		case 0x49:
			logerror("gdc_command: CURS\n");
			if (take(&p1))
			{
				gdc.ead = p1;
				if (take(&p2))
				{
					// With one or two bytes the address bits not sent are zero and the mask stays
					// as it was.
					gdc.ead = uint32_t(p1 | (p2 << 8));
					if (take(&p3))
					{
						gdc.ead |= uint32_t(p3 & 3) << 16;
						// The high nibble names a bit of the word: p3 = 0x52 sets address bit 17
						// and a mask of 0x0020.
						gdc.mask = uint16_t(1 << (p3 >> 4));
					}
				}
				logerror("gdc_cmd_curs: ead = %08X, ", unsigned(gdc.ead));
				logerror("mask = %04X\n", unsigned(gdc.mask));
			}
			break;
		case 0x4a:
			logerror("gdc_command: MASK\n");
			// A single byte is consumed but does not change the mask.
			if (take(&p1) && take(&p2))
			{
				gdc.mask = uint16_t(p1 | (p2 << 8));
				logerror("gdc_cmd_mask: mask = %04X\n", unsigned(gdc.mask));
			}
			break;
		case 0x4b:
			logerror("gdc_command: CCHAR\n");
			if (take(&p1))
			{
				gdc.display_cursor = p1 >> 7;
				gdc.lines_per_row = (p1 & 0x1f) + 1;
				logerror("gdc_cmd_cchar: Display cursor = %d\n", gdc.display_cursor);
				logerror("gdc_cmd_cchar: Lines per character row = %d\n", gdc.lines_per_row);
				if (take(&p2))
				{
					gdc.cursor_blink = !(p2 & 0x20);
					gdc.cursor_top = p2 & 0x1f;
					logerror("gdc_cmd_cchar: Cursor blinking = %d\n", gdc.cursor_blink);
					logerror("gdc_cmd_cchar: Cursor top line = %d\n", gdc.cursor_top);
					if (take(&p3))
					{
						// The rate is split: p2 = 0x40 and p3 = 0x03 give 8 + 3 = 11.
						gdc.cursor_rate = ((p2 >> 3) & 0x18) | (p3 & 7);
						gdc.cursor_bottom = p3 >> 3;
						logerror("gdc_cmd_cchar: Cursor blink rate = %d\n", gdc.cursor_rate);
						logerror("gdc_cmd_cchar: Cursor bottom line = %d\n", gdc.cursor_bottom);
					}
				}
			}
			break;
		case 0x4c: logerror("gdc_command: FIGS\n"); cmd_figs(); break;
		case 0x68: logerror("gdc_command: GCHRD\n"); cmd_gchrd(); break;
		case 0x6b: logerror("gdc_command: START\n"); break;
		case 0x6c: logerror("gdc_command: FIGD\n"); break;
		case 0x6e: logerror("gdc_command: VSYNC_SLAVE\n"); break;
		case 0x6f: logerror("gdc_command: VSYNC_MASTER\n"); break;
		case 0xc0:
			logerror("gdc_command: LPRD\n");
			for (int i = 0; i < 3; i++)
				push_result(0);
			break;
		case 0xe0: logerror("gdc_command: CURD\n"); break;
		default:
			// These commands carry options in their own bits. The 0xe4 tests ignore bits 0, 1, 3
			// and 4, so 0x20, 0x33 and 0x3b all count as WDAT.
			if ((c & 0x70) == 0x70)
			{
				logerror("gdc_command: PRAM write at offset %01X\n", unsigned(c & 0x8f));
				cmd_pram();
			}
			else if ((c & 0xe4) == 0x20)
			{
				logerror("gdc_command: WDAT\n");
				cmd_wdat();
			}
			else if ((c & 0xe4) == 0x24)
				logerror("gdc_command: DMAW\n");
			else if ((c & 0xe4) == 0xa0)
			{
				logerror("gdc_command: RDAT\n");
				cmd_rdat();
			}
			else if ((c & 0xe4) == 0xa4)
				logerror("gdc_command: DMAR\n");
			else
				logerror("GDC Unknown Command %04X\n", unsigned(c));
			break;
	}
	// Unused parameters would otherwise be taken by the next command. Results are left in place
	// for the CPU to read.
	if (gdc.direction == DIR_PARAMETERS && gdc.count > 0)
	{
		logerror("GDC Fifo not empty after processing command!\n");
		fifo_empty(DIR_PARAMETERS);
	}
}

// The number of parameters a command byte takes; -1 for none (executed
// at once).
int gdc_nbr_expected_params(uint8_t c)
{
	switch (c)
	{
		case 0x0c: case 0x0d: case 0x68: case 0x6b: case 0x6c: case 0x6e: case 0x6f: case 0xc0: case 0xe0:
			return -1;
		case 0x00: case 0x0e: case 0x0f: return 8;
		case 0x46: case 0x47: return 1;
		case 0x49: case 0x4b: return 3;
		case 0x4a: return 2;
		case 0x4c: return 11;
	}
	if ((c & 0xe4) == 0x24 || (c & 0xe4) == 0xa0 || (c & 0xe4) == 0xa4)
		return -1;
	// 16 is the size of the ring: these run when it is full, or earlier when another command byte
	// arrives.
	if ((c & 0x70) == 0x70 || (c & 0xe4) == 0x20)
		return 16;
	logerror("gdc_nbr_expected_params: cannot find command %X\n", unsigned(c));
	logerror("gdc_nbr_expected_params: cannot find command %X\n", unsigned(c));
	return 16;
}

// Called for the first read of each kind, and kept out of line so that ordinary port reads stay
// short.
__attribute__((noinline, cold)) void log_port_read(address_space *space, offs_t offset, unsigned kind, uint8_t result)
{
	const char *const port = kind == SAID_STATUS_READ ? "(Status) " : kind == SAID_FIFO_READ ? "(Fifo) " : nullptr;
	if (port != nullptr)
		logerror("%04X: GDC Port %04X %sRead", unsigned(pc_of(space)), unsigned(offset), port);
	else
		logerror("%04X: GDC UNKNOWN Port Read %04X", unsigned(pc_of(space)), unsigned(offset));
	logerror(" returns %1X\n", unsigned(result));
}

} // anonymous namespace

void compis_gdc_configure(const compis_gdc_interface *intf)
{
	gdc.intf = *intf;
}

// Reading the status changes nothing in the ring, while reading port 1 consumes a result byte.
uint8_t compis_gdc_r(address_space *space, offs_t offset)
{
	uint8_t result = 0;
	unsigned kind = SAID_UNKNOWN_READ;
	switch (offset & 7)
	{
		case 0:
			kind = SAID_STATUS_READ;
			// After RDAT has queued three words, the status has 0x01 for six reads of port 1 and
			// then turns to 0x04. 0x02 is added while the ring holds 16 bytes.
			if (gdc.direction == DIR_PARAMETERS)
				result = uint8_t(0x04 | (gdc.count == FIFO_SIZE ? 0x02 : 0));
			else
				result = gdc.count == 0 ? 0x04 : uint8_t(0x01 | (gdc.count == FIFO_SIZE ? 0x02 : 0));
			break;
		case 1:
			kind = SAID_FIFO_READ;
			if (gdc.direction == DIR_RESULTS)
				take(&result);
			break;
		default:
			break;
	}
	if (log_once_first(gdc.said, kind))
		log_port_read(space, offset, kind, result);
	return result;
}

void compis_gdc_w(address_space *space, offs_t offset, uint8_t data)
{
	switch (offset)
	{
		case 0:
			// NO_COMMAND is 0xff, so this turns away bytes that arrive after a command has
			// completed.
			if (gdc.command >= 0x80)
			{
				logerror_once(gdc.said, SAID_PARAMETER_WITHOUT_COMMAND, "GDC Got parameter without command\n");
				return;
			}
			// A new parameter discards results that were not read.
			if (gdc.direction == DIR_RESULTS)
				fifo_empty(DIR_PARAMETERS);
			if (gdc.count < FIFO_SIZE)
			{
				gdc.fifo[gdc.head] = data;
				gdc.count++;
				gdc.head = (gdc.head + 1) % FIFO_SIZE;
			}
			if (gdc.count == gdc.expected)
			{
				logerror("GDC: Number of parameters reached\n");
				gdc_command();
				gdc.command = NO_COMMAND;
			}
			break;
		case 1:
		{
			// A command byte also ends the list of the one before. The waiting command must run
			// before gdc.command is overwritten, since its handler reads it.
			if (gdc.command < 0x80)
				gdc_command();
			const int expected = gdc_nbr_expected_params(data);
			gdc.command = data;
			if (expected < 0)
			{
				logerror("GDC: Command takes zero parameters\n");
				gdc_command();
				gdc.command = NO_COMMAND;
			}
			else
				gdc.expected = expected;
			break;
		}
		default:
			logerror_once(gdc.said, SAID_UNKNOWN_WRITE, "%04X: GDC UNKNOWN Port Write %04X = %04X\n", unsigned(pc_of(space)),
			              unsigned(offset), unsigned(data));
			break;
	}
}

// The high byte of the bus is unused: it reads as zero and is cut off on writes.
uint16_t compis_gdc_16_r(address_space *space, offs_t offset, uint16_t)
{
	return compis_gdc_r(space, offset);
}

void compis_gdc_16_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	compis_gdc_w(space, offset, uint8_t(data));
}

void compis_gdc_vblank_w(address_space *, offs_t, uint8_t) {}

// The screen update draws with entries 0 and 2, black and green.
void palette_init_compis_gdc(running_machine *machine, const uint8_t *)
{
	static const uint32_t colours[16] = { 0xff000000, 0xff000000, 0xff21c842, 0xff5edc78, 0xff5455ed, 0xff7d76fc,
	                                      0xffd4524d, 0xff42ebf5, 0xfffc5554, 0xffff7978, 0xffd4c154, 0xffe6ce80,
	                                      0xff21b03b, 0xffc95bba, 0xffcccccc, 0xffffffff };
	for (uint32_t i = 0; i < 16; i++)
		palette_set_entry_color(machine->palette, i, colours[i]);
}

void video_start_compis_gdc(running_machine *machine)
{
	const compis_gdc_interface intf = gdc.intf;
	// Both sizes give a power of two in words, which the wrapping of negative addresses in GCHRD
	// relies on.
	if (intf.vram_size != 0x8000 && intf.vram_size != 0x20000)
		throw_fatalerror("error");
	std::memset(&gdc, 0, sizeof(gdc));
	gdc.intf = intf;
	gdc.words = uint32_t(intf.vram_size) / 2;
	gdc.vram = resource_pool_alloc_array_clear<uint16_t>(machine, gdc.words, __FILE__, __LINE__);
	gdc.bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, WIDTH, HEIGHT, BITMAP_FORMAT_INDEXED16);
	fifo_empty(DIR_PARAMETERS);
	gdc.command = NO_COMMAND;
	// The ring holds at most 16 bytes, so this count cannot be reached before a command sets its
	// own.
	gdc.expected = 17;
	machine->generic.videoram_size = gdc.words;
	video_start_generic_tmpbitmap(machine);
}

uint32_t video_update_compis_gdc(running_device *, bitmap_t *bitmap, const rectangle *cliprect)
{
	// With nothing drawn since the last update the previous image stands.
	if (!gdc.dirty || gdc.bitmap == nullptr)
		return UPDATE_HAS_NOT_CHANGED;
	const uint32_t sad = pram_sad();
	const uint32_t n = uint32_t(((gdc.pram[3] & 0x3f) << 8) | (gdc.pram[2] >> 4));
	// without a words-per-line value there is no line to place the words on
	if (gdc.words_per_line > 0)
		for (uint32_t i = sad; i < sad + n; i++)
		{
			const uint16_t w = word_at(i);
			const uint32_t o = (i - sad) % gdc.words;
			const int y = int(o / uint32_t(gdc.words_per_line));
			const int x = 16 * int(o % uint32_t(gdc.words_per_line));
			// Bit 0 is the leftmost of the 16 pixels, and pixels outside 640 x 400 are skipped.
			for (int bit = 0; bit < 16; bit++)
				if (x + bit < WIDTH && y < HEIGHT)
					*bitmap_addr16(gdc.bitmap, y, x + bit) = ((w >> bit) & 1) ? 2 : 0;
		}
	bitmap_copy_flip_scroll(bitmap, gdc.bitmap, 0, 0, 0, 0, cliprect);
	gdc.dirty = 0;
	return 0;
}
