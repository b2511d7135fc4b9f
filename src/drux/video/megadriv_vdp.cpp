// megadriv_vdp.cpp - the Mega Drive VDP's CPU-facing half: port block,
// registers, command protocol, data port, colour tables, DMA, status word
// and HV counter.
//
// Every transfer runs to completion inside the port write; only the
// 68000-to-VRAM DMA's duration is modelled, by suspending the 68000.
#include "drux/video/megadriv_vdp.h"

#include "drux/machine/megadriv.h"
#include "emu/cpuexec.h"
#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/sound/sn76496.h"
#include "emu/timer.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <array>
#include <cstring>

// The state outlives single port accesses. code, address and cmd_pending carry a half-finished
// command from one write to the next, and the renderer's colour lookups live here beside the
// memories.
megadriv_vdp_state megadriv_vdp;

/* ----- V counter tables ----- */

namespace {

// A table of one byte per line laid out as runs of consecutive values.
struct vrun
{
	// Both ends are inclusive, so { 0x00, 0xEA } stands for 235 lines.
	uint8_t first, last;
};

// Expands the runs at compile time. Runs totalling more than N entries fail to compile, while a
// shorter total would leave zeros at the end, which is why the lengths are asserted separately
// below.
template <size_t N, size_t R>
constexpr std::array<uint8_t, N> vcounter_table(const vrun (&runs)[R])
{
	std::array<uint8_t, N> t{};
	size_t i = 0;
	// v has to be wider than a byte. Some runs end at 0xFF, and a uint8_t would wrap to 0 there
	// and keep the loop going.
	for (const vrun &r : runs)
		for (unsigned v = r.first; v <= r.last; v++)
			t[i++] = uint8_t(v);
	return t;
}

// The counter jumps back part way down the frame so that it still ends on 0xFF. Here 235 lines
// reach 0xEA, then 27 more run from 0xE5 to 0xFF, 262 in total.
constexpr vrun ntsc_v28_runs[] = { { 0x00, 0xEA }, { 0xE5, 0xFF } };
constexpr vrun ntsc_v30_runs[] = { { 0x00, 0xFF }, { 0x00, 0x05 } };
constexpr vrun pal_v28_runs[] = { { 0x00, 0xFF }, { 0x00, 0x02 }, { 0xCA, 0xFF } };
constexpr vrun pal_v30_runs[] = { { 0x00, 0xFF }, { 0x00, 0x0A }, { 0xD2, 0xFF } };

constexpr size_t run_length(const vrun *runs, size_t n)
{
	size_t len = 0;
	for (size_t i = 0; i < n; i++)
		len += runs[i].last - runs[i].first + 1u;
	return len;
}

static_assert(run_length(ntsc_v28_runs, 2) == 262 && run_length(ntsc_v30_runs, 2) == 262, "NTSC tables");
static_assert(run_length(pal_v28_runs, 3) == 313 && run_length(pal_v30_runs, 3) == 313, "PAL tables");

constexpr auto vcounter_ntsc_v28 = vcounter_table<262>(ntsc_v28_runs);
constexpr auto vcounter_ntsc_v30 = vcounter_table<262>(ntsc_v30_runs);
constexpr auto vcounter_pal_v28 = vcounter_table<313>(pal_v28_runs);
constexpr auto vcounter_pal_v30 = vcounter_table<313>(pal_v30_runs);

static_assert(vcounter_ntsc_v28[235] == 0xE5 && vcounter_ntsc_v28[261] == 0xFF, "NTSC V28 wrap");
static_assert(vcounter_pal_v28[258] == 0x02 && vcounter_pal_v28[259] == 0xCA, "PAL V28 wrap");
static_assert(vcounter_pal_v30[266] == 0x0A && vcounter_pal_v30[267] == 0xD2, "PAL V30 wrap");

megadriv_vdp_state &vdp = megadriv_vdp;

// True when either byte lane is masked off, whichever half of the word is being accessed.
inline bool is_byte_access(uint16_t mem_mask) { return (mem_mask & 0xFF00) == 0 || (mem_mask & 0x00FF) == 0; }
inline bool dma_enabled() { return (vdp.regs[1] & 0x10) != 0; }
inline uint32_t dma_length() { return uint32_t(vdp.regs[20]) << 8 | vdp.regs[19]; }
// Register 15 is the step in bytes. The sum wraps at 64 KB, and a step of 0 leaves the address
// where it is.
inline void advance_address() { vdp.address = uint16_t(vdp.address + vdp.regs[15]); }

running_device *maincpu(running_machine *machine) { return machine_find_device(machine, "maincpu"); }

/* ----- VRAM ----- */

// A word at byte address a, as the data port stores it: swapped at odd
// addresses, and copied into the sprite cache inside the sprite table.
void vram_write_word(uint16_t value)
{
	// At address 0x1001 the value 0x1234 goes into word 0x800 as 0x3412.
	const uint16_t a = vdp.address;
	if (a & 1)
		value = uint16_t(value << 8 | value >> 8);
	vdp.vram[a >> 1] = value;

	// The sprite table's place and size depend on register 12 bit 0. With the bit set, the table
	// is 1 KB and register 5 loses its low bit: 0x7D gives 0x7C << 9 = 0xF800. With it clear, the
	// table is 512 bytes. The 32-bit types let base + size reach 0x10000 without wrapping for a
	// table at the top of VRAM.
	uint32_t base, size, mask;
	if (vdp.regs[12] & 0x01)
		base = uint32_t(vdp.regs[5] & 0x7E) << 9, size = 0x400, mask = 0x3FF;
	else
		base = (uint32_t(vdp.regs[5]) << 9) & 0xFFFF, size = 0x200, mask = 0x1FF;
	if (a >= base && a < base + size)
		vdp.sat_cache[(a & mask) >> 1] = value;
	advance_address();
}

// VRAM is held as 16-bit words with the even byte address in the high half, whatever the host's
// byte order.
uint8_t vram_read_byte(uint16_t a)
{
	const uint16_t w = vdp.vram[a >> 1];
	return (a & 1) ? uint8_t(w) : uint8_t(w >> 8);
}

// Used by fill and copy. Unlike vram_write_word it neither steps the address nor touches
// sat_cache.
void vram_write_byte(uint16_t a, uint8_t b)
{
	uint16_t &w = vdp.vram[a >> 1];
	w = (a & 1) ? uint16_t((w & 0xFF00) | b) : uint16_t((w & 0x00FF) | b << 8);
}

// Runs when the data port is written while a fill is armed. The low byte goes to the current
// address once, then each pass puts the high byte at the neighbouring address. With address
// 0x1000, step 2 and data 0xAABB, 0xBB lands at 0x1000 and 0xAA at 0x1001, 0x1003 and so on. With
// step 1 the second pass overwrites the 0xBB.
void vram_fill(uint16_t data)
{
	vram_write_byte(vdp.address, uint8_t(data));
	for (uint32_t i = 0; i <= vdp.dma_fill_length; i++)
	{
		vram_write_byte(vdp.address ^ 1, uint8_t(data >> 8));
		advance_address();
	}
	vdp.regs[19] = vdp.regs[20] = 0;
}

/* ----- DMA from the 68000 side ----- */

enum class dma_target { vram, cram, vsram };

// Copies words from the 68000's address space through the console's dma_read hook. Without a hook
// nothing is copied and the DMA registers keep their values.
void dma_from_68k(running_machine *machine, dma_target target)
{
	// The source registers hold a word address, hence the doubling: 0x7F, 0x80, 0x00 in registers
	// 23, 22 and 21 give 0x7F8000 * 2 = 0xFF0000.
	uint32_t source = ((uint32_t(vdp.regs[23] & 0x7F) << 16) | (uint32_t(vdp.regs[22]) << 8) | vdp.regs[21]) * 2;
	const uint32_t bytes = (2 * dma_length()) & 0xFFFF;
	const uint32_t words = bytes ? bytes / 2 : 0x7FFF;
	const uint32_t wrap = (target == dma_target::vram) ? 0xE00000 : 0xFE0000;

	if (target == dma_target::vram)
	{
		// 3.5 bytes a microsecond; a full 64 KB transfer takes 18,724 ns
		const int64_t ns = bytes ? int64_t(bytes) * 1000 / 3500 : 18724;
		if (running_device *cpu = maincpu(machine))
			cpu_wait_for_time(cpu, attotime_make(0, ns * 1000000000));
	}

	const megadriv_dma_read_func read = megadriv_console.dma_read;
	if (read == nullptr)
		return;
	for (uint32_t i = 0; i < words; i++)
	{
		// Tested before each word, so a transfer starting at 0x7E with step 2 writes one word and
		// stops at 0x80.
		if (target == dma_target::vsram && vdp.address > 0x7F)
			return; // stops without the end-of-DMA update
		const uint16_t value = read(machine, source);
		switch (target)
		{
		case dma_target::vram:
			vram_write_word(value);
			break;
		case dma_target::cram:
			megadriv_vdp_cram_write(machine, (vdp.address & 0x7E) >> 1, value);
			advance_address();
			break;
		case dma_target::vsram:
			vdp.vsram[(vdp.address & 0x7E) >> 1] = value;
			advance_address();
			break;
		}
		source += 2;
		// The source has passed the top of the 24-bit bus. It continues at 0xE00000 for VRAM and
		// at 0xFE0000 for the colour and scroll memories.
		if (source > 0xFFFFFF)
			source = wrap;
	}

	// The advanced source goes back as a word address, so a following DMA that sets only a new
	// length carries on where this one ended.
	vdp.regs[21] = (source >> 1) & 0xFF;
	vdp.regs[22] = (source >> 9) & 0xFF;
	vdp.regs[23] = (source >> 17) & 0xFF;
	vdp.regs[19] = vdp.regs[20] = 0;
}

/* ----- control port ----- */

void debug_invalid_dma(const char *what)
{
	channel_printf_debug("setting vram %s (INVALID?) mode length registers are %02x %02x other regs! %02x %02x %02x(Mode Bits %02x) Enable %02x\n",
	                     what, vdp.regs[19], vdp.regs[20], vdp.regs[21], vdp.regs[22], vdp.regs[23] & 0xFF,
	                     vdp.regs[23] >> 6, dma_enabled() ? 1 : 0);
}

// Only records the fill. The data to fill with arrives with the next data port write, and
// data_write then calls vram_fill.
void arm_fill()
{
	vdp.dma_fill_pending = 1;
	vdp.dma_fill_length = uint16_t(dma_length());
}

// Runs as soon as the second command word is in, so length, source and mode registers must be set
// before the command. Codes with bit 5 clear are plain accesses and fall through to the default.
void dma_dispatch(running_machine *machine)
{
	// Mode 2 is fill and 3 is copy. Modes 0 and 1 both mean a 68000 transfer, because with bit 7
	// clear, bit 6 is part of the source address.
	const int mode = (vdp.regs[23] >> 6) & 3;
	const bool enabled = dma_enabled();
	switch (vdp.code)
	{
	case 0x20:
		channel_printf_debug("DMA bit set 0x20 but invalid??\n");
		break;
	case 0x21:
	case 0x31:
		if (!enabled)
			break;
		if (mode < 2)
			dma_from_68k(machine, dma_target::vram);
		else if (mode == 2)
			arm_fill();
		else
			megadriv_vdp_vram_copy(uint32_t(vdp.regs[22]) << 8 | vdp.regs[21], dma_length());
		break;
	case 0x23:
	case 0x25:
		if (mode == 3)
			debug_invalid_dma("copy");
		else if (!enabled)
			break;
		else if (mode == 2)
			arm_fill();
		else
			dma_from_68k(machine, vdp.code == 0x23 ? dma_target::cram : dma_target::vsram);
		break;
	case 0x30:
		if (mode < 2)
			debug_invalid_dma("68k->vram");
		else if (mode == 2)
			debug_invalid_dma("fill");
		else if (enabled)
			megadriv_vdp_vram_copy(uint32_t(vdp.regs[22]) << 8 | vdp.regs[21], dma_length());
		break;
	default:
		break;
	}
}

// The register number is in the high byte and the value in the low byte: 0x8F02 sets register 15,
// the address step, to 2.
void register_write(running_machine *machine, uint16_t word)
{
	int r = (word >> 8) & 0x3F;
	const uint8_t value = uint8_t(word);
	if (r & 0x20)
	{
		channel_printf_debug("reg error\n");
		r &= 0x1F;
	}
	vdp.regs[r] = value;

	// An interrupt that is already pending follows its enable bit at once: register 0 bit 4 for
	// level 4, register 1 bit 5 for level 6. Setting the bit late still raises the interrupt, and
	// clearing it withdraws the line.
	if (r == 0 && megadriv_console.hint_pending)
	{
		if (running_device *cpu = maincpu(machine))
			cpu_queue_input_line(cpu, 4, (value & 0x10) ? HOLD_LINE : CLEAR_LINE);
	}
	else if (r == 1 && megadriv_console.vint_pending)
	{
		if (running_device *cpu = maincpu(machine))
			cpu_queue_input_line(cpu, 6, (value & 0x20) ? HOLD_LINE : CLEAR_LINE);
	}
	// A register write also drops the current access code and address, so a new command is needed
	// before the data port can be written again.
	vdp.code = 0;
	vdp.address = 0;
}

void control_write(running_machine *machine, uint16_t word)
{
	// Cleared ahead of the dispatch below, so any control write cancels an armed fill but a fill
	// armed by this same command survives.
	vdp.dma_fill_pending = 0;
	// Tested before the register pattern: a second command word is taken as such even if its top
	// bits are 10.
	if (vdp.cmd_pending)
	{
		// The code's low two bits come from the top of the first word and the rest from bits 4-7
		// of the second. The address takes 14 bits from the first word and its top two from the
		// second. The pair 0x5234, 0x0082 gives code 0x21, a DMA to VRAM, at address 0x9234.
		vdp.code = uint8_t(((word & 0xF0) >> 2) | (vdp.cmd_word1 >> 14));
		vdp.address = uint16_t((vdp.cmd_word1 & 0x3FFF) | (word << 14));
		vdp.cmd_word2 = word;
		vdp.cmd_pending = 0;
		dma_dispatch(machine);
	}
	else if ((word & 0xC000) == 0x8000)
		register_write(machine, word);
	else
	{
		// The first word takes effect immediately, combined with the upper bits left by the
		// previous command's second word. No DMA starts until the second word arrives.
		vdp.cmd_word1 = word;
		vdp.cmd_pending = 1;
		vdp.code = uint8_t(((vdp.cmd_word2 & 0xF0) >> 2) | (word >> 14));
		vdp.address = uint16_t((word & 0x3FFF) | (vdp.cmd_word2 << 14));
	}
}

/* ----- data port ----- */

void data_write(running_machine *machine, uint16_t data)
{
	// Touching the data port ends a half-written command, so the next control word is read as a
	// first word or a register write. Reads do the same.
	vdp.cmd_pending = 0;
	if (vdp.dma_fill_pending)
	{
		vram_fill(data);
		return;
	}
	// Bits 4 and 5 of the code concern DMA and are ignored here. Writes under a code that is not a
	// write code are logged and leave the address unchanged.
	switch (vdp.code & 0x0F)
	{
	case 0x1:
		vram_write_word(data);
		break;
	case 0x3:
		megadriv_vdp_cram_write(machine, (vdp.address & 0x7E) >> 1, data);
		advance_address();
		break;
	case 0x5:
		vdp.vsram[(vdp.address & 0x7E) >> 1] = data;
		advance_address();
		break;
	case 0x0:
		logerror("Attempting to WRITE to DATA PORT in VRAM READ MODE\n");
		break;
	case 0x4:
		logerror("Attempting to WRITE to DATA PORT in VSRAM READ MODE\n");
		break;
	case 0x8:
		logerror("Attempting to WRITE to DATA PORT in CRAM READ MODE\n");
		break;
	default:
		logerror("Attempting to WRITE to DATA PORT in #UNDEFINED# MODE %1x %04x\n", vdp.code & 0x0F, data);
		break;
	}
}

// Valid reads step the address just as writes do. The error cases return early and do not.
uint16_t data_read(running_machine *machine)
{
	vdp.cmd_pending = 0;
	uint16_t value;
	switch (vdp.code & 0x0F)
	{
	case 0x0:
		value = vdp.vram[vdp.address >> 1];
		break;
	case 0x4:
		value = vdp.vsram[(vdp.address & 0x7E) >> 1];
		break;
	case 0x8:
		value = vdp.cram[(vdp.address & 0x7E) >> 1];
		break;
	case 0x1:
		logerror("Attempting to READ from DATA PORT in VRAM WRITE MODE\n");
		return uint16_t(random_next(machine));
	case 0x3:
		logerror("Attempting to READ from DATA PORT in CRAM WRITE MODE\n");
		return uint16_t(random_next(machine));
	case 0x5:
		logerror("Attempting to READ from DATA PORT in VSRAM WRITE MODE\n");
		return 0;
	default:
		logerror("Attempting to READ from DATA PORT in #UNDEFINED# MODE\n");
		return uint16_t(random_next(machine));
	}
	advance_address();
	return value;
}

void free_bitmap(running_machine *)
{
	// Clearing the pointer makes a later video start create a fresh bitmap instead of reusing a
	// destroyed one.
	bitmap_destroy(vdp.vdp_bitmap);
	vdp.vdp_bitmap = nullptr;
}

} // namespace

