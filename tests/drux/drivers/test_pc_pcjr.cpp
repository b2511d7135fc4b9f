// The IBM PCjr and the Tandy 1000 on BIOS stand-ins of ours (pcbios.h) cut
// into their own ROM files (pcromset.h): the PCjr's keyboard link, NMI
// latch, delayed interrupt output, RAM switch and cartridges; the video's
// registers, pages, status and VSYNC interrupt, each mode's last frame
// against a picture built here from the same RAM, hostile settings, and
// the SN76496 tone in sysrun's WAV.
#include "pcromset.h"
#include "pcsystest.h"
#include "pcvideoprog.h"

#include "drux/drivers/pc.h"
#include "drux/machine/pcjr.h"
#include "drux/video/pc_t1t.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

/* ----- machines and programs ----- */

// The ROM files with the body's BIOS at the top of the first megabyte (the
// Tandy 1000RL's region holds the ROM's last 64 KiB at 0x70000); patch may
// change the region picture first.
std::map<std::string, std::vector<uint8_t>> jr_roms(const char *system, const std::string &body,
                                                    const std::function<void(std::vector<uint8_t> &)> &patch = nullptr)
{
	const size_t top = std::string(system) == "t1000rl" ? 0x80000 : 0x100000;
	std::vector<uint8_t> region = pc_region_with_bios(pc_bios(body), top);
	if (patch)
		patch(region);
	return pc_rom_files_from_image(system, region);
}

sys_setup jr_setup(const char *system, const std::string &body)
{
	sys_setup how;
	how.roms = jr_roms(system, body);
	return how;
}

// The CRTC registers from 0, then the cursor address (by default where no
// row reaches).
std::string crtc(const std::vector<unsigned> &regs, unsigned cursor = 0x3fff)
{
	std::string s;
	for (size_t r = 0; r < regs.size(); r++)
		s += pc_port_out(0x3d4, unsigned(r)) + pc_port_out(0x3d5, regs[r]);
	return s + pc_port_out(0x3d4, 14) + pc_port_out(0x3d5, cursor >> 8) + pc_port_out(0x3d4, 15) + pc_port_out(0x3d5, cursor & 0xff);
}

// Text rows: the cursor at this address, on scan lines 6 and 7.
const unsigned kCursor = 0x12b;

// A PCjr gate-array register: the flip-flop reset by a status read, then
// the index and the data.
std::string gate(unsigned index, unsigned value)
{
	return "\tmov dx, 0x3da\n\tin al, dx\n" + pc_port_out(0x3da, index) + pc_port_out(0x3da, value);
}

// A Tandy 1000 register: the index at 0x3DA, the data at 0x3DE.
std::string tandy_reg(unsigned index, unsigned value)
{
	return pc_port_out(0x3da, index) + pc_port_out(0x3de, value);
}

const std::vector<unsigned> kText40 = { 0x38, 0x28, 0x2d, 0x0a, 0x1f, 0x06, 0x19, 0x1c, 0x02, 0x07, 0x06, 0x07 };
const std::vector<unsigned> kText80 = { 0x71, 0x50, 0x5a, 0x0a, 0x1f, 0x06, 0x19, 0x1c, 0x02, 0x07, 0x06, 0x07 };
const std::vector<unsigned> kGfx2 = { 0x38, 0x28, 0x2d, 0x0a, 0x7f, 0x06, 0x64, 0x70, 0x02, 0x01 };
const std::vector<unsigned> kGfx4 = { 0x38, 0x28, 0x2d, 0x0a, 0x3f, 0x06, 0x32, 0x38, 0x02, 0x03 };

// Past the next frame's update, before its VSYNC.
void run_past_update(sys_machine &m)
{
	running_device *screen = m->primary_screen;
	m.run_for(attotime_add(video_screen_get_time_until_vblank_start(screen),
	                       attotime_make(0, ATTOSECONDS_PER_SECOND / 20000)));
}

attotime usec(double us)
{
	return attotime_make(0, attoseconds_t(us * double(ATTOSECONDS_PER_SECOND / 1000000)));
}

/* ----- PCjr keyboard link and NMI latch ----- */

// An NMI handler counting in the word at 0x520; the mask as given.
std::string nmi_counter(bool enabled)
{
	return std::string(R"(
	mov word [2*4], nmi
	mov word [2*4+2], 0xf000
	mov word [0x520], 0
	jmp over_nmi
nmi:
	inc word [0x520]
	iret
over_nmi:
)") + pc_port_out(0xa0, enabled ? 0x80 : 0x00);
}

// Runs until the keyboard's transfer begins, at most a second.
bool run_to_transfer(sys_machine &m)
{
	for (int i = 0; i < 100000 && !pcjr_keyb_get()->transferring; i++)
		m.run_for(usec(10));
	return pcjr_keyb_get()->transferring != 0;
}

