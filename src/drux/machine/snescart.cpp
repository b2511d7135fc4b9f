// snescart.cpp - SNES cartridges: copier headers, the internal-header score
// and the mapping mode, the ROM copy into the CPU address image with its
// mirrors, add-on chip and SRAM detection, the information log and the
// battery RAM; the Sufami Turbo slots and the BS-X base and flash carts.
#include "drux/drivers/snes.h"

#include "drux/image.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

// Loads cartridge images and lays them out in snes_ram the way the bank handlers read them. A load
// skips the copier header, scores the possible internal headers to choose a mode, copies the image
// to a memory region and then maps its blocks to banks. Chip and SRAM detection read the header
// back from the mapped image, so they must follow the mapping, and battery RAM goes in last
// because mirroring copies whole banks. The machine start registers that RAM for save states and
// sets up the callback that saves it at exit. The Sufami Turbo and BS-X slots use the same
// building blocks.
constexpr uint32_t WORK_SIZE = 0x410000;    // 4 MB + 64 KB: the ExHiROM header fits
// One byte less than the work buffer, so its last byte stays zero. The ExHiROM header test reads
// vector bytes up to 0x40FFFD, which still fit.
constexpr uint32_t READ_LIMIT = 0x40ffff;
constexpr uint32_t COPIER_HEADER = 0x200;

// Indexed by the chip constants, so the entries must keep their order, with the unknown chip last.
const char *const chip_type_text[CHIP_UNKNOWN + 1] = {
	"ROM",           "ROM, DSP-1",       "ROM, DSP-2",       "ROM, DSP-3",        "ROM, DSP-4",
	"ROM, Super FX / FX2", "ROM, SA-1",  "ROM, S-DD1",       "ROM, OBC-1",        "ROM, S-RTC",
	"ROM, Z80GB (Super Game Boy)",       "ROM, C4",          "ROM, Seta ST-010",  "ROM, Seta ST-011",
	"ROM, Seta ST-018", "ROM, SPC7110",  "ROM, SPC7110, RTC", "Unknown"
};

// False only adds a warning to the information log; the load itself goes on.
bool chip_supported(uint8_t chip)
{
	switch (chip)
	{
		case CHIP_SA1:
		case CHIP_Z80GB:
		case CHIP_ST011:
		case CHIP_ST018:
		case CHIP_SPC7110_RTC:
		case CHIP_UNKNOWN:
			return false;
		default:
			return true;
	}
}

// Callers must check for a code below 16 before indexing.
const char *const country_text[16] = {
	"Japan (NTSC)", "USA & Canada (NTSC)", "Europe, Oceania & Asia (PAL)", "Sweden (PAL)", "Finland (PAL)",
	"Denmark (PAL)", "France (PAL)", "Holland (PAL)", "Spain (PAL)", "Germany, Austria & Switzerland (PAL)",
	"Italy (PAL)", "Hong Kong & China (PAL)", "Indonesia (PAL)", "South Korea (NTSC)", "Unknown", "Unknown"
};

struct licensee
{
	uint8_t     code;
	const char *name;
};

// Codes are decimal and have gaps. The search takes the first match, so a code entered twice would
// show its first name.
const licensee licensees[] = {
	{ 0, "Invalid" }, { 1, "Nintendo" }, { 2, "Ajinomoto" }, { 3, "Imagineer-Zoom" },
	{ 4, "Quenlow Enterprises Inc." }, { 5, "Zamuse" }, { 6, "Falcom" }, { 8, "Capcom" }, { 9, "HOT-B" },
	{ 10, "Jaleco" }, { 11, "Coconuts" }, { 12, "Rage Software" }, { 13, "Micronet" }, { 14, "Technos" },
	{ 15, "Mebio Software" }, { 16, "SHOUEi System" }, { 17, "Starfish" }, { 18, "Gremlin Graphics" },
	{ 19, "Electronic Arts" }, { 20, "NCS / Masaya" }, { 21, "COBRA Team" }, { 22, "Human/Field" },
	{ 23, "KOEI" }, { 24, "Hudson Soft" }, { 25, "Game Village" }, { 26, "Yanoman" }, { 28, "Tecmo" },
	{ 30, "Open System" }, { 31, "Virgin Games" }, { 32, "KSS" }, { 33, "Sunsoft" }, { 34, "POW" },
	{ 35, "Micro World" }, { 38, "Enix" }, { 39, "Loriciel/Electro Brain" }, { 40, "Kemco" },
	{ 41, "Seta Co.,Ltd." }, { 42, "Culture Brain" }, { 43, "Irem Japan" }, { 44, "Pal Soft" },
	{ 45, "Visit Co.,Ltd." }, { 46, "INTEC Inc." }, { 47, "System Sacom Corp." }, { 48, "Viacom New Media" },
	{ 49, "Carrozzeria" }, { 50, "Dynamic" }, { 51, "Nintendo" }, { 52, "Magifact" }, { 53, "Hect" },
	{ 56, "Capcom Europe" }, { 57, "Accolade Europe" }, { 59, "Arcade Zone" }, { 60, "Empire Software" },
	{ 61, "Loriciel" }, { 62, "Gremlin Graphics" }, { 64, "Seika Corp." }, { 65, "UBI Soft" },
	{ 68, "LifeFitness Exertainment" }, { 70, "System 3" }, { 71, "Spectrum Holobyte" }, { 73, "Irem" },
	{ 75, "Raya Systems/Sculptured Software" }, { 76, "Renovation Products" },
	{ 77, "Malibu Games/Black Pearl" }, { 79, "U.S. Gold" }, { 80, "Absolute Entertainment" },
	{ 81, "Acclaim" }, { 82, "Activision" }, { 83, "American Sammy" }, { 84, "GameTek" },
	{ 85, "Hi Tech Expressions" }, { 86, "LJN Toys" }, { 90, "Mindscape" }, { 91, "Romstar, Inc." },
	{ 93, "Tradewest" }, { 95, "American Softworks Corp." }, { 96, "Titus" },
	{ 97, "Virgin Interactive Entertainment" }, { 98, "Maxis" }, { 99, "Origin/FCI/Pony Canyon" },
	{ 103, "Ocean" }, { 105, "Electronic Arts" }, { 107, "Laser Beam" }, { 110, "Elite" },
	{ 111, "Electro Brain" }, { 112, "Infogrames" }, { 113, "Interplay" }, { 114, "LucasArts" },
	{ 115, "Parker Brothers" }, { 116, "Konami" }, { 117, "STORM" }, { 120, "THQ Software" },
	{ 121, "Accolade Inc." }, { 122, "Triffix Entertainment" }, { 124, "Microprose" }, { 127, "Kemco" },
	{ 128, "Misawa" }, { 129, "Teichio" }, { 130, "Namco Ltd." }, { 131, "Lozc" }, { 132, "Koei" },
	{ 134, "Tokuma Shoten Intermedia" }, { 135, "Tsukuda Original" }, { 136, "DATAM-Polystar" },
	{ 139, "Bullet-Proof Software" }, { 140, "Vic Tokai" }, { 142, "Character Soft" }, { 143, "I''Max" },
	{ 144, "Takara" }, { 145, "CHUN Soft" }, { 146, "Video System Co., Ltd." }, { 147, "BEC" },
	{ 149, "Varie" }, { 150, "Yonezawa / S'Pal Corp." }, { 151, "Kaneco" }, { 153, "Pack in Video" },
	{ 154, "Nichibutsu" }, { 155, "TECMO" }, { 156, "Imagineer Co." }, { 160, "Telenet" }, { 161, "Hori" },
	{ 164, "Konami" }, { 165, "K.Amusement Leasing Co." }, { 167, "Takara" }, { 169, "Technos Jap." },
	{ 170, "JVC" }, { 172, "Toei Animation" }, { 173, "Toho" }, { 175, "Namco Ltd." },
	{ 176, "Media Rings Corp." }, { 177, "ASCII Co. Activison" }, { 178, "Bandai" }, { 180, "Enix America" },
	{ 182, "Halken" }, { 186, "Culture Brain" }, { 187, "Sunsoft" }, { 188, "Toshiba EMI" },
	{ 189, "Sony Imagesoft" }, { 191, "Sammy" }, { 192, "Taito" }, { 194, "Kemco" }, { 195, "Square" },
	{ 196, "Tokuma Soft" }, { 197, "Data East" }, { 198, "Tonkin House" }, { 200, "KOEI" },
	{ 202, "Konami USA" }, { 203, "NTVIC" }, { 205, "Meldac" }, { 206, "Pony Canyon" },
	{ 207, "Sotsu Agency/Sunrise" }, { 208, "Disco/Taito" }, { 209, "Sofel" }, { 210, "Quest Corp." },
	{ 211, "Sigma" }, { 212, "Ask Kodansha Co., Ltd." }, { 214, "Naxat" }, { 216, "Capcom Co., Ltd." },
	{ 217, "Banpresto" }, { 218, "Tomy" }, { 219, "Acclaim" }, { 221, "NCS" }, { 222, "Human Entertainment" },
	{ 223, "Altron" }, { 224, "Jaleco" }, { 226, "Yutaka" }, { 228, "T&ESoft" }, { 229, "EPOCH Co.,Ltd." },
	{ 231, "Athena" }, { 232, "Asmik" }, { 233, "Natsume" }, { 234, "King Records" }, { 235, "Atlus" },
	{ 236, "Sony Music Entertainment" }, { 238, "IGS" }, { 241, "Motown Software" },
	{ 242, "Left Field Entertainment" }, { 243, "Beam Software" }, { 244, "Tec Magik" }, { 249, "Cybersoft" },
	{ 251, "Psygnosis" }, { 254, "Davidson" }
};

