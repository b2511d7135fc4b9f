// The CoCo and Dragon records run whole: our Disk BASIC stand-in on the
// floppy controllers, the Program PAK's auto-start, the hi-res strobe at
// its far end, the video syncs as PIA 0 sees them, and bad quickload and
// snapshot files given to the program.
#include "cocorom.h"
#include "systest.h"

#include "drux/devices/druxram.h"
#include "drux/drivers/coco.h"
#include "drux/machine/coco_cart.h"
#include "emu/cpuexec.h"
#include "emu/timer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sys/wait.h>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

// Where the disk stand-in leaves its results.
const uint16_t kDone = 0x0100;        // 0xAA at the end
const uint16_t kReadStatus = 0x0101;  // the status after each command
const uint16_t kWriteStatus = 0x0102;
const uint16_t kSeekStatus = 0x0103;
const uint16_t kNmis = 0x0104;
const uint16_t kReadBuffer = 0x0400;
const uint16_t kWriteBuffer = 0x0600;
const int kTrack = 2, kReadSector = 3, kWriteSector = 4;

// A JVC image of 35 tracks of 18 sectors of 256 bytes: each sector starts
// with its track and sector numbers.
std::string disk_image()
{
	std::string d;
	for (int t = 0; t < 35; t++)
		for (int s = 1; s <= 18; s++)
			for (int i = 0; i < 256; i++)
				d.push_back(char(i == 0 ? t : i == 1 ? s : (i * 7 + t) & 0xff));
	return d;
}

std::string sector_of(const std::string &disk, int track, int sector)
{
	return disk.substr((size_t(track) * 18 + size_t(sector - 1)) * 256, 256);
}

// The controller's four registers.
struct wd_ports
{
	uint16_t command, track, sector, data;
};

// Our Disk BASIC stand-in at org: the CPU at double speed, the lines that
// select drive 0, then a seek to kTrack, a read of kReadSector into
// kReadBuffer and a write of kWriteBuffer to kWriteSector, each polled on
// DRQ and BUSY; the status after each command, then kDone. Its NMI routine
// counts at kNmis.
struct standin
{
	bytes    code;
	uint16_t nmi;
};

standin disk_standin(uint16_t org, const wd_ports &p, const std::vector<std::string> &select)
{
	const auto hex = [](unsigned v) {
		char text[8];
		std::snprintf(text, sizeof(text), "$%04X", v);
		return std::string(text);
	};
	m6809_asm a(org);
	a.line("start", "LDS  #$7F00");
	a.line("", "STA  $FFDD");
	a.line("", "STA  $FFD7");
	a.line("", "CLR  " + hex(kNmis));
	for (const std::string &l : select)
		a.line("", l);
	// seek
	a.line("", "LDA  #" + std::to_string(kTrack));
	a.line("", "STA  " + hex(p.data));
	a.line("", "LDA  #$10");
	a.line("", "STA  " + hex(p.command));
	a.line("seek", "LDA  " + hex(p.command));
	a.line("", "BITA #$01");
	a.line("", "BNE  seek");
	a.line("", "STA  " + hex(kSeekStatus));
	// a sector command polled: the byte moved at each DRQ until BUSY drops
	const auto transfer = [&](const std::string &name, int sector, const char *command, uint16_t buffer,
	                          const std::string &take, const std::string &give, uint16_t status) {
		a.line("", "LDX  #" + hex(buffer));
		a.line("", "LDA  #" + std::to_string(sector));
		a.line("", "STA  " + hex(p.sector));
		a.line("", std::string("LDA  #") + command);
		a.line("", "STA  " + hex(p.command));
		a.line(name, "LDA  " + hex(p.command));
		a.line("", "BITA #$02");
		a.line("", "BEQ  " + name + "_busy");
		a.line("", take);
		a.line("", give);
		a.line("", "BRA  " + name);
		a.line(name + "_busy", "BITA #$01");
		a.line("", "BNE  " + name);
		a.line("", "STA  " + hex(status));
	};
	transfer("read", kReadSector, "$80", kReadBuffer, "LDB  " + hex(p.data), "STB  ,X+", kReadStatus);
	transfer("write", kWriteSector, "$A0", kWriteBuffer, "LDB  ,X+", "STB  " + hex(p.data), kWriteStatus);
	a.line("", "LDA  #$AA");
	a.line("", "STA  " + hex(kDone));
	a.line("idle", "BRA  idle");
	a.line("nmi", "INC  " + hex(kNmis));
	a.line("", "RTI");
	a.finish();
	return { a.code(), uint16_t(a.label("nmi")) };
}