TEST(Pcjr, ScanCodeSentAsHalfCellsOnPortC)
{
	sys_machine m("ibmpcjr", jr_setup("ibmpcjr", nmi_counter(true)));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	m.press(ITEM_ID_A);   // make code 0x1E: four ones, even
	ASSERT_TRUE(run_to_transfer(m));
	const pcjr_keyb_state *k = pcjr_keyb_get();
	ASSERT_EQ(k->signal_count, 42);
	const attotime left = timer_remaining(k->signal_timer);
	ASSERT_GT(attotime_compare(left, usec(110)), 0);
	m.run_for(attotime_subtract(left, usec(110)));   // the middle of half-cell 0
	// start, bits 0-7 low first, the parity cell, then low
	const int want[22] = { 1, 0, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0 };
	for (int half = 0; half < 42; half++)
	{
		const uint8_t c = sys_in(m, 0x62);
		EXPECT_EQ((c >> 6) & 1, half < 22 ? want[half] : 0) << "half-cell " << half;
		EXPECT_EQ(c & 1, 1) << "latch at " << half;
		EXPECT_EQ(k->transferring, 1);
		if (half == 4)
			m.press(ITEM_ID_A, false);   // its break code waits for the end
		if (half >= 4)
		{
			EXPECT_EQ(pc_keyb_data_r(), 0x1e) << half;
		}
		m.run_for(usec(220));
	}
	EXPECT_EQ(k->transferring, 0);
	EXPECT_EQ(sys_peek(m, 0x520), 1);   // one NMI for the byte
	ASSERT_TRUE(run_to_transfer(m));
	EXPECT_EQ(pc_keyb_data_r(), 0x9e);
	EXPECT_EQ(sys_peek(m, 0x520), 1);   // the latch still set: no second NMI
}

TEST(Pcjr, NmiMaskAndLatch)
{
	for (bool enabled : { false, true })
	{
		SCOPED_TRACE(enabled ? "mask set" : "mask clear");
		sys_machine m("ibmpcjr", jr_setup("ibmpcjr", nmi_counter(enabled)));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		EXPECT_EQ(sys_in(m, 0x62) & 1, 0);
		m.press(ITEM_ID_A);
		ASSERT_TRUE(run_to_transfer(m));
		m.run_for(usec(10));
		EXPECT_EQ(sys_in(m, 0x62) & 1, 1);
		EXPECT_EQ(sys_peek(m, 0x520), enabled ? 1 : 0);
		EXPECT_EQ(sys_in(m, 0xa0), enabled ? 0x80 : 0x00);
		EXPECT_EQ(sys_in(m, 0x62) & 1, 0);
	}
}

// IR7 raised through the 8259 while the CPU waits at F000:0454 reaches the
// CPU one clock later; while it waits anywhere else, at once.
TEST(Pcjr, InterruptOutputDelayedAtOneBiosAddress)
{
	for (bool at_wait : { true, false })
	{
		SCOPED_TRACE(at_wait ? "at F000:0454" : "elsewhere");
		const std::string body = pc_port_out(0x21, 0x7f) + "\tmov byte [0x500], 0\n" +
		                         (at_wait ? "\tjmp 0xf000:0x0454\n" : "\tjmp $\n");
		sys_setup how;
		how.roms = jr_roms("ibmpcjr", body, [](std::vector<uint8_t> &region) {
			region[0xf0454] = 0xeb;   // jmp $
			region[0xf0455] = 0xfe;
		});
		sys_machine m("ibmpcjr", how);
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		const uint32_t pc = uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + REG_GENPC));
		EXPECT_EQ(pc == 0xf0454, at_wait) << std::hex << pc;
		cpu_input_line *line = &cpu_get_class_data(m.cpu())->input[0];
		pic8259_ir7_w(pc_get_state(m)->pic8259, 1);
		const pcjr_keyb_state *k = pcjr_keyb_get();
		if (at_wait)
		{
			EXPECT_EQ(line->queue_count, 0);
			ASSERT_TRUE(timer_is_enabled(k->delay_timer));
			EXPECT_EQ(attotime_compare(timer_remaining(k->delay_timer), cpu_cycles_to_attotime(m.cpu(), 1)), 0);
		}
		else
		{
			EXPECT_EQ(line->queue_count, 1);
			EXPECT_FALSE(timer_is_enabled(k->delay_timer));
		}
		m.run_for(usec(5));
		EXPECT_EQ(line->curstate, ASSERT_LINE);
	}
}

TEST(Pcjr, RamSizeOnPortCBitThree)
{
	for (const char *size : { "64K", "128K", "640K" })
	{
		SCOPED_TRACE(size);
		sys_setup how = jr_setup("ibmpcjr", "");
		how.options = { { "ramsize", size } };
		sys_machine m("ibmpcjr", how);
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		EXPECT_EQ((sys_in(m, 0x62) >> 3) & 1, std::string(size) == "64K" ? 1 : 0);
	}
}