const char *licensee_text(uint8_t code)
{
	for (const licensee &l : licensees)
		if (l.code == code)
			return l.name;
	return "Unknown";
}

const char *mode_text(uint8_t mode)
{
	switch (mode)
	{
		case MODE_LOROM: return "LoROM";
		case MODE_HIROM: return "HiROM";
		case MODE_EXLOROM: return "ExLoROM";
		case MODE_EXHIROM: return "ExHiROM";
		default: return "Other (BSX or ST)";
	}
}

// The unit in which an image is counted and mapped: 2 MB is 64 blocks of 32 KB in the LoROM family
// but 32 blocks of 64 KB under HiROM. A block count means nothing without the mode it was made
// for.
uint32_t mode_block_size(uint8_t mode)
{
	return (mode & 0xa5) != 0 ? 0x8000 : 0x10000;
}

bool lorom_like(uint8_t mode)
{
	return mode == MODE_LOROM || mode == MODE_EXLOROM;
}

// A byte of the mapped cartridge at 00:addr (ROM: what the bank handler
// of banks 00-3F serves there).
uint8_t cart_byte(uint32_t addr)
{
	// Works once the image is mapped. In the LoROM modes 00:FFD5 is image byte 0x7FD5, under HiROM
	// 0xFFD5 and under ExHiROM 0x40FFD5, so one address finds the header in each of them.
	return snes_ram[addr & 0xffff];
}

uint8_t *bank(uint32_t b, uint32_t addr = 0)
{
	return snes_ram + (b << 16) + addr;
}

// Copies the last r banks before n to bank n at each base until n is a
// multiple of multiple: 40 banks become 48 (32-39 again), then 64 (32-47).
void mirror_fill(uint32_t n, uint32_t multiple, std::initializer_list<uint32_t> bases)
{
	// Ends because n grows to the next multiple of its own lowest bit, given that multiple is a
	// power of two and n is not above it. Nothing is copied when n is 0 or already a multiple.
	while (n % multiple != 0)
	{
		// Isolates the lowest set bit of n: 40 is 101000 in binary, which gives 8. The copy takes
		// both halves of each bank, so whatever belongs in the lower halves, such as battery RAM,
		// must be written afterwards.
		const uint32_t r = n & (~n + 1);
		for (uint32_t base : bases)
			std::memcpy(snes_ram + base + (n << 16), snes_ram + base + ((n - r) << 16), size_t(r) << 16);
		n += r;
	}
}

void log_refusal(const char *line)
{
	logerror("%s", line);
	logerror("Please verify if it's corrupted. If it's not please report this as a bug.\n");
}

// The image of a software-list entry or of a file.
bool from_software_list(running_device *image)
{
	return image_software_entry(image) != nullptr;
}

uint64_t source_length(running_device *image)
{
	return from_software_list(image) ? image_software_region_length(image, "rom") : image_file_length(image);
}

// Reads up to length bytes at offset of the image; the count read.
uint32_t read_source(running_device *image, uint64_t offset, uint8_t *buffer, uint32_t length)
{
	// An offset at or past the end reads nothing, and the length is cut to what is left. A file
	// may still return fewer bytes than that, so callers compare the count with the one they
	// expect.
	const uint64_t total = source_length(image);
	if (offset >= total)
		return 0;
	const uint32_t n = uint32_t(std::min<uint64_t>(length, total - offset));
	if (from_software_list(image))
	{
		std::memcpy(buffer, image_software_region_base(image, "rom") + offset, n);
		return n;
	}
	image_file_seek(image, int64_t(offset), SEEK_SET);
	return image_file_read(image, buffer, n);
}

// Copies the image after its header into the region, no further than the
// region holds (a longer image is cut, with a line in the log); the region,
// or null with the image error set.
uint8_t *copy_to_region(running_device *image, uint32_t header, uint64_t rom_length, const char *tag, uint32_t &copied)
{
	running_machine *machine = image->machine;
	uint8_t *region = memory_region_base(machine, tag);
	if (region == nullptr)
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "No region to load the image into");
		return nullptr;
	}
	// copied is set before the read and is the length that counts from here on; callers derive
	// their block count from it, not from the image length.
	const uint32_t room = memory_region_size(machine, tag);
	copied = uint32_t(std::min<uint64_t>(rom_length, room));
	if (rom_length > room)
		logerror("The image is larger than the 0x%X-byte %s region: only its first 0x%X bytes are loaded\n", room, tag,
		         room);
	// A short read is an error, as the remaining banks would otherwise be mapped from stale region
	// contents.
	if (read_source(image, header, region, copied) != copied)
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
		return nullptr;
	}
	return region;
}

