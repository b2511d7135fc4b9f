// The Compis and Compis II: their records, the I/O words of the 8255,
// USART and uPD765 around DSW1, the MM58274C on host time, and a boot
// stand-in that reads a sector through the uPD765 and draws it on the
// 82720, checked in RAM and in the final picture.
#include "systest.h"

#include "drux/machine/msm8251.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "lib/util/palette.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

const offs_t kStatus = 0x0400;   // +4 interrupts seen during RECALIBRATE, +5/+6 its ST0/PCN, +7/+8 SEEK's,
                                 // +9.. the seven READ DATA results
const offs_t kIrqs = 0x0410;     // interrupts taken, a word
const offs_t kSector = 0x1000;
const int kRows = 64;            // picture rows, one sector word each
const size_t kDiskSize = 737280;
// the sector read: cylinder 1, head 0, sector 3 of 9
const size_t kSectorOffset = ((1 * 2 + 0) * 9 + (3 - 1)) * 512;

// The 8749's stand-in: JMP 000.
const std::vector<uint8_t> kKeyboardLoop = { 0x04, 0x00 };

// Boot code for F000:0000, reached from the reset vector at FFFF0.
std::string boot_source()
{
	return R"(
cpu 186
bits 16
STATUS equ 0400h
IRQS equ 0410h
SECTOR equ 1000h
	org 0
start:
	cli
	xor ax, ax
	mov ds, ax
	mov es, ax
	mov ss, ax
	mov sp, 8000h
	mov byte [STATUS], 80h
	mov byte [STATUS+1], 0DEh
	mov byte [STATUS+2], 0B0h
	mov byte [STATUS+3], 61h
	mov word [IRQS], 0
	xor di, di			; every vector counts into IRQS
	mov cx, 256
vectors:
	mov ax, count_irq
	stosw
	mov ax, cs
	stosw
	loop vectors
	mov dx, 280h			; master 8259: edge, single, vectors 20h-27h, all unmasked
	mov al, 13h
	out dx, al
	inc dx
	mov al, 20h
	out dx, al
	mov al, 01h
	out dx, al
	xor al, al
	out dx, al
	mov al, 03h			; SPECIFY: no DMA
	call fdc_out
	mov al, 0DFh
	call fdc_out
	mov al, 03h
	call fdc_out
	mov al, 07h			; RECALIBRATE drive 0, interrupts on
	call fdc_out
	xor al, al
	call fdc_out
	sti
	mov cx, 0
wait_irq:
	cmp word [IRQS], 0
	jne got_irq
	loop wait_irq
got_irq:
	cli
	mov al, [IRQS]
	mov [STATUS+4], al
	call sense
	mov [STATUS+5], ax
	mov al, 0Fh			; SEEK to cylinder 1
	call fdc_out
	xor al, al
	call fdc_out
	mov al, 1
	call fdc_out
	call sense
	mov [STATUS+7], ax
	push ds
	push cs
	pop ds
	mov si, readcmd			; READ DATA C1 H0 R3, the bytes by polling
	mov cx, 9
send:
	lodsb
	call fdc_out
	loop send
	pop ds
	mov di, SECTOR
	mov dx, 340h
read:
	in al, dx
	test al, 80h
	jz read
	test al, 20h
	jz results
	mov dx, 342h
	in al, dx
	stosb
	mov dx, 340h
	jmp read
results:
	mov di, STATUS+9
	mov cx, 7
result:
	call fdc_in
	stosb
	loop result
	mov si, gdc_setup		; the 82720: 640 x 400 graphics, 40 words a line
	call gdc_list
	mov si, SECTOR			; row y: 40 copies of sector word y
	xor bx, bx
row:
	mov al, 49h			; CURS y * 40
	call gdc_cmd
	mov ax, bx
	mov cx, 40
	mul cx
	call gdc_par
	mov al, ah
	call gdc_par
	mov al, 4Ch			; FIGS: to the right, 40 words
	call gdc_cmd
	mov al, 02h
	call gdc_par
	mov al, 39
	call gdc_par
	xor al, al
	call gdc_par
	mov al, 20h			; WDAT: words, replace
	call gdc_cmd
	lodsb
	call gdc_par
	lodsb
	call gdc_par
	inc bx
	cmp bx, )" + std::to_string(kRows) + R"(
	jne row
	mov al, 6Bh			; START, which ends the last WDAT
	call gdc_cmd
	mov byte [STATUS], 0
	sti
idle:
	hlt
	jmp idle

count_irq:
	push ds
	push ax
	xor ax, ax
	mov ds, ax
	inc word [IRQS]
	pop ax
	pop ds
	iret

; SENSE INTERRUPT until one is pending: AL ST0, AH PCN
sense:
	mov al, 08h
	call fdc_out
	call fdc_in
	cmp al, 80h
	je sense
	push ax
	call fdc_in
	mov ah, al
	pop bx
	mov al, bl
	ret

fdc_out:
	push ax
	mov dx, 340h
.wait:
	in al, dx
	and al, 0C0h
	cmp al, 80h
	jne .wait
	pop ax
	mov dx, 342h
	out dx, al
	ret

fdc_in:
	mov dx, 340h
.wait:
	in al, dx
	and al, 0C0h
	cmp al, 0C0h
	jne .wait
	mov dx, 342h
	in al, dx
	ret

gdc_cmd:
	mov dx, 332h
	out dx, al
	ret

gdc_par:
	mov dx, 330h
	out dx, al
	ret

; a list of commands, each its byte, its parameter count and parameters; 0FFh ends it
gdc_list:
	push ds
	push cs
	pop ds
.next:
	lodsb
	cmp al, 0FFh
	je .done
	call gdc_cmd
	lodsb
	mov cl, al
	xor ch, ch
	jcxz .next
.par:
	lodsb
	call gdc_par
	loop .par
	jmp .next
.done:
	pop ds
	ret

readcmd:
	db 46h, 00h, 1, 0, 3, 2, 3, 2Ah, 0FFh
gdc_setup:
	db 0Eh, 8, 02h, 38, 0, 0, 0, 0, 90h, 01h	; SYNC: graphics, 40 words, 400 lines
	db 70h, 4, 00h, 00h, 0F0h, 3Eh			; PRAM: start 0, 15887 words shown
	db 4Ah, 2, 0FFh, 0FFh				; MASK: every bit
	db 0FFh

	times 0FFF0h - ($ - $$) db 0FFh
	jmp 0F000h:start
	times 10000h - ($ - $$) db 0FFh
)";
}

