// The dialogs of ORVAFilters in one include: the condition editor, the filter editors (tree
// dialog, simple dialog, property page), the filter list (dialog and page) and the variable
// pickers, on the library's headless window layer. Include <orvafilters/qt.h> to show them.
#pragma once

#include <orvafilters/orvafilters.h>

#include <orvafilters/controls/VariableCombo.h>
#include <orvafilters/controls/VariableComboEx.h>
#include <orvafilters/editing/ConditionDlg.h>
#include <orvafilters/editing/FilterDlg.h>
#include <orvafilters/editing/FilterPage.h>
#include <orvafilters/editing/SimpleFilterDlg.h>
#include <orvafilters/filterlist/FilterListDlg.h>
#include <orvafilters/filterlist/FilterListPage.h>
#include <orvafilters/platform/Resources.h>
