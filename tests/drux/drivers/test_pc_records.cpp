// The PC compatibles' records: their configurations, BIOS choices and ROM
// sets, and each one started on a BIOS stand-in of ours (pcbios.h) cut into
// the record's own files (pcromset.h): memory maps, the 16-bit XT bus, the
// switches, the Amstrad inits and the clock.
#include "pcromset.h"
#include "pcsystest.h"

#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The records of this file besides the IBM machines and the generic PCs.
const char *const kCompatibles[] = { "dgone",  "bw230",  "europc",    "ibmpcjr", "t1000hx",  "t1000sx",
	                                 "t1000rl", "pc200",  "pc20",      "ppc512",  "ppc640",   "pc1512",
	                                 "pc1512v2", "pc1640", "xtvga",     "iskr1031", "iskr1030m", "ec1840",
	                                 "ec1841",  "ec1845", "mk88",      "poisk1",  "poisk2",   "mc1702" };

// The machine with the body as its BIOS at the top of the first megabyte
// (the Tandy 1000RL's region holds the ROM's last 64 KiB at 0x70000).
sys_setup compat_setup(const char *system, const std::string &body)
{
	const size_t top = std::string(system) == "t1000rl" ? 0x80000 : 0x100000;
	sys_setup how;
	how.roms = pc_rom_files_from_image(system, pc_region_with_bios(pc_bios(body), top));
	return how;
}

// A byte of the program space, on an 8- or 16-bit bus.
uint8_t ram_byte(sys_machine &m, offs_t address)
{
	return m.program()->dbits == 8 ? memory_read_byte_8le(m.program(), address)
	                               : memory_read_byte_16le(m.program(), address);
}

void expect_passes(const char *system, const std::string &body)
{
	SCOPED_TRACE(system);
	sys_machine m(system, compat_setup(system, body));
	EXPECT_TRUE(sys_run_to_status(m, kPcStatus, 1));
}

TEST(PcRecords, EachStartsOnOurBios)
{
	for (const char *system : kCompatibles)
		expect_passes(system, "");
}

// A record's table row: the words its -listxml must hold beyond the parent
// and flags the row checks.
struct record_row
{
	const char *system;
	uint32_t flags;
	std::vector<std::string> words;
};

TEST(PcRecords, ConfigurationsBiosChoicesAndRomSets)
{
	const record_row rows[] = {
		{ "dgone", 0x8, { "Data General/One", "1984", "\"8088\"", "4772720", "dgone.bin", "ym3812" } },
		{ "bw230", 0, { "Bondwell Holding", "bondwell.bin", "Turbo Switch", "On (12 MHz)" } },
		{ "europc", 0x8, { "EURO PC", "Schneider Rdf. AG", "9545440", "\"50145\"", "\"50146\"", "ym3812" } },
		{ "ibmpcjr", 0x40, { "IBM PC Jr", "4900000", "bios.rom", "cga.chr", "sn76496", "2386360", "cassette",
		                     "cart1", "cart2", "jrc" } },
		{ "t1000hx", 0, { "Tandy 1000HX", "8000000", "t1000hx.e0", "v020000.f0", "sn76496" } },
		{ "t1000sx", 0x8, { "Tandy 1000SX", "v010200.f0" } },
		{ "t1000rl", 0, { "Tandy 1000RL", "\"8086\"", "9545453", "8079073.u23", "524288" } },
		{ "pc200", 0x8, { "PC200 Professional Series", "Sinclair Research", "\"v15\"", "\"v12\"", "v1.5",
		                  "40185-2.ic129", "40184.ic132", "40109.ic159" } },
		{ "pc20", 0x8, { "Amstrad PC20", "pc20v2.0", "pc20v2.1", "40109.bin" } },
		{ "ppc512", 0x8, { "Amstrad PPC512", "\"V30\"", "40107.v1", "40108.v1", ">524288<" } },
		{ "ppc640", 0x8, { "Amstrad PPC640", "40107.v2", ">655360<" } },
		{ "pc1512", 0x8, { "Amstrad PC1512 (version 1)", "1986", "40044.v1", "40045.bin" } },
		{ "pc1512v2", 0x8, { "Amstrad PC1512 (version 2)", "40043.v2", "40078.bin" } },
		{ "pc1640", 0x8, { "Amstrad PC1640 / PC6400 (US)", "\"40100\"", "40043.v3", "40044.v3", "Paradise EGA 8" } },
		{ "xtvga", 0x8, { "PC/XT (VGA, MF2 Keyboard)", "12000000", "et4000.bin", "pcxt.rom", "VGA 4" } },
		{ "iskr1031", 0x8, { "Iskra-1031", "\"v1\"", "\"v2\"", "150-07.bin", "iskra-1031_font.bin" } },
		{ "iskr1030m", 0x8, { "Iskra-1030M", "iskra-1030m_1.rom", "iskra-1030m.chr" } },
		{ "ec1840", 0x8, { "EC-1840", "EC-1840.04", "003-04-3ccb.bin" } },
		{ "ec1841", 0x8, { "EC-1841", "EC-1841.03", "012-01-3107.bin", "019-02-0493.bin", "016-03-5b2c.bin" } },
		{ "ec1845", 0x8, { "EC-1845", "184500.bin", "184507.bin" } },
		{ "mk88", 0x8, { "MK-88", "\"v290\"", "\"v391\"", "v3.92", "mk88m.bin", "b88.bin" } },
		{ "poisk1", 0x8, { "Poisk-1", "1990", "b_hd_v11.rf2", "biosp1s.rf4", "p1_t_ram.rf4", "poisk.cga" } },
		{ "poisk2", 0x8, { "Poisk-2", "\"v23d\"", "opp2_3l.rf4", "b_p2_20h.rf4", "p2_ecga.rf4" } },
		{ "mc1702", 0x8, { "MC-1702", "\"8088\"", "2764_2_(573rf4).rom", "ba1m_(573rf5).rom" } },
	};
	for (const record_row &row : rows)
		sys_expect_record(row.system, "ibm5150", row.flags, row.words);
	EXPECT_STREQ(driver_find_by_name("pc1512v2")->year, "198?");

	// and the sound chips and devices a record goes without
	const struct
	{
		const char *system;
		std::vector<std::string> absent;
	} without[] = { { "europc", { "saa1099" } },
		            { "ibmpcjr", { "ym3812", "saa1099", "harddisk1" } },
		            { "t1000rl", { "ym3812", "saa1099", "cassette" } },
		            { "pc200", { "ym3812", "saa1099", "sn76496" } },
		            { "pc1640", { "ym3812", "saa1099" } } };
	for (const auto &row : without)
	{
		const std::string xml = sys_listxml(row.system);
		for (const std::string &word : row.absent)
			EXPECT_EQ(xml.find(word), std::string::npos) << row.system << ": " << word;
	}
}