/* ----- mode selection ----- */

// Scores the three header places, sets the slot's mode and SRAM window and
// logs the choice; the header base chosen.
uint32_t choose_mode(const uint8_t *buffer, uint64_t rom_length, snes_cart_slot &slot)
{
	// Bytes past the end of a short image are zero in the buffer. A reset vector of zero scores 0,
	// so an image that ends before 0x40FFC0 cannot be taken for ExHiROM.
	const uint8_t lo = uint8_t(snescart_header_score(buffer, 0x7fc0));
	const uint8_t hi = uint8_t(snescart_header_score(buffer, 0xffc0));
	uint8_t ex = uint8_t(snescart_header_score(buffer, 0x40ffc0));
	// An ExHiROM header with a nonzero score gets 4 points extra, so a raw 14 counts as 18 and
	// beats a LoROM score of 17.
	if (ex != 0)
		ex = uint8_t(ex + 4);
	uint32_t base;
	// Ties go to the earlier choice: LoROM wins over equal scores of the others, and HiROM over an
	// equal ExHiROM. Three zero scores therefore give LoROM.
	if ((ex == 0 || lo >= ex) && lo >= hi)
	{
		// The mode byte 0x32 or an image longer than 0x401000 bytes selects ExLoROM; the
		// comparison is evaluated before the conditional operator.
		slot.map_mode = buffer[0x7fd5] == 0x32 || rom_length > 0x401000 ? MODE_EXLOROM : MODE_LOROM;
		// The window is the most battery RAM the mode can hold: 16 banks of 64 KB here, 16 pieces
		// of 8 KB (0x20000) for the other two. It caps sram_size and fixes the size of the battery
		// file.
		slot.sram_window = 0x100000;
		base = 0x7fc0;
	}
	else if (hi >= ex)
	{
		slot.map_mode = MODE_HIROM;
		slot.sram_window = 0x20000;
		base = 0xffc0;
	}
	else
	{
		slot.map_mode = MODE_EXHIROM;
		slot.sram_window = 0x20000;
		base = 0x40ffc0;
	}
	logerror("\t HiROM/LoROM id: %s (LoROM: %d , HiROM: %d, ExHiROM: %d)\n", mode_text(slot.map_mode), lo, hi, ex);
	return base;
}

// The BS-X flash-cart header test on the header at h.
bool bsx_flash_header(const uint8_t *h)
{
	// All four fields have to match. The offsets count from the header base, so 0x13 is FFD3 in
	// the CPU's view.
	static const uint8_t bsx_maps[] = { 0x00, 0x80, 0x84, 0x9c, 0xbc, 0xfc };
	return (h[0x13] == 0x00 || h[0x13] == 0xff) && h[0x14] == 0x00 &&
	       std::find(std::begin(bsx_maps), std::end(bsx_maps), h[0x15]) != std::end(bsx_maps) &&
	       (h[0x1a] == 0x33 || h[0x1a] == 0xff);
}

// The BS-X base-cart test: game code Z?xJ with a digit or capital at ?.
bool bsx_base_header(const uint8_t *h)
{
	// Negative offsets reach the bytes ahead of the title: -0x0E to -0x0B are FFB2-FFB5, the game
	// code. The lowest base is 0x7FC0, so they stay inside the buffer.
	const uint8_t code = h[-0x0d];
	return h[-0x0e] == 'Z' && h[-0x0b] == 'J' && ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) &&
	       (h[0x1a] == 0x33 || (h[-0x0a] == 0 && h[-0x04] == 0));
}

uint8_t bsx_base_mode(const uint8_t *h, uint32_t base)
{
	// The 21-byte title marks the base cartridge itself. Other carts passing the test get a LoROM
	// or HiROM variant, depending on where their header was found.
	if (std::memcmp(h, "Satellaview BS-X     ", 21) == 0)
		return MODE_BSX;
	return base == 0x7fc0 ? MODE_BSX_LO : MODE_BSX_HI;
}

/* ----- mapping ----- */

// Block i (of the mode's size) of the image is cart + i * size.
// n blocks of 32 KB to banks first + i and first + 0x80 + i at 8000, then
// mirrored to a multiple of m banks.
void map_lo_blocks(const uint8_t *src, uint32_t first, uint32_t n, uint32_t m)
{
	// A 512 KB pack is 16 blocks: with first = 0x20 they fill banks 20-2F and A0-AF, and
	// mirror_fill repeats them at 30-3F and B0-BF when m is 32.
	for (uint32_t i = 0; i < n; i++)
	{
		std::memcpy(bank(first + i, 0x8000), src + i * 0x8000, 0x8000);
		std::memcpy(bank(first + 0x80 + i, 0x8000), src + i * 0x8000, 0x8000);
	}
	mirror_fill(n, m, { first << 16, (first + 0x80) << 16 });
}

void map_lorom(const uint8_t *cart, uint32_t blocks)
{
	// 128 blocks are 4 MB and reach banks 7F and FF. One more would write past the end of the 16
	// MB image, so a longer ROM is cut here.
	map_lo_blocks(cart, 0, std::min(blocks, 128u), 128);
}

void map_superfx(const uint8_t *cart, uint32_t blocks)
{
	// The same ROM is laid out twice: 32 KB pieces in the upper halves, and end to end from
	// 40:0000 and C0:0000. Block 3 goes to 03:8000, 83:8000, 41:8000 and C1:8000. The caller
	// refuses more than 64 blocks, since block 64 would land at E0:0000, where the cart RAM is
	// kept.
	for (uint32_t i = 0; i < blocks; i++)
	{
		const uint8_t *block = cart + i * 0x8000;
		std::memcpy(bank(i, 0x8000), block, 0x8000);
		std::memcpy(bank(0x80 + i, 0x8000), block, 0x8000);
		std::memcpy(snes_ram + 0x400000 + i * 0x8000, block, 0x8000);
		std::memcpy(snes_ram + 0xc00000 + i * 0x8000, block, 0x8000);
	}
}

void map_exlorom(const uint8_t *cart, uint32_t blocks)
{
	// Two views are built: 32 KB pieces at 8000 of banks 00-3F and 80-BF, and 64 KB pieces filling
	// banks 40-7F and C0-FF. The handlers read the lower halves of banks 40-5F from the second
	// view.
	const uint32_t n = std::min(blocks, 64u);
	for (uint32_t i = 0; i < n; i++)
	{
		std::memcpy(bank(i, 0x8000), cart + i * 0x8000, 0x8000);
		std::memcpy(bank(0x80 + i, 0x8000), cart + i * 0x8000, 0x8000);
		std::memcpy(bank(0x40 + i), cart + i * 0x10000, 0x10000);
		std::memcpy(bank(0xc0 + i), cart + i * 0x10000, 0x10000);
	}
	mirror_fill(n, 64, { 0, 0x800000, 0x400000, 0xc00000 });
}

// A 64 KB block whole at bank whole and its upper half at each of the
// upper banks' 8000.
void map_hirom_block(const uint8_t *block, std::initializer_list<uint32_t> whole, std::initializer_list<uint32_t> upper)
{
	for (uint32_t b : whole)
		std::memcpy(bank(b), block, 0x10000);
	for (uint32_t b : upper)
		std::memcpy(bank(b, 0x8000), block + 0x8000, 0x8000);
}

