// The EuroPC's system glue and the PC clock card, run by programs of ours
// in the BIOS stand-in (pcbios.h): the BIOS fix-up, the JIM's adapter mode,
// status sequence and CPU speed, the battery clock and its NVRAM file, and
// the clock card's tick on an 8-bit and a 16-bit PC.
#include "pcromset.h"
#include "pcsystest.h"

#include "emu/machine/generic.h"
#include "emu/romload.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

const offs_t kResults = 0x600;

// Byte 0x193E of the 8 KB image is 0xFF93E: the byte the fix-up looks for.
const size_t kFixupByte = 0x193e;

std::vector<uint8_t> europc_bios(const std::string &body, uint8_t fixup = 0xb6)
{
	std::vector<uint8_t> bios = pc_bios(body);
	if (bios.size() == 0x2000 && bios[kFixupByte] == 0xff)
		bios[kFixupByte] = fixup;
	else
		ADD_FAILURE() << "the program reaches the fix-up byte";
	return bios;
}

sys_setup setup_for(const char *system, const std::vector<uint8_t> &bios)
{
	sys_setup how;
	how.roms = pc_rom_files_from_image(system, pc_region_with_bios(bios));
	return how;
}

std::vector<uint8_t> results(sys_machine &m, size_t count)
{
	std::vector<uint8_t> bytes;
	for (size_t i = 0; i < count; i++)
		bytes.push_back(sys_peek(m, offs_t(kResults + i)));
	return bytes;
}

// The EuroPC clock through 0x25A: rtc_set writes register AL = AH, rtc_get
// reads register AL into AL, wait_tick waits for the seconds to change.
const char *const kRtcRoutines = R"(
rtc_set:
	push cx
	push dx
	mov dx, 0x25a
	out dx, al
	mov al, ah
	mov cl, 4
	shr al, cl
	out dx, al
	mov al, ah
	out dx, al
	pop dx
	pop cx
	ret
rtc_get:
	push cx
	push dx
	mov dx, 0x25a
	out dx, al
	in al, dx
	mov ah, al
	in al, dx
	mov cl, 4
	shl ah, cl
	or al, ah
	pop dx
	pop cx
	ret
wait_tick:
	xor al, al
	call rtc_get
	mov bh, al
wait_tick_again:
	xor al, al
	call rtc_get
	cmp al, bh
	je wait_tick_again
	ret
)";

/* ----- driver init ----- */

// Sums F800:0000-FFFF to 0600 and copies F000:F93E to 0601.
const char *const kBiosSum = R"(
	push ds
	mov ax, 0xf800
	mov ds, ax
	xor si, si
	xor bl, bl
	mov cx, 0x8000
sum:
	lodsb
	add bl, al
	loop sum
	pop ds
	mov [0x600], bl
	mov ax, 0xf000
	mov es, ax
	mov al, [es:0xf93e]
	mov [0x601], al
)";

TEST(EuroPc, BiosFixUpOnlyOnB6)
{
	const std::string body = kBiosSum;
	struct row
	{
		uint8_t byte, after;
		bool fixed;
	} rows[] = { { 0xb6, 0xb5, true }, { 0xb5, 0xb5, false }, { 0xb7, 0xb7, false }, { 0x00, 0x00, false } };
	for (const row &r : rows)
	{
		SCOPED_TRACE(int(r.byte));
		const std::vector<uint8_t> bios = europc_bios(body, r.byte);
		const std::vector<uint8_t> image = pc_region_with_bios(bios);
		sys_machine m("europc", setup_for("europc", bios));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		// the program's sum of F800:0000-FFFF, and the region against our image
		EXPECT_EQ(sys_peek(m, kResults + 1), r.after);
		const uint8_t *rom = memory_region_base(m, "maincpu");
		size_t changed = 0;
		for (size_t a = 0xf8000; a < 0x100000; a++)
			if (rom[a] != image[a])
				changed++;
		uint8_t sum = 0;
		for (size_t a = 0xf8000; a < 0x100000; a++)
			sum = uint8_t(sum + rom[a]);
		EXPECT_EQ(sys_peek(m, kResults), sum);
		if (r.fixed)
		{
			EXPECT_EQ(sum, 0);
			EXPECT_LE(changed, 2u) << "only the byte and the last byte";
		}
		else
			EXPECT_EQ(changed, 0u);
		const uint8_t *gfx = memory_region_base(m, "gfx1");
		for (int i = 0; i < 256; i++)
			ASSERT_EQ(gfx[0x8000 + i], i);
	}
}

