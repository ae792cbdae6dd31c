// A MessageTable row as Qt text, in the given language.
#pragma once

#include <QString>

#include "core/messages.h"

namespace korvane::ui {

inline QString RowText(int row, int language) { return QString::fromUtf8(MessageText(row, language)); }

}  // namespace korvane::ui
