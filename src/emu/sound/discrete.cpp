// discrete.cpp - the discrete-circuit sound simulator: list expansion and
// checks, node creation and linking, the stream update and the input,
// output and gain modules. The tasks run on worker threads
// (discrete_task.cpp).
#include "emu/sound/discrete.h"
#include "emu/sound/discrete_node.h"
#include "emu/sound/discrete_task.h"

#include "emu/sound/wavwrite.h"

#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

// Nodes and contexts take whole cache lines: tasks on different threads
// write neighbouring nodes every sample.
struct alignas(64) cache_line
{
	uint8_t bytes[64];
};

// Everything one device builds from its list. Only storage owns node memory; nodes, indexed_node,
// outputs and inputs point into it. Nodes also keep pointers into blocks, both to their entry and
// to its static input values, so blocks must not grow or move once the first node exists.
struct discrete_network
{
	std::vector<discrete_block> blocks;
	std::vector<node_description *> nodes;
	std::vector<std::unique_ptr<cache_line[]>> storage; // the nodes and their contexts
	// Indexed by node number, null where the list defines none. Entries with NODE_SPECIAL (logs,
	// outputs, task marks) are never put here, so they cannot be found or referenced.
	node_description *indexed_node[DISCRETE_MAX_NODES] = {};
	std::vector<node_description *> outputs;
	std::vector<node_description *> inputs; // stream and buffer inputs
	sound_stream *stream = nullptr;
	discrete_scheduler sched;
};

// Usable only while info->net is set: discrete_start assigns it after linking the nodes and
// discrete_stop clears it.
discrete_scheduler &discrete_sched(discrete_info *info) { return info->net->sched; }

namespace {

// Shared by the data, logic, not, pulse, stream and buffer inputs.
struct input_context
{
	// Points into the buffer of the stream update in progress; discrete_stream_update sets it and
	// the step advances it by one for each sample.
	const stream_sample_t *ptr; // stream input read position, or none
	double gain, offset;
	uint8_t data;
	uint8_t is_stream, is_buffered;
	int32_t stream_in_number;
	sound_stream *buffer_stream;
};

// Node numbers are 8 apart and the low three bits choose an output: NODE_00 + 42 is output 2 of
// node 5. The upper bound lets NODE_SPECIAL through, so a caller must check the index before using
// it on indexed_node.
inline bool is_node_ref(int32_t v) { return v > NODE_00 && v <= NODE_00 + 8 * DISCRETE_MAX_NODES; }
inline int node_index(int32_t v) { return (v - NODE_00) >> 3; }

// The low 16 bits of the truncated value: 40000 gives 0x9C40.
inline int16_t cut_to_int16(double v) { return int16_t(uint16_t(uint32_t(discrete_trunc(v)))); }

// Holds out-of-range values at the limits instead of wrapping: 40000 gives 32767. The wave log
// uses it, where a wrapped sample would be heard as a jump.
inline int16_t clamp_to_int16(double v)
{
	const int32_t i = discrete_trunc(v);
	return int16_t(std::min<int32_t>(32767, std::max<int32_t>(-32768, i)));
}

void dss_constant_reset(node_description *node) { node->output[0] = *node->input[0]; }

// Inputs are 0 gain, 1 offset and 2 initial value. The data, logic and not types have no step, so
// the output set here stands until discrete_sound_w changes it. An initial 0 on the not type
// stores 1, the same inversion a write gets.
void dss_input_reset(node_description *node)
{
	input_context *c = static_cast<input_context *>(node->context);
	c->is_buffered = c->is_stream = 0;
	c->gain = *node->input[0];
	c->offset = *node->input[1];
	const double init = *node->input[2];
	switch (node->module->type)
	{
		case DSS_INPUT_DATA: c->data = uint8_t(cut_to_int16(init)); break;
		case DSS_INPUT_NOT: c->data = init == 0 ? 1 : 0; break;
		default: c->data = init != 0 ? 1 : 0; break;
	}
	node->output[0] = c->data * c->gain + c->offset;
}

// A write shows at once with gain and offset, then for one sample as the
// raw value; after that the node is back at its initial value.
void dss_input_pulse_step(node_description *node)
{
	input_context *c = static_cast<input_context *>(node->context);
	node->output[0] = c->data;
	c->data = uint8_t(cut_to_int16(*node->input[2]));
}

// Clears only the running state. The stream number, gain, offset and buffer flag are set once by
// the start routine and must survive a reset.
void dss_input_stream_reset(node_description *node)
{
	input_context *c = static_cast<input_context *>(node->context);
	c->ptr = nullptr;
	c->data = 0;
}

// Repeats the held byte for the whole span. discrete_sound_w therefore has to update this stream
// before it changes the byte, or the new value would also fill the time before the write.
void dss_input_buffer_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	const node_description *node = static_cast<const node_description *>(param);
	std::fill(outputs[0], outputs[0] + samples, static_cast<const input_context *>(node->context)->data);
}

// Needs info->net and its stream, so module starts run after stream_create. Inputs are 0 stream
// number, 1 gain and 2 offset; they are read once here, so later changes to gain or offset have no
// effect.
void dss_input_stream_start(node_description *node)
{
	input_context *c = static_cast<input_context *>(node->context);
	discrete_info *info = node->info;
	c->is_stream = 1;
	c->stream_in_number = discrete_trunc(*node->input[0]);
	c->gain = *node->input[1];
	c->offset = *node->input[2];
	c->ptr = nullptr;
	// the update indexes the stream's inputs by this number
	if (c->stream_in_number < 0 || c->stream_in_number >= stream_input_count(info->net->stream))
		throw emu_fatalerror("discrete_start - NODE_%02d reads non existent stream input %d",
		                     node_index(node->block->node), c->stream_in_number);
	c->is_buffered = node->module->type == DSS_INPUT_BUFFER;
	if (c->is_buffered)
	{
		// The buffer stream runs at the network's own sample rate and feeds the chosen input.
		// Written bytes thus arrive as ordinary stream samples, each at the sample where it was
		// written.
		c->buffer_stream = stream_create(info->device, 0, 1, info->sample_rate, node, dss_input_buffer_update);
		stream_set_input(info->net->stream, c->stream_in_number, c->buffer_stream, 0, 1.0f);
	}
}

