// cpuintrf.cpp - the CPU device: start, reset, interrupts, registers.
#include "emu/cpuintrf.h"

#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/video.h"
#include "lib/util/dynstr.h"

#include <cstdio>
#include <cstring>

namespace {

// Presents a CPU core to the device system by adding scheduler and interrupt handling around the
// functions the core supplies. Questions to the core go through core_ask, whose preset answer
// stands when the core has none. Start must run before reset: it stores the execute routine, the
// timers and the register map that later calls rely on. After that, reset arms the periodic timer
// and hooks the vblank callback, which in turn arms the partial-frame timer. The scheduler block
// and the class header sit behind the core's context in one state block, so the size reported here
// and the address arithmetic must agree.
const char *const CPUINTRF_SOURCE = __FILE__;

inline const cpu_config *get_cpu_config(const device_config *config)
{
	return static_cast<const cpu_config *>(config->inline_config);
}

// Rounds up to a multiple of eight so that the scheduler block placed behind the context stays
// aligned: 100 bytes become 104, and 104 stay 104. A missing or negative size counts as no
// context.
inline size_t context_size(int64_t bytes)
{
	return (bytes > 0) ? (size_t(bytes) + 7) & ~size_t(7) : 0;
}

// Asks the core; the answer stays as preset when it does not answer.
deviceinfo core_ask(const device_config *config, running_device *device, uint32_t state, deviceinfo preset)
{
	const cpu_config *cpuconfig = get_cpu_config(config);
	if (cpuconfig != nullptr && cpuconfig->core_info != nullptr)
		(*cpuconfig->core_info)(config, device, state, &preset);
	return preset;
}

// An unanswered question reads as zero, so callers cannot tell it from a real zero; the clock code
// relies on this and turns it into a factor of 1.
int64_t core_int(running_device *device, uint32_t state)
{
	deviceinfo info;
	info.i = 0;
	return core_ask(device->baseconfig, device, state, info).i;
}

void *core_ptr(running_device *device, uint32_t state)
{
	deviceinfo info;
	info.p = nullptr;
	return core_ask(device->baseconfig, device, state, info).p;
}

// The result is a generic function pointer; the caller must cast it to the exact type that belongs
// to the state it asked for, and check it for null first.
genf core_fct(running_device *device, uint32_t state)
{
	deviceinfo info;
	info.f = nullptr;
	return core_ask(device->baseconfig, device, state, info).f;
}

running_device *next_cpu(running_device *device)
{
	for (running_device *cur = device->next; cur != nullptr; cur = cur->next)
		if (cur->devclass == DEVICE_CLASS_CPU)
			return cur;
	return nullptr;
}

/* ----- registers ----- */

uint64_t read_register(running_device *device, const cpu_state_entry *entry, void *base)
{
	// A register number that the core's table doesn't list has a null entry, and reads as zero.
	if (entry == nullptr || base == nullptr)
		return 0;
	// The export hook must run before the load below, as it lets the core bring the stored copy up
	// to date first.
	if (entry->flags & CSE_EXPORT)
	{
		cpu_state_io_func exportfn = reinterpret_cast<cpu_state_io_func>(core_fct(device, CPUINFO_FCT_EXPORT_STATE));
		if (exportfn != nullptr)
			(*exportfn)(device, base, entry);
	}
	// dataoffs counts bytes from the table's base, and memcpy keeps the access valid whatever
	// alignment or type the field has.
	const uint8_t *data = static_cast<const uint8_t *>(base) + entry->dataoffs;
	uint64_t value;
	switch (entry->datasize)
	{
		case 2:  { uint16_t v; std::memcpy(&v, data, 2); value = v; break; }
		case 4:  { uint32_t v; std::memcpy(&v, data, 4); value = v; break; }
		case 8:  { uint64_t v; std::memcpy(&v, data, 8); value = v; break; }
		default: value = *data; break;
	}
	return value & entry->mask;
}

void write_register(running_device *device, const cpu_state_entry *entry, void *base, uint64_t value)
{
	if (entry == nullptr || base == nullptr)
		return;
	value &= entry->mask;
	// Sign-extends past the mask, so a field stored wider than its mask holds a true negative
	// number. With mask 0xffff and four bytes of storage, 0x8000 is stored as 0xffff8000, while
	// 0x7fff is left alone.
	if ((entry->flags & CSE_SIGNED) && value > (entry->mask >> 1))
		value |= ~entry->mask;

	uint8_t *data = static_cast<uint8_t *>(base) + entry->dataoffs;
	switch (entry->datasize)
	{
		case 2:  { const uint16_t v = uint16_t(value); std::memcpy(data, &v, 2); break; }
		case 4:  { const uint32_t v = uint32_t(value); std::memcpy(data, &v, 4); break; }
		case 8:  std::memcpy(data, &value, 8); break;
		default: *data = uint8_t(value); break;
	}
	// Import comes after the store because the hook is there to work from the value just written,
	// the reverse of the order used when reading.
	if (entry->flags & CSE_IMPORT)
	{
		cpu_state_io_func importfn = reinterpret_cast<cpu_state_io_func>(core_fct(device, CPUINFO_FCT_IMPORT_STATE));
		if (importfn != nullptr)
			(*importfn)(device, base, entry);
	}
}

// Bounded writer into the 256-byte answer buffer.
struct text_out
{
	char * buffer;
	size_t pos;

