// The expression engine and its symbol tables: numbers, operators and their
// grouping, symbols, memory references through recording callbacks, function
// calls and the error classes with their positions.
#include "emu/debug/express.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Feeds expression texts through eval() and checks the value, or the error class and offset, that
// comes back. SetUp builds a symbol table over the fixture's own variables, and memory operators
// land in recording callbacks whose reads return address plus size, so a result tells which access
// was made. Reads and writes go to the fixture's recorder, while checks go to a global list that
// outlives a test and has to be cleared before it is counted. The symbol table test at the end
// works on tables of its own, without the fixture.
struct access
{
	std::string name;
	int         space;
	uint32_t    address;
	int         size;
	uint64_t    value;
};

// A memory of recorded accesses: reads return the address plus the size.
struct recorder
{
	std::vector<access> reads, writes;
};

uint64_t record_read(void *param, const char *name, int space, uint32_t address, int size)
{
	auto *r = static_cast<recorder *>(param);
	// A null name is stored as an empty string, since std::string cannot be built from null.
	r->reads.push_back({ name ? name : "", space, address, size, 0 });
	// The cast makes the sum 64 bits wide, so an address near the top of 32 bits does not wrap. A
	// two-byte read at 1000h returns 1002h.
	return address + uint64_t(size);
}

void record_write(void *param, const char *name, int space, uint32_t address, int size, uint64_t value)
{
	static_cast<recorder *>(param)->writes.push_back({ name ? name : "", space, address, size, value });
}

// Accepts every reference and records what it was asked.
std::vector<access> checks;
EXPRERR record_check(void *, const char *name, int space)
{
	checks.push_back({ name ? name : "", space, 0, 0, 0 });
	return EXPRERR_NONE;
}

const expr_callbacks callbacks = { record_read, record_write, record_check };

// ref is the address of a fixture variable given at registration, so a test can also set the
// variable directly between evaluations.
uint64_t get_var(void *, void *ref) { return *static_cast<uint64_t *>(ref); }
void set_var(void *, void *ref, uint64_t value) { *static_cast<uint64_t *>(ref) = value; }
// Folds the parameters in base 100: f(1, 2) is (0 * 100 + 1) * 100 + 2 = 102, while swapped
// parameters would give 201. No parameters give 0.
uint64_t sum(void *, void *, uint32_t count, const uint64_t *params)
{
	uint64_t total = 0;
	for (uint32_t i = 0; i < count; i++)
		total = total * 100 + params[i];   // keeps the order visible
	return total;
}

struct express_test : ::testing::Test
{
	uint64_t a = 0, b = 0, x = 0;
	symbol_table *table = nullptr;
	recorder mem;

	void SetUp() override
	{
		table = symtable_create(nullptr, nullptr);
		symtable_add_register(table, "a", &a, get_var, set_var);
		symtable_add_register(table, "b", &b, get_var, set_var);
		symtable_add_register(table, "x", &x, get_var, set_var);
		// Shares the storage of x but has no setter, so it can be read and not assigned; the "ro =
		// 1" case relies on this.
		symtable_add_register(table, "ro", &x, get_var, nullptr);
		// The limits 0 and 2 are what make f(1, 2, 3) a parameter count error.
		symtable_add_function(table, "f", nullptr, 0, 2, sum);
		symtable_add_value(table, "v", 42);
	}
	void TearDown() override { symtable_destroy(table); }

	// The error returned packs a class and a text offset; a plain comparison with EXPRERR_NONE
	// covers both.
	EXPRERR eval(const char *text, uint64_t *result)
	{
		return expr_evaluate(text, table, &callbacks, &mem, result);
	}
};

// Shift counts wrap at 64, so 41h = 65 shifts by 1. Comparison is unsigned, which makes -1 < 1
// false. Quoted characters pack with the first one highest, and a doubled quote stands for one.
TEST_F(express_test, ValuesOfExpressions)
{
	// clang-format off
	const struct { const char *text; uint64_t value; } cases[] = {
		{ "10", 0x10 }, { "#10", 10 }, { "0x10", 0x10 }, { "$10", 0x10 },
		// numbers are hexadecimal: 40 is 64, and 64 is 100, which shifts by 36
		{ "1 + 2 * 3", 7 }, { "1 << #64", 1 }, { "1 << 40", 1 }, { "1 << 64", uint64_t(1) << 36 }, { "1 << 41", 2 }, { "0 - 1", ~uint64_t(0) }, { "-1 < 1", 0 },
		{ "5 and 0", 0 }, { "5 && 3", 1 }, { "1 or 0", 1 }, { "!0", 1 }, { "!5", 0 }, { "~0", ~uint64_t(0) },
		{ "6 band 3", 2 }, { "6 bor 3", 7 }, { "6 bxor 3", 5 }, { "2 lshift 3", 16 }, { "#17 mod 5", 2 },
		{ "1 lt 2", 1 }, { "2 le 2", 1 }, { "3 gt 2", 1 }, { "(1 + 2) * 3", 9 }, { "1, 2", 2 },
		{ "'AB'", 0x4142 }, { "'it''s'", 0x69742773 }, { "v", 42 }, { "V + 1", 43 },
		{ "abd", 0xabd }, { "f(1, 2)", 102 }, { "f()", 0 }, { "f(3) + 1", 4 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.text);
		// None of the expected values is 12345, so an evaluation that leaves the result unset
		// fails.
		uint64_t result = 12345;
		EXPECT_EQ(EXPRERR_NONE, eval(c.text, &result));
		EXPECT_EQ(c.value, result);
	}
}