void dss_input_stream_step(node_description *node)
{
	input_context *c = static_cast<input_context *>(node->context);
	node->output[0] = c->ptr ? *c->ptr++ * c->gain + c->offset : 0;
}

struct adjustment_context
{
	const input_port_config *port;
	int32_t lastpval;
	int32_t pmin;
	double pscale;
	double min;
	double scale;
};

// Inputs: 0 MIN, 1 MAX, 2 LOG, 4 PMIN, 5 PMAX; the custom text is a port tag.
void dss_adjustment_step(node_description *node)
{
	adjustment_context *c = static_cast<adjustment_context *>(node->context);
	const int32_t raw = int32_t(input_port_read_direct(c->port));
	if (raw == c->lastpval)
		return;
	c->lastpval = raw;
	// Widening to 64 bits keeps the subtraction from overflowing when the port value and PMIN lie
	// far apart.
	const double v = double(int64_t(raw) - c->pmin) * c->pscale * c->scale + c->min;
	node->output[0] = *node->input[2] != 0 ? std::pow(10.0, v) : v;
}

void dss_adjustment_reset(node_description *node)
{
	adjustment_context *c = static_cast<adjustment_context *>(node->context);
	const char *tag = static_cast<const char *>(node->custom);
	c->port = tag ? input_port_by_tag(node->info->device->machine, tag) : nullptr;
	if (!c->port)
		throw emu_fatalerror("DISCRETE_ADJUSTMENT - NODE_%d has invalid tag", node_index(node->block->node));
	// A marker that differs from the expected port values, so that the step called at the end of
	// this reset computes the output.
	c->lastpval = INT32_MAX;
	c->pmin = discrete_trunc(*node->input[4]);
	c->pscale = 1.0 / (*node->input[5] - *node->input[4]);
	const double lo = *node->input[0], hi = *node->input[1];
	if (*node->input[2] != 0)
	{
		// The logarithm needs a positive limit, so a limit of 0 or less counts as 1, which is
		// exponent 0.
		c->min = std::log10(lo > 0 ? lo : 1.0);
		c->scale = std::log10(hi > 0 ? hi : 1.0) - c->min;
	}
	else
	{
		c->min = lo;
		c->scale = hi - lo;
	}
	dss_adjustment_step(node);
}

void dst_gain_step(node_description *node) { node->output[0] = *node->input[0] * *node->input[1] + *node->input[2]; }

// Input 0 enables the sum. All four terms are read whatever the number of active inputs; an unused
// one supplies its static value from the list.
void dst_adder_step(node_description *node)
{
	node->output[0] = *node->input[0] != 0 ? *node->input[1] + *node->input[2] + *node->input[3] + *node->input[4] : 0;
}

void dst_clamp_step(node_description *node)
{
	const double in = *node->input[0], lo = *node->input[1], hi = *node->input[2];
	node->output[0] = in < lo ? lo : in > hi ? hi : in;
}

// Input 0 enables the division. A divisor of 0 gives the largest finite double, whatever the
// dividend, so no infinity or NaN from it reaches the nodes that follow.
void dst_divide_step(node_description *node)
{
	if (*node->input[0] == 0)
		node->output[0] = 0;
	else if (*node->input[2] == 0)
		node->output[0] = 1.7976931348623157e308;
	else
		node->output[0] = *node->input[1] / *node->input[2];
}

void dst_logic_inv_step(node_description *node) { node->output[0] = *node->input[0] == 0 ? 1 : 0; }

// Folds four inputs, starting from true for AND and false for OR. Inputs beyond the active ones
// take part with their static values, so an unused AND input has to be non-zero. NAND of 1, 1, 0,
// 1 folds to false and is inverted to 1.
template <bool any, bool invert> void dst_logic_step(node_description *node)
{
	bool r = !any;
	for (int k = 0; k < 4; k++)
		r = any ? (r || *node->input[k] != 0) : (r && *node->input[k] != 0);
	node->output[0] = (r != invert) ? 1 : 0;
}

constexpr int TRANSFORM_STACK = 16;

// Checked once at start: every token known, the stack never over- or
// under-runs, so the step needs no checks.
void dst_transform_start(node_description *node)
{
	const char *text = static_cast<const char *>(node->custom);
	if (!text)
		text = "";
	// Follows the step's stack pointer: digits and P push one entry, a two-operand operator pops
	// one, and a, i and ! leave it alone. A depth of 16 still fits, since the last entry written
	// is then stack[15].
	int depth = 0;
	for (const char *p = text; *p; p++)
	{
		if (!std::strchr("01234P+-*/><=&|^ai!", *p))
			throw emu_fatalerror("dst_transform_step - Invalid function type/variable passed: %s", text);
		if (std::strchr("01234P", *p))
			depth++;
		else if (std::strchr("+-*/><=&|^", *p))
			depth--;
		if (depth > TRANSFORM_STACK || depth < 0)
			throw emu_fatalerror("dst_transform_step - Stack out of range in expression: %s", text);
	}
}