/* ----- cartridges ----- */

std::string cart_file(size_t length)
{
	std::string file(length, '\0');
	for (size_t i = 0; i < length; i++)
		file[i] = char(i < 0x200 ? 0xee : (i * 13 + (i >> 8)) & 0xff);
	return file;
}

TEST(Pcjr, CartridgesFillTheirSlots)
{
	const struct
	{
		const char *slot;
		size_t length;
		offs_t address;
	} rows[] = { { "cart2", 0x4200, 0xd0000 }, { "cart1", 0x2200, 0xe0000 }, { "cart1", 0x10200, 0xe0000 } };
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.slot + std::string(" ") + std::to_string(r.length));
		sys_setup how = jr_setup("ibmpcjr", "");
		const std::string file = cart_file(r.length);
		how.media = { { r.slot, "game.jrc", file } };
		sys_machine m("ibmpcjr", how);
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		const std::vector<uint8_t> seen = sys_program_bytes(m, r.address, offs_t(r.address + r.length - 0x200 - 1));
		EXPECT_EQ(std::string(seen.begin(), seen.end()), file.substr(0x200));
	}
}

// A reader over a string that gives at most limit bytes in all.
struct short_reader
{
	std::string bytes;
	size_t at = 0, limit;
	static uint32_t read(void *param, void *buffer, uint32_t length)
	{
		short_reader *r = static_cast<short_reader *>(param);
		const size_t n = std::min<size_t>(length, std::min(r->limit, r->bytes.size()) - std::min(r->at, r->limit));
		std::memcpy(buffer, r->bytes.data() + r->at, n);
		r->at += n;
		return uint32_t(n);
	}
};

TEST(Pcjr, BadCartridgesRefused)
{
	for (size_t length : { size_t(0), size_t(0x200), size_t(0x2000), size_t(0x21ff), size_t(0x2201), size_t(0x4000),
	                       size_t(0x8000), size_t(0x10000), size_t(0x10201), size_t(0x20200) })
	{
		SCOPED_TRACE(length);
		sys_setup how = jr_setup("ibmpcjr", "");
		how.media = { { "cart2", "bad.jrc", cart_file(length) } };
		bool refused = false;
		try
		{
			sys_machine m("ibmpcjr", how);
		}
		catch (emu_fatalerror &err)
		{
			refused = true;
			EXPECT_NE(std::string(err.text()).find("Invalid rom file size"), std::string::npos) << err.text();
		}
		EXPECT_TRUE(refused);
	}
	// a file whose reads end early: the slot keeps what it held
	const struct
	{
		size_t length, readable;
		const char *error;
	} rows[] = { { 0x2200, 0x100, "Unable to read header" },
		         { 0x4200, 0x200, "Unable to read cartridge contents" },
		         { 0x8200, 0x81ff, "Unable to read cartridge contents" },
		         { 0x8200, 0x8200, nullptr } };
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.readable);
		short_reader reader{ cart_file(r.length), 0, r.readable };
		std::vector<uint8_t> slot(0x10000, 0x5a);
		const char *error = pcjr_cart_read(r.length, short_reader::read, &reader, slot.data());
		if (r.error == nullptr)
		{
			EXPECT_EQ(error, nullptr);
			EXPECT_EQ(std::string(slot.begin(), slot.begin() + 0x8000), reader.bytes.substr(0x200));
			EXPECT_EQ(slot[0x8000], 0x5a);
		}
		else
		{
			ASSERT_NE(error, nullptr);
			EXPECT_STREQ(error, r.error);
			EXPECT_EQ(std::vector<uint8_t>(0x10000, 0x5a), slot);
		}
	}
}

/* ----- the video's registers ----- */

