// test_nes.cpp - the NES family on its real systems: cartridge and disk
// images, controller ports and sprite DMA, the PPU, the boards' banking,
// sound and save states, through cartridges of our own assembled with ca65
// at test time. The programs report through 6000h: DE B0 61 at 6001h, the
// status at 6000h (80h running, 0 done) and their findings from 6010h.
#include "assembler.h"
#include "gbmachine.h"
#include "romrun.h"
#include "tempdir.h"

#include "drux/image.h"
#include "drux/machine/nes.h"
#include "drux/machine/nes_mmc.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/state.h"
#include "emu/video/ppu2c0x.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

/* ----- images ----- */

struct ines_spec
{
	int     mapper = 0;
	int     prg16 = 2;       // 16 KB banks
	int     chr8 = 1;        // 8 KB banks, 0 = CHR RAM
	uint8_t flags = 0x01;    // byte 6's low nibble
	bool    trainer = false;
};

// Every 8 KB PRG bank: its number in each byte of 0000h-0FFFh, the program
// (assembled at F000h, with its vectors) in 1000h-1FFFh, so that whatever
// bank a window shows, F000h-FFFFh runs the program. Every 1 KB CHR page
// holds its page number.
std::vector<uint8_t> make_ines(const ines_spec &spec, const std::vector<uint8_t> &code)
{
	std::vector<uint8_t> image = { 'N', 'E', 'S', 0x1a, uint8_t(spec.prg16), uint8_t(spec.chr8),
		                           uint8_t(((spec.mapper & 0x0f) << 4) | spec.flags | (spec.trainer ? 4 : 0)),
		                           uint8_t(spec.mapper & 0xf0), 0, 0, 0, 0, 0, 0, 0, 0 };
	if (spec.trainer)
		image.insert(image.end(), 512, 0x5a);
	for (int bank = 0; bank < spec.prg16 * 2; bank++)
	{
		std::vector<uint8_t> b(0x2000, uint8_t(bank));
		std::copy(code.begin(), code.end(), b.begin() + 0x1000);
		image.insert(image.end(), b.begin(), b.end());
	}
	for (int page = 0; page < spec.chr8 * 8; page++)
		image.insert(image.end(), 0x400, uint8_t(page));
	return image;
}

// The program's frame: reset, the signature, the body, status 0, a loop;
// NMI and IRQ handlers from the body's labels "nmi" and "irq" when given.
std::string program(const std::string &body, const std::string &handlers = "nmi:\n irq:\n rti\n")
{
	return R"(
.org $f000
.macro SIG d
	lda $8000
	sta d
	lda $a000
	sta d+1
	lda $c000
	sta d+2
	lda $e000
	sta d+3
.endmacro
.macro CHRSIG d
	bit $2002
	.repeat 8, w
	lda #(w*4)
	sta $2006
	lda #0
	sta $2006
	lda $2007
	lda $2007
	sta d+w
	.endrepeat
.endmacro
.macro VWAIT
	.local l
l:	bit $2002
	bpl l
.endmacro
reset:
	sei
	cld
	ldx #$ff
	txs
	lda #$80
	sta $6000
	lda #$de
	sta $6001
	lda #$b0
	sta $6002
	lda #$61
	sta $6003
)" + body + R"(
	lda #0
	sta $6000
done:
	jmp done
)" + handlers + R"(
	.res $fffa - *, $ea
	.word nmi, reset, irq
)";
}

#define ASSEMBLE_NES(source, out)                                             \
	std::vector<uint8_t> out;                                                 \
	do                                                                        \
	{                                                                         \
		asm_outcome outcome_ = asm_assemble(ASM_6502, (source), 0xf000);     \
		ASM_REQUIRE_TOOL(outcome_);                                           \
		ASSERT_EQ(outcome_.status, asm_status::ok) << outcome_.message;       \
		out = outcome_.program.bytes;                                         \
	} while (0)