/* ----- lifecycle ----- */

void megadriv_vdp_init()
{
	// This also clears the bitmap pointer, so it must run before megadriv_vdp_video_start, not
	// after. Clearing by memset requires the state to stay a plain data structure.
	std::memset(&vdp, 0, sizeof(vdp));
}

void megadriv_vdp_video_start(running_machine *machine, int width, int height)
{
	// memories, registers, colour tables and line buffers all start at zero
	bitmap_t *bitmap = vdp.vdp_bitmap;
	// The bitmap pointer is saved around the clear, so a repeated start keeps the existing bitmap
	// and does not register a second exit callback.
	std::memset(&vdp, 0, sizeof(vdp));
	for (int i = 0; i < 4; i++)
		vdp.plane_pal_base[i] = vdp.sprite_pal_base[i] = uint8_t(i * 16);
	vdp.vdp_bitmap = bitmap;
	if (vdp.vdp_bitmap == nullptr)
	{
		vdp.vdp_bitmap = bitmap_create(width, height, BITMAP_FORMAT_RGB15);
		add_exit_callback(machine, free_bitmap);
	}
}

/* ----- colour write ----- */

void megadriv_vdp_cram_write(running_machine *machine, int index, uint16_t value)
{
	// The index is an entry number, not a byte address, and wraps at 64 colours.
	index &= 0x3F;
	vdp.cram[index] = value;
	// With this flag off, only the raw word is kept, and neither the palette nor the lookup tables
	// below change.
	if (!megadriv_console.colours_from_cram)
		return;

	const uint32_t r = (value >> 1) & 7, g = (value >> 5) & 7, b = (value >> 9) & 7;
	// Repeats the 3 bits to fill 8, so 0 stays 0, 7 becomes 255 and 5 becomes 160 | 20 | 2 = 182.
	auto widen = [](uint32_t c) { return (c << 5) | (c << 2) | (c >> 1); };
	if (machine != nullptr && machine->palette != nullptr)
		palette_set_entry_color(machine->palette, uint32_t(index),
		                        0xFF000000u | widen(r) << 16 | widen(g) << 8 | widen(b));

	// The lookups use 5 bits per colour. A component c is stored as 4c normally, 2c in shadow and
	// 16 + 2c in highlight, so 7 gives 28, 14 and 30.
	vdp.pal_normal[index] = vdp.pal_sprite[index] = uint16_t(r << 12 | g << 7 | b << 2);
	vdp.pal_shadow[index] = uint16_t(r << 11 | g << 6 | b << 1);
	vdp.pal_highlight[index] = uint16_t((r | 8) << 11 | (g | 8) << 6 | (b | 8) << 1);
}