	void put(char c)
	{
		// One byte is kept back for the terminator. Characters that don't fit are dropped
		// silently, and the text is terminated after every put.
		if (pos + 1 < DEVICE_INFO_STRING_SIZE)
			buffer[pos++] = c;
		buffer[pos] = 0;
	}
	void puts(const char *s)
	{
		while (*s != 0)
			put(*s++);
	}
};

// Decimal digits of value, least significant first, from position start.
void put_decimal(text_out *out, uint64_t value, int width, bool zerofill)
{
	// The largest 64-bit value, 18446744073709551615, has exactly 20 digits.
	char digits[20];
	for (int i = 0; i < 20; i++)
	{
		digits[i] = char('0' + value % 10);
		value /= 10;
	}
	// Zero filling stops at 20 digits; places beyond that become leading spaces, so a width of 24
	// gives four spaces and 20 digits.
	if (zerofill)
		for (; width > 20; width--)
			out->put(' ');
	if (width > 20)
		width = 20;
	bool started = false;
	// Prints from the highest place allowed by the width, so higher digits are cut off: 1234 in
	// width 3 gives 234. Without zero filling, leading zeros are skipped rather than padded, and
	// the test for position 0 makes a plain zero print as one digit.
	for (int pos = width - 1; pos >= 0; pos--)
		if (zerofill || started || digits[pos] != '0' || pos == 0)
		{
			out->put(digits[pos]);
			started = true;
		}
}

void register_text(running_device *device, const cpu_state_entry *entry, void *base, char *buffer)
{
	// The buffer isn't touched here, so it keeps whatever the caller put in it.
	if (entry == nullptr || entry->symbol == nullptr || entry->format == nullptr)
		return;
	// The value is read once, already masked, and serves every conversion in the format.
	const uint64_t value = read_register(device, entry, base);

	text_out out = { buffer, 0 };
	buffer[0] = 0;
	if ((entry->flags & CSE_BARE_TEXT) == 0)
	{
		out.puts((entry->flags & CSE_NOSHOW) ? "~" : "");
		out.puts(entry->symbol);
		out.put(':');
	}

	for (const char *fptr = entry->format; *fptr != 0; fptr++)
	{
		if (*fptr != '%')
		{
			out.put(*fptr);
			continue;
		}
		fptr++;
		bool plus = false, zerofill = false;
		int width = 0;
		for (;; fptr++)
		{
			// A zero is the fill flag only while no width digit has been seen: %08X means fill
			// with width 8, whereas in %10u the zero belongs to the width 10.
			if (*fptr == '+')
				plus = true;
			else if (*fptr == '0' && width == 0)
				zerofill = true;
			else if (*fptr >= '0' && *fptr <= '9')
				width = width * 10 + (*fptr - '0');
			else
				break;
		}

		switch (*fptr)
		{
			case '%':
				out.put('%');
				break;

			case 'X':
			{
				if (width == 0)
					fatal_error("Width required for %%X formats\n");
				static const char hexchars[] = "0123456789ABCDEF";
				if (zerofill)
					for (; width > 16; width--)
						out.put(' ');
				if (width > 16)
					width = 16;
				bool started = false;
				// Walks the nibbles from the highest one the width allows. For 0x1A3, %4X gives
				// 1A3, %04X gives 01A3 and %2X gives A3.
				for (int pos = width - 1; pos >= 0; pos--)
				{
					const int nibble = int((value >> (4 * pos)) & 0x0f);
					if (zerofill || started || nibble != 0 || pos == 0)
					{
						out.put(hexchars[nibble]);
						started = true;
					}
				}
				break;
			}

			case 'u':
				if (width == 0)
					fatal_error("Width required for %%u formats\n");
				put_decimal(&out, value, width, zerofill);
				break;

			case 'd':
			{
				if (width == 0)
					fatal_error("Width required for %%d formats\n");
				uint64_t number = value;
				// The upper half of the mask's range counts as negative. With mask 0xff, 0xfe
				// exceeds 0x7f and is negated within the mask to 2, giving -2. The sign uses up
				// one place of the width.
				if (number > (entry->mask >> 1))
				{
					number = (0 - number) & entry->mask;
					out.put('-');
					width--;
				}
				else if (plus)
				{
					out.put('+');
					width--;
				}
				put_decimal(&out, number, width, zerofill);
				break;
			}

			case 's':
			{
				// The core writes this text itself; any width in the format is ignored. The local
				// buffer is emptied before the call and terminated after it, so a core that writes
				// nothing adds nothing.
				cpu_string_io_func stringfn =
					reinterpret_cast<cpu_string_io_func>(core_fct(device, CPUINFO_FCT_EXPORT_STRING));
				if (stringfn != nullptr)
				{
					char text[DEVICE_INFO_STRING_SIZE];
					text[0] = 0;
					(*stringfn)(device, base, entry, text);
					text[DEVICE_INFO_STRING_SIZE - 1] = 0;
					out.puts(text);
				}
				break;
			}

			default:
				fatal_error("Unknown format character '%c'\n", *fptr);
		}
		// A format that ends inside a conversion leaves fptr on the terminator, which the loop's
		// own increment must not step over.
		if (*fptr == 0)
			break;
	}
}

/* ----- interrupts ----- */

TIMER_CALLBACK(trigger_partial_frame_interrupt)
{
	running_device *device = static_cast<running_device *>(ptr);
	cpu_class_data *classdata = cpu_get_class_data(device);
	const cpu_config *config = get_cpu_config(device->baseconfig);

	// Zero, set at vblank, means that this is the first partial interrupt of the frame. With a
	// count of 4, vblank delivers one interrupt, then this callback counts 4 to 3, 3 to 2 and 2 to
	// 1, and stops re-arming at 1: four in all.
	if (classdata->iloops == 0)
		classdata->iloops = config->frame_interrupt_count;
	classdata->iloops--;

	// Tests nextsuspend, so a suspension that has been requested but not yet applied already
	// blocks the handler. The blocked interrupt is dropped, not postponed, though the count above
	// has still moved on.
	if (config->frame_interrupt != nullptr && !(classdata->nextsuspend & (SUSPEND_BY_HALT | SUSPEND_BY_RESET | SUSPEND_BY_DISABLE)))
		(*config->frame_interrupt)(device);

	if (classdata->iloops > 1)
		timer_arm_once(classdata->partial_frame_timer, classdata->partial_frame_period, 0);
}

TIMER_CALLBACK(trigger_periodic_interrupt)
{
	running_device *device = static_cast<running_device *>(ptr);
	cpu_class_data *classdata = cpu_get_class_data(device);
	const cpu_config *config = get_cpu_config(device->baseconfig);
	// A tick that falls in a halt, reset or disable is lost; the repeating timer itself carries
	// on.
	if (config->periodic_interrupt != nullptr && !(classdata->nextsuspend & (SUSPEND_BY_HALT | SUSPEND_BY_RESET | SUSPEND_BY_DISABLE)))
		(*config->periodic_interrupt)(device);
}

/* ----- device routines ----- */

void cpu_device_start(running_device *device)
{
	running_machine *machine = device->machine;
	const cpu_config *config = get_cpu_config(device->baseconfig);
	cpu_class_data *classdata = cpu_get_class_data(device);
	cpu_class_header *header = cpu_get_class_header(device);

	// The index is the CPU's position among the CPU devices in list order, not among all devices.
	// It also determines the interrupt trigger below.
	int index = -1, count = 0;
	for (running_device *cpu = machine->firstcpu; cpu != nullptr; cpu = next_cpu(cpu), count++)
		if (cpu == device)
		{
			index = count;
			break;
		}
	if (index >= 0 && index < MAX_CPU)
		machine->cpu[index] = device;

	header->debug = nullptr;
	// Kept in the header so that cpu_write_register needn't ask the core on each write.
	header->set_info = reinterpret_cast<cpu_set_info_func>(core_fct(device, CPUINFO_FCT_SET_INFO));

	for (int line = 0; line < MAX_INPUT_LINES; line++)
	{
		classdata->input[line].curstate = CLEAR_LINE;
		classdata->input[line].queue_count = 0;
	}

	classdata->device = device;
	classdata->execute = reinterpret_cast<cpu_execute_func>(core_fct(device, CPUINFO_FCT_EXECUTE));
	classdata->index = index;
	// The CPU is held in reset until cpu_device_reset replaces the pending reasons and the
	// scheduler applies them in its next step.
	classdata->suspend = SUSPEND_BY_RESET;
	cpuexec_cpus_changed(device->machine);
	// Gives each CPU its own trigger number: index 3 gets -1997.
	classdata->interrupt_trigger = TRIGGER_INT + index;

	int64_t mult = core_int(device, CPUINFO_CLOCK_MULTIPLIER);
	int64_t div = core_int(device, CPUINFO_CLOCK_DIVIDER);
	if (mult <= 0)
		mult = 1;
	if (div <= 0)
		div = 1;
	// Multiplying first, in 64 bits, avoids overflow and keeps precision. A device clock of
	// 8000000 with multiplier 1 and divider 4 gives 2000000.
	classdata->clock = int32_t(uint64_t(device->clock) * uint64_t(mult) / uint64_t(div));
	classdata->clockscale = 1.0;

	// A single interrupt per frame needs no timer, as vblank delivers it. cpu_vblank_start arms
	// this timer under the same condition, so the two tests must stay in step.
	if (config->frame_interrupt_count > 1)
		classdata->partial_frame_timer = timer_alloc(machine, trigger_partial_frame_interrupt, device, CPUINTRF_SOURCE,
		                                             __LINE__, "trigger_partial_frame_interrupt");
	if (config->periodic_interrupt_period != 0)
		classdata->periodic_interrupt_timer = timer_alloc(machine, trigger_periodic_interrupt, device, CPUINTRF_SOURCE,
		                                                  __LINE__, "trigger_periodic_interrupt");

	// The counts taken around the core's init show whether it registered any save state. The
	// scheduler's own items are registered at the end of this routine, so they cannot hide a core
	// that registered none.
	const int entries_before = timer_state_entry_count(machine);
	cpu_init_func init = reinterpret_cast<cpu_init_func>(core_fct(device, CPUINFO_FCT_INIT));
	if (init != nullptr)
		(*init)(device, cpu_standard_irq_ack);
	const int entries_after = timer_state_entry_count(machine);

	// Asked for only after init, so that the answer may depend on what the core set up there.
	classdata->cycle_counter = static_cast<int32_t *>(core_ptr(device, CPUINFO_PTR_INSTRUCTION_COUNTER));
	const int32_t defvector = int32_t(core_int(device, CPUINFO_DEFAULT_IRQ_VECTOR));
	for (int line = 0; line < MAX_INPUT_LINES; line++)
		classdata->input[line].vector = classdata->input[line].curvector = defvector;

	// Must follow the assignment of clock and clockscale above.
	cpuexec_update_clock_information(device);

	classdata->state_table = static_cast<const cpu_state_table *>(core_ptr(device, CPUINFO_PTR_STATE_TABLE));
	if (classdata->state_table != nullptr)
		for (uint32_t i = 0; i < classdata->state_table->entrycount; i++)
		{
			const cpu_state_entry *entry = &classdata->state_table->entrylist[i];
			// A validmask of zero fits every subtype; otherwise it must share a bit with the
			// table's subtypemask. Entries left out stay unmapped, so their registers read as zero
			// and ignore writes. If two valid entries have the same index, the later one wins.
			if ((entry->validmask == 0 || (entry->validmask & classdata->state_table->subtypemask) != 0) &&
			    entry->index < 256)
				classdata->register_entries[entry->index] = entry;
		}

	if (entries_after == entries_before)
	{
		logerror("CPU '%s' did not register any state to save!\n", dynstr_text(&device->tag));
		// Missing state is only logged for most drivers, but is fatal for one that declares save
		// support, since its saves would lack this CPU.
		if (machine->gamedrv != nullptr && (machine->gamedrv->flags & GAME_SUPPORTS_SAVE))
			fatal_error("CPU '%s' did not register any state to save!", dynstr_text(&device->tag));
	}

	cpuexec_register_save(device);
}

void cpu_device_reset(running_device *device)
{
	running_machine *machine = device->machine;
	const cpu_config *config = get_cpu_config(device->baseconfig);
	cpu_class_data *classdata = cpu_get_class_data(device);

	// A disabled or absent CPU gets the disable reason added to those pending. For any other CPU,
	// reset wipes every pending reason, including a halt or a wait for a trigger.
	if ((config->flags & CPU_DISABLE) || running_device_absent(device))
	{
		classdata->nextsuspend |= SUSPEND_BY_DISABLE;
		classdata->nexteatcycles = 1;
	}
	else
		classdata->nextsuspend = 0;
	cpuexec_cpus_changed(machine);
	// Ends the slice early so that the new suspension state need not wait for it to run out.
	cpu_abort_timeslice(device);
	classdata->totalcycles = 0;

	cpu_reset_func reset = reinterpret_cast<cpu_reset_func>(core_fct(device, CPUINFO_FCT_RESET));
	if (reset != nullptr)
		(*reset)(device);

	// A reset of the CPU leaves its input lines as the devices hold them: a
	// core forgets its interrupt lines, so one held asserted is told again
	// (not the edge-triggered NMI: holding it makes no new edge). An event
	// still queued is its line's latest state, and is told too.
	const int32_t defvector = int32_t(core_int(device, CPUINFO_DEFAULT_IRQ_VECTOR));
	// This loop must come after the core's reset routine, which would otherwise wipe the line
	// states told to it here.
	for (int line = 0; line < MAX_INPUT_LINES; line++)
	{
		cpu_input_line *input = &classdata->input[line];
		const bool queued = input->queue_count > 0;
		if (queued)
		{
			// Only the newest event counts; older ones are discarded with the queue. An event
			// holds its state in the low byte and its vector above: 0x4001 is state 1 with vector
			// 0x40.
			const int32_t last = input->event_queue[input->queue_count - 1];
			input->curstate = uint8_t(last & 0xff);
			input->curvector = last >> 8;
		}
		input->queue_count = 0;
		input->vector = defvector;
		// A cleared line is told only if that event was still queued, because the core hasn't
		// heard of it yet. Hold and pulse states are not repeated.
		if (line < NMI_LINE && (input->curstate == ASSERT_LINE || (queued && input->curstate == CLEAR_LINE)))
			cpu_write_register(device, CPUINFO_INPUT_STATE + line, input->curstate);
	}

	if (config->frame_interrupt_count > 0 || config->frame_interrupt_screen != nullptr)
	{
		// A screen named in the configuration takes precedence over the primary one. If neither
		// exists, no callback is registered.
		running_device *screen = (config->frame_interrupt_screen != nullptr)
		                             ? machine_find_device(machine, config->frame_interrupt_screen)
		                             : machine->primary_screen;
		if (screen != nullptr)
			video_screen_register_vblank_callback(screen, cpu_vblank_start, nullptr);
	}

	if (config->periodic_interrupt_period != 0)
	{
		// The period also serves as the first delay, so the first interrupt comes one full period
		// after reset.
		const attotime period = attotime_from_femtoseconds(config->periodic_interrupt_period);
		timer_arm(classdata->periodic_interrupt_timer, period, 0, period);
	}
}

void cpu_device_stop(running_device *device)
{
	cpu_exit_func exitfn = reinterpret_cast<cpu_exit_func>(core_fct(device, CPUINFO_FCT_EXIT));
	if (exitfn != nullptr)
		(*exitfn)(device);
}

} // anonymous namespace