// A system of the family with a cartridge (or a disk), started to its reset.
class nes_run
{
public:
	nes_run(const std::vector<uint8_t> &image, const char *system = "nes", const char *slot = "cart",
	        const char *name = "cart.nes", std::vector<std::pair<std::string, std::string>> extra = {})
	{
		const std::string path = m_dir.path() + "/" + name;
		std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(image.data()), std::streamsize(image.size()));
		const game_driver *driver = driver_find_by_name(system);
		std::vector<std::pair<std::string, std::string>> options = { { slot, path }, { "sound", "0" },
			                                                           { "rompath", m_dir.path() },
			                                                           { "hashpath", m_dir.path() },
			                                                           { "snapshot_directory", m_dir.path() },
			                                                           { "state_directory", m_dir.path() } };
		options.insert(options.end(), extra.begin(), extra.end());
		try
		{
			m_machine.reset(new gb_machine(driver, options, [&](test_machine &harness) {
				m_slice = romrun_slice_timer(harness);
			}));
		}
		catch (const emu_fatalerror &e)
		{
			m_error = e.text();
		}
	}

	bool started() const { return m_machine != nullptr; }
	const std::string &error() const { return m_error; }
	running_machine *machine() const { return m_machine->get(); }
	nes_state *state() const { return nes_get_state(machine()); }
	running_device *cpu() const { return machine_find_device(machine(), "maincpu"); }
	address_space *space() const { return device_get_space(cpu(), ADDRESS_SPACE_PROGRAM); }
	uint8_t peek(offs_t a) const { return (*space()->accessors.read_byte)(space(), a); }
	std::vector<uint8_t> results(offs_t from, int count) const
	{
		std::vector<uint8_t> out;
		for (int i = 0; i < count; i++)
			out.push_back(peek(from + offs_t(i)));
		return out;
	}
	std::string log() const
	{
		std::string text;
		for (const std::string &line : m_machine->harness().log())
			text += line;
		return text;
	}

	// Runs the program to its final status; the status (-1 if none).
	int run(uint64_t cycles = 1789772ull * 4)
	{
		romrun_cart_status status(0x6000);
		romrun_setup setup = { "test", &m_machine->harness(), m_slice, cpu(), M6502_PC, cycles };
		romrun_run(setup, { &status });
		return status.status();
	}
	void run_cycles(uint64_t cycles) { m_machine->run_cycles(cycles); }
	gb_machine &host() { return *m_machine; }
	const temp_dir &dir() const { return m_dir; }

private:
	temp_dir                    m_dir{ "nes" };
	std::unique_ptr<gb_machine> m_machine;
	emu_timer *                 m_slice = nullptr;
	std::string                 m_error;
};

const char idle_body[] = "";

/* ----- images ----- */

TEST(NesImages, SixteenKilobyteImageLoadsTwiceWithVerticalMirroring)
{
	ASSEMBLE_NES(program(idle_body), code);
	ines_spec spec;
	spec.prg16 = 1;
	const std::vector<uint8_t> image = make_ines(spec, code);
	ASSERT_EQ(image.size(), 24592u);
	nes_run nes(image);
	ASSERT_TRUE(nes.started()) << nes.error();
	nes_state *state = nes.state();
	EXPECT_EQ(state->mapper, 0);
	EXPECT_EQ(memory_region_size(nes.machine(), "maincpu"), 0x18000u);
	EXPECT_EQ(memory_region_size(nes.machine(), "gfx1"), 0x2000u);
	EXPECT_EQ(std::memcmp(state->rom + 0x10000, state->rom + 0x14000, 0x4000), 0);
	EXPECT_EQ(state->rom[0x10000], 0);
	EXPECT_EQ(state->rom[0x12000], 1);
	EXPECT_EQ(state->hard_mirroring, 1);
	EXPECT_EQ(state->battery, 0);
	// vertical: name tables 0 and 2 share a page
	EXPECT_EQ(state->nt_page[0].access, state->nt_page[2].access);
	EXPECT_NE(state->nt_page[0].access, state->nt_page[1].access);
	EXPECT_EQ(nes.run(), 0);
}

TEST(NesImages, TrainerLandsInCartridgeRamAndProgramFollowsIt)
{
	ASSEMBLE_NES(program("\tlda $7000\n\tsta $6010\n"), code);
	ines_spec spec;
	spec.trainer = true;
	nes_run nes(make_ines(spec, code));
	ASSERT_TRUE(nes.started()) << nes.error();
	EXPECT_EQ(nes.state()->wram[0x1000], 0x5a);
	EXPECT_EQ(nes.state()->wram[0x11ff], 0x5a);
	// the program data starts at offset 528: bank 0 is bank 0
	EXPECT_EQ(nes.state()->rom[0x10000], 0);
	EXPECT_EQ(nes.run(), 0);
	EXPECT_EQ(nes.peek(0x6010), 0x5a);
}

