// The SmartMedia card: headed and legacy images, the command set through
// the three ports, and what happens to commands in the wrong mode.
#include "mediatest.h"
#include "zipwriter.h"

#include "drux/machine/smartmed.h"
#include "emu/mconfig.h"
#include "lib/util/byteord.h"

#include <gtest/gtest.h>

namespace {

MCONFIG_START(smartmedia_tokens)
	MCONFIG_SMARTMEDIA_ADD("card")
MCONFIG_END

constexpr int PAGE = 512, TOTAL = 528, PAGES = 64, SHIFT = 4;

// Byte i of page p of a generated card.
uint8_t card_byte(int page, int i)
{
	return uint8_t(page * 7 + i);
}

std::vector<uint8_t> headed_image(int version, int pages = PAGES)
{
	std::vector<uint8_t> file(17);
	file[0] = uint8_t(version);
	put_be32(&file[1], PAGE);
	put_be32(&file[5], TOTAL);
	put_be32(&file[9], uint32_t(pages));
	put_be32(&file[13], SHIFT);
	for (uint8_t b : { 0x98, 0x73 })
		file.push_back(b);
	if (version == 1)
		file.push_back(0xa5);
	file.push_back(0x00);   // the byte the card does not use
	if (version == 1)
		for (int i = 0; i < 272; i++)
			file.push_back(uint8_t(0x80 + i));
	for (int p = 0; p < pages; p++)
		for (int i = 0; i < TOTAL; i++)
			file.push_back(card_byte(p, i));
	return file;
}

class SmartMediaTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		machine.boot();
		image_init(machine);
		card = machine.device("card");
	}
	void TearDown() override { image_unload_all(machine); }

	void mount(const std::vector<uint8_t> &file)
	{
		ASSERT_TRUE(env.write("card.smc", file));
		ASSERT_EQ(image_load_existing(card, "card.smc"), 0) << image_error(card);
	}
	void command(uint8_t c) { smartmedia_command_w(card, c); }
	void address(std::initializer_list<uint8_t> bytes)
	{
		for (uint8_t b : bytes)
			smartmedia_address_w(card, b);
	}
	std::vector<uint8_t> read(int count)
	{
		std::vector<uint8_t> out;
		for (int i = 0; i < count; i++)
			out.push_back(smartmedia_data_r(card));
		return out;
	}
	uint8_t status()
	{
		command(0x70);
		return smartmedia_data_r(card);
	}
	// Page program of the page with the bytes from column 0.
	void program(int page, const std::vector<uint8_t> &bytes, uint8_t confirm = 0x10)
	{
		command(0x80);
		address({ 0, uint8_t(page), uint8_t(page >> 8) });
		for (uint8_t b : bytes)
			smartmedia_data_w(card, b);
		command(confirm);
	}
	std::vector<uint8_t> read_page(int page, int count, uint8_t cmd = 0x00, uint8_t column = 0)
	{
		command(cmd);
		address({ column, uint8_t(page), uint8_t(page >> 8) });
		return read(count);
	}

	media_env       env;
	test_machine    machine{ smartmedia_tokens };
	running_device *card = nullptr;
};

TEST_F(SmartMediaTest, DeviceInformationAndAnEmptySlot)
{
	const image_device_info info = image_device_getinfo(card);
	EXPECT_EQ(info.type, IO_MEMCARD);
	EXPECT_EQ(info.readable, 1);
	EXPECT_EQ(info.writeable, 1);
	EXPECT_EQ(info.creatable, 0);
	EXPECT_STREQ(info.name, "SmartMedia Flash ROM");
	EXPECT_STREQ(device_config_get_info_string(card->baseconfig, IMAGE_INFO_FILE_EXTENSIONS), "smc");

	EXPECT_EQ(smartmedia_present(card), 0);
	EXPECT_EQ(smartmedia_protected(card), 0);
	machine.clear_log();
	command(0x90);
	address({ 0 });
	EXPECT_EQ(smartmedia_data_r(card), 0);
	EXPECT_TRUE(machine.log().empty());
}