// Evaluates the text in postfix order with the newest value in top and older ones on the stack.
// With inputs 5, 3 and 4, "01-2*" gives 5 - 3 = 2, then 2 x 4 = 8. The first digit pushes the
// HUGE_VAL placeholder.
void dst_transform_step(node_description *node)
{
	const char *text = static_cast<const char *>(node->custom);
	double stack[TRANSFORM_STACK];
	int sp = 0;
	double top = HUGE_VAL;
	for (const char *p = text ? text : ""; *p; p++)
	{
		const char c = *p;
		if (c >= '0' && c <= '4')
		{
			stack[sp++] = top;
			top = *node->input[c - '0'];
			continue;
		}
		switch (c)
		{
			// P duplicates the top value, so "0P*" squares input 0.
			case 'P': stack[sp++] = top; continue;
			case 'a': top = std::fabs(top); continue;
			case 'i': top = -top; continue;
			case '!': top = top == 0 ? 1 : 0; continue;
		}
		const double x = stack[--sp];
		switch (c)
		{
			case '+': top = x + top; break;
			case '-': top = x - top; break;
			case '*': top = x * top; break;
			case '/': top = x / top; break;
			case '>': top = x > top ? 1 : 0; break;
			case '<': top = x < top ? 1 : 0; break;
			// Equality and the bit operators work on truncated integers: 2.7 and 2.1 count as
			// equal. The comparisons > and < use the full values.
			case '=': top = discrete_trunc(x) == discrete_trunc(top) ? 1 : 0; break;
			case '&': top = discrete_trunc(x) & discrete_trunc(top); break;
			case '|': top = discrete_trunc(x) | discrete_trunc(top); break;
			case '^': top = discrete_trunc(x) ^ discrete_trunc(top); break;
		}
	}
	node->output[0] = top;
}

struct comp_adder_context
{
	double total[256];
	int32_t mask;
};

void dst_comp_adder_start(node_description *node)
{
	const discrete_comp_adder_table *t = static_cast<const discrete_comp_adder_table *>(node->custom);
	if (!t || t->length < 0 || t->length > 8)
		throw emu_fatalerror("dst_comp_adder - Invalid length on NODE_%02d", (node->block->node - NODE_00) >> 3);
}

// Works out the result of every select value in advance, so the step is a single lookup. Type 0
// adds values: default 1 with parts 2 and 4 gives 7 for select 3. Type 1 combines them as parallel
// resistors: 100 and 100 give 50. Another type gives 0.
void dst_comp_adder_reset(node_description *node)
{
	const discrete_comp_adder_table *t = static_cast<const discrete_comp_adder_table *>(node->custom);
	comp_adder_context *c = static_cast<comp_adder_context *>(node->context);
	const int length = t ? std::min(8, std::max(0, t->length)) : 0;
	c->mask = (1 << length) - 1;
	for (int i = 0; i <= c->mask; i++)
	{
		double total = 0;
		if (t->type == 0)
		{
			total = t->c_default;
			for (int j = 0; j < length; j++)
				if (i & (1 << j))
					total += t->c[j];
		}
		else if (t->type == 1)
		{
			// Sums conductances. A value of 0 means the resistor is absent, so it is left out
			// instead of being divided by.
			double g = t->c_default != 0 ? 1.0 / t->c_default : 0;
			for (int j = 0; j < length; j++)
				if ((i & (1 << j)) && t->c[j] != 0)
					g += 1.0 / t->c[j];
			total = g != 0 ? 1.0 / g : 0;
		}
		c->total[i] = total;
	}
	node->output[0] = c->total[0];
}

// The select is masked to the table's combinations.
void dst_comp_adder_step(node_description *node)
{
	comp_adder_context *c = static_cast<comp_adder_context *>(node->context);
	// With three parts the mask is 7, so a select of 9 reads entry 1; no select value can index
	// outside the filled entries.
	node->output[0] = c->total[discrete_trunc(*node->input[0]) & c->mask];
}

// Type 0 is a plain resistor mix, type 1 an inverting stage with feedback r_f, and type 2 the same
// stage behind an extra resistor r_i. r_total holds the sum of the fixed conductances, not a
// resistance. Each exponent is the share of the remaining gap its capacitor closes in one sample.
struct mixer_context
{
	int32_t type, size;
	uint32_t r_node_bit_flag, c_bit_flag;
	double r_total;
	const double *r_node[8];
	double r_last[8], exponent_rc[8], v_cap[8];
	double exponent_c_f, exponent_c_amp, v_cap_f, v_cap_amp, gain;
};

// Input 0 is the enable and up to eight signals follow, which is what the arrays of the context
// can hold.
void dst_mixer_start(node_description *node)
{
	if (!node->custom || node->active_inputs < 1 || node->active_inputs > 9)
		throw emu_fatalerror("dst_mixer - Invalid number of inputs on NODE_%02d", (node->block->node - NODE_00) >> 3);
}

// The input's series resistance through the mixer's topology.
inline double mixer_rc_r(const mixer_context *c, const discrete_mixer_desc *d, double r)
{
	if (c->type == 1)
		return r;
	if (c->type == 2)
		return r + d->r_i;
	return d->r_f != 0 ? discrete_parallel(r, d->r_f) : r;
}