// The same check in the program itself, under sysrun.
TEST(EuroPc, FixedBiosSumsToZeroUnderSysrun)
{
	const std::string body = std::string(kBiosSum) + R"(
	cmp byte [0x600], 0
	jne fail
	cmp byte [0x601], 0xb5
	jne fail
)";
	temp_dir dir;
	ASSERT_TRUE(sys_write_rom_set(dir, driver_find_by_name("europc"),
	                              pc_rom_files_from_image("europc", pc_region_with_bios(europc_bios(body)))));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "europc -rompath . -limit 2 -status 500"));
}

/* ----- the JIM ----- */

TEST(EuroPc, JimModeStatusSequenceAndRegisters)
{
	const std::string body = R"(
	mov di, 0x600
	mov dx, 0x252
	mov al, 0x0d
	out dx, al
	call status3
	mov al, 0x0b
	out dx, al
	call status3
	mov al, 0x03
	out dx, al
	call status3
	mov al, 0x0b            ; mono, one status read in, then 0x8D
	out dx, al
	mov dx, 0x2e0
	in al, dx
	mov dx, 0x252
	mov al, 0x8d
	out dx, al
	call status3
	in al, dx               ; register 2 reads 0
	stosb
	mov dx, 0x254
	mov al, 0x80
	out dx, al
	in al, dx
	stosb
	inc dx
	mov al, 0x5a
	out dx, al
	in al, dx
	stosb
	mov dx, 0x258           ; stored, reads 0
	mov al, 0x77
	out dx, al
	in al, dx
	stosb
	mov al, 0x80            ; 0x61 reads back; with bit 7 0x60 reads 0
	out 0x61, al
	in al, 0x61
	stosb
	in al, 0x60
	stosb
	in al, 0x63
	stosb
	xor al, al
	out 0x61, al
	jmp pass
status3:
	push dx
	mov dx, 0x2e0
	in al, dx
	stosb
	in al, dx
	stosb
	in al, dx
	stosb
	pop dx
	ret
)";
	sys_machine m("europc", setup_for("europc", europc_bios(body)));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	const std::vector<uint8_t> want = { 0x00, 0x80, 0x87, 0x00, 0x80, 0x90, 0x00, 0x80, 0x80, 0x00, 0x80, 0x90,
		                                0x00, 0x80, 0x5a, 0x00, 0x80, 0x00, 0x00 };
	EXPECT_EQ(results(m, want.size()), want);
	// the writes are said once a register: 0x252 took four, 0x61 two
	const std::string log = m.log();
	for (const char *said : { "jim write 02 ", "jim write 05 5a\n", "europc pio write 01 " })
	{
		const size_t at = log.find(said);
		EXPECT_NE(at, std::string::npos) << said << log;
		EXPECT_EQ(log.find(said, at + 1), std::string::npos) << said << log;
	}
}

// Timer 2 counts 65535 clocks while the program counts its loop, twice per
// setting of 0x254 (the second count is kept): the counts scale with the
// CPU's speed.
TEST(EuroPc, SpeedSettingScalesTheCpu)
{
	const std::string body = R"(
	mov si, speeds
	mov di, 0x600
	mov cx, 4
speed_loop:
	mov dx, 0x254
	cs lodsb
	out dx, al
	call measure
	call measure
	mov [di], bx
	add di, 2
	loop speed_loop
	jmp pass
measure:
	mov al, 0x01            ; gate 2 high, speaker off
	out 0x61, al
	mov al, 0xb0            ; counter 2, both bytes, mode 0
	out 0x43, al
	mov al, 0xff
	out 0x42, al
	out 0x42, al
	xor bx, bx
count:
	inc bx
	in al, 0x62
	test al, 0x20
	jz count
	ret
speeds:
	db 0x00, 0x40, 0x80, 0xc0
)";
	sys_machine m("europc", setup_for("europc", europc_bios(body)));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 2));
	const std::vector<uint8_t> r = results(m, 8);
	double counts[4];
	for (int i = 0; i < 4; i++)
		counts[i] = r[2 * i] | r[2 * i + 1] << 8;
	ASSERT_GT(counts[2], 1000.0);
	const double want[4] = { 0.5, 0.75, 1.0, 1.0 };
	for (int i = 0; i < 4; i++)
		EXPECT_NEAR(counts[i] / counts[2], want[i], 0.01) << "setting " << i;
}

/* ----- the battery clock ----- */