// Every BIOS choice of the records that offer several starts on its own
// files alone (the others left to zeros); with no choice named, the default.
TEST(PcRecords, EachBiosChoiceStarts)
{
	const struct
	{
		const char *system, *bios;
	} rows[] = { { "pc200", "v12" },   { "iskr1031", "v2" }, { "ec1840", "v4" },  { "ec1841", "v2" },
		         { "ec1841", "v3" },   { "mk88", "v290" },   { "mk88", "v391" },  { "poisk2", "v24" },
		         { "poisk2", "v23d" } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(std::string(row.system) + " " + row.bios);
		sys_setup how;
		how.roms = pc_rom_files_from_image(row.system, pc_region_with_bios(pc_bios("")), row.bios);
		how.options = { { "bios", row.bios } };
		sys_machine m(row.system, how);
		EXPECT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	}
	// mk88's default is its last choice: v3.92's files alone start it
	const auto files = pc_rom_files_from_image("mk88", std::vector<uint8_t>(0x100000));
	EXPECT_EQ(files.count("m88.bin"), 1u);
	EXPECT_EQ(files.count("mk88m.bin"), 0u);
}

// 512 KiB on the PPC512, 640 on the PPC640: a byte at 0x7FFFF stays, one
// at 0x80000 reads 0 (unmapped) on the first and stays on the second.
TEST(PcRecords, PortableRamSizes)
{
	const std::string body = R"(
	mov ax, 0x7000
	mov es, ax
	mov byte [es:0xffff], 0x5a
	cmp byte [es:0xffff], 0x5a
	jne fail
	mov ax, 0x8000
	mov es, ax
	mov byte [es:0], 0x5a
	mov al, [es:0]
	mov [0x510], al
)";
	for (const char *system : { "ppc512", "ppc640" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, compat_setup(system, body));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		EXPECT_EQ(ram_byte(m, 0x510), std::string(system) == "ppc512" ? 0x00 : 0x5a);
	}
}

// The 16 KiB BIOS, an even and an odd image, at 0xF0000, 0xF4000, 0xF8000
// and 0xFC000: each lower copy compared with the top one by the program.
TEST(PcRecords, Pc1640BiosInFourPlaces)
{
	expect_passes("pc1640", R"(
	mov ax, 0xf000
	mov ds, ax
	mov es, ax
	xor di, di
copies:
	mov si, 0xc000
	mov cx, 0x4000
	repe cmpsb
	jne fail
	cmp di, 0xc000
	jne copies
	xor ax, ax
	mov ds, ax
)");
}

