// fuzz_express.cpp - a libFuzzer target of the expression engine.
//
// Any text is parsed and run against a small symbol table (registers, a
// read-only register, a value, functions of fixed and open argument counts)
// and a 256-byte memory behind the read, write and check callbacks. Besides
// the sanitizers' findings it traps when an error position lies past the
// text, when a parsed expression forgets its text, or when parsing and
// evaluating the same text fail differently.
//
// Built by tools/ci-fuzz-express.sh with clang's -fsanitize=fuzzer.
#include "emu/debug/express.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

uint8_t memory[256];
uint64_t registers[2];

uint64_t memory_read(void *, const char *, int, uint32_t address, int size)
{
	uint64_t value = 0;
	for (int i = 0; i < size; i++)
		value |= uint64_t(memory[(address + uint32_t(i)) & 0xff]) << (8 * i);
	return value;
}

void memory_write(void *, const char *, int, uint32_t address, int size, uint64_t value)
{
	for (int i = 0; i < size; i++)
		memory[(address + uint32_t(i)) & 0xff] = uint8_t(value >> (8 * i));
}

EXPRERR memory_check(void *, const char *name, int space)
{
	if (space == EXPSPACE_SPACE3_LOGICAL || space == EXPSPACE_SPACE3_PHYSICAL)
		return EXPRERR_NO_SUCH_MEMORY_SPACE;
	if (space == EXPSPACE_REGION)
		return (name == nullptr) ? EXPRERR_MISSING_MEMORY_NAME
		       : (strcmp(name, "rom") != 0) ? EXPRERR_INVALID_MEMORY_NAME : EXPRERR_NONE;
	return (name != nullptr && space == EXPSPACE_IO_LOGICAL) ? EXPRERR_INVALID_MEMORY_SPACE : EXPRERR_NONE;
}

const expr_callbacks callbacks = { memory_read, memory_write, memory_check };

uint64_t get_register(void *, void *ref) { return *static_cast<uint64_t *>(ref); }
void set_register(void *, void *ref, uint64_t value) { *static_cast<uint64_t *>(ref) = value; }

uint64_t sum(void *, void *, uint32_t count, const uint64_t *params)
{
	uint64_t total = 0;
	for (uint32_t i = 0; i < count; i++)
		total = total * 31 + params[i];
	return total;
}

symbol_table *make_table()
{
	symbol_table *table = symtable_create(nullptr, nullptr);
	symtable_add_register(table, "r0", &registers[0], get_register, set_register);
	symtable_add_register(table, "r1", &registers[1], get_register, set_register);
	symtable_add_register(table, "ro", &registers[0], get_register, nullptr);
	symtable_add_value(table, "v", 0x1234);
	symtable_add_function(table, "f", nullptr, 0, 2, sum);
	symtable_add_function(table, "g", nullptr, 1, 15, sum);
	symtable_add_function(table, "h", nullptr, 3, 3, sum);
	return table;
}

void check(bool condition)
{
	if (!condition)
		__builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	static symbol_table *table = make_table();

	// the text up to its first NUL, at most 4 KiB
	const std::string text(reinterpret_cast<const char *>(data), size < 4096 ? size : 4096);
	const char *expression = text.c_str();
	const size_t length = strlen(expression);

	parsed_expr *expr = nullptr;
	const EXPRERR parsed = expr_parse(expression, table, &callbacks, nullptr, &expr);
	check(EXPRERR_ERROR_OFFSET(parsed) <= length);
	if (parsed == EXPRERR_NONE)
	{
		check(strcmp(expr_source_text(expr), expression) == 0);
		for (int run = 0; run < 2; run++)
		{
			uint64_t result;
			const EXPRERR err = expr_execute(expr, &result);
			check(EXPRERR_ERROR_OFFSET(err) <= length);
			check(err == EXPRERR_NONE || expr_error_text(err)[0] != 0);
		}
		expr_free(expr);
	}
	else
		check(expr == nullptr);

	uint64_t result;
	const EXPRERR evaluated = expr_evaluate(expression, table, &callbacks, nullptr, &result);
	if (parsed != EXPRERR_NONE)
		check(evaluated == parsed);
	return 0;
}
