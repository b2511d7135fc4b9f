// discrete.h - the discrete-circuit sound simulator: a node list describes
// a circuit; every stream sample steps the nodes in list order, task by
// task. Drivers set input nodes through discrete_sound_w.
//
// Node numbers: NODE_00 + 8 x index (0..299); the low 3 bits pick one of a
// node's 8 outputs. NODE_SPECIAL marks entries that create no numbered
// node (outputs, logs, task bounds).
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

constexpr int32_t NODE_00 = 0x40000000;
constexpr int32_t NODE_SPECIAL = NODE_00 + 8 * 300;
constexpr int DISCRETE_MAX_NODES = 300;
constexpr int DISCRETE_MAX_INPUTS = 10;
constexpr int DISCRETE_MAX_OUTPUTS = 8;
constexpr int32_t NODE(int index) { return NODE_00 + 8 * index; }
constexpr int32_t NODE_SUB(int index, int output) { return NODE(index) + output; }

enum discrete_type : int32_t
{
	DSS_NULL = 0, DSS_NOP, DSS_ADJUSTMENT, DSS_CONSTANT, DSS_INPUT_DATA, DSS_INPUT_LOGIC, DSS_INPUT_NOT,
	DSS_INPUT_PULSE, DSS_INPUT_STREAM, DSS_INPUT_BUFFER,
	DSS_COUNTER = 10, DSS_LFSR_NOISE = 12, DSS_NOTE, DSS_NOISE, DSS_SAWTOOTHWAVE, DSS_SINEWAVE, DSS_SQUAREWAVE,
	DSS_SQUAREWFIX, DSS_SQUAREWAVE2, DSS_INVERTER_OSC, DSS_TRIANGLEWAVE, DSS_OP_AMP_OSC, DSS_SCHMITT_OSC, DSS_ADSR,
	DST_ADDER = 25, DST_CLAMP, DST_DIVIDE, DST_GAIN, DST_BITS_DECODE, DST_LOGIC_INV, DST_LOGIC_AND, DST_LOGIC_NAND,
	DST_LOGIC_OR, DST_LOGIC_NOR, DST_LOGIC_XOR, DST_LOGIC_NXOR, DST_LOGIC_DFF, DST_LOGIC_JKFF, DST_LOGIC_SHIFT,
	DST_LOOKUP_TABLE, DST_MULTIPLEX, DST_ONESHOT, DST_RAMP, DST_SAMPHOLD, DST_SWITCH, DST_ASWITCH, DST_TRANSFORM,
	DST_COMP_ADDER, DST_DAC_R1, DST_DIODE_MIX, DST_INTEGRATE, DST_MIXER, DST_OP_AMP, DST_OP_AMP_1SHT, DST_TVCA_OP_AMP,
	DST_VCA, DST_FILTER1, DST_FILTER2, DST_SALLEN_KEY, DST_CRFILTER, DST_OP_AMP_FILT, DST_RC_CIRCUIT_1, DST_RCDISC,
	DST_RCDISC2, DST_RCDISC3, DST_RCDISC4, DST_RCDISC5, DST_RCINTEGRATE, DST_RCDISC_MOD, DST_RCFILTER,
	DST_RCFILTER_SW, DST_RCFILTERN, DST_RCDISCN, DST_RCDISC2N, DSD_555_ASTBL, DSD_555_MSTBL, DSD_555_CC,
	DSD_555_VCO1, DSD_566, DSD_LS624, DSD_LS629, DST_CUSTOM,
	DSO_CSVLOG = 83, DSO_WAVELOG, DSO_TASK_START, DSO_TASK_END, DSO_TASK_SYNC, DSO_OUTPUT,
	DSO_IMPORT, DSO_REPLACE, DSO_DELETE
};

// Option numbers of the logic nodes:
// - DST_LOGIC_SHIFT options: bits 0-1 clock (0 falling edge, 1 rising
//   edge, 2 the clock is a shift count, 3 the clock is a frequency); bit 4
//   reset while the reset input is true (else while false); bit 5 shift
//   right (else left).
// - DST_ONESHOT type: bit 0 rising trigger (else falling), bit 1
//   retriggerable, bit 2 inverted output.
// - DST_SAMPHOLD clock type: 0 rising, 1 falling, 2 while true, 3 while
//   false.