const std::vector<uint8_t> &boot_image()
{
	static const std::vector<uint8_t> image = sys_assemble(ASM_X86_16, boot_source(), 0);
	return image;
}

// The bytes of image from first on, every second one.
std::vector<uint8_t> every_second(const std::vector<uint8_t> &image, size_t first, size_t count)
{
	std::vector<uint8_t> out;
	for (size_t i = 0; i < count && first + 2 * i < image.size(); i++)
		out.push_back(image[first + 2 * i]);
	return out;
}

std::map<std::string, std::vector<uint8_t>> compis_roms()
{
	const std::vector<uint8_t> &rom = boot_image();
	return { { "sa883003.u40", every_second(rom, 0, 0x4000) },
		     { "sa883003.u36", every_second(rom, 1, 0x4000) },
		     { "sa883003.u39", every_second(rom, 0x8000, 0x4000) },
		     { "sa883003.u35", every_second(rom, 0x8001, 0x4000) },
		     { "cmpkey13.u1", kKeyboardLoop } };
}

std::string disk_image()
{
	std::string disk(kDiskSize, '\xe5');
	for (size_t i = 0; i < 512; i++)
		disk[kSectorOffset + i] = char(uint8_t(i * 37 + 11));
	return disk;
}

sys_setup compis_setup(std::map<std::string, std::vector<uint8_t>> roms = compis_roms())
{
	sys_setup how;
	how.roms = std::move(roms);
	how.media = { { "flop1", "disk.dsk", disk_image() } };
	return how;
}

