// Resistor networks: divider weights and outputs, the node model, PROM
// decoding and the errors.
#include "emu/video/resnet.h"

#include "../gfxmachine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const machine_config_token bare_config[] = { TOKEN_UINT32(MACHINE_TOKEN_END) };
const game_driver bare_driver = gfxtest_driver("resnet", bare_config);

TEST(ResistorWeights, DividersScaleToTheRange)
{
	const int two[2] = { 1000, 2000 };
	double w[2];
	EXPECT_NEAR(compute_resistor_weights(0, 255, -1, 2, two, w, 0, 0, 0, nullptr, nullptr, 0, 0, 0, nullptr, nullptr,
	                                     0, 0),
	            1.0, 1e-7);
	EXPECT_NEAR(w[0], 170.0, 1e-7);
	EXPECT_NEAR(w[1], 85.0, 1e-7);

	const int three[3] = { 1000, 470, 220 };
	double w3[3];
	const double scale = compute_resistor_weights(0, 255, -1, 3, three, w3, 1000, 0, 0, nullptr, nullptr, 0, 0, 0,
	                                              nullptr, nullptr, 0, 0);
	EXPECT_NEAR(scale, 1.1303, 1e-4);
	EXPECT_NEAR(w3[0], 33.23, 0.01);
	EXPECT_NEAR(w3[1], 70.71, 0.01);
	EXPECT_NEAR(w3[2], 151.06, 0.01);

	// a given scaler is used as it is; the widest network sets the automatic one
	double a[2], b[3];
	EXPECT_EQ(compute_resistor_weights(0, 255, 0.5, 2, two, a, 0, 0, 3, three, b, 1000, 0, 0, nullptr, nullptr, 0, 0),
	          0.5);
	EXPECT_NEAR(a[0], 85.0, 1e-7);
}

TEST(ResistorWeights, NetOutputsCoverEveryCombination)
{
	const int two[2] = { 1000, 2000 };
	double out[4];
	const double scale = compute_resistor_net_outputs(0, 255, -1, 2, two, out, 1000, 1000, 0, nullptr, nullptr, 0, 0,
	                                                  0, nullptr, nullptr, 0, 0);
	// an input at 1 disconnects its resistor: 400, 667, 500 and 1000 ohms
	// to ground against 1 kohm up, from 72.86 to 127.5 before scaling
	EXPECT_NEAR(scale, 255.0 / (127.5 - 255.0 * 400 / 1400), 1e-9);
	EXPECT_NEAR(out[0], 0.0, 1e-9);
	EXPECT_NEAR(out[1], 136.0, 1e-9);
	EXPECT_NEAR(out[2], 56.6667, 1e-4);
	EXPECT_NEAR(out[3], 255.0, 1e-9);
}

TEST(ResistorWeights, Errors)
{
	const std::vector<int> many(19, 1000);
	std::vector<double> w(19);
	EXPECT_EQ(fatal_text([&] {
		compute_resistor_weights(0, 255, -1, 1, many.data(), w.data(), 0, 0, 19, many.data(), w.data(), 0, 0, 0,
		                         nullptr, nullptr, 0, 0);
	}),
	          "compute_resistor_weights(): too many resistors in net #1. The maximum allowed is 18, the number "
	          "requested was: 19\n");
	EXPECT_EQ(fatal_text([&] {
		compute_resistor_net_outputs(0, 255, -1, 0, nullptr, nullptr, 0, 0, 0, nullptr, nullptr, 0, 0, 0, nullptr,
		                             nullptr, 0, 0);
	}),
	          "compute_resistor_net_outputs(): no input data\n");
}

// One 1 kohm input with a 1 kohm pull-down on every channel.
resnet_info single_input(uint32_t options)
{
	resnet_info info{};
	info.options = options;
	for (resnet_channel &chan : info.rgb)
	{
		chan.num = 1;
		chan.R[0] = 1000;
		chan.rGnd = 1000;
	}
	return info;
}

TEST(ResistorNetwork, NodeModel)
{
	const resnet_info ttl = single_input(RES_NET_VIN_TTL_OUT);
	EXPECT_EQ(compute_res_net(0, 0, &ttl), 1);
	EXPECT_EQ(compute_res_net(1, 0, &ttl), 99);

	// open collector: high inputs float, the node stays near the low level
	const resnet_info open = single_input(RES_NET_VIN_OPEN_COL);
	for (int inputs : { 0, 1 })
	{
		EXPECT_GE(compute_res_net(inputs, 1, &open), 0);
		EXPECT_LE(compute_res_net(inputs, 1, &open), 2);
	}
	const resnet_info inverted = single_input(RES_NET_VIN_VCC | RES_NET_MONITOR_INVERT);
	EXPECT_EQ(compute_res_net(0, 2, &inverted), 255);

	resnet_info bad = single_input(RES_NET_AMP_USE_GLOBAL);
	bad.rgb[1].options = 5;
	EXPECT_EQ(fatal_text([&] { compute_res_net(0, 1, &bad); }), "compute_res_net: Unknown amplifier type");
}

TEST(ResistorNetwork, PromColours)
{
	gfxtest_machine machine(&bare_driver);
	const resnet_info info = single_input(RES_NET_VIN_TTL_OUT);
	// red from bit 0 of the first byte, green from bit 1 of it shifted down,
	// blue from bit 4 of the byte 2 on, shifted down 4
	const resnet_decode decode = { 1, 0, 1, { 0, 0, 2 }, { 0, 1, 4 }, { 1, 1, 1 } };
	const uint8_t prom[4] = { 0x01, 0x02, 0x00, 0x10 };
	uint32_t *colours = compute_res_net_colors(machine, prom, &decode, &info);
	EXPECT_EQ(colours[0], 0xff630101u);
	EXPECT_EQ(colours[1], 0xff016363u);
}

} // namespace