// The header occupies the last bytes of the state block, behind the context and the scheduler
// block, so it is found from the end without knowing the context's size. The device must already
// have its state block.
cpu_class_header *cpu_get_class_header(running_device *device)
{
	uint8_t *end = static_cast<uint8_t *>(device->token) + device->tokenbytes;
	return reinterpret_cast<cpu_class_header *>(end - sizeof(cpu_class_header));
}

/* ----- get-info ----- */

void cpu_device_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:
		{
			// No running device exists at this point, so the core has to give its context size
			// from the configuration alone.
			deviceinfo size;
			size.i = 0;
			info->i = int64_t(context_size(core_ask(device, nullptr, CPUINFO_CONTEXT_SIZE, size).i) +
			                  sizeof(cpu_class_data) + sizeof(cpu_class_header));
			break;
		}
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(cpu_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_CPU; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(cpu_device_start); break;
		case DEVICE_INFO_STOP:                info->f = reinterpret_cast<genf>(cpu_device_stop); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(cpu_device_reset); break;
		case DEVICE_INFO_RUNTIME_INFO:        info->f = reinterpret_cast<genf>(cpu_device_runtime_info); break;
		default:
			// The current contents of info go in as the preset, so a question the core doesn't
			// answer leaves them unchanged.
			if (state <= DEVICE_INFO_LAST_STR)
				*info = core_ask(device, nullptr, state, *info);
			break;
	}
}

