// resnet.h - colour intensities from the resistor networks between a
// machine's digital colour outputs and its monitor inputs.
//
// The weight routines treat each network as a plain divider between a low
// and a high level and give per-bit weights (compute_resistor_weights) or
// per-combination outputs (compute_resistor_net_outputs) already scaled to
// the caller's range. The network model (compute_res_net) solves one node
// with driver output levels, a pull-up to a bias voltage, a pull-down, an
// amplifier stage and a monitor type, and gives an intensity of 0-255.
#pragma once

#include <cstdint>

class running_machine;

/* ----- option word (global, and per channel for the amplifier and bias) ----- */

#define RES_NET_AMP_USE_GLOBAL  0x0000   // keep the channel's minimum output and cut-off
#define RES_NET_AMP_NONE        0x0001   // minimum output 0, cut-off 0
#define RES_NET_AMP_MINOUT_0V9  0x0002   // minimum output 0.9 V, cut-off 0
#define RES_NET_AMP_CUTOFF_0V7  0x0003   // minimum output 0, cut-off 0.7 V
#define RES_NET_AMP_CUSTOM      0x0004   // the channel's values
#define RES_NET_AMP_MASK        0x0007

#define RES_NET_VCC_5V          0x0000
#define RES_NET_VCC_CUSTOM      0x0008   // the record's supply voltage
#define RES_NET_VCC_MASK        0x0008

#define RES_NET_VBIAS_USE_GLOBAL 0x0000
#define RES_NET_VBIAS_5V        0x0010
#define RES_NET_VBIAS_4V        0x0020
#define RES_NET_VBIAS_CUSTOM    0x0030
#define RES_NET_VBIAS_MASK      0x0030

#define RES_NET_VIN_OPEN_COL    0x0000   // low 0.05 V, high inputs float
#define RES_NET_VIN_VCC         0x0100   // low 0 V, high the supply voltage
#define RES_NET_VIN_TTL_OUT     0x0200   // low 0.05 V, high 4.0 V through 50 ohms
#define RES_NET_VIN_CUSTOM      0x0300   // the record's levels and open-collector flag
#define RES_NET_VIN_MASK        0x0300

#define RES_NET_MONITOR_DIRECT        0x0000
#define RES_NET_MONITOR_INVERT        0x1000
#define RES_NET_MONITOR_INVERT_OFFSET 0x2000   // supply - v - 0.7, within 0 .. supply - 1.4
#define RES_NET_MONITOR_LOADED        0x3000   // direct, 5.6 kohm parallel to the pull-down
#define RES_NET_MONITOR_MASK          0x3000

#define RES_NET_CHAN_RED   0
#define RES_NET_CHAN_GREEN 1
#define RES_NET_CHAN_BLUE  2

#define RES_NET_MAX_COMP 3

struct resnet_channel
{
	uint32_t options;     // amplifier (bits 0-2) and bias (bits 4-5)
	double   rBias;       // pull-up to the bias voltage; 0 = none
	double   rGnd;        // pull-down to 0 V; 0 = none
	int      num;         // inputs, 0 to 8
	double   R[8];        // least significant input first; 0 = not connected
	double   minout;
	double   cut;
	double   vBias;
};

struct resnet_info
{
	uint32_t       options;
	resnet_channel rgb[3];
	double         vcc;       // with RES_NET_VCC_CUSTOM
	double         vOL;       // with RES_NET_VIN_CUSTOM
	double         vOH;
	uint8_t        OpenCol;
};

// How the colour bits come from PROM bytes: component j's byte for channel
// c is at offset[3j + c], shifted right by a positive shift (left by the
// magnitude of one that is not), masked with the low 8 bits of mask.
struct resnet_decode
{
	int      numcomp;
	int      start;
	int      end;         // inclusive
	uint16_t offset[3 * RES_NET_MAX_COMP];
	int16_t  shift[3 * RES_NET_MAX_COMP];
	uint16_t mask[3 * RES_NET_MAX_COMP];
};

// The channel's intensity for an input bit pattern; not clamped.
int compute_res_net(int inputs, int channel, const resnet_info *di);

// Colours start .. end as 0xFFRRGGBB, in the machine's pool.
uint32_t *compute_res_net_colors(running_machine *machine, const uint8_t *prom, const resnet_decode *rdi,
                                 const resnet_info *di);

// A network with a count of 0 or less is absent. A scaler below 0 scales
// the largest network to maximum; the scale used is returned.
double compute_resistor_weights(int minval, int maxval, double scaler, int count_1, const int *resistances_1,
                                double *weights_1, int pulldown_1, int pullup_1, int count_2,
                                const int *resistances_2, double *weights_2, int pulldown_2, int pullup_2,
                                int count_3, const int *resistances_3, double *weights_3, int pulldown_3,
                                int pullup_3);
// outputs receive 2^count entries, one per input combination.
double compute_resistor_net_outputs(int minval, int maxval, double scaler, int count_1, const int *resistances_1,
                                    double *outputs_1, int pulldown_1, int pullup_1, int count_2,
                                    const int *resistances_2, double *outputs_2, int pulldown_2, int pullup_2,
                                    int count_3, const int *resistances_3, double *outputs_3, int pulldown_3,
                                    int pullup_3);
