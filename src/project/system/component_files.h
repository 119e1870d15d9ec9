#pragma once
// Reading a component of a variant by file name: from the workspace and the shipped databases first, then from
// the folder of its kind beside the project's own folder, where a demo or a copied data tree keeps them.
#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"

namespace tarvik {

// The path of aName in the folder of aKind beside aProjectFolder, named as the workspace names it (compared
// without regard to case), or empty when there is none.
std::string ComponentBesideProject(tObjPVType aKind, const std::string& aName, const std::string& aProjectFolder);

// The folders a component of aKind given by its bare name is looked for in, in the order they are tried: the
// kind's folder of the user's data, of the read-only data, (meteo files only) the project's own folder, and the
// kind's folder beside the project's folder. Each ends with "/".
std::vector<std::string> ComponentFoldersSearched(tObjPVType aKind, const std::string& aProjectFolder);

// ReadObjetPV, then the file beside the project when the first read found nothing usable (a meteo file also in
// the project's folder). bObj keeps the object of the successful read (or the reader's empty object). A file
// found nowhere gives ebIOF_FileNotFound whose message names the folders looked in.
tErrorRec ReadComponentFile(tObjPVType aKind, const std::string& aName, const std::string& aProjectFolder,
                            std::unique_ptr<TObjPV>& bObj);

// The error record of a component that cannot be used: aCode with the file name and, as the reason, the text
// of "FileNotFound" or "InvalidFile".
tErrorRec InvalidComponentRec(TErrorCode aCode, const std::string& aName, const tErrorRec& aReadResult);

}  // namespace tarvik