TEST(T1tVideo, PcjrGateArrayFlipFlopAndPaletteMask)
{
	sys_machine m("ibmpcjr", jr_setup("ibmpcjr", gate(0x12, 0x1f) + R"(
	mov dx, 0x3da
	in al, dx
	mov al, 0x13
	out dx, al
	in al, dx             ; back to an index
	mov al, 0x11
	out dx, al
	mov al, 0x07
	out dx, al
)" + gate(0x12, 0x12) + "\tmov dx, 0x3da\n\tin al, dx\n\tmov al, 0x12\n\tout dx, al\n\tmov dx, 0x3de\n\tin al, dx\n\tmov [0x510], al\n"));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	const pc_t1t_state *v = pc_t1t_get();
	EXPECT_EQ(v->reg[0x11], 0x07);
	EXPECT_EQ(v->reg[0x13], 0x00);
	EXPECT_EQ(v->reg[0x12], 0x02);   // 0x12 & 0x0F, last written
	EXPECT_EQ(sys_peek(m, 0x510), 0x02);
	// index 0x12 then data 0x1F keeps 4 bits
	sys_in(m, 0x3da);
	sys_out(m, 0x3da, 0x12);
	sys_out(m, 0x3da, 0x1f);
	EXPECT_EQ(v->reg[0x12], 0x0f);
}

TEST(T1tVideo, PcjrModeRegisterPicksRendererAndClock)
{
	sys_machine m("ibmpcjr", jr_setup("ibmpcjr", crtc(kGfx2) + pc_port_out(0x3df, 0x3f)));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	const pc_t1t_state *v = pc_t1t_get();
	attotime period[2];
	for (unsigned mode : { 0x0bu, 0x0au })
	{
		sys_in(m, 0x3da);
		sys_out(m, 0x3da, 0x00);
		sys_out(m, 0x3da, mode);
		EXPECT_EQ(v->update_row, t1000_gfx_2bpp_update_row) << mode;
		period[mode & 1] = video_screen_get_frame_period(m->primary_screen);
	}
	// 894,886 Hz draws the same frame in twice the time of 1,789,772 Hz
	EXPECT_NEAR(attotime_to_double(period[0]) / attotime_to_double(period[1]), 2.0, 1e-6);
	EXPECT_EQ(v->palette_base, 0);
	sys_in(m, 0x3da);
	sys_out(m, 0x3da, 0x00);
	sys_out(m, 0x3da, 0x0e);   // grey palette, two colours
	sys_out(m, 0x3da, 0x03);
	sys_out(m, 0x3da, 0x08);
	EXPECT_EQ(v->update_row, t1000_gfx_1bpp_update_row);
	EXPECT_EQ(v->palette_base, 16);
}

TEST(T1tVideo, TandyModesPalettesAndPages)
{
	sys_machine m("t1000hx", jr_setup("t1000hx", tandy_reg(0x10, 5) + tandy_reg(0x11, 6) + pc_port_out(0x3d9, 0x30) +
	                                                 pc_port_out(0x3df, 0x3f) + pc_port_out(0x3d8, 0x0a)));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	const pc_t1t_state *v = pc_t1t_get();
	EXPECT_EQ(std::vector<uint8_t>(v->reg + 16, v->reg + 20), (std::vector<uint8_t>{ 0, 11, 13, 15 }));
	EXPECT_EQ(v->update_row, t1000_gfx_2bpp_update_row);
	sys_out(m, 0x3d9, 0x00);
	sys_out(m, 0x3d8, 0x0b);
	EXPECT_EQ(std::vector<uint8_t>(v->reg + 16, v->reg + 20), (std::vector<uint8_t>{ 0, 10, 12, 14 }));
	// the pages in "maincpu" from 0x80000
	const uint8_t *region = memory_region_base(m, "maincpu");
	const struct
	{
		uint8_t page;
		uint32_t cpu, display;
	} pages[] = { { 0xca, 0x80000, 0x88000 }, { 0x3a, 0x9c000, 0x88000 } };
	for (const auto &p : pages)
	{
		sys_out(m, 0x3df, p.page);
		EXPECT_EQ(static_cast<uint8_t *>(m->generic.videoram), region + p.cpu) << std::hex << int(p.page);
		EXPECT_EQ(v->displayram, region + p.display) << std::hex << int(p.page);
		EXPECT_EQ(sys_in(m, 0x3df), p.page);
	}
	// the window reads and writes the CPU page
	sys_poke(m, 0xb8123, 0x77);
	EXPECT_EQ(region[0x9c123], 0x77);
	EXPECT_EQ(sys_peek(m, 0xb8123), 0x77);
}

// Before the first page write the Tandy window reads 0xFF and keeps nothing.
TEST(T1tVideo, TandyWindowBeforeThePage)
{
	sys_machine m("t1000hx", jr_setup("t1000hx", ""));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	sys_out(m, 0x3df, 0x00);   // the page it has: no change
	sys_poke(m, 0xb8000, 0x12);
	EXPECT_EQ(sys_peek(m, 0xb8000), 0xff);
}

// The statuses 0x3DA gives over a few frames, and the VSYNC interrupts the
// PCjr counts on IR5 (in the word at 0x530).
TEST(T1tVideo, StatusAndPcjrVsyncInterrupt)
{
	for (const char *system : { "ibmpcjr", "t1000hx" })
	{
		SCOPED_TRACE(system);
		const std::string body = crtc(kText40) + R"(
	mov di, 0x600
	mov cx, 0x100
	xor al, al
	rep stosb
	mov word [0x0d*4], vsync
	mov word [0x0d*4+2], 0xf000
	mov word [0x530], 0
	mov al, 0xdf
	out 0x21, al
	sti
	mov dx, 0x3da
	mov cx, 0xc000
poll:
	in al, dx
	xor bh, bh
	mov bl, al
	mov byte [bx+0x600], 1
	loop poll
	cli
	jmp done
vsync:
	push ax
	inc word [0x530]
	mov al, 0x20
	out 0x20, al
	pop ax
	iret
done:
)";
		sys_machine m(system, jr_setup(system, body));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 3));
		const std::vector<uint8_t> seen = sys_program_bytes(m, 0x600, 0x6ff);
		EXPECT_EQ(seen[0x11], 1);
		EXPECT_EQ(seen[0x08], 1);
		for (int value = 0; value < 256; value++)
			if (value != 0x00 && value != 0x11 && value != 0x08)
			{
				EXPECT_EQ(seen[value], 0) << value;
			}
		const unsigned vsyncs = sys_peek(m, 0x530) | sys_peek(m, 0x531) << 8;
		if (std::string(system) == "ibmpcjr")
		{
			EXPECT_GT(vsyncs, 3u);
		}
		else
		{
			EXPECT_EQ(vsyncs, 0u);
		}
	}
}

