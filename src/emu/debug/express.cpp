// express.cpp - the expression engine and its symbol tables.
#include "emu/debug/express.h"

#include "osd/osdcore.h"

#include <cctype>
#include <cstring>

/* ----- symbol tables ----- */

#define SYM_TABLE_HASH_SIZE 97

// One symbol in a hash chain. The node owns its lower-cased copy of the name, and the entry sits
// inside the node, so lookups and parsed tokens can point straight at it for as long as the table
// lives.
struct internal_symbol_entry
{
	internal_symbol_entry *next;
	char *                 name;
	symbol_entry           entry;
};

// A table borrows its parent and globalref and owns just its own chains. Every table has the same
// number of buckets, which lets find_entry hash a name once and use that bucket at each level of
// the parent chain.
struct symbol_table
{
	symbol_table *         parent;
	void *                 globalref;
	internal_symbol_entry *hash[SYM_TABLE_HASH_SIZE];
};

// Multiplies by 31 and adds each character, wrapping at 32 bits, then reduces to a bucket. For
// "pc" that is 112 * 31 + 99 = 3571, and 3571 % 97 gives bucket 79. Characters above 127 count as
// negative through int8_t, so the result does not depend on whether plain char is signed.
static uint32_t hash_string(const char *string)
{
	uint32_t hash = 0;
	while (*string != 0)
		hash = hash * 31 + uint32_t(int8_t(*string++));
	return hash % SYM_TABLE_HASH_SIZE;
}

// Returns null if the allocation fails. The parent may be null for a root table; otherwise it must
// outlive this one, because lookups walk into it without taking ownership.
symbol_table *symtable_create(symbol_table *parent, void *globalref)
{
	symbol_table *table = static_cast<symbol_table *>(osd_heap_alloc(sizeof(symbol_table)));
	if (table == nullptr)
		return nullptr;
	// Every bucket must start as null, since that is what ends a chain.
	memset(table, 0, sizeof(*table));
	table->parent = parent;
	table->globalref = globalref;
	return table;
}

// Frees the nodes and names of this table but leaves the parent alone. Parsed expressions keep
// pointers to symbol entries, so they must not be run after their table is gone.
void symtable_destroy(symbol_table *table)
{
	if (table == nullptr)
		return;
	// The loop variable is a reference to the bucket itself, so unlinking a node updates the
	// table, and the next pointer is read before its node is freed.
	for (internal_symbol_entry *&head : table->hash)
		while (head != nullptr)
		{
			internal_symbol_entry *entry = head;
			head = entry->next;
			osd_heap_free(entry->name);
			osd_heap_free(entry);
		}
	osd_heap_free(table);
}

// Searches the given table first and its ancestors after it, so a name in an inner table hides the
// same name further out. The comparison is exact in case, and names are stored in lower case.
static internal_symbol_entry *find_entry(const symbol_table *table, const char *name)
{
	const uint32_t bucket = hash_string(name);
	for (; table != nullptr; table = table->parent)
		for (internal_symbol_entry *entry = table->hash[bucket]; entry != nullptr; entry = entry->next)
			if (strcmp(entry->name, name) == 0)
				return entry;
	return nullptr;
}

bool symtable_add(symbol_table *table, const char *name, const symbol_entry *entry)
{
	internal_symbol_entry *existing = find_entry(table, name);
	if (existing != nullptr)
	{
		existing->entry = *entry;
		existing->entry.table = table;
		return true;
	}

	internal_symbol_entry *symbol = static_cast<internal_symbol_entry *>(osd_heap_alloc(sizeof(internal_symbol_entry)));
	if (symbol == nullptr)
		return false;
	const size_t length = strlen(name);
	symbol->name = static_cast<char *>(osd_heap_alloc(length + 1));
	if (symbol->name == nullptr)
	{
		osd_heap_free(symbol);
		return false;
	}
	// Names are folded to lower case because the tokenizer folds each word before it looks it up.
	// The loop runs through i == length so that the terminator is copied too.
	for (size_t i = 0; i <= length; i++)
		symbol->name[i] = char(tolower(uint8_t(name[i])));
	symbol->entry = *entry;
	symbol->entry.table = table;

	// The bucket comes from the folded copy, not from the caller's spelling, so that a lower-case
	// lookup lands in the same chain.
	const uint32_t bucket = hash_string(symbol->name);
	symbol->next = table->hash[bucket];
	table->hash[bucket] = symbol;
	return true;
}

// A null setter makes the register read-only: pop_lvalue then refuses it as the target of an
// assignment or increment. The getter is called without a null test, so it must be supplied.
bool symtable_add_register(symbol_table *table, const char *name, void *ref, symbol_getter_func getter,
                           symbol_setter_func setter)
{
	symbol_entry symbol = {};
	symbol.ref = ref;
	symbol.type = SMT_REGISTER;
	symbol.info.reg.getter = getter;
	symbol.info.reg.setter = setter;
	return symtable_add(table, name, &symbol);
}

// The parameter limits are inclusive and are checked when the call runs, not when it is parsed.
// They are stored in 16 bits, so larger counts would be cut down.
bool symtable_add_function(symbol_table *table, const char *name, void *ref, int minparams, int maxparams,
                           function_execute_func execute)
{
	symbol_entry symbol = {};
	symbol.ref = ref;
	symbol.type = SMT_FUNCTION;
	symbol.info.func.minparams = uint16_t(minparams);
	symbol.info.func.maxparams = uint16_t(maxparams);
	symbol.info.func.execute = execute;
	return symtable_add(table, name, &symbol);
}

bool symtable_add_value(symbol_table *table, const char *name, uint64_t value)
{
	symbol_entry symbol = {};
	symbol.type = SMT_VALUE;
	symbol.value = value;
	return symtable_add(table, name, &symbol);
}

// The returned pointer refers to storage owned by the table holding the symbol; the caller must
// not free it. Null means that neither the table nor an ancestor has the name.
const symbol_entry *symtable_lookup(const symbol_table *table, const char *name)
{
	const internal_symbol_entry *entry = find_entry(table, name);
	return (entry != nullptr) ? &entry->entry : nullptr;
}

// Lets a caller list the symbols by passing 0, 1, 2 and so on until null comes back. The order is
// that of the buckets and chains, not alphabetical, parents are not visited, and adding a symbol
// between calls can shift the positions. Each call walks from the start again.
const char *symtable_entry_at(const symbol_table *table, int index, const symbol_entry **entry)
{
	for (const internal_symbol_entry *head : table->hash)
		for (const internal_symbol_entry *symbol = head; symbol != nullptr; symbol = symbol->next)
			if (index-- == 0)
			{
				if (entry != nullptr)
					*entry = &symbol->entry;
				return symbol->name;
			}
	return nullptr;
}

void *symtable_get_owner(const symbol_table *table)
{
	return table->globalref;
}

/* ----- tokens ----- */

#define MAX_TOKENS     128
#define MAX_STACK_DEPTH 128
#define MAX_STRING_LENGTH 256
#define MAX_FUNCTION_PARAMS 16
#define MAX_WORD_LENGTH 255

