// The ZX Spectrum +2A and +3: the two paging registers, special paging,
// the disc motors, the +2A's empty disc ports, a program of ours driving
// the uPD765 on a DSK image, start-up and save states with a disc.
#include "specmachine.h"
#include "zilogtest.h"

#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "emu/runloop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace spectest;

namespace {

// Page n starts n * 0x4000 bytes into the RAM device, so page 4 is at 0x10000. The pointer goes
// round the paging registers, which lets a test look into a page that is not mapped.
uint8_t *ram_page(spectrum_machine &m, int page)
{
	return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG)) + page * 0x4000;
}

// Markers: ROM n starts with 0xA0 + n, RAM page n with 0xB0 + n.
void mark_pages(spectrum_machine &m)
{
	uint8_t *rom = memory_region_base(m, "maincpu");
	for (int n = 0; n < 4; n++)
		rom[0x10000 + n * 0x4000] = uint8_t(0xa0 + n);
	for (int page = 0; page < 8; page++)
		ram_page(m, page)[0] = uint8_t(0xb0 + page);
}

// Reads the first byte of each 16K quarter as the CPU sees it. After mark_pages the bytes name the
// mapping: { 0xa0, 0xb5, 0xb2, 0xb0 } is ROM 0 with RAM pages 5, 2 and 0.
std::vector<uint8_t> quarters(spectrum_machine &m)
{
	return { m.peek(0x0000), m.peek(0x4000), m.peek(0x8000), m.peek(0xc000) };
}

bool mount_disc(spectrum_machine &m, running_device *drive);

// Each write in turn, from reset.
TEST(SpecPlus3Paging, BothRegistersAndSpecialPaging)
{
	spectrum_machine m("specpls3", false);
	mark_pages(m);
	EXPECT_EQ(quarters(m), (std::vector<uint8_t>{ 0xa0, 0xb5, 0xb2, 0xb0 }));
	EXPECT_EQ(m.state()->port_1ffd_data, 0);
	// clang-format off
	const struct { uint16_t port; uint8_t data; std::vector<uint8_t> map; } cases[] = {
		{ 0x1ffd, 0x04, { 0xa2, 0xb5, 0xb2, 0xb0 } },   // ROM 2
		{ 0x7ffd, 0x10, { 0xa3, 0xb5, 0xb2, 0xb0 } },   // ROM 3: 48K BASIC
		{ 0x7ffd, 0x14, { 0xa3, 0xb5, 0xb2, 0xb4 } },   // page 4 at 0xC000
		{ 0x1ffd, 0x01, { 0xb0, 0xb1, 0xb2, 0xb3 } },   // special configurations 0-3
		{ 0x1ffd, 0x03, { 0xb4, 0xb5, 0xb6, 0xb7 } },
		{ 0x1ffd, 0x05, { 0xb4, 0xb5, 0xb6, 0xb3 } },
		{ 0x1ffd, 0x07, { 0xb4, 0xb7, 0xb6, 0xb3 } },
		{ 0x1ffd, 0x00, { 0xa1, 0xb5, 0xb2, 0xb4 } },   // back to normal: ROM 1
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << std::hex << c.port << " " << int(c.data));
		// The cases build on one another, since a write to one port leaves the other register in
		// force. Bit 2 of 0x1FFD is the high bit of the ROM number and bit 4 of 0x7FFD the low
		// one. With bit 0 of 0x1FFD set, bits 1 and 2 choose the special configuration instead, so
		// 0x05 is number 2. In the last case ROM 1 and page 4 come from the 0x14 written earlier.
		m.out(c.port, c.data);
		EXPECT_EQ(quarters(m), c.map);
	}
}

TEST(SpecPlus3Memory, RamAtZeroIsWritableOnlyInSpecialPaging)
{
	spectrum_machine m("specpls3", false);
	mark_pages(m);
	const std::vector<uint8_t> rom(memory_region_base(m, "maincpu"), memory_region_base(m, "maincpu") + 0x20000);
	memory_write_byte_8le(m.program(), 0x0000, 0x11);
	EXPECT_EQ(m.peek(0x0000), 0xa0) << "normal paging: the ROM";
	m.out(0x1ffd, 0x07);
	memory_write_byte_8le(m.program(), 0x0000, 0x22);
	memory_write_byte_8le(m.program(), 0x3fff, 0x33);
	EXPECT_EQ(ram_page(m, 4)[0], 0x22);
	EXPECT_EQ(ram_page(m, 4)[0x3fff], 0x33);
	m.out(0x1ffd, 0x00);
	// Address 1 is used because byte 0 of page 4 already holds 0x22; byte 1 is still 0 and would
	// turn to 0x44 if the RAM were still mapped here.
	memory_write_byte_8le(m.program(), 0x0001, 0x44);
	EXPECT_TRUE(std::equal(rom.begin(), rom.end(), memory_region_base(m, "maincpu")));
	EXPECT_EQ(ram_page(m, 4)[1], 0) << "writes go nowhere again";
}