// An 8 KB ROM for A000-BFFF: code at its start, the reset vector at entry,
// NMI at nmi, the others at an RTI.
bytes rom_a000(bytes code, uint16_t entry, uint16_t nmi)
{
	const uint16_t rti = 0xbfe0;
	code.resize(0x2000, 0x12);
	code[rti - 0xa000] = 0x3b;
	const auto vector = [&](uint16_t at, uint16_t target) {
		code[at - 0xa000] = uint8_t(target >> 8);
		code[at - 0xa000 + 1] = uint8_t(target);
	};
	for (uint16_t v : { 0xbff2, 0xbff4, 0xbff6, 0xbff8 })
		vector(v, rti);
	vector(0xbffa, rti);
	vector(0xbffc, nmi);
	vector(0xbffe, entry);
	return code;
}

// The 16 KB Dragon ROM for 8000-BFFF with the 8 KB at A000.
bytes upper_half(const bytes &a000)
{
	bytes image(0x2000, 0x12);
	image.insert(image.end(), a000.begin(), a000.end());
	return image;
}

// A hash file in dir naming the cartridge's board.
void hash_file(temp_dir &dir, const std::string &system, const bytes &cart, const char *pcb)
{
	char crc[9];
	std::snprintf(crc, sizeof(crc), "%08x", unsigned(crc32(0, cart.data(), unsigned(cart.size()))));
	ASSERT_TRUE(dir.write(system + ".hsi", std::string("<hashfile><hash name=\"cart\" crc32=\"") + crc +
	                                           "\"><pcb>" + pcb + "</pcb></hash></hashfile>\n"));
}

// The ROMs of the stand-in of cocorom.h for coco2.
sys_setup coco_standin()
{
	sys_setup how;
	how.roms = { { "bas12.rom", cocorom::basic_rom() } };
	return how;
}

bool standin_ready(sys_machine &m)
{
	for (int i = 0; i < 10 && sys_peek(m, cocorom::kPhase) != 1; i++)
		m.run_frames(1);
	return sys_peek(m, cocorom::kPhase) == 1;
}

/* ----- Disk BASIC stand-in ----- */

struct disk_case
{
	const char *system, *pcb;
	wd_ports ports;
	std::vector<std::string> select;
	int nmis;   // the NMIs the stand-in counts
};