/* ----- pictures of each mode ----- */

enum t1t_kind { K_TEXT, K_TEXT_BLINK, K_2BPP, K_4BPP, K_1BPP, K_PLANAR, K_PLANAR_NOBASE };

struct geometry
{
	int cols, rows, lines;
};

// The picture the renderers draw of RAM ram (the display page), the
// palette registers and base as the machine holds them.
sys_picture t1t_picture(const pc_t1t_state *v, t1t_kind kind, const geometry &g)
{
	const uint8_t *ram = v->displayram;
	const unsigned base = v->palette_base;
	auto colour = [&](unsigned index) { return t1t_palette[index & 31]; };
	return sys_computed_picture(g.cols * 8, g.rows * g.lines, [&](int x, int y) {
		const int ra = y % g.lines;
		const unsigned ma = unsigned(y / g.lines * g.cols);
		if (kind == K_TEXT || kind == K_TEXT_BLINK)
		{
			const unsigned i = unsigned(x / 8), offset = ((ma + i) * 2) & 0x3ffe;
			const uint8_t chr = ram[offset], attr = ram[offset + 1];
			uint8_t bits = v->chr_gen[chr * v->chr_size + ra];
			if (ma + i == kCursor && ra >= 6)
			{
				if (v->frame & 0x08)
					bits = 0xff;
			}
			else if (kind == K_TEXT_BLINK && (attr & 0x80) && (v->frame & 0x10))
				bits = 0;
			return colour((bits & (0x80 >> (x & 7))) ? base + (attr & 15) : base + ((attr >> 4) & 7));
		}
		const int cell = kind == K_1BPP ? 16 : 8, i = x / cell, k = x % cell;
		const unsigned a = unsigned(ra) * 0x2000 + (((ma + unsigned(i)) * 2) & 0x1ffe);
		const unsigned b0 = ram[a], b1 = ram[a + 1], word = b0 << 8 | b1;
		const uint8_t *pal = v->reg + 16;
		switch (kind)
		{
			case K_2BPP: return colour(base + pal[(word >> (14 - 2 * k)) & 3]);
			case K_4BPP: return colour(base + pal[(word >> (12 - 4 * (k / 2))) & 15]);
			case K_1BPP: return colour(base + pal[(word >> (15 - k)) & 1]);
			default:
			{
				const unsigned n = ((b0 >> (7 - k)) & 1) | (((b1 >> (7 - k)) & 1) << 1);
				return colour((kind == K_PLANAR ? base : 0) + pal[n]);
			}
		}
	});
}