struct discrete_block
{
	int32_t node;
	int32_t type;
	int32_t active_inputs;
	int32_t input_node[DISCRETE_MAX_INPUTS];
	double initial[DISCRETE_MAX_INPUTS];
	const void *custom;
	const char *name;
};

struct node_description;
struct discrete_info;
typedef void (*discrete_node_func)(node_description *node);

// One row of the module table; node types of later kinds plug in as rows.
struct discrete_module
{
	int32_t type;
	const char *name;
	int32_t num_output;
	uint32_t contextsize;
	discrete_node_func reset, step, start, stop;
};

// The custom record of a DST_CUSTOM entry: a module of the driver's own,
// and the custom record its node gets.
struct discrete_custom_info
{
	discrete_module module;
	const void *custom;
};

struct discrete_task;

struct node_description
{
	double output[DISCRETE_MAX_OUTPUTS];
	discrete_node_func step;
	void *context;
	const double *input[DISCRETE_MAX_INPUTS];
	int32_t active_inputs;
	uint32_t input_is_node;
	const void *custom;
	const discrete_module *module;
	discrete_info *info;
	const discrete_block *block;
	uint64_t run_time;
};

// Device state: the token holds a pointer to the running network.
struct discrete_info
{
	running_device *device;
	int32_t sample_rate;
	double sample_time;
	double neg_sample_time;
	struct discrete_network *net;
};

// Custom record of DST_COMP_ADDER: type 0 adds capacitors in parallel,
// type 1 resistors; c_default is always present, c[j] switched by select
// bit j.
struct discrete_comp_adder_table
{
	int32_t type;
	double c_default;
	int32_t length;
	double c[8];
};

// Custom record of DST_MIXER: type 0 resistor mixer, 1 op-amp mixer; per
// input a resistor, an optional node giving extra series resistance and a
// coupling capacitor.
struct discrete_mixer_desc
{
	int32_t type;
	double r[8];
	int32_t r_node[8];
	double c[8];
	double r_i, r_f, c_f, c_amp, v_ref, gain;
};

// Custom record of DST_DAC_R1: a resistor per bit (0 = none), a bias
// voltage through r_bias, a resistor to ground and a filter capacitor
// (each 0 = none).
struct discrete_dac_r1_desc
{
	int32_t ladder_length;
	double r[8];
	double v_bias, r_bias, r_gnd, c_filter;
};

// Function codes of the switched current paths of DST_INTEGRATE and
// DST_TVCA_OP_AMP, tested on the trigger inputs: 0 (or above 8) always,
// 1 TRG0, 2 !TRG0, 3 TRG1, 4 !TRG1, 5 TRG2, 6 !TRG2, 7 TRG0 && TRG1,
// 8 !(TRG0 && TRG1).

// Custom record of DST_INTEGRATE. type 0: op-amp integrator reset to its
// top by TRG0; 0x100: Norton integrator charged by TRG0 through r2; 0x110:
// Norton integrator with paths switched by f0 (r1, discharge), f1 (r2) and
// f2 (r3).
struct discrete_integrate_desc
{
	int32_t type;
	double r1, r2, r3, c, v_in, v_p;
	double f0, f1, f2;
};

// Custom record of DST_OP_AMP: a Norton op-amp stage (type 0x100) with
// in0 through r1 to the inverting input, in1 through r2 to the other, r3
// from the supply, r4 and c in the feedback.
struct discrete_op_amp_desc
{
	int32_t type;
	double r1, r2, r3, r4, c, v_n, v_p;
};

// Custom record of DST_OP_AMP_1SHT: a Norton op-amp one-shot.
struct discrete_op_amp_1sht_desc
{
	int32_t type;
	double r1, r2, r3, r4, r5, c1, c2, v_n, v_p;
};

// Custom record of DST_TVCA_OP_AMP: a Norton op-amp VCA with three
// switched capacitor paths.
struct discrete_tvca_op_amp_desc
{
	double r1, r2, r3, r4, r5, r6, r7, r8, r9, r10, r11;
	double c1, c2, c3, c4;
	double v_c1, v_c2, v_c3, v_p;
	int32_t f0, f1, f2, f3, f4, f5;
};