void map_hirom(const uint8_t *cart, uint32_t blocks, bool spc7110)
{
	// Only the first 1 MB of an SPC7110 cart is mapped, with no mirroring; reads from bank D0 up
	// go to the chip.
	if (spc7110)
	{
		// the rest stays in "cart" as the data ROM
		for (uint32_t i = 0; i < std::min(blocks, 16u); i++)
			map_hirom_block(cart + i * 0x10000, { 0xc0 + i }, { i, 0x80 + i });
		return;
	}
	const uint32_t n = std::min(blocks, 64u);
	for (uint32_t i = 0; i < n; i++)
		map_hirom_block(cart + i * 0x10000, { 0xc0 + i, 0x40 + i }, { i, 0x80 + i });
	// A 3 MB image has 48 blocks, so blocks 32-47 are repeated as 48-63 in each of the four areas.
	mirror_fill(n, 64, { 0xc00000, 0, 0x400000, 0x800000 });
}

void map_exhirom(const uint8_t *cart, uint32_t blocks)
{
	// The first 4 MB go to the high banks: whole at C0-FF, upper halves at 80-BF. The caller has
	// made sure there are at least 64 blocks, which this loop and the unsigned subtraction below
	// rely on.
	for (uint32_t i = 0; i < 64; i++)
		map_hirom_block(cart + i * 0x10000, { 0xc0 + i }, { 0x80 + i });
	const uint32_t second = std::min(blocks - 64, 64u);
	// The part after 4 MB serves the low banks. Block 64 gives bank 00 its upper half, which puts
	// the header from 0x40FFC0 at 00:FFC0 and the vectors where the CPU looks for them.
	for (uint32_t j = 0; j < second; j++)
		map_hirom_block(cart + (64 + j) * 0x10000, { 0x40 + j }, { j });
	mirror_fill(second, 64, { 0x400000, 0 });
}

void map_st_bios(const uint8_t *cart, uint32_t blocks)
{
	// Eight blocks repeat every eight banks up to 1F: block 3 is seen in banks 03, 0B, 13 and 1B
	// and again 0x80 higher. Banks from 20 up are left for the data packs.
	for (uint32_t k = 0; k < std::min(blocks, 8u); k++)
		for (uint32_t b = k; b < 32; b += 8)
		{
			std::memcpy(bank(b, 0x8000), cart + k * 0x8000, 0x8000);
			std::memcpy(bank(0x80 + b, 0x8000), cart + k * 0x8000, 0x8000);
		}
}

/* ----- chip and SRAM ----- */

uint8_t detect_chip(uint8_t current)
{
	// The type byte picks the chip and the map byte settles the cases where one type is shared.
	// Where the type is known but the map byte does not fit, the value passed in is returned
	// unchanged.
	const uint8_t t = cart_byte(0xffd6), m = cart_byte(0xffd5);
	switch (t)
	{
		case 0x00: case 0x01: case 0x02:
			return CHIP_NONE;
		case 0x03:
			return m == 0x30 ? CHIP_DSP4 : CHIP_DSP1;
		case 0x04:
			return CHIP_DSP1;
		case 0x05:
			// Type 05 covers three chips: map byte 20 means DSP-2, 30 together with company code
			// B2 means DSP-3, and the rest are DSP-1.
			if (m == 0x20)
				return CHIP_DSP2;
			return m == 0x30 && cart_byte(0xffda) == 0xb2 ? CHIP_DSP3 : CHIP_DSP1;
		case 0x13: case 0x14: case 0x15: case 0x1a:
			return m == 0x20 ? CHIP_SUPERFX : current;
		case 0x25:
			return CHIP_OBC1;
		case 0x32: case 0x34: case 0x35:
			if (m != 0x23)
				return current;
			std::printf("This is a SA-1 type game, currently unsupported by the driver");
			std::fflush(stdout);
			return CHIP_SA1;
		case 0x43: case 0x45:
			return m == 0x32 ? CHIP_SDD1 : current;
		case 0x55:
			return m == 0x35 ? CHIP_SRTC : current;
		case 0xe3:
			return CHIP_Z80GB;
		case 0xf3:
			return CHIP_C4;
		case 0xf5:
			return m == 0x30 ? CHIP_ST018 : m == 0x3a ? CHIP_SPC7110 : current;
		case 0xf6:
			// The size code tells the two apart: code 10, which the log prints as 8 megabits, is
			// an ST010, and 9 or less an ST011.
			return cart_byte(0xffd7) > 9 ? CHIP_ST010 : CHIP_ST011;
		case 0xf9:
			return m == 0x3a ? CHIP_SPC7110_RTC : current;
		default:
			return CHIP_UNKNOWN;
	}
}

uint32_t sram_bytes(uint8_t code, uint32_t window)
{
	// Code 3 is 8 KB. Code 10 already gives 1 MB, the largest window, so from 11 up the window is
	// returned directly and a junk code such as FF does not reach the shift. Nonzero results are
	// powers of two, as the address masks of the bank handlers require.
	if (code == 0)
		return 0;
	return code >= 11 ? window : std::min(1024u << code, window);
}

// The places of the battery window in the CPU address image: count pieces
// of length bytes, piece k at bank first + k and, with mirror, at
// mirror + k too. ExLoROM keeps its SRAM where LoROM does (banks 70-7D,
// 0000-7FFF, as the bank handlers serve it), in 32 KB pieces.
struct sram_layout
{
	// A length of 0 means that the mode has no battery RAM; the load, save and state code test for
	// it.
	uint32_t first = 0, mirror = 0, addr = 0, length = 0;
	bool     mirrored = false;
};

sram_layout battery_layout(const snes_cart_slot &slot)
{
	// The three users take 16 pieces, so 16 times length must not exceed the slot's window: 16 x
	// 0x10000 fills the LoROM window of 0x100000, and 16 x 0x2000 the HiROM window of 0x20000.
	sram_layout l;
	switch (slot.map_mode)
	{
		case MODE_LOROM:
			// lorom_sram_half must be settled before this is called, or load and save would cut
			// the battery file into pieces of different sizes.
			l = { 0x70, 0xf0, 0x0000, slot.lorom_sram_half ? 0x8000u : 0x10000u, true };
			break;
		case MODE_EXLOROM:
			l = { 0x70, 0xf0, 0x0000, 0x8000u, true };
			break;
		case MODE_HIROM:
			l = { 0x30, 0xb0, 0x6000, 0x2000u, true };
			break;
		case MODE_EXHIROM:
			// ExHiROM keeps its SRAM at B0-BF alone, where the handlers of banks 80-BF look for
			// it, so there is no second copy.
			l = { 0xb0, 0, 0x6000, 0x2000u, false };
			break;
		default:
			break;
	}
	return l;
}

/* ----- the information log ----- */

int hex_digit(uint8_t c)
{
	// '0' and characters that are not upper-case hex digits both give 0, so a blank maker code
	// comes out as company 0.
	if (c >= '1' && c <= '9')
		return c - '0';
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return 0;
}