TEST(NesImages, MapperNumberTakesBothNibbles)
{
	// byte 6 = 41h, byte 7 = A0h: mapper 164, whose board is not built yet
	ASSEMBLE_NES(program(idle_body), code);
	std::vector<uint8_t> image = make_ines(ines_spec(), code);
	image[6] = 0x41;
	image[7] = 0xa0;
	nes_run nes(image);
	EXPECT_FALSE(nes.started());
	EXPECT_NE(nes.error().find("Mapper 164 is not yet supported"), std::string::npos) << nes.error();
	EXPECT_EQ(nes.error().find("defaulting"), std::string::npos);
}

TEST(NesImages, HashFileTextReplacesTheHeader)
{
	ASSEMBLE_NES(program(idle_body), code);
	ines_spec spec;
	spec.mapper = 4;
	spec.prg16 = 8;
	spec.chr8 = 16;
	std::vector<uint8_t> image = make_ines(spec, code);
	// a header that says otherwise: mapper 0, 2 banks, horizontal
	image[4] = 2;
	image[5] = 1;
	image[6] = 0;
	image[7] = 0;
	char crc[16];
	std::snprintf(crc, sizeof(crc), "%08x", unsigned(crc32(0, image.data() + 16, unsigned(image.size() - 16))));
	temp_dir hash("neshash");
	std::ofstream(hash.path() + "/nes.hsi") << "<hashfile>\n <hash name=\"Test\" crc32=\"" << crc
	                                        << "\"><extrainfo>4 1 8 16</extrainfo></hash>\n</hashfile>\n";
	nes_run nes(image, "nes", "cart", "cart.nes", { { "hashpath", hash.path() } });
	ASSERT_TRUE(nes.started()) << nes.error();
	EXPECT_EQ(nes.state()->mapper, 4);
	EXPECT_EQ(nes.state()->prg_chunks, 8);
	EXPECT_EQ(nes.state()->chr_chunks, 16);
	EXPECT_EQ(nes.state()->hard_mirroring, 1);
	EXPECT_EQ(nes.state()->board_variant, 0);
	EXPECT_NE(nes.log().find("NES.HSI info: 4 1 8 16"), std::string::npos);
}

void put32(std::vector<uint8_t> &v, uint32_t x)
{
	for (int i = 0; i < 4; i++)
		v.push_back(uint8_t(x >> (8 * i)));
}

void chunk(std::vector<uint8_t> &v, const char *id, const std::vector<uint8_t> &data)
{
	v.insert(v.end(), id, id + 4);
	put32(v, uint32_t(data.size()));
	v.insert(v.end(), data.begin(), data.end());
}

std::vector<uint8_t> unif_header()
{
	std::vector<uint8_t> v = { 'U', 'N', 'I', 'F' };
	put32(v, 7);
	v.resize(32, 0);
	return v;
}

TEST(NesImages, UnifWithTheBoardAfterTheNameLoads)
{
	ASSEMBLE_NES(program("\tSIG $6010\n"), code);
	const std::vector<uint8_t> ines = make_ines(ines_spec(), code);
	std::vector<uint8_t> v = unif_header();
	chunk(v, "NAME", { 'T', 'e', 's', 't', 0 });
	const char board[] = "nes-nrom-256";
	chunk(v, "MAPR", std::vector<uint8_t>(board, board + sizeof(board)));
	chunk(v, "PRG0", std::vector<uint8_t>(ines.begin() + 16, ines.begin() + 16 + 0x8000));
	chunk(v, "CHR0", std::vector<uint8_t>(ines.begin() + 16 + 0x8000, ines.end()));
	nes_run nes(v, "nes", "cart", "cart.unf");
	ASSERT_TRUE(nes.started()) << nes.error();
	EXPECT_EQ(nes.state()->format, 2);
	EXPECT_EQ(nes.state()->board, "NES-NROM-256");
	EXPECT_NE(nes.log().find("[NAME] chunk found. No support yet."), std::string::npos);
	EXPECT_EQ(nes.run(), 0);
	EXPECT_EQ(nes.results(0x6010, 4), (std::vector<uint8_t>{ 0, 1, 2, 3 }));
}

