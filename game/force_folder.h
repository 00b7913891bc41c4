// Creating a folder with its missing parents, on the Windows form of its path.
#pragma once

#include <string>

#include "rules/errors.h"

namespace klvr {

// A folder path that leaves nothing to create a folder from.
class EFolderError : public EError {
 public:
  using EError::EError;
};

// Creates a folder and its missing parents. An empty path at any level is EFolderError("Unable to create
// directory"); a folder that cannot be created is left to the file operations that follow.
void ForceFolder(const std::string& windowsPath);

}  // namespace klvr
