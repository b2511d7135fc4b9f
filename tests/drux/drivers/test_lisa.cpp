// The Lisa family: records, the MMU and parity, the COPS protocol, the
// floppy CPU's decoding and glue, video, retrace and the serial number,
// NVRAM. No Lisa ROM is free: the machines boot a 68000 ROM of ours (GNU as)
// split into the even and odd chips, and a 6502 floppy ROM of ours (ca65).
#include "systest.h"

#include "drux/drivers/lisa.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/machine/via6522.h"
#include "emu/video.h"

#include <gtest/gtest.h>

extern const game_driver driver_lisa, driver_lisa2;

namespace {

// Sets segment 0 to the ROM, 1 to RAM from 0, 2 to the I/O space and 3 to
// the serial number, leaves setup mode, reads 56 serial bytes to RAM 0x100,
// copies 16 shared floppy RAM bytes to RAM 0x200, and stores 0x5A at RAM
// 0x80 once the floppy CPU has raised its interrupt request.
const char *const boot_source = R"(
	.long 0x00021000
	.long start
	.org 0x400
start:
	move.w #0x2700,%sr
	move.w #0x0f00,0x8000       | segment 0: special I/O (the ROM)
	move.w #0x0000,0x8008
	move.w #0x0700,0x28000      | segment 1: RAM from 0
	move.w #0x0000,0x28008
	move.w #0x0900,0x48000      | segment 2: I/O
	move.w #0x0000,0x48008
	move.w #0x0f00,0x68000      | segment 3: special I/O (serial number)
	move.w #0x0000,0x68008
	tst.w 0x4e012               | setup off
	lea 0x68000,%a0             | segment 3, offset 0x8000
	lea 0x20100,%a1
	moveq #55,%d0
serial:
	move.w (%a0),%d1
	lsr.w #8,%d1
	move.b %d1,(%a1)+
	dbra %d0,serial
wait:
	move.b 0x4dc01,%d1          | VIA 0 port B: bit 4 the floppy request
	btst #4,%d1
	beq wait
	lea 0x4c000,%a0
	lea 0x20200,%a1
	moveq #15,%d0
copy:
	move.w (%a0)+,%d1
	move.b %d1,(%a1)+
	dbra %d0,copy
	move.b #0x5a,0x20080
done:
	bra done
)";

// Copies 16 bytes to the shared RAM at 0, sets the status line and raises
// the interrupt request through the I/O window at IO, then polls the
// shared RAM.
const char *const fdc_source = R"(
	IO = $%04x
	.setcpu "6502"
	.org $f000
reset:
	sei
	ldx #15
l:	lda data,x
	sta $0000,x
	dex
	bpl l
	lda IO+$1d          ; status line 1
	lda IO+$1f          ; interrupt request 1
poll:
	lda $0010
	jmp poll
data:
	.byte $11,$22,$33,$44,$55,$66,$77,$88,$99,$aa,$bb,$cc,$dd,$ee,$f0,$0f
	.res $fffa - *, $ea
	.word reset, reset, reset
)";

std::vector<uint8_t> vidstate()
{
	std::vector<uint8_t> rom(256);
	for (size_t i = 0; i < rom.size(); i++)
		rom[i] = uint8_t(i < 0x80 ? i + 1 : 0x80 + i);
	return rom;
}

struct lisa_roms
{
	std::map<std::string, std::vector<uint8_t>> files;
	bool ok = false;
};

lisa_roms make_roms(const char *system)
{
	lisa_roms r;
	std::vector<uint8_t> boot = sys_assemble(ASM_M68000, boot_source, 0);
	const std::string s = system;
	char fdc_text[2048];
	std::snprintf(fdc_text, sizeof(fdc_text), fdc_source, (s == "lisa" || s == "lisa2") ? 0x0400 : 0x0800);
	std::vector<uint8_t> fdc = sys_assemble(ASM_6502, fdc_text, 0xf000);
	if (boot.empty() || fdc.empty() || boot.size() > 0x4000)
		return r;
	boot.resize(0x4000, 0xff);
	fdc.resize(0x1000, 0xea);
	std::vector<uint8_t> even(0x2000), odd(0x2000);
	for (size_t i = 0; i < 0x2000; i++)
	{
		even[i] = boot[2 * i];
		odd[i] = boot[2 * i + 1];
	}
	const bool xl = s == "macxl";
	r.files[xl ? "341-0347-a" : "341-0175-h"] = even;
	r.files[xl ? "341-0346-a" : "341-0176-h"] = odd;
	r.files[s == "lisa" ? "341-0138-f" : s == "lisa2" ? "341-0290-b" : "341-0281-d"] = fdc;
	r.files[xl ? "vidstatem.rom" : "vidstate.rom"] = vidstate();
	r.ok = true;
	return r;
}