// Malformed files are refused with a message, never a crash (clean under
// the sanitizers).
TEST(NesImages, MalformedImagesAreRefused)
{
	ASSEMBLE_NES(program(idle_body), code);
	const std::vector<uint8_t> good = make_ines(ines_spec(), code);
	std::vector<uint8_t> no_prg = good;
	no_prg[4] = 0;
	std::vector<uint8_t> wrapping = unif_header();
	const char board[] = "NES-NROM-256";
	chunk(wrapping, "MAPR", std::vector<uint8_t>(board, board + sizeof(board)));
	wrapping.insert(wrapping.end(), { 'P', 'R', 'G', '0', 0xf8, 0xff, 0xff, 0xff });
	std::vector<uint8_t> short_chunk = unif_header();
	chunk(short_chunk, "MAPR", std::vector<uint8_t>(board, board + sizeof(board)));
	short_chunk.insert(short_chunk.end(), { 'P', 'R', 'G', '0', 0x00, 0x80, 0x00, 0x00, 1, 2, 3 });
	std::vector<uint8_t> too_big = unif_header();
	chunk(too_big, "MAPR", std::vector<uint8_t>(board, board + sizeof(board)));
	chunk(too_big, "PRG0", std::vector<uint8_t>(0x10000, 0));

	struct bad_case { const char *what; std::vector<uint8_t> image; const char *name; const char *message; };
	const bad_case cases[] = {
		{ "truncated iNES", std::vector<uint8_t>(good.begin(), good.begin() + 0x5000), "a.nes", "shorter than its header" },
		{ "header only", std::vector<uint8_t>(good.begin(), good.begin() + 10), "b.nes", "header is incomplete" },
		{ "no PRG banks", no_prg, "c.nes", "no PRG banks" },
		{ "neither format", std::vector<uint8_t>(64, 0x11), "d.nes", "" },
		{ "UNIF header only", unif_header(), "e.unf", "" },
		{ "UNIF length wraps", wrapping, "f.unf", "past the end" },
		{ "UNIF chunk past the end", short_chunk, "g.unf", "past the end" },
		{ "UNIF PRG over the board's size", too_big, "h.unf", "PRG chunks larger than expected by board NES-NROM-256!" },
	};
	for (const bad_case &c : cases)
	{
		nes_run nes(c.image, "nes", "cart", c.name);
		EXPECT_FALSE(nes.started()) << c.what;
		EXPECT_NE(nes.error().find(c.message), std::string::npos) << c.what << ": " << nes.error();
	}
}

TEST(NesImages, MapperTableLookups)
{
	EXPECT_EQ(nes_mapper_table_size(), 184);
	EXPECT_EQ(nes_unif_table_size(), 331);
	ASSERT_NE(nes_mapper_lookup(0), nullptr);
	EXPECT_STREQ(nes_mapper_lookup(0)->desc, "No Mapper");
	EXPECT_EQ(nes_mapper_lookup(253), nullptr);
	ASSERT_NE(nes_mapper_lookup(164), nullptr);
	EXPECT_STREQ(nes_mapper_lookup(164)->desc, "Final Fantasy V");
	EXPECT_FALSE(nes_mapper_lookup(164)->built);
	for (int m : { 0, 1, 2, 3, 4, 7, 66, 71, 87 })
		EXPECT_TRUE(nes_mapper_lookup(m)->built) << m;
	ASSERT_NE(nes_unif_board_lookup("hvc-nrom-256"), nullptr);
	EXPECT_STREQ(nes_unif_board_lookup("hvc-nrom-256")->name, "HVC-NROM-256");
	EXPECT_EQ(nes_unif_board_lookup("NO-SUCH-BOARD"), nullptr);
	EXPECT_EQ(nes_unif_handlers(nes_unif_board_lookup("NES-WH")), nes_mapper_lookup(1));
}

} // anonymous namespace