TEST(SpecPlus3Paging, MotorsRunEvenWhileLocked)
{
	spectrum_machine m("specpls3", false);
	mark_pages(m);
	running_device *drive0 = floppy_get_device(m, 0), *drive1 = floppy_get_device(m, 1);
	ASSERT_NE(drive0, nullptr);
	ASSERT_NE(drive1, nullptr);
	// a drive is ready with a disc in it and its motor running
	for (running_device *drive : { drive0, drive1 })
		ASSERT_TRUE(mount_disc(m, drive));
	// Bit 5 freezes the memory map until a reset. The motor bit, bit 3 of 0x1FFD, has to work
	// regardless, and it runs both drives at once.
	m.out(0x7ffd, 0x20);   // lock
	m.out(0x1ffd, 0x08);
	EXPECT_EQ(m.state()->port_1ffd_data, 0x08) << "stored while locked";
	EXPECT_EQ(floppy_drive_get_flag_state(drive0, FLOPPY_DRIVE_READY), FLOPPY_DRIVE_READY);
	EXPECT_EQ(floppy_drive_get_flag_state(drive1, FLOPPY_DRIVE_READY), FLOPPY_DRIVE_READY);
	// 0x07 asks for special configuration 3 and has bit 3 clear, so this one write shows both
	// halves of the rule: the map stays and the motor stops.
	m.out(0x1ffd, 0x07);
	EXPECT_EQ(quarters(m), (std::vector<uint8_t>{ 0xa0, 0xb5, 0xb2, 0xb0 })) << "memory unchanged while locked";
	EXPECT_EQ(floppy_drive_get_flag_state(drive0, FLOPPY_DRIVE_READY), 0);
	soft_reset(m, nullptr, 0);
	mark_pages(m);
	m.out(0x1ffd, 0x07);
	EXPECT_EQ(quarters(m), (std::vector<uint8_t>{ 0xb4, 0xb7, 0xb6, 0xb3 })) << "reset clears the lock";
}

TEST(SpecPlus3Ports, DiscPortsByModel)
{
	{
		spectrum_machine p2a("specpl2a", false);
		EXPECT_EQ(p2a.state()->floppy, 0);
		EXPECT_EQ(p2a.in(0x2ffd), 0xff);
		EXPECT_EQ(p2a.in(0x3ffd), 0xff);
		p2a.out(0x3ffd, 0x08);   // ignored: no sense-interrupt result waits
		EXPECT_EQ(p2a.in(0x3ffd), 0xff);
		EXPECT_EQ(p2a.in(0x40ff), 0xff) << "no floating bus";
		EXPECT_EQ(p2a.in(0x007f), 0xff) << "no Fuller port";
	}
	{
		spectrum_machine p3("specpls3", false);
		EXPECT_EQ(p3.state()->floppy, 1);
		// In the main status register bit 7 means ready for a byte, bit 6 that the byte goes to
		// the CPU, and bit 4 that a command is under way. 0x80 alone is thus an idle controller.
		EXPECT_EQ(p3.in(0x2ffd), 0x80) << "the uPD765 waits for a command";
		// sense interrupt: ST0 (0x80 with nothing pending) and, after an
		// interrupt, the cylinder come back through 0x3FFD
		p3.out(0x3ffd, 0x08);
		int results = 0;
		// 0xD0 is those three bits together: a result byte waits, and reading 0x3FFD takes it. The
		// limit of 4 ends the loop if the status never changes, and the upper bound below then
		// fails.
		for (; results < 4 && (p3.in(0x2ffd) & 0xd0) == 0xd0; results++)
			p3.in(0x3ffd);
		EXPECT_GE(results, 1);
		EXPECT_LE(results, 2);
		EXPECT_EQ(p3.in(0x2ffd), 0x80);
	}
}

/* ----- the disc ----- */

