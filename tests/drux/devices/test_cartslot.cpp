// The cartridge slot: loading into cartridge entries, clearing, multicart
// sockets and persistent RAM, and the PCB chosen at start-up.
#include "mediatest.h"
#include "zipwriter.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/multcart.h"
#include "drux/druxopts.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/romload.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Byte i is i x seed + 1 modulo 256, so seed 3 gives 1, 4, 7, 10. Neighbouring bytes differ for
// the seeds used here (3 and 5), which lets a test see swapped bytes. The same length and seed
// give the same bytes again, so tests rebuild the expected data instead of reading the file back.
std::vector<uint8_t> pattern(size_t length, int seed)
{
	std::vector<uint8_t> data(length);
	for (size_t i = 0; i < length; i++)
		data[i] = uint8_t(i * seed + 1);
	return data;
}

// Answers three queries and leaves info untouched for the rest. The name is what
// PcbChosenAtStartUp compares to learn which entry was taken.
void pcb_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = 4; break;
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "Mapper A"); break;
	}
}

// Differs from pcb_get_info in its name alone, so the name by itself identifies the choice.
void default_pcb_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = 4; break;
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "Plain PCB"); break;
	}
}

// The two PCB entries follow "multi" and belong to it; its PCB device is later found as
// "multi:pcb". "multi" is also the seventh slot, which is why its option is called cartridge7
// below. Moving or adding a slot before it changes that number.
MCONFIG_START(cart_config)
	MCONFIG_CARTSLOT_ADD("cartm")
	MCONFIG_CARTSLOT_ADD("cartz")
	MCONFIG_CARTSLOT_ADD("cartf")
	MCONFIG_CARTSLOT_ADD("cartn")
	MCONFIG_CARTSLOT_ADD("cartx")
	MCONFIG_CARTSLOT_ADD("cartb")
	MCONFIG_CARTSLOT_ADD("multi")
	MCONFIG_CARTSLOT_PCBTYPE(0, "MAPPERA", pcb_get_info)
	MCONFIG_CARTSLOT_PCBTYPE(1, "", default_pcb_get_info)
MCONFIG_END

ROM_START(cartsys)
	ROM_REGION(0x8000, "r_mirror", ROMREGION_ERASEFF)
	ROM_CART_LOAD("cartm", 0, 0x8000, ROM_MIRROR)
	ROM_REGION(0x8000, "r_zero", ROMREGION_ERASEFF)
	ROM_CART_LOAD("cartz", 0, 0x8000, 0)
	ROM_REGION(0x8000, "r_fill", ROMREGION_ERASE00)
	ROM_CART_LOAD("cartf", 0, 0x8000, ROM_FILL_FF)
	ROM_REGION(0x8000, "r_keep", ROMREGION_ERASEVAL(0x55) | ROMREGION_ERASE)
	ROM_CART_LOAD("cartn", 0, 0x8000, ROM_NOCLEAR)
	ROM_REGION(0x8000, "r_full", 0)
	ROM_CART_LOAD("cartx", 0, 0x8000, ROM_FULLSIZE)
	ROM_REGION16_BE(0x4000, "r_be16", 0)
	ROM_CART_LOAD("cartb", 0, 0x4000, 0)
ROM_END

const game_driver cartsys = { "src/drux/drivers/cartsys.c", "0", "cartsys", "Cart System", "2000", "Test", cart_config,
                              nullptr, nullptr, rom_cartsys, nullptr, 0 };

// env is declared before machine, so it is constructed first and destroyed last: the scratch files
// outlive the machine that has them mounted.
class CartslotTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The ROM regions have to exist before an image is loaded, as the cartridge entries write
		// into them.
		romload_start(machine);
		image_init(machine);
		// Half the size of the 0x8000-byte entries, so a load leaves 0x4000 bytes whose contents
		// depend on the entry's flags.
		env.write("16k.bin", pattern(0x4000, 3));
	}
	void TearDown() override { image_unload_all(machine); }

	const uint8_t *region(const char *tag) { return memory_region_base(machine, tag); }
	running_device *slot(const char *tag) { return machine.device(tag); }

	media_env    env;
	test_machine machine{ &cartsys };
};

