// The document as a Wavefront OBJ file, for taking the shape back into a
// modeller: one o statement per object (an empty slot none), its vertices
// in world space as the document holds them, its faces turned back to
// OBJ's counter-clockwise winding, each keeping its first point (a face of
// two points as a line l, of one as a point p), which the reader reads
// back as they were. Frames, hierarchy and selection have no place in OBJ.
#pragma once

#include <string>

#include "host/document/HostDocument.h"
#include "host/files/SceneJson.h"

// The OBJ text; floats in their shortest exact form, names converted to
// UTF-8. false, with the object and vertex in `error` and `text` as it was,
// when a coordinate is not finite: OBJ has no form for it.
bool ObjText(const HostDocument& document, NameConversion toUtf8, std::string* text, std::string* error);
// The words of ObjLosses, UTF-8: English in kObjLossWordsEn; the host window's in its language.
struct ObjLossWords {
    const char* parts[7];  // the frames, the hierarchy, the selection, the current object, the faces without
                           // points, the names as they are, the empty slots
    const char* comma;     // between two parts of the list
    const char* lastJoin;  // before its last part
};
extern const ObjLossWords kObjLossWordsEn;

// What of the document a file of ObjText would not keep, as a list in
// words ("the frames, the hierarchy and the selection"); empty when it keeps everything.
std::string ObjLosses(const HostDocument& document, NameConversion toUtf8, const ObjLossWords& words = kObjLossWordsEn);
