// inputx.h - the natural keyboard: text posted to an emulated keyboard.
//
// Characters are 32-bit code points; UCHAR_SHIFT_1 and UCHAR_SHIFT_2 mark
// the two shift keys and UCHAR_KEYCODE_BASE + an input code stands for that
// key (emu/inptport.h). Each character posted is queued in a ring of 4,096
// (holding 4,095) and typed later: handed to the driver's own queue routine
// when the driver installed one, else by holding the KEYBOARD fields that
// produce it (from their PORT_CHAR characters) for one delay and releasing
// them for the next. The state serves one machine at a time.
#pragma once

#include "emu/attotime.h"
#include "lib/util/unicode.h"

#include <cstddef>
#include <cstdint>

class running_machine;
struct input_port_config;

// The driver's own character queue: takes count characters, nonzero when accepted.
typedef int (*inputx_queue_chars_func)(const unicode_char *text, size_t count);
// Nonzero when the driver can take the character.
typedef int (*inputx_accept_char_func)(unicode_char ch);
// Nonzero when the driver's own queue is empty.
typedef int (*inputx_charqueue_empty_func)();

#define KEY_BUFFER_SIZE 4096

void inputx_init(running_machine *machine);
// Called by drivers that queue characters themselves, after inputx_init.
void inputx_setup_natural_keyboard(inputx_queue_chars_func queue_chars, inputx_accept_char_func accept_char,
                                   inputx_charqueue_empty_func charqueue_empty);

bool inputx_can_post(running_machine *machine);
// Characters are waiting, or the driver's queue is not empty.
bool inputx_is_posting(running_machine *machine);

// A rate of zero gives the default delay of each character.
void inputx_postn_rate(running_machine *machine, const unicode_char *text, size_t count, attotime rate);
void inputx_postn_utf8_rate(running_machine *machine, const char *utf8, size_t length, attotime rate);
void inputx_post_utf8_rate(running_machine *machine, const char *text, attotime rate);
void inputx_post_utf8(running_machine *machine, const char *text);
void inputx_postc(running_machine *machine, unicode_char ch);

// The bits of a port's keys that type the character being typed now.
uint32_t inputx_port_keys(running_machine *machine, const input_port_config *port);

// The name of a character in the character table, or null.
const char *inputx_key_name(unicode_char ch);

// True, with the messages on the error channel, when the character table is faulty.
bool inputx_validity_check();

// The debugger commands: "input <text>" and "dumpkbd [file]".
void inputx_debug_input(running_machine *machine, int ref, int params, const char **param);
void inputx_debug_dumpkbd(running_machine *machine, int ref, int params, const char **param);
