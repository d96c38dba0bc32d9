// Record-level merge of a client's patch into the stored document.
//
// A patch carries whole records by id (`set`), removed ids (`del`) and whole
// values (`obj`). The stored document is handled as raw member texts: only
// the collections a patch names, and `meta`, are parsed, and every member or
// record the patch does not replace is written back byte for byte.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/raw_json.h"
#include "store/status.h"

namespace orbela::store {

// The three members of a request body. Texts point into the body given to
// parsePatch, which must outlive the patch.
struct Patch {
  std::map<std::string, std::vector<RawRecord>, std::less<>> set;
  std::map<std::string, std::vector<std::string>, std::less<>> del;
  std::map<std::string, std::string_view, std::less<>> obj;
};

// Validates the whole body and checks its form: an object whose `set`,
// `del` and `obj` (each optional) are objects of lists of values, of lists
// of strings, and of values. Names are checked later, by the merge.
// Fails with "bad request"; may grow the body's capacity for the parser.
Status parsePatch(std::string& body, Patch* patch);

using RecordList = std::vector<RawRecord>;

// A document's text with its top-level members and, once a merge has needed
// them, the records of its lists, as views into that text. Kept between
// patches so that a merge reads no more of the document than it touches.
struct IndexedDoc {
  std::shared_ptr<const std::string> text;  // carries the parser's padding
  RawMembers members;
  std::map<std::string, RecordList, std::less<>> lists;
};

// Indexes the members of `text`, which must carry the parser's padding (see
// padForParsing) and must already be known to be valid JSON. Fails with
// "bad stored json" when it is not an object.
Status indexDocument(std::shared_ptr<const std::string> text, IndexedDoc* doc);

// The merge on an indexed document: `merged` gets the new text and its
// index. Lists read on the way are added to `stored`'s index, which otherwise
// stays as it was, so a failure leaves it describing the stored text. The
// merged text is valid JSON when the stored text and the patch were.
Status mergeIndexed(IndexedDoc& stored, const Patch& patch, std::string_view stamp,
                    IndexedDoc* merged);

// The records of the list `name` of `doc`, read and kept in its index on
// first use; null when the document has no such member. Fails with "bad
// collection data: " + name when the member is not a list.
Status indexedList(IndexedDoc& doc, const std::string& name, const RecordList** list);

// Merges `patch` into `stored` and stamps meta.updatedAt with `stamp`; on
// success `merged` holds the bytes to write, top-level and meta members in
// ascending order. All or nothing: on failure `merged` is left alone. May
// grow `stored`'s capacity for the parser.
Status mergePatch(std::string& stored, const Patch& patch, std::string_view stamp,
                  std::string* merged);

}  // namespace orbela::store