TEST(CocoRecords, DiskStandInReadsAndWritesASectorOnEachController)
{
	const disk_case cases[] = {
		// latch: drive 0, double density, INTRQ to NMI
		// (the restore every reset starts is still pending when the latch
		// enables NMI: four)
		{ "coco2", "coco_fdc", { 0xff48, 0xff49, 0xff4a, 0xff4b }, { "LDA  #$21", "STA  $FF40" }, 4 },
		// latch: drive 0, motor, INTRQ to NMI (the latch write alone gives none)
		{ "dragon64", "dragon_fdc", { 0xff40, 0xff41, 0xff42, 0xff43 }, { "LDA  #$24", "STA  $FF48" }, 3 },
		// PIA 2 to the AY bus, AY port A an output selecting drive 0, CA2
		// high: INTRQ to NMI, save the first after reset (the reset's restore)
		{ "dgnalpha", "", { 0xff2f, 0xff2e, 0xff2d, 0xff2c },
		  { "CLR  $FF25", "LDA  #$FF", "STA  $FF24", "LDA  #$04", "STA  $FF25",
		    "CLR  $FF27", "LDA  #$FF", "STA  $FF26", "LDA  #$04", "STA  $FF27",
		    "LDA  #7", "STA  $FF26", "LDA  #$07", "STA  $FF24", "LDA  #$04", "STA  $FF24",
		    "LDA  #$40", "STA  $FF26", "LDA  #$05", "STA  $FF24", "LDA  #$04", "STA  $FF24",
		    "LDA  #14", "STA  $FF26", "LDA  #$07", "STA  $FF24", "LDA  #$04", "STA  $FF24",
		    "LDA  #$01", "STA  $FF26", "LDA  #$05", "STA  $FF24", "LDA  #$04", "STA  $FF24",
		    "LDA  #$3C", "STA  $FF25" },
		  3 },
	};
	const std::string disk = disk_image();
	for (const disk_case &c : cases)
	{
		SCOPED_TRACE(c.system);
		const std::string system = c.system;
		temp_dir hashes;
		sys_setup how;
		how.media.push_back({ "floppydisk1", "disk.dsk", disk });
		bytes cart;
		if (system == "dgnalpha")
		{
			// the stand-in is the boot ROM, in both banks
			const standin disk_code = disk_standin(0xa000, c.ports, c.select);
			const bytes rom = rom_a000(disk_code.code, 0xa000, disk_code.nmi);
			how.roms = { { "alpha_bt.rom", rom }, { "alpha_ba.rom", upper_half(rom) } };
		}
		else
		{
			// the BASIC stand-in enters the cartridge; the cartridge is the disk stand-in
			const standin disk_code = disk_standin(0xc000, c.ports, c.select);
			cart = disk_code.code;
			cart.resize(0x2000, 0x12);
			m6809_asm basic(0xa000);
			basic.line("start", "JMP  $C000");
			basic.finish();
			const bytes rom = rom_a000(basic.code(), 0xa000, disk_code.nmi);
			if (system == "coco2")
				how.roms = { { "bas12.rom", rom } };
			else
				how.roms = { { "d64_1.rom", upper_half(rom) }, { "d64_2.rom", upper_half(rom) } };
			hash_file(hashes, system, cart, c.pcb);
			how.media.push_back({ "cartridge", "disk.rom", std::string(cart.begin(), cart.end()) });
			how.options.push_back({ "hashpath", hashes.path() });
		}
		std::string written;
		{
			sys_machine m(c.system, how);
			uint8_t *ram = druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG));
			for (int i = 0; i < 256; i++)
				ram[kWriteBuffer + i] = uint8_t(0xff - i);
			if (!cart.empty())
			{
				EXPECT_EQ(sys_peek(m, 0xc000), cart[0]) << "the cartridge at 0xC000";
			}
			for (int i = 0; i < 60 && sys_peek(m, kDone) != 0xaa; i++)
				m.run_frames(1);
			ASSERT_EQ(sys_peek(m, kDone), 0xaa) << "the stand-in did not finish";
			EXPECT_EQ(sys_peek(m, kSeekStatus) & 0x98, 0) << "seek";
			EXPECT_EQ(sys_peek(m, kReadStatus) & 0x9c, 0) << "read";
			EXPECT_EQ(sys_peek(m, kWriteStatus) & 0xdc, 0) << "write";
			EXPECT_EQ(std::string(reinterpret_cast<const char *>(ram) + kReadBuffer, 256),
			          sector_of(disk, kTrack, kReadSector));
			EXPECT_EQ(sys_peek(m, kNmis), c.nmis);
			const std::string path = m.path("disk.dsk");
			m.exit();
			written = read_file(path);
		}
		ASSERT_EQ(written.size(), disk.size());
		std::string mine;
		for (int i = 0; i < 256; i++)
			mine.push_back(char(0xff - i));
		EXPECT_EQ(sector_of(written, kTrack, kWriteSector), mine);
		EXPECT_EQ(sector_of(written, kTrack, kReadSector), sector_of(disk, kTrack, kReadSector));
		EXPECT_EQ(sector_of(written, kTrack + 1, kWriteSector), sector_of(disk, kTrack + 1, kWriteSector));
	}
}