// Runs after mapping and detection, since it prints the chip and SRAM size found and reads the
// header through cart_byte.
void log_cart_info(const snes_state *state, uint32_t blocks)
{
	const uint8_t mode = state->cart[0].map_mode;
	// These arrays have no terminating zero; the precisions in the formats (%.2s, %.4s, %.21s)
	// keep the log from reading past them.
	char maker[2] = { char(cart_byte(0xffb0)), char(cart_byte(0xffb1)) };
	char game[4], title[21];
	for (uint32_t i = 0; i < 4; i++)
		game[i] = char(cart_byte(0xffb2 + i));
	for (uint32_t i = 0; i < 21; i++)
		title[i] = char(cart_byte(0xffc0 + i));
	// The two maker characters form a hex number: 'E' and '9' give 0xE9, or 233 in the table. A
	// result of 0 falls back to the one-byte code at FFDA.
	int company = hex_digit(cart_byte(0xffb0)) << 4 | hex_digit(cart_byte(0xffb1));
	if (company == 0)
		company = cart_byte(0xffda);
	// The map byte is split into nibbles: 0x31 gives speed 3, shown as FastROM, and bank size 1,
	// shown as HiROM.
	const uint8_t speed = cart_byte(0xffd5) >> 4, banks = cart_byte(0xffd5) & 0x0f;
	const uint8_t type = cart_byte(0xffd6), type_low = type & 0x0f, size = cart_byte(0xffd7);
	const uint8_t country = cart_byte(0xffd9);

	logerror("ROM DETAILS\n");
	logerror("===========\n\n");
	// 32 blocks of 32 KB or 16 blocks of 64 KB make a megabyte; the division drops a remainder.
	logerror("\tTotal blocks:  %d (%dmb)\n", int(blocks), int(blocks / (lorom_like(mode) ? 32 : 16)));
	logerror("\tROM bank size: %s \n", mode_text(mode));
	logerror("\tCompany:       %s [%.2s]\n", licensee_text(uint8_t(company)), maker);
	logerror("\tROM ID:        %.4s\n\n", game);
	logerror("HEADER DETAILS\n");
	logerror("==============\n\n");
	logerror("\tName:          %.21s\n", title);
	logerror("\tSpeed:         %s [%d]\n", speed != 0 ? "FastROM" : "SlowROM", speed);
	logerror("\tBank size:     %s [%d]\n", banks != 0 ? "HiROM" : "LoROM", banks);
	logerror("\tType:          %s", chip_type_text[state->cart_chip]);
	// RAM and SRAM are tested separately, so types ending in 2 or 5 list both, while 1 and 4 list
	// RAM alone and 6 SRAM alone.
	if (type_low == 1 || type_low == 2 || type_low == 4 || type_low == 5)
		logerror(", RAM");
	if (type_low == 2 || type_low == 5 || type_low == 6)
		logerror(", SRAM");
	logerror(" [%d]\n", type);
	// a size code below 7 is under a megabit; one past 37 would overflow the shift
	logerror("\tSize:          %d megabits [%d]\n", size >= 7 && size < 38 ? 1 << (size - 7) : 0, size);
	logerror("\tSRAM:          %d kilobits [%d]\n", int(state->cart[0].sram_size * 8 / 1024), cart_byte(0xffd8));
	logerror("\tCountry:       %s [%d]\n", country < 16 ? country_text[country] : "Unknown", country);
	logerror("\tLicense:       %s [%X]\n", licensee_text(cart_byte(0xffda)), cart_byte(0xffda));
	logerror("\tVersion:       1.%d\n", cart_byte(0xffdb));
	logerror("\tInv Checksum:  %X %X\n", cart_byte(0xffdd), cart_byte(0xffdc));
	logerror("\tChecksum:      %X %X\n", cart_byte(0xffdf), cart_byte(0xffde));
	logerror("\tNMI Address:   %2X%2Xh\n", cart_byte(0xfffb), cart_byte(0xfffa));
	logerror("\tStart Address: %2X%2Xh\n\n", cart_byte(0xfffd), cart_byte(0xfffc));
	logerror("\tMode: %d\n", mode);
	if (!chip_supported(state->cart_chip))
		logerror("WARNING: This cart type \"%s\" is not supported yet!\n", chip_type_text[state->cart_chip]);
}

} // anonymous namespace

/* ----- header tests ----- */

int snescart_skip_copier_header(running_device *image, uint64_t length)
{
	// Zeroed first because the read may return fewer than 512 bytes.
	uint8_t head[COPIER_HEADER] = {};
	read_source(image, 0, head, COPIER_HEADER);
	// The signature is accepted without looking at the length, so the result can exceed the length
	// of a tiny image; callers must compare the two before subtracting.
	if (head[8] == 0xaa && head[9] == 0xbb && head[10] == 0x04)
	{
		logerror("Found header (SWC) - Skipped\n");
		return COPIER_HEADER;
	}
	// The first word gives the ROM size in 8 KB units. For 1 MB plus the header, (0x100200 -
	// 0x200) >> 13 is 0x80, so the file has to begin with 80 00.
	if (length >= COPIER_HEADER && uint32_t(head[0] | head[1] << 8) == (length - COPIER_HEADER) >> 13)
	{
		logerror("Found header (size) - Skipped\n");
		return COPIER_HEADER;
	}
	// The last resort is the length alone: ROM comes in multiples of 32 KB, so exactly 512 bytes
	// over is taken as a header.
	if (length % 0x8000 == COPIER_HEADER)
	{
		logerror("Found header (extra) - Skipped\n");
		return COPIER_HEADER;
	}
	logerror("No header found.\n");
	return 0;
}

// Rates how much the bytes at base look like an internal header, from 0 to 20. The buffer has to
// reach to the end of the 32 KB block around base, because the first instruction is looked up
// there as well.
int snescart_header_score(const uint8_t *buffer, uint32_t base)
{
	const uint8_t *h = buffer + base;
	// Code starts in bank 00, where ROM begins at 8000, so a reset vector below that rules the
	// place out whatever its other fields say.
	const uint16_t reset = uint16_t(h[0x3c] | h[0x3d] << 8);
	if ((reset & 0x8000) == 0)
		return 0;
	// Finds the reset target in the same 32 KB block as the header: vector 8123 is buffer byte
	// 0x0123 for base 0x7FC0, 0x8123 for 0xFFC0 and 0x408123 for 0x40FFC0.
	const uint8_t op = buffer[(reset & 0x7fff) | (base & ~0x7fffu)];
	int score = 0;
	// The opcode at the reset target carries the most weight, from +8 for a likely first
	// instruction down to -8 for an unlikely one. Opcodes not listed leave the score alone.
	switch (op)
	{
		case 0x78: case 0x18: case 0x38: case 0x9c: case 0x4c: case 0x5c:
			score += 8;
			break;
		case 0xc2: case 0xe2: case 0xad: case 0xae: case 0xac: case 0xaf: case 0xa9: case 0xa2: case 0xa0:
		case 0x20: case 0x22:
			score += 4;
			break;
		case 0x40: case 0x60: case 0x6b: case 0xcd: case 0xec: case 0xcc:
			score -= 4;
			break;
		case 0x00: case 0x02: case 0xdb: case 0x42: case 0xff:
			score -= 8;
			break;
		default:
			break;
	}
	const uint16_t checksum = uint16_t(h[0x1e] | h[0x1f] << 8), complement = uint16_t(h[0x1c] | h[0x1d] << 8);
	// The sum is made in int and so does not wrap: 1234 and EDCB give FFFF and count. The pair
	// 0000 and FFFF adds up as well but is turned down, as filler bytes could produce it.
	if (checksum + complement == 0xffff && checksum != 0 && complement != 0)
		score += 4;
	// Bit 4 is cleared so that map bytes 20 and 30 count alike; the mode that remains has to fit
	// the place being scored.
	const uint8_t m = h[0x15] & ~0x10;
	if (((m == 0x20 || m == 0x22) && base == 0x7fc0) || (m == 0x21 && base == 0xffc0) || (m == 0x25 && base == 0x40ffc0))
		score += 2;
	if (h[0x1a] == 0x33)
		score += 2;
	// Each comparison adds one point if the field holds a small value, as real headers do.
	score += (h[0x16] < 0x08) + (h[0x17] < 0x10) + (h[0x18] < 0x08) + (h[0x19] < 0x0e);
	// Must not go below zero: choose_mode narrows the score to a byte, and -4 would become 252 and
	// win.
	return std::max(score, 0);
}

