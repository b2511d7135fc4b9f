// express.h - the expression engine and its symbol tables.
//
// Expressions are C-like integer expressions over unsigned 64-bit values.
// The text is cut into tokens, rearranged into postfix order and run on a
// value stack; expr_parse keeps the postfix list so that a condition can be
// run any number of times. Symbols (registers, values, functions) come from
// a chain of symbol tables; memory is read and written through callbacks the
// caller supplies, written as <name.><space><size>@<address>.
//
// An error code is class x 0x10000 + the character position at which the
// problem was found; 0 is success. An expression holds at most 127 tokens
// and its names and numbers at most 255 characters: a longer one is refused
// (stack overflow at the first token that does not fit, invalid token at the
// long word), never cut.
#pragma once

#include <cstdint>

/* ----- error codes ----- */

typedef uint32_t EXPRERR;

enum
{
	EXPRERR_NONE = 0,
	EXPRERR_NOT_LVAL = 1,
	EXPRERR_NOT_RVAL,
	EXPRERR_SYNTAX,
	EXPRERR_UNKNOWN_SYMBOL,
	EXPRERR_INVALID_NUMBER,
	EXPRERR_INVALID_TOKEN,
	EXPRERR_STACK_OVERFLOW,
	EXPRERR_STACK_UNDERFLOW,
	EXPRERR_UNBALANCED_PARENS,
	EXPRERR_DIVIDE_BY_ZERO,
	EXPRERR_OUT_OF_MEMORY,
	EXPRERR_INVALID_PARAM_COUNT,
	EXPRERR_UNBALANCED_QUOTES,
	EXPRERR_TOO_MANY_STRINGS,
	EXPRERR_INVALID_MEMORY_SIZE,
	EXPRERR_INVALID_MEMORY_SPACE,
	EXPRERR_NO_SUCH_MEMORY_SPACE,
	EXPRERR_INVALID_MEMORY_NAME,
	EXPRERR_MISSING_MEMORY_NAME
};

inline uint32_t EXPRERR_ERROR_CLASS(EXPRERR err) { return err >> 16; }
inline uint32_t EXPRERR_ERROR_OFFSET(EXPRERR err) { return err & 0xffff; }

// Memory spaces of a memory reference.
enum
{
	EXPSPACE_PROGRAM_LOGICAL = 0,
	EXPSPACE_DATA_LOGICAL,
	EXPSPACE_IO_LOGICAL,
	EXPSPACE_SPACE3_LOGICAL,
	EXPSPACE_PROGRAM_PHYSICAL,
	EXPSPACE_DATA_PHYSICAL,
	EXPSPACE_IO_PHYSICAL,
	EXPSPACE_SPACE3_PHYSICAL,
	EXPSPACE_OPCODE,
	EXPSPACE_RAMWRITE,
	EXPSPACE_REGION
};

/* ----- symbol tables ----- */

enum
{
	SMT_REGISTER = 0,
	SMT_FUNCTION = 1,
	SMT_VALUE = 2
};

struct symbol_table;

typedef uint64_t (*symbol_getter_func)(void *globalref, void *ref);
typedef void (*symbol_setter_func)(void *globalref, void *ref, uint64_t value);
typedef uint64_t (*function_execute_func)(void *globalref, void *ref, uint32_t numparams, const uint64_t *paramlist);

struct symbol_entry
{
	void *        ref;     // handed to the entry's routines
	symbol_table *table;   // the table holding the entry
	uint32_t      type;    // SMT_*
	union
	{
		struct
		{
			symbol_getter_func getter;
			symbol_setter_func setter;   // null: read-only
		} reg;
		struct
		{
			uint16_t              minparams;
			uint16_t              maxparams;
			function_execute_func execute;
		} func;
	} info;
	uint64_t value;   // SMT_VALUE
};

// Null when memory runs out. The owner reference goes to every getter,
// setter and function of the table.
symbol_table *symtable_create(symbol_table *parent, void *globalref);
void symtable_destroy(symbol_table *table);
// Adding a name that the table or an ancestor holds overwrites that entry.
bool symtable_add(symbol_table *table, const char *name, const symbol_entry *entry);
bool symtable_add_register(symbol_table *table, const char *name, void *ref, symbol_getter_func getter,
                           symbol_setter_func setter);
bool symtable_add_function(symbol_table *table, const char *name, void *ref, int minparams, int maxparams,
                           function_execute_func execute);
bool symtable_add_value(symbol_table *table, const char *name, uint64_t value);
// Exact comparison of the name as passed; the engine passes lower case.
const symbol_entry *symtable_lookup(const symbol_table *table, const char *name);
// The name of the index-th entry of this table alone, or null.
const char *symtable_entry_at(const symbol_table *table, int index, const symbol_entry **entry);
void *symtable_get_owner(const symbol_table *table);

/* ----- expressions ----- */

struct expr_callbacks
{
	// (parameter, memory name or null, space, address, size in bytes)
	uint64_t (*read)(void *param, const char *name, int space, uint32_t address, int size);
	void (*write)(void *param, const char *name, int space, uint32_t address, int size, uint64_t value);
	// 0 when the reference is acceptable, else an error class
	EXPRERR (*valid)(void *param, const char *name, int space);
};

struct parsed_expr;

EXPRERR expr_parse(const char *expression, const symbol_table *table, const expr_callbacks *callbacks, void *cbparam,
                   parsed_expr **result);
EXPRERR expr_execute(parsed_expr *expr, uint64_t *result);
EXPRERR expr_evaluate(const char *expression, const symbol_table *table, const expr_callbacks *callbacks,
                      void *cbparam, uint64_t *result);
void expr_free(parsed_expr *expr);
const char *expr_source_text(const parsed_expr *expr);
const char *expr_error_text(EXPRERR error);
