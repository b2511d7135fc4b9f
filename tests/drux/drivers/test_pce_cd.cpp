// test_pce_cd.cpp - the PC Engine's CD-ROM interface on HuCards of ours
// (pcecdrom.h) and CD images the tests write: the backup RAM's lock and its
// NVRAM file, the drive's bus phases and commands with and without a disc,
// sector reads at the disc's rate, the directory and audio answers, and the
// refusals of unknown commands, bad positions and failed reads.
#include "cdimage.h"
#include "pcecdrom.h"
#include "pcerom.h"
#include "systest.h"
#include "tempdir.h"

#include "emu/machine.h"
#include "emu/machine/generic.h"
#include "emu/memory.h"
#include "lib/util/dynstr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }

// Byte i of data frame f of our disc.
uint8_t data_byte(uint32_t f, uint32_t i) { return uint8_t(f * 37 + i * 11 + (i >> 8)); }

constexpr uint32_t DATA_FRAMES = 4;
constexpr uint32_t AUDIO_FRAMES = 150;

// Track 1: 4 mode-1 frames of our pattern; track 2: 150 silent audio frames.
std::string our_disc(const temp_dir &dir)
{
	write_cd_image(dir / "disc.chd", { { "MODE1", DATA_FRAMES, false }, { "AUDIO", AUDIO_FRAMES, false } },
	               [](uint32_t lba, uint8_t *frame) {
		               if (lba < DATA_FRAMES)
			               for (uint32_t i = 0; i < 2048; i++)
				               frame[i] = data_byte(lba, i);
	               });
	return dir.read("disc.chd");
}

sys_setup cd_setup(const bytes &card, const std::string &disc)
{
	sys_setup how;
	how.media.push_back({ "cart", "card.pce", std::string(card.begin(), card.end()) });
	if (!disc.empty())
		how.media.push_back({ "cdrom", "disc.chd", disc });
	return how;
}

struct answer
{
	uint32_t start;     // where in the CD RAM its data begins
	uint32_t data;      // bytes the card read
	uint8_t status, message, reg3, phase_status, phase_message, after, irqs, irq_reg3, sent;
};

answer answer_of(sys_machine &m, int i)
{
	const offs_t r = PCE_CD_RESULTS + 16 * offs_t(i);
	answer a;
	a.start = pce_cd_offset(peek(m, r + 13), uint16_t(peek(m, r + 11) | (peek(m, r + 12) << 8)));
	a.data = pce_cd_offset(peek(m, r + 14), uint16_t(peek(m, r) | (peek(m, r + 1) << 8))) - a.start;
	a.status = peek(m, r + 2);
	a.message = peek(m, r + 3);
	a.reg3 = peek(m, r + 4);
	a.phase_status = peek(m, r + 5);
	a.phase_message = peek(m, r + 6);
	a.after = peek(m, r + 7);
	a.irqs = peek(m, r + 8);
	a.irq_reg3 = peek(m, r + 9);
	a.sent = peek(m, r + 10);
	return a;
}

bytes data_of(sys_machine &m, const answer &a)
{
	bytes got;
	for (uint32_t n = 0; n < a.data && a.start + n < 0x10000; n++)
		got.push_back(peek(m, PCE_CD_RAM + a.start + n));
	return got;
}

bytes frames(uint32_t first, uint32_t count)
{
	bytes want;
	for (uint32_t f = first; f < first + count; f++)
		for (uint32_t i = 0; i < 2048; i++)
			want.push_back(data_byte(f, i));
	return want;
}

const bytes test_unit_ready = { 0x00, 0, 0, 0, 0, 0 };

bytes read6(uint32_t frame, uint8_t count) { return { 0x08, uint8_t(frame >> 16), uint8_t(frame >> 8), uint8_t(frame), count, 0 }; }

bytes ten(std::initializer_list<uint8_t> head)
{
	bytes command(head);
	command.resize(10, 0);
	return command;
}

// An audio position by track number (byte 9 = 80h).
bytes by_track(uint8_t code, uint8_t mode, uint8_t track)
{
	bytes command = ten({ code, mode, track });
	command[9] = 0x80;
	return command;
}

struct row
{
	const char *name;
	pce_cd_command command;
	uint8_t status;
	bytes data;         // checked when the status is 0
};