/* ----- driver initialisation, start and load ----- */

void snescart_init_ram(running_machine *machine)
{
	// Has to run before an image is loaded, since the mapping code writes through snes_ram. The
	// maincpu region must hold the full 16 MB that are cleared here.
	snes_ram = memory_region_base(machine, "maincpu");
	std::memset(snes_ram, 0, 0x1000000);
}

namespace {

// The cartridge's RAM in the save state: the battery RAM's pieces where the
// bank handlers keep them (16 banks of up to the window's piece, no more
// than the SRAM's size), the Super FX RAM (banks E0-FF of the image), the
// SPC7110's 8 KB at 30:6000 and the C4's own RAM and registers.
void register_cart_ram(running_machine *machine)
{
	// Needs the slot and chip that the load has filled in, as they decide which entries exist.
	const snes_state *state = snes_get_state(machine);
	const snes_cart_slot &slot = state->cart[0];
	const sram_layout l = battery_layout(slot);
	// Only the part of a bank the SRAM really covers is registered: a LoROM cart with 8 KB gets 16
	// entries of 0x2000 bytes. The Super FX is excluded here because its RAM is registered as one
	// 2 MB entry below.
	const uint32_t piece = std::min(l.length, slot.sram_size);
	if (piece != 0 && state->cart_chip != CHIP_SUPERFX)
		for (uint32_t k = 0; k < 16; k++)
			state_register_entry(machine, "snes_cart", nullptr, k, "sram", bank(l.first + k, l.addr), 1, piece,
			                     __FILE__, __LINE__);
	if (state->cart_chip == CHIP_SUPERFX)
		state_register_entry(machine, "snes_cart", nullptr, 0, "superfx_ram", bank(0xe0), 1, 0x200000, __FILE__,
		                     __LINE__);
	if (state->cart_chip == CHIP_SPC7110 || state->cart_chip == CHIP_SPC7110_RTC)
		state_register_entry(machine, "snes_cart", nullptr, 0, "spc7110_ram", bank(0x30, 0x6000), 1, 0x2000,
		                     __FILE__, __LINE__);
	if (state->cart_chip == CHIP_C4)
	{
		state_register_entry(machine, "snes_cart", nullptr, 0, "c4.ram", c4.ram, 1, sizeof(c4.ram), __FILE__,
		                     __LINE__);
		state_register_entry(machine, "snes_cart", nullptr, 0, "c4.reg", c4.reg, 1, sizeof(c4.reg), __FILE__,
		                     __LINE__);
	}
}

} // anonymous namespace

void snescart_machine_start(running_machine *machine)
{
	add_exit_callback(machine, snescart_save_sram);
	snes_machine_start(machine);
	// The state entries come from the cartridge's own record, so this call depends on the image
	// having been loaded.
	register_cart_ram(machine);
}