// A standard DSK of four tracks, one side, nine 512-byte sectors 1-9.
uint8_t sector_byte(int track, int sector, int i)
{
	// The sum wraps at 256. First bytes run from 11 (track 0, sector 1) to 210 (track 3, sector 9)
	// with no two sectors alike, so data from the wrong place shows at once.
	return uint8_t(track * 37 + sector * 11 + i * 3);
}

std::vector<uint8_t> plus3_disk()
{
	std::vector<uint8_t> d(256, 0);
	std::memcpy(d.data(), "MV - CPCEMU Disk-File\r\nDisk-Info\r\n", 34);
	d[48] = 4;
	d[49] = 1;
	// The track size is stored low byte first and includes the track's own 256-byte header: 256 +
	// 9 * 512 = 4864 = 0x1300, so 0x00 goes here and 0x13 into the next byte.
	d[50] = uint8_t(256 + 9 * 512);
	d[51] = uint8_t((256 + 9 * 512) >> 8);
	for (int t = 0; t < 4; t++)
	{
		std::vector<uint8_t> rec(256, 0);
		std::memcpy(rec.data(), "Track-Info\r\n", 12);
		rec[16] = uint8_t(t);
		rec[20] = 2;
		rec[21] = 9;
		rec[22] = 0x2a;
		rec[23] = 0xe5;
		for (int s = 0; s < 9; s++)
		{
			// The eight-byte sector entries start at offset 24: cylinder, head (left 0), sector
			// number, size code. The pointer is finished with before the loop that follows, whose
			// push_back calls can move the vector's storage.
			uint8_t *e = &rec[24 + 8 * s];
			e[0] = uint8_t(t);
			e[2] = uint8_t(s + 1);
			e[3] = 2;
		}
		for (int s = 0; s < 9; s++)
			for (int i = 0; i < 512; i++)
				rec.push_back(sector_byte(t, s + 1, i));
		d.insert(d.end(), rec.begin(), rec.end());
	}
	return d;
}

// Our disc program: motors on, then SPECIFY (non-DMA), RECALIBRATE and SEEK
// to cylinder 2 (each finished by SENSE INTERRUPT), READ ID, READ DATA of
// sector 3, WRITE DATA of sector 5 from 0xA400 and READ DATA of it back.
// Result bytes go to 0x9000 on, sector data to 0xA000 and 0xA800; 0x55 at
// 0x8FFE says it is done.
const char *const disc_program = R"ASM(
        di
        ld sp,0x8ff0
        ld ix,0x9000
        ld bc,0x1ffd
        ld a,0x08
        out (c),a
        ld hl,c_specify
        call command
        call drain
        ld hl,c_recal
        call command
        call wait_int
        ld hl,c_seek
        call command
        call wait_int
        ld hl,c_readid
        call command
        call results
        ld hl,c_read
        call command
        ld de,0xa000
        call read_exec
        call results
        ld hl,c_write
        call command
        ld de,0xa400
        call write_exec
        call results
        ld hl,c_read2
        call command
        ld de,0xa800
        call read_exec
        call results
        ld a,0x55
        ld (0x8ffe),a
done:   jr done

wait_rqm:
        ld bc,0x2ffd
wr1:    in a,(c)
        bit 7,a
        jr z,wr1
        ret

command:
        ld e,(hl)
        inc hl
cm1:    call wait_rqm
        ld a,(hl)
        inc hl
        ld bc,0x3ffd
        out (c),a
        dec e
        jr nz,cm1
        ret

results:
        call wait_rqm
        and 0x50
        cp 0x50
        ret nz
        ld bc,0x3ffd
        in a,(c)
        ld (ix+0),a
        inc ix
        jr results

read_exec:
        call wait_rqm
        bit 5,a
        ret z
        ld bc,0x3ffd
        in a,(c)
        ld (de),a
        inc de
        jr read_exec

write_exec:
        call wait_rqm
        bit 5,a
        ret z
        ld a,(de)
        inc de
        ld bc,0x3ffd
        out (c),a
        jr write_exec

sense:  ld hl,c_sense
        call command
        call wait_rqm
        ld bc,0x3ffd
        in a,(c)
        ret

drain:  call sense
        cp 0x80
        ret z
        call wait_rqm
        ld bc,0x3ffd
        in a,(c)
        jr drain

wait_int:
        call sense
        cp 0x80
        jr z,wait_int
        ld (ix+0),a
        inc ix
        call wait_rqm
        ld bc,0x3ffd
        in a,(c)
        ld (ix+0),a
        inc ix
        ret

