// ssem.cpp - the Manchester SSEM ("Baby"): the 32-word store and the
// accumulator shown as dots, edited bit by bit from the keyboard one line
// at a time, the halt switch, and a program loaded from a mandatory file:
// a store snapshot of 0 and 1 digits (".snp") or a small assembler
// listing (".asm").
//
// A store line is four bytes, most significant first; the leftmost bit
// shown is bit 31 of that word and the least significant bit of its
// number, so a word's value is its bit-reversal.
//
//   file    line 1: the count n of program lines; then n lines of
//           LLLL?payload: the store line (4 digits), one separator, from
//           character 5 the 32 bits (".snp") or "mne operand" (".asm")
#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "emu/cpu/ssem/ssem.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "emu/video/glyph5x7.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int STORE_LINES = 32;
constexpr int LINE_LIMIT = 99;   // the longest text line read, without its end

uint8_t *ssem_store;
uint8_t ssem_line;

uint32_t bitrev32(uint32_t v)
{
	uint32_t r = 0;
	for (int i = 0; i < 32; i++)
		r |= ((v >> i) & 1) << (31 - i);
	return r;
}

uint32_t store_word(int line)
{
	const uint8_t *p = ssem_store + 4 * line;
	return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void set_store_word(int line, uint32_t word)
{
	uint8_t *p = ssem_store + 4 * line;
	p[0] = uint8_t(word >> 24);
	p[1] = uint8_t(word >> 16);
	p[2] = uint8_t(word >> 8);
	p[3] = uint8_t(word);
}

running_device *maincpu(running_machine *machine) { return machine_find_device(machine, "maincpu"); }

uint32_t cpu_reg(running_device *cpu, int reg) { return uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + reg)); }

/* ----- the glyphs ----- */

struct glyph_table
{
	uint8_t rows[128][8];
	glyph_table()
	{
		std::memset(rows, 0, sizeof(rows));
		static const uint8_t dots[4][8] = {
			{ 0x00, 0x00, 0x10, 0x38, 0x10, 0x00, 0x00, 0x00 },
			{ 0x38, 0x7c, 0xfe, 0xfe, 0xfe, 0x7c, 0x38, 0x00 },
			{ 0xff, 0xff, 0xef, 0xc7, 0xef, 0xff, 0xff, 0xff },
			{ 0xc7, 0x83, 0x01, 0x01, 0x01, 0x83, 0xc7, 0xff },
		};
		std::memcpy(rows[1], dots, sizeof(dots));
		for (int c = 32; c < 127; c++)
		{
			const uint8_t *shape = glyph5x7(std::toupper(c));
			for (int r = 0; r < 7; r++)
				rows[c][r] = uint8_t(shape[r] << 2);
		}
		static const uint8_t a[8] = { 0x3c, 0x66, 0x66, 0x7e, 0x66, 0x66, 0x66, 0x00 };
		static const uint8_t zero[8] = { 0x3c, 0x66, 0x76, 0x7e, 0x6e, 0x66, 0x3c, 0x00 };
		static const uint8_t underscore[8] = { 0, 0, 0, 0, 0, 0, 0, 0x7f };
		static const uint8_t box[8] = { 0xff, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xff };
		std::memcpy(rows['A'], a, 8);
		std::memcpy(rows['a'], a, 8);
		std::memcpy(rows['0'], zero, 8);
		std::memcpy(rows['_'], underscore, 8);
		std::memcpy(rows[127], box, 8);
	}
};

const glyph_table &glyphs()
{
	static const glyph_table table;
	return table;
}

// Prints 8x8 glyphs from (x, y), every pixel written; codes of 0x80 and
// above only advance. Wraps at the visible area's right and bottom edges.
void ssem_glyph_printf(running_machine *machine, bitmap_t *bitmap, int x, int y, const char *format, ...)
    __attribute__((format(printf, 5, 6)));
void ssem_glyph_printf(running_machine *machine, bitmap_t *bitmap, int x, int y, const char *format, ...)
{
	static char text[32768];
	va_list args;
	va_start(args, format);
	std::vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	const rectangle *visarea = video_screen_get_visible_area(machine->primary_screen);
	const glyph_table &table = glyphs();
	for (const char *p = text; *p != 0; p++)
	{
		const uint8_t c = uint8_t(*p);
		if (c < 0x80)
			for (int r = 0; r < 8; r++)
			{
				if (y + r >= bitmap->height)
					break;
				uint32_t *row = bitmap_addr32(bitmap, y + r, 0);
				for (int b = 0; b < 8 && x + b < bitmap->width; b++)
					row[x + b] = (table.rows[c][r] & (0x80 >> b)) ? 0xffffffffu : 0;
			}
		x += 8;
		if (x >= visarea->max_x)
		{
			x = 0;
			y += 8;
			if (y >= visarea->max_y)
				y = 0;
		}
	}
}

