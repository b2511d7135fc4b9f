// The ABC bus: card select, AND of the answers, strobes, reset, card lookup.
#include "testmachine.h"

#include "drux/machine/abcbus.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A card answering at the address given as its clock: its answer while
// selected, 0xFF otherwise; it records its strobes.
struct card_t
{
	int     selected;
	uint8_t answer;
	// Last level seen by card_line_w, which serves both the c3 and the rst entry of CARD.
	int     line;
};

// Shared by both cards, so it also records the order of strobes between them; boot() empties it.
std::vector<std::string> events;

card_t *card(running_device *device)
{
	return static_cast<card_t *>(device->token);
}
void note(running_device *device, const char *what, int value)
{
	events.push_back(std::string(device->tag.text) + " " + what + " " + std::to_string(value));
}
void card_cs_w(running_device *device, uint32_t, uint8_t data)
{
	// The device's clock serves as the card address here, not as a frequency. Selecting one
	// address deselects a card at any other.
	card(device)->selected = (data == device->clock);
}
uint8_t card_r(running_device *device, uint32_t)
{
	// 0xff leaves an AND unchanged, so an unselected card does not disturb the selected one's
	// answer.
	return card(device)->selected ? card(device)->answer : 0xff;
}
void card_w(running_device *device, uint32_t, uint8_t data)
{
	if (card(device)->selected)
		note(device, "write", data);
}
void card_line_w(running_device *device, int state)
{
	// Unlike card_w this does not look at the selection, so c3 and reset reach the card either
	// way.
	card(device)->line = state;
	note(device, "line", state);
}
void card_start(running_device *)
{
}
void card_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(card_t); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(card_start); break;
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "Test card"); break;
	}
}

// Entries after the tag run cs, stat, inp, utp, c1, c2, c3, c4, rst. Both reads share card_r and
// both writes share card_w, so an event does not tell utp from c1.
#define CARD(tag) \
	{ tag, DEVCB_DEVICE_HANDLER(tag, card_cs_w), DEVCB_DEVICE_HANDLER(tag, card_r), DEVCB_DEVICE_HANDLER(tag, card_r), \
	  DEVCB_DEVICE_HANDLER(tag, card_w), DEVCB_DEVICE_HANDLER(tag, card_w), DEVCB_NULL, \
	  DEVCB_DEVICE_LINE(tag, card_line_w), DEVCB_NULL, DEVCB_DEVICE_LINE(tag, card_line_w) }

// "b" binds neither `inp` nor `rst`
const abcbus_daisy_config cards[] = {
	CARD("a"),
	{ "b", DEVCB_DEVICE_HANDLER("b", card_cs_w), DEVCB_DEVICE_HANDLER("b", card_r), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ nullptr },
};
// An entry with a null tag ends each list.
const abcbus_daisy_config one_card[] = { CARD("a"), { nullptr } };
const abcbus_daisy_config no_card[] = { { nullptr } };
const abcbus_daisy_config missing_card[] = { CARD("a"), { "abc830" }, { nullptr } };

// Both cards are in every machine, even when the list names one or none, because boot() sets the
// answers of "a" and "b" whatever the list holds.
#define BUS_CONFIG(name, list) \
	MCONFIG_START(name) \
		MCONFIG_DEVICE_ADD("a", card_get_info, 0x2d) \
		MCONFIG_DEVICE_ADD("b", card_get_info, 0x2c) \
		MCONFIG_ABCBUS_ADD("abcbus", list) \
	MCONFIG_END

BUS_CONFIG(two_tokens, cards)
BUS_CONFIG(one_tokens, one_card)
BUS_CONFIG(empty_tokens, no_card)
BUS_CONFIG(missing_tokens, missing_card)