c_specify: db 3, 0x03, 0xcf, 0x03
c_recal:   db 2, 0x07, 0x00
c_seek:    db 3, 0x0f, 0x00, 2
c_sense:   db 1, 0x08
c_readid:  db 2, 0x4a, 0x00
c_read:    db 9, 0x46, 0x00, 2, 0, 3, 2, 3, 0x2a, 0xff
c_write:   db 9, 0x45, 0x00, 2, 0, 5, 2, 5, 0x2a, 0xff
c_read2:   db 9, 0x46, 0x00, 2, 0, 5, 2, 5, 0x2a, 0xff
)ASM";

// Our DSK, written beside the machine and mounted in the drive.
bool mount_disc(spectrum_machine &m, running_device *drive)
{
	write_bytes(m.path("disc.dsk"), plus3_disk());
	const int result = image_load_existing(drive, m.path("disc.dsk").c_str());
	EXPECT_EQ(result, 0) << image_error(drive);
	return result == 0;
}

// The bytes go in through the program space, so they land in whichever page is mapped at 0x8000,
// and the code must be assembled for that address. Setting PC makes the CPU start there instead of
// in the ROM.
void load_program(spectrum_machine &m, const zilogtest::assembled &code)
{
	for (size_t i = 0; i < code.bytes.size(); i++)
		memory_write_byte_8le(m.program(), uint16_t(0x8000 + i), code.bytes[i]);
	cpu_write_register(m.cpu(), CPUINFO_REGISTER + Z80_PC, 0x8000);
}

std::vector<uint8_t> peek_block(spectrum_machine &m, uint16_t address, size_t count)
{
	std::vector<uint8_t> out;
	for (size_t i = 0; i < count; i++)
		out.push_back(m.peek(uint16_t(address + i)));
	return out;
}

TEST(SpecPlus3Disc, OurProgramDrivesTheUpd765)
{
	zilogtest::assembled code;
	if (!zilogtest::assemble(disc_program, 0x8000, code))
		return;
	spectrum_machine m("specpls3", false);
	running_device *drive = machine_find_device(m, "floppy0");
	ASSERT_TRUE(mount_disc(m, drive));
	load_program(m, code);
	std::vector<uint8_t> written(512);
	// This falls by 7 where the disc's own pattern rises by 3, so sector 5 cannot pass the checks
	// by still holding its old data.
	for (int i = 0; i < 512; i++)
		written[size_t(i)] = uint8_t(0xff - i * 7);
	for (int i = 0; i < 512; i++)
		memory_write_byte_8le(m.program(), uint16_t(0xa400 + i), written[size_t(i)]);
	// Giving up after 300 frames makes a controller that never answers fail the test instead of
	// hanging it.
	for (int frame = 0; frame < 300 && m.peek(0x8ffe) != 0x55; frame++)
		m.run_frames(1);
	ASSERT_EQ(m.peek(0x8ffe), 0x55) << "the program did not finish";

	// wait_int stored two bytes each for recalibrate and seek, and the four commands after them
	// gave seven each, 32 in all. SPECIFY has no result, and drain throws away what it reads, so
	// neither shifts these offsets.
	const std::vector<uint8_t> results = peek_block(m, 0x9000, 4 + 4 * 7);
	EXPECT_EQ(std::vector<uint8_t>(results.begin(), results.begin() + 4), (std::vector<uint8_t>{ 0x20, 0, 0x20, 2 }))
	    << "recalibrate and seek end: ST0, cylinder";
	// The seven bytes are ST0, ST1, ST2, cylinder, head, sector and size code. The sector number
	// is left unchecked, as READ ID reports whichever header passes the head first.
	const uint8_t *r = &results[4];
	EXPECT_EQ(r[0], 0x00) << "read ID: ST0";
	EXPECT_EQ(r[3], 2) << "cylinder";
	EXPECT_EQ(r[6], 2) << "size code";
	// the transfers end at EOT without terminal count: end of cylinder
	for (int k = 1; k <= 3; k++)
	{
		SCOPED_TRACE(k);
		const uint8_t *res = &results[4 + 7 * size_t(k)];
		// The top two bits of ST0 at 01 mean abnormal termination, and 0x80 in ST1 is end of
		// cylinder. Here that is the expected outcome, because the commands name the same sector
		// as first and last.
		EXPECT_EQ(res[0] & 0xc0, 0x40);
		EXPECT_EQ(res[1], 0x80);
		EXPECT_EQ(res[2], 0x00);
	}
	std::vector<uint8_t> sector3;
	for (int i = 0; i < 512; i++)
		sector3.push_back(sector_byte(2, 3, i));
	EXPECT_EQ(peek_block(m, 0xa000, 512), sector3);
	EXPECT_EQ(peek_block(m, 0xa800, 512), written) << "the written sector reads back";

	// and it is in the image
	std::vector<uint8_t> on_disc(512);
	// No track is passed: the drive still stands on cylinder 2 after the seek. Index 4 counts from
	// 0, so it is the fifth sector of the track, number 5.
	floppy_drive_read_sector_data(drive, 0, 4, on_disc.data(), 512);
	EXPECT_EQ(on_disc, written);
}