void expect_rows(sys_machine &m, const std::vector<row> &rows)
{
	for (size_t i = 0; i < rows.size(); i++)
	{
		const row &r = rows[i];
		SCOPED_TRACE(r.name);
		const answer a = answer_of(m, int(i));
		EXPECT_EQ(a.sent, r.command.bytes.size());
		EXPECT_EQ(a.status, r.status);
		EXPECT_EQ(a.message, 0);
		EXPECT_EQ(a.phase_status, 0xd8) << "BSY REQ C/D I/O";
		EXPECT_EQ(a.phase_message, 0xf8) << "BSY REQ MSG C/D I/O";
		EXPECT_EQ(a.after, 0x00) << "the bus is free";
		if (r.status == 0 || !r.data.empty())
		{
			EXPECT_EQ(a.data, r.data.size());
			EXPECT_EQ(data_of(m, a), r.data);
		}
		else
		{
			EXPECT_EQ(a.data, 0u) << "no data phase";
		}
	}
}

std::vector<pce_cd_command> commands_of(const std::vector<row> &rows)
{
	std::vector<pce_cd_command> list;
	for (const row &r : rows)
		list.push_back(r.command);
	return list;
}

/* ----- the backup RAM ----- */

// The 2 KB at 4000-47FF (MPR2 = F7, the backup RAM) against
// offset XOR 40h-47h (its page) XOR A5h; fails on the first difference.
std::string bram_pattern_check(const char *name)
{
	return std::string(R"(
	stz $f0
	lda #$40
	sta $f1
	ldy #0
)") + name + R"(:
	tya
	eor $f1
	eor #$a5
	cmp ($f0),y
	beq :+
	jmp fail
:	iny
	bne )" + name + R"(
	inc $f1
	lda $f1
	cmp #$48
	bne )" + name + "\n";
}

uint8_t bram_pattern(uint32_t i) { return uint8_t((i & 0xff) ^ (0x40 + (i >> 8)) ^ 0xa5); }

// Reads FFh until register 7 bit 7 unlocks it; writes take effect only
// then; a read of register 3 locks it again and toggles that register's
// bit 1. Leaves the pattern in the backup RAM.
const char *bram_card = R"(
	lda #$f7
	tam #$04
	lda #$5a
	sta $4000
	check $4000, $ff
	check $47ff, $ff
	check $1807, $00
	lda #$80
	sta $1807
	check $1807, $80
	check $4000, $00
	stz $f0
	lda #$40
	sta $f1
	ldy #0
fill:
	tya
	eor $f1
	eor #$a5
	sta ($f0),y
	iny
	bne fill
	inc $f1
	lda $f1
	cmp #$48
	bne fill
)";

const char *bram_lock = R"(
	lda $1803
	check $4000, $ff
	check $47ff, $ff
	check $1807, $00
	stz $4000
	lda $1803
	sta $f2
	lda $1803
	eor $f2
	cmp #$02
	beq :+
	jmp fail
:	lda #$80
	sta $1807
	check $4000, $e5
)";

bytes card_of(const std::string &body)
{
	bytes image;
	const asm_outcome outcome = pce_card(body, &image);
	EXPECT_EQ(outcome.status, asm_status::ok) << outcome.message;
	return image;
}

TEST(PceCdBackupRam, LockedUntilRegister7AndAgainOnRegister3)
{
	const bytes card = card_of(std::string(bram_card) + bram_pattern_check("verify") + bram_lock);
	ASSERT_FALSE(card.empty());
	sys_machine m("pce", cd_setup(card, ""));
	ASSERT_TRUE(sys_run_to_status(m, PCE_STATUS, 1)) << "the card stopped at " << int(peek(m, PCE_STATUS));
}

