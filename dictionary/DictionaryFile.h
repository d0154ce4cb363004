// The dictionary definition file: rubrics and their variables described in XML, for the
// command-line tool, the demo and hosts that do not build their dictionary in code.
//
//     <?xml version="1.0" encoding="UTF-8"?>
//     <dictionary>
//       <rubric name="ORDERS" header="Commandes" recordSize="512">
//         <header language="2055">Bestellungen</header>
//         <variable name="CUSTOMER" header="Client" type="0" capacity="41"/>
//         <variable name="AMOUNT" header="Montant" type="29" precision="2"/>
//         <variable name="SCORES" header="Notes" type="15" count="4" offset="64"/>
//         <variable name="STATE" header="État" type="1" attributes="0x8000" countries="CH FR"
//                   globalMacros="1" image="3">
//           <header language="2055">Status</header>
//           <list>1|Ouverte&#10;2|Close</list>
//           <list language="2055">1|Offen&#10;2|Geschlossen</list>
//         </variable>
//       </rubric>
//     </dictionary>
//
// rubric: name (DDF name, required, unique in the file), header (default: the name),
//   recordSize (bytes of a mapped record, at most kMaxRecordSize; default: the end of the
//   furthest field; when given, every field must end within it), attributes (attribute word).
// variable: name (DDF name, required, unique in its rubric), header (default: the name),
//   type (value type code, required: one of the codes that have relations), capacity (bytes of
//   one element: required for the text kinds 0, 7, 9 and 24, at least 1, and including the
//   terminator except for 7; for every other type the type's own size, which it may repeat),
//   count (element count, 1 to 65535, default 1), offset (of element 0 in the record; default:
//   right after the previous variable; no two variables of a rubric share a byte), precision (decimals, 0 to 255), attributes (attribute
//   word, decimal or 0x hexadecimal), image (item image), countries (country marks separated by
//   spaces or commas; none: every country), globalMacros (0 or 1), and an optional <list>
//   child whose text is the variable's list text (a list-format variable, whose tests read
//   its field as a 32-bit item value: only a variable of 4 bytes carries a list).
// header child (of a rubric or a variable; optional, any number): the header shown while the
//   user-interface language is its language (1036 French, 2055 Swiss German; one header per
//   language); without one for the language in use the header attribute is shown.
// list child with a language: the same item values as the variable's own list, their texts in
//   that language (one per language; only beside the variable's own list).
// Texts are UTF-8 in the file and Windows-1252 in the dictionary. Unknown elements and
// attributes are errors, so that a misspelt attribute is not silently ignored.
#pragma once

#include <string>

#include "dictionary/Dictionary.h"
#include "dictionary/RecordLayout.h"
#include "platform/Result.h"

// Adds the rubrics of the file at `path` to `dictionary`. On failure the dictionary is left
// unchanged and the message, "PATH:LINE: what is wrong", names the file, the line and the fault: a file that cannot be read,
// malformed XML, an unknown element or attribute, a missing or malformed value, an unknown type
// code, a duplicate DDF name, an offset or capacity that does not fit the type or the record, a
// variable that overlaps another (both byte ranges named), a record beyond kMaxRecordSize, a
// list on a variable that is not 4 bytes wide, or a header or list in a language the library
// does not speak, given twice, or a list in a language without the variable's own. Never throws.
ORVA_EXPORT orva::Result LoadDictionaryFile(const std::string& path, DDictionary& dictionary);