/* ----- VRAM copy ----- */

void megadriv_vdp_vram_copy(uint32_t source, uint32_t length)
{
	// Bytes move one at a time, so an overlapping copy can read back what it has just written:
	// with step 1 and a destination one above the source, the first byte is repeated throughout.
	// The source wraps at 64 KB, and a length of 0 copies nothing.
	for (uint32_t k = 0; k < length; k++)
	{
		vram_write_byte(vdp.address, vram_read_byte(uint16_t(source + k)));
		advance_address();
	}
}

/* ----- status word and HV counter ----- */

int megadriv_vdp_hpos(running_machine *)
{
	const megadriv_console_state &con = megadriv_console;
	// Both counts are divisors below. Position 0 is reported until they and the timer are set up.
	if (con.scanline_timer == nullptr || con.frames_per_second <= 0 || con.lines_per_frame <= 0)
		return 0;
	// A CPU up to a cycle behind the timer's start sees a negative time: it
	// reads the start of the line, not the end of one
	const attotime since = timer_device_elapsed(con.scanline_timer);
	if (since.seconds < 0)
		return 0;
	const attoseconds_t line = ATTOSECONDS_PER_SECOND / con.frames_per_second / con.lines_per_frame;
	// Past the end of the line the position holds at hpos_scale instead of starting over.
	if (since.seconds > 0 || since.attoseconds >= line)
		return con.hpos_scale;
	return int(double(con.hpos_scale) * (double(since.attoseconds) / double(line)));
}

