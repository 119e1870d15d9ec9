#pragma once
// Reading a component of a variant by file name: from the workspace and the shipped databases first, then from
// the folder of its kind beside the project's own folder, where a demo or a copied data tree keeps them.
#include <memory>
#include <string>

#include "base/objects/obj_pv.h"

namespace tarvik {

// The path of aName in the folder of aKind beside aProjectFolder (folder names compared without regard to
// case; "Controllers" and "Generators", as the demo tree names them, also stand for the charge controllers' and
// the generators' folders), or empty when there is none.
std::string ComponentBesideProject(tObjPVType aKind, const std::string& aName, const std::string& aProjectFolder);

// ReadObjetPV, then the file beside the project when the first read found nothing usable. bObj keeps the
// object of the successful read (or the reader's empty object).
tErrorRec ReadComponentFile(tObjPVType aKind, const std::string& aName, const std::string& aProjectFolder,
                            std::unique_ptr<TObjPV>& bObj);

// The error record of a component that cannot be used: aCode with the file name and, as the reason, the text
// of "FileNotFound" or "InvalidFile".
tErrorRec InvalidComponentRec(TErrorCode aCode, const std::string& aName, const tErrorRec& aReadResult);

}  // namespace tarvik