void dst_mixer_reset(node_description *node)
{
	const discrete_mixer_desc *d = static_cast<const discrete_mixer_desc *>(node->custom);
	mixer_context *c = static_cast<mixer_context *>(node->context);
	c->r_node_bit_flag = c->c_bit_flag = 0;
	for (int k = 0; k < 8; k++)
	{
		// An entry in r_node names a node output used as a variable resistance in series with
		// r[k]. Only its address is taken here; the step reads the present value each sample. A
		// number that finds no node leaves the input with its fixed resistor alone.
		node_description *n = d->r_node[k] ? discrete_find_node(node->info, uint32_t(d->r_node[k])) : nullptr;
		c->r_node[k] = n ? &n->output[d->r_node[k] & 7] : nullptr;
		if (n)
			c->r_node_bit_flag |= 1u << k;
		if (d->c[k] != 0)
			c->c_bit_flag |= 1u << k;
	}
	c->size = node->active_inputs - 1;
	c->type = d->type == 1 && d->r_i != 0 ? 2 : d->type;
	c->r_total = 0;
	for (int k = 0; k < c->size; k++)
	{
		// Variable inputs are left out of the fixed sum because the step adds their conductance
		// anew for each sample.
		if (d->r[k] != 0 && d->r_node[k] == 0)
			c->r_total += 1.0 / d->r[k];
		c->v_cap[k] = 0;
		c->exponent_rc[k] = 0;
		// a variable-resistor input recomputes its factor on the first step
		c->r_last[k] = std::nan("");
		if (d->c[k] != 0 && d->r_node[k] == 0)
			c->exponent_rc[k] = discrete_rc_factor(node, mixer_rc_r(c, d, d->r[k]), d->c[k]);
	}
	if (c->type == 0 && d->r_f != 0)
		c->r_total += 1.0 / d->r_f;
	if (c->type == 2)
		c->r_total += 1.0 / d->r_i;
	c->v_cap_f = c->exponent_c_f = 0;
	if (d->c_f != 0)
		c->exponent_c_f = discrete_rc_factor(node, d->type == 1 ? d->r_f : 1.0 / c->r_total, d->c_f);
	c->v_cap_amp = c->exponent_c_amp = 0;
	if (d->c_amp != 0)
		c->exponent_c_amp = discrete_rc_factor(node, 100000, d->c_amp);
	if (c->type == 2)
		c->gain = d->r_f / d->r_i;
	node->output[0] = 0;
}

void dst_mixer_step(node_description *node)
{
	const discrete_mixer_desc *d = static_cast<const discrete_mixer_desc *>(node->custom);
	mixer_context *c = static_cast<mixer_context *>(node->context);
	// While disabled the mixer outputs 0 and its capacitors keep their charge, so it resumes from
	// that state when enabled.
	if (*node->input[0] == 0)
	{
		node->output[0] = 0;
		return;
	}
	double g = c->r_total, i = 0;
	for (int k = 0; k < c->size; k++)
	{
		double v = *node->input[k + 1];
		double r = d->r[k];
		if (c->r_node_bit_flag & (1u << k))
		{
			const double n = *c->r_node[k];
			// A variable resistance of 0 means the input is disconnected: it adds neither current
			// nor conductance, and its capacitor is left as it was.
			if (n == 0)
				continue;
			r = d->r[k] + n;
			g += 1.0 / r;
			// The factor is recomputed only when the resistance changes. The NaN that reset stores
			// equals nothing, so the first connected sample always computes it.
			if ((c->c_bit_flag & (1u << k)) && !(n == c->r_last[k]))
			{
				c->exponent_rc[k] = discrete_rc_factor(node, mixer_rc_r(c, d, r), d->c[k]);
				c->r_last[k] = n;
			}
		}
		if (c->c_bit_flag & (1u << k))
		{
			// The capacitor drifts towards the input's distance from v_ref, and what it holds is
			// taken off the signal. A steady input therefore fades to v_ref while quick changes
			// pass.
			c->v_cap[k] += (v - d->v_ref - c->v_cap[k]) * c->exponent_rc[k];
			v -= c->v_cap[k];
		}
		// Two 1000-ohm inputs at 5 V and 0 V in a type 0 mixer give i = 0.005 and g = 0.002, hence
		// 2.5 V. Type 1 measures currents from v_ref with the sign turned, which makes the stage
		// inverting.
		i += c->type == 1 ? (d->v_ref - v) / r : v / r;
	}
	double v;
	if (c->type == 0)
		v = i / g;
	else if (c->type == 1)
		v = i * d->r_f;
	else
	{
		const double x = (i + d->v_ref / d->r_i) / g;
		v = d->v_ref + (d->v_ref - x) * c->gain;
	}
	if (d->c_f != 0)
	{
		if (c->r_node_bit_flag)
			c->exponent_c_f = discrete_rc_factor(node, 1.0 / g, d->c_f);
		c->v_cap_f += (v - d->v_ref - c->v_cap_f) * c->exponent_c_f;
		v = c->v_cap_f;
	}
	// The output capacitor follows the slow part of the signal, which is then subtracted, so a
	// constant level dies away.
	if (d->c_amp != 0)
	{
		c->v_cap_amp += (v - c->v_cap_amp) * c->exponent_c_amp;
		v -= c->v_cap_amp;
	}
	node->output[0] = v * d->gain;
}

struct csvlog_context
{
	FILE *file;
	int64_t sample_num;
};

struct wavlog_context
{
	wav_recorder *wav;
};

// The log's number: how many logs of its type come before it.
int log_number(node_description *node)
{
	int n = 0;
	for (auto &other : node->info->net->nodes)
	{
		if (other == node)
			break;
		if (other->module == node->module)
			n++;
	}
	return n;
}

void dso_csvlog_start(node_description *node)
{
	csvlog_context *c = static_cast<csvlog_context *>(node->context);
	char name[256];
	std::snprintf(name, sizeof(name), "discrete_%s_%d.csv", dynstr_text(&node->info->device->tag), log_number(node));
	c->file = std::fopen(name, "w");
	if (!c->file)
	{
		logerror("discrete: cannot create %s; the log is skipped\n", name);
		return;
	}
	std::fprintf(c->file, "\"VOXA Discrete System Node Log\"\n\"Log Version\", 1.0\n\"Sample Rate\", %d\n\n\"Sample\"",
	             node->info->sample_rate);
	for (int k = 0; k < node->active_inputs; k++)
		std::fprintf(c->file, ", \"NODE_%2d\"", node_index(node->block->input_node[k]));
	std::fputc('\n', c->file);
}