TEST_F(express_test, AssignmentsAndIncrements)
{
	uint64_t result;
	// Assignment groups from the right: b takes 3, then a takes the value of that assignment.
	ASSERT_EQ(EXPRERR_NONE, eval("a = b = 3", &result));
	EXPECT_EQ(3u, result);
	EXPECT_EQ(3u, a);
	EXPECT_EQ(3u, b);

	x = 7;
	ASSERT_EQ(EXPRERR_NONE, eval("x++", &result));
	EXPECT_EQ(7u, result);
	EXPECT_EQ(8u, x);
	ASSERT_EQ(EXPRERR_NONE, eval("++x", &result));
	EXPECT_EQ(9u, result);
	EXPECT_EQ(9u, x);
	// The left side of the comma runs first: 9 + 1 = 10, shifted left by 2 is 40, and the last
	// value is the result.
	ASSERT_EQ(EXPRERR_NONE, eval("x += 1, x <<= 2", &result));
	EXPECT_EQ(40u, x);
	EXPECT_EQ(40u, result);
}

TEST_F(express_test, MemoryReferencesReachTheCallbacks)
{
	uint64_t result;
	// The list is global, and parsing in another test may have added to it.
	checks.clear();
	ASSERT_EQ(EXPRERR_NONE, eval("dw@1000", &result));
	ASSERT_EQ(EXPRERR_NONE, eval("dd@1000", &result));
	ASSERT_EQ(EXPRERR_NONE, eval("rom.mb@100", &result));
	// The inner read at 10h returns 11h, which becomes the outer address; the inner read is thus
	// recorded first.
	ASSERT_EQ(EXPRERR_NONE, eval("b@(b@10)", &result));
	ASSERT_EQ(5u, mem.reads.size());
	EXPECT_EQ(1, mem.reads[0].space);
	EXPECT_EQ(0x1000u, mem.reads[0].address);
	EXPECT_EQ(2, mem.reads[0].size);
	EXPECT_EQ(4, mem.reads[1].size);
	EXPECT_EQ("rom", mem.reads[2].name);
	EXPECT_EQ(EXPSPACE_REGION, mem.reads[2].space);
	EXPECT_EQ(0x11u, mem.reads[4].address);   // the inner read's address + size
	// the check callback sees every memory operator once, while parsing
	ASSERT_EQ(5u, checks.size());
	EXPECT_EQ(EXPSPACE_DATA_LOGICAL, checks[0].space);
	EXPECT_EQ("rom", checks[2].name);
	EXPECT_EQ(EXPSPACE_REGION, checks[2].space);

	ASSERT_EQ(EXPRERR_NONE, eval("pb@20 = 5", &result));
	ASSERT_EQ(1u, mem.writes.size());
	EXPECT_EQ(0x20u, mem.writes[0].address);
	EXPECT_EQ(5u, mem.writes[0].value);
	EXPECT_EQ(1, mem.writes[0].size);
}

