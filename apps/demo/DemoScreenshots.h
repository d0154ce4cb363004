// `orvafilters-demo --screenshots DIR`: each dialog and page of the library, in French and in
// Swiss German, in a typical state, rendered by the Qt view to DIR/NAME-LANG.png, and once more
// with the focus on a button (its focus rectangle shown) to DIR/NAME-focus-LANG.png, at the
// scale asked for (--scale S: the pixels of a screen of S times the density; 1 by default).
#pragma once

#include <string>

#include "apps/demo/DemoSample.h"

namespace demo {

// Writes the screenshots and prints their paths; returns the process exit code.
int WriteScreenshots(SSample& sample, const std::string& directory, double scale);

}  // namespace demo