TEST(PceCdBackupRam, SurvivesExitInItsNvramFile)
{
	const bytes card = card_of(bram_card);
	ASSERT_FALSE(card.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("card.pce", std::string(card.begin(), card.end())));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "pce -cart card.pce -nvram_directory nv -video none -nothrottle "
	                                             "-seconds_to_run 1",
	                                 &status);
	ASSERT_EQ(status, 0) << out;
	const std::string nv = dir.read("nv/pce.nv");
	ASSERT_EQ(nv.size(), 2048u);
	for (uint32_t i = 0; i < 2048; i++)
		ASSERT_EQ(uint8_t(nv[i]), bram_pattern(i)) << i;

	// the next run finds it once unlocked
	sys_setup how = cd_setup(card_of("\tlda #$f7\n\ttam #$04\n\tlda #$80\n\tsta $1807\n" + bram_pattern_check("again")), "");
	how.files = { { "pce.nv", nv } };
	how.before = [](test_machine &tm) { nvram_load(tm); };
	sys_machine m("pce", how);
	ASSERT_TRUE(sys_run_to_status(m, PCE_STATUS, 1)) << "the card stopped at " << int(peek(m, PCE_STATUS));
}

// A short file fills what it holds and leaves the rest zero; a long one is
// read no further than 2,048 bytes, and the file written back holds 2,048.
TEST(PceCdBackupRam, NvramFilesOfOtherSizes)
{
	std::string long_file;
	for (uint32_t i = 0; i < 2048; i++)
		long_file += char(bram_pattern(i));
	long_file += std::string(1000, '\x99');
	struct
	{
		const char *name;
		std::string file;
		std::function<uint8_t(uint32_t)> want;
	} rows[] = {
		{ "empty", "", [](uint32_t) { return uint8_t(0); } },
		{ "100 bytes", std::string(100, '\x42'), [](uint32_t i) { return uint8_t(i < 100 ? 0x42 : 0); } },
		{ "3,048 bytes", long_file, bram_pattern },
	};
	const bytes card = card_of("");
	ASSERT_FALSE(card.empty());
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.name);
		sys_setup how = cd_setup(card, "");
		how.files = { { "pce.nv", r.file } };
		how.before = [](test_machine &tm) { nvram_load(tm); };
		sys_machine m("pce", how);
		m.run_frames(1);
		memory_write_byte_8le(m.program(), 0x1ff807, 0x80);
		int wrong = 0;
		for (uint32_t i = 0; i < 2048 && wrong < 4; i++)
			if (peek(m, 0x1ee000 + i) != r.want(i))
			{
				ADD_FAILURE() << i << " reads " << int(peek(m, 0x1ee000 + i)) << ", not " << int(r.want(i));
				wrong++;
			}
		nvram_save(m);
		EXPECT_EQ(m.scratch().read("pce.nv").size(), 2048u);
	}
}

/* ----- the register page ----- */

// The system card 3's identification bytes answer only when the loader
// found one; every other offset above 15 reads FFh. A write of register 4
// bit 1 frees the selected bus at once.
TEST(PceCdRegisters, IdentificationAndBusReset)
{
	const char *body = R"(
	ldx #0
:	lda $18c0,x
	sta $2300,x
	inx
	cpx #8
	bne :-
	lda $1810
	sta $2308
	stz $1800
	lda $1800
	sta $2310
	lda #$02
	sta $1804
	lda $1800
	sta $2311
	stz $1804
	lda $1800
	sta $2312
)";
	struct
	{
		const char *name;
		bool sys3;
		bytes ids;
	} rows[] = {
		{ "a system card 3", true, { 0xff, 0xaa, 0x55, 0xff, 0xff, 0x55, 0xaa, 0xff, 0xff } },
		{ "another card", false, bytes(9, 0xff) },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.name);
		bytes card;
		const asm_outcome outcome = pce_card(body, &card, 0x40000);
		ASSERT_EQ(outcome.status, asm_status::ok) << outcome.message;
		if (r.sys3)
		{
			const std::string system = "PC Engine CD-ROM SYSTEM", version = "VER. 3.";
			std::copy(system.begin(), system.end(), card.begin() + 0x3ffb6);
			std::copy(version.begin(), version.end(), card.begin() + 0x29d1);
		}
		sys_machine m("pce", cd_setup(card, ""));
		ASSERT_TRUE(sys_run_to_status(m, PCE_STATUS, 1));
		bytes ids;
		for (offs_t i = 0; i < 9; i++)
			ids.push_back(peek(m, PCE_RAM + 0x300 + i));
		EXPECT_EQ(ids, r.ids);
		EXPECT_EQ(peek(m, PCE_RAM + 0x310), 0xd0) << "selected: BSY REQ C/D";
		EXPECT_EQ(peek(m, PCE_RAM + 0x311), 0x00) << "reset";
		EXPECT_EQ(peek(m, PCE_RAM + 0x312), 0x00);
	}
}

