#pragma once
// One start tag, as expat reports it in namespace mode, turned into an
// element's fields.
//
// Expat does the namespace processing and every check it involves (unbound
// and reserved prefixes, reserved namespace names, undeclared prefixes,
// duplicate expanded attribute names, qualified-name syntax). It hands over
// names as "local", "uri<sep>local" or "uri<sep>local<sep>prefix" (with name
// triplets on), and reports an element's namespace declarations just before
// its start tag. This step only splits those names and applies the
// declarations to the scope inherited from the parent.

#include <expat.h>

#include <memory>
#include <string>
#include <vector>

#include "svg/xml_tree.h"

namespace krelo {

// Separates URI, local name and prefix in the names expat reports. A control
// character occurs in no XML 1.0 name or URI, not even by reference.
inline constexpr XML_Char kExpatNameSeparator = '\x01';

// One namespace declaration as expat reports it: `prefix` empty for the
// default namespace, `uri` empty for xmlns="".
struct NamespaceDeclaration {
    std::string prefix;
    std::string uri;
};

// The bindings in scope at an element whose parent has `parent` in scope
// (null: nothing declared so far) and that makes `declarations`: `parent`
// itself, shared, when there are none; otherwise a new map holding the
// parent's bindings (or the built-in bindings of the default namespace,
// `xml` and `xmlns` when the parent has none) with the declarations applied
// in order. The declarations are moved out of.
std::shared_ptr<const NamespaceBindings> scope_with_declarations(
    const std::shared_ptr<const NamespaceBindings>& parent, std::vector<NamespaceDeclaration>& declarations);

// Fills `element`'s name, prefix and attributes from a start tag: `name` and
// `attributes` (name, value, name, value, ..., null) as expat reports them
// in namespace mode with name triplets. Attribute keys are local names in
// source order; a later attribute with the same local name replaces the
// value in the first one's slot. `element` has no attributes yet.
void read_start_tag(const XML_Char* name, const XML_Char** attributes, XmlElement& element);

}  // namespace krelo
