// The Apricot F1, F10 and Portable: their records, and a BIOS of ours
// (assembled with nasm) that writes the palette, a scroll table and a 2-bit
// screen, reports through the status byte at 10000 and leaves the palette
// word it read back at 10008.
#include "apricotrom.h"
#include "apricottest.h"
#include "systest.h"

#include "emu/driver.h"
#include "emu/memory.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Boots a home-made BIOS on the emulated Apricot F1 and checks the picture it leaves. f1_roms
// builds the ROM set from this source, f1_picture works out the expected pixels from the machine's
// memory, and the tests compare that with the live frame and with the snapshot of a command-line
// run. The body relies on the status prelude put before it for the start label and for DS. Status
// byte 0 is written last, so a zero there means all the earlier writes are done.
const char *const f1_bios_body = R"(
	; the palette: entry 0 stays black whatever is written
	mov ax, 0xe000
	mov es, ax
	mov word [es:0], 0x000f
	mov word [es:2], 0x000f
	mov word [es:4], 0x0003
	mov word [es:6], 0x0002
	mov byte [es:3], 0x12      ; the high byte: stored, the colour kept
	mov ax, [es:2]
	mov [8], ax
	; the scroll table at 1E00: line y at word 1000 + 80 y, lines
	; 100-109 all showing line 100
	xor ax, ax
	mov es, ax
	mov di, 0x1e00
	mov bx, 0x1000
	xor cx, cx
scroll:
	mov ax, bx
	cmp cx, 100
	jb .keep
	cmp cx, 110
	jae .keep
	mov ax, 0x1000 + 80 * 100
.keep:
	stosw
	add bx, 80
	inc cx
	cmp cx, 256
	jne scroll
	; the screen's words from a pattern
	mov di, 0x2000
	mov bx, 0x4321
	mov cx, 256 * 80
pixels:
	mov ax, bx
	stosw
	add bx, 0x9e37
	rol bx, 1
	loop pixels
	; a port past the controller's registers
	in al, 0x48
	mov [10], al
	mov byte [0], 0
idle:
	hlt
	jmp idle
	times 0x7ff0 - ($ - $$) db 0xff
	jmp 0xf800:start
	times 0x8000 - ($ - $$) db 0xff
)";

std::map<std::string, std::vector<uint8_t>> f1_roms()
{
	return apricot_rom_halves(sys_assemble(ASM_X86_16, x86_status_running() + f1_bios_body, 0),
	                          "lo_f1_1.6.8f", "hi_f1_1.6.10f");
}

// Pens 0-3 after the BIOS's palette writes.
const uint32_t f1_pens[4] = { 0x000000, 0xffffff, 0xff5555, 0xaa0000 };

// Rebuilds the screen from the scroll table and pixel words in emulated memory, so it must be
// called after the BIOS has finished.
sys_picture f1_picture(address_space *space)
{
	auto word = [&](offs_t a) { return uint16_t(memory_read_byte_16le(space, a) | (memory_read_byte_16le(space, a + 1) << 8)); };
	return sys_computed_picture(640, 256, [&](int x, int y) {
		const uint16_t w = word(2 * (uint32_t(word(0x1e00 + 2 * offs_t(y))) + uint32_t(x / 8)));
		const int b = x % 8;
		// The high byte gives the pen's upper bit and the low byte its lower bit, leftmost pixel
		// in bit 7. The first word, 0x4321, starts with pens 0, 2, 1.
		return f1_pens[(((w >> (15 - b)) & 1) << 1) | ((w >> (7 - b)) & 1)];
	});
}

attotime ms(int n)
{
	// Dividing first keeps the product within 64 bits; n must stay below 1000 because the seconds
	// part is fixed at 0.
	return attotime_make(0, attoseconds_t(n) * (ATTOSECONDS_PER_SECOND / 1000));
}