void cpu_device_runtime_info(running_device *device, uint32_t state, deviceinfo *info)
{
	if (device == nullptr)
		return;
	const cpu_class_data *classdata = cpu_get_class_data(device);
	const cpu_state_table *table = classdata->state_table;

	// Once a core has a state table, its register requests are answered from that table and no
	// longer reach the core's info function. Without a table they fall through to the core below.
	if (table != nullptr && state >= CPUINFO_REGISTER && state <= CPUINFO_REGISTER + 0xff)
		info->i = int64_t(read_register(device, classdata->register_entries[state - CPUINFO_REGISTER], table->baseptr));
	else if (table != nullptr && state >= CPUINFO_STR_REGISTER && state <= CPUINFO_STR_REGISTER + 0xff)
		register_text(device, classdata->register_entries[state - CPUINFO_STR_REGISTER], table->baseptr, info->s);
	else if (state <= DEVICE_INFO_LAST_STR)
		*info = core_ask(device->baseconfig, device, state, *info);
}

void cpu_write_register(running_device *device, uint32_t state, uint64_t value)
{
	const cpu_class_data *classdata = cpu_get_class_data(device);
	const cpu_state_table *table = classdata->state_table;
	// With a table, a write to an unlisted register ends here without effect; the core's set
	// routine is not tried as a fallback.
	if (table != nullptr && state >= CPUINFO_REGISTER && state <= CPUINFO_REGISTER + 0xff)
	{
		write_register(device, classdata->register_entries[state - CPUINFO_REGISTER], table->baseptr, value);
		return;
	}
	if (state > DEVICE_INFO_LAST_INT)
		return;
	cpu_set_info_func setinfo = (device->token != nullptr)
	                                ? cpu_get_class_header(device)->set_info
	                                : reinterpret_cast<cpu_set_info_func>(core_fct(device, CPUINFO_FCT_SET_INFO));
	if (setinfo != nullptr)
	{
		cpuinfo info;
		info.i = int64_t(value);
		(*setinfo)(device, state, &info);
	}
}