uint32_t ssem_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	running_machine *machine = screen->machine;
	for (int j = 0; j < STORE_LINES; j++)
	{
		const uint32_t word = store_word(j);
		const bool current = j == ssem_line;
		for (int i = 0; i < 32; i++)
		{
			const bool set = (word >> (31 - i)) & 1;
			const char glyph = set ? (current ? 4 : 2) : (current ? 3 : 1);
			ssem_glyph_printf(machine, bitmap, 8 * i, 8 * j, "%c", glyph);
		}
	}
	running_device *cpu = maincpu(machine);
	const uint32_t a = cpu_reg(cpu, SSEM_A);
	for (int k = 0; k < 32; k++)
		ssem_glyph_printf(machine, bitmap, 8 * k, 264, "%c", ((a >> k) & 1) ? 2 : 1);
	ssem_glyph_printf(machine, bitmap, 0, 272, "LINE:%02d  VALUE:%08x  HALT:%d", ssem_line,
	                  bitrev32(store_word(ssem_line)), int(cpu_reg(cpu, SSEM_HALT)));
	return 0;
}

/* ----- the panel ----- */

enum { LINE_UP = 0x22, LINE_DOWN = 0x23, HALT_SWITCH = 0x24 };

// The fields' parameters, by number.
int panel_codes[HALT_SWITCH + 1];

void ssem_panel_changed(const input_field_config *field, void *param, uint32_t, uint32_t)
{
	running_machine *machine = field->port->machine;
	const int p = *static_cast<const int *>(param);
	uint32_t now;
	if (p < 32)
		now = (uint32_t(input_port_read(machine, p < 8 ? "EDIT0" : p < 16 ? "EDIT1" : p < 24 ? "EDIT2" : "EDIT3")) >>
		       (p & 7)) & 1;
	else
		now = (uint32_t(input_port_read(machine, "MISC")) >> (p - LINE_UP)) & 1;
	if (!now)
		return;
	if (p < 32)
		ssem_store[ssem_line * 4 + p / 8] ^= uint8_t(0x80 >> (p % 8));
	else if (p == LINE_UP)
		ssem_line = uint8_t((ssem_line - 1) & (STORE_LINES - 1));
	else if (p == LINE_DOWN)
		ssem_line = uint8_t((ssem_line + 1) & (STORE_LINES - 1));
	else
	{
		running_device *cpu = maincpu(machine);
		cpu_write_register(cpu, CPUINFO_REGISTER + SSEM_HALT, 1 - cpu_reg(cpu, SSEM_HALT));
	}
}

/* ----- the program loader ----- */

// One text line of at most LINE_LIMIT characters, without its end; the
// rest of a longer line is skipped. False at the end of the file.
bool read_line(running_device *image, std::string &line)
{
	char buffer[LINE_LIMIT + 1];
	if (image_file_gets(image, buffer, sizeof(buffer)) == nullptr)
		return false;
	const size_t end = std::strcspn(buffer, "\r\n");
	line.assign(buffer, end);
	if (end < std::strlen(buffer))
		return true;
	// no line end within the limit: drop the rest of the line
	while (image_file_gets(image, buffer, sizeof(buffer)) != nullptr)
		if (std::strcspn(buffer, "\r\n") < std::strlen(buffer))
			break;
	return true;
}

struct mnemonic
{
	const char *name;
	uint32_t    code;
};

const mnemonic mnemonics[] = {
	{ "num", 0 },       { "jmp", 0 },       { "jrp", 0x40000 }, { "ldn", 0x20000 },
	{ "sto", 0x60000 }, { "sub", 0x10000 }, { "cmp", 0x30000 }, { "stp", 0x70000 },
};

// A decimal number at the start of the text ("%d"), 0 when there is none;
// one too large for 32 bits is held at the limit.
int parse_int(const char *text)
{
	const long long v = std::strtoll(text, nullptr, 10);
	return int(std::max<long long>(INT32_MIN, std::min<long long>(INT32_MAX, v)));
}

uint32_t snp_word(const std::string &line)
{
	uint32_t word = 0;
	for (int i = 0; i < 32; i++)
		if (5 + size_t(i) < line.size() && line[5 + size_t(i)] == '1')
			word |= 0x80000000u >> i;
	return word;
}

uint32_t asm_word(const std::string &line)
{
	std::string name = line.size() > 5 ? line.substr(5, 3) : std::string();
	for (char &c : name)
		c = char(std::tolower(static_cast<unsigned char>(c)));
	const int operand = line.size() > 9 ? parse_int(line.c_str() + 9) : 0;
	for (const mnemonic &m : mnemonics)
		if (name == m.name)
			return bitrev32(uint32_t(operand)) + m.code;
	return 0;
}