int snescart_load(running_device *image)
{
	running_machine *machine = image->machine;
	snes_state *state = snes_get_state(machine);
	snes_cart_slot &slot = state->cart[0];
	// Clears what an earlier cartridge left in the slot; a mode without battery RAM must not
	// inherit its SRAM size.
	slot.map_mode = 0;
	slot.sram_size = 0;
	slot.sram_window = 0;
	slot.lorom_sram_half = 0;

	const uint64_t length = source_length(image);
	// cart_size has 32 bits, so a longer image is recorded as FFFFFFFF and does not wrap to a
	// small number.
	state->cart_size = uint32_t(std::min<uint64_t>(length, 0xffffffffu));
	const uint32_t header = uint32_t(snescart_skip_copier_header(image, length));
	// Also protects the subtraction below, as both values are unsigned. A file of exactly 512
	// bytes counts as all header and is refused here.
	if (length <= header)
	{
		logerror("The image holds no ROM after its header\n");
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "The image holds no ROM data");
		return 1;
	}
	const uint64_t rom_length = length - header;

	uint8_t *buffer = resource_pool_alloc_array_clear<uint8_t>(machine, WORK_SIZE, __FILE__, __LINE__);
	// The buffer serves the header tests alone; the complete ROM is read again by copy_to_region.
	// An image shorter than the limit is fine as long as all of it arrives.
	if (read_source(image, header, buffer, READ_LIMIT) != std::min<uint64_t>(rom_length, READ_LIMIT))
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
		return 1;
	}
	if (!from_software_list(image))
		image_file_seek(image, header, SEEK_SET);

	const uint32_t base = choose_mode(buffer, rom_length, slot);
	const uint8_t *h = buffer + base;
	// The special cartridges override the scored mode, and the last match wins: flash header, then
	// base-cart header, then the Sufami Turbo signature.
	if (bsx_flash_header(h))
		slot.map_mode = MODE_BSX;
	if (bsx_base_header(h))
		slot.map_mode = bsx_base_mode(h, base);
	bool st_bios = false;
	if (std::memcmp(buffer, "BANDAI SFC-ADX", 14) == 0)
	{
		slot.map_mode = MODE_ST;
		// The BIOS and the data packs share the first signature; only the BIOS has the second one
		// at byte 16.
		st_bios = std::memcmp(buffer + 16, "SFC-ADX BACKUP", 14) == 0;
	}

	uint32_t copied;
	uint8_t *cart = copy_to_region(image, header, rom_length, "cart", copied);
	if (cart == nullptr)
		return 1;
	// Counted after the mode is final, because the block size depends on it. A partial block at
	// the end is not mapped.
	const uint32_t blocks = copied / mode_block_size(slot.map_mode);
	if (blocks == 0)
	{
		logerror("The image is smaller than one ROM block of its mode\n");
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "The image is smaller than one ROM block");
		return 1;
	}

	switch (slot.map_mode)
	{
		case MODE_LOROM:
		{
			// The type is read from the buffer because detect_chip cannot run yet: it looks at the
			// mapped image, which this very choice produces.
			const uint8_t t = buffer[0x7fd6];
			if ((t == 0x13 || t == 0x14 || t == 0x15 || t == 0x1a) && buffer[0x7fd5] == 0x20)
			{
				if (blocks > 64)
				{
					log_refusal("This image has been identified as a SuperFX game, but it's too large!\n");
					image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Super FX image too large");
					return 1;
				}
				map_superfx(cart, blocks);
			}
			else
				map_lorom(cart, blocks);
			break;
		}
		case MODE_EXLOROM:
			map_exlorom(cart, blocks);
			break;
		case MODE_HIROM:
			map_hirom(cart, blocks, (buffer[0xffd6] == 0xf5 || buffer[0xffd6] == 0xf9) && buffer[0xffd5] == 0x3a);
			break;
		case MODE_EXHIROM:
			// map_exhirom copies 64 blocks unconditionally and subtracts 64 from the count, so
			// fewer must not get through.
			if (blocks < 64)
			{
				log_refusal("This image has been identified as ExHiROM, but it's too small!\n");
				image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "ExHiROM image too small");
				return 1;
			}
			map_exhirom(cart, blocks);
			break;
		case MODE_ST:
			if (!st_bios)
			{
				std::printf("This is a Sufami Turbo data cart and cannot be loaded for snes/snespal in DRUX.\n");
				std::printf("Please use snesst driver to load it, instead.\n");
				std::fflush(stdout);
				image_set_error(image, IMAGE_ERROR_UNSUPPORTED, "Sufami Turbo data cart");
				return 1;
			}
			map_st_bios(cart, blocks);
			break;
		default:
			std::printf("This is a BS-X Satellaview image: DRUX does not support these yet, sorry.\n");
			std::fflush(stdout);
			break;
	}

	// chip and SRAM
	state->cart_chip = detect_chip(state->cart_chip);
	// These two chips cannot run without their data ROM, so its absence fails the load at this
	// point and not later, when the game first uses the chip.
	if ((state->cart_chip == CHIP_DSP1 && !romload_require_optional(machine, "dsp1data.bin", "the cartridge's DSP-1")) ||
	    (state->cart_chip == CHIP_DSP3 && !romload_require_optional(machine, "dsp3data.bin", "the cartridge's DSP-3")))
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "the coprocessor's data ROM is missing");
		return 1;
	}
	// Super FX carts give their RAM size at FFBD, of which three bits are used: 5 means 32 KB. The
	// others use the size byte at FFD8.
	const uint8_t sram_code = state->cart_chip == CHIP_SUPERFX ? cart_byte(0xffbd) & 0x07 : cart_byte(0xffd8);
	slot.sram_size = sram_bytes(sram_code, slot.sram_window);
	// With 64 KB pieces the battery copy below would overwrite 8000-FFFF of banks 70-7F, where a
	// ROM of more than 3.5 MB (0x70 blocks) has blocks of its own. This needs sram_size, and
	// battery_layout needs this, so the order is fixed.
	slot.lorom_sram_half = slot.map_mode == MODE_LOROM && (rom_length > 0x200000 || slot.sram_size > 0x8000);

	log_cart_info(state, blocks);

	// battery RAM
	const sram_layout l = battery_layout(slot);
	if (l.length != 0)
	{
		// Sized by the window and not by sram_size, because the copy loop below takes 16 full
		// pieces from it.
		std::vector<uint8_t> sram(slot.sram_window);
		image_battery_load(image, sram.data(), int(sram.size()), 0xff);
		for (uint32_t k = 0; k < 16; k++)
		{
			// Must come after the mapping, whose mirror_fill calls would overwrite these lower
			// halves.
			std::memcpy(bank(l.first + k, l.addr), sram.data() + k * l.length, l.length);
			if (l.mirrored)
				std::memcpy(bank(l.mirror + k, l.addr), sram.data() + k * l.length, l.length);
		}
	}
	return 0;
}

void snescart_save_sram(running_machine *machine)
{
	const snes_state *state = snes_get_state(machine);
	const snes_cart_slot &slot = state->cart[0];
	running_device *image = machine_find_device(machine, "cart");
	const sram_layout l = battery_layout(slot);
	// No battery file is written for a cart without SRAM, without an image device or in a mode
	// without a battery layout.
	if (slot.sram_size == 0 || image == nullptr || l.length == 0)
		return;
	// the Super FX keeps its RAM where the load's mirror went (F0-FF)
	const uint32_t from = state->cart_chip == CHIP_SUPERFX ? l.mirror : l.first;
	// Zero-filled because the pieces can cover less than the window: with 32 KB pieces, as for
	// ExLoROM, they fill 512 KB of the 1 MB.
	std::vector<uint8_t> sram(slot.sram_window, 0);
	// Uses the same piece order as the load, so the file survives a round trip. Writes by the CPU
	// go to the banks at first, which is why the mirror is not read for ordinary carts.
	for (uint32_t k = 0; k < 16; k++)
		std::memcpy(sram.data() + k * l.length, bank(from + k, l.addr), l.length);
	image_battery_save(image, sram.data(), int(sram.size()));
}

/* ----- Sufami Turbo and BS-X slots ----- */

namespace {

// The start of every slot load: cart_size, the copier header, and up to
// READ_LIMIT bytes after it in a work buffer whose bytes past the image
// read as zero; with a slot record, the mode chosen for it and its header
// base.
struct slot_image
{
	// Freed with the record when the slot's load returns; the ROM to keep is copied to a region
	// separately.
	std::vector<uint8_t> buffer;
	uint32_t header = 0;
	uint64_t rom_length = 0;
	uint32_t base = 0;
};

bool read_slot_image(running_device *image, slot_image &in, snes_cart_slot *slot = nullptr)
{
	snes_state *state = snes_get_state(image->machine);
	const uint64_t length = source_length(image);
	state->cart_size = uint32_t(std::min<uint64_t>(length, 0xffffffffu));
	in.header = uint32_t(snescart_skip_copier_header(image, length));
	// An image no longer than its header gives 0 instead of wrapping. The read check below then
	// passes with 0 bytes, and it is left to the caller's header tests to refuse the zeroed
	// buffer.
	in.rom_length = length > in.header ? length - in.header : 0;
	in.buffer.assign(WORK_SIZE, 0);
	if (read_source(image, in.header, in.buffer.data(), READ_LIMIT) != std::min<uint64_t>(in.rom_length, READ_LIMIT))
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
		return false;
	}
	if (!from_software_list(image))
		image_file_seek(image, in.header, SEEK_SET);
	// The BS-X loads pass their slot record; the Sufami Turbo load does not, and its base stays 0.
	if (slot != nullptr)
		in.base = choose_mode(in.buffer.data(), in.rom_length, *slot);
	return true;
}

// Prints both lines but records only the first as the image error. Returns 1 so that a load
// function can return the result directly.
int refuse(running_device *image, const char *first, const char *second)
{
	std::printf("%s\n%s\n", first, second);
	std::fflush(stdout);
	image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, first);
	return 1;
}

// Four 32 KB pieces for each slot, which is what the loops to 4 below copy.
constexpr uint32_t ST_SRAM = 0x20000;

// The SRAM bank of a Sufami Turbo slot (0 A, 1 B).
uint32_t st_sram_bank(int slot)
{
	return slot == 0 ? 0x60 : 0x70;
}

} // anonymous namespace

