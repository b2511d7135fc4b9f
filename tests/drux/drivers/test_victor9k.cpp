// The Victor 9000: its record and BIOS choice, and a BIOS of ours (nasm,
// 8088) that builds a character set and a text screen, programs the 8259
// and the 46505, counts VSYNC interrupts (IR7) while watching VIA 2 port A
// bit 7, and plays a square wave of bits from the MC6852 into the CVSD; its
// status byte is at 10000. The tests drive the VIAs and the IEEE-488 bus
// through the 8088's address space.
#include "apricotrom.h"
#include "apricottest.h"
#include "systest.h"

#include "drux/machine/ieee488.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace {

// 10004: VSYNC interrupts; 10006: bit 0 once PA7 read 1, bit 1 once 0.
const char *const victor_bios_body = R"(
	mov word [4], 0
	mov word [6], 0
	; the character set over 0000-1FFF
	xor ax, ax
	mov es, ax
	xor di, di
	mov bx, 0x2468
chars:
	mov ax, bx
	stosw
	add bx, 0x9e37
	rol bx, 1
	cmp di, 0x2000
	jne chars
	; the screen: a code every other byte
	mov ax, 0xf000
	mov es, ax
	xor di, di
	xor cx, cx
cells:
	mov [es:di], cl
	add cl, 7
	add di, 2
	cmp di, 0x1000
	jne cells
	; IR7 at vector 0x27
	xor ax, ax
	mov es, ax
	mov word [es:0x27*4], vsync
	mov word [es:0x27*4+2], 0xfe00
	mov ax, 0xe000
	mov es, ax
	mov byte [es:0], 0x13
	mov byte [es:1], 0x20
	mov byte [es:1], 0x01
	mov byte [es:1], 0x7f      ; IR7 only
	; the 46505: 64 x 30 cells of 16 lines, no cursor
	mov ax, 0xe800
	mov es, ax
	mov si, crtc_regs
	xor bl, bl
crtc:
	mov [es:0], bl
	cs lodsb
	mov [es:1], al
	inc bl
	cmp bl, 16
	jne crtc
%ifdef SOUND
	; the SSDA: out of reset, 8 bits, sync code 0
	mov byte [es:0x60], 0x00
	mov byte [es:0x61], 0x18
	mov byte [es:0x60], 0x80
	mov byte [es:0x61], 0x00
	mov byte [es:0x60], 0x00
	mov byte [12], 0
%endif
	sti
watch:
	mov al, [es:0x41]          ; VIA 2 port A
	test al, 0x80
	jz .low
	or byte [6], 1
	jmp .seen
.low:
	or byte [6], 2
.seen:
%ifdef SOUND
	; underflows send the sync code (0) or marks (1): a square wave of bits
	mov cx, 400
.delay:
	loop .delay
	xor byte [12], 0x40        ; control 2 is write-only: a copy at 1000C
	mov al, [12]
	or al, 0x18
	mov [es:0x61], al
%endif
	cmp word [4], 3
	jb watch
	cmp byte [6], 3
	jne watch
	mov byte [0], 0
	jmp watch

vsync:
	push ax
	push ds
	push es
	mov ax, 0x1000
	mov ds, ax
	inc word [4]
	mov ax, 0xe000
	mov es, ax
	mov byte [es:0], 0x20
	pop es
	pop ds
	pop ax
	iret

crtc_regs:
	db 79, 64, 68, 0x08, 31, 0, 30, 30, 0, 15, 0x20, 0, 0, 0, 0x3f, 0xff

	times 0x1ff0 - ($ - $$) db 0xff
	jmp 0xfe00:start
	times 0x2000 - ($ - $$) db 0xff
)";

std::vector<uint8_t> victor_bios(bool sound = false)
{
	return sys_assemble(ASM_X86_16, std::string(sound ? "%define SOUND\n" : "") + x86_status_running("0x1000") + victor_bios_body, 0);
}