void dso_csvlog_step(node_description *node)
{
	csvlog_context *c = static_cast<csvlog_context *>(node->context);
	if (!c->file)
		return;
	// Counted before printing, so the first row is sample 1.
	std::fprintf(c->file, "%" PRId64, ++c->sample_num);
	for (int k = 0; k < node->active_inputs; k++)
		std::fprintf(c->file, ", %f", *node->input[k]);
	std::fputc('\n', c->file);
}

void dso_csvlog_stop(node_description *node)
{
	csvlog_context *c = static_cast<csvlog_context *>(node->context);
	if (c->file)
		std::fclose(c->file);
	c->file = nullptr;
}

// Mono unless there are exactly 4 inputs (value and gain per channel); a
// log with another count of inputs is skipped.
void dso_wavelog_start(node_description *node)
{
	wavlog_context *c = static_cast<wavlog_context *>(node->context);
	char name[256];
	std::snprintf(name, sizeof(name), "discrete_%s_%d.wav", dynstr_text(&node->info->device->tag), log_number(node));
	if (node->active_inputs != 2 && node->active_inputs != 4)
	{
		logerror("discrete: %s needs 2 or 4 inputs; the log is skipped\n", name);
		return;
	}
	c->wav = wav_recorder_open(name, node->info->sample_rate, node->active_inputs == 4 ? 2 : 1);
	if (!c->wav)
		logerror("discrete: cannot create %s; the log is skipped\n", name);
}

void dso_wavelog_step(node_description *node)
{
	wavlog_context *c = static_cast<wavlog_context *>(node->context);
	if (!c->wav)
		return;
	// Inputs come in pairs of value and gain; the product is clamped to fit the 16-bit file.
	const int16_t left = clamp_to_int16(*node->input[0] * *node->input[1]);
	if (node->active_inputs == 2)
		wav_recorder_add_16(c->wav, &left, 1);
	else
	{
		const int16_t right = clamp_to_int16(*node->input[2] * *node->input[3]);
		wav_recorder_add_16_stereo(c->wav, &left, &right, 1);
	}
}

void dso_wavelog_stop(node_description *node)
{
	wavlog_context *c = static_cast<wavlog_context *>(node->context);
	if (c->wav)
		wav_recorder_close(c->wav);
	c->wav = nullptr;
}

// The context holds a write pointer into the output buffer, and each step stores one sample and
// moves on. discrete_stream_update must set the pointer before the tasks run.
void dso_output_step(node_description *node)
{
	stream_sample_t *&ptr = *static_cast<stream_sample_t **>(node->context);
	*ptr++ = discrete_trunc(*node->input[0] * *node->input[1]);
}

// Not the same as a null reset: discrete_reset runs the step of a module that has none. For an
// output node that would write through a pointer no update has set.
void dso_nothing(node_description *) {}

// The columns are type, name, number of outputs, context size, reset, step, start and stop. A
// count of 0 outputs makes any reference to the node an error, and a module with a null step joins
// no task.
const discrete_module module_list[] = {
	{DSO_OUTPUT, "DSO_OUTPUT", 0, sizeof(stream_sample_t *), dso_nothing, dso_output_step, nullptr, nullptr},
	{DSO_CSVLOG, "DSO_CSVLOG", 0, sizeof(csvlog_context), nullptr, dso_csvlog_step, dso_csvlog_start, dso_csvlog_stop},
	{DSO_WAVELOG, "DSO_WAVELOG", 0, sizeof(wavlog_context), nullptr, dso_wavelog_step, dso_wavelog_start, dso_wavelog_stop},
	{DSO_TASK_START, "DSO_TASK_START", 0, 0, dso_nothing, dso_task_start_step, dso_task_start, nullptr},
	{DSO_TASK_END, "DSO_TASK_END", 0, 0, dso_nothing, dso_task_end_step, nullptr, nullptr},
	{DSO_TASK_SYNC, "DSO_TASK_SYNC", 0, 0, nullptr, nullptr, nullptr, nullptr},
	{DSS_NOP, "DSS_NOP", 0, 0, nullptr, nullptr, nullptr, nullptr},
	// a VCA node exists with its output held at 0
	{DST_VCA, "DST_VCA", 1, 0, nullptr, nullptr, nullptr, nullptr},
	{DSS_ADJUSTMENT, "DSS_ADJUSTMENT", 1, sizeof(adjustment_context), dss_adjustment_reset, dss_adjustment_step, nullptr, nullptr},
	{DSS_CONSTANT, "DSS_CONSTANT", 1, 0, dss_constant_reset, nullptr, nullptr, nullptr},
	{DSS_INPUT_DATA, "DSS_INPUT_DATA", 1, sizeof(input_context), dss_input_reset, nullptr, nullptr, nullptr},
	{DSS_INPUT_LOGIC, "DSS_INPUT_LOGIC", 1, sizeof(input_context), dss_input_reset, nullptr, nullptr, nullptr},
	{DSS_INPUT_NOT, "DSS_INPUT_NOT", 1, sizeof(input_context), dss_input_reset, nullptr, nullptr, nullptr},
	{DSS_INPUT_PULSE, "DSS_INPUT_PULSE", 1, sizeof(input_context), dss_input_reset, dss_input_pulse_step, nullptr, nullptr},
	{DSS_INPUT_STREAM, "DSS_INPUT_STREAM", 1, sizeof(input_context), dss_input_stream_reset, dss_input_stream_step,
	 dss_input_stream_start, nullptr},
	{DSS_INPUT_BUFFER, "DSS_INPUT_BUFFER", 1, sizeof(input_context), dss_input_stream_reset, dss_input_stream_step,
	 dss_input_stream_start, nullptr},
	{DST_ADDER, "DST_ADDER", 1, 0, nullptr, dst_adder_step, nullptr, nullptr},
	{DST_CLAMP, "DST_CLAMP", 1, 0, nullptr, dst_clamp_step, nullptr, nullptr},
	{DST_DIVIDE, "DST_DIVIDE", 1, 0, nullptr, dst_divide_step, nullptr, nullptr},
	{DST_GAIN, "DST_GAIN", 1, 0, nullptr, dst_gain_step, nullptr, nullptr},
	{DST_LOGIC_INV, "DST_LOGIC_INV", 1, 0, nullptr, dst_logic_inv_step, nullptr, nullptr},
	{DST_LOGIC_AND, "DST_LOGIC_AND", 1, 0, nullptr, dst_logic_step<false, false>, nullptr, nullptr},
	{DST_LOGIC_NAND, "DST_LOGIC_NAND", 1, 0, nullptr, dst_logic_step<false, true>, nullptr, nullptr},
	{DST_LOGIC_OR, "DST_LOGIC_OR", 1, 0, nullptr, dst_logic_step<true, false>, nullptr, nullptr},
	{DST_LOGIC_NOR, "DST_LOGIC_NOR", 1, 0, nullptr, dst_logic_step<true, true>, nullptr, nullptr},
	{DST_TRANSFORM, "DST_TRANSFORM", 1, 0, nullptr, dst_transform_step, dst_transform_start, nullptr},
	{DST_MIXER, "DST_MIXER", 1, sizeof(mixer_context), dst_mixer_reset, dst_mixer_step, dst_mixer_start, nullptr},
	{DST_COMP_ADDER, "DST_COMP_ADDER", 1, sizeof(comp_adder_context), dst_comp_adder_reset, dst_comp_adder_step,
	 dst_comp_adder_start, nullptr},
};

