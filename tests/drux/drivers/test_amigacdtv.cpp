// The CDTV's CD side: a program of ours configures the DMAC through
// autoconfig, drives the Matsushita drive through the DMAC and the TPI
// (status, a TOC entry, a read of two sectors by DMA, CD audio), and the
// DMAC's interrupt status and the TPI's delayed interrupt around it.
#include "systest.h"
#include "amigarom.h"
#include "cdimage.h"

#include "drux/drivers/amiga.h"
#include "emu/machine/tpi6525.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

uint16_t peekw(sys_machine &m, offs_t a) { return memory_read_word_16be(m.program(), a); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_16be(m.program(), a); }
void pokew(sys_machine &m, offs_t a, uint16_t d) { memory_write_word_16be(m.program(), a, d); }

const offs_t kDmac = 0xe90000;   // where the program configures it

// The autoconfig words of the board at 0x520 (registers 0-5), the status
// byte at 0x504, the TOC entry of track 1 at 0x510 (a word a byte), two
// sectors by DMA at 0x10000, then 0x09 starts CD audio.
const char *const cd_program = R"(
	.equ AC, 0xe80000
	.equ DMAC, 0xe90000
	.equ DATA, DMAC+0xa0
	lea AC,%a0
	lea 0x520,%a1
	moveq #11,%d0
1:	move.w (%a0)+,(%a1)+
	dbra %d0,1b
	move.w #0x9000,AC+0x4a     | base bits 16-19
	move.w #0xe000,AC+0x48     | bits 20-23: the board installs at E90000
	move.w #0x03,DMAC+0xb8     | TPI DDRB: command and enable out
	move.w #0x00,DMAC+0xb2     | PRB: both active
	move.w #0x81,DATA
	move.w DATA,0x504
	lea cmd_toc(%pc),%a0
	bsr send
	lea 0x510,%a1
	moveq #7,%d0
2:	move.w DATA,(%a1)+
	dbra %d0,2b
	lea cmd_size(%pc),%a0
	bsr send
	lea cmd_read(%pc),%a0
	bsr send
	move.w #0,DMAC+0x80        | WTC: two sectors of 1,024 words
	move.w #2048,DMAC+0x82
	move.w #1,DMAC+0x84        | ACR: 0x10000
	move.w #0,DMAC+0x86
	tst.w DMAC+0xe0            | start
3:	move.w DMAC+0x40,%d0       | ISTR: the end of the DMA
	btst #5,%d0
	beq.s 3b
	lea cmd_play(%pc),%a0
	bsr send
	bra done
send:
	moveq #6,%d0
1:	moveq #0,%d1
	move.b (%a0)+,%d1
	move.w %d1,DATA
	dbra %d0,1b
	rts
cmd_toc:  .byte 0x8a,0x02,0x01,0,0,0,0
cmd_size: .byte 0x84,0,0x08,0,0,0,0
cmd_read: .byte 0x02,0,0,0,0,2,0
cmd_play: .byte 0x09,0,0,4,0,0,150
	.even
done:
)";

// Two data frames filled with 0x10 + their number, then 150 audio frames
// of a square wave.
std::string cd_image(const temp_dir &dir, const std::vector<cd_track_spec> &tracks)
{
	const std::string path = dir / "disc.chd";
	write_cd_image(path, tracks, [](uint32_t lba, uint8_t *frame) {
		if (lba < 4)
			std::memset(frame, 0x10 + int(lba), 2048);
		else
			for (int i = 0; i < 2352; i += 4)
			{
				const uint8_t level = (i / 4 / 50) & 1 ? 0x30 : 0xd0;
				frame[i] = frame[i + 2] = level;   // big-endian high bytes, both channels
			}
	});
	return dir.read("disc.chd");
}

int run_to_status(sys_machine &m, int frames = 100)
{
	for (int i = 0; i < frames; i++)
	{
		if (peek(m, kAmigaStatus + 1) == 0xde && peek(m, kAmigaStatus) != 0x80)
			return peek(m, kAmigaStatus);
		m.run_frames(1);
	}
	return -1;
}