address_space *io(sys_machine &m)
{
	return device_get_space(m.cpu(), ADDRESS_SPACE_IO);
}

uint8_t in8(sys_machine &m, offs_t port)
{
	return memory_read_byte_16le(io(m), port);
}

void out8(sys_machine &m, offs_t port, uint8_t data)
{
	memory_write_byte_16le(io(m), port, data);
}

uint16_t in16(sys_machine &m, offs_t port)
{
	return memory_read_word_16le(io(m), port);
}

void out16(sys_machine &m, offs_t port, uint16_t data)
{
	memory_write_word_16le(io(m), port, data);
}

uint16_t peek16(sys_machine &m, offs_t a)
{
	return memory_read_word_16le(m.program(), a);
}

void set_dsw1(sys_machine &m, uint32_t value)
{
	ASSERT_TRUE(sys_set_field(m, "DSW1", 0x01, value));
	m.run_frames(1);
}

size_t count_of(const std::string &text, const std::string &word)
{
	size_t n = 0;
	for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
		n++;
	return n;
}

TEST(Compis, Records)
{
	const uint32_t flags = GAME_NOT_WORKING | GAME_NO_SOUND;
	ASSERT_EQ(flags, 0x208u);
	sys_expect_record("compis", "0", flags,
	                  { "<description>Compis</description>", "<year>1985</year>", "Telenova", "sa883003.u40",
	                    "sa883003.u36", "sa883003.u39", "sa883003.u35", "crc=\"195ef6bf\"", "crc=\"43c38e76\"",
	                    "cmpkey13.u1", "name=\"80186\" clock=\"8000000\"", "tag=\"i8749\"", "width=\"640\" height=\"480\"",
	                    "<dipswitch name=\"S8 Test mode\" tag=\"DSW0\" mask=\"24\"",
	                    "<dipswitch name=\"iSBX-218A DMA\" tag=\"DSW1\" mask=\"1\"", "briefname=\"flop2\"" });
	sys_expect_record("compis2", "compis", flags,
	                  { "<description>Compis II</description>", "<year>1986</year>",
	                    "<biosset name=\"v302\" description=\"Compis II v3.02 (1986-09-09)\"",
	                    "<biosset name=\"v303\" description=\"Compis II v3.03 (1987-03-09)\"",
	                    "name=\"comp302.u39\" bios=\"v302\"", "name=\"rysa094.u35\" bios=\"v303\"",
	                    "crc=\"e7302bff\"", "offset=\"f0001\"" });
	int status = -1;
	const std::string out = outside_tool_output("'" DRUX_PROGRAM "' -validate 2>&1", &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_EQ(out.find("compis.cpp"), std::string::npos) << out;
}

// The stand-in's floppy steps: the RECALIBRATE interrupt reached the CPU
// through the master 8259, the seeks ended on their cylinders, and the
// sector came in whole (ending at EOT without a terminal count).
TEST(Compis, BootStandInReadsASectorThroughTheUpd765)
{
	sys_machine m("compis", compis_setup());
	ASSERT_TRUE(sys_run_to_status(m, kStatus, 2)) << "status " << int(sys_peek(m, kStatus));
	EXPECT_GE(sys_peek(m, kStatus + 4), 1) << "floppy interrupt";
	EXPECT_EQ(sys_peek(m, kStatus + 5), 0x20) << "RECALIBRATE: seek end, drive 0";
	EXPECT_EQ(sys_peek(m, kStatus + 6), 0);
	EXPECT_EQ(sys_peek(m, kStatus + 7), 0x20) << "SEEK";
	EXPECT_EQ(sys_peek(m, kStatus + 8), 1);
	EXPECT_EQ(sys_peek(m, kStatus + 9) & 0xc0, 0x40) << "ends at EOT";
	EXPECT_EQ(sys_peek(m, kStatus + 10), 0x80) << "end of cylinder";
	const std::string disk = disk_image();
	for (offs_t i = 0; i < 512; i++)
		ASSERT_EQ(sys_peek(m, kSector + i), uint8_t(disk[kSectorOffset + i])) << i;
}

// The final picture: rows of the sector's words, set bits in the 82720's
// colour 2, the rest (and everything below) black.
TEST(Compis, FinalPictureDrawsTheSector)
{
	temp_dir dir;
	sys_write_rom_set(dir, "compis", compis_roms());
	ASSERT_TRUE(dir.write("disk.dsk", disk_image()));
	int status = -1;
	const std::string out =
	    sys_drux(dir.path(), "compis -rompath . -flop1 disk.dsk -video none -nothrottle -seconds_to_run 1", &status);
	ASSERT_EQ(status, 0) << out;
	sys_machine m("compis", compis_setup());
	const uint32_t black = uint32_t(palette_get_entry_color(m->palette, 0)) & 0xffffff;
	const uint32_t green = uint32_t(palette_get_entry_color(m->palette, 2)) & 0xffffff;
	const std::string disk = disk_image();
	const sys_picture want = sys_computed_picture(640, 480, [&](int x, int y) {
		if (y >= kRows)
			return black;
		const unsigned word = uint8_t(disk[kSectorOffset + 2 * y]) | uint8_t(disk[kSectorOffset + 2 * y + 1]) << 8;
		return ((word >> (x & 15)) & 1) ? green : black;
	});
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir / "snap/compis/final.png"), want), "");
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "compis -rompath . -flop1 disk.dsk -status 400"));
}