TEST(SpecPlus3Rom, BootsOpenSeThroughTheStub)
{
	NEED_FREE_128K_ROMS();
	temp_dir roms;
	write_128k_roms(roms, "specpls3", { "pl3-0.rom", "pl3-1.rom", "pl3-2.rom", "pl3-3.rom" });
	spectrum_machine m("specpls3", false, { { "rompath", roms.path() } });
	m.run_seconds(3);
	EXPECT_EQ(m.state()->port_7ffd_data, 0x10);
	EXPECT_EQ(m.peek(0x0000), read_bytes(free_rom_path())[0]) << "ROM 1";
	const std::vector<std::string> rows = screen_text(m);
	EXPECT_NE(rows[23].find("1981 Nine Tiles Networks Ltd"), std::string::npos) << joined(rows);
}

/* ----- save states, with a disc ----- */

TEST(SpecPlus3State, SaveRunLoadRunRepeatsWithADisc)
{
	// the disc program's start, then paging that keeps changing
	zilogtest::assembled code;
	// D counts the rounds and supplies the values for both paging ports. For D = 0x0B, 0x1FFD gets
	// 0x09 (special configuration 0, motors on) and 0x7FFD gets 0x03 (page 3). The mask 0x17
	// leaves out bit 5, which would lock the paging. Interrupts stay off because RAM lies at
	// 0x0038 during special paging. The word at 0x8F00 counts finished rounds.
	if (!zilogtest::assemble("di\n"
	                         "ld sp,0x8ff0\n"
	                         "ld d,0\n"
	                         "loop: inc d\n"
	                         "ld a,d\n"
	                         "and 0x0f\n"
	                         "ld bc,0x1ffd\n"
	                         "and 0x09\n"            // the motors, special configuration 0 (0x8000 stays page 2)
	                         "out (c),a\n"
	                         "ld a,d\n"
	                         "and 0x17\n"
	                         "ld b,0x7f\n"
	                         "out (c),a\n"
	                         "ld bc,0x3ffd\n"
	                         "ld a,0x04\n"          // sense drive status of drive 0
	                         "ld b,0x2f\n"
	                         "w1: in e,(c)\n"
	                         "bit 7,e\n"
	                         "jr z,w1\n"
	                         "ld b,0x3f\n"
	                         "out (c),a\n"
	                         "ld b,0x2f\n"
	                         "w2: in e,(c)\n"
	                         "bit 7,e\n"
	                         "jr z,w2\n"
	                         "ld b,0x3f\n"
	                         "xor a\n"
	                         "out (c),a\n"
	                         "ld b,0x2f\n"
	                         "w3: in e,(c)\n"
	                         "bit 7,e\n"
	                         "jr z,w3\n"
	                         "ld b,0x3f\n"
	                         "in e,(c)\n"
	                         "ld hl,(0x8f00)\n"
	                         "inc hl\n"
	                         "ld (0x8f00),hl\n"
	                         "ld (0x8f02),de\n"
	                         "jr loop\n",
	                         0x8000, code))
		return;
	spectrum_machine m("specpls3", false);
	running_device *drive = machine_find_device(m, "floppy0");
	ASSERT_TRUE(mount_disc(m, drive));
	load_program(m, code);
	m.run_frames(5);
	ASSERT_TRUE(save_state(m, "disc.sta"));
	// Flattens the machine into one vector: all eight RAM pages, registers, paging latches,
	// controller and drive status, and the rendered frame. R is included because it advances with
	// instruction fetches and so shows a different path through the code.
	auto picture = [&]() {
		std::vector<uint32_t> p(ram_page(m, 0), ram_page(m, 0) + 0x20000);
		for (int r : { Z80_PC, Z80_SP, Z80_AF, Z80_BC, Z80_DE, Z80_HL, Z80_R })
			p.push_back(m.reg(r));
		p.push_back(uint32_t(m.state()->port_7ffd_data));
		p.push_back(uint32_t(m.state()->port_1ffd_data));
		p.push_back(m.in(0x2ffd));
		p.push_back(uint32_t(floppy_drive_get_flag_state(drive, FLOPPY_DRIVE_READY)));
		p.push_back(m.peek(0x0000));
		p.push_back(m.peek(0xc000));
		const std::vector<uint16_t> frame = rendered_frame(m);
		p.insert(p.end(), frame.begin(), frame.end());
		return p;
	};
	m.run_frames(100);
	const std::vector<uint32_t> first = picture();
	// Loading takes the machine back to the save after frame 5, so the same 100 frames must give
	// the same picture; state left out of the save could show up as a difference.
	ASSERT_TRUE(load_state(m, "disc.sta"));
	m.run_frames(100);
	const std::vector<uint32_t> second = picture();
	// Two pictures of a program that never ran would match too, so its counter is checked as well.
	EXPECT_GT(m.peek(0x8f00) | m.peek(0x8f01), 0) << "the program ran";
	// Wrapping the comparison in EXPECT_TRUE keeps gtest from printing two vectors of more than
	// 131,072 elements when they differ.
	EXPECT_TRUE(first == second);
}