struct cdtv_run
{
	temp_dir dir;
	std::unique_ptr<sys_machine> m;

	explicit cdtv_run(const std::string &program, bool record = false)
	{
		sys_setup how;
		how.roms = amiga_system_roms("cdtv", program + amiga_rom_done);
		EXPECT_FALSE(how.roms.empty());
		how.media = { { "cdrom", "disc.chd", cd_image(dir, { { "MODE1", 4, false }, { "AUDIO", 150, false } }) } };
		how.record = record;
		m = std::make_unique<sys_machine>("cdtv", how);
	}
};

TEST(CdtvDmac, OurRomConfiguresTheBoardAndReadsTheDisc)
{
	cdtv_run run(cd_program, true);
	sys_machine &m = *run.m;
	ASSERT_EQ(run_to_status(m), 0) << m.log();

	// register r's high nibble at word 2r, its low one at 2r + 1, in bits 12-15
	auto ac = [&m](int r) { return uint8_t((peekw(m, 0x520 + 4 * r) >> 12) << 4 | peekw(m, 0x522 + 4 * r) >> 12); };
	EXPECT_EQ(ac(0), 0xc1) << "a 64 KB board";
	EXPECT_EQ(uint8_t(~ac(1)), 3) << "product";
	EXPECT_EQ(uint16_t(~(ac(4) << 8 | ac(5))), 0x0202) << "manufacturer";
	EXPECT_EQ(peekw(m, 0xe80000), 0) << "no board left to configure";

	EXPECT_EQ(peekw(m, 0x504) & 0xff, 0x41) << "status: ready, disc present";
	const uint8_t toc[8] = { 0, 0x14, 1, 0, 0, 0, 0, 0 };
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(peekw(m, 0x510 + 2 * i) & 0xff, toc[i]) << "TOC byte " << i;
	for (uint32_t i = 0; i < 4096; i++)
		ASSERT_EQ(peek(m, 0x10000 + i), i < 2048 ? 0x10 : 0x11) << "byte " << i;

	// CD audio from the audio track
	m.run_frames(30);
	int16_t loudest = 0;
	for (int16_t s : m.samples())
		loudest = std::max<int16_t>(loudest, int16_t(std::abs(s)));
	EXPECT_GT(loudest, 1000);
}

TEST(CdtvDmac, IstrAndTheTpisDelayedInterrupt)
{
	cdtv_run run(R"(
	move.w #0x9000,0xe8004a
	move.w #0xe000,0xe80048
)");
	sys_machine &m = *run.m;
	ASSERT_EQ(run_to_status(m), 0) << m.log();

	peekw(m, kDmac + 0xe8);   // flush: ISTR bit 0
	peekw(m, kDmac + 0xe0);   // a DMA of no words: its end after 6 ms
	const attoseconds_t us = ATTOSECONDS_PER_SECOND / 1000000;
	m.run_for(attotime_make(0, 5990 * us));
	// bits 0-3 read once, bits 4-5 stay until 0x72 clears bit 4
	EXPECT_EQ(peekw(m, kDmac + 0x40), 0x01) << "not ended at 5.99 ms";
	m.run_for(attotime_make(0, 20 * us));
	EXPECT_EQ(peekw(m, kDmac + 0x40), 0x30) << "ended at 6.01 ms";
	EXPECT_EQ(peekw(m, kDmac + 0x40), 0x30);
	peekw(m, kDmac + 0xe4);
	EXPECT_EQ(peekw(m, kDmac + 0x40), 0x20);

	// a TPI interrupt while PORTS is pending arrives 1 ms later
	running_device *tpi = machine_find_device(m, "tpi6525");
	ASSERT_NE(tpi, nullptr);
	amiga_state *state = amiga_get_state(m);
	pokew(m, 0xdff09a, 0x7fff);   // INTENA off, so that the CPU leaves the request
	pokew(m, 0xdff09c, 0x8008);
	tpi6525_w(tpi, 6, 0x01);      // interrupt mode
	tpi6525_w(tpi, 5, 0x02);      // I1
	tpi6525_i1_w(tpi, 0);
	pokew(m, 0xdff09c, 0x0008);
	EXPECT_EQ(state->custom_regs[REG_INTREQ] & 8, 0);
	m.run_for(attotime_in_hz(2000));
	EXPECT_EQ(state->custom_regs[REG_INTREQ] & 8, 0) << "still waiting at 0.5 ms";
	m.run_for(attotime_in_hz(1000));
	EXPECT_EQ(state->custom_regs[REG_INTREQ] & 8, 8) << "delivered after 1 ms";
}