TEST_F(CartslotTest, PlainFilesFillTheirEntries)
{
	const std::vector<uint8_t> data = pattern(0x4000, 3);
	// rest is the byte expected in the upper half, or -1 where a second copy of the file is
	// expected. The zero and FF regions are erased to the opposite value beforehand, so the
	// expected byte can only come from the load, while 0x55 can only come from the region's own
	// erase.
	static const struct { const char *slot, *region; int rest; } cases[] =
	{
		{ "cartm", "r_mirror", -1 },   // present twice
		{ "cartz", "r_zero", 0x00 },
		{ "cartf", "r_fill", 0xff },
		{ "cartn", "r_keep", 0x55 },   // left as it was
	};
	for (const auto &c : cases)
	{
		ASSERT_EQ(image_load_existing(slot(c.slot), "16k.bin"), 0) << c.slot;
		const uint8_t *base = region(c.region);
		EXPECT_EQ(std::memcmp(base, data.data(), data.size()), 0) << c.slot;
		if (c.rest < 0)
			EXPECT_EQ(std::memcmp(base + 0x4000, data.data(), data.size()), 0) << c.slot;
		else
			EXPECT_EQ(std::vector<uint8_t>(base + 0x4000, base + 0x8000), std::vector<uint8_t>(0x4000, uint8_t(c.rest))) << c.slot;
	}

	// unloading clears by the same flags
	image_unload(slot("cartf"));
	// All 0x8000 bytes are checked, because the lower half held file data until the unload.
	EXPECT_EQ(std::vector<uint8_t>(region("r_fill"), region("r_fill") + 0x8000), std::vector<uint8_t>(0x8000, 0xff));
	image_unload(slot("cartn"));
	// With ROM_NOCLEAR the file's bytes stay in the region even after the slot is empty.
	EXPECT_EQ(region("r_keep")[0], data[0]);

	// the file itself through the slot
	EXPECT_EQ(std::memcmp(cartslot_get_resource_ptr(slot("cartm"), ""), data.data(), data.size()), 0);
	EXPECT_EQ(cartslot_get_resource_ptr(slot("cartm"), "rom"), nullptr);
	// For a plain file the empty name yields a pointer but a length of 0, so the length cannot be
	// used to bound reads through that pointer.
	EXPECT_EQ(cartslot_get_resource_length(slot("cartm"), ""), 0u);
}

TEST_F(CartslotTest, FullSizeAndByteOrder)
{
	channel_capture out(OUTPUT_CHANNEL_ERROR);
	// The 0x4000-byte file is half of what the ROM_FULLSIZE entry demands, so the load returns 1
	// and leaves its reason in image_error.
	EXPECT_EQ(image_load_existing(slot("cartx"), "16k.bin"), 1);
	EXPECT_STREQ(image_error(slot("cartx")), "Cartridge is 16384 bytes long; it must be 32768 bytes");

	// a 16-bit big-endian region gets the two bytes of every word swapped
	ASSERT_EQ(image_load_existing(slot("cartb"), "16k.bin"), 0);
	const std::vector<uint8_t> data = pattern(0x4000, 3);
	const uint8_t *base = region("r_be16");
	// The pattern starts 1, 4, so the region must start 4, 1. The check at 0x3fff shows that the
	// last word is swapped too.
	EXPECT_EQ(base[0], data[1]);
	EXPECT_EQ(base[1], data[0]);
	EXPECT_EQ(base[0x3fff], data[0x3ffe]);
}

std::vector<uint8_t> multicart(const std::string &layout, const std::vector<uint8_t> &rom)
{
	return make_zip({ { "layout.xml", std::vector<uint8_t>(layout.begin(), layout.end()) }, { "game.rom", rom } });
}

// The layout says GAME.ROM while the archive holds game.rom, so the lookup must ignore case. The
// note element must be skipped without an error, and "1k" must come out as 1024 bytes.
const char good_layout[] =
	"<multicart>\n"
	" <romset>\n"
	"  <resources>\n"
	"   <rom id=\"prog\" file=\"GAME.ROM\"/>\n"
	"   <ram id=\"save\" length=\"1k\" type=\"persistent\" file=\"save.nv\"/>\n"
	"   <note/>\n"
	"  </resources>\n"
	"  <configuration>\n"
	"   <pcb type=\"MAPPERA\">\n"
	"    <socket id=\"rom\" uses=\"prog\"/>\n"
	"    <socket id=\"ram\" uses=\"save\"/>\n"
	"   </pcb>\n"
	"  </configuration>\n"
	" </romset>\n"
	"</multicart>\n";