/* ----- the records ----- */

TEST(SpecPlus3Drivers, Records)
{
	// clang-format off
	const struct { const char *name, *description, *year; uint32_t flags; int floppy; } cases[] = {
		{ "specpl2a", "ZX Spectrum +2a",              "1987", 0,      0 },
		{ "specpls3", "ZX Spectrum +3",               "1987", 0,      1 },
		{ "specpl3e", "ZX Spectrum +3e",              "2000", 0x8000, 1 },
		{ "sp3e8bit", "ZX Spectrum +3e 8bit IDE",     "2002", 0x8000, 1 },
		{ "sp3eata",  "ZX Spectrum +3e 8bit ZXATASP", "2002", 0x8000, 1 },
		{ "sp3ezcf",  "ZX Spectrum +3e 8bit ZXCF",    "2002", 0x8000, 1 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		const game_driver *driver = driver_find_by_name(c.name);
		ASSERT_NE(driver, nullptr) << c.name;
		EXPECT_STREQ(driver->parent, "spec128");
		EXPECT_STREQ(driver->description, c.description);
		EXPECT_STREQ(driver->manufacturer, "Amstrad plc");
		EXPECT_STREQ(driver->year, c.year);
		EXPECT_EQ(driver->flags, c.flags) << c.name;
	}
	// the initialisation sets the disc flag
	for (const auto &c : { cases[0], cases[2] })
	{
		spectrum_machine m(c.name, false);
		EXPECT_EQ(m.state()->floppy, c.floppy) << c.name;
	}
}

} // namespace

namespace {

// A disc image cut short ends the start with the format's reason and the
// image error's exit code, as a refused snapshot does.
TEST(SpectrumDiscs, CutImagesEndTheStartWithTheirReason)
{
	// 33 bytes stop one short of the 34-character signature and far short of the 256-byte
	// information block.
	std::vector<uint8_t> dsk_header(33, 0);
	std::memcpy(dsk_header.data(), "MV - CPCEMU Disk-File\r\nDisk-Info\r\n", 33);
	const struct
	{
		const char *system, *name;
		std::vector<uint8_t> file;
		const char *reason;
	} cases[] = {
		{ "pentagon", "cut.trd", std::vector<uint8_t>(1000, 0xe5),
		  "Invalid TRD file size: the image ends before its system sector" },
		{ "specpls3", "cut.dsk", dsk_header, "Invalid DSK file: the disk information block is cut short" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		temp_dir dir;
		const std::string path = dir.path() + "/" + c.name;
		write_bytes(path, c.file);
		try
		{
			spectrum_machine m(c.system, false, { { "floppydisk1", path } });
			m.run_frames(1);
			ADD_FAILURE() << "the run went on";
		}
		catch (emu_fatalerror &err)
		{
			EXPECT_EQ(err.exit_code(), 4);
			// The text is searched for, not compared whole, because the device's name comes before
			// it. For the second case it begins " load (cut.dsk) failed: Invalid DSK file".
			EXPECT_NE(std::string(err.text()).find(std::string(" load (") + c.name + ") failed: " + c.reason),
			          std::string::npos)
			    << err.text();
		}
	}
}

} // namespace