// With no cartridge the ROM set's "disk11.rom" shows at 0xC000 but there is
// no controller behind 0xFF40-0xFF7F: Disk BASIC needs the controller
// cartridge, as the test above mounts it.
TEST(CocoRecords, AnEmptySlotShowsTheDiskRomWithoutAController)
{
	sys_setup how;
	how.roms = { { "bas12.rom", cocorom::basic_rom() }, { "disk11.rom", bytes(0x2000, 0x5d) } };
	sys_machine m("coco2", how);
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0xc000), 0x5d);
	EXPECT_EQ(sys_peek(m, 0xdfff), 0x5d);
	for (offs_t a = 0xff40; a <= 0xff7f; a++)
		ASSERT_EQ(sys_peek(m, a), 0) << std::hex << a;
	sys_poke(m, 0xff48, 0xd0);   // a command to nothing
	EXPECT_EQ(sys_peek(m, 0xff48), 0);
}

/* ----- Program PAK auto-start ----- */

// A stand-in that enables PIA 1 CB1 to FIRQ (falling edge), writes the
// control register again a while later and counts its FIRQs at 0x0110;
// 0x0111 = 1 at the end. Each PIA 1 write restarts the PAK's Q pulses.
bytes firq_counter_rom()
{
	m6809_asm a(0xa000);
	a.line("start", "LDS  #$7F00");
	a.line("", "STA  $FFDD");
	a.line("", "CLR  $0110");
	a.line("", "LDA  $FF22");
	a.line("", "ANDCC #$BF");
	a.line("", "LDA  #$35");
	a.line("", "STA  $FF23");
	a.line("", "LDX  #1000");
	a.line("wait1", "LEAX -1,X");
	a.line("", "BNE  wait1");
	a.line("", "LDA  #$35");
	a.line("", "STA  $FF23");
	a.line("", "LDX  #1000");
	a.line("wait2", "LEAX -1,X");
	a.line("", "BNE  wait2");
	a.line("", "LDA  #1");
	a.line("", "STA  $0111");
	a.line("idle", "BRA  idle");
	a.line("firq", "PSHS A");
	a.line("", "LDA  $FF22");
	a.line("", "INC  $0110");
	a.line("", "PULS A");
	a.line("", "RTI");
	a.finish();
	bytes rom = a.code();
	rom.resize(0x2000, 0x12);
	const uint32_t firq = a.label("firq");
	rom[0x1ff6] = uint8_t(firq >> 8);
	rom[0x1ff7] = uint8_t(firq);
	rom[0x1ffe] = 0xa0;
	rom[0x1fff] = 0x00;
	return rom;
}

// The PAK's five toggles of each burst come at one instant (the cart line
// has no delay), so the CPU takes one FIRQ a burst.
TEST(CocoRecords, ProgramPakAutoStartReachesFirq)
{
	const bytes pak(0x2000, 0x39);
	struct row
	{
		const char *cartauto;
		int firqs;
	};
	for (const row &r : { row{ "On", 2 }, row{ "Off", 0 } })
	{
		SCOPED_TRACE(r.cartauto);
		temp_dir hashes;
		hash_file(hashes, "coco2", pak, "");
		sys_setup how;
		how.roms = { { "bas12.rom", firq_counter_rom() } };
		how.media.push_back({ "cartridge", "pak.rom", std::string(pak.begin(), pak.end()) });
		how.options.push_back({ "hashpath", hashes.path() });
		const uint32_t value = std::string(r.cartauto) == "On" ? 1 : 0;
		how.before = [value](test_machine &tm) {
			const input_field_config *field = input_field_by_tag_and_mask(tm->portlist, "CARTAUTO", 0x01);
			ASSERT_NE(field, nullptr);
			input_field_user_settings settings;
			input_field_get_user_settings(field, &settings);
			settings.value = value;
			input_field_set_user_settings(field, &settings);
		};
		sys_machine m("coco2", how);
		for (int i = 0; i < 5 && sys_peek(m, 0x0111) != 1; i++)
			m.run_frames(1);
		ASSERT_EQ(sys_peek(m, 0x0111), 1);
		EXPECT_EQ(sys_peek(m, 0x0110), r.firqs);
		// three bursts of five (the reset and the two writes), an odd count of toggles
		EXPECT_EQ(cartslot_get_line(machine_find_device(m, "coco_cartslot"), 0), value);
	}
}