TEST(EuroPc, ClockNibbleSequence)
{
	const std::string body = std::string(R"(
	mov di, 0x600
	mov dx, 0x25a
	in al, dx               ; idle: 0, still idle
	stosb
	mov al, 0x02            ; hours = 0x17
	out dx, al
	mov al, 0x01
	out dx, al
	mov al, 0x07
	out dx, al
	mov al, 0x02
	out dx, al
	in al, dx
	stosb
	in al, dx
	stosb
	mov al, 0x02            ; high nibble read, low nibble written
	out dx, al
	in al, dx
	mov al, 0x03
	out dx, al
	mov al, 0x02
	call rtc_get
	stosb
	mov ax, 0x5a18          ; register 0x18 is register 8
	call rtc_set
	mov al, 0x08
	call rtc_get
	stosb
	mov ax, 0xc3ff          ; register 0xFF is register 15
	call rtc_set
	mov al, 0x0f
	call rtc_get
	stosb
	mov al, 0x1f
	call rtc_get
	stosb
	mov dx, 0x254           ; the JIM's registers are untouched
	in al, dx
	stosb
	jmp pass
)") + kRtcRoutines;
	sys_machine m("europc", setup_for("europc", europc_bios(body)));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	const std::vector<uint8_t> want = { 0x00, 0x01, 0x07, 0x13, 0x5a, 0xc3, 0xc3, 0x00 };
	EXPECT_EQ(results(m, want.size()), want);
}

// Each case: the clock's first six registers set just after a tick, then
// read after the next one.
TEST(EuroPc, ClockTickRollovers)
{
	struct row
	{
		const char *what;
		uint8_t set[6], want[6];
	} rows[] = {
		{ "seconds", { 0x09, 0x41, 0x12, 0x15, 0x06, 0x26 }, { 0x10, 0x41, 0x12, 0x15, 0x06, 0x26 } },
		{ "minutes and hours", { 0x59, 0x59, 0x09, 0x15, 0x06, 0x26 }, { 0x00, 0x00, 0x10, 0x15, 0x06, 0x26 } },
		{ "century", { 0x59, 0x59, 0x23, 0x31, 0x12, 0x99 }, { 0x00, 0x00, 0x00, 0x01, 0x01, 0x00 } },
		{ "February 2023", { 0x59, 0x59, 0x23, 0x28, 0x02, 0x23 }, { 0x00, 0x00, 0x00, 0x01, 0x03, 0x23 } },
		{ "February 2024", { 0x59, 0x59, 0x23, 0x28, 0x02, 0x24 }, { 0x00, 0x00, 0x00, 0x29, 0x02, 0x24 } },
		{ "leap day", { 0x59, 0x59, 0x23, 0x29, 0x02, 0x24 }, { 0x00, 0x00, 0x00, 0x01, 0x03, 0x24 } },
		{ "April", { 0x59, 0x59, 0x23, 0x30, 0x04, 0x26 }, { 0x00, 0x00, 0x00, 0x01, 0x05, 0x26 } },
	};
	const size_t count = sizeof(rows) / sizeof(rows[0]);
	std::string cases = "cases:\n";
	for (const row &r : rows)
		for (uint8_t b : r.set)
			cases += "\tdb " + std::to_string(b) + "\n";
	const std::string body = "\tmov cx, " + std::to_string(count) + R"(
	mov si, cases
	mov di, 0x600
	call wait_tick          ; each case set just after a tick
next_case:
	push cx
	xor bl, bl
set_loop:
	mov al, bl
	mov ah, [cs:si]
	call rtc_set
	inc si
	inc bl
	cmp bl, 6
	jne set_loop
	call wait_tick
	xor bl, bl
get_loop:
	mov al, bl
	call rtc_get
	stosb
	inc bl
	cmp bl, 6
	jne get_loop
	pop cx
	loop next_case
	jmp pass
)" + kRtcRoutines + cases;
	sys_machine m("europc", setup_for("europc", europc_bios(body)));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, int(2 * count + 2)));
	const std::vector<uint8_t> got = results(m, 6 * count);
	for (size_t i = 0; i < count; i++)
		EXPECT_EQ(std::vector<uint8_t>(got.begin() + 6 * i, got.begin() + 6 * i + 6),
		          std::vector<uint8_t>(rows[i].want, rows[i].want + 6))
		    << rows[i].what;
}

// Reads the 16 clock registers to 0600 at the start.
const std::string kReadClock = std::string(R"(
	mov di, 0x600
	xor bl, bl
read_all:
	mov al, bl
	call rtc_get
	stosb
	inc bl
	cmp bl, 16
	jne read_all
	jmp pass
)") + kRtcRoutines;

uint8_t bcd(int value) { return uint8_t((value / 10) << 4 | value % 10); }

// The host's UTC year of the century and month, in BCD.
std::pair<uint8_t, uint8_t> utc_year_month()
{
	const std::time_t now = std::time(nullptr);
	std::tm t{};
	gmtime_r(&now, &t);
	return { bcd(t.tm_year % 100), bcd(t.tm_mon + 1) };
}