// The Compis II takes the v303 pair by default and the v302 pair when asked.
TEST(Compis, CompisIIBootsTheChosenBios)
{
	const std::vector<uint8_t> &rom = boot_image();
	struct
	{
		const char *bios, *even, *odd;
	} const cases[] = { { "", "rysa094.u39", "rysa094.u35" }, { "v302", "comp302.u39", "comp302.u35" } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.bios);
		sys_setup how = compis_setup({ { c.even, every_second(rom, 0, 0x8000) },
		                               { c.odd, every_second(rom, 1, 0x8000) },
		                               { "cmpkey13.u1", kKeyboardLoop } });
		if (*c.bios != 0)
			how.options.push_back({ "bios", c.bios });
		sys_machine m("compis2", how);
		EXPECT_TRUE(sys_run_to_status(m, kStatus, 2));
	}
}

// DSW1 off: a floppy interrupt reaches the CPU through master IR0, 0x350
// reads FFFF and port C bit 7 leaves a transfer running; DSW1 on: the
// reverse. Port C bit 6 resets the controller either way.
TEST(Compis, Dsw1RoutesTheFloppyInterruptDackAndTerminalCount)
{
	sys_machine m("compis", compis_setup());
	ASSERT_TRUE(sys_run_to_status(m, kStatus, 2));
	out8(m, 0x0003, 0x82);   // 8255: A and C out, B in
	for (uint32_t dsw1 : { 0u, 1u })
	{
		SCOPED_TRACE(dsw1);
		set_dsw1(m, dsw1);

		memory_write_word_16le(m.program(), kIrqs, 0);
		for (uint8_t b : { 0x07, 0x00 })   // RECALIBRATE
			out16(m, 0x342, b);
		m.run_frames(2);
		EXPECT_EQ(peek16(m, kIrqs) != 0, dsw1 == 0) << "interrupts " << peek16(m, kIrqs);
		out16(m, 0x342, 0x08);   // SENSE INTERRUPT
		EXPECT_EQ(in16(m, 0x342) & 0xff, 0x20);
		in16(m, 0x342);

		if (dsw1 == 0)
			EXPECT_EQ(in16(m, 0x350), 0xffff);
		else
			EXPECT_LE(in16(m, 0x350), 0xff) << "the controller's byte";

		// a READ DATA left in its execution phase, then TC
		out8(m, 0x0002, 0x00);
		for (uint8_t b : { 0x46, 0x00, 0x00, 0x00, 0x01, 0x02, 0x09, 0x2a, 0xff })
			out16(m, 0x342, b);
		m.run_frames(1);
		ASSERT_EQ(in16(m, 0x340) & 0x20, 0x20) << "execution";
		in16(m, 0x342);
		out8(m, 0x0002, 0x80);
		EXPECT_EQ((in16(m, 0x340) & 0x20) == 0, dsw1 != 0) << "terminal count";
		out8(m, 0x0002, 0x40);
		EXPECT_EQ(in16(m, 0x340) & 0xff, 0x80) << "reset: idle";
		out8(m, 0x0002, 0x00);
	}
}