TEST_F(express_test, ErrorsAndTheirPositions)
{
	// One token plus 63 pairs makes 127 tokens of one character each, so the next "+" stands at
	// offset 127.
	std::string longest = "1";
	for (int i = 0; i < 63; i++)
		longest += "+1";
	const std::string too_long = longest + "+1";
	// a condition whose tail would change its meaning if it were dropped
	std::string cut_condition = "1";
	for (int i = 0; i < 63; i++)
		cut_condition += " + 1";
	// The sum is 64, which is true, but the whole condition is false. The "&&" is the 128th token
	// and stands at offset 254.
	cut_condition += " && 0";
	// f is a hexadecimal digit, so the long text reads as a number and not as an unknown symbol.
	const std::string name255 = std::string(255, 'f');
	// The prefix puts the long token at offset 4, which shows that the position is the token's
	// start.
	const std::string name256 = "1 + " + std::string(256, 'f');
	// clang-format off
	const struct { const char *text; uint32_t cls, pos; } cases[] = {
		{ "1g", EXPRERR_UNKNOWN_SYMBOL, 0 },
		{ "#1a", EXPRERR_INVALID_NUMBER, 2 },
		{ "1 / 0", EXPRERR_DIVIDE_BY_ZERO, 4 },
		{ "(1 and 1", EXPRERR_UNBALANCED_PARENS, 0 },
		{ "1)", EXPRERR_UNBALANCED_PARENS, 1 },
		{ "bq@1000", EXPRERR_INVALID_MEMORY_SPACE, 0 },
		{ "x@1000", EXPRERR_INVALID_MEMORY_SIZE, 0 },
		{ "wxyz@1000", EXPRERR_INVALID_TOKEN, 0 },
		{ "f(1, 2, 3)", EXPRERR_INVALID_PARAM_COUNT, 0 },
		{ "- -1", EXPRERR_STACK_UNDERFLOW, 0 },
		{ "b@b@10", EXPRERR_STACK_UNDERFLOW, 0 },
		{ "", EXPRERR_STACK_UNDERFLOW, 0 },
		{ "\"text\"", EXPRERR_NOT_RVAL, 0 },
		{ "\"open", EXPRERR_UNBALANCED_QUOTES, 0 },
		{ "3 = 1", EXPRERR_NOT_LVAL, 0 },
		{ "ro = 1", EXPRERR_NOT_LVAL, 0 },
		{ "++3", EXPRERR_SYNTAX, 0 },
		{ "1 2", EXPRERR_SYNTAX, 0 },
		{ "1 ? 2", EXPRERR_INVALID_TOKEN, 2 },
		// 127 tokens and the end fit; the 128th is an overflow where it stands
		{ longest.c_str(), EXPRERR_NONE, 0 },
		{ too_long.c_str(), EXPRERR_STACK_OVERFLOW, 127 },
		{ cut_condition.c_str(), EXPRERR_STACK_OVERFLOW, uint32_t(cut_condition.find("&& 0")) },
		// a name or number of up to 255 characters
		{ name255.c_str(), EXPRERR_NONE, 0 },
		{ name256.c_str(), EXPRERR_INVALID_TOKEN, 4 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.text);
		uint64_t result;
		const EXPRERR err = eval(c.text, &result);
		EXPECT_EQ(c.cls, EXPRERR_ERROR_CLASS(err)) << expr_error_text(err);
		EXPECT_EQ(c.pos, EXPRERR_ERROR_OFFSET(err));
	}
	// The class sits above the low 16 bits, which hold the offset.
	EXPECT_STREQ("divide by zero", expr_error_text(EXPRERR_DIVIDE_BY_ZERO << 16));
	EXPECT_STREQ("unknown error", expr_error_text(99 << 16));
}

TEST_F(express_test, ParsedExpressionsRunAgainWithFreshValues)
{
	parsed_expr *expr = nullptr;
	// Parsing binds a to its symbol, not to its value, so both runs below see what a holds at that
	// time. The read at 4 gives 4 + 1 = 5.
	ASSERT_EQ(EXPRERR_NONE, expr_parse("a * 2 + b@4", table, &callbacks, &mem, &expr));
	EXPECT_STREQ("a * 2 + b@4", expr_source_text(expr));
	uint64_t result;
	a = 1;
	ASSERT_EQ(EXPRERR_NONE, expr_execute(expr, &result));
	EXPECT_EQ(2u + 5u, result);
	a = 10;
	ASSERT_EQ(EXPRERR_NONE, expr_execute(expr, &result));
	EXPECT_EQ(20u + 5u, result);
	expr_free(expr);

	// A pointer that is not null shows that the failed parse itself clears it.
	expr = reinterpret_cast<parsed_expr *>(1);
	EXPECT_NE(EXPRERR_NONE, expr_parse("(", table, nullptr, nullptr, &expr));
	EXPECT_EQ(nullptr, expr);
}

TEST(symtable, ChainsAndReplacement)
{
	symbol_table *parent = symtable_create(nullptr, nullptr);
	symbol_table *child = symtable_create(parent, nullptr);
	symtable_add_value(parent, "temp0", 1);
	// A name already found up the chain is replaced where it stands, so the child stays empty.
	symtable_add_value(child, "temp0", 2);   // overwrites the parent's entry
	EXPECT_EQ(2u, symtable_lookup(parent, "temp0")->value);
	EXPECT_EQ(nullptr, symtable_entry_at(child, 0, nullptr));
	// The name is stored in lower case and lookup is exact, so "PC" itself is not found.
	symtable_add_value(child, "PC", 3);
	EXPECT_EQ(nullptr, symtable_lookup(child, "PC"));
	ASSERT_NE(nullptr, symtable_lookup(child, "pc"));
	EXPECT_STREQ("pc", symtable_entry_at(child, 0, nullptr));
	EXPECT_EQ(nullptr, symtable_entry_at(child, 1, nullptr));
	// The child refers to its parent and so goes first.
	symtable_destroy(child);
	symtable_destroy(parent);
}

} // namespace
