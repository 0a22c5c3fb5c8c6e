// Choosing a file or a folder with the system dialogs. Destinations are the
// caller's buffers of 260 bytes: a chosen path is copied whole up to 259
// bytes and always terminated.
#pragma once

namespace sl::desktop {

// The open-file filter for a kind ("txt", "jpg", "png", "c", compared
// whole): name, NUL, patterns, NUL, NUL. Null for any other kind.
const char* fileFilterOfKind(const char* kind);

// The destination holding the chosen file, or null with the destination
// emptied when none was chosen.
char* chooseFileInto(const char* kind, char* destination);

// The chosen folder's length with its path in the destination; 0 with the
// destination emptied when none was chosen, and 0 with the destination
// untouched when the chosen folder has no file system path.
int chooseFolderInto(char* destination);

}  // namespace sl::desktop
