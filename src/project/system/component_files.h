#pragma once
// Reading a component of a variant by file name: from the workspace and the shipped databases first, then from
// the folder of its kind beside the project's own folder, where a demo or a copied data tree keeps them. Nowhere
// else: a project received from someone else makes the program read or show no other file.
#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"

namespace tarvik {

// The file name a project's name for a file stands for: the name without whatever folders lead to it (either slash).
// A project names its meteo and components by file name; the folders of a name are never followed.
std::string ProjectFileName(const std::string& aName);

// The path of aName in the folder of aKind beside aProjectFolder (folder names compared without regard to
// case; "Controllers" and "Generators", as older demo trees name them, also stand for the charge controllers' and
// the generators' folders), or empty when there is none or when the file there is a link out of that folder.
std::string ComponentBesideProject(tObjPVType aKind, const std::string& aName, const std::string& aProjectFolder);

// The folders a component of aKind given by its bare name is looked for in, in the order they are tried: the
// kind's folder of the user's data, of the read-only data, (meteo files only) the project's own folder, and the
// kind's folder beside the project's folder. Each ends with "/".
std::vector<std::string> ComponentFoldersSearched(tObjPVType aKind, const std::string& aProjectFolder);

// ReadObjetPV of the name's file name (ProjectFileName), then the file beside the project when the first read found
// nothing usable (a meteo file also in the project's folder). bObj keeps the object of the successful read (or the
// reader's empty object). A file found nowhere gives ebIOF_FileNotFound whose message names the folders looked in;
// a file beside the project that is a link out of its folder is refused unread; a file that holds no object of
// aKind is refused with its path and kind, never with its content. aOwnFolderFirst (a project's own meteo): the
// project's folder is tried before the workspace.
tErrorRec ReadComponentFile(tObjPVType aKind, const std::string& aName, const std::string& aProjectFolder,
                            std::unique_ptr<TObjPV>& bObj, bool aOwnFolderFirst = false);

// The error record of a component that cannot be used: aCode with the file name and, as the reason, the text
// of "FileNotFound" or "InvalidFile".
tErrorRec InvalidComponentRec(TErrorCode aCode, const std::string& aName, const tErrorRec& aReadResult);
// The same, followed on a line of its own by the reader's message (where the file was looked for, why it was
// refused).
tErrorRec NotLoadedComponentRec(TErrorCode aCode, const std::string& aName, const tErrorRec& aReadResult);

}  // namespace tarvik