uint16_t megadriv_vdp_status_at(int h)
{
	const megadriv_console_state &con = megadriv_console;
	// The constant sets bits 13, 12, 10 and 9, and the lines below add the changing flags.
	uint16_t status = 0x3600;
	status |= (con.vint_pending ? 1 : 0) << 7;
	status |= (vdp.collision ? 1 : 0) << 5;
	status |= (con.odd_frame ? 0 : 1) << 4;
	// The blanking flag also reads as set while register 1 bit 6 has the display turned off.
	status |= ((vdp.regs[1] & 0x40) == 0 || con.in_vblank ? 1 : 0) << 3;
	status |= (h > 400 && h <= 460 ? 1 : 0) << 2;
	status |= con.pal_region ? 1 : 0;
	return status;
}

uint16_t megadriv_vdp_hv_at(int h)
{
	const megadriv_console_state &con = megadriv_console;
	const int v = con.current_line + (h > 460 ? 1 : 0);

	const bool v30 = (vdp.regs[1] & 0x08) != 0;
	const uint8_t *table;
	int entries;
	if (con.pal_region)
		table = v30 ? vcounter_pal_v30.data() : vcounter_pal_v28.data(), entries = 313;
	else
		table = v30 ? vcounter_ntsc_v30.data() : vcounter_ntsc_v28.data(), entries = 262;

	int index = 0;
	if (v < 0)
		channel_printf_debug("negative vpos?!\n");
	else if (con.lines_per_frame > 0)
	{
		index = v % con.lines_per_frame;
		// interlace mode 3 counts twice the lines the tables hold: each table
		// line stands for the pair of lines drawn in its time
		if (con.lines_per_frame > entries)
			index = int(int64_t(index) * entries / con.lines_per_frame);
	}

	// The low byte jumps back after 247, so position 248 reads 175. Larger positions pass 255 and
	// are cut to 8 bits: 460 gives 387, read as 131.
	const int low = (h <= 247) ? h : h - 73;
	return uint16_t(table[index] << 8 | (low & 0xFF));
}