// The input-port sets a record holds, as its parsed ports show them: the
// key set, the mouse, the game port, the video configuration port and the
// switches some records add.
std::string port_sets(const game_driver *driver)
{
	tagged_list<input_port_config> ports;
	input_port_list_init(ports, driver->ipt, nullptr, 0);
	auto port = [&](const char *tag) -> const input_port_config * {
		for (const input_port_config *p = ports.head; p != nullptr; p = p->next)
			if (std::strcmp(p->tag, tag) == 0)
				return p;
		return nullptr;
	};
	auto field = [&](const char *tag, const char *name) -> const input_field_config * {
		const input_port_config *p = port(tag);
		for (const input_field_config *f = p != nullptr ? p->fieldlist : nullptr; f != nullptr; f = f->next)
			if (f->name != nullptr && std::strcmp(f->name, name) == 0)
				return f;
		return nullptr;
	};
	std::string sets;
	if (port("kb_keytronic_30_0") != nullptr)
	{
		const input_field_config *protocol = field("kb_keytronic_0b", "Protocol selection");
		sets += protocol != nullptr && protocol->defvalue != 0 ? "keytronic-pc" : "keytronic-at";
	}
	else if (field("pc_keyboard_7", "Amstrad Joystick Up") != nullptr)
		sets += "amstrad-keys";
	else if (port("pc_keyboard_0") != nullptr)
		sets += "pc-keys";
	else
		sets += "no-keys";
	if (port("pc_mouse_misc") != nullptr)
		sets += " serial-mouse";
	else if (port("pc_mouse_x") != nullptr)
		sets += " amstrad-mouse";
	if (field("pc_joy", "Joystick 1 Button 1") != nullptr)
		sets += " joystick";
	else if (port("pc_joy") != nullptr)
		sets += " no-joystick";
	if (field("pcvideo_cga_config", "CGA chipset") != nullptr)
		sets += " cga-config";
	else if (port("pcvideo_cga_config") != nullptr)
		sets += " pc1512-config";
	if (port("VIDEO") != nullptr)
		sets += " pc200-video";
	if (field("IN0", "VGA 1") != nullptr)
		sets += field("IN0", "Paradise EGA 5") != nullptr ? " ega-switches" : " vga-switches";
	if (field("DSW2", "Turbo Switch") != nullptr)
		sets += " turbo";
	return sets;
}

// Every record of the PC and AT files holds the input-port sets of the
// family's table, and no record goes without a row.
TEST(PcRecords, InputPortSets)
{
	const std::string standard = "keytronic-pc serial-mouse joystick cga-config";
	const std::string mono = "keytronic-pc serial-mouse joystick";
	const std::string tandy = "pc-keys serial-mouse joystick";
	const std::string pc200 = "pc-keys serial-mouse joystick pc200-video";
	const std::string atcga = "keytronic-at cga-config", atvga = "keytronic-at vga-switches";
	const std::map<std::string, std::string> want = {
		{ "ibm5150", standard }, { "ibm5160", standard }, { "pc", standard }, { "dgone", standard },
		{ "iskr1031", standard }, { "iskr1030m", standard }, { "ec1840", standard }, { "ec1841", standard },
		{ "ec1845", standard }, { "mk88", standard }, { "poisk1", standard }, { "poisk2", standard },
		{ "mc1702", standard }, { "bw230", standard + " turbo" }, { "pcmda", mono }, { "pcherc", mono },
		{ "xtvga", "pc-keys serial-mouse joystick vga-switches turbo" },
		{ "europc", "no-keys serial-mouse joystick" },
		{ "ibmpcjr", tandy }, { "t1000hx", tandy }, { "t1000sx", tandy }, { "t1000rl", tandy },
		{ "pc200", pc200 }, { "pc20", pc200 }, { "ppc512", pc200 }, { "ppc640", pc200 },
		{ "pc1512", "amstrad-keys amstrad-mouse no-joystick pc1512-config" },
		{ "pc1512v2", "amstrad-keys amstrad-mouse no-joystick pc1512-config" },
		{ "pc1640", "amstrad-keys amstrad-mouse ega-switches" },
		{ "ibm5170", atcga }, { "ibm5170a", atcga }, { "ec1849", atcga }, { "ibm5162", atcga }, { "at", atcga },
		{ "neat", atcga }, { "i8530286", atvga }, { "at386", atvga }, { "at486", atvga }, { "at586", atvga },
		{ "atvga", atvga }, { "ficvt503", atvga }, { "megapc", atvga }, { "megapcpl", atvga },
	};
	size_t seen = 0;
	for (int i = 0; driver_list[i] != nullptr; i++)
	{
		const std::string source = driver_list[i]->source_file;
		if (source != "src/drux/drivers/pc.cpp" && source != "src/drux/drivers/at.cpp")
			continue;
		const auto row = want.find(driver_list[i]->name);
		if (row == want.end())
		{
			ADD_FAILURE() << driver_list[i]->name << " has no row";
			continue;
		}
		seen++;
		EXPECT_EQ(port_sets(driver_list[i]), row->second) << driver_list[i]->name;
	}
	EXPECT_EQ(seen, want.size());
}

