// xmlfile.h - XML data-node trees: reading through expat, queries, attribute
// conversions and the writer.
//
// A tree is a nameless root whose children are the document's top-level
// elements. Node and attribute names are stored in lower case; children and
// attributes keep document order. Text returned by the queries belongs to the
// tree.
#pragma once

#include <cstdint>

#include <expat.h>

struct corefile;

struct xml_attribute_node
{
	xml_attribute_node *next;
	const char         *name;            // owned, lower case
	const char         *value;           // owned
};

struct xml_data_node
{
	xml_data_node      *next;            // next sibling
	xml_data_node      *parent;          // null for the root
	xml_data_node      *child;           // first child
	const char         *name;            // owned; null marks the root
	const char         *value;           // owned text, or null
	xml_attribute_node *attribute;       // first attribute
	int                 line;            // source line of the start tag, 0 when built
};

// Filled by the readers on a parse error.
struct xml_parse_error
{
	const char *error_message;           // the parser's static error text
	int         error_line;
	int         error_column;
};

// Keep white space around values (otherwise values are trimmed).
#define XML_PARSE_FLAG_WHITESPACE_SIGNIFICANT 0x0001

struct xml_parse_options
{
	xml_parse_error *error;              // may be null
	void (*init_parser)(XML_Parser parser); // called before parsing; may be null
	uint32_t flags;
};

// Result of xml_attribute_int_format.
enum
{
	XML_INT_FORMAT_DECIMAL = 0,
	XML_INT_FORMAT_DECIMAL_POUND,        // "#10"
	XML_INT_FORMAT_HEX_DOLLAR,           // "$1F"
	XML_INT_FORMAT_HEX_C                 // "0x1F"
};

/* trees */
xml_data_node *xml_file_create();
xml_data_node *xml_file_read(corefile *file, xml_parse_options *opts);
xml_data_node *xml_string_read(const char *string, xml_parse_options *opts);
// Writes the prologue and the tree; a node that is not a root writes nothing.
void xml_file_write(xml_data_node *node, corefile *file);
// Frees a whole tree; a node that is not a root is left alone.
void xml_file_free(xml_data_node *node);

/* nodes */
xml_data_node *xml_add_child(xml_data_node *node, const char *name, const char *value);
xml_data_node *xml_get_or_add_child(xml_data_node *node, const char *name, const char *value);
void xml_delete_node(xml_data_node *node);
int xml_count_children(xml_data_node *node);
// Searches from node itself along the sibling chain; names compare exactly.
xml_data_node *xml_find_sibling(xml_data_node *node, const char *name);
// name may be null to match any element name.
xml_data_node *xml_find_matching_sibling(xml_data_node *node, const char *name, const char *attribute, const char *matchval);

/* attributes */
xml_attribute_node *xml_find_attribute(xml_data_node *node, const char *attribute);
const char *xml_attribute_string(xml_data_node *node, const char *attribute, const char *defvalue);
// Decimal; hexadecimal after "$" or "0x"; decimal after "#".
int xml_attribute_int(xml_data_node *node, const char *attribute, int defvalue);
int xml_attribute_int_format(xml_data_node *node, const char *attribute);
float xml_attribute_float(xml_data_node *node, const char *attribute, float defvalue);
xml_attribute_node *xml_set_attribute(xml_data_node *node, const char *name, const char *value);
xml_attribute_node *xml_set_attribute_int(xml_data_node *node, const char *name, int value);
xml_attribute_node *xml_set_attribute_float(xml_data_node *node, const char *name, float value);

/* text */
// Replaces " & < > with their entity references in one static buffer of
// 1,024 bytes, overwritten by the next call; a longer text is cut at a whole
// character or entity. Null gives "".
const char *xml_escape_string(const char *string);
