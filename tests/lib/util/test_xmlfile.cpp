// Tests for XML data-node trees: reading real documents, the tree and
// attribute operations, the writer's exact form, round trips through files,
// and malformed input with its reported position.

#include "lib/util/xmlfile.h"
#include "lib/util/corefile.h"
#include "lib/util/workcount.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Gives each test a directory of its own for the files it writes and reads, so that tests running
// side by side do not meet in the same out.xml.
class XmlFileTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
		// The clock count separates repeated runs of one test, and the test name separates tests
		// that start on the same tick.
		dir_ = fs::temp_directory_path() / ("drux-xmlfile-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" + info->name());
		fs::create_directories(dir_);
	}
	void TearDown() override
	{
		// With an error code remove_all reports failure without throwing, so a file that cannot be
		// deleted does not fail the test.
		std::error_code ec;
		fs::remove_all(dir_, ec);
	}

	std::string path(const char *name) const { return (dir_ / name).string(); }

	// Writes the tree to a new file and returns the file's bytes.
	std::string write_tree(xml_data_node *node, const char *name = "out.xml") const
	{
		// ASSERT macros need a function returning void, so a failed open is recorded with EXPECT
		// and then left through the null check.
		corefile *file = nullptr;
		EXPECT_EQ(corefile_open(path(name).c_str(), FOPEN_READ | FOPEN_WRITE | FOPEN_CREATE, &file), FILERR_NONE);
		if (file == nullptr)
			return std::string();
		xml_file_write(node, file);
		corefile_close(file);
		// The tree file is closed before it is opened again here, so nothing depends on what might
		// still be buffered. Binary mode keeps the \r\n line ends as they were written.
		std::ifstream in(path(name), std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

	// Null means that either the open or the parse failed; the open also records a test failure,
	// so malformed-input tests can expect null from the parse alone. The tree outlives the file,
	// and the caller has to free it.
	xml_data_node *read_file(const char *name, xml_parse_options *opts = nullptr) const
	{
		corefile *file = nullptr;
		EXPECT_EQ(corefile_open(path(name).c_str(), FOPEN_READ, &file), FILERR_NONE);
		if (file == nullptr)
			return nullptr;
		xml_data_node *root = xml_file_read(file, opts);
		corefile_close(file);
		return root;
	}

	fs::path dir_;
};

// Owns a tree for the length of a test.
struct tree_holder
{
	explicit tree_holder(xml_data_node *r) : root(r) { }
	// Runs on an early return from a failed ASSERT too, when root may be null because the read
	// failed. Use one holder per tree, since each frees its root.
	~tree_holder() { xml_file_free(root); }
	xml_data_node *root;
};

const char *const sample_document =
	"<?xml version=\"1.0\"?>\n"
	"<DruxConfig Version=\"10\">\n"
	"    <system name=\"pacman\" Type='arcade'>\n"
	"        <input>\n"
	"            <port tag=\"IN0\" value=\"$1F\" />\n"
	"            <port tag=\"IN1\" value=\"0x1F\"/>\n"
	"        </input>\n"
	"        <note>  Tom &amp; Jerry &lt;3 &#x41;&#66; \"q\"  </note>\n"
	"        <empty>   \n\t  </empty>\n"
	"    </system>\n"
	"    <system name=\"galaxian\"/>\n"
	"</DruxConfig>\n";

TEST(XmlRead, BuildsTreeWithLowerCaseNamesAttributesAndText)
{
	xml_parse_error err = { };
	// The fields are the error record, the callback that receives the parser, and the flags.
	xml_parse_options opts = { &err, nullptr, 0 };
	tree_holder t(xml_string_read(sample_document, &opts));
	ASSERT_NE(t.root, nullptr);
	// The root is a nameless container; the document element is its child, which is why searches
	// start at t.root->child.
	EXPECT_EQ(t.root->name, nullptr);
	EXPECT_EQ(t.root->parent, nullptr);
	EXPECT_EQ(err.error_message, nullptr);

	xml_data_node *config = xml_find_sibling(t.root->child, "druxconfig");
	ASSERT_NE(config, nullptr);
	EXPECT_EQ(config->parent, t.root);
	EXPECT_EQ(config->line, 2);
	EXPECT_EQ(xml_attribute_int(config, "version", -1), 10);
	// Names are lower-cased when stored but compared exactly when looked up, so the spelling used
	// in the document no longer matches.
	EXPECT_EQ(xml_find_attribute(config, "Version"), nullptr);
	EXPECT_EQ(xml_count_children(config), 2);
	EXPECT_EQ(xml_count_children(t.root), 1);

	xml_data_node *pacman = xml_find_matching_sibling(config->child, "system", "name", "pacman");
	ASSERT_NE(pacman, nullptr);
	EXPECT_EQ(pacman->line, 3);
	ASSERT_NE(pacman->attribute, nullptr);
	EXPECT_STREQ(pacman->attribute->name, "name");
	ASSERT_NE(pacman->attribute->next, nullptr);
	EXPECT_STREQ(pacman->attribute->next->name, "type");
	EXPECT_STREQ(xml_attribute_string(pacman, "type", nullptr), "arcade");
	EXPECT_EQ(pacman->value, nullptr);          // only white space between children

	xml_data_node *input = xml_find_sibling(pacman->child, "input");
	ASSERT_NE(input, nullptr);
	// A null element name matches siblings of any name, leaving the attribute alone to decide.
	xml_data_node *in1 = xml_find_matching_sibling(input->child, nullptr, "tag", "IN1");
	ASSERT_NE(in1, nullptr);
	EXPECT_EQ(in1->line, 6);
	// Attribute values keep their case and are compared exactly, unlike names, which were folded
	// on reading.
	EXPECT_EQ(xml_find_matching_sibling(input->child, "port", "tag", "in1"), nullptr);

	xml_data_node *note = xml_find_sibling(pacman->child, "note");
	ASSERT_NE(note, nullptr);
	// The two spaces at either end are trimmed, while those inside stay. &#x41; and &#66; are 65
	// and 66, giving "AB".
	EXPECT_STREQ(note->value, "Tom & Jerry <3 AB \"q\"");
	xml_data_node *empty = xml_find_sibling(pacman->child, "empty");
	ASSERT_NE(empty, nullptr);
	// Text that trims down to nothing leaves a null value, not an empty string.
	EXPECT_EQ(empty->value, nullptr);

	xml_data_node *galaxian = xml_find_matching_sibling(config->child, "system", "name", "galaxian");
	ASSERT_NE(galaxian, nullptr);
	EXPECT_EQ(galaxian->next, nullptr);
	EXPECT_EQ(galaxian->child, nullptr);
	EXPECT_EQ(xml_count_children(galaxian), 0);
}

TEST(XmlRead, KeepWhiteSpaceFlagKeepsValuesAsTheyStand)
{
	const char *text = "<a>  x  <b> \n </b>\n</a>";
	xml_parse_options opts = { nullptr, nullptr, XML_PARSE_FLAG_WHITESPACE_SIGNIFICANT };
	tree_holder kept(xml_string_read(text, &opts));
	ASSERT_NE(kept.root, nullptr);
	xml_data_node *a = kept.root->child;
	EXPECT_STREQ(a->value, "  x  \n");          // text around the child joins
	EXPECT_STREQ(a->child->value, " \n ");

	// The same text without the flag: "  x  \n" shrinks to "x", and the white space inside b
	// becomes null.
	tree_holder trimmed(xml_string_read(text, nullptr));
	ASSERT_NE(trimmed.root, nullptr);
	EXPECT_STREQ(trimmed.root->child->value, "x");
	EXPECT_EQ(trimmed.root->child->child->value, nullptr);
}

// The callback gets nothing but the parser, so it has to leave the handle in a variable outside
// the test. The handle is only compared with null, as it need not be valid once the read has
// returned.
XML_Parser seen_parser;
void remember_parser(XML_Parser parser) { seen_parser = parser; }

TEST(XmlRead, InitCallbackSeesTheParser)
{
	// Cleared first, so that a handle left from a repeated run cannot satisfy the check.
	seen_parser = nullptr;
	xml_parse_options opts = { nullptr, remember_parser, 0 };
	tree_holder t(xml_string_read("<a/>", &opts));
	ASSERT_NE(t.root, nullptr);
	EXPECT_NE(seen_parser, nullptr);
}

// Lines count from 1 and columns from 0. In "<a x=1/>" the unquoted 1 is the sixth character,
// hence column 5; for a mismatched end tag the position is that of the name after "</".
struct malformed_case
{
	const char *text;
	XML_Error   code;
	int         line;
	int         column;
};

TEST(XmlRead, MalformedInputReportsMessageLineAndColumn)
{
	// clang-format off
	const malformed_case cases[] = {
		{ "",                                   XML_ERROR_NO_ELEMENTS,         1, 0 },
		{ "<a>",                                XML_ERROR_NO_ELEMENTS,         1, 3 },
		{ "<a>\n  <b>\n  </c>\n</a>\n",         XML_ERROR_TAG_MISMATCH,        3, 4 },
		{ "<a x=1/>",                           XML_ERROR_INVALID_TOKEN,       1, 5 },
		{ "<a>\n&bogus;</a>",                   XML_ERROR_UNDEFINED_ENTITY,    2, 0 },
		{ "<a></a><b/>",                        XML_ERROR_JUNK_AFTER_DOC_ELEMENT, 1, 7 },
		{ "<a b='1' B='2' b='3'/>",             XML_ERROR_DUPLICATE_ATTRIBUTE, 1, 15 },
		{ "<a>\n\n <b></a>",                    XML_ERROR_TAG_MISMATCH,        3, 6 },
	};
	// clang-format on
	for (const malformed_case &c : cases)
	{
		SCOPED_TRACE(c.text);
		// Filled with stale values, so the checks show that a failed read overwrites the message,
		// the line and the column.
		xml_parse_error err = { "stale", -1, -1 };
		xml_parse_options opts = { &err, nullptr, 0 };
		EXPECT_EQ(xml_string_read(c.text, &opts), nullptr);
		// The message is the parser library's own text for the code. The duplicate attribute case
		// is reported at the second b in column 15, not at B in column 9: the parser compares
		// names before they are lower-cased.
		EXPECT_STREQ(err.error_message, XML_ErrorString(c.code));
		EXPECT_EQ(err.error_line, c.line);
		EXPECT_EQ(err.error_column, c.column);

		// without options or an error record the result is still null
		EXPECT_EQ(xml_string_read(c.text, nullptr), nullptr);
	}
	EXPECT_EQ(xml_string_read(nullptr, nullptr), nullptr);
}

TEST(XmlRead, DeepNestingIsReadAndFreedWithoutRecursion)
{
	// Deep enough that one stack frame per level would be likely to exhaust the stack, whether in
	// building, deleting or freeing.
	const int depth = 200000;
	std::string text;
	for (int i = 0; i < depth; i++)
		text += "<n>";
	for (int i = 0; i < depth; i++)
		text += "</n>";
	tree_holder t(xml_string_read(text.c_str(), nullptr));
	ASSERT_NE(t.root, nullptr);
	xml_data_node *node = t.root;
	// The nameless root is the starting point and is not counted, so the levels equal the number
	// of n elements.
	int levels = 0;
	while (node->child != nullptr)
	{
		node = node->child;
		levels++;
	}
	EXPECT_EQ(levels, depth);

	// deleting a deep subtree also walks without recursion
	xml_delete_node(t.root->child->child);
	// The deleted node was an only child, so its parent must end up with no child at all.
	EXPECT_EQ(t.root->child->child, nullptr);
}

TEST(XmlTree, ChildrenAndAttributes)
{
	tree_holder t(xml_file_create());
	ASSERT_NE(t.root, nullptr);
	xml_data_node *sys = xml_add_child(t.root, "System", nullptr);
	ASSERT_NE(sys, nullptr);
	EXPECT_STREQ(sys->name, "system");
	EXPECT_EQ(sys->line, 0);
	EXPECT_EQ(xml_add_child(t.root, nullptr, "x"), nullptr);

	xml_data_node *a = xml_add_child(sys, "item", "one");
	xml_data_node *b = xml_add_child(sys, "other", nullptr);
	xml_data_node *c = xml_add_child(sys, "item", "three");
	// New children go to the end of the list, so document order is the order of the calls.
	EXPECT_EQ(sys->child, a);
	EXPECT_EQ(a->next, b);
	EXPECT_EQ(b->next, c);
	EXPECT_EQ(xml_count_children(sys), 3);
	// The search begins with the node it is given and runs forward only: from b it passes over a,
	// although a is an item too.
	EXPECT_EQ(xml_find_sibling(b, "item"), c);
	EXPECT_EQ(xml_find_sibling(nullptr, "item"), nullptr);

	// The value is used only when a child is created; an existing one comes back untouched, so b
	// still has no value.
	EXPECT_EQ(xml_get_or_add_child(sys, "other", "ignored"), b);
	EXPECT_EQ(b->value, nullptr);
	xml_data_node *d = xml_get_or_add_child(sys, "Fresh", "v");
	ASSERT_NE(d, nullptr);
	EXPECT_EQ(c->next, d);
	EXPECT_STREQ(d->name, "fresh");
	EXPECT_STREQ(d->value, "v");

	// attributes: names lower-cased on creation, replaced by exact name
	xml_attribute_node *tag = xml_set_attribute(a, "Tag", "p1");
	ASSERT_NE(tag, nullptr);
	EXPECT_STREQ(tag->name, "tag");
	xml_set_attribute(a, "mask", "1");
	// Replacing keeps the same attribute node and its place in the list, so tag remains ahead of
	// mask.
	EXPECT_EQ(xml_set_attribute(a, "tag", "p2"), tag);
	EXPECT_STREQ(xml_attribute_string(a, "tag", nullptr), "p2");
	EXPECT_EQ(a->attribute, tag);
	EXPECT_STREQ(a->attribute->next->name, "mask");
	xml_set_attribute(c, "tag", "p3");
	EXPECT_EQ(xml_find_matching_sibling(sys->child, "item", "tag", "p3"), c);
	// Element name and attribute must match on the same node: p3 belongs to c, which is an item.
	EXPECT_EQ(xml_find_matching_sibling(sys->child, "other", "tag", "p3"), nullptr);
	EXPECT_STREQ(xml_attribute_string(a, "absent", "dflt"), "dflt");

	xml_set_attribute_int(a, "count", -42);
	EXPECT_STREQ(xml_attribute_string(a, "count", nullptr), "-42");
	xml_set_attribute_float(a, "gain", 1.5f);
	// Floats are written with six decimals.
	EXPECT_STREQ(xml_attribute_string(a, "gain", nullptr), "1.500000");
	EXPECT_FLOAT_EQ(xml_attribute_float(a, "gain", 0.0f), 1.5f);
	// The text "p2" does not start with a number, so the default is returned just as for an absent
	// attribute.
	EXPECT_FLOAT_EQ(xml_attribute_float(a, "tag", 9.0f), 9.0f);
	EXPECT_FLOAT_EQ(xml_attribute_float(a, "absent", 2.5f), 2.5f);

	// deleting unlinks from any position
	xml_delete_node(b);
	EXPECT_EQ(a->next, c);
	// With b gone from the middle, a is the head, and deleting it must move sys->child on to c.
	// Then d goes from the tail, so c has to end the list. The pointers a, b and d are dead from
	// here on.
	xml_delete_node(a);
	EXPECT_EQ(sys->child, c);
	xml_delete_node(d);
	EXPECT_EQ(c->next, nullptr);
	EXPECT_EQ(xml_count_children(sys), 1);

	// a named node is not a root: free leaves it alone
	xml_file_free(sys);
	EXPECT_EQ(t.root->child, sys);
}

TEST(XmlTree, CountChildrenCountsOneLevel)
{
	tree_holder t(xml_string_read("<r><a><x/><y/><z/></a><B><q/></B></r>", nullptr));
	ASSERT_NE(t.root, nullptr);
	xml_data_node *r = t.root->child;
	EXPECT_EQ(xml_count_children(t.root), 1);
	// Two and not six: the four elements further down belong to the counts of their own parents.
	EXPECT_EQ(xml_count_children(r), 2);
	EXPECT_EQ(xml_count_children(r->child), 3);
	EXPECT_EQ(xml_count_children(r->child->child), 0);

	// a built root may hold several top-level elements
	xml_add_child(t.root, "second", nullptr);
	EXPECT_EQ(xml_count_children(t.root), 2);
}

// The prefix alone decides the format, even if no number follows: "$" still reports the dollar
// form while its value falls back to the default. Without a prefix only leading decimal digits
// count, so "1F" reads as 1 and "12abc" as 12.
struct int_case
{
	const char *value;
	int         expected;
	int         format;
};

TEST(XmlTree, IntegerAttributesAndTheirFormats)
{
	// clang-format off
	const int_case cases[] = {
		{ "$1F",   31,   XML_INT_FORMAT_HEX_DOLLAR },
		{ "$ff",   255,  XML_INT_FORMAT_HEX_DOLLAR },
		{ "0x1F",  31,   XML_INT_FORMAT_HEX_C },
		{ "#10",   10,   XML_INT_FORMAT_DECIMAL_POUND },
		{ "10",    10,   XML_INT_FORMAT_DECIMAL },
		{ "-7",    -7,   XML_INT_FORMAT_DECIMAL },
		{ "12abc", 12,   XML_INT_FORMAT_DECIMAL },
		{ "$FFFFFFFF", -1, XML_INT_FORMAT_HEX_DOLLAR },
		{ "1F",    1,    XML_INT_FORMAT_DECIMAL },
		{ "abc",   -99,  XML_INT_FORMAT_DECIMAL },
		{ "",      -99,  XML_INT_FORMAT_DECIMAL },
		{ "$",     -99,  XML_INT_FORMAT_HEX_DOLLAR },
		{ "$xyz",  -99,  XML_INT_FORMAT_HEX_DOLLAR },
		{ "0x",    -99,  XML_INT_FORMAT_HEX_C },
		{ "#",     -99,  XML_INT_FORMAT_DECIMAL_POUND },
	};
	// clang-format on
	tree_holder t(xml_file_create());
	xml_data_node *node = xml_add_child(t.root, "n", nullptr);
	for (const int_case &c : cases)
	{
		SCOPED_TRACE(c.value);
		// Setting v again replaces its text, so the node carries a single attribute through all
		// the cases.
		xml_set_attribute(node, "v", c.value);
		// The default -99 occurs nowhere as a written value, so getting it back means that no
		// number was read. $FFFFFFFF fills all 32 bits and comes out as -1.
		EXPECT_EQ(xml_attribute_int(node, "v", -99), c.expected);
		EXPECT_EQ(xml_attribute_int_format(node, "v"), c.format);
	}
	EXPECT_EQ(xml_attribute_int(node, "missing", 5), 5);
	EXPECT_EQ(xml_attribute_int_format(node, "missing"), XML_INT_FORMAT_DECIMAL);
}

TEST(XmlEscape, ReplacesTheFourCharactersAndNeverOverruns)
{
	// The apostrophe is left alone, which suits attributes written in double quotes.
	EXPECT_STREQ(xml_escape_string("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c'");
	EXPECT_STREQ(xml_escape_string(nullptr), "");
	EXPECT_STREQ(xml_escape_string(""), "");

	// a long text is cut at a whole entity within the buffer
	std::string many(400, '&');
	// Escaping 400 ampersands would take 2000 bytes. 204 entities make 1020, and one more would
	// make 1025, past the 1023 bytes that fit.
	const char *out = xml_escape_string(many.c_str());
	EXPECT_EQ(strlen(out), 1020u);               // 204 whole "&amp;"
	EXPECT_EQ(std::string(out).substr(1015), "&amp;");

	// and at a whole UTF-8 character
	std::string text(1021, 'x');
	// Two characters of two bytes each: the first ends exactly at 1021 + 2 = 1023 and is kept, the
	// second no longer fits and is dropped whole.
	text += "\xc3\xa9\xc3\xa9";
	out = xml_escape_string(text.c_str());
	EXPECT_EQ(strlen(out), 1023u);
	EXPECT_EQ(std::string(out).substr(1021), "\xc3\xa9");
}

TEST_F(XmlFileTest, WriterIndentsByFourWithBomAndCrLf)
{
	tree_holder t(xml_file_create());
	xml_data_node *cfg = xml_add_child(t.root, "druxconfig", nullptr);
	xml_set_attribute_int(cfg, "version", 10);
	xml_data_node *sys = xml_add_child(cfg, "system", nullptr);
	xml_set_attribute(sys, "name", "pacman");
	xml_data_node *port = xml_add_child(sys, "port", nullptr);
	xml_set_attribute(port, "tag", "IN0");
	xml_set_attribute(port, "mask", "1");
	xml_add_child(sys, "counter", "42");
	// This node has a value as well as a child: the text is written first, at the same depth as
	// the child that follows.
	xml_data_node *both = xml_add_child(sys, "both", "text");
	xml_add_child(both, "leaf", nullptr);
	xml_add_child(t.root, "second", nullptr);

	// A value stands on a line of its own, so reading it back picks up the line ends and
	// indentation around it; the default trimming takes them off again. An element with neither
	// value nor children closes itself with " />".
	const std::string expected =
		"\xef\xbb\xbf"
		"<?xml version=\"1.0\"?>\r\n"
		"<!-- This file is autogenerated; comments and unknown tags will be stripped -->\r\n"
		"<druxconfig version=\"10\">\r\n"
		"    <system name=\"pacman\">\r\n"
		"        <port tag=\"IN0\" mask=\"1\" />\r\n"
		"        <counter>\r\n"
		"            42\r\n"
		"        </counter>\r\n"
		"        <both>\r\n"
		"            text\r\n"
		"            <leaf />\r\n"
		"        </both>\r\n"
		"    </system>\r\n"
		"</druxconfig>\r\n"
		"<second />\r\n";
	EXPECT_EQ(write_tree(t.root), expected);

	// a node that is not a root writes nothing at all
	EXPECT_EQ(write_tree(sys, "named.xml"), "");

	// an empty tree writes the prologue only
	tree_holder empty(xml_file_create());
	EXPECT_EQ(write_tree(empty.root, "empty.xml"),
		"\xef\xbb\xbf<?xml version=\"1.0\"?>\r\n"
		"<!-- This file is autogenerated; comments and unknown tags will be stripped -->\r\n");
}

TEST_F(XmlFileTest, RoundTripThroughWriteAndRead)
{
	tree_holder t(xml_file_create());
	xml_data_node *cfg = xml_add_child(t.root, "druxconfig", nullptr);
	// The writer puts out text as it is stored, so markup characters must be escaped before they
	// enter the tree. If the writer escaped as well, the label would read back with a literal
	// "&amp;" in it.
	xml_set_attribute(cfg, "label", xml_escape_string("Tom & \"Jerry\" <3"));
	xml_add_child(cfg, "note", xml_escape_string("a < b && c > d"));
	xml_data_node *list = xml_add_child(cfg, "list", nullptr);
	for (int i = 0; i < 300; i++)
	{
		xml_data_node *item = xml_add_child(list, "item", nullptr);
		xml_set_attribute_int(item, "index", i);
		xml_set_attribute(item, "hex", "$1F");
	}
	// a long value crosses the reader's 4,096-byte pieces
	std::string longvalue(6000, 'v');
	xml_add_child(cfg, "long", longvalue.c_str());
	write_tree(t.root);

	xml_parse_error err = { };
	// The error record is there for the message of the ASSERT below, which would otherwise say
	// only that the root is null.
	xml_parse_options opts = { &err, nullptr, 0 };
	tree_holder back(read_file("out.xml", &opts));
	ASSERT_NE(back.root, nullptr) << (err.error_message ? err.error_message : "") << " line " << err.error_line;

	xml_data_node *rcfg = xml_find_sibling(back.root->child, "druxconfig");
	ASSERT_NE(rcfg, nullptr);
	EXPECT_EQ(rcfg->line, 3);                    // after the declaration and the comment
	EXPECT_STREQ(xml_attribute_string(rcfg, "label", nullptr), "Tom & \"Jerry\" <3");
	xml_data_node *note = xml_find_sibling(rcfg->child, "note");
	ASSERT_NE(note, nullptr);
	EXPECT_STREQ(note->value, "a < b && c > d");
	xml_data_node *rlist = xml_find_sibling(rcfg->child, "list");
	ASSERT_NE(rlist, nullptr);
	EXPECT_EQ(xml_count_children(rlist), 300);
	// Matching compares text, so the number set as 299 is looked up as "299".
	xml_data_node *item299 = xml_find_matching_sibling(rlist->child, "item", "index", "299");
	ASSERT_NE(item299, nullptr);
	EXPECT_EQ(xml_attribute_int(item299, "hex", 0), 31);
	EXPECT_EQ(item299->next, nullptr);
	xml_data_node *rlong = xml_find_sibling(rcfg->child, "long");
	ASSERT_NE(rlong, nullptr);
	// At 6000 bytes the value cannot arrive in one piece, so equality shows that the pieces were
	// joined in order with nothing lost.
	EXPECT_EQ(std::string(rlong->value), longvalue);

	// writing what was read gives the same bytes again
	std::string first;
	{
		// The inner block closes this stream before the test goes on to write another file.
		std::ifstream in(path("out.xml"), std::ios::binary);
		first.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	// The bytes begin with the writer's byte order mark, so this also shows that reading from a
	// string accepts it.
	tree_holder rewritten(xml_string_read(first.c_str(), nullptr));
	ASSERT_NE(rewritten.root, nullptr);
	// values come back unescaped, so escape them again before writing
	xml_set_attribute(xml_find_sibling(rewritten.root->child, "druxconfig"), "label",
		xml_escape_string(xml_attribute_string(rcfg, "label", nullptr)));
	xml_data_node *wnote = xml_find_sibling(rewritten.root->child->child, "note");
	// The node owns its value as heap memory, so the old text is freed and strdup supplies the new
	// one. The text to escape comes from the other tree, back, and is not affected by the free.
	free((void *)wnote->value);
	wnote->value = strdup(xml_escape_string(note->value));
	EXPECT_EQ(write_tree(rewritten.root, "again.xml"), first);
}

TEST_F(XmlFileTest, MalformedFileReportsPositionAndReturnsNull)
{
	{
		// The block ends the stream's life, which flushes and closes the file before read_file
		// opens it.
		std::ofstream out(path("bad.xml"), std::ios::binary);
		out << "<?xml version=\"1.0\"?>\n<a>\n<b></a>\n";
	}
	xml_parse_error err = { };
	xml_parse_options opts = { &err, nullptr, 0 };
	EXPECT_EQ(read_file("bad.xml", &opts), nullptr);
	EXPECT_STREQ(err.error_message, XML_ErrorString(XML_ERROR_TAG_MISMATCH));
	EXPECT_EQ(err.error_line, 3);
	EXPECT_EQ(err.error_column, 5);

	// an empty file is not a document
	{
		std::ofstream out(path("empty.xml"), std::ios::binary);
	}
	// The record still holds the mismatch from before, so the new message must have replaced it.
	EXPECT_EQ(read_file("empty.xml", &opts), nullptr);
	EXPECT_STREQ(err.error_message, XML_ErrorString(XML_ERROR_NO_ELEMENTS));
}

// A megabyte of siblings, and one element with thousands of attributes:
// building the tree takes steps in proportion to its nodes and attributes,
// not to their square, and keeps document order.
TEST_F(XmlFileTest, LargeFileIsReadInLinearSteps)
{
	const int siblings = 60000, attributes = 5000;
	// The two nodes counted in advance are list and wide, and the 5000 attributes are those of
	// wide. The loop below adds the rest, up to 100002 nodes and 125000 attributes.
	size_t nodes = 2, attrs = attributes;
	{
		std::ofstream out(path("large.xml"), std::ios::binary);
		out << "<?xml version=\"1.0\"?>\n<list>\n";
		for (int i = 0; i < siblings; i++)
		{
			out << "<item n=\"" << i << "\" kind=\"k\">";
			nodes++;
			attrs += 2;
			// Every third item gets two children, which mixes deeper levels in between the long
			// run of siblings.
			if (i % 3 == 0)
			{
				out << "<part/><part/>";
				nodes += 2;
			}
			out << "</item>\n";
		}
		out << "<wide";
		for (int i = 0; i < attributes; i++)
			out << " a" << i << "=\"" << i << "\"";
		out << "/>\n</list>\n";
	}
	// Guards the input itself: a small file would prove little about growth.
	ASSERT_GT(fs::file_size(path("large.xml")), 1000000u);

	// The counter is shared and keeps running, so only the difference across the read counts. It
	// is taken before the checks below walk the tree.
	const uint64_t before = work_count_read(WORK_XML_LINKS);
	tree_holder t(read_file("large.xml"));
	const uint64_t steps = work_count_read(WORK_XML_LINKS) - before;
	ASSERT_NE(t.root, nullptr);
	// The limit is 2 * 225002 = 450004 steps. Walking the list to append each of 60000 siblings
	// would take about 1.8 billion, and 5000 attributes alone about 12.5 million, so either would
	// exceed it.
	EXPECT_LE(steps, 2 * (nodes + attrs)) << nodes << " nodes, " << attrs << " attributes";

	xml_data_node *list = t.root->child;
	ASSERT_NE(list, nullptr);
	EXPECT_EQ(xml_count_children(list), siblings + 1);
	xml_data_node *item = list->child;
	// Following next once per turn keeps the check linear too; looking up each item from the head
	// would not be.
	for (int i = 0; i < siblings; i++, item = item->next)
	{
		ASSERT_NE(item, nullptr);
		// ASSERT stops at the first item out of order instead of reporting thousands.
		ASSERT_EQ(xml_attribute_int(item, "n", -1), i);
		ASSERT_EQ(xml_count_children(item), (i % 3 == 0) ? 2 : 0);
	}
	ASSERT_NE(item, nullptr);
	EXPECT_STREQ(item->name, "wide");
	EXPECT_EQ(item->next, nullptr);
	int n = 0;
	// The comparison is with a std::string, so it compares characters and not pointers. Names must
	// come in the order a0, a1, a2 and so on.
	for (xml_attribute_node *a = item->attribute; a != nullptr; a = a->next, n++)
		ASSERT_EQ(a->name, "a" + std::to_string(n));
	// The loop ends at the first null, so the count is needed to notice attributes missing from
	// the tail.
	EXPECT_EQ(n, attributes);
}

} // anonymous namespace