TEST(T1tVideo, EachModeFrameEqualsThePicture)
{
	struct row
	{
		const char *system;
		unsigned page;
		const std::vector<unsigned> *regs;
		std::string mode;   // the mode's register writes
		t1t_kind kind;
		const void *renderer;
	};
	std::string palette_jr, palette_tandy;
	for (unsigned n = 0; n < 16; n++)
	{
		palette_jr += gate(0x10 + n, (n * 7 + 3) & 15);
		palette_tandy += tandy_reg(0x10 + n, (n * 5 + 2) & 15);
	}
	const row rows[] = {
		{ "ibmpcjr", 0x3f, &kText40, gate(3, 0x00) + gate(0, 0x08), K_TEXT, (void *)t1000_text_inten_update_row },
		{ "ibmpcjr", 0x3f, &kText80, gate(3, 0x02) + gate(0, 0x09), K_TEXT_BLINK, (void *)t1000_text_blink_update_row },
		{ "ibmpcjr", 0x3f, &kGfx2, gate(3, 0x00) + gate(0, 0x0a), K_2BPP, (void *)t1000_gfx_2bpp_update_row },
		{ "ibmpcjr", 0xf6, &kGfx2, gate(3, 0x00) + gate(0, 0x0b), K_PLANAR, (void *)pcjr_gfx_2bpp_high_update_row },
		{ "ibmpcjr", 0x3f, &kGfx2, gate(3, 0x08) + gate(0, 0x0e), K_1BPP, (void *)t1000_gfx_1bpp_update_row },
		{ "ibmpcjr", 0xf6, &kGfx4, gate(3, 0x00) + gate(0, 0x1a), K_4BPP, (void *)t1000_gfx_4bpp_update_row },
		{ "t1000hx", 0x3f, &kText40, pc_port_out(0x3d8, 0x08), K_TEXT, (void *)t1000_text_inten_update_row },
		{ "t1000hx", 0x3f, &kText80, pc_port_out(0x3d8, 0x29), K_TEXT_BLINK, (void *)t1000_text_blink_update_row },
		{ "t1000hx", 0x3f, &kGfx2, pc_port_out(0x3d9, 0x30) + pc_port_out(0x3d8, 0x0a), K_2BPP, (void *)t1000_gfx_2bpp_update_row },
		{ "t1000hx", 0xf6, &kGfx4, pc_port_out(0x3d8, 0x0a), K_4BPP, (void *)t1000_gfx_4bpp_update_row },
		{ "t1000hx", 0x3f, &kGfx2, pc_port_out(0x3d8, 0x1a), K_1BPP, (void *)t1000_gfx_1bpp_update_row },
		{ "t1000hx", 0xf6, &kGfx2, pc_port_out(0x3d8, 0x1a), K_PLANAR_NOBASE, (void *)t1000_gfx_2bpp_tga_update_row },
		{ "t1000rl", 0x3f, &kGfx2, pc_port_out(0x3d8, 0x0a), K_2BPP, (void *)t1000_gfx_2bpp_update_row },
	};
	for (const row &r : rows)
	{
		const bool jr = std::string(r.system) == "ibmpcjr";
		char trace[64];
		std::snprintf(trace, sizeof(trace), "%s page %02X kind %d", r.system, r.page, int(r.kind));
		SCOPED_TRACE(trace);
		// the CPU page is the display page: the window's first 16 or 32 KB
		const bool text = r.kind == K_TEXT || r.kind == K_TEXT_BLINK;
		const std::string body = pc_port_out(0x3df, r.page) + pc_fill_program(0xb800, 0x8000, 0x2468 + r.page) +
		                         crtc(*r.regs, text ? kCursor : 0x3fff) + (jr ? palette_jr : palette_tandy) + r.mode;
		sys_machine m(r.system, jr_setup(r.system, body));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 3));
		const pc_t1t_state *v = pc_t1t_get();
		EXPECT_EQ((const void *)v->update_row, r.renderer);
		const geometry g = { int((*r.regs)[1]), int((*r.regs)[6]), int((*r.regs)[9]) + 1 };
		// text in each cursor and blink phase
		for (unsigned phase : text ? std::vector<unsigned>{ 0x00, 0x08, 0x10, 0x18 } : std::vector<unsigned>{ 0 })
		{
			for (int i = 0; i < 80; i++)
			{
				run_past_update(m);
				if (!text || (v->frame & 0x18) == phase)
					break;
			}
			ASSERT_EQ(text ? v->frame & 0x18 : 0u, phase);
			EXPECT_EQ(sys_picture_difference(sys_frame(m), t1t_picture(v, r.kind, g)), "") << "phase " << phase;
		}
	}
}

// The three renderers that name themselves do so the first time they draw
// line 0, not at every frame.
TEST(T1tVideo, RendererNamedOnceInTheLog)
{
	struct row
	{
		unsigned page;
		const std::vector<unsigned> *regs;
		unsigned mode;
		const char *name;
	};
	const row rows[] = {
		{ 0x3f, &kText40, 0x08, "t1000_text_inten_update_row" },
		{ 0x3f, &kGfx2, 0x1a, "t1000_gfx_1bpp_update_row" },
		{ 0xf6, &kGfx2, 0x1a, "t1000_gfx_2bpp_tga_update_row" },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		const std::string body = pc_port_out(0x3df, r.page) + crtc(*r.regs, 0x3fff) + pc_port_out(0x3d8, r.mode);
		sys_machine m("t1000hx", jr_setup("t1000hx", body));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 3));
		const uint32_t before = pc_t1t_get()->frame;
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 5));
		ASSERT_GE(pc_t1t_get()->frame - before, 10u);
		size_t lines = 0;
		const std::string log = m.log(), line = std::string(r.name) + "\n";
		for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
			lines++;
		EXPECT_EQ(lines, 1u) << log.substr(0, 2000);
	}
}

