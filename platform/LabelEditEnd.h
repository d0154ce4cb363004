// How a label edit of a tree or list view ends: the typed text is kept (Enter, or the focus
// leaving the edit box; the parent may still refuse it) or the edit is cancelled (Escape).
#pragma once

namespace orva {

enum class LabelEditEnd { kKeep, kCancel };

}  // namespace orva