const discrete_module_table own_modules = {module_list, sizeof(module_list) / sizeof(module_list[0])};
const discrete_module_table *const module_tables[] = {&own_modules, &discrete_op_modules, &discrete_logic_modules,
	&discrete_wave_modules, &discrete_osc_modules, &discrete_filter_modules, &discrete_rc_modules, &discrete_555_modules};

// The module of an entry and the custom record its node gets: a DST_CUSTOM
// entry brings both in its discrete_custom_info; null when there is none.
const discrete_module *find_module(const discrete_block &b, const void **custom)
{
	*custom = b.custom;
	if (b.type == DST_CUSTOM)
	{
		const discrete_custom_info *own = static_cast<const discrete_custom_info *>(b.custom);
		if (own == nullptr)
			return nullptr;
		*custom = own->custom;
		return &own->module;
	}
	for (const discrete_module_table *t : module_tables)
		for (size_t i = 0; i < t->count; i++)
			if (t->rows[i].type == b.type)
				return &t->rows[i];
	return nullptr;
}

discrete_info *token(running_device *device) { return static_cast<discrete_info *>(device->token); }

// Flattens a list and its imports into out. Each list must end in DSS_NULL. The depth limit stops
// a list that imports itself, directly or through others, from recursing without end.
void build_list(std::vector<discrete_block> &out, const discrete_block *list, int depth)
{
	if (depth > 16)
		throw emu_fatalerror("discrete_build_list: DISCRETE_IMPORT nested too deeply");
	for (const discrete_block *b = list; b->type != DSS_NULL; b++)
	{
		if (b->type == DSO_IMPORT)
			build_list(out, static_cast<const discrete_block *>(b->custom), depth + 1);
		else if (b->type == DSO_REPLACE)
		{
			// The entry after the replace mark is the new one. It takes the exact place of the old
			// entry, so the processing order stays the same, and the node must already have been
			// listed.
			b++;
			if (b->type == DSS_NULL)
				throw emu_fatalerror("discrete_build_list: DISCRETE_REPLACE at end of node_list");
			auto it = std::find_if(out.begin(), out.end(), [b](const discrete_block &e) { return e.node == b->node; });
			if (it == out.end())
				throw emu_fatalerror("discrete_build_list: DISCRETE_REPLACE did not found node %d", node_index(b->node));
			*it = *b;
		}
		else if (b->type == DSO_DELETE)
		{
			// Removes every entry in the inclusive range gathered so far, imported ones included.
			// Entries that come later are untouched, so a deleted number can be defined again.
			const int32_t lo = b->input_node[0], hi = b->input_node[1];
			out.erase(std::remove_if(out.begin(), out.end(),
			                         [lo, hi](const discrete_block &e) { return e.node >= lo && e.node <= hi; }),
			          out.end());
		}
		else
			out.push_back(*b);
	}
}

void discrete_stream_update(running_device *, void *param, stream_sample_t **inputs, stream_sample_t **outputs, int samples)
{
	discrete_network *net = static_cast<discrete_info *>(param)->net;
	if (samples == 0)
		return;
	// Output channels follow the order of the DSO_OUTPUT entries in the list. These pointers and
	// the input pointers below hold for this update only and must all be set before the scheduler
	// starts the tasks.
	for (size_t i = 0; i < net->outputs.size(); i++)
		*static_cast<stream_sample_t **>(net->outputs[i]->context) = outputs[i];
	for (node_description *node : net->inputs)
	{
		input_context *c = static_cast<input_context *>(node->context);
		c->ptr = inputs[c->stream_in_number];
	}
	discrete_sched_run(net->sched, samples);
}

// Goes through the list in order, so a node that reads an earlier one sees its reset value. The
// output is zeroed first because many modules have no reset of their own and some have neither
// reset nor step.
void discrete_reset(running_device *device)
{
	for (node_description *node : token(device)->net->nodes)
	{
		node->output[0] = 0;
		if (node->module->reset)
			node->module->reset(node);
		else if (node->module->step)
			node->module->step(node);
	}
}