// sysrun's last-frame PNG of the PCjr's 16-colour mode: the program fills
// the 32 KB page, sets the palette and mode, holds them about 40 frames and
// passes.
TEST(T1tVideo, SysrunPngOfThePcjrSixteenColours)
{
	std::string body = pc_port_out(0x3df, 0xf6) + pc_fill_program(0xb800, 0x8000, 0x4242) + crtc(kGfx4);
	uint8_t pal[16];
	for (unsigned n = 0; n < 16; n++)
	{
		pal[n] = uint8_t((n * 11 + 5) & 15);
		body += gate(0x10 + n, pal[n]);
	}
	body += gate(0, 0x1a) + "\tmov dx, 3\n.hold:\n\tmov cx, 0xffff\n\tloop $\n\tdec dx\n\tjnz .hold\n";
	temp_dir dir;
	sys_write_rom_set(dir, "ibmpcjr", jr_roms("ibmpcjr", body));
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "ibmpcjr -rompath . -limit 4 -status 500 -png frame.png"));
	const std::vector<uint8_t> ram = pc_fill_bytes(0x8000, 0x4242);
	const geometry g = { int(kGfx4[1]), int(kGfx4[6]), int(kGfx4[9]) + 1 };
	const sys_picture want = sys_computed_picture(g.cols * 8, g.rows * g.lines, [&](int x, int y) {
		const unsigned ra = unsigned(y % g.lines), ma = unsigned(y / g.lines * g.cols), i = unsigned(x / 8);
		const unsigned a = ra * 0x2000 + (((ma + i) * 2) & 0x1ffe);
		const unsigned word = unsigned(ram[a]) << 8 | ram[a + 1];
		return t1t_palette[pal[(word >> (12 - 4 * ((x % 8) / 2))) & 15]];
	});
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/frame.png"), want), "");
}

/* ----- hostile settings ----- */

sys_picture black_picture(const sys_picture &like)
{
	return sys_computed_picture(like.width, like.height, [](int, int) { return 0u; });
}

// Settings that point the renderers past the page, the RAM, the register
// file or the bitmap: each draws without reading or writing outside (the
// sanitizer build checks), and where no source pixel exists, black.
TEST(T1tVideo, HostileSettingsStayInside)
{
	struct row
	{
		const char *system, *ramsize;
		std::string body;
		bool all_black;
	};
	const std::vector<unsigned> tall = { 0x38, 0x28, 0x2d, 0x0a, 0x07, 0x06, 0x07, 0x07, 0x02, 0x1f };
	const std::vector<unsigned> wide = { 0x71, 0x50, 0x5a, 0x0a, 0x7f, 0x06, 0x64, 0x70, 0x02, 0x01 };
	const std::vector<unsigned> far = { 0x38, 0x28, 0x2d, 0x0a, 0x7f, 0x06, 0x64, 0x70, 0x02, 0x01, 0, 0, 0x3f, 0xff };
	const row rows[] = {
		// a renderer and no page yet
		{ "ibmpcjr", "640K", crtc(kGfx4) + gate(0, 0x1a), true },
		{ "t1000hx", nullptr, crtc(kText40) + pc_port_out(0x3d8, 0x08), true },
		// 64 KiB and a display page past its end, then the window written
		{ "ibmpcjr", "64K", pc_port_out(0x3df, 0x3f) + crtc(kGfx4) + gate(0, 0x1a) + pc_fill_program(0xb800, 0x8000, 0x1111), true },
		{ "ibmpcjr", "64K", pc_port_out(0x3df, 0x3f) + crtc(kText40) + gate(0, 0x08), true },
		// 72 KiB: the pages at 64 KiB have 8 KiB of RAM, the window's rest unmapped
		{ "ibmpcjr", "72K", pc_port_out(0x3df, 0x24) + pc_fill_program(0xb800, 0x8000, 0x2222) + crtc(kText40) +
		                        gate(0, 0x08), false },
		{ "ibmpcjr", "72K", pc_port_out(0x3df, 0x24) + pc_fill_program(0xb800, 0x8000, 0x3333) + crtc(kGfx4) +
		                        gate(0, 0x1a), false },
		// 32 scan lines a row: banks past the 32 KB page and the RAM
		{ "ibmpcjr", "128K", pc_port_out(0x3df, 0xf6) + crtc(tall) + gate(0, 0x1a), false },
		{ "t1000hx", nullptr, pc_port_out(0x3df, 0xf6) + crtc(tall) + pc_port_out(0x3d8, 0x0a), false },
		// 16-pixel cells over 80 columns: twice the bitmap's width asked
		{ "t1000hx", nullptr, pc_port_out(0x3df, 0x3f) + crtc(wide) + pc_port_out(0x3d8, 0x1a), false },
		{ "ibmpcjr", "640K", pc_port_out(0x3df, 0x3f) + crtc(wide) + gate(3, 0x08) + gate(0, 0x0f), false },
		// start address at the top of the counter
		{ "ibmpcjr", "128K", pc_port_out(0x3df, 0x3f) + crtc(far) + gate(0, 0x0a), false },
		// register indexes past the file
		{ "t1000hx", nullptr, tandy_reg(0xff, 0x5a) + tandy_reg(0x25, 0x33) + pc_port_out(0x3df, 0x3f) + pc_port_out(0x3d8, 0x08), false },
		{ "ibmpcjr", "640K", gate(0xe0, 0x0a) + gate(0xff, 0x77) + pc_port_out(0x3df, 0x3f), false },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(std::string(r.system) + " " + (r.ramsize ? r.ramsize : "") + r.body.substr(0, 0));
		sys_setup how = jr_setup(r.system, r.body);
		if (r.ramsize != nullptr)
			how.options = { { "ramsize", r.ramsize } };
		sys_machine m(r.system, how);
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 3));
		m.run_frames(3);
		const pc_t1t_state *v = pc_t1t_get();
		EXPECT_NE(v->update_row, nullptr);
		if (r.all_black)
		{
			const sys_picture frame = sys_frame(m);
			EXPECT_EQ(sys_picture_difference(frame, black_picture(frame)), "");
		}
	}
}