// TOK_MEMORY is not produced by the tokenizer. It appears on the run-time stack when a memory
// operator has received its address but the memory itself has not been read yet.
enum
{
	TOK_INVALID = 0,
	TOK_END,
	TOK_NUMBER,
	TOK_STRING,
	TOK_MEMORY,
	TOK_SYMBOL,
	TOK_OPERATOR
};

// TVL_PLUSPLUS and TVL_MINUSMINUS are provisional and become a pre or post form in to_postfix. The
// values from TVL_ASSIGNMULTIPLY to TVL_ASSIGNBOR index the combine table in execute_tokens, so
// their order must change together with that table. Values must also fit the 8-bit field of
// operator_text.
enum
{
	TVL_LPAREN = 0,
	TVL_RPAREN,
	TVL_PLUSPLUS,
	TVL_MINUSMINUS,
	TVL_PREINCREMENT,
	TVL_PREDECREMENT,
	TVL_POSTINCREMENT,
	TVL_POSTDECREMENT,
	TVL_NOT,
	TVL_COMPLEMENT,
	TVL_POSITIVE,
	TVL_NEGATIVE,
	TVL_MULTIPLY,
	TVL_DIVIDE,
	TVL_MODULO,
	TVL_ADD,
	TVL_SUBTRACT,
	TVL_LSHIFT,
	TVL_RSHIFT,
	TVL_LESS,
	TVL_LESSOREQUAL,
	TVL_GREATER,
	TVL_GREATEROREQUAL,
	TVL_EQUAL,
	TVL_NOTEQUAL,
	TVL_BAND,
	TVL_BXOR,
	TVL_BOR,
	TVL_LAND,
	TVL_LOR,
	TVL_ASSIGN,
	TVL_ASSIGNMULTIPLY,
	TVL_ASSIGNDIVIDE,
	TVL_ASSIGNMODULO,
	TVL_ASSIGNADD,
	TVL_ASSIGNSUBTRACT,
	TVL_ASSIGNLSHIFT,
	TVL_ASSIGNRSHIFT,
	TVL_ASSIGNBAND,
	TVL_ASSIGNBXOR,
	TVL_ASSIGNBOR,
	TVL_COMMA,
	TVL_MEMORYAT,
	TVL_EXECUTEFUNC
};

// Info bits of an operator token.
#define TIN_PRECEDENCE_MASK 0x001f
// The info word packs precedence in bits 0 to 4, the two flags in bits 6 and 7, the memory size
// code in bits 8 and 9, the address space in bits 12 to 15 and the memory name index in bits 16 to
// 31.
#define TIN_RIGHT_TO_LEFT   0x0040
#define TIN_FUNCTION        0x0080
#define TIN_MEMORY_SIZE_SHIFT 8
#define TIN_MEMORY_SIZE_MASK  (3 << TIN_MEMORY_SIZE_SHIFT)
#define TIN_MEMORY_SPACE_SHIFT 12
#define TIN_MEMORY_SPACE_MASK  (0xf << TIN_MEMORY_SPACE_SHIFT)
#define TIN_MEMORY_INDEX_SHIFT 16

// A string kept for the life of the expression. Indexes start at 1, which leaves 0 to mean no
// name, and they are 16 bits wide so that one fits in the upper half of a token's info word.
struct expr_string
{
	expr_string *next;
	uint16_t     index;
	char         string[1];   // stored inline
};

// The type decides which union member is valid: i holds a number, an operator code or a memory
// address, sym a symbol and s a string. The offset is a position in the original text and is what
// error codes report.
struct parse_token
{
	uint32_t type;
	uint32_t info;
	uint32_t offset;
	uint32_t spare;
	union
	{
		uint64_t            i;
		const symbol_entry *sym;
		const char *        s;
	} value;
};

// Holds the program and the stack it runs on. After parsing, token contains the postfix list ended
// by TOK_END, while token_stack is scratch space for each run. The symbol table and cbparam are
// borrowed and must stay valid as long as the expression is used.
struct parsed_expr
{
	const symbol_table *table;
	char *              original_string;
	expr_callbacks      callbacks;
	void *              cbparam;
	expr_string *       stringlist;
	uint16_t            stringcount;
	parse_token         token[MAX_TOKENS];
	int                 token_stack_ptr;
	parse_token         token_stack[MAX_STACK_DEPTH];
};

// Packs the error class into the upper 16 bits and the text position into the lower 16, so class 3
// at offset 5 becomes 0x30005. Positions beyond 65535 keep just their low bits.
static inline EXPRERR make_error(uint32_t cls, uint32_t offset)
{
	return (cls << 16) | (offset & 0xffff);
}

// A smaller number binds more tightly: multiplication has 3, addition 4 and assignment 13.
static inline uint32_t precedence(const parse_token *token)
{
	return token->info & TIN_PRECEDENCE_MASK;
}

static void free_expression_strings(parsed_expr *expr)
{
	osd_heap_free(expr->original_string);
	expr->original_string = nullptr;
	while (expr->stringlist != nullptr)
	{
		expr_string *next = expr->stringlist->next;
		osd_heap_free(expr->stringlist);
		expr->stringlist = next;
	}
}

// Copies length characters, which need not be terminated, and adds the terminator itself. The
// one-character array inside the struct already covers that extra byte, so sizeof plus length is
// enough. The node belongs to the expression and is released by free_expression_strings.
static expr_string *add_expression_string(parsed_expr *expr, const char *string, size_t length, uint16_t *index)
{
	expr_string *node = static_cast<expr_string *>(osd_heap_alloc(sizeof(expr_string) + length));
	if (node == nullptr)
		return nullptr;
	memcpy(node->string, string, length);
	node->string[length] = 0;
	node->index = ++expr->stringcount;
	node->next = expr->stringlist;
	expr->stringlist = node;
	if (index != nullptr)
		*index = node->index;
	return node;
}

static const char *get_expression_string(const parsed_expr *expr, uint16_t index)
{
	for (const expr_string *node = expr->stringlist; node != nullptr; node = node->next)
		if (node->index == index)
			return node->string;
	return nullptr;
}

/* ----- tokenizing ----- */

struct operator_text
{
	const char *text;
	uint8_t     value;
	uint8_t     prec;   // with TIN_RIGHT_TO_LEFT where it applies
};