struct lisa_machine
{
	explicit lisa_machine(const char *system, std::vector<std::pair<std::string, std::string>> options = {},
	                      std::map<std::string, std::string> files = {})
	{
		lisa_roms roms = make_roms(system);
		if (!roms.ok)
			throw std::runtime_error("the stand-in ROMs do not assemble");
		sys_setup how;
		how.roms = roms.files;
		how.options = options;
		how.files = files;
		how.before = [](test_machine &t) { t.capture_log(); };
		m.reset(new sys_machine(system, how));
		s = lisa_get_state(*m);
		space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
		fdc = device_get_space(s->fdccpu, ADDRESS_SPACE_PROGRAM);
	}
	uint16_t r(uint32_t a, uint16_t mask = 0xffff) { return lisa_r(space, a >> 1, mask); }
	void w(uint32_t a, uint16_t d, uint16_t mask = 0xffff) { lisa_w(space, a >> 1, d, mask); }
	// Segment registers of a segment, in setup mode.
	void segment(int seg, uint16_t limit, uint16_t origin)
	{
		s->setup = 1;
		w(uint32_t(seg) << 17 | 0x8000, limit);
		w(uint32_t(seg) << 17 | 0x8008, origin);
	}
	uint8_t ram(uint32_t p) const { return uint8_t(s->ram[p >> 1] >> ((p & 1) ? 0 : 8)); }
	void set_ram_word(uint32_t p, uint16_t v) { s->ram[p >> 1] = v; }
	// The I/O space through segment 2, setup off.
	void io_segment()
	{
		segment(2, 0x0900, 0);
		s->setup = 0;
	}
	std::unique_ptr<sys_machine> m;
	lisa_state *s = nullptr;
	address_space *space = nullptr, *fdc = nullptr;
};

#define LISA(v, system, ...)                                \
	std::unique_ptr<lisa_machine> v##_;                      \
	try                                                      \
	{                                                        \
		v##_.reset(new lisa_machine(system, ##__VA_ARGS__)); \
	}                                                        \
	catch (std::exception & e)                               \
	{                                                        \
		FAIL() << e.what();                                  \
	}                                                        \
	lisa_machine &v = *v##_

/* ----- records ----- */

TEST(Lisa, RecordsAndScreens)
{
	struct row { const char *name, *parent, *description, *year; int kind; int w, h, vw, vh; uint32_t flags; };
	const row rows[] = {
		{ "lisa", "0", "Lisa", "1983", 1, 880, 380, 720, 364, GAME_NOT_WORKING },
		{ "lisa2", "0", "Lisa2", "1984", 1, 880, 380, 720, 364, GAME_NOT_WORKING },
		{ "lisa210", "lisa2", "Lisa2/10", "1984", 2, 880, 380, 720, 364, GAME_NOT_WORKING },
		{ "macxl", "lisa2", "Macintosh XL", "1985", 2, 768, 447, 608, 431, 0 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		LISA(l, r.name);
		const game_driver *d = (*l.m)->gamedrv;
		EXPECT_STREQ(d->parent, r.parent);
		EXPECT_STREQ(d->description, r.description);
		EXPECT_STREQ(d->year, r.year);
		EXPECT_STREQ(d->manufacturer, "Apple Computer");
		EXPECT_EQ(d->flags, r.flags);
		EXPECT_EQ(l.s->floppy_hardware_kind, r.kind);
		EXPECT_EQ(video_screen_get_width(l.s->screen), r.w);
		EXPECT_EQ(video_screen_get_height(l.s->screen), r.h);
		const rectangle *vis = video_screen_get_visible_area(l.s->screen);
		EXPECT_EQ(vis->max_x + 1, r.vw);
		EXPECT_EQ(vis->max_y + 1, r.vh);
	}
	// lisa and lisa2 share configuration and init: only the ROMs differ
	const game_driver *a = &driver_lisa, *b = &driver_lisa2;
	EXPECT_EQ(a->machine_config, b->machine_config);
	EXPECT_EQ(a->driver_init, b->driver_init);
	EXPECT_NE(a->rom, b->rom);
}

/* ----- the boot ROM and the floppy ROM together ----- */

TEST(Lisa, OurRomsSetTheMmuReadTheSerialAndTheSharedRam)
{
	for (const char *system : { "lisa", "lisa2", "lisa210", "macxl" })
	{
		SCOPED_TRACE(system);
		LISA(l, system);
		l.m->run_frames(10);
		EXPECT_EQ(l.ram(0x80), 0x5a) << l.m->log().substr(0, 2000);
		// the serial bytes: the index runs 0-55 (Mac XL 0-47) and the scanline
		// decides the half of the ROM
		const int loop = std::string(system) == "macxl" ? 48 : 56;
		for (int i = 0; i < 56; i++)
		{
			const uint8_t b = l.ram(0x100 + i);
			EXPECT_TRUE(b == vidstate()[i % loop] || b == vidstate()[(i % loop) | 0x80]) << i;
		}
		const uint8_t sent[16] = { 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
			                       0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xf0, 0x0f };
		for (int i = 0; i < 16; i++)
			EXPECT_EQ(l.ram(0x200 + i), sent[i]) << i;
		EXPECT_EQ(l.s->fdc_status, 1);
		EXPECT_FALSE(l.s->setup);
	}
}

} // namespace