/* ----- cycles and time ----- */

attotime cpu_cycles_to_attotime(running_device *device, uint64_t cycles)
{
	const cpu_class_data *classdata = cpu_get_class_data(device);
	// A CPU without a rate would never finish any cycles, and the divisions below need a rate
	// other than zero.
	if (classdata->cycles_per_second == 0)
		return attotime_never;
	// Less than a second's worth of cycles needs no division. At 4000000 cycles per second a cycle
	// lasts 250 ns, so 1000 cycles give 250 microseconds.
	if (cycles < classdata->cycles_per_second)
		return attotime_make(0, attoseconds_t(cycles) * classdata->attoseconds_per_cycle);
	const uint64_t seconds = cycles / classdata->cycles_per_second;
	if (seconds >= uint64_t(ATTOTIME_MAX_SECONDS))
		return attotime_never;
	// Only the cycles beyond whole seconds are multiplied, which keeps the product below one
	// second and within 64 bits. At 4000000 per second, 10000000 cycles give 2 seconds and a
	// remainder of 2000000, or half a second.
	const uint64_t remainder = cycles % classdata->cycles_per_second;
	return attotime_make(seconds_t(seconds), attoseconds_t(remainder) * classdata->attoseconds_per_cycle);
}

uint64_t cpu_attotime_to_cycles(running_device *device, attotime duration)
{
	const cpu_class_data *classdata = cpu_get_class_data(device);
	// A partly elapsed cycle is dropped: at 4000000 per second, 1 second and 600 ns give 4000002
	// cycles, not 4000002.4.
	return uint64_t(duration.seconds) * classdata->cycles_per_second +
	       uint64_t(duration.attoseconds) / uint64_t(classdata->attoseconds_per_cycle);
}