/* ----- the drive ----- */

// Without a disc only TEST UNIT READY is a command, answered CHECK
// CONDITION; a first byte that is no command ends the command phase at once
// with status 1, and the drive answers normally after it.
TEST(PceCdDrive, WithoutADisc)
{
	bytes long_unknown(40, 0xff);
	const std::vector<row> rows = {
		{ "TEST UNIT READY", { test_unit_ready }, 1, {} },
		{ "READ(6)", { read6(0, 1) }, 1, {} },
		{ "01h, no command", { { 0x01, 0, 0, 0, 1, 0 } }, 1, {} },
		{ "40 bytes of FFh", { long_unknown }, 1, {} },
		{ "TEST UNIT READY again", { test_unit_ready }, 1, {} },
	};
	const bytes card = card_of(pce_cd_card_body(commands_of(rows)));
	ASSERT_FALSE(card.empty());
	sys_machine m("pce", cd_setup(card, ""));
	ASSERT_TRUE(sys_run_to_status(m, PCE_STATUS, 1)) << "the card stopped at " << int(peek(m, PCE_STATUS));
	std::vector<row> taken = rows;
	taken[2].command.bytes.resize(1);
	taken[3].command.bytes.resize(1);
	expect_rows(m, taken);
	EXPECT_NE(m.log().find("Unrecognized command: 01\n"), std::string::npos);
	EXPECT_NE(m.log().find("Unrecognized command: FF\n"), std::string::npos);
	EXPECT_EQ(answer_of(m, 0).irqs, 0) << "no transfer-done interrupt";
}

// Three sectors: 6,144 bytes, sector k not before k/75 s after the command,
// then status 0, message 0 and the transfer-done interrupt.
TEST(PceCdDrive, ReadsOneSectorPerSeventyFifthOfASecond)
{
	temp_dir dir;
	const bytes card = card_of(pce_cd_card_body({ { read6(1, 3) } }));
	ASSERT_FALSE(card.empty());
	sys_machine m("pce", cd_setup(card, our_disc(dir)));

	const attotime step = attotime_in_hz(4000);
	const double step_s = 1.0 / 4000;
	double sent_at = -1, first_byte[3] = { -1, -1, -1 };
	m.run_for(step);
	ASSERT_EQ(peek(m, PCE_STATUS), 0x80) << "the card is running";
	for (int n = 1; n < 4000 && peek(m, PCE_STATUS) == 0x80; n++)
	{
		m.run_for(step);
		const double t = n * step_s;
		if (sent_at < 0 && peek(m, PCE_CD_RESULTS + 10) == 6)
			sent_at = t;
		const uint32_t got =
			pce_cd_offset(peek(m, PCE_CD_BANK), uint16_t(peek(m, PCE_CD_POINTER) | (peek(m, PCE_CD_POINTER + 1) << 8)));
		for (int k = 0; k < 3; k++)
			if (sent_at >= 0 && first_byte[k] < 0 && got > 2048u * k && got <= 0x2000)
				first_byte[k] = t;
	}
	ASSERT_EQ(peek(m, PCE_STATUS), 0) << "the card has not finished";
	ASSERT_GE(sent_at, 0);
	for (int k = 0; k < 3; k++)
	{
		const double after = first_byte[k] - sent_at, due = (k + 1) / 75.0;
		EXPECT_GE(after, due - step_s) << "sector " << k;
		EXPECT_LE(after, due + 0.002) << "sector " << k;
	}
	const answer a = answer_of(m, 0);
	EXPECT_EQ(a.data, 6144u);
	EXPECT_EQ(data_of(m, a), frames(1, 3));
	EXPECT_EQ(a.status, 0);
	EXPECT_EQ(a.message, 0);
	EXPECT_EQ(a.reg3 & 0x20, 0x20) << "transfer done";
	EXPECT_EQ(a.irqs, 1);
	EXPECT_EQ(a.irq_reg3 & 0x20, 0x20);
	EXPECT_EQ(a.after, 0x00);
}