void discrete_stop(running_device *device)
{
	discrete_info *info = token(device);
	if (!info->net)
		return;
	// The scheduler stops first, so that no task is stepping nodes while logs are closed and
	// memory is freed. The profile report reads the nodes and has to come before the delete.
	discrete_sched_stop(info->net->sched);
	if (discrete_profiling != 0)
		discrete_profile_report(info->net->sched, info->net->nodes);
	for (node_description *n : info->net->nodes)
		if (n->module->stop)
			n->module->stop(n);
	delete info->net;
	info->net = nullptr;
}

// Builds the network in a fixed order: flatten the list, check it, create the nodes, link their
// inputs, make the stream, then run the module starts between the scheduler's init and ready
// calls. An unusable list ends in an emu_fatalerror.
void discrete_start(running_device *device)
{
	discrete_info *info = token(device);
	info->device = device;
	info->sample_rate = device->clock != 0 ? int32_t(device->clock) : device->machine->sample_rate;
	info->sample_time = 1.0 / info->sample_rate;
	info->neg_sample_time = -info->sample_time;
	if (const char *level = std::getenv("DISCRETE_PROFILING"))
		discrete_profiling = std::atoi(level);
	// Owned locally until linking is done, so a fatal error in the checks below frees all that was
	// built.
	std::unique_ptr<discrete_network> owned(new discrete_network);
	discrete_network *net = owned.get();
	discrete_scheduler &sched = net->sched;

	build_list(net->blocks, static_cast<const discrete_block *>(device->baseconfig->static_config), 0);

	bool explicit_tasks = false;
	int count = 0;
	for (const discrete_block &b : net->blocks)
	{
		if (++count > DISCRETE_MAX_NODES + 1)
			throw emu_fatalerror("discrete_start() - Upper limit of %d nodes exceeded, have you terminated the interface block?",
			                     DISCRETE_MAX_NODES);
		if (b.node < NODE_00 || b.node > NODE_SPECIAL)
			throw emu_fatalerror("discrete_start() - Invalid node number on node %02d descriptor", b.node);
		if (b.type > DSO_OUTPUT)
			throw emu_fatalerror("discrete_start() - Invalid function type on NODE_%02d", node_index(b.node));
		// The low three bits select an output, so a definition must have them clear: NODE_00 + 8
		// is valid, NODE_00 + 9 is not.
		if (b.node & 7)
			throw emu_fatalerror("discrete_start() - Child node number on NODE_%02d", node_index(b.node));
		if (b.active_inputs < 0 || b.active_inputs > DISCRETE_MAX_INPUTS)
			throw emu_fatalerror("discrete_start() - Too many inputs (%d) on NODE_%02d", b.active_inputs, node_index(b.node));
		if (b.type == DSO_TASK_START)
			explicit_tasks = true;
	}

	discrete_task *open = nullptr;
	// Without task marks in the list, one task takes all the nodes that have a step. It has no
	// DSO_TASK_END to put it on task_list, so that is done after the loop.
	if (!explicit_tasks)
	{
		sched.tasks.emplace_back(new discrete_task);
		open = sched.tasks.back().get();
	}
	const char *module_name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	for (const discrete_block &b : net->blocks)
	{
		const void *custom;
		const discrete_module *module = find_module(b, &custom);
		if (!module)
			throw emu_fatalerror("init_nodes() - Unable to find discrete module type %d for NODE_%02d", b.type,
			                     node_index(b.node));
		// Sizes are rounded up to whole lines: a context of 100 bytes takes two. The trailing
		// parentheses zero the memory, and modules rely on it: a log's file pointer, for one,
		// starts null.
		net->storage.emplace_back(new cache_line[(sizeof(node_description) + 63) / 64]());
		node_description *node = new (net->storage.back().get()) node_description();
		net->nodes.push_back(node);
		node->module = module;
		node->info = info;
		node->block = &b;
		node->custom = custom;
		node->step = module->step;
		node->active_inputs = b.active_inputs;
		if (module->contextsize)
		{
			net->storage.emplace_back(new cache_line[(module->contextsize + 63) / 64]());
			node->context = net->storage.back().get();
		}
		if (b.node == NODE_SPECIAL)
		{
			switch (b.type)
			{
				case DSO_CSVLOG:
				case DSO_WAVELOG: break;
				case DSO_TASK_START:
					if (open)
						throw emu_fatalerror("init_nodes() - Nested DISCRETE_START_TASK.");
					sched.tasks.emplace_back(new discrete_task);
					open = sched.tasks.back().get();
					// Start and end nodes of a task share the task itself as context. Their
					// modules ask for a context size of 0, so nothing allocated is lost.
					node->context = open;
					break;
				case DSO_TASK_END:
					if (!open || !explicit_tasks)
						throw emu_fatalerror("init_nodes() - NO DISCRETE_START_TASK.");
					// -1 until its DSO_TASK_START's start routine gives the group
					open->task_group = -1;
					sched.task_list.push_back(open);
					node->context = open;
					break;
				case DSO_OUTPUT: net->outputs.push_back(node); break;
				default: throw emu_fatalerror("init_nodes() - Failed, trying to create unknown special discrete node.");
			}
		}
		else
		{
			node_description *&slot = net->indexed_node[node_index(b.node)];
			if (slot)
				throw emu_fatalerror("init_nodes() - Duplicate entries for NODE_%02d", node_index(b.node));
			slot = node;
			if (b.type == DSS_INPUT_STREAM || b.type == DSS_INPUT_BUFFER)
				net->inputs.push_back(node);
			state_register_entry(device->machine, module_name, tag, uint32_t(b.node), "node->output", node->output,
			                     sizeof(double), DISCRETE_MAX_OUTPUTS, __FILE__, __LINE__);
		}
		// Nodes without a step, such as constants, may stand outside a task. The end node is
		// itself added to its task's list, which is why open is cleared only afterwards.
		if (module->step)
		{
			if (!open)
				throw emu_fatalerror("init_nodes() - found node outside of task.");
			open->list.push_back(node);
		}
		if (b.type == DSO_TASK_END)
			open = nullptr;
	}
	if (!explicit_tasks)
		sched.task_list.push_back(sched.tasks.front().get());
	if (net->outputs.empty())
		throw emu_fatalerror("init_nodes() - Couldn't find an output node");

	// Linking needs a pass of its own because an entry may refer to a node further down the list.
	for (node_description *node : net->nodes)
	{
		const discrete_block &b = *node->block;
		for (int k = 0; k < DISCRETE_MAX_INPUTS; k++)
		{
			// Every input first points at its static value, so modules can read any input without
			// a null check. A reference then replaces the pointer with the address of the other
			// node's output, and values pass with no copying.
			node->input[k] = &b.initial[k];
			if (k >= b.active_inputs)
				continue;
			if (is_node_ref(b.input_node[k]))
			{
				// index 300 (NODE_SPECIAL) is a reference that names no node
				const int index = node_index(b.input_node[k]);
				node_description *target = index < DISCRETE_MAX_NODES ? net->indexed_node[index] : nullptr;
				if (!target)
					throw emu_fatalerror("discrete_start - NODE_%02d referenced a non existent node NODE_%02d",
					                     node_index(b.node), node_index(b.input_node[k]));
				const int out = b.input_node[k] & 7;
				if (out >= target->module->num_output)
					throw emu_fatalerror("discrete_start - NODE_%02d referenced non existent output %d on node NODE_%02d",
					                     node_index(b.node), out, node_index(b.input_node[k]));
				node->input[k] = &target->output[out];
				node->input_is_node |= 1u << k;
			}
			else if (b.initial[k] > 1073741824.0 && b.initial[k] <= 1073744224.0)
				logerror("Warning - discrete_start - NODE_%02d trying to use a node on static input %d\n", node_index(b.node), k);
		}
	}

	// From here discrete_stop frees the network. The assignment comes before the module starts
	// because they reach the stream and other nodes through info->net.
	info->net = owned.release();
	net->stream = stream_create(device, int(net->inputs.size()), int(net->outputs.size()), info->sample_rate, info,
	                            discrete_stream_update);
	discrete_sched_init(sched, info->sample_rate);
	for (node_description *n : net->nodes)
		if (n->module->start)
			n->module->start(n);
	// Called after the module starts, since those of the DSO_TASK_START nodes give the tasks their
	// groups.
	discrete_sched_ready(sched);
}

} // anonymous namespace