uint32_t cpu_clock_rate(running_device *device)
{
	if (device->token != nullptr)
		return uint32_t(cpu_get_class_data(device)->clock);
	// Before the device has its state block, the rate is worked out from the configuration. The
	// formula must match the one in cpu_device_start, or the reported rate would change at start.
	// Neither path applies clockscale.
	int64_t mult = device_config_get_info_int(device->baseconfig, CPUINFO_CLOCK_MULTIPLIER);
	int64_t div = device_config_get_info_int(device->baseconfig, CPUINFO_CLOCK_DIVIDER);
	if (mult <= 0)
		mult = 1;
	if (div <= 0)
		div = 1;
	return uint32_t(uint64_t(device->clock) * uint64_t(mult) / uint64_t(div));
}

const char *describe_executing_cpu(running_machine *machine)
{
	_cpuexec_private *global = machine->cpuexec_data;
	if (global == nullptr || global->executing_cpu == nullptr)
		return "(no context)";
	running_device *cpu = global->executing_cpu;
	int64_t width = device_get_info_int(cpu, CPUINFO_LOGADDR_WIDTH + 0);
	if (width == 0)
		width = device_get_info_int(cpu, DEVICE_INFO_ADDRBUS_WIDTH_0);
	// Rounds up to whole hex digits: 16 address bits give 4 digits, 17 to 20 give 5.
	const uint8_t digits = uint8_t((width + 3) / 4);
	const uint64_t pc = uint64_t(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC));
	std::snprintf(global->context_text, sizeof(global->context_text), "'%s' (%s)", dynstr_text(&cpu->tag),
	              hex64_format(pc, digits));
	// The text lives in a buffer shared by the whole machine, so the next call overwrites it;
	// callers that need it longer must copy it.
	return global->context_text;
}