class AbcBusTest : public ::testing::Test
{
protected:
	void boot(const machine_config_token *tokens)
	{
		// A test may boot more than once: the new machine replaces the old one, and bus has to be
		// fetched again because it belonged to the old one.
		events.clear();
		m = std::make_unique<test_machine>(tokens);
		m->boot();
		bus = m->device("abcbus");
		card(m->device("a"))->answer = 0x5a;
		card(m->device("b"))->answer = 0x3c;
	}
	std::unique_ptr<test_machine> m;
	running_device *bus = nullptr;
};

TEST_F(AbcBusTest, TheSelectedCardComesThroughTheOthersAnswer0xFF)
{
	boot(one_tokens);
	EXPECT_EQ(abcbus_stat_r(bus, 0), 0xff);   // nothing selected
	abcbus_cs_w(bus, 0, 0x2d);
	EXPECT_EQ(abcbus_stat_r(bus, 0), 0x5a);
	EXPECT_EQ(abcbus_inp_r(bus, 0), 0x5a);
	abcbus_utp_w(bus, 0, 0x11);
	abcbus_c1_w(bus, 0, 0x22);
	abcbus_c2_w(bus, 0, 0x33);   // not bound
	abcbus_c4_w(bus, 0, 0x44);   // not bound
	// The values are logged in decimal: 0x11 is 17 and 0x22 is 34. The c2 and c4 writes leave no
	// event.
	EXPECT_EQ(events, (std::vector<std::string>{ "a write 17", "a write 34" }));

	// with two cards, the selected one's answer survives the AND
	boot(two_tokens);
	// "b" answers 0x3c and the unselected "a" 0xff, and 0x3c & 0xff is 0x3c.
	abcbus_cs_w(bus, 0, 0x2c);
	EXPECT_EQ(abcbus_stat_r(bus, 0), 0x3c);
	abcbus_cs_w(bus, 0, 0x2d);
	EXPECT_EQ(abcbus_stat_r(bus, 0), 0x5a);
	// "b" has no `inp`: it reads as 0 and forces the bus read to 0
	EXPECT_EQ(abcbus_inp_r(bus, 0), 0x00);
}

TEST_F(AbcBusTest, C3HandsALineHandlerBit0AndResetPulsesBoundLines)
{
	boot(two_tokens);
	// Only bit 0 counts: 0xfe gives level 0 although its other bits are set.
	for (auto [data, level] : { std::pair{ 0x00, 0 }, { 0x01, 1 }, { 0xfe, 0 }, { 0xff, 1 } })
	{
		abcbus_c3_w(bus, 0, uint8_t(data));   // selected or not
		EXPECT_EQ(card(m->device("a"))->line, level) << data;
	}
	// Drops the four line events of the loop above, so that only those of the reset are compared.
	events.clear();
	EXPECT_EQ(abcbus_rst_r(bus, 0), 0xff);   // "b" has no `rst`: skipped
	EXPECT_EQ(events, (std::vector<std::string>{ "a line 0", "a line 1" }));
}

TEST_F(AbcBusTest, AnEmptyListReads0xFFAndIgnoresWrites)
{
	boot(empty_tokens);
	abcbus_cs_w(bus, 0, 0x2d);
	abcbus_utp_w(bus, 0, 0x00);
	abcbus_c3_w(bus, 0, 0x00);
	EXPECT_EQ(abcbus_inp_r(bus, 0), 0xff);
	EXPECT_EQ(abcbus_stat_r(bus, 0), 0xff);
	EXPECT_EQ(abcbus_rst_r(bus, 0), 0xff);
	// Cards "a" and "b" exist in this machine too, but the empty list keeps the strobes from them.
	EXPECT_TRUE(events.empty());
}

TEST(AbcBus, AMissingCardStopsTheStart)
{
	// "a" is found, "abc830" is in no machine configuration here, so the start must fail with that
	// tag in the message.
	expect_fatal([] {
		test_machine m(missing_tokens);
		m.boot();
	}, "Unable to locate device 'abc830'");
}

} // namespace