TEST_F(CartslotTest, MulticartSocketsAndPersistentRam)
{
	const std::vector<uint8_t> rom = pattern(100, 5);
	env.write("multi.zip", multicart(good_layout, rom));
	// The battery file is found under the driver's name, cartsys. It has three bytes against a RAM
	// of 1024, so ram[3] is the first byte it does not supply.
	env.write("nvram/cartsys/save.nv", std::vector<uint8_t>{ 9, 8, 7 });
	running_device *multi = slot("multi");
	ASSERT_EQ(image_load_existing(multi, "multi.zip"), 0);

	const uint8_t *socket = static_cast<const uint8_t *>(cartslot_get_resource_ptr(multi, "rom"));
	ASSERT_NE(socket, nullptr);
	EXPECT_EQ(std::vector<uint8_t>(socket, socket + 100), rom);
	EXPECT_EQ(cartslot_get_resource_length(multi, "rom"), 100u);
	uint8_t *ram = static_cast<uint8_t *>(cartslot_get_resource_ptr(multi, "ram"));
	ASSERT_NE(ram, nullptr);
	EXPECT_EQ(cartslot_get_resource_length(multi, "ram"), 1024u);
	EXPECT_EQ(ram[0], 9);
	EXPECT_EQ(ram[3], 0);   // past the battery file: zero-filled
	EXPECT_EQ(cartslot_get_resource_ptr(multi, "nosuch"), nullptr);

	// Unloading writes the RAM back at its full length: the three-byte file grows to 1024 bytes
	// and carries the changed byte.
	ram[1] = 0x42;
	image_unload(multi);
	const std::string saved = env.read("nvram/cartsys/save.nv");
	ASSERT_EQ(saved.size(), 1024u);
	EXPECT_EQ(saved[1], 0x42);

	// a layout without a PCB is no multicart: the archive loads as a file
	std::string nopcb = good_layout;
	// Both tags are renamed so that the XML stays well-formed; otherwise the open would fail as an
	// XML error instead of for the lack of a PCB.
	nopcb.replace(nopcb.find("<configuration>"), std::string("<configuration>").size(), "<config>");
	nopcb.replace(nopcb.find("</configuration>"), std::string("</configuration>").size(), "</config>");
	env.write("nopcb.zip", multicart(nopcb, rom));
	multicart_t *cart;
	EXPECT_EQ(multicart_open("nopcb.zip", "cartsys", MULTICART_FLAGS_LOAD_RESOURCES, &cart), MCERR_NO_PCB_OR_RESOURCES);
	ASSERT_EQ(image_load_existing(slot("cartz"), "nopcb.zip"), 0);
	// The slot took the archive's first member as its file, which is the layout itself.
	EXPECT_STREQ(image_basename(slot("cartz")), "layout.xml");
}

