// x86log.h - the listing of generated host code, "drcbex86.asm".
//
// While a code range is generated the back end records comments (the UML
// text of each instruction, at the address where its code begins) and data
// ranges; writing the range disassembles it, each comment beside the
// instruction at its address, and empties both lists. The file opens on
// the first write and every write is flushed.
#pragma once

#include <cstddef>
#include <cstdint>

#define X86LOG_MAX_DATA_RANGES 1000
#define X86LOG_MAX_COMMENTS    4000
#define X86LOG_COMMENT_POOL    160000

struct x86log_context;

// A context writing to the named file (not opened yet).
x86log_context *x86log_context_create(const char *filename);
void x86log_context_free(x86log_context *log);
// A comment for the code at address; dropped when the table or the text
// pool is full. A text longer than the pool's free space is cut to fit.
void x86log_comment_add(x86log_context *log, const void *address, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
// A range shown as data units of size 1, 2, 4 or 8 (end inclusive).
void x86log_data_range_add(x86log_context *log, const void *base, const void *end, int size);
// Writes the listing of [start, end) under the label (none: no header).
void x86log_code_range_disassemble(x86log_context *log, const char *label, const uint8_t *start, const uint8_t *end);
void x86log_write(x86log_context *log, const char *format, ...) __attribute__((format(printf, 2, 3)));

// For tests: free bytes left in the comment pool, and its integrity check
// (false when a text ran past the pool).
size_t x86log_pool_free(const x86log_context *log);
bool x86log_pool_intact(const x86log_context *log);