/* ----- frame interrupts ----- */

void cpu_vblank_start(running_device *screen, void *, int vblank_state)
{
	// The callback is also told when vblank ends; only its start counts here.
	if (!vblank_state)
		return;
	running_machine *machine = screen->machine;
	for (running_device *cpu = machine->firstcpu; cpu != nullptr; cpu = next_cpu(cpu))
	{
		const cpu_config *config = get_cpu_config(cpu->baseconfig);
		cpu_class_data *classdata = cpu_get_class_data(cpu);

		// Done before the participation test, so every CPU's countdown restarts at any screen's
		// vblank. Zero makes the partial-frame callback reload its count, and -1 marks a disabled
		// CPU.
		classdata->iloops = (classdata->suspend & SUSPEND_BY_DISABLE) ? -1 : 0;

		// A CPU with several interrupts per frame takes part whichever screen reports; otherwise
		// its configured screen must be the one reporting.
		const bool takes_part =
			config->frame_interrupt_count > 1 ||
			(config->frame_interrupt_screen != nullptr && std::strcmp(config->frame_interrupt_screen, dynstr_text(&screen->tag)) == 0);
		if (!takes_part)
			continue;

		if (config->frame_interrupt != nullptr &&
		    !(classdata->suspend & (SUSPEND_BY_HALT | SUSPEND_BY_RESET | SUSPEND_BY_DISABLE)))
			(*config->frame_interrupt)(cpu);

		// Only a disabled CPU is left out. One that is halted or in reset still gets its timer, so
		// if it is released in mid-frame it receives the remaining interrupts.
		if (config->frame_interrupt_count > 1 && !(classdata->suspend & SUSPEND_BY_DISABLE))
		{
			const attotime frame = video_screen_get_frame_period(machine->primary_screen);
			// The primary screen sets the spacing, even if another screen reported the vblank. At
			// 60 frames per second and a count of 4, interrupts are about 4.17 ms apart.
			classdata->partial_frame_period = attotime_divide(frame, uint32_t(config->frame_interrupt_count));
			timer_arm_once(classdata->partial_frame_timer, classdata->partial_frame_period, 0);
		}
	}
}