TEST(EuroPc, ClockFileOfEverySize)
{
	struct row
	{
		int size;    // -1 no file
		const char *what;
	} rows[] = { { -1, "no file" }, { 0, "empty" }, { 10, "short" }, { 16, "exact" }, { 40, "long" } };
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		sys_setup how = setup_for("europc", europc_bios(kReadClock));
		if (r.size >= 0)
		{
			std::string file;
			for (int i = 0; i < r.size; i++)
				file += char(0x40 + i);
			how.files = { { "europc.nv", file } };
		}
		how.before = [](test_machine &tm) { nvram_load(tm); };
		const auto before = utc_year_month();
		sys_machine m("europc", how);
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		const auto after = utc_year_month();
		const std::vector<uint8_t> got = results(m, 16);
		// a file of fewer than 16 bytes is refused whole
		for (int i = 6; i < 16; i++)
		{
			const uint8_t want = r.size >= 16 ? uint8_t(0x40 + i) : i == 15 ? 1 : 0;
			EXPECT_EQ(got[size_t(i)], want) << "register " << i;
		}
		if (r.size >= 0)
		{
			// the host's date and time replace registers 0-5
			EXPECT_TRUE(got[5] == before.first || got[5] == after.first) << int(got[5]);
			EXPECT_TRUE(got[4] == before.second || got[4] == after.second) << int(got[4]);
			EXPECT_LE(got[2], 0x23);
			EXPECT_EQ(m.log().find("holds") != std::string::npos, r.size < 16) << m.log();
		}
		else
		{
			EXPECT_EQ(got[5], 0) << "no file: the clock starts from zero";
		}
		nvram_save(m);
		EXPECT_EQ(m.scratch().read("europc.nv").size(), 16u);
	}
}

// The real program, twice: a boot counter in clock register 8 survives in
// the NVRAM file, and the second run's clock takes the host's date.
TEST(EuroPc, ClockKeptAcrossTwoRunsOfTheProgram)
{
	const std::string body = std::string(R"(
	mov al, 0x08
	call rtc_get
	inc al
	mov ah, al
	mov al, 0x08
	call rtc_set
	jmp pass
)") + kRtcRoutines;
	temp_dir dir;
	ASSERT_TRUE(sys_write_rom_set(dir, driver_find_by_name("europc"),
	                              pc_rom_files_from_image("europc", pc_region_with_bios(europc_bios(body)))));
	for (int run = 1; run <= 2; run++)
	{
		SCOPED_TRACE(run);
		const auto before = utc_year_month();
		int status = 0;
		const std::string out = sys_drux(
		    dir.path(), "europc -rompath . -nvram_directory nv -video none -nosound -nothrottle -seconds_to_run 1",
		    &status);
		ASSERT_EQ(status, 0) << out;
		const auto after = utc_year_month();
		const std::string nv = dir.read("nv/europc.nv");
		ASSERT_EQ(nv.size(), 16u);
		EXPECT_EQ(uint8_t(nv[8]), run);
		EXPECT_EQ(uint8_t(nv[15]), 1);
		if (run == 2)
		{
			EXPECT_TRUE(uint8_t(nv[5]) == before.first || uint8_t(nv[5]) == after.first) << int(uint8_t(nv[5]));
		}
	}
}

/* ----- the clock card ----- */

// Seconds 59 and a tick; 23:59:59 on Sunday 31 December of year 99 and a
// tick; registers 0 and 1 read as one word.
TEST(PcClockCard, TickYearRolloverAndWordAccess)
{
	const std::string body = R"(
	mov di, 0x600
	mov dx, 0x242
	mov al, 59
	out dx, al
	call wait_tick
	in al, dx
	stosb
	inc dx
	in al, dx
	stosb
	mov si, last_second
	mov dx, 0x242
set_regs:
	cs lodsb
	out dx, al
	inc dx
	cmp dx, 0x24a
	jne set_regs
	call wait_tick
	mov dx, 0x242
get_regs:
	in al, dx
	stosb
	inc dx
	cmp dx, 0x24a
	jne get_regs
	mov dx, 0x240
	mov al, 0x12
	out dx, al
	inc dx
	mov al, 0x34
	out dx, al
	dec dx
	in ax, dx
	stosw
	jmp pass
wait_tick:
	mov dx, 0x242
	in al, dx
	mov ah, al
wait_tick_again:
	mov cx, 2000            ; a pause between reads, each one logged
	loop $
	in al, dx
	cmp al, ah
	je wait_tick_again
	ret
last_second:
	db 59, 59, 23, 7, 31, 12, 0x5a, 99
)";
	for (const char *system : { "ibm5160", "ec1840" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, setup_for(system, pc_bios(body)));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 3));
		const std::vector<uint8_t> want = { 0, 1, 0, 0, 0, 1, 1, 1, 0x5a, 0, 0x12, 0x34 };
		EXPECT_EQ(results(m, want.size()), want);
		const std::string log = m.log();
		const size_t low = log.find("rtc read 00 12"), high = log.find("rtc read 01 34");
		EXPECT_NE(low, std::string::npos) << log.substr(0, 2000);
		EXPECT_NE(high, std::string::npos);
		EXPECT_LT(low, high);
	}
}

} // namespace
