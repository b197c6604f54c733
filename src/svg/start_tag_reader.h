#pragma once
// Namespace processing of one start tag, for the document reader.
//
// Expat runs without its own namespace processing (which costs a tenth of
// its time and the whole tree uses little of): it hands over qualified
// names and every attribute, declarations included. This step applies
// Namespaces in XML 1.0 to them: declarations become the element's bindings,
// the element name is split into prefix and local name, attribute keys are
// reduced to local names, and the namespace constraints are checked.

#include <expat.h>

#include <memory>

#include "svg/xml_tree.h"

namespace krelo {

// Fills `element`'s name, prefix, namespaces and attributes from a start tag:
// `qualified_name` and `attributes` (name, value, name, value, ..., null) as
// expat reports them without namespace processing, `parent_scope` the
// bindings in scope at the parent (null: none declared).
//
// Attribute keys are local names in source order; a later attribute with
// the same local name replaces the value in the first one's slot.
// Returns XML_ERROR_NONE, or the namespace error (unbound prefix, reserved
// prefix or namespace name, undeclared prefix, duplicate expanded attribute
// name, or XML_ERROR_SYNTAX for a name that is not a valid qualified name);
// the element is then left partly filled.
XML_Error read_start_tag(const XML_Char* qualified_name, const XML_Char** attributes,
                         const std::shared_ptr<const NamespaceBindings>& parent_scope, XmlElement& element);

}  // namespace krelo