/* ----- hi-res joystick ----- */

// 894,886 Hz cycles in attoseconds
const attoseconds_t kCycle = 1117460771539LL;

TEST(CocoRecords, HiResStrobeAtTheStickEnd)
{
	sys_machine m("coco2", coco_standin());
	ASSERT_TRUE(standin_ready(m));
	ASSERT_TRUE(sys_set_field(m, "hires_intf", 7, 1));
	m.joystick(ITEM_ID_XAXIS, 65536);
	m.run_frames(1);
	ASSERT_EQ(input_port_read_by_tag(m, "joystick_rx"), 0xff);
	// 255 / 255 x 4160 + 592 = 4752 cycles
	sys_poke(m, 0xff20, 0x80);
	sys_poke(m, 0xff20, 0x00);
	m.run_for(attotime_make(0, 4740LL * kCycle));
	EXPECT_EQ(sys_peek(m, 0xff00) >> 7, 0);
	m.run_for(attotime_make(0, 20LL * kCycle));
	EXPECT_EQ(sys_peek(m, 0xff00) >> 7, 1);
}

/* ----- video syncs at PIA 0 ----- */

// The time PIA 0 flags the next edge of a direction on CA1 (control at
// 0xFF01) or CB1 (0xFF03), polled in steps with the CPU held; zero when
// none comes within the steps.
attotime next_edge(sys_machine &m, offs_t control, bool rising, attotime step, int steps)
{
	sys_poke(m, control, uint8_t(rising ? 0x36 : 0x34));
	sys_peek(m, control - 1);   // the data read clears the flag
	for (int i = 0; i < steps; i++)
	{
		m.run_for(step);
		if (sys_peek(m, control) & 0x80)
			return timer_current_time(m);
	}
	return attotime_zero;
}

TEST(CocoRecords, HorizontalAndFieldSyncAtPia0)
{
	sys_machine m("coco2", coco_standin());
	ASSERT_TRUE(standin_ready(m));
	cpu_add_suspend_reasons(m.cpu(), SUSPEND_BY_DRIVER, 1);
	const double line = 1.0 / 60 / 262;   // a field of 262 lines of 227.5 clocks
	const double clock = line / 227.5;
	const attotime coarse = attotime_make(0, ATTOSECONDS_PER_SECOND / 3579545);
	const auto seconds = [](attotime t) { return attotime_to_double(t); };

	// HS on CA1: low 16.5 clocks (66 units of 14.318 MHz) at each line's
	// start, over a whole field
	const attotime fine = attotime_make(0, ATTOSECONDS_PER_SECOND / 3579545 / 4);
	attotime fall = next_edge(m, 0xff01, false, fine, 2000);
	for (int i = 0; i < 262; i++)
	{
		const attotime rise = next_edge(m, 0xff01, true, fine, 2000);
		const attotime next = next_edge(m, 0xff01, false, fine, 2000);
		ASSERT_NE(seconds(next), 0) << "line " << i;
		ASSERT_NEAR(seconds(rise) - seconds(fall), 16.5 * clock, clock / 2) << "line " << i;
		ASSERT_NEAR(seconds(next) - seconds(fall), line, clock / 2) << "line " << i;
		fall = next;
	}

	// FS on CB1: low for 32 lines from line 230 of each field
	const attotime start = next_edge(m, 0xff03, true, coarse, 80000);
	const attotime low = next_edge(m, 0xff03, false, coarse, 80000);
	const attotime again = next_edge(m, 0xff03, true, coarse, 80000);
	ASSERT_NE(seconds(again), 0);
	EXPECT_NEAR(seconds(low) - seconds(start), 230 * line, 2 * clock);
	EXPECT_NEAR(seconds(again) - seconds(low), 32 * line, 2 * clock);
	// the field starts with a line
	const attotime hs = next_edge(m, 0xff01, false, fine, 4000);
	EXPECT_NEAR(std::remainder(seconds(hs) - seconds(again), line), 0, clock);
}