// Any output number of a node finds that node: NODE_00 + 42 gives node 5. The 64-bit difference
// lets offsets below NODE_00 come out negative and be refused; NODE_SPECIAL is refused too.
node_description *discrete_find_node(discrete_info *info, uint32_t offset)
{
	const int64_t rel = int64_t(offset) - NODE_00;
	if (rel < 0 || rel >= 8 * DISCRETE_MAX_NODES)
		return nullptr;
	return info->net->indexed_node[rel >> 3];
}

void discrete_sound_w(running_device *device, uint32_t offset, uint8_t data)
{
	discrete_info *info = token(device);
	node_description *node = discrete_find_node(info, offset);
	if (!node)
		return;
	uint8_t value;
	switch (node->module->type)
	{
		case DSS_INPUT_DATA:
		case DSS_INPUT_BUFFER: value = data; break;
		case DSS_INPUT_LOGIC:
		case DSS_INPUT_PULSE: value = data != 0; break;
		case DSS_INPUT_NOT: value = data == 0; break;
		default: return;
	}
	input_context *c = static_cast<input_context *>(node->context);
	// A repeated value changes nothing, so it costs no stream update. For a pulse input the byte
	// falls back to its initial value after one step, so the same pulse can be written again
	// later.
	if (value == c->data)
		return;
	if (c->is_buffered)
	{
		// the buffer stream makes the old value up to now, the new one after
		stream_update(c->buffer_stream);
		c->data = value;
		return;
	}
	// Samples up to now are made with the old value. The output is then written here because data,
	// logic and not inputs have no step: gain 2, offset 1 and value 5 give 11.
	stream_update(info->net->stream);
	c->data = value;
	node->output[0] = value * c->gain + c->offset;
}

uint8_t discrete_sound_r(running_device *device, uint32_t offset)
{
	discrete_info *info = token(device);
	node_description *node = discrete_find_node(info, offset);
	// Unlike a write, which ignores an unknown node, a read has no value to give and stops with an
	// error.
	if (!node)
		throw emu_fatalerror("discrete_sound_r read from non-existent NODE_%02d\n", int((int64_t(offset) - NODE_00) >> 3));
	stream_update(info->net->stream);
	// The low three bits of the offset choose the output, and only the low byte of its truncated
	// value is returned: 300 reads as 44.
	return uint8_t(cut_to_int16(node->output[offset & 7]));
}

void discrete_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// The token holds only the small discrete_info record; the network behind its net pointer
		// is allocated by discrete_start.
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(discrete_info); break;
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(discrete_start); break;
		case DEVICE_INFO_STOP: info->f = reinterpret_cast<genf>(discrete_stop); break;
		case DEVICE_INFO_RESET: info->f = reinterpret_cast<genf>(discrete_reset); break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "Discrete"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "Analog"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "1.1"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/discrete"); break;
	}
}