// Longest first where texts share a start.
// clang-format off
static const operator_text symbol_operators[] = {
	{ "<<=", TVL_ASSIGNLSHIFT, 13 | TIN_RIGHT_TO_LEFT }, { ">>=", TVL_ASSIGNRSHIFT, 13 | TIN_RIGHT_TO_LEFT },
	{ "!=", TVL_NOTEQUAL, 7 },  { "%=", TVL_ASSIGNMODULO, 13 | TIN_RIGHT_TO_LEFT },
	{ "&&", TVL_LAND, 11 },     { "&=", TVL_ASSIGNBAND, 13 | TIN_RIGHT_TO_LEFT },
	{ "*=", TVL_ASSIGNMULTIPLY, 13 | TIN_RIGHT_TO_LEFT }, { "++", TVL_PLUSPLUS, 1 },
	{ "+=", TVL_ASSIGNADD, 13 | TIN_RIGHT_TO_LEFT }, { "--", TVL_MINUSMINUS, 1 },
	{ "-=", TVL_ASSIGNSUBTRACT, 13 | TIN_RIGHT_TO_LEFT }, { "/=", TVL_ASSIGNDIVIDE, 13 | TIN_RIGHT_TO_LEFT },
	{ "<<", TVL_LSHIFT, 5 },    { "<=", TVL_LESSOREQUAL, 6 }, { "==", TVL_EQUAL, 7 },
	{ ">>", TVL_RSHIFT, 5 },    { ">=", TVL_GREATEROREQUAL, 6 },
	{ "^=", TVL_ASSIGNBXOR, 13 | TIN_RIGHT_TO_LEFT }, { "||", TVL_LOR, 12 },
	{ "|=", TVL_ASSIGNBOR, 13 | TIN_RIGHT_TO_LEFT },
	{ "!", TVL_NOT, 2 },        { "%", TVL_MODULO, 3 },       { "&", TVL_BAND, 8 },
	{ "(", TVL_LPAREN, 0 },     { ")", TVL_RPAREN, 0 },       { "*", TVL_MULTIPLY, 3 },
	{ "+", TVL_ADD, 4 },        { ",", TVL_COMMA, 14 },       { "-", TVL_SUBTRACT, 4 },
	{ "/", TVL_DIVIDE, 3 },     { "<", TVL_LESS, 6 },         { "=", TVL_ASSIGN, 13 | TIN_RIGHT_TO_LEFT },
	{ ">", TVL_GREATER, 6 },    { "^", TVL_BXOR, 9 },         { "|", TVL_BOR, 10 },
	{ "~", TVL_COMPLEMENT, 2 },
};
// clang-format on

// clang-format off
static const operator_text word_operators[] = {
	{ "bnot", TVL_COMPLEMENT, 2 }, { "plus", TVL_ADD, 4 },       { "minus", TVL_SUBTRACT, 4 },
	{ "times", TVL_MULTIPLY, 3 },  { "mul", TVL_MULTIPLY, 3 },   { "div", TVL_DIVIDE, 3 },
	{ "mod", TVL_MODULO, 3 },      { "lt", TVL_LESS, 6 },        { "le", TVL_LESSOREQUAL, 6 },
	{ "gt", TVL_GREATER, 6 },      { "ge", TVL_GREATEROREQUAL, 6 }, { "eq", TVL_EQUAL, 7 },
	{ "ne", TVL_NOTEQUAL, 7 },     { "not", TVL_NOT, 2 },        { "and", TVL_LAND, 11 },
	{ "band", TVL_BAND, 8 },       { "or", TVL_LOR, 12 },        { "bor", TVL_BOR, 10 },
	{ "bxor", TVL_BXOR, 9 },       { "lshift", TVL_LSHIFT, 5 },  { "rshift", TVL_RSHIFT, 5 },
};
// clang-format on

static void set_operator(parse_token *token, uint32_t value, uint32_t info)
{
	token->type = TOK_OPERATOR;
	token->value.i = value;
	token->info = info;
}

// A number in the given base; 0 (no error) or the error code.
static EXPRERR parse_number(parse_token *token, const char *word, size_t prefix, int base, uint32_t errorclass)
{
	// Each digit must lie below the base, so "#1f" fails at the f because # means decimal. Values
	// that do not fit wrap to their low 64 bits. A prefix with no digits after it yields 0, as the
	// loop does not run.
	uint64_t value = 0;
	const char *start = word;
	const char *string = word + prefix;
	for (; *string != 0; string++)
	{
		const char *digit = strchr("0123456789abcdef", tolower(uint8_t(*string)));
		if (digit == nullptr || digit - "0123456789abcdef" >= base)
			return make_error(errorclass, token->offset + uint32_t(string - start));
		value = value * uint64_t(base) + uint64_t(digit - "0123456789abcdef");
	}
	token->type = TOK_NUMBER;
	token->value.i = value;
	return EXPRERR_NONE;
}

// Handles the word in front of '@', made of an optional name, an optional space and a size letter.
// In "cpu.pw@" the name is "cpu", 'p' selects logical program space and 'w' means two bytes. The
// result is a prefix operator that carries all of this in its info bits; the address is the
// operand that follows.
static EXPRERR parse_memory_operator(parsed_expr *expr, parse_token *token, const char *word, uint32_t wordoffset)
{
	// everything before the last '.' names the memory
	const char *dot = strrchr(word, '.');
	uint16_t nameindex = 0;
	const char *name = nullptr;
	const char *sizespace = word;
	if (dot != nullptr)
	{
		expr_string *node = add_expression_string(expr, word, size_t(dot - word), &nameindex);
		if (node == nullptr)
			return make_error(EXPRERR_OUT_OF_MEMORY, token->offset);
		name = node->string;
		sizespace = dot + 1;
	}
	// Points at the letters after the name, so that an error about space or size marks the
	// offending part and not the start of the word.
	const uint32_t ssoffset = wordoffset + uint32_t(sizespace - word);
	const size_t length = strlen(sizespace);
	if (length < 1 || length > 3)
		return make_error(EXPRERR_INVALID_TOKEN, token->offset);

	// A lone size letter, as in "b@", falls through with this default space. With two letters the
	// first picks the space, and with three the first picks logical or physical and the second the
	// space.
	int space = EXPSPACE_PROGRAM_LOGICAL;
	if (length == 2)
	{
		switch (sizespace[0])
		{
			case 'p': space = EXPSPACE_PROGRAM_LOGICAL; break;
			case 'd': space = EXPSPACE_DATA_LOGICAL; break;
			case 'i': space = EXPSPACE_IO_LOGICAL; break;
			case '3': space = EXPSPACE_SPACE3_LOGICAL; break;
			case 'o': space = EXPSPACE_OPCODE; break;
			case 'r': space = EXPSPACE_RAMWRITE; break;
			case 'm': space = EXPSPACE_REGION; break;
			default: return make_error(EXPRERR_INVALID_MEMORY_SPACE, ssoffset);
		}
	}
	else if (length == 3)
	{
		// The offsets 0 to 3 rely on the program, data, io and third-space constants being
		// consecutive in this order, in both the logical and the physical group.
		int base;
		if (sizespace[0] == 'l')
			base = EXPSPACE_PROGRAM_LOGICAL;
		else if (sizespace[0] == 'p')
			base = EXPSPACE_PROGRAM_PHYSICAL;
		else
			return make_error(EXPRERR_INVALID_MEMORY_SPACE, ssoffset);
		switch (sizespace[1])
		{
			case 'p': space = base + 0; break;
			case 'd': space = base + 1; break;
			case 'i': space = base + 2; break;
			case '3': space = base + 3; break;
			default: return make_error(EXPRERR_INVALID_MEMORY_SPACE, ssoffset);
		}
	}

	// The size is kept as a power of two so that it fits in two bits: 'd' stores 2, which
	// memory_size turns back into 1 << 2 = 4 bytes.
	int size;
	switch (sizespace[length - 1])
	{
		case 'b': size = 0; break;
		case 'w': size = 1; break;
		case 'd': size = 2; break;
		case 'q': size = 3; break;
		default: return make_error(EXPRERR_INVALID_MEMORY_SIZE, ssoffset + uint32_t(length - 1));
	}

	// The callback lets the owner reject a name or space while parsing. It returns a bare error
	// class, to which the position is added here; a bad space is marked at the space letters and
	// other errors at the start of the token. Without a callback every combination is accepted.
	if (expr->callbacks.valid != nullptr)
	{
		const EXPRERR err = (*expr->callbacks.valid)(expr->cbparam, name, space);
		if (err == EXPRERR_INVALID_MEMORY_SPACE)
			return make_error(EXPRERR_INVALID_MEMORY_SPACE, ssoffset);
		if (err != EXPRERR_NONE)
			return make_error(err, token->offset);
	}

	set_operator(token, TVL_MEMORYAT,
	             2 | (uint32_t(size) << TIN_MEMORY_SIZE_SHIFT) | (uint32_t(space) << TIN_MEMORY_SPACE_SHIFT) |
	                 (uint32_t(nameindex) << TIN_MEMORY_INDEX_SHIFT));
	return EXPRERR_NONE;
}