/* ----- port block ----- */

uint16_t megadriv_vdp_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	running_machine *machine = space->machine;
	// The offset counts words, and the mask repeats the port block every 32 bytes.
	switch ((offset * 2) & 0x1E)
	{
	case 0x00:
	case 0x02:
		if (is_byte_access(mem_mask))
			channel_printf_debug("8-bit VDP read data port access, offset %04x mem_mask %04x\n", offset, mem_mask);
		return data_read(machine);
	case 0x04:
	case 0x06:
		return megadriv_vdp_status_at(megadriv_vdp_hpos(machine));
	case 0x08:
	case 0x0A:
	case 0x0C:
	case 0x0E:
		return megadriv_vdp_hv_at(megadriv_vdp_hpos(machine));
	case 0x10:
	case 0x12:
	case 0x14:
	case 0x16:
		logerror("Attempting to read PSG!\n");
		return 0;
	default:
		return 0;
	}
}

void megadriv_vdp_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	running_machine *machine = space->machine;
	switch ((offset * 2) & 0x1E)
	{
	case 0x00:
	case 0x02:
		// A byte write puts the same byte on both halves of the word: 0x12 on the low lane is
		// stored as 0x1212.
		if ((mem_mask & 0xFF00) == 0)
			data = uint16_t((data & 0x00FF) | data << 8);
		else if ((mem_mask & 0x00FF) == 0)
			data = uint16_t((data & 0xFF00) | data >> 8);
		data_write(machine, data);
		break;
	case 0x04:
	case 0x06:
		if (is_byte_access(mem_mask))
			channel_printf_debug("8-bit write VDP control port access, offset %04x data %04x mem_mask %04x\n",
			                     offset, data, mem_mask);
		control_write(machine, data);
		break;
	case 0x08:
	case 0x0A:
	case 0x0C:
	case 0x0E:
		logerror("Attempt to Write to HV counters!!\n");
		break;
	case 0x10:
	case 0x12:
	case 0x14:
	case 0x16:
		// The sound chip takes the low byte, so a write to the high byte alone does not reach it.
		if (mem_mask & 0x00FF)
			if (running_device *psg = machine_find_device(machine, "snsnd"))
				sn76496_w(psg, 0, uint8_t(data));
		break;
	default:
		channel_printf_debug("write to unmapped vdp port\n");
		break;
	}
}