// The PPI control register reads 0 at 0x0003 and through the 8255 at
// 0x0007; port B holds DSW0 and the printer's BUSY and SELECT; the USART
// word 1 reads received data; a write to the FDC status word is logged.
TEST(Compis, IoWords)
{
	sys_machine m("compis", compis_setup());
	ASSERT_TRUE(sys_run_to_status(m, kStatus, 2));
	out8(m, 0x0003, 0x82);
	EXPECT_EQ(in8(m, 0x0003), 0x00);
	EXPECT_EQ(in8(m, 0x0007), 0x82);

	struct
	{
		uint32_t dsw0;
		uint8_t  port_b;
	} const cases[] = { { 0x00, 0x60 }, { 0x08, 0x68 }, { 0x10, 0x70 }, { 0x18, 0x78 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.dsw0);
		ASSERT_TRUE(sys_set_field(m, "DSW0", 0x18, c.dsw0));
		m.run_frames(1);
		EXPECT_EQ(in8(m, 0x0001), c.port_b) << "BUSY and SELECT high without paper";
	}

	running_device *uart = machine_find_device(m, "uart");
	ASSERT_NE(msm8251_status_r(uart, 0), msm8251_data_r(uart, 0)) << "the two registers must differ to tell";
	EXPECT_EQ(in16(m, 0x312) & 0xff, msm8251_data_r(uart, 0));
	EXPECT_EQ(in16(m, 0x31e) & 0xff, msm8251_data_r(uart, 0));

	m.clear_log();
	const uint16_t msr = in16(m, 0x340);
	out16(m, 0x340, 0x1234);
	EXPECT_NE(m.log().find("FDC Unknown Port Write 0000 = 1234\n"), std::string::npos) << m.log();
	EXPECT_EQ(in16(m, 0x340), msr) << "changes nothing";
	out16(m, 0x342, 0x08);   // SENSE INTERRUPT reaches the data register
	EXPECT_EQ(in16(m, 0x340) & 0xd0, 0xd0) << "result phase";
	m.clear_log();
	out16(m, 0x314, 0x55);
	EXPECT_EQ(count_of(m.log(), "USART Unknown Port Write 0002 = 0055\n"), 1u) << m.log();
}