// One word: an operator, a number, a symbol. Sets *isfunction for a function symbol.
static EXPRERR parse_word(parsed_expr *expr, parse_token *token, const char *word, bool *isfunction)
{
	*isfunction = false;
	// Operator words are tested before symbols, so a symbol named "mod" or "and" cannot be reached
	// from an expression.
	for (const operator_text &op : word_operators)
		if (strcmp(word, op.text) == 0)
		{
			set_operator(token, op.value, op.prec);
			return EXPRERR_NONE;
		}

	// Words starting with 0x or # are taken as numbers before the symbol table is asked, so no
	// symbol can replace them.
	if (word[0] == '0' && word[1] == 'x')
		return parse_number(token, word, 2, 16, EXPRERR_INVALID_NUMBER);
	if (word[0] == '#')
		return parse_number(token, word, 1, 10, EXPRERR_INVALID_NUMBER);

	// Symbols take priority over bare hexadecimal. If the table has a symbol "a", the word "a"
	// means that symbol; otherwise it is the number 10. The token keeps a pointer to the entry, so
	// later changes to its value are seen when the expression runs.
	if (expr->table != nullptr)
	{
		const symbol_entry *symbol = symtable_lookup(expr->table, word);
		if (symbol != nullptr)
		{
			token->type = TOK_SYMBOL;
			token->value.sym = symbol;
			*isfunction = (symbol->type == SMT_FUNCTION);
			return EXPRERR_NONE;
		}
	}

	if (word[0] == '$')
		return parse_number(token, word, 1, 16, EXPRERR_INVALID_NUMBER);
	// With no prefix the base is 16, so "12" is 18. A word that is neither a symbol nor
	// hexadecimal is reported as an unknown symbol, not as a bad number.
	const EXPRERR err = parse_number(token, word, 0, 16, EXPRERR_UNKNOWN_SYMBOL);
	// an unknown word is reported at its start
	return (err == EXPRERR_NONE) ? err : make_error(EXPRERR_UNKNOWN_SYMBOL, token->offset);
}

// A quoted string or character constant; *length gets the characters used.
static EXPRERR parse_quoted(parsed_expr *expr, parse_token *token, const char *text, size_t *used)
{
	const char quote = text[0];
	char buffer[MAX_STRING_LENGTH + 1];
	size_t length = 0;
	size_t i = 1;
	for (;;)
	{
		if (text[i] == 0)
			return make_error(EXPRERR_UNBALANCED_QUOTES, token->offset);
		// A doubled quote stands for one quote character and does not end the text. The index then
		// moves to the second of the pair, which is copied below like an ordinary character.
		if (text[i] == quote)
		{
			if (text[i + 1] != quote)
				break;
			i++;
		}
		if (length >= MAX_STRING_LENGTH)
			return make_error(EXPRERR_UNBALANCED_QUOTES, token->offset);
		buffer[length++] = text[i++];
	}
	*used = i + 1;

	if (quote == '"')
	{
		expr_string *node = add_expression_string(expr, buffer, length, nullptr);
		if (node == nullptr)
			return make_error(EXPRERR_OUT_OF_MEMORY, token->offset);
		token->type = TOK_STRING;
		token->value.s = node->string;
	}
	else
	{
		// Character constants are packed with the first character highest, so 'AB' becomes 0x4142.
		// With more than eight characters the earliest ones are shifted out, and an empty constant
		// is 0.
		uint64_t value = 0;
		for (size_t c = 0; c < length; c++)
			value = (value << 8) | uint8_t(buffer[c]);
		token->type = TOK_NUMBER;
		token->value.i = value;
	}
	return EXPRERR_NONE;
}

// Splits the text into tokens in their written order and leaves them in expr->token, ended by
// TOK_END. Operators are tried first, then quotes, then words, and the first error stops the scan.
// An expression with no tokens is accepted here and fails only when it is run.
static EXPRERR tokenize(parsed_expr *expr)
{
	const char *string = expr->original_string;
	size_t pos = 0;
	int count = 0;

	for (;;)
	{
		while (string[pos] != 0 && isspace(uint8_t(string[pos])))
			pos++;
		if (string[pos] == 0)
			break;

		parse_token token = {};
		token.offset = uint32_t(pos);
		bool isfunction = false;

		const char c = char(tolower(uint8_t(string[pos])));
		const operator_text *op = nullptr;
		// The first match wins, so the order of the table matters: "<<=" has to be tried before
		// "<<" and "<", or it would be split into pieces.
		for (const operator_text &candidate : symbol_operators)
			if (strncmp(string + pos, candidate.text, strlen(candidate.text)) == 0)
			{
				op = &candidate;
				break;
			}

		if (op != nullptr)
		{
			set_operator(&token, op->value, op->prec);
			pos += strlen(op->text);
		}
		else if (c == '"' || c == '\'')
		{
			size_t used;
			const EXPRERR err = parse_quoted(expr, &token, string + pos, &used);
			if (err != EXPRERR_NONE)
				return err;
			pos += used;
		}
		else
		{
			// names and numbers of up to 255 characters; a longer one is refused
			char word[MAX_WORD_LENGTH + 1];
			size_t length = 0;
			// The test for the end of the text must come first, because strchr also finds the
			// terminating zero and would let the scan run past the end.
			while (string[pos] != 0 &&
			       strchr("abcdefghijklmnopqrstuvwxyz0123456789_$#.:", tolower(uint8_t(string[pos]))) != nullptr)
			{
				if (length == MAX_WORD_LENGTH)
					return make_error(EXPRERR_INVALID_TOKEN, token.offset);
				word[length++] = char(tolower(uint8_t(string[pos])));
				pos++;
			}
			word[length] = 0;
			// A character that starts neither an operator, a quote nor a word, such as '?', leaves
			// the word empty. Without this error pos would not advance and the loop would never
			// finish.
			if (length == 0)
				return make_error(EXPRERR_INVALID_TOKEN, token.offset);

			EXPRERR err;
			// The '@' must follow the word directly; with a space between them the word is parsed
			// as an ordinary one.
			if (string[pos] == '@')
			{
				err = parse_memory_operator(expr, &token, word, token.offset);
				pos++;
			}
			else
				err = parse_word(expr, &token, word, &isfunction);
			if (err != EXPRERR_NONE)
				return err;
		}

		// keep a slot for the end token; a token that does not fit is an
		// error, not the end of the expression
		if (count + (isfunction ? 2 : 1) > MAX_TOKENS - 1)
			return make_error(EXPRERR_STACK_OVERFLOW, token.offset);
		expr->token[count++] = token;
		if (isfunction)
		{
			// A call is made explicit by a second token right after the function symbol. The
			// symbol goes out as an operand and marks where the arguments start, while this
			// operator waits on the stack until the arguments are complete.
			parse_token call = {};
			call.offset = token.offset;
			set_operator(&call, TVL_EXECUTEFUNC, 0);
			expr->token[count++] = call;
		}
	}

	expr->token[count].type = TOK_END;
	expr->token[count].offset = uint32_t(pos);
	return EXPRERR_NONE;
}