TEST_F(CartslotTest, MalformedMulticartsAreRefused)
{
	const std::vector<uint8_t> rom = pattern(100, 5);
	// Wraps the given parts in a complete document, so each case built with it has just the one
	// defect under test.
	auto layout = [](const std::string &resources, const std::string &sockets) {
		return "<m><romset><resources>" + resources + "</resources><configuration><pcb type=\"X\">" + sockets +
		       "</pcb></configuration></romset></m>";
	};
	// In the size case, 4095m is 4095 x 1,048,576 = 4,293,918,720, just under 2^32. The number
	// still fits 32 bits, so the refusal comes from the limit on size and not from wrapping round.
	static const struct { std::string layout; multicart_open_error error; } cases[] =
	{
		{ "<m><romset>", MCERR_XML_ERROR },
		{ "<m><other/></m>", MCERR_NO_PCB_OR_RESOURCES },
		{ layout("<rom file=\"game.rom\"/>", ""), MCERR_XML_ERROR },              // no id
		{ layout("<rom id=\"a\"/>", ""), MCERR_XML_ERROR },                       // no file
		{ layout("<rom id=\"a\" file=\"other.rom\"/>", ""), MCERR_INVALID_FILE_REF },
		{ layout("<rom id=\"a\" file=\"game.rom\" sha1=\"0000000000000000000000000000000000000000\"/>", ""), MCERR_INVALID_FILE_REF },
		{ layout("<ram id=\"r\"/>", ""), MCERR_MISSING_RAM_LENGTH },
		{ layout("<ram id=\"r\" length=\"0\"/>", ""), MCERR_INVALID_RAM_SPEC },
		{ layout("<ram id=\"r\" length=\"8q\"/>", ""), MCERR_INVALID_RAM_SPEC },
		{ layout("<ram id=\"r\" length=\"4095m\"/>", ""), MCERR_INVALID_RAM_SPEC },   // larger than a layout may ask
		{ layout("<ram id=\"r\" length=\"1k\" type=\"persistent\"/>", ""), MCERR_XML_ERROR },
		{ layout("<ram id=\"r\" length=\"1k\" type=\"persistent\" file=\"../../escape\"/>", ""), MCERR_INVALID_FILE_REF },
		{ layout("<rom id=\"a\" file=\"game.rom\"/>", "<socket id=\"s\" uses=\"b\"/>"), MCERR_INVALID_RESOURCE_REF },
		{ layout("<rom id=\"a\" file=\"game.rom\"/>", "<socket id=\"s\"/>"), MCERR_XML_ERROR },
	};
	int index = 0;
	for (const auto &c : cases)
	{
		// a name each: archives are cached by name
		const std::string name = "bad" + std::to_string(index++) + ".zip";
		env.write(name, multicart(c.layout, rom));
		// Reset for each case, so the null check below cannot be met or missed through a pointer
		// left by the case before.
		multicart_t *cart = nullptr;
		EXPECT_EQ(multicart_open(name.c_str(), "cartsys", MULTICART_FLAGS_LOAD_RESOURCES, &cart), c.error) << c.layout;
		EXPECT_EQ(cart, nullptr);
	}
	multicart_t *cart;
	env.write("plain.bin", "not a zip");
	EXPECT_EQ(multicart_open("plain.bin", "cartsys", 0, &cart), MCERR_NOT_MULTICART);
	env.write("nolayout.zip", make_zip_of_texts({ { "game.rom", "x" } }));
	EXPECT_EQ(multicart_open("nolayout.zip", "cartsys", 0, &cart), MCERR_MISSING_LAYOUT);
	std::vector<uint8_t> broken = make_zip_of_texts({ { "layout.xml", std::string(good_layout) } });
	// layout.xml is the only member, so the damage hits the very file the open has to read, and a
	// zip error is reported rather than a missing layout.
	zip_corrupt_first_member(broken);
	env.write("broken.zip", broken);
	EXPECT_EQ(multicart_open("broken.zip", "cartsys", 0, &cart), MCERR_ZIP_ERROR);
	EXPECT_STREQ(multicart_error_text(MCERR_NO_PCB_OR_RESOURCES), "no pcb or resource found");
}

TEST_F(CartslotTest, PcbChosenAtStartUp)
{
	const std::vector<uint8_t> rom = pattern(100, 5);
	env.write("multi.zip", multicart(good_layout, rom));
	// the multicart's PCB type picks its entry; a plain file without a
	// hash-file PCB takes the entry with the empty name
	static const struct { const char *file; const char *pcb; } cases[] =
	{
		{ "multi.zip", "Mapper A" },
		{ "16k.bin", "Plain PCB" },
	};
	for (const auto &c : cases)
	{
		// The PCB is picked while image_device_init runs, so each case needs its own options and a
		// new machine.
		media_env local;
		local.write("multi.zip", multicart(good_layout, rom));
		local.write("16k.bin", pattern(0x4000, 3));
		test_machine m(&cartsys);
		// The cartridge options come from the driver's slots and have to be added before one of
		// them can be set.
		druxopts_add_device_options(local.options(), &cartsys);
		local.set("cartridge7", c.file);
		image_device_init(m);
		running_device *pcb = m.device("multi:pcb");
		ASSERT_NE(pcb, nullptr) << c.file;
		EXPECT_STREQ(pcb->baseconfig->name(), c.pcb);
		image_unload_all(m);
	}

	std::string unknown = good_layout;
	// The 7 is the length of MAPPERA; its one occurrence in the layout is the PCB type.
	unknown.replace(unknown.find("MAPPERA"), 7, "ZZZ");
	media_env local;
	local.write("zzz.zip", multicart(unknown, rom));
	// There is no entry with the empty name here, so type ZZZ matches nothing and start-up must
	// stop with a fatal error.
	MCONFIG_START(strict_config)
		MCONFIG_CARTSLOT_ADD("multi")
		MCONFIG_CARTSLOT_PCBTYPE(0, "MAPPERA", pcb_get_info)
	MCONFIG_END
	test_machine m(strict_config);
	druxopts_add_device_options(local.options(), m->gamedrv);
	// With a single slot the option is plain "cartridge", without a number.
	local.set("cartridge", "zzz.zip");
	expect_fatal([&] { image_device_init(m); }, "Unknown PCB type \"ZZZ\"");
	image_unload_all(m);
}

} // namespace