// The key rows read all ones at rest and 0 in a held key's bit.
TEST(Compis, KeyRowsAreActiveLow)
{
	sys_machine m("compis", compis_setup());
	m.run_frames(1);
	for (const char *row : { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5" })
		EXPECT_EQ(input_port_read_by_tag(m, row), 0xffffu) << row;
	struct
	{
		input_item_id key;
		const char   *row;
		int           bit;
	} const cases[] = { { ITEM_ID_ESC, "ROW0", 0 },     { ITEM_ID_Q, "ROW0", 15 },     { ITEM_ID_OPENBRACE, "ROW1", 9 },
		                { ITEM_ID_TILDE, "ROW2", 8 },   { ITEM_ID_LALT, "ROW3", 6 },   { ITEM_ID_UP, "ROW3", 15 },
		                { ITEM_ID_F3, "ROW4", 7 },      { ITEM_ID_9_PAD, "ROW4", 15 }, { ITEM_ID_SLASH_PAD, "ROW5", 7 },
		                { ITEM_ID_PLUS_PAD, "ROW5", 12 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.row + std::string(" bit ") + std::to_string(c.bit));
		m.press(c.key);
		m.run_frames(1);
		EXPECT_EQ(input_port_read_by_tag(m, c.row), 0xffffu & ~(1u << c.bit));
		m.press(c.key, false);
		m.run_frames(1);
		EXPECT_EQ(input_port_read_by_tag(m, c.row), 0xffffu);
	}
}

// The clock starts from the host's local time in the 12-hour form with
// Monday as day 1, and counts on.
TEST(Compis, ClockKeepsHostTime)
{
	sys_machine m("compis", compis_setup());
	system_time now;
	machine_get_base_datetime(m, &now);
	const system_time_tm &t = now.local_time;
	auto digits = [&](offs_t reg) { return in8(m, 0x100 + reg) + 10 * in8(m, 0x100 + reg + 1); };
	const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
	EXPECT_EQ(digits(4), t.minute);
	EXPECT_EQ(digits(6), hour12);
	EXPECT_EQ(digits(8), t.mday);
	EXPECT_EQ(digits(10), t.month + 1);
	EXPECT_EQ(digits(12), t.year % 100);
	EXPECT_EQ(in8(m, 0x100 + 14), (t.weekday + 6) % 7 + 1);
	out8(m, 0x100, 0x00);   // interrupt select 0: register 15 is the clock setting
	EXPECT_EQ(in8(m, 0x100 + 15) & 0x03, t.hour >= 12 ? 1 : 0) << "12-hour form, PM flag";

	const int seconds = digits(2), tenths = in8(m, 0x101);
	m.run_for(attotime_make(1, ATTOSECONDS_PER_SECOND / 20));
	EXPECT_EQ((digits(2) * 10 + in8(m, 0x101) - seconds * 10 - tenths + 600) % 600, 10) << "one second on";
}

// Interrupt codes 1-7 raise the flag of register 0 after their period and
// not before; code 0 never does.
TEST(Compis, ClockInterruptPeriods)
{
	sys_machine m("compis", compis_setup());
	ASSERT_TRUE(sys_run_to_status(m, kStatus, 2));
	const int tenths[8] = { 0, 1, 5, 10, 50, 100, 300, 600 };
	for (int code = 0; code < 8; code++)
	{
		SCOPED_TRACE(code);
		out8(m, 0x100, 0x03);   // interrupt register, interrupts stopped
		out8(m, 0x100 + 15, uint8_t(code));
		out8(m, 0x100, 0x02);   // start, once
		in8(m, 0x100);
		const int before = code == 0 ? 10 : tenths[code];
		const int twentieths = before * 2 - 1;
		m.run_for(attotime_make(twentieths / 20, (twentieths % 20) * (ATTOSECONDS_PER_SECOND / 20)));
		EXPECT_EQ(in8(m, 0x100) & 1, 0) << "before the period";
		m.run_for(attotime_make(0, 2 * (ATTOSECONDS_PER_SECOND / 20)));
		EXPECT_EQ(in8(m, 0x100) & 1, code == 0 ? 0 : 1) << "after it";
	}
}

TEST(Compis, ImagesOfOtherSizesAreRefused)
{
	temp_dir dir;
	sys_write_rom_set(dir, "compis", compis_roms());
	ASSERT_TRUE(dir.write("short.dsk", std::string(409600, '\xe5')));
	int status = 0;
	const std::string out =
	    sys_drux(dir.path(), "compis -rompath . -flop1 short.dsk -video none -nothrottle -seconds_to_run 1", &status);
	EXPECT_NE(status, 0) << out;
	EXPECT_NE(out.find("Device Floppy Disk load (short.dsk) failed: Invalid image"), std::string::npos) << out;
}

} // namespace