/* ----- postfix order ----- */

static EXPRERR to_postfix(parsed_expr *expr)
{
	parse_token stack[MAX_STACK_DEPTH];
	int depth = 0;
	parse_token output[MAX_TOKENS];
	int count = 0;

	// Operands go straight to the output while operators wait on a stack until something that
	// binds less tightly arrives. The neighbours are read from the original list, which stays
	// unchanged until the final copy, so prev and next always show the written order.
	for (int index = 0; expr->token[index].type != TOK_END; index++)
	{
		parse_token token = expr->token[index];
		const parse_token *prev = (index > 0) ? &expr->token[index - 1] : nullptr;
		const parse_token *next = &expr->token[index + 1];

		if (token.type != TOK_OPERATOR)
		{
			output[count++] = token;
			continue;
		}

		auto is_symbol_or_memory = [](const parse_token *t) {
			return t != nullptr &&
			       (t->type == TOK_SYMBOL || (t->type == TOK_OPERATOR && t->value.i == TVL_MEMORYAT));
		};

		switch (token.value.i)
		{
			// The next token is examined first. In "++a" it is a symbol, which gives the pre form;
			// in "a++" the next token is the end marker and the previous one is a symbol, which
			// gives the post form.
			case TVL_PLUSPLUS:
			case TVL_MINUSMINUS:
			{
				const bool inc = (token.value.i == TVL_PLUSPLUS);
				if (is_symbol_or_memory(next))
					set_operator(&token, inc ? TVL_PREINCREMENT : TVL_PREDECREMENT, 2);
				else if (is_symbol_or_memory(prev))
					set_operator(&token, inc ? TVL_POSTINCREMENT : TVL_POSTDECREMENT, 1);
				else
					return make_error(EXPRERR_SYNTAX, token.offset);
				break;
			}

			// A plus or minus is binary when a number, a symbol or a closing parenthesis precedes
			// it, as in "5 - 3". In "(-3" the previous token is the opening parenthesis, so it
			// becomes a negation with precedence 2, which is applied before any multiplication.
			case TVL_ADD:
			case TVL_SUBTRACT:
				if (prev == nullptr ||
				    !(prev->type == TOK_NUMBER || prev->type == TOK_SYMBOL ||
				      (prev->type == TOK_OPERATOR && prev->value.i == TVL_RPAREN)))
					set_operator(&token, (token.value.i == TVL_ADD) ? TVL_POSITIVE : TVL_NEGATIVE, 2);
				break;

			// The flag separates the parenthesis of a parameter list from one that merely groups.
			// Opening parentheses are stacked without popping anything, because operators outside
			// must wait for the contents.
			case TVL_LPAREN:
				if (prev != nullptr && prev->type == TOK_OPERATOR && prev->value.i == TVL_EXECUTEFUNC)
					token.info |= TIN_FUNCTION;
				if (depth >= MAX_STACK_DEPTH)
					return make_error(EXPRERR_STACK_OVERFLOW, token.offset);
				stack[depth++] = token;
				continue;

			// The nearest open parenthesis decides what a comma means. In "f(1, 2)" it belongs to
			// the call, so the comma is flagged as a separator; in "f((1, 2))" the inner
			// parenthesis only groups, so the comma is an operator that yields 2 as a single
			// argument.
			case TVL_COMMA:
				for (int s = depth - 1; s >= 0; s--)
				{
					const parse_token &t = stack[s];
					if (t.value.i == TVL_LPAREN && !(t.info & TIN_FUNCTION))
						break;
					if ((t.value.i == TVL_LPAREN && (t.info & TIN_FUNCTION)) || t.value.i == TVL_EXECUTEFUNC)
					{
						token.info |= TIN_FUNCTION;
						break;
					}
				}
				break;

			// Sends out everything stacked since the matching opening parenthesis. Both
			// parentheses are then dropped, so they never reach the postfix list. Running out of
			// stack means there was no opening one.
			case TVL_RPAREN:
				for (;;)
				{
					if (depth == 0)
						return make_error(EXPRERR_UNBALANCED_PARENS, token.offset);
					parse_token top = stack[--depth];
					if (top.value.i == TVL_LPAREN)
						break;
					output[count++] = top;
				}
				continue;

			default:
				break;
		}

		// pop what binds at least as tightly
		const uint32_t prec = precedence(&token);
		// Equal precedence pops unless the stacked operator groups to the right. "8 - 3 - 2"
		// becomes 8 3 - 2 -, which is 3, while "a = b = 2" becomes a b 2 = =, so b is assigned
		// before a. An opening parenthesis stops the popping whatever the precedence.
		while (depth > 0)
		{
			const parse_token &top = stack[depth - 1];
			if (top.value.i == TVL_LPAREN)
				break;
			if (precedence(&top) > prec)
				break;
			if (precedence(&top) == prec && (top.info & TIN_RIGHT_TO_LEFT))
				break;
			output[count++] = stack[--depth];
		}
		if (depth >= MAX_STACK_DEPTH)
			return make_error(EXPRERR_STACK_OVERFLOW, token.offset);
		stack[depth++] = token;
	}

	// What remains is sent out from the top down. An opening parenthesis still here was never
	// closed, and the error points at it.
	while (depth > 0)
	{
		parse_token top = stack[--depth];
		if (top.value.i == TVL_LPAREN)
			return make_error(EXPRERR_UNBALANCED_PARENS, top.offset);
		output[count++] = top;
	}

	// the postfix list never holds more than the tokens it came from
	int end = 0;
	while (expr->token[end].type != TOK_END)
		end++;
	// The end token moves along with the list, since execute_tokens relies on it to stop.
	output[count] = expr->token[end];
	memcpy(expr->token, output, sizeof(parse_token) * size_t(count + 1));
	return EXPRERR_NONE;
}

