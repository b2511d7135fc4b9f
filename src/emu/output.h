// output.h - named outputs: lamps, LEDs, digits and indicators.
//
// A process-wide table of (name, value) pairs, created on first use. Each
// output has a numeric identifier from a counter that starts at 12345 and is
// never reset, so identifiers stay unique for the whole process; 0 is never
// given. Notifiers registered for one output, or for all of them (null
// name), are called synchronously whenever a stored value changes.
//
// Emulation thread only.
#pragma once

#include <cstdint>

class running_machine;

typedef void (*output_notifier_func)(const char *outname, int32_t value, void *param);

// Registers the pause and exit callbacks and starts an empty table.
void output_init(running_machine *machine);
// Frees every output with its notifiers, then the global notifiers.
void output_exit(running_machine *machine);

// Sets an output, creating it when unknown; a new output always counts as
// changed. Notifiers of the output run first, then the global ones, each in
// the order added.
void output_store_value(const char *outname, int32_t value);
// The same for the base name followed by the index in decimal (indexes of
// 10000 and more keep their last four digits).
void output_store_indexed_value(const char *basename, int index, int32_t value);

// The current value; 0 for an unknown name, which is not created.
int32_t output_read_value(const char *outname);
int32_t output_read_indexed_value(const char *basename, int index);

// Adds a notifier for one output (created with value 0 when unknown,
// without calling anybody) or, with a null name, for every output.
void output_add_notifier(const char *outname, output_notifier_func callback, void *param);

// 0 for an unknown name.
uint32_t output_name_to_id(const char *outname);
// Null when no output has the identifier.
const char *output_id_to_name(uint32_t id);

// Calls the callback with (name, value, param) for every output in table
// order.
void output_notify_all(output_notifier_func callback, void *param);

// Stores "pause" = bit 0 of paused.
void output_pause_callback(running_machine *machine, int paused);