// Clock types of DSS_COUNTER, DSS_NOTE and DSS_LFSR_NOISE: bits 0-1 how
// the clock input counts, bits 4-5 how the output carries the position of
// the last count within the sample; 0x08 makes a counter a 7492.
enum : int32_t
{
	DISC_CLK_ON_F_EDGE = 0x00, DISC_CLK_ON_R_EDGE = 0x01, DISC_CLK_BY_COUNT = 0x02, DISC_CLK_IS_FREQ = 0x03,
	DISC_OUT_IS_LEVEL = 0x00, DISC_OUT_IS_ENERGY = 0x10, DISC_OUT_HAS_XTIME = 0x20, DISC_COUNTER_IS_7492 = 0x08
};

// LFSR functions, applied to (a, b) under a mask.
enum : int32_t
{
	DISC_LFSR_XOR, DISC_LFSR_OR, DISC_LFSR_AND, DISC_LFSR_XNOR, DISC_LFSR_NOR, DISC_LFSR_NAND, DISC_LFSR_IN0,
	DISC_LFSR_IN1, DISC_LFSR_NOT_IN0, DISC_LFSR_NOT_IN1, DISC_LFSR_REPLACE, DISC_LFSR_XOR_INV_IN0,
	DISC_LFSR_XOR_INV_IN1
};
enum : int32_t
{
	DISC_LFSR_FLAG_OUT_INVERT = 0x01, DISC_LFSR_FLAG_RESET_TYPE_H = 0x02, DISC_LFSR_FLAG_OUT_F0 = 0x04,
	DISC_LFSR_FLAG_OUTPUT_SR_SN1 = 0x08
};

// Custom record of DSS_LFSR_NOISE.
struct discrete_lfsr_desc
{
	int32_t clock_type, bitlength, reset_value;
	int32_t feedback_bitsel0, feedback_bitsel1, feedback_function0, feedback_function1, feedback_function2;
	int32_t feedback_function2_mask, flags, output_bit;
};

// Custom record of DSS_INVERTER_OSC; options bits 0-3 circuit type 0-4,
// 0x10 logic output.
struct discrete_inverter_osc_desc
{
	double vB, vOutLow, vOutHigh, vInRise, vInFall, clamp;
	int32_t options;
};

// Custom record of DSS_SCHMITT_OSC; options 0x01 the input is a voltage,
// bits 1-2 enable gating (0 AND, 2 NAND, 4 OR, 6 NOR).
struct discrete_schmitt_osc_desc
{
	double rIn, rFeedback, c, trshRise, trshFall, vGate;
	int32_t options;
};

// Custom record of DSS_OP_AMP_OSC: type = circuit (bits 4-8) | output
// type (bits 0-2); r1..r8 may be node numbers.
struct discrete_op_amp_osc_info
{
	uint32_t type;
	double r1, r2, r3, r4, r5, r6, r7, r8, c, vP;
};

// Custom record of DST_SALLEN_KEY and DST_OP_AMP_FILT (0 = no resistor).
struct discrete_op_amp_filt_info
{
	double r1, r2, r3, r4, rF, c1, c2, c3, vRef, vP, vN;
};

// Custom records of the 555 nodes: options bits 0-2 output type, 0x10 AC
// output, 0x80 the type's alternate charge path; monostable bits 5-6
// trigger type. -1 selects a default voltage.
struct discrete_555_desc
{
	int32_t options;
	double v_pos, v_charge, v_out_high;
};

struct discrete_555_cc_desc
{
	int32_t options;
	double v_pos, v_cc_source, v_out_high, v_cc_junction;
};

struct discrete_555_vco1_desc
{
	int32_t options;
	double r1, r2, r3, r4, c, v_pos, v_charge, v_out_high;
};

void discrete_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_DISCRETE discrete_get_info

// Sets an input node (offset = its node number).
void discrete_sound_w(running_device *device, uint32_t offset, uint8_t data);
// Reads output (offset & 7) of a node, as its low 8 bits.
uint8_t discrete_sound_r(running_device *device, uint32_t offset);