/* ----- running ----- */

static inline EXPRERR push_token(parsed_expr *expr, const parse_token &token)
{
	if (expr->token_stack_ptr >= MAX_STACK_DEPTH)
		return make_error(EXPRERR_STACK_OVERFLOW, token.offset);
	expr->token_stack[expr->token_stack_ptr++] = token;
	return EXPRERR_NONE;
}

static inline EXPRERR pop_token(parsed_expr *expr, parse_token *token, uint32_t offset)
{
	if (expr->token_stack_ptr == 0)
		return make_error(EXPRERR_STACK_UNDERFLOW, offset);
	*token = expr->token_stack[--expr->token_stack_ptr];
	return EXPRERR_NONE;
}

// Index 0 means that no name was written, and the callbacks then receive a null name.
static inline const char *memory_name(const parsed_expr *expr, uint32_t info)
{
	const uint16_t index = uint16_t(info >> TIN_MEMORY_INDEX_SHIFT);
	return (index != 0) ? get_expression_string(expr, index) : nullptr;
}

static inline int memory_size(uint32_t info)
{
	return 1 << ((info & TIN_MEMORY_SIZE_MASK) >> TIN_MEMORY_SIZE_SHIFT);
}

static inline int memory_space(uint32_t info)
{
	return int((info & TIN_MEMORY_SPACE_MASK) >> TIN_MEMORY_SPACE_SHIFT);
}

// Just the low 32 bits of the address reach the callback. Without a read callback memory reads as
// 0 and no error is raised.
static uint64_t read_memory_token(const parsed_expr *expr, const parse_token &token)
{
	if (expr->callbacks.read == nullptr)
		return 0;
	return (*expr->callbacks.read)(expr->cbparam, memory_name(expr, token.info), memory_space(token.info),
	                               uint32_t(token.value.i), memory_size(token.info));
}

// Turns a stack entry into a value.
static EXPRERR token_rvalue(const parsed_expr *expr, const parse_token &token, uint64_t *value)
{
	switch (token.type)
	{
		case TOK_NUMBER:
			*value = token.value.i;
			return EXPRERR_NONE;
		// A register is fetched through its getter each time it is used, with the globalref of the
		// table recorded in the entry. Functions and strings have no value of their own and end in
		// the not-an-rvalue error.
		case TOK_SYMBOL:
		{
			const symbol_entry *symbol = token.value.sym;
			if (symbol == nullptr || symbol->type == SMT_FUNCTION)
				break;
			if (symbol->type == SMT_REGISTER)
				*value = (*symbol->info.reg.getter)(symtable_get_owner(symbol->table), symbol->ref);
			else
				*value = symbol->value;
			return EXPRERR_NONE;
		}
		case TOK_MEMORY:
			*value = read_memory_token(expr, token);
			return EXPRERR_NONE;
		default:
			break;
	}
	return make_error(EXPRERR_NOT_RVAL, token.offset);
}

// The offset of the operand is passed back as well, so that the result or a divide-by-zero error
// can point at the operand. If the stack was empty that offset is 0, while the error carries the
// position of the operator.
static EXPRERR pop_rvalue(parsed_expr *expr, uint64_t *value, uint32_t *offset, uint32_t opoffset)
{
	parse_token token = {};
	EXPRERR err = pop_token(expr, &token, opoffset);
	if (err == EXPRERR_NONE)
		err = token_rvalue(expr, token, value);
	*offset = token.offset;
	return err;
}

// Accepts memory, or a register that has a setter. Constants, plain values and the results of
// other operators are refused, so "(a = 1) = 2" fails because the inner assignment leaves a
// number.
static EXPRERR pop_lvalue(parsed_expr *expr, parse_token *token, uint32_t opoffset)
{
	const EXPRERR err = pop_token(expr, token, opoffset);
	if (err != EXPRERR_NONE)
		return err;
	if (token->type == TOK_MEMORY)
		return EXPRERR_NONE;
	if (token->type == TOK_SYMBOL && token->value.sym != nullptr && token->value.sym->type == SMT_REGISTER &&
	    token->value.sym->info.reg.setter != nullptr)
		return EXPRERR_NONE;
	return make_error(EXPRERR_NOT_LVAL, token->offset);
}

// The token must have passed pop_lvalue, which is why the setter is called without a test. When
// there is no write callback, a memory write is dropped without an error.
static void write_lvalue(const parsed_expr *expr, const parse_token &token, uint64_t value)
{
	if (token.type == TOK_SYMBOL)
	{
		const symbol_entry *symbol = token.value.sym;
		(*symbol->info.reg.setter)(symtable_get_owner(symbol->table), symbol->ref, value);
	}
	else if (expr->callbacks.write != nullptr)
		(*expr->callbacks.write)(expr->cbparam, memory_name(expr, token.info), memory_space(token.info),
		                         uint32_t(token.value.i), memory_size(token.info), value);
}

static uint64_t read_lvalue(const parsed_expr *expr, const parse_token &token)
{
	uint64_t value = 0;
	// The error is not examined because pop_lvalue accepts only registers and memory, and
	// token_rvalue succeeds for both.
	token_rvalue(expr, token, &value);
	return value;
}

static inline parse_token number_token(uint64_t value, uint32_t offset)
{
	parse_token token = {};
	token.type = TOK_NUMBER;
	token.offset = offset;
	token.value.i = value;
	return token;
}

// A binary operation; false on a division by zero.
static bool binary_op(uint32_t op, uint64_t left, uint64_t right, uint64_t *result)
{
	// All arithmetic is unsigned and wraps at 64 bits, so a negated 1 compares greater than 1.
	// Shift counts use their low six bits, which makes 1 << 64 equal to 1. Both sides of && and ||
	// have been evaluated before this point, so neither operator skips its right side.
	switch (op)
	{
		case TVL_MULTIPLY:       *result = left * right; break;
		case TVL_DIVIDE:         if (right == 0) return false; *result = left / right; break;
		case TVL_MODULO:         if (right == 0) return false; *result = left % right; break;
		case TVL_ADD:            *result = left + right; break;
		case TVL_SUBTRACT:       *result = left - right; break;
		case TVL_LSHIFT:         *result = left << (right & 63); break;
		case TVL_RSHIFT:         *result = left >> (right & 63); break;
		case TVL_LESS:           *result = left < right; break;
		case TVL_LESSOREQUAL:    *result = left <= right; break;
		case TVL_GREATER:        *result = left > right; break;
		case TVL_GREATEROREQUAL: *result = left >= right; break;
		case TVL_EQUAL:          *result = left == right; break;
		case TVL_NOTEQUAL:       *result = left != right; break;
		case TVL_BAND:           *result = left & right; break;
		case TVL_BXOR:           *result = left ^ right; break;
		case TVL_BOR:            *result = left | right; break;
		case TVL_LAND:           *result = (left != 0) && (right != 0); break;
		case TVL_LOR:            *result = (left != 0) || (right != 0); break;
		default:                 *result = 0; break;
	}
	return true;
}

