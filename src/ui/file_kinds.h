// What each kind of file choice offers: filters, default extension,
// proposed name, starting folder and the create prompt.
#pragma once

#include <string>

#include "core/host.h"
#include "ui/boxes.h"

namespace korvane::ui {

// `pathOnEntry` is what the caller of Host::ChooseFile handed in: the
// unit's folder for the tape and the drives, a proposed full name for
// screenshots and snapshots, the current text file for typing.
FileRequest FileRequestFor(FileKind kind, const std::string& pathOnEntry, int language);

}  // namespace korvane::ui