/* ----- bad files given to the program ----- */

TEST(CocoRecords, BadQuickloadsAndSnapshotsFromTheCommandLine)
{
	temp_dir dir;
	ASSERT_TRUE(sys_write_rom_set(dir, driver_find_by_name("coco2"), { { "bas12.rom", cocorom::basic_rom() } }));
	const auto pak = [](size_t image, size_t trailer, size_t cut) {
		std::string f = { char(image & 0xff), char(image >> 8), 0x00, 0x10 };
		f += std::string(image, '\x3c');
		f += std::string(trailer, '\0');
		return f.substr(0, f.size() - cut);
	};
	const auto random_bytes = [](size_t n) {
		std::mt19937 gen(2027);
		std::string f(n, '\0');
		for (char &c : f)
			c = char(gen() & 0xff);
		return f;
	};
	std::string bin = std::string("\x00\x00\x10\x30\x00", 5) + std::string(16, '\x12') + std::string("\xff\x00\x00\x30\x00", 5);
	struct row
	{
		const char *option, *file;
		std::string bytes;
		const char *message;   // null: it loads
	};
	const char *const shorter = "the memory image is shorter than the header says";
	const char *const trailer = "the trailer is not 35, 354, 360 or 457 bytes long";
	const row rows[] = {
		{ "-dump", "short.pak", pak(0x100, 35, 36), shorter },   // the image cut short
		{ "-dump", "trailer36.pak", pak(0x100, 36, 0), trailer },
		{ "-dump", "trailer34.pak", pak(0x100, 35, 1), trailer },
		{ "-dump", "trailer600.pak", pak(0x100, 600, 0), trailer },
		{ "-dump", "header.pak", std::string("\x10\x00", 2), "the file is shorter than its 4-byte header" },
		{ "-dump", "empty.pak", "", "The file is empty" },
		{ "-dump", "good.pak", pak(0x100, 35, 0), nullptr },
		// "bin" files whose blocks do not parse are refused
		{ "-quik", "empty.bin", "", "The file is empty" },
		{ "-quik", "seven.bin", bin.substr(0, 7), "a data block is longer than the rest of the file" },
		{ "-quik", "random.bin", random_bytes(5 * 1024), "a block is neither data (type 0) nor the end (type 0xFF)" },
		{ "-quik", "header.bin", bin.substr(0, 3), "the file ends inside a block header" },
		{ "-quik", "long.bin", std::string("\x00\xff\xff\x30\x00", 5) + std::string(3000, '\x12'),
		  "a data block is longer than the rest of the file" },
		// one block of a byte and the end block
		{ "-quik", "smallest.bin", std::string("\x00\x00\x01\x30\x00\x12\xff\x00\x00\x30\x00", 11), nullptr },
		{ "-quik", "good.bin", bin, nullptr },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.file);
		ASSERT_TRUE(dir.write(r.file, r.bytes));
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("coco2 -rompath . ") + r.option + " " + r.file +
		                                                 " -video none -nosound -nothrottle -seconds_to_run 1",
		                                 &status);
		ASSERT_TRUE(WIFEXITED(status)) << out;
		if (r.message == nullptr)
			EXPECT_EQ(WEXITSTATUS(status), 0) << out;
		else
		{
			EXPECT_NE(WEXITSTATUS(status), 0) << out;
			EXPECT_NE(out.find(std::string("(") + r.file + ") failed: " + r.message), std::string::npos) << out;
		}
	}
}

} // namespace