// Takes arguments off the stack until it meets the function symbol pushed before them. Inner calls
// have already been replaced by their numeric results, so in "f(g(1), 2)" the first function
// symbol found is f itself. Reaching the bottom of the stack is reported as a wrong parameter
// count.
static EXPRERR execute_function(parsed_expr *expr, const parse_token &op)
{
	uint64_t args[MAX_FUNCTION_PARAMS];
	int count = 0;
	for (;;)
	{
		if (expr->token_stack_ptr == 0)
			return make_error(EXPRERR_INVALID_PARAM_COUNT, op.offset);
		const parse_token token = expr->token_stack[--expr->token_stack_ptr];
		if (token.type == TOK_SYMBOL && token.value.sym != nullptr && token.value.sym->type == SMT_FUNCTION)
		{
			const symbol_entry *symbol = token.value.sym;
			if (count < symbol->info.func.minparams || count > symbol->info.func.maxparams)
				return make_error(EXPRERR_INVALID_PARAM_COUNT, op.offset);
			// the arguments were taken last first
			uint64_t ordered[MAX_FUNCTION_PARAMS];
			// With "f(1, 2)" args holds 2, 1, and the reversal hands 1, 2 to the function.
			for (int i = 0; i < count; i++)
				ordered[i] = args[count - 1 - i];
			const uint64_t result =
				(*symbol->info.func.execute)(symtable_get_owner(symbol->table), symbol->ref, uint32_t(count), ordered);
			return push_token(expr, number_token(result, op.offset));
		}
		if (count == MAX_FUNCTION_PARAMS - 1)
			return make_error(EXPRERR_INVALID_PARAM_COUNT, op.offset);
		const EXPRERR err = token_rvalue(expr, token, &args[count]);
		if (err != EXPRERR_NONE)
			return err;
		count++;
	}
}

// Runs the postfix list on the expression's own stack. Symbols and memory stay there as references
// and are read only when an operator takes them. If a register a holds 1, "a + (a = 5)" reads the
// left a after the assignment and, when the getter returns what was set, gives 10.
static EXPRERR execute_tokens(parsed_expr *expr, uint64_t *result)
{
	// Resetting the stack makes repeated runs possible, since a run that failed may have left
	// entries behind.
	expr->token_stack_ptr = 0;
	EXPRERR err;

	for (const parse_token *token = expr->token; token->type != TOK_END; token++)
	{
		switch (token->type)
		{
			case TOK_NUMBER:
			case TOK_STRING:
			case TOK_SYMBOL:
				if ((err = push_token(expr, *token)) != EXPRERR_NONE)
					return err;
				continue;
			case TOK_OPERATOR:
				break;
			default:
				return make_error(EXPRERR_INVALID_TOKEN, token->offset);
		}

		const uint32_t op = uint32_t(token->value.i);
		uint64_t left, right, value;
		uint32_t loffs, roffs;
		parse_token target;

		switch (op)
		{
			case TVL_NOT:
			case TVL_COMPLEMENT:
			case TVL_POSITIVE:
			case TVL_NEGATIVE:
				if ((err = pop_rvalue(expr, &value, &roffs, token->offset)) != EXPRERR_NONE)
					return err;
				value = (op == TVL_NOT) ? uint64_t(value == 0)
				        : (op == TVL_COMPLEMENT) ? ~value
				        : (op == TVL_NEGATIVE) ? uint64_t(0) - value
				                               : value;
				err = push_token(expr, number_token(value, roffs));
				break;

			case TVL_MULTIPLY: case TVL_DIVIDE: case TVL_MODULO: case TVL_ADD: case TVL_SUBTRACT:
			case TVL_LSHIFT: case TVL_RSHIFT: case TVL_LESS: case TVL_LESSOREQUAL: case TVL_GREATER:
			case TVL_GREATEROREQUAL: case TVL_EQUAL: case TVL_NOTEQUAL: case TVL_BAND: case TVL_BXOR:
			case TVL_BOR: case TVL_LAND: case TVL_LOR:
				// The right operand was pushed last, so it has to come off first; the reverse
				// order would swap the sides of a subtraction or division.
				if ((err = pop_rvalue(expr, &right, &roffs, token->offset)) != EXPRERR_NONE ||
				    (err = pop_rvalue(expr, &left, &loffs, token->offset)) != EXPRERR_NONE)
					return err;
				if (!binary_op(op, left, right, &value))
					return make_error(EXPRERR_DIVIDE_BY_ZERO, roffs);
				// The result takes the leftmost offset of its operands, so a later error about it
				// points at the start of the subexpression.
				err = push_token(expr, number_token(value, (loffs < roffs) ? loffs : roffs));
				break;

			case TVL_PREINCREMENT:
			case TVL_PREDECREMENT:
			case TVL_POSTINCREMENT:
			case TVL_POSTDECREMENT:
			{
				// The target is popped as a reference, not a value, because it is both read and
				// written. The pre forms leave the new value as the result and the post forms the
				// old one.
				if ((err = pop_lvalue(expr, &target, token->offset)) != EXPRERR_NONE)
					return err;
				const uint64_t old = read_lvalue(expr, target);
				const uint64_t updated = (op == TVL_PREINCREMENT || op == TVL_POSTINCREMENT) ? old + 1 : old - 1;
				const bool pre = (op == TVL_PREINCREMENT || op == TVL_PREDECREMENT);
				err = push_token(expr, number_token(pre ? updated : old, target.offset));
				write_lvalue(expr, target, updated);
				break;
			}

			// The assigned value is pushed as a number, which lets "a = b = 2" pass 2 on to a
			// without reading b back.
			case TVL_ASSIGN:
				if ((err = pop_rvalue(expr, &right, &roffs, token->offset)) != EXPRERR_NONE ||
				    (err = pop_lvalue(expr, &target, token->offset)) != EXPRERR_NONE)
					return err;
				err = push_token(expr, number_token(right, roffs));
				write_lvalue(expr, target, right);
				break;

			case TVL_ASSIGNMULTIPLY: case TVL_ASSIGNDIVIDE: case TVL_ASSIGNMODULO: case TVL_ASSIGNADD:
			case TVL_ASSIGNSUBTRACT: case TVL_ASSIGNLSHIFT: case TVL_ASSIGNRSHIFT: case TVL_ASSIGNBAND:
			case TVL_ASSIGNBXOR: case TVL_ASSIGNBOR:
			{
				// Maps each compound assignment to its plain operator by position. For "+=",
				// TVL_ASSIGNADD - TVL_ASSIGNMULTIPLY is 3, and entry 3 is TVL_ADD. A division by
				// zero returns before the write, so the target keeps its value.
				static const uint8_t combine[] = { TVL_MULTIPLY, TVL_DIVIDE, TVL_MODULO, TVL_ADD, TVL_SUBTRACT,
				                                   TVL_LSHIFT,   TVL_RSHIFT, TVL_BAND,   TVL_BXOR, TVL_BOR };
				if ((err = pop_rvalue(expr, &right, &roffs, token->offset)) != EXPRERR_NONE ||
				    (err = pop_lvalue(expr, &target, token->offset)) != EXPRERR_NONE)
					return err;
				left = read_lvalue(expr, target);
				if (!binary_op(combine[op - TVL_ASSIGNMULTIPLY], left, right, &value))
					return make_error(EXPRERR_DIVIDE_BY_ZERO, roffs);
				err = push_token(expr, number_token(value, target.offset));
				write_lvalue(expr, target, value);
				break;
			}

			// A separator between arguments does nothing and leaves both values on the stack for
			// execute_function. An ordinary comma reads both sides and keeps the right one.
			case TVL_COMMA:
				if (token->info & TIN_FUNCTION)
					continue;
				if ((err = pop_rvalue(expr, &right, &roffs, token->offset)) != EXPRERR_NONE ||
				    (err = pop_rvalue(expr, &left, &loffs, token->offset)) != EXPRERR_NONE)
					return err;
				err = push_token(expr, number_token(right, roffs));
				break;

			case TVL_MEMORYAT:
			{
				// Only the address is evaluated here. Pushing a TOK_MEMORY reference in place of
				// the contents is what allows the same operator to appear on the left of an
				// assignment.
				if ((err = pop_rvalue(expr, &value, &roffs, token->offset)) != EXPRERR_NONE)
					return err;
				parse_token memory = {};
				memory.type = TOK_MEMORY;
				memory.info = token->info;
				memory.offset = token->offset;
				memory.value.i = value;
				if (expr->token_stack_ptr >= MAX_STACK_DEPTH)
					return make_error(EXPRERR_STACK_OVERFLOW, 0);
				err = push_token(expr, memory);
				break;
			}

			case TVL_EXECUTEFUNC:
				err = execute_function(expr, *token);
				break;

			default:
				return make_error(EXPRERR_SYNTAX, token->offset);
		}
		if (err != EXPRERR_NONE)
			return err;
	}

	// An empty expression, or one such as "()", parses without error and is reported here.
	if (expr->token_stack_ptr == 0)
		return make_error(EXPRERR_STACK_UNDERFLOW, 0);
	uint32_t offset;
	if ((err = pop_rvalue(expr, result, &offset, 0)) != EXPRERR_NONE)
		return err;
	// Exactly one value must be left. In "1 2" no operator joins the operands, so one remains and
	// the expression is a syntax error.
	if (expr->token_stack_ptr != 0)
		return make_error(EXPRERR_SYNTAX, 0);
	return EXPRERR_NONE;
}

