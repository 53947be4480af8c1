// Where the game's content folder is, for engine code that loads content files by the
// relative paths that scene files give (controllers, and anything else under content/).
//
// Order: a folder set by the application (setContentDir, e.g. from --content), else the
// environment variable SHAPES_CONTENT_DIR, else SHAPES_SOURCE_DIR + "/content" (tests run
// from the build tree), else "content" relative to the working directory.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Sets the content folder for the rest of the process ("" goes back to the environment).
void setContentDir(std::string dir);
/// The content folder, without a trailing separator.
std::string contentDir();
/// The file at `relative` inside the content folder; an absolute path is returned as is.
std::string contentPath(std::string_view relative);

}  // namespace engine