// The BIOS's halves under the default ("univ") names and, as "old", a ROM
// that only spins.
std::map<std::string, std::vector<uint8_t>> victor_roms(const std::vector<uint8_t> &bios)
{
	std::vector<uint8_t> old(0x1000, 0x90);
	return { { "v9000 univ. fe f3f7 13db.7j", std::vector<uint8_t>(bios.begin(), bios.begin() + 0x1000) },
		     { "v9000 univ. ff f3f7 39fe.8j", std::vector<uint8_t>(bios.begin() + 0x1000, bios.end()) },
		     { "102320.7j", old },
		     { "102322.8j", std::vector<uint8_t>(0x1000, 0x4f) } };
}

sys_setup victor_setup(bool sound = false)
{
	sys_setup how;
	how.roms = victor_roms(victor_bios(sound));
	return how;
}

attotime ms(int n)
{
	return attotime_make(0, attoseconds_t(n) * (ATTOSECONDS_PER_SECOND / 1000));
}

sys_picture victor_picture(address_space *space)
{
	return sys_computed_picture(640, 480, [&](int x, int y) {
		const int ma = y / 16 * 64 + x / 10;
		const uint8_t code = memory_read_byte_8le(space, 0xf0000 + ((ma & 0xfff) * 2 & 0xfff));
		const offs_t g = (offs_t(code) << 5) | offs_t((y % 16) << 1);
		const uint16_t glyph = uint16_t(memory_read_byte_8le(space, g) | (memory_read_byte_8le(space, g + 1) << 8));
		return ((glyph >> (x % 10)) & 1) ? 0xffffffu : 0u;
	});
}

TEST(Victor9000, RecordAndTheOlderBios)
{
	const game_driver *driver = driver_find_by_name("victor9k");
	ASSERT_NE(driver, nullptr);
	EXPECT_STREQ(driver->description, "Victor 9000");
	EXPECT_STREQ(driver->year, "1982");
	EXPECT_STREQ(driver->manufacturer, "Victor Business Products");
	EXPECT_EQ(driver->flags, uint32_t(GAME_NOT_WORKING));
	expect_validates_and_lists_xml("victor9k");

	sys_setup how = victor_setup();
	how.options = { { "bios", "old" } };
	sys_machine m("victor9k", how);
	const uint8_t *rom = memory_region_base(m, "8l");
	EXPECT_EQ(rom[0], 0x90);
	EXPECT_EQ(rom[0x1fff], 0x4f);
}

TEST(Victor9000, TextScreenAndVsync)
{
	sys_machine m("victor9k", victor_setup());
	m.run_for(ms(600));
	address_space *space = m.program();
	ASSERT_EQ(memory_read_byte_8le(space, 0x10000), 0) << "no three VSYNC interrupts, or PA7 never changed";
	EXPECT_EQ(memory_read_byte_8le(space, 0x10006), 3);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), victor_picture(space)), "");

	// a start address with bit 13 set: the graphics mode, logged once and
	// drawn black, and the run goes on
	memory_write_byte_8le(space, 0xe8000, 12);
	memory_write_byte_8le(space, 0xe8001, 0x20);
	m.run_for(ms(200));
	const sys_picture frame = sys_frame(m);
	ASSERT_FALSE(frame.pixels.empty());
	for (uint32_t p : frame.pixels)
		ASSERT_EQ(p & 0xffffff, 0u);
	const std::string log = m.log();
	const size_t first = log.find("victor9k: graphics mode not drawn");
	ASSERT_NE(first, std::string::npos);
	EXPECT_EQ(log.find("victor9k: graphics mode not drawn", first + 1), std::string::npos);
}