/* ----- the interface ----- */

static EXPRERR prepare(parsed_expr *expr, const char *expression, const symbol_table *table,
                       const expr_callbacks *callbacks, void *cbparam)
{
	// Clearing the struct first means that the string pointers are valid or null at every later
	// failure, so the callers can use the same cleanup whatever step failed.
	memset(expr, 0, sizeof(*expr));
	expr->table = table;
	if (callbacks != nullptr)
		expr->callbacks = *callbacks;
	expr->cbparam = cbparam;

	const size_t length = strlen(expression);
	expr->original_string = static_cast<char *>(osd_heap_alloc(length + 1));
	if (expr->original_string == nullptr)
		return make_error(EXPRERR_OUT_OF_MEMORY, 0);
	memcpy(expr->original_string, expression, length + 1);

	EXPRERR err = tokenize(expr);
	if (err == EXPRERR_NONE)
		err = to_postfix(expr);
	return err;
}

// On success the caller owns *result and releases it with expr_free. On failure it is null and
// everything allocated during parsing has been freed. The callbacks are copied, but the table and
// cbparam are kept by pointer.
EXPRERR expr_parse(const char *expression, const symbol_table *table, const expr_callbacks *callbacks, void *cbparam,
                   parsed_expr **result)
{
	*result = nullptr;
	parsed_expr *expr = static_cast<parsed_expr *>(osd_heap_alloc(sizeof(parsed_expr)));
	if (expr == nullptr)
		return make_error(EXPRERR_OUT_OF_MEMORY, 0);
	const EXPRERR err = prepare(expr, expression, table, callbacks, cbparam);
	if (err != EXPRERR_NONE)
	{
		free_expression_strings(expr);
		osd_heap_free(expr);
		return err;
	}
	*result = expr;
	return EXPRERR_NONE;
}

// May be called again and again on one parsed expression, as the token list is not changed by a
// run. The stack lives inside the expression, so a getter, function or callback must not run the
// same one while it is executing. The result is stored only on success and may be null.
EXPRERR expr_execute(parsed_expr *expr, uint64_t *result)
{
	uint64_t value = 0;
	const EXPRERR err = execute_tokens(expr, &value);
	if (err == EXPRERR_NONE && result != nullptr)
		*result = value;
	return err;
}

// Parses, runs and frees in one step, for an expression that is needed once. The cleanup is shared
// by success and failure, and *result is left untouched when either stage fails.
EXPRERR expr_evaluate(const char *expression, const symbol_table *table, const expr_callbacks *callbacks,
                      void *cbparam, uint64_t *result)
{
	parsed_expr *expr = static_cast<parsed_expr *>(osd_heap_alloc(sizeof(parsed_expr)));
	if (expr == nullptr)
		return make_error(EXPRERR_OUT_OF_MEMORY, 0);
	EXPRERR err = prepare(expr, expression, table, callbacks, cbparam);
	if (err == EXPRERR_NONE)
		err = expr_execute(expr, result);
	free_expression_strings(expr);
	osd_heap_free(expr);
	return err;
}

void expr_free(parsed_expr *expr)
{
	if (expr == nullptr)
		return;
	free_expression_strings(expr);
	osd_heap_free(expr);
}

// Returns the expression's own copy of the text, valid until expr_free. Error offsets count
// characters in this string.
const char *expr_source_text(const parsed_expr *expr)
{
	return expr->original_string;
}

const char *expr_error_text(EXPRERR error)
{
	// Indexed by error class, so the order has to follow the error constants. Entry 0 stands for
	// no error and has no text; the check below sends it, and any class past the end, to "unknown
	// error".
	static const char *const texts[] = {
		nullptr,
		"not an lvalue",
		"not an rvalue",
		"syntax error",
		"unknown symbol",
		"invalid number",
		"invalid token",
		"stack overflow",
		"stack underflow",
		"unbalanced parentheses",
		"divide by zero",
		"out of memory",
		"invalid number of parameters",
		"unbalanced quotes",
		"too many strings",
		"invalid memory size (b/w/d/q expected)",
		"invalid memory space (p/d/i/o/r/m expected)",
		"non-existent memory space",
		"invalid memory name",
		"missing memory name",
	};
	const uint32_t cls = EXPRERR_ERROR_CLASS(error);
	if (cls == 0 || cls >= sizeof(texts) / sizeof(texts[0]))
		return "unknown error";
	return texts[cls];
}