TEST_F(SmartMediaTest, IdStatusAndReads)
{
	mount(headed_image(1));
	EXPECT_EQ(smartmedia_present(card), 1);
	command(0xff);
	command(0x90);
	address({ 0x00 });
	EXPECT_EQ(read(4), (std::vector<uint8_t>{ 0x98, 0x73, 0xa5, 0x00 }));
	EXPECT_EQ(status(), 0x40);

	// first half, second half and spare area of page 5
	EXPECT_EQ(read_page(5, 2, 0x00, 3), (std::vector<uint8_t>{ card_byte(5, 3), card_byte(5, 4) }));
	EXPECT_EQ(read_page(5, 1, 0x01, 2), (std::vector<uint8_t>{ card_byte(5, 258) }));
	EXPECT_EQ(read_page(5, 1, 0x50, 0x13), (std::vector<uint8_t>{ card_byte(5, 512 + 3) }));

	// the spare area runs into the next page's spare area
	std::vector<uint8_t> spare = read_page(5, 17, 0x50, 0x0f);
	EXPECT_EQ(spare[0], card_byte(5, 527));
	EXPECT_EQ(spare[1], card_byte(6, 512));

	// past the last byte of the last page comes page 0, column 0
	command(0x00);
	address({ 0xff, uint8_t(PAGES - 1), 0 });
	read(TOTAL - 0xff - 1);
	EXPECT_EQ(read(2), (std::vector<uint8_t>{ card_byte(PAGES - 1, TOTAL - 1), card_byte(0, 0) }));

	// the unique-ID area, read instead of the contents
	command(0x30);
	command(0x65);
	EXPECT_EQ(read_page(0, 2, 0x00, 0), (std::vector<uint8_t>{ 0x80, 0x81 }));
	command(0xff);
	EXPECT_EQ(read_page(0, 1, 0x00, 0), (std::vector<uint8_t>{ card_byte(0, 0) }));
}

TEST_F(SmartMediaTest, ProgrammingOnlyClearsBitsAndErasingSetsThem)
{
	mount(headed_image(0));
	// a page of zeros stays zero whatever is programmed
	program(2, std::vector<uint8_t>(TOTAL, 0x00));
	program(2, std::vector<uint8_t>(TOTAL, 0xff));
	EXPECT_EQ(read_page(2, 3), std::vector<uint8_t>(3, 0x00));
	EXPECT_EQ(status(), 0x40);

	// an erase of the block (pages 0-15) makes the page 0xFF, then a program
	// reaches it; page 16 is in the next block and keeps its contents
	command(0x60);
	address({ 3, 0 });
	command(0xd0);
	EXPECT_EQ(read_page(2, 2), std::vector<uint8_t>(2, 0xff));
	EXPECT_EQ(read_page(15, 1), std::vector<uint8_t>(1, 0xff));
	EXPECT_EQ(read_page(16, 1), std::vector<uint8_t>{ card_byte(16, 0) });
	program(2, { 0x12, 0x34 }, 0x15);
	EXPECT_EQ(read_page(2, 3), (std::vector<uint8_t>{ 0x12, 0x34, 0xff }));

	// confirms out of their mode are ignored, and each cause logged once
	// (the first unsupported command names itself)
	machine.clear_log();
	for (int pass = 0; pass < 2; pass++)
	{
		command(0xd0);
		command(0x10);
		command(0x65);
		command(0x42);
	}
	EXPECT_EQ(machine.log(), (std::vector<std::string>{ "smartmedia: illegal block erase confirm command\n",
	                                                    "smartmedia: illegal page program confirm command\n",
	                                                    "smartmedia: unsupported command 0x65\n" }));
	// the card goes idle, so addresses and data are unexpected
	machine.clear_log();
	for (int pass = 0; pass < 2; pass++)
	{
		address({ 0 });
		smartmedia_data_w(card, 1);
		EXPECT_EQ(smartmedia_data_r(card), 0);
	}
	EXPECT_EQ(machine.log(), (std::vector<std::string>{ "smartmedia: unexpected address port write\n",
	                                                    "smartmedia: unexpected data port write\n",
	                                                    "smartmedia: unexpected data port read\n" }));

	// a program of a page beyond the card changes nothing
	program(0x7fff, std::vector<uint8_t>(TOTAL, 0x00));
	EXPECT_EQ(read_page(20, 1), std::vector<uint8_t>{ card_byte(20, 0) });

	// nothing reaches the file
	image_unload(card);
	const std::vector<uint8_t> original = headed_image(0);
	EXPECT_EQ(env.read("card.smc"), std::string(original.begin(), original.end()));
	EXPECT_EQ(smartmedia_present(card), 0);
}

