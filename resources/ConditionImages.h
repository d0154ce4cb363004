// The condition images of bitmap IDB_CONDITIONIMAGES (16 pixels wide each) by what they show,
// and the two loads that every window showing filters makes: that image list and the filter
// editors' accelerator table. User-interface thread.
#pragma once

#include "platform/ImageList.h"
#include "platform/Resources.h"

namespace orva {

constexpr int kFirstConjImage = 0;  // the first condition of a group: no conjunction before it
constexpr int kAndImage = 1;
constexpr int kOrImage = 2;
constexpr int kFilterImage = 6;  // the funnel: a filter, at the root of an editor's tree and in the list

// The condition images of the library's module, masked; null when the bitmap cannot be read.
HIMAGELIST LoadConditionImages();
// The filter editors' accelerator table from the first module of the resource chain that holds
// it (a host's may replace the library's); null when none does.
HACCEL LoadFilterAccelerators();

}  // namespace orva