// The little-endian 16-bit samples of a WAV file's data, after its 44-byte header.
int loudest_sample(const std::string &wav)
{
	int loudest = 0;
	for (size_t i = 44; i + 1 < wav.size(); i += 2)
		loudest = std::max(loudest, std::abs(int(int16_t(uint8_t(wav[i]) | uint8_t(wav[i + 1]) << 8))));
	return loudest;
}

TEST(CdtvDmac, SysrunBootsTheCdtvAndTheCd32WithTheDiscAndTheAudioIsRecorded)
{
	temp_dir dir;
	cd_image(dir, { { "MODE1", 4, false }, { "AUDIO", 150, false } });
	for (const auto &[name, bytes] : amiga_system_roms("cdtv", std::string(cd_program) + amiga_rom_done))
		ASSERT_TRUE(dir.write("cdtv/" + name, std::string(bytes.begin(), bytes.end())));
	// the CD32's ROM checks the Akiko and asks for the drive's information
	std::vector<uint8_t> cd32 = amiga_rom_image(R"(
	cmp.l #0xcafe,0xb80000
	bne.s 9f
	move.l #0x20000,0xb80014     | the ring base
	move.b #0x07,0x20200         | drive information
	move.l #0x00020000,0xb8001c  | the command write index
	tst.l 0xb80018               | processes the ring
	cmp.b #0x01,0x20001          | a disc
	beq.s 8f
9:	move.b #0x01,0x400
1:	bra.s 1b
8:
)" + std::string(amiga_rom_done), 0xf80000, 0x80000);
	ASSERT_FALSE(cd32.empty());
	cd32.resize(0x100000, 0xff);
	ASSERT_TRUE(dir.write("cd32/391640-03.u6a", std::string(cd32.begin(), cd32.end())));
	for (const char *system : { "cdtv", "cd32" })
	{
		int status = 0;
		sys_complete_rom_path(dir.path(), std::string(system) + " -rompath .");
		const std::string out = outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH "' " + system +
		                                            " -rompath . -cdrom disc.chd -status 400 2>&1", &status);
		EXPECT_EQ(status, 0) << system << ": " << out;
		EXPECT_NE(out.find("sysrun: passed after "), std::string::npos) << system << ": " << out;
	}
	int status = 0;
	const std::string out = sys_drux(dir.path(), "cdtv -rompath . -cdrom disc.chd "
	                                            "-video none -seconds_to_run 3 -wavwrite cd.wav", &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_GT(loudest_sample(dir.read("cd.wav")), 1000) << "CD audio in the recording";
}

TEST(CdtvDmac, BadImagesAreRefused)
{
	temp_dir dir;
	const std::string good = cd_image(dir, { { "MODE1", 4, false } });
	struct { const char *name; std::string image; } rows[] = {
		{ "empty", "" },
		{ "truncated", good.substr(0, good.size() / 2) },
		{ "no tracks", cd_image(dir, {}) },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		sys_setup how;
		how.roms = amiga_system_roms("cdtv", std::string(amiga_rom_done));
		how.media = { { "cdrom", "disc.chd", row.image } };
		EXPECT_THROW(sys_machine("cdtv", how), std::exception);
	}
}

} // namespace