// The XT with a VGA has the game port's sticks and buttons: before any
// write the axes read 1 and the released buttons 1.
TEST(PcRecords, XtVgaGamePort)
{
	sys_machine m("xtvga", compat_setup("xtvga", R"(
	mov dx, 0x201
	in al, dx
	mov [0x510], al
)"));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	EXPECT_EQ(ram_byte(m, 0x510), 0xff);
}

// Port C's high switch nibble: two drives and the colour card (6), or two
// drives and an EGA/VGA (4).
TEST(PcRecords, SwitchNibbles)
{
	const struct
	{
		const char *system;
		int nibble;
	} rows[] = { { "dgone", 6 }, { "bw230", 6 }, { "mc1702", 6 }, { "ec1841", 6 }, { "poisk2", 6 }, { "xtvga", 4 } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.system);
		sys_machine m(row.system, compat_setup(row.system, R"(
	mov al, 0x08
	out 0x61, al
	in al, 0x62
	and al, 0x0f
	mov [0x510], al
)"));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		EXPECT_EQ(ram_byte(m, 0x510), row.nibble);
	}
}

// The XT with a VGA has the shared PC keyboard behind its 8255: the clock
// held low for more than 5 ms resets it, and after release its 0xAA stands
// on port 0x60 with IR1 requested.
TEST(PcRecords, XtVgaSharedKeyboard)
{
	sys_machine m("xtvga", compat_setup("xtvga", std::string(kPcKeyboardReset) + R"(
	in al, 0x60
	mov [0x510], al
	mov al, 0x0a
	out 0x20, al
	in al, 0x20
	mov [0x511], al
)"));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	EXPECT_EQ(ram_byte(m, 0x510), 0xaa);
	EXPECT_EQ(ram_byte(m, 0x511) & 0x02, 0x02);
}

// The 16-bit XT bus: the 8259 on both lanes (its mask at 0x21 by the high
// lane), plain RAM at 0x70 read by words, and a parallel port on the low
// lane only (the high lane of 0x378 reads 0).
TEST(PcRecords, SixteenBitXtBus)
{
	expect_passes("ec1841", R"(
	mov al, 0xa5
	out 0x21, al
	in al, 0x21
	cmp al, 0xa5
	jne fail
	mov ax, 0x1234
	out 0x70, ax
	mov ax, 0x5678
	out 0x7e, ax
	in ax, 0x70
	cmp ax, 0x1234
	jne fail
	in ax, 0x7e
	cmp ax, 0x5678
	jne fail
	mov dx, 0x378
	mov al, 0x3c
	out dx, al
	in ax, dx
	cmp ax, 0x003c
	jne fail
)");
}

// The Amstrad inits: glyph bytes 0x8000 + i of "gfx1" read i; the PPC's
// and PC1512's clock answers at 0x70 with register D's valid bit.
TEST(PcRecords, AmstradFontTailAndClock)
{
	for (const char *system : { "pc200", "ppc512", "pc1512" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, compat_setup(system, R"(
	mov al, 0x0d
	out 0x70, al
	in al, 0x71
	mov [0x510], al
)"));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		const uint8_t *gfx = memory_region_base(m, "gfx1");
		ASSERT_NE(gfx, nullptr);
		for (int i = 0; i < 256; i++)
		{
			ASSERT_EQ(gfx[0x8000 + i], i) << i;
		}
		if (std::string(system) != "pc200")
		{
			EXPECT_EQ(ram_byte(m, 0x510) & 0x80, 0x80);
		}
	}
}

// Without its files a record names each one missing and runs on to its
// end without a crash (no good dump of them is known: a warning each).
TEST(PcRecords, MissingFilesNamed)
{
	const struct
	{
		const char *system, *file;
	} rows[] = { { "pc1640", "40043.v3" }, { "t1000rl", "8079073.u23" }, { "ec1841", "019-01-0492.bin" } };
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.system);
		temp_dir dir;
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string(row.system) + " -rompath . -video none -nosound -seconds_to_run 1", &status);
		ASSERT_TRUE(WIFEXITED(status)) << out;
		EXPECT_NE(out.find(std::string(row.file) + " NOT FOUND"), std::string::npos) << out;
	}
}

} // namespace