void snescart_init_st_bios(running_machine *machine)
{
	snes_state *state = snes_get_state(machine);
	state->cart[0].slot_loaded = state->cart[1].slot_loaded = 0;
	// Clears the whole image, so it has to come before the BIOS is mapped.
	snescart_init_ram(machine);
	const uint8_t *bios = memory_region_base(machine, "sufami");
	// The cap of 256 KB makes at most 8 blocks, the number map_st_bios spreads over its banks.
	if (bios != nullptr)
		map_st_bios(bios, std::min<uint32_t>(memory_region_size(machine, "sufami"), 0x40000) / 0x8000);
}

void snescart_st_machine_start(running_machine *machine)
{
	add_exit_callback(machine, snescart_save_st_sram);
	snes_machine_start(machine);
	// each loaded pack's SRAM and its copy 0x80 banks above
	const snes_state *state = snes_get_state(machine);
	// The entry number slot * 8 + copy * 4 + k is unique from 0 to 15: slot 1, copy 0, piece 2 is
	// number 10, at bank 72. Both copies are registered because they are separate bytes of
	// snes_ram.
	for (uint32_t slot = 0; slot < 2; slot++)
		if (state->cart[slot].slot_loaded)
			for (uint32_t k = 0; k < 4; k++)
				for (uint32_t copy = 0; copy < 2; copy++)
					state_register_entry(machine, "snes_st_sram", nullptr, slot * 8 + copy * 4 + k, "sram",
					                     bank(st_sram_bank(int(slot)) + copy * 0x80 + k, 0x8000), 1, 0x8000,
					                     __FILE__, __LINE__);
}

int snescart_load_st_slot(running_device *image)
{
	snes_state *state = snes_get_state(image->machine);
	const char *tag = dynstr_text(&image->tag);
	// A tag other than slot_b is treated as slot A. The tag also names the region that the pack is
	// copied to.
	const int slot = std::strcmp(tag, "slot_b") == 0 ? 1 : 0;
	// Slot A's ROM takes banks 20-3F and slot B's 40-5F, 32 banks each, so neither runs into the
	// other or into the SRAM at 60 and 70.
	const uint32_t rom_bank = slot == 0 ? 0x20 : 0x40, sram_bank = st_sram_bank(slot);

	slot_image in;
	if (!read_slot_image(image, in))
		return 1;
	const uint8_t *b = in.buffer.data();
	// shorter than the 30 bytes of the two tests: no pack
	if (in.rom_length < 30 || std::memcmp(b, "BANDAI SFC-ADX", 14) != 0)
		return refuse(image, "This is not a Sufami Turbo data pack.",
		              "This image cannot be loaded in snesst (Use snes or snespal drivers, instead).");
	state->cart[slot].map_mode = MODE_ST;
	// A BIOS passes the first test too, so it has to be turned away separately.
	if (std::memcmp(b + 16, "SFC-ADX BACKUP", 14) == 0)
		return refuse(image, "This is the Sufami Turbo BIOS and not a Sufami Turbo data pack.",
		              "This image cannot be loaded in snesst.");

	uint32_t copied;
	const uint8_t *pack = copy_to_region(image, in.header, in.rom_length, tag, copied);
	if (pack == nullptr)
		return 1;
	// At most 32 blocks (1 MB) are used; a smaller pack is repeated until its 32 banks are full.
	map_lo_blocks(pack, rom_bank, std::min<uint32_t>(copied / 0x8000, 32), 32);

	std::vector<uint8_t> sram(ST_SRAM);
	image_battery_load(image, sram.data(), int(sram.size()), 0x00);
	for (uint32_t k = 0; k < 4; k++)
	{
		// The SRAM sits in the upper halves, 8000-FFFF, of four banks and again 0x80 banks higher.
		std::memcpy(bank(sram_bank + k, 0x8000), sram.data() + k * 0x8000, 0x8000);
		std::memcpy(bank(sram_bank + 0x80 + k, 0x8000), sram.data() + k * 0x8000, 0x8000);
	}
	// Set last, so a load that fails does not mark the slot; the save and the state registration
	// both skip slots without this mark.
	state->cart[slot].slot_loaded = 1;
	return 0;
}

void snescart_save_st_sram(running_machine *machine)
{
	const snes_state *state = snes_get_state(machine);
	std::vector<uint8_t> sram(ST_SRAM);
	for (int slot = 0; slot < 2; slot++)
	{
		running_device *image = machine_find_device(machine, slot == 0 ? "slot_a" : "slot_b");
		if (!state->cart[slot].slot_loaded || image == nullptr)
			continue;
		// The four pieces cover the whole buffer, so nothing of slot A remains in it when slot B
		// is saved. Only the lower copy is read, not the one 0x80 banks above.
		for (uint32_t k = 0; k < 4; k++)
			std::memcpy(sram.data() + k * 0x8000, bank(st_sram_bank(slot) + k, 0x8000), 0x8000);
		image_battery_save(image, sram.data(), int(sram.size()));
	}
}

int snescart_load_bsx_base(running_device *image)
{
	snes_cart_slot &slot = snes_get_state(image->machine)->cart[0];
	slot_image in;
	if (!read_slot_image(image, in, &slot))
		return 1;
	const uint8_t *h = in.buffer.data() + in.base;
	const uint32_t base = in.base;
	if (!bsx_base_header(h))
		return refuse(image, "This is not a BS-X compatible cart.",
		              "This image cannot be loaded in the first cartslot of snesbsx.");
	// Replaces the mode that choose_mode put in the slot, but keeps the header base it found,
	// which decides between the two BS-X variants.
	slot.map_mode = bsx_base_mode(h, base);

	uint32_t copied;
	const uint8_t *cart = copy_to_region(image, in.header, in.rom_length, "cart", copied);
	if (cart == nullptr)
		return 1;
	// Counted in 32 KB blocks whatever the header place, because map_lo_blocks below takes blocks
	// of that size.
	const uint32_t blocks = copied >> 15;
	std::printf("size %08X\nblocks %d\n", copied, int(blocks));
	std::fflush(stdout);
	// At most 2 MB go to banks 00-3F and 80-BF; shorter images are repeated to fill them.
	map_lo_blocks(cart, 0, std::min<uint32_t>(blocks, 64), 64);
	return 0;
}

int snescart_load_bsx_flash(running_device *image)
{
	snes_cart_slot &slot = snes_get_state(image->machine)->cart[1];
	slot_image in;
	if (!read_slot_image(image, in, &slot))
		return 1;
	// choose_mode does not give MODE_BSX itself, so the test below passes only when the flash
	// header was recognised here.
	if (bsx_flash_header(in.buffer.data() + in.base))
		slot.map_mode = MODE_BSX;
	if (slot.map_mode != MODE_BSX)
		return refuse(image, "This is not a BS-X flash cart.",
		              "This image cannot be loaded in the second cartslot of snesbsx.");
	uint32_t copied;
	// The flash image stays in its own region; unlike the base cart, it is not copied into
	// snes_ram here.
	return copy_to_region(image, in.header, in.rom_length, "flash", copied) != nullptr ? 0 : 1;
}