TEST_F(SmartMediaTest, LegacyImages)
{
	std::vector<uint8_t> file(1024 + 540672, 0);
	file[0] = 0xec;
	file[1] = 0xa4;
	file[2] = 0x5a;
	for (int i = 0; i < 16; i++)
	{
		file[256 + i] = uint8_t(i);
		file[272 + i] = uint8_t(0x40 + i);
	}
	file[1024 + 264 + 1] = 0x77;   // page 1, byte 1
	mount(file);
	command(0x90);
	address({ 0 });
	EXPECT_EQ(read(3), (std::vector<uint8_t>{ 0xec, 0xa4, 0x5a }));
	EXPECT_EQ(read_page(1, 2), (std::vector<uint8_t>{ 0x00, 0x77 }));
	// the unique-ID area: the 16 bytes, inverted, eight times, then 16 more
	command(0x30);
	command(0x65);
	std::vector<uint8_t> uid = read_page(0, 272);
	EXPECT_EQ(uid[1], 1);
	EXPECT_EQ(uid[17], 0xfe);
	EXPECT_EQ(uid[7 * 32 + 15], 15);
	EXPECT_EQ(uid[256], 0x40);
	EXPECT_EQ(uid[271], 0x4f);

	// the second half of a 256-byte page does not exist
	command(0xff);
	machine.clear_log();
	command(0x01);
	address({ 0 });
	EXPECT_EQ(machine.log(), (std::vector<std::string>{ "smartmedia: unsupported upper data field select (256-byte pages)\n",
	                                                    "smartmedia: unexpected address port write\n" }));
	image_unload(card);

	// refusals: another maker, an unknown device code, a short header; a
	// headed image of version 2 is tried as legacy
	std::vector<uint8_t> maker = file, code = file, version2 = headed_image(1);
	maker[0] = 0x98;
	code[1] = 0x55;
	version2[0] = 2;
	const struct
	{
		std::vector<uint8_t> file;
		const char *error;
	} refused[] = {
		{ maker, "not a SmartMedia card image: no maker code ECh" },
		{ code, "unknown SmartMedia device code" },
		{ std::vector<uint8_t>(file.begin(), file.begin() + 1000), "not a SmartMedia card image: the header is cut short" },
		{ version2, "not a SmartMedia card image: no maker code ECh" },
		{ std::vector<uint8_t>(file.begin(), file.end() - 1), "the card image is shorter than the card its header describes" },
	};
	for (const auto &bad : refused)
	{
		ASSERT_TRUE(env.write("bad.smc", bad.file));
		EXPECT_NE(image_load_existing(card, "bad.smc"), 0);
		EXPECT_STREQ(image_error(card), bad.error);
		EXPECT_EQ(smartmedia_present(card), 0);
	}
}

TEST_F(SmartMediaTest, ReadOnlyCardsAndLyingHeaders)
{
	const std::vector<uint8_t> image = headed_image(1);
	ASSERT_TRUE(env.write("card.zip", make_zip({ { "card.smc", image } })));
	ASSERT_EQ(image_load_existing(card, "card.zip"), 0) << image_error(card);
	EXPECT_EQ(status(), 0xc0);
	EXPECT_EQ(smartmedia_protected(card), 1);
	command(0xff);
	EXPECT_EQ(status(), 0xc0);
	image_unload(card);

	// a file shorter than its geometry is refused
	std::vector<uint8_t> cut(image.begin(), image.begin() + 17 + 4 + 272 + TOTAL + 10);
	ASSERT_TRUE(env.write("cut.smc", cut));
	EXPECT_NE(image_load_existing(card, "cut.smc"), 0);
	EXPECT_STREQ(image_error(card), "the card image is shorter than the card its header describes");
	EXPECT_EQ(smartmedia_present(card), 0);

	// geometries no card can have
	for (uint32_t field : { 1u, 5u, 9u })
	{
		std::vector<uint8_t> lying = image;
		put_be32(&lying[field], field == 9 ? 0 : 0xffffffffu);
		ASSERT_TRUE(env.write("lying.smc", lying));
		EXPECT_NE(image_load_existing(card, "lying.smc"), 0) << field;
		EXPECT_STREQ(image_error(card), "the card geometry in the header is not usable");
		EXPECT_EQ(smartmedia_present(card), 0);
	}
}

} // namespace