TEST(ApricotF1, Records)
{
	const struct { const char *name, *description, *year, *lo, *hi; } records[] = {
		{ "aprif1", "Apricot F1", "1984", "lo_f1_1.6.8f", "hi_f1_1.6.10f" },
		{ "aprif10", "Apricot F10", "1985", "lo_f10_3.1.1.8f", "hi_f10_3.1.1.10f" },
		{ "aprifp", "Apricot Portable / FP", "1984", "lo_fp_3.1.ic20", "hi_fp_3.1.ic9" },
	};
	for (const auto &r : records)
	{
		const game_driver *driver = driver_find_by_name(r.name);
		ASSERT_NE(driver, nullptr) << r.name;
		EXPECT_STREQ(driver->parent, "0");
		EXPECT_STREQ(driver->description, r.description);
		EXPECT_STREQ(driver->year, r.year);
		EXPECT_STREQ(driver->manufacturer, "ACT");
		EXPECT_EQ(driver->flags, uint32_t(GAME_NOT_WORKING | GAME_NO_SOUND));
		const std::vector<sys_rom_file> files = sys_rom_set(driver);
		// Stops here on a wrong count, since both entries are indexed next.
		ASSERT_EQ(files.size(), 2u);
		EXPECT_EQ(files[0].name, r.lo);
		EXPECT_EQ(files[1].name, r.hi);
		expect_validates_and_lists_xml(r.name);
	}
}

TEST(ApricotF1, PaletteScrollTableAndScreen)
{
	sys_setup how;
	how.roms = f1_roms();
	sys_machine m("aprif1", how);
	m.run_for(ms(400));
	address_space *space = m.program();
	ASSERT_EQ(memory_read_byte_16le(space, 0x10000), 0) << "the BIOS did not finish";
	// the high byte's write was stored
	EXPECT_EQ(memory_read_byte_16le(space, 0x10008) | (memory_read_byte_16le(space, 0x10009) << 8), 0x120f);
	EXPECT_EQ(memory_read_byte_16le(space, 0x1000a), 0xff);
	// the ROM's character set copy
	EXPECT_EQ(memory_region_base(m, "gfx")[0], memory_region_base(m, "maincpu")[0xf8800]);
	const sys_picture frame = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(frame, f1_picture(space)), "");
	// The loops below index 640 pixels a line.
	ASSERT_EQ(frame.width, 640);
	// all four pens appear, and lines 100-109 repeat line 100
	std::set<uint32_t> seen(frame.pixels.begin(), frame.pixels.end());
	// Frame pixels carry an opaque alpha byte that f1_pens lacks. As the expected picture comes
	// from the same memory, this also rules out a blank screen matching itself.
	for (uint32_t pen : f1_pens)
		EXPECT_EQ(seen.count(pen | 0xff000000u), 1u) << std::hex << pen;
	for (int y = 101; y < 110; y++)
		for (int x = 0; x < 640; x++)
			ASSERT_EQ(frame.at(x, y), frame.at(x, 100)) << x << " " << y;
	bool differs = false;
	for (int x = 0; x < 640; x++)
		differs |= frame.at(x, 110) != frame.at(x, 100);
	EXPECT_TRUE(differs);
}

TEST(ApricotF1, FinalSnapshot)
{
	temp_dir dir;
	for (const auto &f : f1_roms())
		ASSERT_TRUE(dir.write("aprif1/" + f.first, std::string(f.second.begin(), f.second.end())));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "aprif1 -rompath . "
	                                                "-video none -nothrottle -seconds_to_run 1",
	                                            &status);
	ASSERT_EQ(status, 0) << out;
	sys_setup how;
	how.roms = f1_roms();
	// The other process's memory is out of reach, so a second machine supplies it. The run lengths
	// may differ because the BIOS only idles once done.
	sys_machine m("aprif1", how);
	m.run_for(ms(400));
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/aprif1/final.png"), f1_picture(m.program())), "");
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "aprif1 -rompath . -status 10000"));
}

} // namespace