// Runs before the machine starts: the store is taken from the region here.
int ssem_load(running_device *image)
{
	ssem_store = memory_region_base(image->machine, "maincpu");
	const char *filename = image_filename(image);
	std::string type = filename != nullptr ? filename : "";
	type = type.size() >= 4 ? type.substr(type.size() - 4) : std::string();
	for (char &c : type)
		c = char(std::tolower(static_cast<unsigned char>(c)));
	const bool snp = type == ".snp", assembler = type == ".asm";
	// the count line "1", its end, a store line's number and separator, and
	// one digit (".snp") or a mnemonic (".asm"): no shorter file holds a word
	if (image_check_length(image, assembler ? 10 : 8, UINT64_MAX) != 0)
		return 1;

	std::string line;
	if (!read_line(image, line))
		return 0;
	const int count = parse_int(line.c_str());
	for (int n = 0; n < count && read_line(image, line); n++)
	{
		const int index = parse_int(line.substr(0, 4).c_str());
		if (index < 0 || index >= STORE_LINES)
		{
			logerror("SSEM: program line %d names store line %d, outside 0-31: ignored\n", n + 1, index);
			continue;
		}
		if (snp)
			set_store_word(index, snp_word(line));
		else if (assembler)
			set_store_word(index, asm_word(line));
	}
	return 0;
}

void ssem_machine_reset(running_machine *) { ssem_line = 0; }

void ssem_machine_start(running_machine *machine)
{
	ssem_store = memory_region_base(machine, "maincpu");
	for (int i = 0; i <= HALT_SWITCH; i++)
		panel_codes[i] = i;
}

} // anonymous namespace

/* ----- address map ----- */

// clang-format off
static ADDRESS_MAP_START(ssem_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x007f) AM_RAM AM_REGION("maincpu", 0)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define SSEM_BIT(n, item) \
	PORT_BIT(1 << ((n) & 7), 0, KEYBOARD) PORT_NAME("Bit " #n) PORT_CODE(KEYCODE(ITEM_ID_##item)) \
	PORT_CHANGED(ssem_panel_changed, &panel_codes[n])

// clang-format off
INPUT_PORTS_START(ssem)
	PORT_START("EDIT0")
	SSEM_BIT(0, 1) SSEM_BIT(1, 2) SSEM_BIT(2, 3) SSEM_BIT(3, 4) SSEM_BIT(4, 5) SSEM_BIT(5, 6) SSEM_BIT(6, 7) SSEM_BIT(7, 8)
	PORT_START("EDIT1")
	SSEM_BIT(8, Q) SSEM_BIT(9, W) SSEM_BIT(10, E) SSEM_BIT(11, R) SSEM_BIT(12, T) SSEM_BIT(13, Y) SSEM_BIT(14, U) SSEM_BIT(15, I)
	PORT_START("EDIT2")
	SSEM_BIT(16, A) SSEM_BIT(17, S) SSEM_BIT(18, D) SSEM_BIT(19, F) SSEM_BIT(20, G) SSEM_BIT(21, H) SSEM_BIT(22, J) SSEM_BIT(23, K)
	PORT_START("EDIT3")
	SSEM_BIT(24, Z) SSEM_BIT(25, X) SSEM_BIT(26, C) SSEM_BIT(27, V) SSEM_BIT(28, B) SSEM_BIT(29, N) SSEM_BIT(30, M) SSEM_BIT(31, COMMA)
	PORT_START("MISC")
	PORT_BIT(0x01, 0, KEYBOARD) PORT_NAME("Line Up") PORT_CODE(KEYCODE(ITEM_ID_UP)) PORT_CHANGED(ssem_panel_changed, &panel_codes[LINE_UP])
	PORT_BIT(0x02, 0, KEYBOARD) PORT_NAME("Line Down") PORT_CODE(KEYCODE(ITEM_ID_DOWN)) PORT_CHANGED(ssem_panel_changed, &panel_codes[LINE_DOWN])
	PORT_BIT(0x04, 0, BUTTON1) PORT_NAME("Halt") PORT_PLAYER(1) PORT_CHANGED(ssem_panel_changed, &panel_codes[HALT_SWITCH])
	PORT_BIT(0xf8, 0, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef SSEM_BIT

/* ----- machine configuration ----- */

MCONFIG_START(ssem_machine_config)
	MCONFIG_CPU_ADD("maincpu", ssem_get_info, 700)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ssem_map)
	MCONFIG_MACHINE_START(ssem_machine_start)
	MCONFIG_MACHINE_RESET(ssem_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(20000000000000000LL)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(256, 280)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 279)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(ssem_video_update)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("snp,asm")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(ssem_load)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(ssem)
	ROM_REGION(0x80, "maincpu", 0)
	ROM_FILL(0x00, 0x80, 0x00)
ROM_END

/* ----- system record ----- */

extern const game_driver driver_ssem;
const game_driver driver_ssem = { "src/drux/drivers/ssem.cpp", "0", "ssem", "Small-Scale Experimental Machine (SSEM), 'Baby'",
	                              "1948", "Manchester University", ssem_machine_config, INPUT_PORTS_NAME(ssem), nullptr,
	                              ROM_NAME(ssem), "0", GAME_NO_SOUND };
