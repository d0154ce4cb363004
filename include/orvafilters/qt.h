// The Qt 6 view of ORVAFilters in one include: it draws the library's windows (the dialogs of
// <orvafilters/dialogs.h>) in Qt widgets and turns Qt's input into the user's actions. Link
// orvafilters::orvafilters-qt (CMake) or orvafilters-qt (pkg-config).
#pragma once

#include <orvafilters/dialogs.h>

#include <orvafilters/platform/qt/QtView.h>
#include <orvafilters/platform/qt/WindowWidget.h>