TEST(Victor9000, ViaInterruptsShareIr3AndTheFloppyCpuReset)
{
	sys_machine m("victor9k", victor_setup());
	m.run_for(ms(300));   // past the BIOS's setting up of the 8259
	address_space *space = m.program();
	auto w = [&](offs_t a, uint8_t d) { memory_write_byte_8le(space, a, d); };
	auto irr = [&]() {
		w(0xe0000, 0x0a);   // OCW3: read IRR
		return memory_read_byte_8le(space, 0xe0000);
	};
	running_device *bus = machine_find_device(m.get(), "ieee488");
	ASSERT_NE(bus, nullptr);
	// VIA 1: CA1 (the bus's NRFD) on a falling edge; VIA 2: timer 1
	w(0xe802c, 0x00);
	w(0xe802e, 0x82);
	w(0xe804e, 0xc0);
	ieee488_nrfd_w(bus, nullptr, 0);
	w(0xe8044, 0x10);
	w(0xe8045, 0x00);   // 16 us
	m.run_for(ms(1));
	EXPECT_EQ(irr() & 0x08, 0x08);
	memory_read_byte_8le(space, 0xe8021);   // clears VIA 1's CA1
	EXPECT_EQ(irr() & 0x08, 0x08) << "VIA 2 still interrupts";
	memory_read_byte_8le(space, 0xe8044);   // clears VIA 2's timer 1
	EXPECT_EQ(irr() & 0x08, 0);

	// VIA 6 port B bit 2 holds the I8048 in reset
	running_device *fdc_cpu = machine_find_device(m.get(), "5d");
	w(0xe80c2, 0xff);
	w(0xe80c0, 0x04);
	m.run_for(ms(1));
	EXPECT_TRUE(cpu_has_suspend_reasons(fdc_cpu, SUSPEND_BY_RESET));
	w(0xe80c0, 0x00);
	m.run_for(ms(1));
	EXPECT_FALSE(cpu_has_suspend_reasons(fdc_cpu, SUSPEND_BY_RESET));
}

TEST(Victor9000, Ieee488LinesThroughVia1)
{
	sys_machine m("victor9k", victor_setup());
	address_space *space = m.program();
	auto w = [&](offs_t a, uint8_t d) { memory_write_byte_8le(space, a, d); };
	running_device *bus = machine_find_device(m.get(), "ieee488");
	// port B drives DAV, EOI, REN, ATN low or high; the owner pulls SRQ low
	w(0xe8022, 0x0f);
	w(0xe8020, 0x05);
	ieee488_srq_w(bus, nullptr, 0);
	EXPECT_EQ((std::vector<int>{ ieee488_dav_r(bus), ieee488_eoi_r(bus), ieee488_ren_r(bus), ieee488_atn_r(bus),
	                             ieee488_ifc_r(bus), ieee488_srq_r(bus) }),
	          (std::vector<int>{ 1, 0, 1, 0, 1, 0 }));
	w(0xe8022, 0x00);   // port B in: the bus's levels
	EXPECT_EQ(memory_read_byte_8le(space, 0xe8020), 0xdf);
	// the data lines: the AND of VIA 1's port A and the owner's
	w(0xe8023, 0xff);
	w(0xe8021, 0xf0);
	ieee488_dio_w(bus, nullptr, 0x3c);
	EXPECT_EQ(ieee488_dio_r(bus), 0x30);
}

// drux's final snapshot of the text screen, and the SSDA's bits heard
// through the CVSD in -wavwrite.
TEST(Victor9000, FinalSnapshotAndCvsdSound)
{
	temp_dir dir;
	for (const auto &f : victor_roms(victor_bios(true)))
		ASSERT_TRUE(dir.write("victor9k/" + f.first, std::string(f.second.begin(), f.second.end())));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "victor9k -rompath . "
	                                                "-video none -nothrottle -seconds_to_run 2 -samplerate 48000 "
	                                                "-wavwrite sound.wav",
	                                            &status);
	ASSERT_EQ(status, 0) << out;
	sys_machine m("victor9k", victor_setup(true));
	m.run_for(ms(600));
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/victor9k/final.png"), victor_picture(m.program())), "");
	const std::vector<int16_t> samples = sys_channel(sys_wav_samples(dir.read("sound.wav")), 0);
	ASSERT_GT(samples.size(), 48000u);
	EXPECT_GT(sys_tone_level(samples, 48000), 500.0);
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "victor9k -rompath . -status 10000"));
}

} // namespace