// The PCjr's 32 KB window reaches RAM only: with 72 KiB and the CPU page at
// 64 KiB its first 8 KB are RAM and the rest reads 0 and keeps nothing.
TEST(T1tVideo, PcjrWindowEndsWithTheRam)
{
	for (const char *size : { "72K", "640K" })
	{
		SCOPED_TRACE(size);
		sys_setup how = jr_setup("ibmpcjr", pc_port_out(0x3df, 0x24));
		how.options = { { "ramsize", size } };
		sys_machine m("ibmpcjr", how);
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		const bool small = std::string(size) == "72K";
		sys_poke(m, 0xb9fff, 0x5a);
		sys_poke(m, 0xba000, 0xa5);
		EXPECT_EQ(sys_main_ram(m)[0x11fff], 0x5a);
		EXPECT_EQ(sys_peek(m, 0xb9fff), 0x5a);
		EXPECT_EQ(sys_peek(m, 0xba000), small ? 0x00 : 0xa5);
		// and a page inside again maps the whole window
		sys_out(m, 0x3df, 0x09);
		sys_poke(m, 0xbffff, 0x77);
		EXPECT_EQ(sys_main_ram(m)[0x4000 + 0x7fff], 0x77);
	}
}

// The index reaches the 32 registers modulo 32 and nothing beyond.
TEST(T1tVideo, RegisterIndexWrapsInTheFile)
{
	sys_machine m("t1000hx", jr_setup("t1000hx", pc_port_out(0x3df, 0x3f) + tandy_reg(0xff, 0x5a) + tandy_reg(0x40, 0x33)));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	const pc_t1t_state *v = pc_t1t_get();
	EXPECT_EQ(v->reg[0x1f], 0x0a);
	EXPECT_EQ(v->reg[0x00], 0x33);
	EXPECT_EQ(v->page, 0x3f);
	EXPECT_EQ(v->reg_address, 0x40);
	sys_out(m, 0x3da, 0xff);
	EXPECT_EQ(sys_in(m, 0x3de), 0x0a);
}

/* ----- sound ----- */

// The SN76496 at 0xC0: tone 1 at N = 0x0FE, loudest, about a second.
TEST(T1tVideo, Sn76496ToneInTheWav)
{
	for (const char *system : { "ibmpcjr", "t1000hx" })
	{
		SCOPED_TRACE(system);
		temp_dir dir;
		sys_write_rom_set(dir, system, jr_roms(system, R"(
	mov al, 0x8e          ; tone 1, N low 4 bits 0xE
	out 0xc0, al
	mov al, 0x0f          ; N high 6 bits: 0x0FE
	out 0xc0, al
	mov al, 0x90          ; tone 1 attenuation 0
	out 0xc0, al
	mov dx, 6
hold:
	mov cx, 0xffff
	loop $
	dec dx
	jnz hold
)"));
		ASSERT_TRUE(sys_sysrun_passes(dir.path(), std::string(system) + " -rompath . -limit 4 -status 500 -wav tone.wav"));
		uint32_t rate = 0;
		const std::vector<int16_t> samples = sys_wav_first_channel(dir.read("tone.wav"), &rate);
		ASSERT_GT(rate, 0u);
		const double want = 2386360.0 / (32 * 0x0fe);
		EXPECT_NEAR(sys_tone_frequency(samples, int(rate), samples.size() / 4), want, want * 0.01);
		EXPECT_GT(sys_tone_level(samples, samples.size() / 4), 500.0);
	}
}

/* ----- save state ----- */

TEST(T1tVideo, PcjrStateRoundTrip)
{
	sys_machine m("ibmpcjr", jr_setup("ibmpcjr", pc_port_out(0x3df, 0xf6) + pc_fill_program(0xb800, 0x8000, 0x7777) + crtc(kGfx4) +
	                                                 gate(0, 0x1a) + "\tmov byte [0x500], 0\n.spin:\n\tinc byte [0x600]\n\tjmp .spin\n"));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 3));
	expect_state_round_trip(m, 4);
}

} // namespace