// The commands on a disc, with the refusals of positions and requests the
// table of contents has no answer for and of a sector that cannot be read.
TEST(PceCdDrive, CommandsOnADisc)
{
	const std::vector<row> rows = {
		{ "TEST UNIT READY", { test_unit_ready }, 0, {} },
		{ "READ(6) of 0 sectors", { read6(0, 0) }, 0, {} },
		{ "READ(6) into the audio track", { read6(3, 2) }, 1, frames(3, 1) },
		{ "READ(6) by the ADPCM DMA", { read6(0, 1), true }, 0, {} },
		{ "directory: tracks", { ten({ 0xde, 0 }) }, 0, { 0x01, 0x02 } },
		{ "directory: end of the disc", { ten({ 0xde, 1 }) }, 0, { 0x00, 0x02, 0x04 } },
		{ "directory: track 1", { ten({ 0xde, 2, 0x01 }) }, 0, { 0x00, 0x02, 0x00, 0x04 } },
		{ "directory: track 0 is track 1", { ten({ 0xde, 2, 0x00 }) }, 0, { 0x00, 0x02, 0x00, 0x04 } },
		{ "directory: track 2, audio", { ten({ 0xde, 2, 0x02 }) }, 0, { 0x00, 0x02, 0x04, 0x00 } },
		{ "directory: the lead-out", { ten({ 0xde, 2, 0xaa }) }, 0, { 0x00, 0x04, 0x04, 0x04 } },
		{ "directory: track 3 is not on the disc", { ten({ 0xde, 2, 0x03 }) }, 1, {} },
		{ "directory: type 3", { ten({ 0xde, 3 }) }, 1, {} },
		{ "audio start at track 0", { by_track(0xd8, 1, 0x00) }, 1, {} },
		{ "audio start at track 3", { by_track(0xd8, 1, 0x03) }, 1, {} },
		{ "audio stop at track 0", { by_track(0xd9, 1, 0x00) }, 1, {} },
		{ "pause while stopped", { ten({ 0xda }) }, 1, {} },
		{ "audio start at track 2", { by_track(0xd8, 1, 0x02) }, 0, {} },
		{ "sub-channel Q while playing", { ten({ 0xdd }) }, 0, {} },
		{ "pause", { ten({ 0xda }) }, 0, {} },
		{ "sub-channel Q while paused", { ten({ 0xdd }) }, 0, {} },
	};
	temp_dir dir;
	const bytes card = card_of(pce_cd_card_body(commands_of(rows)));
	ASSERT_FALSE(card.empty());
	sys_machine m("pce", cd_setup(card, our_disc(dir)));
	ASSERT_TRUE(sys_run_to_status(m, PCE_STATUS, 2)) << "the card stopped at " << int(peek(m, PCE_STATUS));

	std::vector<row> checked = rows;
	for (size_t i = 0; i < rows.size(); i++)
		if (std::string(rows[i].name).rfind("sub-channel Q", 0) == 0)
		{
			// playing (0) or paused (2); track 2; the track starts 4 frames in
			const answer a = answer_of(m, int(i));
			ASSERT_EQ(a.data, 10u) << rows[i].name;
			const bytes q = data_of(m, a);
			auto frame = [](const uint8_t *msf) {
				return int(bcd_to_dec(msf[0]) * 4500 + bcd_to_dec(msf[1]) * 75 + bcd_to_dec(msf[2]));
			};
			EXPECT_EQ(q[0], std::string(rows[i].name) == "sub-channel Q while playing" ? 0 : 2) << rows[i].name;
			EXPECT_EQ(q[2], 2) << rows[i].name;
			EXPECT_EQ(q[3], 1) << rows[i].name;
			EXPECT_EQ(frame(&q[7]) - frame(&q[4]), 4) << rows[i].name;
			checked[i].data = q;
		}
	expect_rows(m, checked);
	EXPECT_NE(m.log().find("Mode1 CD read failed for frame #4\n"), std::string::npos);
	EXPECT_EQ(answer_of(m, 2).reg3 & 0x20, 0x20) << "the failed read ends the command";
	EXPECT_EQ(answer_of(m, 1).irqs, 0) << "0 sectors: no interrupt";
}

} // namespace
