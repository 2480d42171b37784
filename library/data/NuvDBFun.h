#pragma once

// The dataset function library: routines that work on any dataset through
// the names of its published properties.
#include "library/data/DataSetKeys.h"
#include "library/data/FieldHelpers.h"
#include "library/data/KeepPosition.h"
#include "library/data/SharedQuery.h"
#include "library/data/SqlText.h"
